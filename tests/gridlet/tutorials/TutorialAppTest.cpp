// The hints in the whole application, with the game's own templates and registrations.
#include <gtest/gtest.h>

#include "gridlet/AppAssembly.h"
#include "gridlet/persistence/PreferenceKeys.h"
#include "gridlet/screens/UniversalGameScreen.h"
#include "gridlet/tutorials/TutorialOverlayComponent.h"

using namespace gridlet;
using tutorials::TutorialOverlayComponent;

namespace {

// Reaches everything through the scene and the engine's systems, as the whole application is
// running and there are no fixture pointers to the hint.
class TutorialApp : public fixtures::AppAssembly {
  protected:
    TutorialOverlayComponent* Overlay() {
        for (auto* overlay : engine.GetScene()
                                 .FindRoot("Canvas")
                                 ->GetComponentsInChildren<TutorialOverlayComponent>()) {
            // An overlay whose destruction has been requested can still be found in the scene, but
            // counts as gone.
            if (!overlay->GetObject().IsDestroyRequested()) {
                return overlay;
            }
        }
        return nullptr;
    }
    bool GameOpen() { return Screens().GetScreenFromOpened<screens::UniversalGameScreen>(); }
    void PressAndRelease(engine::scene::SceneObject& object) {
        // The pixel is worked out once, before the press, so the release comes at the same point
        // even if the object moves in between.
        const engine::Vector2 pixels = engine.System<engine::ui::Camera>().WorldToScreen(
            object.Transform().WorldRect().center());
        engine.System<engine::ui::EventSystem>().PointerDown(pixels);
        Frame();
        engine.System<engine::ui::EventSystem>().PointerUp(pixels);
        Frame();
    }
    engine::scene::SceneObject& FirstShape() {
        engine::scene::SceneObject* slot =
            engine.GetScene().FindRoot("Canvas")->FindDeep("ShapeContainer0");
        EXPECT_NE(slot, nullptr);
        // The shape is the slot's first child, so slot 0 must hold a shape when this is called.
        return *slot->Child(0);
    }
};

TEST_F(TutorialApp, TheFirstGameScreenShowsTheHintOnceAndHomeUnderItDoesNothing) {
    // Stored before Start(), so the application comes up as on a first run.
    Store().SetInt(persistence::INITIAL_TUTORIAL_SHOWN_PREFS, 0);
    Start();
    Seconds(1);
    Click("PlayButton");
    // Long enough for the 1 s wait, with the rest for the fade-in.
    Seconds(1.5f);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->Background().RaycastTarget());

    Click("HomeButton");
    Seconds(1);
    EXPECT_TRUE(GameOpen()) << "Home lies under the dimming";
    ASSERT_NE(Overlay(), nullptr);

    // The press picks up the raised first shape, and that closes the hint. The same Home button
    // must then work, which shows that the dimming was what stopped it before.
    PressAndRelease(FirstShape());
    Seconds(0.5f);
    EXPECT_EQ(Overlay(), nullptr);
    Click("HomeButton");
    Seconds(1.5f);
    EXPECT_FALSE(GameOpen());

    Click("PlayButton");
    // Twice the hint's wait, so a second showing would have begun by now.
    Seconds(2);
    EXPECT_TRUE(GameOpen());
    EXPECT_EQ(Overlay(), nullptr) << "once per installation";
}

TEST_F(TutorialApp, ARestoredGameWhereOnlyTheHolderHelpsShowsTheHolderHint) {
    // Every third cell filled on the diagonals: no 3 x 3 square fits, and no line is full.
    std::vector<std::string> picture;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            // Row 0 becomes #..#..#.. and row 1 becomes ..#..#..#, so three neighbouring cells in
            // a row always include exactly one filled cell.
            row += (r + c) % 3 == 0 ? '#' : '.';
        }
        picture.push_back(row);
    }
    // The record must be in the store before Start(). Nothing raises the notifier's event here:
    // the restored game has to find out by itself that the holder is the only help.
    Store().SetString("GAME_SESSION_DATA_PREF", Record(picture, {18}, -1, 12, 40));
    Start();
    Seconds(1);
    Click("PlayButton");
    Seconds(1.5f);
    TutorialOverlayComponent* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    // The clear background and the tilted hand tell this hint from the first-game one, which dims
    // the screen.
    EXPECT_FLOAT_EQ(overlay->Background().Alpha(), 0.f);
    EXPECT_FLOAT_EQ(overlay->HandImage().Alpha(), 1.f);
    EXPECT_FLOAT_EQ(overlay->HandRectTransform().LocalRotation().zDegrees, -22.f);
}

}  // namespace
