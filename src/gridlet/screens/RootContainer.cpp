/*
 * Plays the intro of the background and leaves, then shifts the leaves as the current screen
 * changes. Awake first puts the parts into their starting pose and then starts tweens towards the
 * resting pose, with the leaves at local position zero and scale one. The intro's position tweens
 * are remembered, because a game screen may appear while they are still waiting or running. The
 * veil and the sun with its icon animate independently of the screens.
 */
#include "gridlet/screens/RootContainer.h"

#include <utility>

#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/TweenShortcuts.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::screens {

namespace {
void AddToLocalY(engine::scene::RectTransform& t, float dy) {
    const engine::Vector3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, p.y + dy, p.z});
}
}  // namespace

void RootContainerAnimationController::Awake() {
    // Has to come first: it creates the material captured below and sets the pose from which the
    // tweens start.
    Init();
    const float delay = _delay;
    auto material = _backgroundMaterial;
    engine::ui::Image* background = _parts.background;
    // With the defaults this waits 0.5 - 0.3 = 0.2 seconds and ends at 1.2. The clamp keeps a
    // delay below 0.3 from becoming negative. The lambda shares ownership of the material, so the
    // material lasts as long as the tween needs it.
    engine::tween::DOFloat(background, 1.f, 0.56f, _duration, [material, background](float v) {
        material->SetFloat(BottomAlpha, v);
        background->SetMaterial(material);
    }).SetDelay(std::max(0.f, delay - 0.3f));
    engine::tween::DOScale(background->Transform(), 1.08f, _duration).SetDelay(delay);
    // The shadow starts 0.3 seconds before the leaves and takes 0.3 longer, so they arrive
    // together: with the defaults 0.2 + 1.3 and 0.5 + 1.0 both give 1.5 seconds.
    _introMoves.push_back(
        engine::tween::DOLocalMove(*_parts.bottomLeafShadow, {0, 0, 0}, _duration + 0.3f)
            .SetDelay(std::max(0.f, delay - 0.3f)));
    engine::tween::DOScale(*_parts.bottomLeafShadow, {1, 1, 1}, _duration + 0.3f)
        .SetDelay(std::max(0.f, delay - 0.3f));
    for (engine::scene::RectTransform* leaf : {_parts.bottomLeaf, _parts.topLeaf}) {
        _introMoves.push_back(
            engine::tween::DOLocalMove(*leaf, {0, 0, 0}, _duration).SetDelay(delay));
        // Scale tweens are not remembered: if the moves are cut short, the leaves still shrink to
        // their normal size.
        engine::tween::DOScale(*leaf, {1, 1, 1}, _duration).SetDelay(delay);
    }
}

void RootContainerAnimationController::Init() {
    const auto& original = _parts.background->GetMaterial();
    // The image gets its own copy, so that animating the alpha does not change a material that
    // other images may share. An image without a material gets a new one.
    _backgroundMaterial = original ? std::make_shared<engine::ui::Material>(*original)
                                   : std::make_shared<engine::ui::Material>();
    _backgroundMaterial->SetFloat(BottomAlpha, 1);
    _parts.background->SetMaterial(_backgroundMaterial);
    // The shifts are relative, so a second Init would add them again. A bottom leaf laid out at y
    // 0 starts at -160 and comes up to 0.
    AddToLocalY(*_parts.bottomLeaf, -160);
    AddToLocalY(*_parts.bottomLeafShadow, -260);
    _parts.bottomLeaf->SetLocalScale({_initialLeafScale, _initialLeafScale, _initialLeafScale});
    _parts.topLeaf->SetLocalScale({_initialLeafScale, _initialLeafScale, _initialLeafScale});
    // Twice the leaf scale: 2.8 with the default 1.4.
    const float shadow = 2 * _initialLeafScale;
    _parts.bottomLeafShadow->SetLocalScale({shadow, shadow, shadow});
    AddToLocalY(*_parts.topLeaf, 260);
}

void RootContainerAnimationController::MoveLeaves(float bottom, float shadow, float top) {
    // The targets are absolute local heights, not offsets, so repeating a move does not carry the
    // leaves further.
    engine::tween::DOLocalMoveY(*_parts.bottomLeaf, bottom, _duration);
    engine::tween::DOLocalMoveY(*_parts.bottomLeafShadow, shadow, _duration);
    engine::tween::DOLocalMoveY(*_parts.topLeaf, top, _duration);
}

void RootContainerAnimationController::MoveLeavesOutOfScreen() {
    // The intro's moves (delayed half a second) would override this one when they start; the
    // move back in goes where they go, so it leaves them be.
    for (const engine::tween::Tween& intro : std::exchange(_introMoves, {})) {
        // The exchange has already emptied the list, so a later call finds no intro moves to end.
        intro.Kill();
    }
    // The bottom leaf and its shadow go down and the top leaf goes up, away from the zero heights
    // where the intro and the move back end.
    MoveLeaves(-40, -35, 30);
}

void RootContainerAnimationController::MoveLeavesIntoScreen() {
    MoveLeaves(0, 0, 0);
}

void ScreenChangeRootViewObserver::Enable() {
    _onNewScreen =
        _screenService.CurrentScreen().Connect(this, &ScreenChangeRootViewObserver::OnNewScreen);
}

void ScreenChangeRootViewObserver::Disable() {
    _onNewScreen.Reset();
}

void ScreenChangeRootViewObserver::OnNewScreen(ScreenView* screen) {
    // With no current screen the leaves stay where they are; typeid on a dereferenced null pointer
    // would throw std::bad_typeid.
    if (screen == nullptr) {
        return;
    }
    // Exact classes only: dialogs and banners over a screen leave the leaves alone.
    if (typeid(*screen) == typeid(MainScreen)) {
        _animationController.MoveLeavesIntoScreen();
    } else if (typeid(*screen) == typeid(UniversalGameScreen)) {
        _animationController.MoveLeavesOutOfScreen();
    }
}

void RootContainerController::Install() {
    if (_screenService == nullptr) {
        throw std::logic_error("RootContainerController needs the ScreenService before Install.");
    }
    _screenChangeRootViewObserver =
        std::make_unique<ScreenChangeRootViewObserver>(*_screenService, *_animationController);
    _screenChangeRootViewObserver->Enable();
}

void RootContainerController::OnDisable() {
    // Null when the component is disabled without having been installed.
    if (_screenChangeRootViewObserver) {
        _screenChangeRootViewObserver->Disable();
    }
}

void SplashScreenAnimationSupport::Awake() {
    _overlay->SetColor({0, 0, 0, _initialAlpha});
    engine::scene::SceneObject* self = &GetObject();
    // Once the veil has faded out, its whole object is removed from the scene, not just this
    // component.
    _fade = engine::ui::DOFade(_overlay, 0, _duration).OnComplete([self] {
        self->GetScene().Destroy(self);
    });
}

void PaperContentAnimation::Awake() {
    const float sun = _settings.startScaleSun;
    const float icon = _settings.startScaleImage;
    // Set in Awake so that the tweens created in Start grow from these scales.
    _settings.sunImage->SetLocalScale({sun, sun, sun});
    _settings.iconImage->SetLocalScale({icon, icon, icon});
}

void PaperContentAnimation::Start() {
    // The sun finishes growing at 0.1 + 0.5 and the icon at 0.2 + 0.4, so both are done after 0.6
    // seconds.
    engine::tween::DOScale(*_settings.sunImage, _settings.endScaleSun, 0.5f)
        .SetEase(engine::tween::Ease::InSine)
        .SetDelay(0.1f);
    // One full turn in 20 seconds is 18 degrees a second. Linear easing keeps the speed even, and
    // since 360 degrees looks like 0, the restart of each loop shows no jump.
    engine::tween::DOLocalRotate(*_settings.sunImage, 360, 20,
                                 engine::tween::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(engine::tween::Ease::Linear)
        .SetLoops(-1, engine::tween::LoopType::Restart);
    engine::tween::DOScale(*_settings.iconImage, _settings.endScaleImage, 0.4f).SetDelay(0.2f);
}

}  // namespace gridlet::screens
