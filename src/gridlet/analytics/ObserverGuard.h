#pragma once

#include <exception>
#include <string>
#include <utility>

namespace gridlet::analytics {

/// Runs one analytics send. A failing logger or plugin must never abort the announcement the
/// observer listens to (the game's own listeners come after it in the same list), so the
/// failure is written to the engine log as a warning, once per observer, and play goes on.
class ObserverGuard {
  public:
    explicit ObserverGuard(std::string observerName) : _observerName(std::move(observerName)) {}

    template <class F>
    void Run(F&& send) noexcept {
        try {
            std::forward<F>(send)();
        } catch (const std::exception& e) {
            Report(e.what());
        } catch (...) {
            Report("unknown failure");
        }
    }

  private:
    void Report(const char* what) noexcept;

    std::string _observerName;
    bool _reported = false;
};

}  // namespace gridlet::analytics
