// Leaving or quitting the game at every frame of the flows that span frames: the last turn,
// the no-more-moves alert and the game-over screen's arrival. Run in the sanitizer build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/interaction/ShapeComponent.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/persistence/GameSessionData.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/NoMoreMovesAlert.h"
#include "gridlet/screens/UniversalGameScreen.h"

using namespace gridlet;

namespace {

// Single holes, never two side by side, and no full line: only a single block fits.
const std::vector<std::string> kSingleHoles{".##.##.##", "#.##.##.#", "##.##.##.",
                                            ".##.##.##", "#.##.##.#", "##.##.##.",
                                            ".##.##.##", "#.##.##.#", "##.##.##."};
constexpr const char* kSlot = "GAME_SESSION_DATA_PREF";

class LeavingTheGame : public fixtures::AppAssembly {
  protected:
    template <class T>
    int Count() {
        int n = 0;
        engine.GetScene().FindRoot("Canvas")->Visit(false,
                                                    [&](const engine::scene::SceneObject& o) {
                                                        n += o.GetComponent<T>() != nullptr;
                                                        return true;
                                                    });
        return n;
    }
    template <class T>
    bool Open() {
        return Screens().GetScreenFromOpened<T>() != nullptr;
    }
    screens::UniversalGameScreen* Game() {
        return Screens().GetScreenFromOpened<screens::UniversalGameScreen>();
    }
    template <class T>
    T& GameResolve() {
        return Game()
            ->GetObject()
            .GetComponent<engine::di::LifetimeScope>()
            ->GetContainer()
            ->Resolve<T>();
    }
    /// Home of the action bar, pressed in this very frame (also under an alert).
    void PressHome() {
        Game()
            ->GetObject()
            .FindDeep("HomeButton")
            ->GetComponent<engine::ui::Button>()
            ->OnClick()
            .Invoke();
    }
    bool LoggedException() {
        for (const auto& entry : engine.GetLog().Recent()) {
            if (entry.type == engine::core::LogType::Exception ||
                entry.type == engine::core::LogType::Error) {
                return true;
            }
        }
        return false;
    }
    engine::Vector2 Pixels(engine::Vector2 world) {
        return engine.System<engine::ui::Camera>().WorldToScreen(world);
    }
    static engine::Vector2 World(const engine::scene::RectTransform& t) {
        const engine::Vector3 p = t.WorldPosition();
        return {p.x, p.y};
    }

    /// A game whose last move is the single block of slot 0 into the hole at row 0, column 0;
    /// the dominoes left then fit nowhere. Returns with the pointer pressed over the hole.
    void HoldTheLastMove() {
        Store().SetString(kSlot, Record(kSingleHoles, {1, 0, 2}, 0, 12, 40));
        Start();
        Click("PlayButton");
        Seconds(1.f);
        ASSERT_NE(Game(), nullptr);
        const auto shapes = GameResolve<interaction::IShapePanel>().GetShapes();
        ASSERT_EQ(shapes.size(), 3u);
        interaction::ShapeComponent* single = shapes[0];
        ASSERT_EQ(single->ShapeID, 1);
        auto& pointer = engine.System<engine::ui::EventSystem>();
        const engine::Vector2 start = World(single->RectTransform());
        pointer.PointerDown(Pixels(start));
        Frame();
        pointer.PointerMove(Pixels(start + engine::Vector2{0.3f, 0.3f}));
        Seconds(0.4f);
        const engine::Vector2 block = World(*single->FirstBlock().Block.Get());
        const engine::Vector2 target =
            World(GameResolve<gameplay::IGameBoard>().CellContainers()[0]->Transform());
        release = target - (block - World(single->RectTransform())) - engine::Vector2{0, 0.2f};
        pointer.PointerMove(Pixels(release));
        Frame();
        pointer.PointerMove(Pixels(release + engine::Vector2{0.001f, 0}));
        Frame();
    }
    void Release() {
        engine.System<engine::ui::EventSystem>().PointerUp(Pixels(release));
        Frame();
    }
    persistence::GameSessionData Saved() {
        return persistence::GameSessionData::Deserialize(Store().GetString(kSlot, ""));
    }

    /// After Home: only the main screen, and the next Play ends the left game properly.
    void ExpectHomeAndTheGameEndsAtTheNextPlay(bool gameOverWasShown) {
        Seconds(1.f);
        EXPECT_EQ(Count<screens::MainScreen>(), 1);
        EXPECT_EQ(Count<screens::UniversalGameScreen>(), 0);
        EXPECT_EQ(Count<screens::NoMoreMovesAlert>(), 0);
        EXPECT_EQ(Count<screens::GameOverScreen>(), 0);
        EXPECT_FALSE(LoggedException());
        if (gameOverWasShown) {
            EXPECT_EQ(Store().GetString(kSlot, "absent"), "") << "that game was over";
            return;
        }
        ASSERT_NE(Store().GetString(kSlot, ""), "");
        const persistence::GameSessionData saved = Saved();
        ASSERT_TRUE(saved.BoardCells.has_value());
        EXPECT_NE((*saved.BoardCells)[0], -1) << "the last move is kept";
        EXPECT_EQ(saved.ShapesPanelIds, (std::vector<int>{0, 2}));
        Click("PlayButton");
        Seconds(0.3f);
        EXPECT_TRUE(Open<screens::NoMoreMovesAlert>());
        Seconds(1.2f);
        EXPECT_TRUE(Open<screens::GameOverScreen>());
        EXPECT_EQ(Count<screens::GameOverScreen>(), 1);
        EXPECT_FALSE(LoggedException());
    }

    engine::Vector2 release;
};

class HomeAfterTheLastMove : public LeavingTheGame, public ::testing::WithParamInterface<int> {};

}  // namespace

// Home in every frame from the release of the last move to the game-over screen standing.
TEST_P(HomeAfterTheLastMove, GoesHomeAndTheNextPlayEndsThatGame) {
    HoldTheLastMove();
    Release();
    for (int frame = 1; frame < GetParam(); ++frame) {
        Frame();
    }
    const bool gameOverShown = Open<screens::GameOverScreen>();
    PressHome();
    ExpectHomeAndTheGameEndsAtTheNextPlay(gameOverShown);
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, HomeAfterTheLastMove, ::testing::Range(1, 80));

namespace {
class HomeWhileARestoredLostGameStarts : public LeavingTheGame,
                                         public ::testing::WithParamInterface<int> {};
}  // namespace

TEST_P(HomeWhileARestoredLostGameStarts, GoesHomeAndTheNextPlayEndsThatGame) {
    Store().SetString(kSlot, Record(kSingleHoles, {0, 2}, 0, 12, 40));
    Start();
    Click("PlayButton");
    for (int frame = 1; frame < GetParam(); ++frame) {
        Frame();
    }
    ASSERT_NE(Game(), nullptr);
    const bool gameOverShown = Open<screens::GameOverScreen>();
    PressHome();
    Seconds(1.f);
    EXPECT_EQ(Count<screens::MainScreen>(), 1);
    EXPECT_EQ(Count<screens::NoMoreMovesAlert>(), 0);
    EXPECT_EQ(Count<screens::GameOverScreen>(), 0);
    EXPECT_FALSE(LoggedException());
    EXPECT_EQ(Store().GetString(kSlot, "") == "", gameOverShown);
}

// From the first frame in which the action bar's buttons listen.
INSTANTIATE_TEST_SUITE_P(EveryFrame, HomeWhileARestoredLostGameStarts, ::testing::Range(2, 80));

namespace {
class QuitAfterADrop : public LeavingTheGame, public ::testing::WithParamInterface<int> {};
}  // namespace

// Quitting tears the scene down as the engine does at exit: the move the player saw land is
// saved, whatever frame of its turn it was in.
TEST_P(QuitAfterADrop, KeepsTheMove) {
    HoldTheLastMove();
    Release();
    for (int frame = 1; frame < GetParam(); ++frame) {
        Frame();
    }
    engine.GetScene().DestroyImmediate(engine.GetScene().FindRoot("Canvas"));
    EXPECT_FALSE(LoggedException());
    ASSERT_NE(Store().GetString(kSlot, ""), "");
    const persistence::GameSessionData saved = Saved();
    ASSERT_TRUE(saved.BoardCells.has_value());
    EXPECT_NE((*saved.BoardCells)[0], -1);
    EXPECT_EQ(saved.ShapesPanelIds, (std::vector<int>{0, 2}));
    EXPECT_EQ(saved.Score, 13);
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, QuitAfterADrop, ::testing::Range(0, 8));
