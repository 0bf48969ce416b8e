#include "gridlet/analytics/ObserverGuard.h"

#include "engine/core/Engine.h"

namespace gridlet::analytics {

void ObserverGuard::Report(const char* what) noexcept {
    if (_reported) {
        return;
    }
    _reported = true;
    try {
        engine::core::Engine::Current().GetLog().Warning(
            _observerName + ": an analytics event could not be sent (" + what +
            "); play goes on, later failures of this observer are not logged.");
    } catch (...) {
        // No engine or a failing log: nothing more can be said.
    }
}

}  // namespace gridlet::analytics
