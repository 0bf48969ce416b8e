/*
 * Animates the decoration behind the screens, an opening veil and a sun with an icon.
 * RootContainerController ties the leaves to navigation: Construct supplies the screen service,
 * and Install creates the observer that turns screen changes into leaf moves. The observer keeps
 * references only, so the service and the animation controller have to outlive its use of them.
 * The veil and the sun need no such wiring and start from their own scene callbacks.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"

namespace gridlet::screens {

// Forward declarations are enough for the references and pointers here; the source file includes
// the full types, which its calls and typeid checks need.
class ScreenService;
class ScreenView;

/// The background and the three leaves behind every screen.
class RootContainerAnimationController final : public engine::scene::Component {
  public:
    struct Parts {
        engine::scene::Part<engine::ui::Image> background;
        engine::scene::Part<engine::scene::RectTransform> bottomLeaf;
        engine::scene::Part<engine::scene::RectTransform> bottomLeafShadow;
        engine::scene::Part<engine::scene::RectTransform> topLeaf;
    };
    // Name of the material value that the intro lowers from 1 to 0.56.
    static inline const char* BottomAlpha = "_BottomAlpha";

    // Duration and delay are in seconds. The duration also sets the pace of later leaf moves,
    // which have no delay; the leaf scale is only the starting size, doubled for the shadow.
    explicit RootContainerAnimationController(Parts parts, float duration = 1.0f,
                                              float delay = 0.5f, float initialLeafScale = 1.4f)
        : _parts(parts), _duration(duration), _delay(delay), _initialLeafScale(initialLeafScale) {}

    // Ends pending intro moves first, while the move back in leaves them running towards the same
    // zero heights.
    void MoveLeavesOutOfScreen();
    void MoveLeavesIntoScreen();

  protected:
    void Awake() override;

  private:
    void Init();
    void MoveLeaves(float bottom, float shadow, float top);

    Parts _parts;
    float _duration;
    float _delay;
    float _initialLeafScale;
    // The image's own copy, created by Init; null before Awake.
    std::shared_ptr<engine::ui::Material> _backgroundMaterial;
    std::vector<engine::tween::Tween> _introMoves;  // a later move of the leaves ends them
};

/// Moves the leaves aside for the game screen and back for the main screen.
class ScreenChangeRootViewObserver {
  public:
    ScreenChangeRootViewObserver(ScreenService& screenService,
                                 RootContainerAnimationController& animationController)
        : _animationController(animationController), _screenService(screenService) {}

    void Enable();
    void Disable();
    void OnNewScreen(ScreenView* screen);

  private:
    RootContainerAnimationController& _animationController;
    ScreenService& _screenService;
    // Held from Enable to Disable; while it is connected, screen changes call OnNewScreen on this
    // object.
    engine::core::Subscription _onNewScreen;
};

// Owns the link between the screen service and the leaves, and cuts it when the component is
// disabled.
class RootContainerController final : public engine::scene::Component,
                                      public engine::di::Injectable<RootContainerController> {
  public:
    // The pointer is stored unchecked and dereferenced by Install, so it must not be null by then.
    explicit RootContainerController(RootContainerAnimationController* animationController)
        : _animationController(animationController) {}

    // Has to run before Install, which throws std::logic_error while the service is missing.
    void Construct(ScreenService& screenService) { _screenService = &screenService; }
    /// From now on the decoration follows the current screen.
    void Install();

  protected:
    void OnDisable() override;

  private:
    RootContainerAnimationController* _animationController;
    ScreenService* _screenService = nullptr;
    std::unique_ptr<ScreenChangeRootViewObserver> _screenChangeRootViewObserver;
};

/// A dark veil over the first second of the run.
class SplashScreenAnimationSupport final : public engine::scene::Component {
  public:
    explicit SplashScreenAnimationSupport(engine::ui::Image* overlay, float initialAlpha = 0.5f,
                                          float duration = 1.0f)
        : _overlay(overlay), _initialAlpha(initialAlpha), _duration(duration) {}

  protected:
    void Awake() override;
    // If the object goes before the fade ends, killing the fade keeps its completion callback from
    // using the destroyed object.
    void OnDestroy() override { _fade.Kill(); }

  private:
    engine::ui::Image* _overlay;
    float _initialAlpha;
    float _duration;
    engine::tween::Tween _fade;
};

/// A sun that grows and turns slowly behind an icon that grows.
class PaperContentAnimation final : public engine::scene::Component {
  public:
    struct Settings {
        engine::scene::RectTransform* sunImage;
        engine::scene::RectTransform* iconImage;
        // Uniform scale factors: by default the sun grows from 0.6 to 1 and the icon from 0.8 to
        // 1.
        float endScaleSun = 1, endScaleImage = 1, startScaleSun = 0.6f, startScaleImage = 0.8f;
    };
    explicit PaperContentAnimation(Settings settings) : _settings(settings) {}

  protected:
    void Awake() override;
    void Start() override;

  private:
    Settings _settings;
};

}  // namespace gridlet::screens
