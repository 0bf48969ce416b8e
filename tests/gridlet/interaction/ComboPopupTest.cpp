/*
 * Checks the short-lived score popups through a gameplay assembly whose popup template comes from
 * a small local provider. The base fixture leaves the turn pipeline out, so tests fire the two
 * events themselves: a shape placed at a point, which sets where popups appear, then a score
 * announcement, which makes one. Popups are read back as children of the board's popup container
 * while frames are stepped by hand. A second fixture turns the pipeline on and plays a real drag,
 * so a popup comes out of actual scoring and can be drawn.
 */
#include "gridlet/interaction/ComboPopup.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "fixtures/OffscreenView.h"

#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/render/Renderer.h"
#include "engine/scene/Weak.h"
#include "fixtures/GameplayAssembly.h"
#include "gridlet/content/PopupTemplates.h"

using namespace gridlet;
using engine::scene::SceneObject;
using engine::scene::Weak;
using gameplay::ComboType;
using gameplay::PopupScore;
using interaction::PopupGradient;
using interaction::PopupScoreComponent;

namespace {

/// The game screen's template provider, reduced to the popup template.
class PopupProvider final : public common::IComponentProvider<engine::scene::Component> {
  protected:
    // The pointer refers to the member below, so it is good only while this provider lives.
    std::vector<const engine::scene::Template*> Templates() const override { return {&_popup}; }

  private:
    engine::scene::Template _popup = content::PopupScoreTemplate();
};

class ComboPopupTest : public fixtures::GameplayAssembly {
  protected:
    void SetUp() override { AssembleWithPopups(false); }
    void AssembleWithPopups(bool turnPipeline) {
        Assemble([this, turnPipeline](engine::di::ContainerBuilder& b) {
            if (turnPipeline) {
                RegisterTurnPipeline(b);
            }
            b.RegisterInstance(std::make_shared<PopupProvider>())
                .As<common::IComponentProvider<engine::scene::Component>>();
            interaction::BuildComboPopups(b);
        });
    }

    /// A drop recorded at `world`, then its points announced.
    void DropAndAnnounce(engine::Vector2 world, PopupScore popupScore) {
        // The order matters: the announcement carries no position, so the place has to be recorded
        // first.
        presenter->OnShapePlaced.Invoke(7, world);
        score->ComboEvent().Invoke(popupScore);
    }
    SceneObject& Container() { return board->ScorePopupContainer().GetObject(); }
    // Keeps the order of the container's children and skips those without a popup component. The
    // raw pointers go stale when popups expire, so collect them again after stepping frames.
    std::vector<PopupScoreComponent*> Popups() {
        std::vector<PopupScoreComponent*> popups;
        for (const auto& child : Container().Children()) {
            if (auto* popup = child->GetComponent<PopupScoreComponent>()) {
                popups.push_back(popup);
            }
        }
        return popups;
    }
    static std::vector<std::string> ChildNames(const SceneObject& object) {
        std::vector<std::string> names;
        for (const auto& child : object.Children()) {
            names.push_back(child->Name());
        }
        return names;
    }
    // Spreads the two colours over four corners, one pair on top and one below, so the colour
    // changes only from top to bottom.
    static engine::ui::VertexGradient Vertical(const PopupGradient& g) {
        return engine::ui::VertexGradient(g.Top(), g.Top(), g.Bottom(), g.Bottom());
    }
};

TEST_F(ComboPopupTest, ShowsAtTheDropWithXKeptNearTheMiddle) {
    struct Case {
        float dropX, popupX;
    };
    // X is kept within -0.25 to 0.25: 1.2 becomes 0.25, -2 becomes -0.25 and -0.1 passes
    // unchanged. Y stays at the drop's 0.6.
    for (const Case c : {Case{1.2f, 0.25f}, Case{-0.1f, -0.1f}, Case{-2.f, -0.25f}}) {
        SCOPED_TRACE(c.dropX);
        DropAndAnnounce({c.dropX, 0.6f}, PopupScore(ComboType::Combo, 20, 2));
        // No frame runs between the cases, so earlier popups are still there and the last one
        // belongs to this case.
        PopupScoreComponent* popup = Popups().back();
        const engine::Vector3 at = popup->RectTransform().WorldPosition();
        EXPECT_NEAR(at.x, c.popupX, 1e-4f);
        EXPECT_NEAR(at.y, 0.6f, 1e-4f);
        EXPECT_FLOAT_EQ(popup->RectTransform().AnchoredPosition3D().z, 0);
    }
}

TEST_F(ComboPopupTest, NothingShowsWithoutARecordedDrop) {
    score->ComboEvent().Invoke(PopupScore(ComboType::Combo, 20, 2));
    EXPECT_TRUE(Popups().empty());
}

TEST_F(ComboPopupTest, PlainPointsShowOnlyThePointsLineInTheNonComboColours) {
    DropAndAnnounce({0, 0.5f}, PopupScore(ComboType::None, 20, 1));
    PopupScoreComponent* popup = Popups().at(0);
    SceneObject& object = popup->GetObject();
    Frame();  // the combo line goes at the end of the frame
    EXPECT_EQ(ChildNames(object), std::vector<std::string>{"Score"});
    EXPECT_EQ(popup->Text(), nullptr);
    EXPECT_EQ(popup->Score()->Text(), "+20");
    EXPECT_EQ(popup->Score()->ColorGradient(), Vertical(popup->NonComboGradient()));
}

TEST_F(ComboPopupTest, StreakShowsKindAndMultiplierAbovePointsInOneGradient) {
    DropAndAnnounce({0, 0.5f}, PopupScore(ComboType::Streak, 36, 2));
    PopupScoreComponent* popup = Popups().at(0);
    Frame();
    ASSERT_NE(popup->Text(), nullptr);
    EXPECT_EQ(popup->Text()->Text(), "STREAK x2");
    EXPECT_EQ(popup->Score()->Text(), "+36");
    EXPECT_GT(popup->Text()->GetObject().Transform().WorldPosition().y,
              popup->Score()->GetObject().Transform().WorldPosition().y);
    // Which gradient of the list is picked is left open; both lines must share it and it must
    // differ from the plain-points colours.
    const engine::ui::VertexGradient& chosen = popup->Text()->ColorGradient();
    EXPECT_EQ(popup->Score()->ColorGradient(), chosen);
    bool inList = false;
    for (const PopupGradient& g : popup->Gradients()) {
        inList = inList || Vertical(g) == chosen;
    }
    EXPECT_TRUE(inList);
    EXPECT_NE(chosen, Vertical(popup->NonComboGradient()));
}

TEST_F(ComboPopupTest, GrowsHoldsShrinksAndGoesAwayAfterPointNineFiveSeconds) {
    DropAndAnnounce({0, 0.5f}, PopupScore(ComboType::Combo, 20, 3));
    PopupScoreComponent* popup = Popups().at(0);
    // The weak handle turns false once the object is destroyed; `popup` and `scale` must not be
    // used after that.
    const Weak<SceneObject> object = &popup->GetObject();
    auto scale = [&] { return object->Transform().LocalScale().x; };
    EXPECT_FLOAT_EQ(scale(), 0);
    Frames(9);  // 0.15 s
    EXPECT_GT(scale(), 0.1f);
    EXPECT_LT(scale(), 0.95f);
    // 9 + 10 = 19 frames at 60 a second: growth is over, and full size must still hold at frame
    // 47.
    Frames(10);  // 0.317 s
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(object->Transform().LocalScale(), (engine::Vector3{1, 1, 1}));
    Frames(28);  // 0.783 s
    EXPECT_FLOAT_EQ(scale(), 1);
    Frames(3);  // 0.833 s
    EXPECT_LT(scale(), 0.95f);
    EXPECT_GT(scale(), 0);
    // 50 + 6 = 56 frames fall just short of 0.95 s, which is 57 frames; the next two step past it.
    Frames(6);  // 0.933 s
    EXPECT_TRUE(object);
    Frames(2);  // 0.967 s
    EXPECT_FALSE(object);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(ComboPopupTest, TwoAnnouncementsMakeTwoIndependentPopupsAtTheSamePlace) {
    DropAndAnnounce({0.1f, 0.4f}, PopupScore(ComboType::Combo, 20, 2));
    Frames(6);
    // No new drop comes before this announcement, so the point recorded for the first popup is
    // used again.
    score->ComboEvent().Invoke(PopupScore(ComboType::Streak, 40, 2));
    const auto popups = Popups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_NE(popups[0], popups[1]);
    EXPECT_EQ(popups[0]->RectTransform().WorldPosition(),
              popups[1]->RectTransform().WorldPosition());
    const Weak<SceneObject> first = &popups[0]->GetObject();
    const Weak<SceneObject> second = &popups[1]->GetObject();
    // The first popup has now lived 6 + 52 = 58 frames, the second only 52, or 0.867 s. Eight more
    // bring the second to 1 s.
    Frames(52);  // the first one's end
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    Frames(8);
    EXPECT_FALSE(second);
}

TEST_F(ComboPopupTest, ABoardTornDownMidAnimationEndsItsPopupsQuietly) {
    DropAndAnnounce({0, 0.5f}, PopupScore(ComboType::Combo, 20, 2));
    // After 0.667 s the first popup is holding at full size while the second has only just
    // started, so the teardown hits two different stages.
    Frames(40);
    score->ComboEvent().Invoke(PopupScore(ComboType::None, 5, 1));
    const auto popups = Popups();
    ASSERT_EQ(popups.size(), 2u);
    const Weak<SceneObject> first = &popups[0]->GetObject();
    const Weak<SceneObject> second = &popups[1]->GetObject();
    engine.GetScene().Destroy(&Container());
    Frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    Seconds(1.2f);  // their sequences end without touching them (the sanitizer build checks)
}

TEST_F(ComboPopupTest, ATemplateWithoutGradientsIsRefused) {
    auto* object = engine.GetScene().CreateObject("Broken");
    // One label can stand in for both lines here, because the two empty lists at the end are what
    // the constructor must reject.
    auto* label = object->AddComponent<engine::ui::TextLabel>();
    EXPECT_THROW(object->AddComponent<PopupScoreComponent>(
                     PopupScoreComponent::Parts{label, label, &object->Transform(), {}, {}}),
                 std::invalid_argument);
}

/// A real line clear drawn by the renderer in an offscreen window.
class ComboPopupLook : public ComboPopupTest {
  protected:
    static void SetUpTestSuite() { fixtures::OffscreenView::StartVideo(); }
    static void TearDownTestSuite() { fixtures::OffscreenView::StopVideo(); }

    // Replaces the base set-up instead of calling it, so the game is assembled once, with the
    // pipeline in.
    void SetUp() override {
        AssembleWithPopups(true);
        view = std::make_unique<fixtures::OffscreenView>(engine, kWidth, kHeight);
        Frame();
    }
    // The view was built on `engine`, so it is dropped while the engine is still alive.
    void TearDown() override { view.reset(); }
    engine::backend::Screenshot Draw() { return view->Draw(); }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    std::unique_ptr<fixtures::OffscreenView> view;
};

TEST_F(ComboPopupLook, ALineClearShowsItsPointsOverTheBoard) {
    // Rows 4 and 5 lack only columns 7 and 8. The 2 × 2 square with its first block on (4, 7)
    // completes both, hence "COMBO x2".
    FillCells({".........", ".........", ".........", ".........", "#######..", "#######..",
               ".........", ".........", "........."});
    DealShapes({7, 8, 1});
    const engine::Vector2 pointer = DragFirstBlockTo(*SlotShape(0), CellCentre(4, 7));
    Up(pointer);
    // 0.4 s falls in the hold phase, so the popup is drawn at full size.
    Seconds(0.4f);
    const auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    const auto shot = Draw();
    // The drawing runs on each pass; the picture is saved only when the variable names a path.
    if (const char* path = std::getenv("GRIDLET_LOOK_PNG")) {
        shot.SavePng(path);
    }
    ASSERT_NE(popups[0]->Text(), nullptr);
    EXPECT_EQ(popups[0]->Text()->Text(), "COMBO x2");
    // The square's own four cells add 4 to the total, and the popup shows only the points for the
    // lines.
    EXPECT_EQ(popups[0]->Score()->Text(), "+" + std::to_string(score->Score().Value() - 4));
}

}  // namespace
