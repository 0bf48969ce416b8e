/*
 * Checks which sound effect each drag, drop and score event asks for, and at what volume. Most
 * tests use the assembled game screen with a recording audio manager registered in its container,
 * and either fire the events directly or play through a real drag. The last test builds the
 * observers by hand, to show that they listen only between Start and Dispose.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AudioTestDoubles.h"
#include "fixtures/GameplayAssembly.h"
#include "gridlet/audio/GamePlayAudio.h"

using gridlet::audio::AudionType;
using gridlet::audio::IAudioManager;
using gridlet::audio_test::RecordingAudioManager;
using gridlet::gameplay::ComboType;
using gridlet::gameplay::PopupScore;
using Played = std::vector<std::pair<AudionType, float>>;

namespace {

/// A container of no class the observer knows.
class OtherContainer final : public gridlet::interaction::IDropContainer {
  public:
    bool CanBeInserted(gridlet::interaction::IDraggableObject*) override { return true; }
    bool IsDraggingOver(gridlet::interaction::IDraggableObject*) override { return false; }
};

/// The game-screen wiring with the observers registered as the scope registers them.
class GamePlayAudio : public gridlet::fixtures::GameplayAssembly {
  protected:
    void SetUp() override {
        Assemble([this](engine::di::ContainerBuilder& b) {
            // Registers the address of the fixture's own member, so the observers write into the
            // very list that the tests read.
            b.RegisterInstance(&audio).As<IAudioManager>();
            gridlet::audio::BuildAudioSystem(b);
        });
    }
    RecordingAudioManager audio;
};

TEST_F(GamePlayAudio, DragAndDropEventsRequestTheirEffects) {
    OtherContainer other;
    dragAndDrop->OnObjectSelectedEvent.Invoke(nullptr);
    dragAndDrop->OnObjectReleasedEvent.Invoke();
    // The container decides the effect: the holder and the board have their own, while an unknown
    // container and a null one request nothing. Six events therefore leave four entries.
    dragAndDrop->OnObjectInsertedEvent.Invoke(holder);
    dragAndDrop->OnObjectInsertedEvent.Invoke(presenter);
    dragAndDrop->OnObjectInsertedEvent.Invoke(&other);
    dragAndDrop->OnObjectInsertedEvent.Invoke(nullptr);
    EXPECT_EQ(audio.played, (Played{{AudionType::SelectShape, 0.6f},
                                    {AudionType::ReleaseShape, 0.8f},
                                    {AudionType::InsertShapeToHolder, 1.0f},
                                    {AudionType::InsertShapeToBoard, 1.0f}}));
}

TEST_F(GamePlayAudio, ScoreEventsRequestTheirEffects) {
    // A score without a combo still makes a sound, the one for a single line.
    score->ComboEvent().Invoke(PopupScore(ComboType::None, 18, 1));
    score->ComboEvent().Invoke(PopupScore(ComboType::Combo, 40, 2));
    score->ComboEvent().Invoke(PopupScore(ComboType::Streak, 60, 3));
    score->NewBesEvent().Invoke();
    EXPECT_EQ(audio.played, (Played{{AudionType::SingleLineDrop, 1.0f},
                                    {AudionType::Combo, 1.0f},
                                    {AudionType::Streak, 1.0f},
                                    {AudionType::InGameNewBest, 1.0f}}));
}

TEST_F(GamePlayAudio, PlacingAShapeOnTheBoardPicksUpThenKnocks) {
    DealShapes({1, 1, 1});
    const engine::Vector2 pointer = DragFirstBlockTo(*SlotShape(0), CellCentre(4, 4));
    // Guards the front() call below, which is undefined on an empty list.
    ASSERT_FALSE(audio.played.empty());
    EXPECT_EQ(audio.played.front(), std::make_pair(AudionType::SelectShape, 0.6f));
    Up(pointer);
    Seconds(0.5f);
    // Looks anywhere in the list, so the test does not fix what else is requested around the drop.
    EXPECT_NE(std::find(audio.played.begin(), audio.played.end(),
                        std::make_pair(AudionType::InsertShapeToBoard, 1.0f)),
              audio.played.end());
    // The whole gesture counts as one pick-up, however many pointer moves it was made of.
    EXPECT_EQ(std::count_if(audio.played.begin(), audio.played.end(),
                            [](const auto& p) { return p.first == AudionType::SelectShape; }),
              1);
}

TEST(GamePlayAudioLifetime, ObserversAreSilentBeforeStartAndAfterDispose) {
    engine::core::Engine engine;
    auto* object = engine.GetScene().CreateObject("Screen");
    auto* dragAndDrop = object->AddComponent<gridlet::interaction::DragAndDropEngine>();
    gridlet::gameplay::ScoreController score;
    RecordingAudioManager audio;
    // Created without a container, so that the test alone decides when Start and Dispose run.
    // Construction must not subscribe yet, which the first round of events shows.
    gridlet::audio::DragAndDropShapeObserverAudio dragAudio(*dragAndDrop, audio);
    gridlet::audio::LideDroppingObserverAudio scoreAudio(score, audio);

    // Fires four events, each tied to one effect, so a round that is heard adds exactly four
    // entries.
    auto fire = [&] {
        dragAndDrop->OnObjectSelectedEvent.Invoke(nullptr);
        dragAndDrop->OnObjectReleasedEvent.Invoke();
        score.NewBesEvent().Invoke();
        score.ComboEvent().Invoke(PopupScore(ComboType::Combo, 40, 2));
    };
    fire();
    EXPECT_TRUE(audio.played.empty());
    dragAudio.Start();
    scoreAudio.Start();
    fire();
    EXPECT_EQ(audio.played.size(), 4u);
    dragAudio.Dispose();
    scoreAudio.Dispose();
    fire();
    // The count still stands at 4 after a third round, so Dispose removed the subscriptions of
    // both observers. A single one left behind would make it 5 or more.
    EXPECT_EQ(audio.played.size(), 4u);
}

}  // namespace
