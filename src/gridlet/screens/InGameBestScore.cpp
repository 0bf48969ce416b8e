/*
 * Shows a banner over the running game when the score controller reports a new best score. The
 * observer creates the banner, resets it and asks for its removal straight away; the task returned
 * by the close animation is what keeps it visible for its show time. Each banner drives its shaded
 * band through a private copy of the material, while separate tweens move the content and the sun.
 */
#include "gridlet/screens/InGameBestScore.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/async/Waits.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"

namespace gridlet::screens {

namespace tween = engine::tween;

namespace {

// Wraps the engine's wait in a Task that a non-coroutine can return. The predicate is taken by
// value so that it lives in the coroutine's frame for as long as the wait lasts.
engine::async::Task<> WaitUntil(std::function<bool()> done) {
    co_await engine::async::WaitUntil(std::move(done));
}

}  // namespace

InGameBestScoreScreen::InGameBestScoreScreen(Parts parts)
    : _background(parts.background),
      _backgroundMaterialPrefab(std::move(parts.backgroundMaterialPrefab)),
      _showTime(parts.showTime),
      _content(parts.content),
      _sunRectTransform(parts.sunRectTransform) {
    if (_background == nullptr || _backgroundMaterialPrefab == nullptr || _content == nullptr ||
        _sunRectTransform == nullptr) {
        throw std::invalid_argument(
            "InGameBestScoreScreen needs its background, the background's material, the content "
            "and the sun; the template did not give them all.");
    }
    // Written as a negation so that NaN is rejected along with negative numbers.
    if (!(_showTime >= 0)) {
        throw std::invalid_argument(
            "InGameBestScoreScreen show time must be zero or more seconds.");
    }
}

int InGameBestScoreScreen::VerticalShadowId() {
    static const int id = engine::ui::Material::PropertyToID("_VerticalShadow");
    return id;
}
int InGameBestScoreScreen::MinShaderAlphaId() {
    static const int id = engine::ui::Material::PropertyToID("_MinShaderAlpha");
    return id;
}
int InGameBestScoreScreen::InterpolationSizeId() {
    static const int id = engine::ui::Material::PropertyToID("_InterpolationSize");
    return id;
}

void InGameBestScoreScreen::CopyMaterial() {
    _backgroundMaterial = std::make_shared<engine::ui::Material>(*_backgroundMaterialPrefab);
}

// Maps one level onto three shader values. At 0.5 the shadow is 0.455, the minimum alpha 0.18 and
// the interpolation size 0.5.
void InGameBestScoreScreen::ApplyLevel(float level) {
    if (_backgroundMaterial == nullptr) {
        CopyMaterial();  // never initialised (a bare open): still never touch the shared one
    }
    _backgroundMaterial->SetFloat(VerticalShadowId(), level * MAX_SHADOW);
    _backgroundMaterial->SetFloat(MinShaderAlphaId(), level * MAX_ALPHA);
    _backgroundMaterial->SetFloat(InterpolationSizeId(), level * MAX_INTERPOLATION_SIZE);
    _background->SetMaterial(_backgroundMaterial);
}

void InGameBestScoreScreen::Init() {
    CopyMaterial();
    ApplyLevel(0);
    _content->SetLocalScale({0, 0, 0});
}

tween::Tween InGameBestScoreScreen::AnimateBackground(float start, float end) {
    return tween::DOFloat(&GetObject(), start, end, 0.5f, [this](float x) { ApplyLevel(x); });
}

// The pop-up waits 0.2 s, overshoots to 1.4 by 0.5 s and settles at 1.2 by 0.7 s. The sun makes a
// full turn every 16 s and loops without end, so it stops only when killed or when its linked
// object goes. Earlier runs are killed first so that two never drive the same transform.
void InGameBestScoreScreen::AnimateContent() {
    _showContentSequence.Kill();
    _showContentSequence = tween::NewSequence();
    _showContentSequence.AppendInterval(0.2f)
        .Append(tween::DOScale(*_content, 1.4f, 0.3f))
        .Append(tween::DOScale(*_content, 1.2f, 0.2f))
        .SetLink(&GetObject());
    _sunAnimation.Kill();
    _sunAnimation =
        tween::DOLocalRotate(*_sunRectTransform, 360, 16, tween::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(tween::Ease::Linear)
            .SetLoops(-1, tween::LoopType::Restart)
            .SetLink(&GetObject());
}

void InGameBestScoreScreen::PerformOpenAnimation() {
    AnimateBackground(0, 1);
    AnimateContent();
}

engine::async::Task<> InGameBestScoreScreen::PerformCloseAnimation() {
    // Not a coroutine: the tweens are set up during the call itself, and the returned task only
    // waits for them. With a show time of 2 s the content starts to leave at 1.8 s and is gone at
    // 2.2 s, while the band fades from 2.0 to 2.5 s, which is when the task ends.
    _hideBackground = AnimateBackground(1, 0).SetDelay(_showTime);
    _hideContentSequence.Kill();
    _hideContentSequence = tween::NewSequence();
    _hideContentSequence.AppendInterval(0.9f * _showTime)
        .AppendCallback([this] { _showContentSequence.Kill(); })
        .Append(tween::DOScale(*_content, 1.2f, 0.2f))
        .Append(tween::DOScale(*_content, 0.f, 0.2f))
        .SetLink(&GetObject());
    // Copies of the handles: the wait must not reach into the banner once it is gone.
    return WaitUntil([background = _hideBackground, content = tween::Tween(_hideContentSequence)] {
        return !background.IsActive() && !content.IsActive();
    });
}

void InGameBestScoreScreen::OnDestroy() {
    // The hide sequence's callback captures this, so it must not outlive the banner.
    _showContentSequence.Kill();
    _sunAnimation.Kill();
    _hideContentSequence.Kill();
}

void InGameBestScoreObserver::OnNewBestScore() {
    InGameBestScoreScreen* banner = _screenService.CreateScreen<InGameBestScoreScreen>(true);
    // Init must follow creation, which has already begun the open animation, and must precede
    // removal, so that the banner starts from an empty band and hidden content.
    banner->Init();
    _screenService.RemoveScreen<InGameBestScoreScreen>();
}

void BuildInGameBestScore(engine::di::ContainerBuilder& builder) {
    builder
        .RegisterEntryPoint<InGameBestScoreObserver, gameplay::IScoreController&, ScreenService&>();
}

}  // namespace gridlet::screens
