#include "gridlet/platform/NativeFailures.h"

#include <set>

#include "engine/core/Engine.h"

namespace gridlet::platform {

namespace {

/// The failures one engine has logged already; bounded, since messages may carry changing text.
class NativeFailureLog {
  public:
    explicit NativeFailureLog(engine::core::Engine&) {}
    static constexpr std::size_t kLimit = 64;
    bool FirstTime(const std::string& text) {
        if (_logged.size() >= kLimit) {
            return false;
        }
        return _logged.insert(text).second;
    }

  private:
    std::set<std::string> _logged;
};

void Report(const std::string& what, const std::string& message) noexcept {
    try {
        engine::core::Engine* engine = engine::core::Engine::CurrentOrNull();
        if (engine == nullptr) {
            return;
        }
        const std::string text = what + " failed: " + message;
        if (engine->System<NativeFailureLog>().FirstTime(text)) {
            engine->GetLog().Error(text);
        }
    } catch (...) {
        // Nothing may escape from here: the player's action goes on.
    }
}

}  // namespace

bool GuardNativeCall(const std::string& what, const std::function<void()>& call) noexcept {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Report(what, e.what());
    } catch (...) {
        Report(what, "unknown exception");
    }
    return false;
}

}  // namespace gridlet::platform
