// The renderer draws only what changed between frames; this plays the application through its
// screens and compares every frame with a full redraw of the same scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/OffscreenView.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet {
namespace {

// Two offscreen views share one engine, so both draw the same scene state. The second has partial
// redraw turned off and serves as the reference picture.
class PartialRedraw : public fixtures::AppAssembly {
  protected:
    static void SetUpTestSuite() { fixtures::OffscreenView::StartVideo(); }
    static void TearDownTestSuite() { fixtures::OffscreenView::StopVideo(); }

    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override {
        partial = std::make_unique<fixtures::OffscreenView>(engine, kWidth, kHeight);
        full = std::make_unique<fixtures::OffscreenView>(engine, kWidth, kHeight);
        full->GetRenderer().SetPartialRedraw(false);
    }
    // The views were built on the base fixture's engine, so they are released here, before the
    // base class destroys it.
    void TearDown() override {
        partial.reset();
        full.reset();
    }

    /// Steps a frame, draws it both ways and compares the pictures.
    void Frame(const std::string& when) {
        // The engine steps once for both drawings. A step between them would make the pictures
        // differ for reasons that have nothing to do with redrawing.
        engine.Step(1.f / 60.f);
        ++frame;
        const engine::backend::Screenshot a = partial->Draw();
        const engine::backend::Screenshot b = full->Draw();
        // Asked after the draw, as the answer describes the frame just drawn. The two counts feed
        // the check at the end of the test.
        if (partial->GetRenderer().DrewEverything()) {
            ++fullFrames;
        } else {
            ++partialFrames;
        }
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        // Whole buffers are compared first, so the slower search by pixel runs just for a frame
        // that has already failed.
        if (a.rgba == b.rgba) {
            return;
        }
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (!(a.At(x, y) == b.At(x, y))) {
                    // The old count is tested before it grows, so the position is kept for the
                    // first difference alone, in row order from y = 0.
                    if (differing++ == 0) {
                        firstX = x, firstY = y;
                    }
                }
            }
        }
        // The pictures are written before FAIL, which returns from this function. Without the
        // environment variable no files are written.
        if (const char* dir = std::getenv("GRIDLET_LOOK_DIR")) {
            a.SavePng(std::string(dir) + "/partial.png");
            b.SavePng(std::string(dir) + "/full.png");
        }
        FAIL() << when << ", frame " << frame << ": " << differing
               << " pixels differ from a full redraw, the first at (" << firstX << ", " << firstY
               << ")";
    }
    void Frames(int n, const std::string& when) {
        // A fatal failure returns from Frame alone, so the loop has to ask for it. Otherwise one
        // bad frame would be followed by reports for all the rest.
        for (int i = 0; i < n && !HasFatalFailure(); ++i) {
            Frame(when);
        }
    }
    engine::Vector2 Pixels(engine::Vector2 world) {
        return engine.System<engine::ui::Camera>().WorldToScreen(world);
    }
    // The press and the release fall in different frames, so the button's pressed look is compared
    // too. One click takes three frames: one held and two after the release.
    void ClickAt(const std::string& button, const std::string& when) {
        engine::scene::SceneObject* object = engine.GetScene().FindRoot("Canvas")->FindDeep(button);
        ASSERT_NE(object, nullptr) << button;
        const engine::Vector2 at = Pixels(object->Transform().WorldRect().center());
        engine.System<engine::ui::EventSystem>().PointerDown(at);
        Frame(when);
        engine.System<engine::ui::EventSystem>().PointerUp(at);
        Frames(2, when);
    }

    std::unique_ptr<fixtures::OffscreenView> partial, full;
    int frame = 0, fullFrames = 0, partialFrames = 0;
};

TEST_F(PartialRedraw, DrawsTheSamePixelsAsAFullRedrawThroughAGame) {
    // Two rows a square short of clearing: a drop clears them, with its popup and banner.
    Store().SetString("GAME_SESSION_DATA_PREF", Record({".........", ".........", ".........",
                                                        ".........", "#######..", "#######.."},
                                                       {7, 8, 1}, -1, 10, 12));
    screens::BuildApplication(engine, data.Path());
    scope = engine.GetScene().FindRoot("Canvas")->GetComponent<engine::di::LifetimeScope>();
    Frames(150, "main screen");  // the intro, then the turning sun
    ClickAt("PlayButton", "pressing Play");
    Frames(90, "the game screen opening");

    // Drag the square over the board, along the cleared rows, and drop it.
    interaction::ShapeComponent* square = nullptr;
    for (auto* shape : engine.GetScene()
                           .FindRoot("Canvas")
                           ->GetComponentsInChildren<interaction::ShapeComponent>()) {
        if (square == nullptr && shape->ShapeID == 7) {
            square = shape;
        }
    }
    ASSERT_NE(square, nullptr);
    const engine::Vector3 start = square->RectTransform().WorldPosition();
    auto& pointer = engine.System<engine::ui::EventSystem>();
    pointer.PointerDown(Pixels({start.x, start.y}));
    Frame("picking the square up");
    // Both ends are included: 41 moves with t from 0 through 0.5 at i = 20 to 1 at i = 40. The
    // last move therefore already lies at the drop point.
    for (int i = 0; i <= 40 && !HasFatalFailure(); ++i) {
        const float t = i / 40.f;
        pointer.PointerMove(
            Pixels({start.x + (2.9f - start.x) * t, start.y + (0.2f - start.y) * t}));
        Frame("dragging");
    }
    pointer.PointerUp(Pixels({2.9f, 0.2f}));
    Frames(150, "the drop, the clear and the popups");
    ClickAt("HomeButton", "going home");
    Frames(90, "back on the main screen");
    // Guards the test itself: a renderer that redrew everything in every frame would pass all the
    // comparisons without exercising partial drawing.
    EXPECT_GT(partialFrames, fullFrames) << "most frames draw only what changed";
}

}  // namespace
}  // namespace gridlet
