/*
 * Builds tweens that animate a component through a getter and setter pair, with the component
 * itself handed to tween::To as the target.
 */
#include "engine/ui/TweenShortcuts.h"

#include <stdexcept>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// Checks the pointer while the tween is being created, so a null fails at the caller with the
// shortcut's name in the message. The lambdas built afterwards keep a raw pointer and test
// nothing, so they rely on the tween ending with its target.
template <class T>
T* Require(T* target, const char* what) {
    if (target == nullptr) {
        throw std::invalid_argument(std::string(what) +
                                    " was given no target: pass the component to animate.");
    }
    return target;
}

}  // namespace

tween::Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
    CanvasGroup* g = Require(group, "DOFade (canvas group)");
    return tween::To<float>(
        g, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration);
}

tween::Tween DOFade(Graphic* graphic, float endAlpha, float duration) {
    Graphic* g = Require(graphic, "DOFade (graphic)");
    return tween::To<float>(
        g, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration);
}

tween::Tween DOColor(Graphic* graphic, Color endColor, float duration) {
    Graphic* g = Require(graphic, "DOColor");
    return tween::To<Color>(
        g, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, endColor, duration);
}

}  // namespace engine::ui
