/*
 * Plays the game through the keyboard driver and checks that keys lead to the same drag-and-drop
 * events, score, board and saved record as the pointer, and that hints glow and end when they
 * should. Key events are put into the engine's input between frames and take effect when the next
 * frame runs. The drag-and-drop and placement events are written as words into one trace, so tests
 * can compare their order. Two sweeps repeat a scenario from a fresh game with one act injected at
 * a different frame, to catch states that exist only in the middle of an animation.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/app/Input.h"
#include "fixtures/GameplayAssembly.h"
#include "gridlet/interaction/HintService.h"
#include "gridlet/interaction/KeyboardShapeDriver.h"
#include "gridlet/screens/GameScreenScope.h"

using namespace gridlet;
using engine::app::Key;
using fixtures::GameplayAssembly;
using interaction::KeyboardShapeDriver;

namespace {

/// The gameplay pieces with the turn pipeline, the saved game and the keyboard driver.
class KeyboardGame : public GameplayAssembly {
  public:
    // The empty body makes the class concrete, so a test can create games as plain local objects,
    // even two side by side. The using lines below make the fixture's protected members public for
    // the same reason: such tests reach them from outside the class.
    void TestBody() override {}
    using GameplayAssembly::CellCentre;
    using GameplayAssembly::DealShapes;
    using GameplayAssembly::dragAndDrop;
    using GameplayAssembly::DragFirstBlockTo;
    using GameplayAssembly::engine;
    using GameplayAssembly::Events;
    using GameplayAssembly::FillCells;
    using GameplayAssembly::Frame;
    using GameplayAssembly::Frames;
    using GameplayAssembly::HeldShape;
    using GameplayAssembly::panel;
    using GameplayAssembly::Picture;
    using GameplayAssembly::Pixels;
    using GameplayAssembly::score;
    using GameplayAssembly::screen;
    using GameplayAssembly::Seconds;
    using GameplayAssembly::SlotShape;
    using GameplayAssembly::Up;
    using GameplayAssembly::World;

    // Runs for the TEST_F tests only. GoogleTest does not call SetUp on a game created as a local
    // object, so those tests call AssembleWithKeyboard themselves before anything else.
    void SetUp() override { AssembleWithKeyboard(); }
    void AssembleWithKeyboard() {
        Assemble([this](engine::di::ContainerBuilder& b) {
            RegisterTurnPipeline(b);
            // The lambda reads the focus field at the time it is called, so a test can change the
            // field in the middle of a game and have the driver see it.
            b.RegisterInstance(std::make_shared<interaction::KeyboardFocus>(
                                   interaction::KeyboardFocus{[this] { return focus; }}))
                .AsSelf();
            screens::BuildKeyboardDriverAndHint(b);
        });
        // These pointers are null until the container has been built by Assemble, so nothing may
        // use them earlier.
        driver = &Resolve<KeyboardShapeDriver>();
        hints = &Resolve<interaction::HintService>();
        glow = &Resolve<gameplay::BoardHintGlow>();
        // The subscriptions below share one trace, which makes the order between different events
        // testable as well as their number. A board drop reads: selected, placed with the shape's
        // id, inserted:board, left.
        dragAndDrop->OnObjectSelectedEvent.Subscribe(
            common::Callback<interaction::IDraggableObject*>::Lambda(
                this, [this](auto*) { trace.push_back("selected"); }));
        dragAndDrop->OnObjectReleasedEvent.Subscribe(
            common::Callback<>::Lambda(this, [this] { trace.push_back("released"); }));
        dragAndDrop->OnObjectInsertedEvent.Subscribe(
            common::Callback<interaction::IDropContainer*>::Lambda(this, [this](auto* c) {
                // Two kinds of container take shapes here; whatever is not the board's presenter
                // is written down as the holder.
                trace.push_back(c == presenter ? "inserted:board" : "inserted:holder");
            }));
        dragAndDrop->OnShapeLeftContainer.Subscribe(
            common::Callback<interaction::IPickUpContainer*>::Lambda(
                this, [this](auto*) { trace.push_back("left"); }));
        presenter->OnShapePlaced.Subscribe(common::Callback<int, engine::Vector2>::Lambda(
            this,
            [this](int id, engine::Vector2) { trace.push_back("placed:" + std::to_string(id)); }));
    }

    engine::app::Input& Keys() { return engine.System<engine::app::Input>(); }
    /// A press and release between two frames, then the frame that reads it.
    void Press(Key key, bool shift = false) {
        // Shift goes down before the key and comes up after it, so the key's press lies wholly
        // within Shift's, and a single frame reads both.
        if (shift) {
            Keys().KeyDown(Key::Shift);
        }
        Keys().KeyDown(key);
        Keys().KeyUp(key);
        if (shift) {
            Keys().KeyUp(Key::Shift);
        }
        Frame();
    }
    // The type of the second argument picks the overload: true means with Shift, 8 means eight
    // presses. The call inside has one argument, so it goes to the bool version and does not
    // recurse. Each press gets its own frame, so the driver sees separate presses.
    void Press(Key key, int times) {
        for (int i = 0; i < times; ++i) {
            Press(key);
        }
    }
    // The fallback text stands for a missing record. Two games that both failed to save would
    // compare equal, so a test must also check that the result is not this text.
    std::string SavedRecord() {
        return preferences->GetString(persistence::GAME_SESSION_DATA_PREF, "<absent>");
    }
    // Gathers the previewed cells as (row, column) pairs. A set makes the comparison independent
    // of the order in which cells were lit, and an empty set means no preview is showing.
    std::set<std::pair<int, int>> LandingHighlights() {
        std::set<std::pair<int, int>> cells;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (Cell(r, c).IsLandingHighlighted()) {
                    cells.insert({r, c});
                }
            }
        }
        return cells;
    }
    // Counts over the flat list of 9 * 9 = 81 cell containers; unlike the landing cells, these are
    // the blocks lit because a line would be completed.
    int BlockHighlights() {
        int count = 0;
        for (int i = 0; i < 81; ++i) {
            count += board->CellContainers()[i]->IsBlockHighlighted() ? 1 : 0;
        }
        return count;
    }

    KeyboardShapeDriver* driver = nullptr;
    interaction::HintService* hints = nullptr;
    gameplay::BoardHintGlow* glow = nullptr;
    bool focus = true;
    std::vector<std::string> trace;
};

class KeyboardPlay : public KeyboardGame {};

// Only columns 0 and 1 of row 8 are free, so a horizontal domino there completes the row.
const std::vector<std::string> kRowEightAlmostFull = {".........", ".........", ".........",
                                                      ".........", ".........", ".........",
                                                      ".........", ".........", "..#######"};

}  // namespace

TEST(KeyboardPlayPaths, AKeyboardDropIsTheMouseDropWithTheSameEventsScoreBoardAndSavedGame) {
    // The same game played once with the mouse and once with the keys.
    KeyboardGame mouse;
    mouse.AssembleWithKeyboard();
    mouse.FillCells(kRowEightAlmostFull);
    mouse.DealShapes({0, 1, 7});  // horizontal domino first
    // The pointer position returned by the drag is where the button must come up, or the release
    // would happen somewhere other than the place dragged to.
    const engine::Vector2 pointer =
        mouse.DragFirstBlockTo(*mouse.SlotShape(0), mouse.CellCentre(8, 0));
    mouse.Up(pointer);
    mouse.Seconds(1);

    KeyboardGame keys;
    keys.AssembleWithKeyboard();
    keys.FillCells(kRowEightAlmostFull);
    keys.DealShapes({0, 1, 7});
    keys.Press(Key::Digit1);
    EXPECT_TRUE(keys.driver->IsHolding());
    EXPECT_EQ(keys.driver->GhostRow(), 0) << "the ghost starts where the shape first fits";
    EXPECT_EQ(keys.driver->GhostColumn(), 0);
    // The ghost starts in row 0, so eight steps down bring it to row 8, with the domino over the
    // two free cells (8, 0) and (8, 1).
    keys.Press(Key::Down, 8);
    EXPECT_EQ(keys.LandingHighlights(), (std::set<std::pair<int, int>>{{8, 0}, {8, 1}}));
    EXPECT_EQ(keys.BlockHighlights(), 9) << "the row it completes glows, as in a drag";
    keys.Press(Key::Enter);
    keys.Seconds(1);

    EXPECT_EQ(keys.trace, mouse.trace);
    // The list is also spelled out, because two empty or equally wrong traces would pass the
    // comparison above. A successful drop has no "released" in it.
    EXPECT_EQ(keys.trace,
              (std::vector<std::string>{"selected", "placed:0", "inserted:board", "left"}));
    EXPECT_EQ(keys.score->Score().Value(), mouse.score->Score().Value());
    // The two placed blocks alone would be worth 2, so a higher score shows that the cleared row
    // was counted.
    EXPECT_GT(keys.score->Score().Value(), 2) << "the drop cleared row 8";
    EXPECT_EQ(keys.Picture(), mouse.Picture());
    EXPECT_EQ(keys.Picture()[8], ".........");
    EXPECT_EQ(keys.SavedRecord(), mouse.SavedRecord());
    EXPECT_NE(keys.SavedRecord(), "<absent>");
    EXPECT_FALSE(keys.driver->IsHolding());
}

TEST_F(KeyboardPlay, ArrowsReachEveryPlacementOfEveryShapeAndThePreviewFollowsTheGhost) {
    for (int id = 0; id < 19; ++id) {
        SCOPED_TRACE("shape " + std::to_string(id));
        DealShapes({id});
        Press(Key::Digit1);
        ASSERT_TRUE(driver->IsHolding());
        // The expected cells are worked out from the mask and the ghost's position, independently
        // of the code that lights the preview.
        const gameplay::ShapeMask mask = SlotShape(0)->ShapeModel().Mask();
        std::set<std::pair<int, int>> blocks;
        for (int r = 0; r < mask.Rows(); ++r) {
            for (int c = 0; c < mask.Columns(); ++c) {
                if (mask.At(r, c) != 0) {
                    blocks.insert({r, c});
                }
            }
        }
        std::set<std::pair<int, int>> origins;
        std::set<std::pair<int, int>> covered;
        // A snake over the board: every row, right then left.
        for (int row = 0;; ++row) {
            // Even rows are walked to the right and odd rows to the left, so one step down at the
            // edge continues the walk without a trip back to column 0.
            const bool rightwards = row % 2 == 0;
            for (int step = 0;; ++step) {
                origins.insert({driver->GhostRow(), driver->GhostColumn()});
                std::set<std::pair<int, int>> expected;
                for (auto [r, c] : blocks) {
                    expected.insert({driver->GhostRow() + r, driver->GhostColumn() + c});
                }
                ASSERT_EQ(LandingHighlights(), expected);
                covered.insert(expected.begin(), expected.end());
                Press(rightwards ? Key::Right : Key::Left);
                // The step limit keeps the loop finite should the ghost never stop. Even a
                // one-column shape has only nine places in a row, so a correct walk ends at the
                // edge before the limit matters.
                if (!driver->IsHolding() || step > 9) {
                    break;
                }
                if (origins.count({driver->GhostRow(), driver->GhostColumn()}) != 0) {
                    break;  // at the edge: the arrow did not move it
                }
            }
            const int before = driver->GhostRow();
            Press(Key::Down);
            // A Down that leaves the row unchanged means the bottom edge has been reached, which
            // ends the walk.
            if (driver->GhostRow() == before) {
                break;
            }
        }
        // A mask of n rows has 9 - n + 1 = 10 - n possible top rows, and the same holds for
        // columns. A 1 by 2 domino gives 9 * 8 = 72 origins, a 2 by 2 square 8 * 8 = 64.
        EXPECT_EQ(static_cast<int>(origins.size()), (10 - mask.Rows()) * (10 - mask.Columns()));
        // Every cell some placement can cover; the whole mask rectangle must lie on the board,
        // so an L never covers the corner its mask's empty cell points to.
        std::set<std::pair<int, int>> coverable;
        for (int r = 0; r + mask.Rows() <= 9; ++r) {
            for (int c = 0; c + mask.Columns() <= 9; ++c) {
                for (auto [br, bc] : blocks) {
                    coverable.insert({r + br, c + bc});
                }
            }
        }
        EXPECT_EQ(covered, coverable);
        // A mask without empty cells can reach all 81 cells, corners included. This checks the
        // count without relying on the loop above.
        if (static_cast<int>(blocks.size()) == mask.Rows() * mask.Columns()) {
            EXPECT_EQ(covered.size(), 81u);
        }
        // The shape is put back and given time to travel home before the slots are cleared, so the
        // next shape is not dealt in the middle of a move.
        Press(Key::Escape);
        Seconds(0.4f);
        panel->ClearContainers();
        Frame();
    }
}

TEST_F(KeyboardPlay, ChoosingCyclingParkingAndPuttingBack) {
    DealShapes({1, 0, 7});
    Press(Key::Tab);
    EXPECT_EQ(driver->ChosenSlot(), 0);
    Press(Key::Tab);
    EXPECT_EQ(driver->ChosenSlot(), 1);
    Press(Key::Tab, true);
    EXPECT_EQ(driver->ChosenSlot(), 0) << "Shift+Tab goes back";
    Press(Key::Tab, true);
    EXPECT_EQ(driver->ChosenSlot(), 2) << "and wraps";
    // Four choices give three releases: the shape in hand is let go before the next one is taken,
    // so two are never selected together.
    EXPECT_EQ(trace, (std::vector<std::string>{"selected", "released", "selected", "released",
                                               "selected", "released", "selected"}));

    // The pointer is fetched before parking, since slot 2 no longer has the shape afterwards.
    interaction::ShapeComponent* square = SlotShape(2);
    Press(Key::S);
    Frame();
    EXPECT_EQ(HeldShape(), square) << "S parks the chosen shape";
    EXPECT_EQ(trace.back(), "left");
    Seconds(0.5f);

    Press(Key::H);
    EXPECT_EQ(driver->ChosenSlot(), KeyboardShapeDriver::HOLDER);
    Press(Key::S);
    EXPECT_TRUE(driver->IsHolding()) << "the held shape cannot be parked again";
    Press(Key::Escape);
    EXPECT_FALSE(driver->IsHolding());
    Seconds(0.4f);
    EXPECT_EQ(HeldShape(), square);
    EXPECT_NEAR(square->RectTransform().LocalPosition().x, 0, 1e-3);

    // Digit3 means slot 2, which the parked square left empty.
    Press(Key::Digit3);
    EXPECT_FALSE(driver->IsHolding()) << "an empty slot offers nothing";
    // Slot 1 still has a shape, but the square occupies the holder, so S must leave the shape in
    // hand.
    Press(Key::Digit2);
    Press(Key::S);
    EXPECT_TRUE(driver->IsHolding()) << "the holder is taken";
}

TEST_F(KeyboardPlay, ADropWhereTheShapeDoesNotFitKeepsItChosen) {
    // With (0, 0) filled, the 2 by 2 square cannot start in column 0, so the ghost begins at
    // column 1.
    FillCells({"#........"});
    DealShapes({7});
    Press(Key::Digit1);
    EXPECT_EQ(driver->GhostColumn(), 1) << "the first place it fits";
    // The ghost may move onto a place where the shape does not fit. Here it goes to column 0, over
    // the filled cell, and it is the drop that is refused.
    Press(Key::Left);
    Press(Key::Space);
    EXPECT_TRUE(driver->IsHolding());
    EXPECT_EQ(score->Score().Value(), 0);
    EXPECT_TRUE(LandingHighlights().empty()) << "no preview where it does not fit";
    Press(Key::Right);
    Press(Key::Space);
    Frame();
    EXPECT_FALSE(driver->IsHolding());
    // Four blocks at one point each, in columns 1 and 2; with the block already in column 0 the
    // top row reads "###......".
    EXPECT_EQ(score->Score().Value(), 4);
    EXPECT_EQ(Picture()[0], "###......");
}

TEST_F(KeyboardPlay, ThePointerTakingOverSendsTheKeyboardShapeHome) {
    DealShapes({1, 7, 0});
    Press(Key::Digit1);
    // Moves the shape away from its slot, so that coming home is a real journey and the position
    // checks at the end mean something.
    Press(Key::Down, 3);
    interaction::ShapeComponent* first = SlotShape(0);
    interaction::ShapeComponent* second = SlotShape(1);
    // Pressing on another shape while the keyboard holds one must end the keyboard's hold first;
    // only one object can be the focussed one.
    Down(World(second->RectTransform()));
    EXPECT_FALSE(driver->IsHolding());
    Press(Key::Digit3);
    EXPECT_EQ(dragAndDrop->FocussedObject(), second) << "keys leave a pointer drag alone";
    Up(World(second->RectTransform()));
    Seconds(0.5f);
    EXPECT_NEAR(first->RectTransform().LocalPosition().y, 0, 1e-3);
    EXPECT_NEAR(first->RectTransform().LocalPosition().x, 0, 1e-3);
}

TEST_F(KeyboardPlay, LosingFocusPutsTheShapeBackAndKeysDoNothing) {
    DealShapes({1, 7, 0});
    Press(Key::Digit2);
    // The change takes effect in the next frame, when the driver asks for the focus again.
    focus = false;
    Frame();
    EXPECT_FALSE(driver->IsHolding());
    EXPECT_EQ(trace.back(), "released");
    Press(Key::Digit1);
    EXPECT_FALSE(driver->IsHolding());
    focus = true;
    Press(Key::Escape);
    // The press is still reported after the frame, so the driver has not used it up and other
    // readers of Escape can act on it.
    EXPECT_TRUE(Keys().GetKeyDown(Key::Escape)) << "with no shape chosen Escape stays back";
}

// Every act the player may take in the middle of a keyboard move, at every frame of it:
// drop, put back, park, another key pick, the pointer, leaving the screen.
TEST(KeyboardPlayWorstMoment, ActingAtEveryFrameOfAKeyboardMoveLeavesAConsistentGame) {
    enum class Act { Drop, Escape, Park, Other, Pointer, Leave };
    for (Act act : {Act::Drop, Act::Escape, Act::Park, Act::Other, Act::Pointer, Act::Leave}) {
        // Six acts at thirty frames make 180 games. Each is built anew, so a failure depends only
        // on the act and frame named in the trace.
        for (int k = 0; k < 30; ++k) {
            SCOPED_TRACE("act " + std::to_string(static_cast<int>(act)) + " at frame " +
                         std::to_string(k));
            KeyboardGame game;
            game.AssembleWithKeyboard();
            game.DealShapes({7, 1, 0});
            // The move: pick, then an arrow every third frame while it zooms and slides.
            game.Press(Key::Digit1);
            for (int frame = 0; frame < 30; ++frame) {
                // The act takes the place of that frame's arrow. Arrows go on in later frames, so
                // the time after the act is tested under input too.
                if (frame == k) {
                    switch (act) {
                        case Act::Drop:
                            game.Keys().KeyDown(Key::Enter);
                            game.Keys().KeyUp(Key::Enter);
                            break;
                        case Act::Escape:
                            game.Keys().KeyDown(Key::Escape);
                            game.Keys().KeyUp(Key::Escape);
                            break;
                        case Act::Park:
                            game.Keys().KeyDown(Key::S);
                            game.Keys().KeyUp(Key::S);
                            break;
                        case Act::Other:
                            game.Keys().KeyDown(Key::Digit2);
                            game.Keys().KeyUp(Key::Digit2);
                            break;
                        case Act::Pointer:
                            // Slot 2 is used because the keyboard holds slot 0, so the pointer
                            // really takes over with a different shape.
                            if (auto* other = game.SlotShape(2)) {
                                game.Events().PointerDown(
                                    game.Pixels(game.World(other->RectTransform())));
                            }
                            break;
                        case Act::Leave:
                            game.engine.GetScene().Destroy(game.screen);
                            break;
                    }
                } else if (frame % 3 == 0 && act != Act::Leave) {
                    game.Keys().KeyDown(Key::Right);
                    game.Keys().KeyUp(Key::Right);
                }
                game.Frame();
                // Once the screen is destroyed the game objects must not be read again, so the
                // loop stops after the frame that follows.
                if (act == Act::Leave && frame >= k) {
                    break;
                }
            }
            // The button is still down from the act. It has to come up, and a frame has to run,
            // before the state can be compared.
            if (act == Act::Pointer) {
                game.Events().PointerUp({0, 0});
                game.Frame();
            }
            if (act == Act::Leave) {
                game.Frames(3);
                continue;  // nothing left to look at: the sanitizer watches the frames
            }
            // Nobody else is dragging now, so a focussed object must exist exactly when the driver
            // says it holds one.
            EXPECT_EQ(game.dragAndDrop->FocussedObject() != nullptr, game.driver->IsHolding());
            // Puts back whatever is still in hand; the time after it lets shapes finish their way
            // home.
            game.Press(Key::Escape);
            game.Seconds(0.6f);
            // Every block is either on the board or in a shape at rest in a slot or the holder.
            int onBoard = 0;
            for (const std::string& row : game.Picture()) {
                onBoard += static_cast<int>(std::count(row.begin(), row.end(), '#'));
            }
            int resting = 0;
            std::vector<interaction::ShapeComponent*> shapes = game.panel->GetShapes();
            // The held shape is added to those of the panel, otherwise its blocks would be missing
            // from the sum.
            if (auto* held = game.HeldShape()) {
                shapes.push_back(held);
            }
            for (interaction::ShapeComponent* shape : shapes) {
                resting += static_cast<int>(shape->Cells().size());
                EXPECT_NEAR(shape->RectTransform().LocalPosition().x, 0, 1e-3);
                EXPECT_NEAR(shape->RectTransform().LocalPosition().y, 0, 1e-3);
            }
            // Shapes 7, 1 and 0 have 4, 1 and 2 blocks. Seven blocks cannot fill a line of nine,
            // so nothing clears, no block may vanish or double, and the score equals the blocks on
            // the board.
            EXPECT_EQ(onBoard + resting, 4 + 1 + 2);
            EXPECT_EQ(game.score->Score().Value(), onBoard);
            EXPECT_TRUE(game.LandingHighlights().empty());
        }
    }
}

TEST_F(KeyboardPlay, TheHintGlowsOnItsMoveAndTheLineItClearsThenFades) {
    FillCells(kRowEightAlmostFull);
    DealShapes({7, 0, 1});
    Press(Key::F2);
    // The two landing cells belong to row 8 as well and count twice: 2 + 9 = 11, not 9.
    EXPECT_EQ(glow->GlowCount(), 2 + 9) << "the domino's two cells and row 8";
    EXPECT_TRUE(LandingHighlights().empty()) << "the hint is no drag preview";
    Seconds(1);
    EXPECT_TRUE(glow->IsShowing());
    // Brings the total to 2.1 seconds; the glow has to end between the two checks without any
    // input.
    Seconds(1.1f);
    EXPECT_FALSE(glow->IsShowing());
    EXPECT_EQ(glow->GlowCount(), 0);

    Press(Key::Question);
    EXPECT_TRUE(glow->IsShowing()) << "? asks too";
    Press(Key::Digit1);
    EXPECT_FALSE(glow->IsShowing()) << "the next pick-up ends it";
    Press(Key::F2);
    EXPECT_FALSE(glow->IsShowing()) << "no hint in the middle of a move";
}

TEST_F(KeyboardPlay, WhenOnlyParkingHelpsTheHintPointsAtTheHolder) {
    std::vector<std::string> checkers;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            // Any 2 by 2 window of this pattern has two filled cells, so the square fits nowhere
            // and the empty holder is its only way out.
            row += (r + c) % 2 == 0 ? '#' : '.';
        }
        checkers.push_back(row);
    }
    FillCells(checkers);
    DealShapes({7});
    EXPECT_EQ(hints->ShowHint().Kind, gameplay::HintKind::Park);
    EXPECT_FALSE(glow->IsShowing());
    // The board is the same and only shape 18 is added, yet the answer changes from Park to None:
    // the other slots count in the decision too.
    DealShapes({7, 18});
    EXPECT_EQ(hints->ShowHint().Kind, gameplay::HintKind::None);
}

// At every frame of a hint's glow (every other one: the glow's steps last longer than that): a
// pick-up, a put-back, another hint, leaving the screen.
TEST(KeyboardPlayWorstMoment, ActingAtEveryFrameOfAHintsGlow) {
    enum class Act { Pick, Escape, Hint, Leave };
    constexpr int kGlowFrames = 125;  // two seconds and a little
    for (Act act : {Act::Pick, Act::Escape, Act::Hint, Act::Leave}) {
        for (int k = 0; k < kGlowFrames; k += 2) {
            SCOPED_TRACE("act " + std::to_string(static_cast<int>(act)) + " at frame " +
                         std::to_string(k));
            KeyboardGame game;
            game.AssembleWithKeyboard();
            game.FillCells(kRowEightAlmostFull);
            game.DealShapes({7, 0, 1});
            game.Press(Key::F2);
            // A second hint asked for at frame k may glow for its full time from there, so the run
            // is extended by k. For k = 100 it lasts 225 frames instead of 125.
            const int end = act == Act::Hint ? k + kGlowFrames : kGlowFrames;
            for (int frame = 0; frame < end; ++frame) {
                if (frame == k) {
                    // Leave also ends up with F2 here, but the branch below never sends it.
                    const Key key = act == Act::Pick     ? Key::Digit2
                                    : act == Act::Escape ? Key::Escape
                                                         : Key::F2;
                    if (act == Act::Leave) {
                        game.engine.GetScene().Destroy(game.screen);
                    } else {
                        game.Keys().KeyDown(key);
                        game.Keys().KeyUp(key);
                    }
                }
                game.Frame();
                // Stops one frame after the act. For a pick-up this is what proves that the glow
                // ended at once, as waiting longer would let it run out by itself.
                if ((act == Act::Leave || act == Act::Pick) && frame > k) {
                    break;
                }
            }
            if (act == Act::Leave) {
                game.Frames(2);
                continue;
            }
            EXPECT_FALSE(game.glow->IsShowing()) << "every glow ends, a pick-up ends it at once";
            EXPECT_EQ(game.glow->GlowCount(), 0);
        }
    }
}
