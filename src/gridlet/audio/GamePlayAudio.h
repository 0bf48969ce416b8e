#pragma once

#include "engine/core/Subscription.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/EntryPoints.h"
#include "gridlet/audio/AudionType.h"
#include "gridlet/gameplay/PopupScore.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/interaction/DragAndDropEngine.h"

namespace gridlet::audio {

/// The sounds of picking up, dropping and placing a shape.
class DragAndDropShapeObserverAudio final : public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    static constexpr float kSelectVolume = 0.6f;
    static constexpr float kReleaseVolume = 0.8f;

    DragAndDropShapeObserverAudio(interaction::DragAndDropEngine& dragAndDropEngine,
                                  IAudioManager& audioManager)
        : _dragAndDropEngine(dragAndDropEngine), _audioManager(audioManager) {}

    void Start() override;
    void Dispose() override;

    void OnObjectSelected(interaction::IDraggableObject* draggableObject);
    void OnObjectReleased();
    /// Only the holder and the board have a sound, told apart by their exact class.
    void OnObjectInserted(interaction::IDropContainer* dropContainer);

  private:
    interaction::DragAndDropEngine& _dragAndDropEngine;
    IAudioManager& _audioManager;
    engine::core::Subscription _onObjectSelected;
    engine::core::Subscription _onObjectReleased;
    engine::core::Subscription _onObjectInserted;
};

/// The sounds of cleared lines and of passing the best score.
class LideDroppingObserverAudio final : public engine::di::IStartable,
                                        public engine::di::IDisposable {
  public:
    LideDroppingObserverAudio(gameplay::IScoreController& scoreController,
                              IAudioManager& audioManager)
        : _scoreController(scoreController), _audioManager(audioManager) {}

    void Start() override;
    void Dispose() override;

    void OnCombo(gameplay::PopupScore popupScore);
    void OnNewBest();

  private:
    gameplay::IScoreController& _scoreController;
    IAudioManager& _audioManager;
    engine::core::Subscription _onCombo;
    engine::core::Subscription _onNewBest;
};

/// The application scope's players: the AudioManager found in the scene as IAudioManager, the
/// BackgroundMusicController as itself.
void RegisterAudio(engine::di::ContainerBuilder& builder);
/// The game screen scope's two observers, the drag-and-drop one first.
void BuildAudioSystem(engine::di::ContainerBuilder& builder);

}  // namespace gridlet::audio
