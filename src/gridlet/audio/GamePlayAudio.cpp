/*
 * Turns game events into sounds. Start connects an observer's handlers to the drag-and-drop engine
 * or to the score controller; from then on an event leads to at most one Play on the shared audio
 * manager, until Dispose drops the subscriptions. The observers keep no other state. The two
 * functions at the end register the players and the observers with the container.
 */
#include "gridlet/audio/GamePlayAudio.h"

#include <typeinfo>

#include "gridlet/audio/AudioManager.h"
#include "gridlet/audio/BackgroundMusicController.h"
#include "gridlet/gameplay/BoardPresenter.h"
#include "gridlet/interaction/ShapeHolder.h"

namespace gridlet::audio {

void DragAndDropShapeObserverAudio::Start() {
    _onObjectSelected = _dragAndDropEngine.OnObjectSelectedEvent.Connect(
        this, &DragAndDropShapeObserverAudio::OnObjectSelected);
    _onObjectReleased = _dragAndDropEngine.OnObjectReleasedEvent.Connect(
        this, &DragAndDropShapeObserverAudio::OnObjectReleased);
    _onObjectInserted = _dragAndDropEngine.OnObjectInsertedEvent.Connect(
        this, &DragAndDropShapeObserverAudio::OnObjectInserted);
}

// The handlers are bound to this object's address, so the connections have to end before the
// object does.
void DragAndDropShapeObserverAudio::Dispose() {
    _onObjectSelected.Reset();
    _onObjectReleased.Reset();
    _onObjectInserted.Reset();
}

void DragAndDropShapeObserverAudio::OnObjectSelected(interaction::IDraggableObject*) {
    _audioManager.Play(AudionType::SelectShape, kSelectVolume);
}

void DragAndDropShapeObserverAudio::OnObjectReleased() {
    _audioManager.Play(AudionType::ReleaseShape, kReleaseVolume);
}

void DragAndDropShapeObserverAudio::OnObjectInserted(interaction::IDropContainer* dropContainer) {
    // Must come before typeid, which throws std::bad_typeid when given a dereferenced null pointer
    // to a polymorphic type.
    if (dropContainer == nullptr) {
        return;
    }
    // Yields the class of the object itself, not the declared interface. A class derived from
    // ShapeHolder or BoardPresenter equals neither and stays silent, where a dynamic_cast would
    // accept it.
    const std::type_info& type = typeid(*dropContainer);
    if (type == typeid(interaction::ShapeHolder)) {
        _audioManager.Play(AudionType::InsertShapeToHolder, 1.0f);
    } else if (type == typeid(gameplay::BoardPresenter)) {
        _audioManager.Play(AudionType::InsertShapeToBoard, 1.0f);
    }
}

void LideDroppingObserverAudio::Start() {
    _onCombo = _scoreController.ComboEvent().Connect(this, &LideDroppingObserverAudio::OnCombo);
    _onNewBest =
        _scoreController.NewBesEvent().Connect(this, &LideDroppingObserverAudio::OnNewBest);
}

void LideDroppingObserverAudio::Dispose() {
    _onCombo.Reset();
    _onNewBest.Reset();
}

void LideDroppingObserverAudio::OnCombo(gameplay::PopupScore popupScore) {
    switch (popupScore.Type) {
        case gameplay::ComboType::Combo:
            _audioManager.Play(AudionType::Combo, 1.0f);
            return;
        case gameplay::ComboType::Streak:
            _audioManager.Play(AudionType::Streak, 1.0f);
            return;
        // None does not mean silence: a popup that is neither combo nor streak gets the plain line
        // sound.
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
    // The types after the observer match its constructor's parameters in order, so the two lists
    // change together.
    builder.RegisterEntryPoint<DragAndDropShapeObserverAudio, interaction::DragAndDropEngine&,
                               IAudioManager&>();
    builder.RegisterEntryPoint<LideDroppingObserverAudio, gameplay::IScoreController&,
                               IAudioManager&>();
}

}  // namespace gridlet::audio
