#pragma once

#include <functional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Part.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace gridlet::tutorials {

/// The hints' overlay: a dimming layer over the game screen and a pointing hand above it. The
/// overlay's object carries a drawing canvas of its own, and so does the hand image's object.
class TutorialOverlayComponent final : public engine::scene::Component {
  public:
    static constexpr float BACKGROUND_ALPHA = 0.64f;
    static constexpr float DESTROY_DURATION = 0.2f;
    static constexpr float HAND_VERTICAL_DEGREES = -22.f;
    static constexpr float PRESS_SCALE = 0.8f;
    static constexpr float PRESS_DURATION = 0.25f;
    static constexpr float RELEASE_DURATION = 0.125f;
    static constexpr float HOLD_DURATION = 0.25f;

    /// What the template gives.
    struct Parts {
        engine::scene::Part<engine::ui::Image> background;
        engine::scene::Part<engine::scene::RectTransform> handRectTransform;
        engine::scene::Part<engine::ui::Image> handImage;
        float duration = 0.4f;
    };

    explicit TutorialOverlayComponent(Parts parts);

    void Init(float backgroundAlpha, float handAlpha);
    /// World position, at once.
    void MoveHandTo(engine::Vector3 position);
    /// To `target`'s world position over the duration; the caller may set the easing.
    engine::tween::Tween MoveHandTo(const engine::scene::RectTransform& target);
    engine::tween::Tween ShowHand();
    engine::tween::Tween HideHand();
    engine::tween::Tween ShowBackground();
    void SetHandVertical();
    /// Replaces a running hand loop with a new one: press, move to `to`, release, wait, back to
    /// `from`, for ever.
    void StartHandAnimation(engine::Vector3 to, engine::Vector3 from);
    /// Fades everything out in 0.2 s, then destroys the overlay's object. The fade ends early
    /// (OperationCanceled) when `cancellation` fires; the overlay then goes with its screen.
    engine::async::Task<> DestroyComponent(engine::async::CancellationToken cancellation = {});
    /// True from the start of DestroyComponent (or MarkClosing) on: the overlay is on its way
    /// out, and a second close must leave it to the first.
    bool IsClosing() const { return _closing; }
    void MarkClosing() { _closing = true; }

    /// The dimming layer takes presses (so that only what is raised above it can be touched)
    /// unless told otherwise.
    void SetBackgroundCatchesPresses(bool catches) { _background->SetRaycastTarget(catches); }

    /// Drops the overlay's own place above everything: it then draws just above the rest of
    /// its screen, and screens opened over the game (a dialog) cover it. For a hint that raises
    /// nothing above a dimming.
    void DrawInScreenOrder();

    engine::ui::Image& Background() const { return *_background; }
    engine::scene::RectTransform& HandRectTransform() const { return *_handRectTransform; }
    engine::ui::Image& HandImage() const { return *_handImage; }
    float Duration() const { return _duration; }
    const engine::tween::Sequence& Hand() const { return _hand; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::scene::Part<engine::ui::Image> _background;
    engine::scene::Part<engine::scene::RectTransform> _handRectTransform;
    engine::scene::Part<engine::ui::Image> _handImage;
    float _duration;
    engine::tween::Sequence _hand;
    bool _closing = false;
};

/// Copies the overlay template under the given parent (the game screen's scope supplies it).
using TutorialFactory =
    std::function<TutorialOverlayComponent*(engine::scene::RectTransform& parent)>;

}  // namespace gridlet::tutorials
