/*
 * Drives the assembled application through its screens: start, play, restored and finished games,
 * game over, restart and home. Tests press buttons by name, let frames pass, then check three
 * things: which screens are open, what was announced on the event hub, and what the preference
 * store holds. AppFlow tests may write a saved game before Start(), since restoring happens after
 * it, on Play. Two tests build the application themselves, because they must listen before the
 * first frame or need a new store for each case.
 */
#include <gtest/gtest.h>

#include "gridlet/AppAssembly.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/interaction/ShapeComponent.h"
#include "gridlet/persistence/GlobalGameSettings.h"
#include "gridlet/persistence/IDataSource.h"
#include "gridlet/persistence/PreferenceDataSource.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/screens/ActionBar.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/InGameBestScore.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/NoMoreMovesAlert.h"
#include "gridlet/screens/RootContainer.h"
#include "gridlet/screens/UniversalGameScreen.h"

using namespace gridlet;
using common::InGameScreen;

namespace {

using Journal = std::vector<std::string>;

// Adds a journal to the application fixture. Subscribers write lines into it in the order events
// arrive, so one comparison checks both content and order.
class AppFlow : public fixtures::AppAssembly {
  protected:
    void Note(const std::string& what) { journal.push_back(what); }
    // Call this only when the session starts of interest are still to come; earlier ones are not
    // recorded. A line looks like "start 1 new", with the screen as its enum number.
    void ListenToSessionStarts() {
        Events().GameSessionStart_Event.Subscribe(common::Callback<InGameScreen, bool>::Lambda(
            this, [this](InGameScreen where, bool isNew) {
                Note("start " + std::to_string(static_cast<int>(where)) +
                     (isNew ? " new" : " old"));
            }));
    }
    template <class T>
    bool Open() {
        // Asks for opened screens only: a screen that is still sliding out no longer counts,
        // although its object is still in the scene.
        return Screens().GetScreenFromOpened<T>() != nullptr;
    }
    // Resolves from the game screen's own scope, not the application's, so the game screen must be
    // open when this is called. Each call looks the controller up again and therefore follows the
    // current game.
    gameplay::IScoreController& Score() {
        auto* game = Screens().GetScreenFromOpened<screens::UniversalGameScreen>();
        return game->GetObject()
            .GetComponent<engine::di::LifetimeScope>()
            ->GetContainer()
            ->Resolve<gameplay::IScoreController>();
    }
    Journal journal;
};

const std::vector<std::string> kNoMoveLeft{
    // Single holes, never two side by side, and no full line: only a single block would fit.
    ".##.##.##", "#.##.##.#", "##.##.##.", ".##.##.##", "#.##.##.#",
    "##.##.##.", ".##.##.##", "#.##.##.#", "##.##.##."};

}  // namespace

// Uses no fixture, because the subscription has to be in place between BuildApplication() and the
// first Step(). That step opens the main screen, and exactly one announcement may result.
TEST(AppStart, TheFirstAnnouncementIsTheMainScreenFromAppOpen) {
    fixtures::TempDataDirectory data;
    engine::core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    engine.SetSystem(
        std::make_shared<engine::storage::PreferenceStore>(data.Path(), engine.GetLog()));
    // An application scope whose hub is listened to from its initialization step on.
    screens::BuildApplication(engine, data.Path());
    auto* scope = engine.GetScene().FindRoot("Canvas")->GetComponent<engine::di::LifetimeScope>();
    auto& events = scope->GetContainer()->Resolve<common::GamesEventsHolder>();
    std::vector<int> shown;
    events.MainScreen_Show_Event.Subscribe(common::Callback<InGameScreen>::Lambda(
        &shown, [&](InGameScreen s) { shown.push_back(static_cast<int>(s)); }));
    auto& screens = scope->GetContainer()->Resolve<screens::ScreenService>();
    // The current screen is null until the engine steps, which proves that the announcement below
    // was not missed by subscribing too late.
    EXPECT_EQ(screens.CurrentScreen().Value(), nullptr) << "nothing opens before the first frame";
    engine.Step(1.f / 60);
    EXPECT_EQ(shown, (std::vector<int>{static_cast<int>(InGameScreen::AppOpen)}));
    EXPECT_NE(dynamic_cast<screens::MainScreen*>(screens.CurrentScreen().Value()), nullptr);

    // Interface-only registrations do not resolve under their own classes.
    auto* container = scope->GetContainer();
    EXPECT_NE(container->TryResolve<persistence::ISettingsData>(), nullptr);
    EXPECT_EQ(container->TryResolve<persistence::SettingDataPreferences>(), nullptr);
    EXPECT_NE(container->TryResolve<persistence::IDataSource>(), nullptr);
    EXPECT_EQ(container->TryResolve<persistence::PreferenceDataSource>(), nullptr);
}

TEST_F(AppFlow, PlayStartsAGameTellingWhetherTheSlotWasEverWritten) {
    struct Case {
        const char* name;
        bool write;
        std::string slot;
        const char* expected;
    };
    // The score given here is 5, and the same number must come back from the score controller once
    // the game is restored.
    const std::string saved = Record({"#........"}, {1, 2}, -1, 5, 9);
    // The first and third cases both carry an empty slot string; they differ in whether the key
    // was written at all. A missing key means a new game, while a key with empty text means an old
    // one, even though both start with score 0.
    for (const Case& c : {Case{"fresh install", false, "", "start 1 new"},
                          Case{"saved game", true, saved, "start 1 old"},
                          Case{"finished game", true, "", "start 1 old"}}) {
        SCOPED_TRACE(c.name);
        // Directory, engine and store are made anew in each round, so nothing written by one case
        // can reach the next.
        fixtures::TempDataDirectory dir;
        engine::core::Engine local;
        local.GetLog().SetEchoToStderr(false);
        local.System<engine::ui::Camera>().SetWindowPixels(1080, 1920);
        auto store = std::make_shared<engine::storage::PreferenceStore>(dir.Path(), local.GetLog());
        // Has to happen before the application is built on this store, so that the saved game is
        // there from the start.
        if (c.write) {
            store->SetString("GAME_SESSION_DATA_PREF", c.slot);
        }
        local.SetSystem(store);
        screens::BuildApplication(local, dir.Path());
        auto* appScope =
            local.GetScene().FindRoot("Canvas")->GetComponent<engine::di::LifetimeScope>();
        auto& events = appScope->GetContainer()->Resolve<common::GamesEventsHolder>();
        Journal seen;
        // Subscribed before Play is pressed, since the session start is announced as a result of
        // that press.
        events.GameSessionStart_Event.Subscribe(
            common::Callback<InGameScreen, bool>::Lambda(&seen, [&](InGameScreen w, bool n) {
                seen.push_back("start " + std::to_string(static_cast<int>(w)) +
                               (n ? " new" : " old"));
            }));
        local.Step(1.f / 60);
        auto* button = local.GetScene()
                           .FindRoot("Canvas")
                           ->FindDeep("PlayButton")
                           ->GetComponent<engine::ui::Button>();
        button->OnClick().Invoke();
        // Gives the game screen a few frames to open before it is looked up.
        for (int i = 0; i < 5; ++i) {
            local.Step(1.f / 60);
        }
        EXPECT_EQ(seen, (Journal{c.expected}));
        auto& screenService = appScope->GetContainer()->Resolve<screens::ScreenService>();
        auto* game = screenService.GetScreenFromOpened<screens::UniversalGameScreen>();
        ASSERT_NE(game, nullptr);
        auto& score = game->GetObject()
                          .GetComponent<engine::di::LifetimeScope>()
                          ->GetContainer()
                          ->Resolve<gameplay::IScoreController>();
        // Only the saved game has a score to bring back; the other two cases must begin at 0.
        EXPECT_EQ(score.Score().Value(), c.slot == saved ? 5 : 0);
    }
}

TEST_F(AppFlow, ARestoredGameWithNoMoveGoesStraightIntoTheGameOverFlow) {
    // Score and best score are both 40, which puts the test on the boundary: a strict "greater
    // than" would announce an ordinary game over.
    Store().SetString("GAME_SESSION_DATA_PREF", Record(kNoMoveLeft, {0, 2, 7}, -1, 40, 40));
    Start();
    Journal finished;
    Events().GameSessionFinish_Event.Subscribe(common::Callback<InGameScreen>::Lambda(
        &finished,
        [&](InGameScreen s) { finished.push_back(std::to_string(static_cast<int>(s))); }));
    Click("PlayButton");
    // Play and 0.2 s bring up the alert alone. After one more second the alert has gone and the
    // game-over screen has replaced it, so the two waits pin the order of the flow.
    Seconds(0.2f);
    EXPECT_TRUE(Open<screens::NoMoreMovesAlert>());
    EXPECT_FALSE(Open<screens::GameOverScreen>());
    EXPECT_NE(Store().GetString("GAME_SESSION_DATA_PREF", "absent"), "")
        << "kept while the alert shows: a game left now ends again at the next Play";
    Seconds(1.0f);
    EXPECT_FALSE(Open<screens::NoMoreMovesAlert>());
    EXPECT_TRUE(Open<screens::GameOverScreen>());
    // The fallback text "absent" separates a slot that was cleared to an empty string from one
    // whose key is missing. The difference matters, because a missing key would make the next game
    // count as new.
    EXPECT_EQ(Store().GetString("GAME_SESSION_DATA_PREF", "absent"), "")
        << "the finished game is cleared when the game-over screen opens";
    EXPECT_EQ(persistence::GlobalGameSettings::BestScore(), 40);
    // A score equal to the best one is a new record.
    EXPECT_EQ(finished,
              (Journal{std::to_string(static_cast<int>(InGameScreen::GameOverNewRecord))}));
}

TEST_F(AppFlow, HomeRequestsTheGameScreensRemovalBeforeTheMainScreenOpens) {
    Start();
    Click("PlayButton");
    Seconds(1.f);
    ASSERT_TRUE(Open<screens::UniversalGameScreen>());
    Events().GameScreen_HomeButton_Pressed.Subscribe(
        common::Callback<>::Lambda(this, [this] { Note("home"); }));
    // Whether the game screen is open is read inside the callback, at the moment of the
    // announcement. Reading it after the click could not tell which of the two came first.
    Events().MainScreen_Show_Event.Subscribe(
        common::Callback<InGameScreen>::Lambda(this, [this](InGameScreen s) {
            Note("main " + std::to_string(static_cast<int>(s)) +
                 (Open<screens::UniversalGameScreen>() ? " game open" : " game closing"));
        }));
    Click("HomeButton");
    EXPECT_EQ(journal, (Journal{"home", "main 3 game closing"}));
    EXPECT_NE(dynamic_cast<screens::MainScreen*>(Screens().CurrentScreen().Value()), nullptr);
    // Closing and destroying are separate: the screen stops being open at once, but its object
    // stays until the slide has ended, so its absence is checked a second later.
    Seconds(1.f);
    EXPECT_EQ(engine.GetScene().FindRoot("Canvas")->FindDeep("GameScreen(Clone)"), nullptr);
}

TEST_F(AppFlow, RestartFromGameOverDealsAFreshGameOnTheSameScreen) {
    Store().SetString("GAME_SESSION_DATA_PREF", Record(kNoMoveLeft, {0, 2, 7}, -1, 12, 40));
    Start();
    Click("PlayButton");
    // Long enough for the alert to pass and the game-over screen to open; the restart button
    // belongs to that screen.
    Seconds(1.5f);
    ASSERT_TRUE(Open<screens::GameOverScreen>());
    auto* game = Screens().GetScreenFromOpened<screens::UniversalGameScreen>();
    // Subscribed only after the restored game has started, so the journal holds the restart and
    // nothing before it.
    ListenToSessionStarts();
    Click("RestartButton");
    Seconds(1.5f);
    EXPECT_EQ(
        journal,
        (Journal{"start " + std::to_string(static_cast<int>(InGameScreen::GameOver)) + " new"}));
    // The same pointer as before means that the screen was reused and not closed and created
    // again.
    EXPECT_EQ(Screens().GetScreenFromOpened<screens::UniversalGameScreen>(), game);
    EXPECT_FALSE(Open<screens::GameOverScreen>());
    EXPECT_EQ(Score().Score().Value(), 0);
    // The best score of 40 comes from the saved record and must survive the restart, while the
    // score of 12 goes back to 0.
    EXPECT_EQ(Score().BestScore().Value(), 40);
}

TEST_F(AppFlow, TheScoreLabelsFollowTheScoreAgainOnceReEnabled) {
    Start();
    Click("PlayButton");
    Seconds(1.f);
    auto* game = Screens().GetScreenFromOpened<screens::UniversalGameScreen>();
    ASSERT_NE(game, nullptr);
    engine::scene::SceneObject* labels = game->GetObject().FindDeep("ScoreComponent");
    ASSERT_NE(labels, nullptr);
    auto text = [labels](const char* name) {
        return labels->FindDeep(name)->GetComponent<engine::ui::TextLabel>()->Text();
    };
    labels->GetComponent<screens::ScoreComponent>()->SetEnabled(false);
    // Sets the variable directly, with no move on the board, so only the labels' subscription is
    // under test.
    Score().Score().SetValue(7);
    EXPECT_EQ(text("Score"), "0") << "no update while disabled";
    labels->GetComponent<screens::ScoreComponent>()->SetEnabled(true);
    EXPECT_EQ(text("Score"), "7") << "enabled again, the labels catch up at once";
    // Changes after the catch-up must arrive too: enabling has to subscribe again and not merely
    // copy the current values once.
    Score().Score().SetValue(12);
    Score().BestScore().SetValue(30);
    EXPECT_EQ(text("Score"), "12");
    EXPECT_EQ(text("ScoreBest"), "30");
}

TEST_F(AppFlow, ASecondPressDuringASlideOutOpensNothingMore) {
    Start();
    Seconds(2.f);
    Click("PlayButton");
    Click("PlayButton");  // the main screen is still sliding out
    Seconds(1.f);
    int games = 0;
    // Walks the whole scene instead of asking for the opened screen, because a second game screen
    // would be hidden behind a lookup that returns just one. Each object that has the component
    // adds 1.
    engine.GetScene().FindRoot("Canvas")->Visit(false, [&](const engine::scene::SceneObject& o) {
        games += o.GetComponent<screens::UniversalGameScreen>() != nullptr;
        return true;
    });
    EXPECT_EQ(games, 1);
    Click("HomeButton");
    Click("HomeButton");
    Seconds(1.f);
    int mains = 0;
    engine.GetScene().FindRoot("Canvas")->Visit(false, [&](const engine::scene::SceneObject& o) {
        mains += o.GetComponent<screens::MainScreen>() != nullptr;
        return true;
    });
    EXPECT_EQ(mains, 1);
}

TEST_F(AppFlow, BeatingTheStoredBestShowsTheBannerThatGoesByItself) {
    // With a stored best of 1, a placement has to score at least 2 to beat it. That is why a shape
    // of two or more cells is looked for below.
    persistence::GlobalGameSettings::SetBestScore(1);
    Start();
    Click("PlayButton");
    Seconds(1.f);
    interaction::ShapeComponent* shape = nullptr;
    for (auto* s : engine.GetScene()
                       .FindRoot("Canvas")
                       ->GetComponentsInChildren<interaction::ShapeComponent>()) {
        if (shape == nullptr && s->Cells().size() >= 2) {
            shape = s;
        }
    }
    ASSERT_NE(shape, nullptr);
    auto& camera = engine.System<engine::ui::Camera>();
    auto& pointer = engine.System<engine::ui::EventSystem>();
    // Taken before the press, since the shape moves once it is dragged. Positions are in world
    // units, and the camera turns them into the pixels that the pointer calls expect.
    const engine::Vector3 start = shape->RectTransform().WorldPosition();
    pointer.PointerDown(camera.WorldToScreen({start.x, start.y}));
    Frame();
    // Each move gets a frame of its own, so the drag is handled step by step. The release repeats
    // the last point, and the shape is dropped exactly where the drag ended.
    for (engine::Vector2 p :
         {engine::Vector2{-1, -1}, engine::Vector2{0, 0.6f}, engine::Vector2{0.001f, 0.6f}}) {
        pointer.PointerMove(camera.WorldToScreen(p));
        Frame();
    }
    pointer.PointerUp(camera.WorldToScreen({0.001f, 0.6f}));
    Frame();
    // Checked first, so that a failed drop is reported as such and not as a missing banner.
    ASSERT_GT(Score().Score().Value(), 1);
    auto* banner = dynamic_cast<screens::InGameBestScoreScreen*>(Screens().CurrentScreen().Value());
    ASSERT_NE(banner, nullptr);
    // The banner destroys itself, so a raw pointer could not be tested after the wait; the weak
    // handle turns false instead.
    const engine::scene::Weak<screens::InGameBestScoreScreen> handle(banner);
    Seconds(2.7f);
    EXPECT_FALSE(handle);
}

// Play pressed while the start-up intro still waits to bring the leaves in: they end where
// the game screen wants them, not where the intro would have put them.
TEST_F(AppFlow, PlayDuringTheIntroStillMovesTheLeavesAside) {
    Start();
    Click("PlayButton");  // 2 frames after the start, within the intro's half-second delay
    Seconds(2.f);
    auto* root = engine.GetScene().FindRoot("Canvas");
    // The positions are read after 2 s, well past the intro's delay, so an intro that still ran
    // would have moved the leaves by now.
    EXPECT_NEAR(root->FindDeep("BottomLeaf")->Transform().LocalPosition().y, -40, 1e-3);
    EXPECT_NEAR(root->FindDeep("BottomLeafShadow")->Transform().LocalPosition().y, -35, 1e-3);
    EXPECT_NEAR(root->FindDeep("TopLeaf")->Transform().LocalPosition().y, 30, 1e-3);
}

// A screen that slides out is off the canvas before it is destroyed: nothing vanishes in view.
TEST_F(AppFlow, ScreensSlideOutOfTheCanvasBeforeTheyGo) {
    Start();
    Seconds(2.f);
    // Half the canvas width in world units: 1080 / 2 = 540 pixels, at 192 pixels per unit, is
    // 2.8125. The canvas is centred on 0, so its edges lie at -2.8125 and 2.8125.
    const float canvasHalfWidth = 1080 / 2 / 192.f;
    // Steps frames until the leaving screen is destroyed and returns the rectangles from its last
    // living frame. They are read before each Frame(), because afterwards the objects may be gone.
    // Call it right after the click, while the leaving screen is still the first child of
    // "Screens".
    auto lastRects = [&](const std::vector<std::string>& names) {
        std::vector<engine::Rect> rects;
        auto* screens = engine.GetScene().FindRoot("Canvas")->FindDeep("Screens");
        engine::scene::SceneObject* leaving = screens->Child(0);
        const engine::scene::Weak<engine::scene::SceneObject> alive(leaving);
        while (alive) {
            rects.clear();
            for (const std::string& name : names) {
                rects.push_back(alive->FindDeep(name)->Transform().WorldRect());
            }
            Frame();
        }
        return rects;
    };
    Click("PlayButton");
    // The main screen leaves to the left, so even the right edge of each part must be at or beyond
    // the canvas's left edge.
    for (const engine::Rect& r : lastRects({"Logo", "PlayButton", "SettingsButton"})) {
        EXPECT_LE(r.xMax(), -canvasHalfWidth);
    }
    Seconds(1.f);
    Click("HomeButton");
    // The game screen leaves the other way: the left edge of each part must have reached the
    // canvas's right edge, at 2.8125.
    for (const engine::Rect& r :
         lastRects({"ActionBar(Clone)", "BoardCellsContainer", "ShapePanel"})) {
        EXPECT_GE(r.xMin, canvasHalfWidth);
    }
}
