#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Subscription.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Part.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/screens/ScreenAnimation.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::screens {

/// The short banner over the game when the score passes the best score: a shaded band fades
/// in, the content pops up with a turning sun, and both go away on their own. It is removed
/// as soon as it is created; its close animation holds the waiting time.
class InGameBestScoreScreen final : public ScreenView,
                                    public IOpenAnimation,
                                    public ICloseAnimation {
  public:
    static constexpr float MAX_SHADOW = 0.91f;
    static constexpr float MAX_ALPHA = 0.36f;
    static constexpr float MAX_INTERPOLATION_SIZE = 1.0f;

    /// What the template gives.
    struct Parts {
        engine::scene::Part<engine::ui::Image> background;
        /// Copied for every banner: the band values of one never show on another.
        std::shared_ptr<engine::ui::Material> backgroundMaterialPrefab;
        engine::scene::Part<engine::scene::RectTransform> content;
        engine::scene::Part<engine::scene::RectTransform> sunRectTransform;
        /// Seconds from the trigger until the banner starts going away.
        float showTime = 2.0f;
    };

    explicit InGameBestScoreScreen(Parts parts);

    /// After creation (the open animation has started but not stepped yet): the band at zero,
    /// the content hidden.
    void Init();
    void PerformOpenAnimation() override;
    /// Waits `showTime`, then hides the content and fades the band out.
    engine::async::Task<> PerformCloseAnimation() override;

    /// The band level from `start` to `end` (0 none, 1 full) over half a second.
    engine::tween::Tween AnimateBackground(float start, float end);
    /// The content's pop-up and the sun's endless turn.
    void AnimateContent();

    /// The banner's own material (null before Init or the first background step).
    const std::shared_ptr<engine::ui::Material>& BackgroundMaterial() const {
        return _backgroundMaterial;
    }

  protected:
    void OnDestroy() override;

  private:
    static int VerticalShadowId();
    static int MinShaderAlphaId();
    static int InterpolationSizeId();

    void CopyMaterial();
    void ApplyLevel(float level);

    engine::ui::Image* _background;
    std::shared_ptr<engine::ui::Material> _backgroundMaterialPrefab;
    float _showTime;
    engine::scene::RectTransform* _content;
    engine::scene::RectTransform* _sunRectTransform;
    std::shared_ptr<engine::ui::Material> _backgroundMaterial;
    engine::tween::Sequence _showContentSequence;
    engine::tween::Sequence _hideContentSequence;
    engine::tween::Tween _sunAnimation;
    engine::tween::Tween _hideBackground;
};

/// Shows a banner for every new best score of the running game.
class InGameBestScoreObserver final : public engine::di::IStartable,
                                      public engine::di::IDisposable {
  public:
    InGameBestScoreObserver(gameplay::IScoreController& scoreController,
                            ScreenService& screenService)
        : _scoreController(scoreController), _screenService(screenService) {}

    void Start() override {
        _onNewBestScore =
            _scoreController.NewBesEvent().Connect(this, &InGameBestScoreObserver::OnNewBestScore);
    }
    void Dispose() override { _onNewBestScore.Reset(); }
    /// Creates a banner and hands it back for removal at once; it closes itself.
    void OnNewBestScore();

  private:
    gameplay::IScoreController& _scoreController;
    ScreenService& _screenService;
    engine::core::Subscription _onNewBestScore;
};

/// The game screen scope's registration of the banner's observer.
void BuildInGameBestScore(engine::di::ContainerBuilder& builder);

}  // namespace gridlet::screens
