#include "gridlet/audio/GamePlayAudio.h"

#include <typeinfo>

#include "gridlet/audio/AudioManager.h"
#include "gridlet/audio/BackgroundMusicController.h"
#include "gridlet/gameplay/BoardPresenter.h"
#include "gridlet/interaction/ShapeHolder.h"

namespace gridlet::audio {

void DragAndDropShapeObserverAudio::Start() {
    _dragAndDropEngine.OnObjectSelectedEvent.Subscribe(
        this, &DragAndDropShapeObserverAudio::OnObjectSelected);
    _dragAndDropEngine.OnObjectReleasedEvent.Subscribe(
        this, &DragAndDropShapeObserverAudio::OnObjectReleased);
    _dragAndDropEngine.OnObjectInsertedEvent.Subscribe(
        this, &DragAndDropShapeObserverAudio::OnObjectInserted);
}

void DragAndDropShapeObserverAudio::Dispose() {
    _dragAndDropEngine.OnObjectSelectedEvent.Unsubscribe(
        this, &DragAndDropShapeObserverAudio::OnObjectSelected);
    _dragAndDropEngine.OnObjectReleasedEvent.Unsubscribe(
        this, &DragAndDropShapeObserverAudio::OnObjectReleased);
    _dragAndDropEngine.OnObjectInsertedEvent.Unsubscribe(
        this, &DragAndDropShapeObserverAudio::OnObjectInserted);
}

void DragAndDropShapeObserverAudio::OnObjectSelected(interaction::IDraggableObject*) {
    _audioManager.Play(AudionType::SelectShape, kSelectVolume);
}

void DragAndDropShapeObserverAudio::OnObjectReleased() {
    _audioManager.Play(AudionType::ReleaseShape, kReleaseVolume);
}

void DragAndDropShapeObserverAudio::OnObjectInserted(interaction::IDropContainer* dropContainer) {
    if (dropContainer == nullptr) {
        return;
    }
    const std::type_info& type = typeid(*dropContainer);
    if (type == typeid(interaction::ShapeHolder)) {
        _audioManager.Play(AudionType::InsertShapeToHolder, 1.0f);
    } else if (type == typeid(gameplay::BoardPresenter)) {
        _audioManager.Play(AudionType::InsertShapeToBoard, 1.0f);
    }
}

void LideDroppingObserverAudio::Start() {
    _scoreController.ComboEvent().Subscribe(this, &LideDroppingObserverAudio::OnCombo);
    _scoreController.NewBesEvent().Subscribe(this, &LideDroppingObserverAudio::OnNewBest);
}

void LideDroppingObserverAudio::Dispose() {
    _scoreController.ComboEvent().Unsubscribe(this, &LideDroppingObserverAudio::OnCombo);
    _scoreController.NewBesEvent().Unsubscribe(this, &LideDroppingObserverAudio::OnNewBest);
}

void LideDroppingObserverAudio::OnCombo(gameplay::PopupScore popupScore) {
    switch (popupScore.Type) {
        case gameplay::ComboType::Combo:
            _audioManager.Play(AudionType::Combo, 1.0f);
            return;
        case gameplay::ComboType::Streak:
            _audioManager.Play(AudionType::Streak, 1.0f);
            return;
        case gameplay::ComboType::None:
            _audioManager.Play(AudionType::SingleLineDrop, 1.0f);
            return;
    }
}

void LideDroppingObserverAudio::OnNewBest() {
    _audioManager.Play(AudionType::InGameNewBest, 1.0f);
}

void RegisterAudio(engine::di::ContainerBuilder& builder) {
    builder.RegisterComponentInHierarchy<AudioManager>().As<IAudioManager>();
    builder.RegisterComponentInHierarchy<BackgroundMusicController>().AsSelf();
}

void BuildAudioSystem(engine::di::ContainerBuilder& builder) {
    builder.RegisterEntryPoint<DragAndDropShapeObserverAudio, interaction::DragAndDropEngine&,
                               IAudioManager&>();
    builder.RegisterEntryPoint<LideDroppingObserverAudio, gameplay::IScoreController&,
                               IAudioManager&>();
}

}  // namespace gridlet::audio
