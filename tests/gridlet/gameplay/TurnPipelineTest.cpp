/*
 * Follows a turn frame by frame, from the release of a shape to the saved record. Recorders
 * wrapped around the board, panel, holder, score controller and data source write into one shared
 * Trace, which the tests compare with frame numbers counted from the release. A drop on the board
 * is scored in frame 2, the panel is refilled or reordered in 3, the holder is updated and the
 * game saved in 4, and the check for remaining moves follows in 5. Further tests overlap two
 * turns, make a step throw, run the start-up pass and destroy the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Scheduler.h"
#include "fixtures/GameplayAssembly.h"
#include "gridlet/gameplay/GameBoardValidationController.h"
#include "gridlet/gameplay/GameStateChangeHandler.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/persistence/GameDataInteractionService.h"
#include "gridlet/persistence/GameSessionData.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"

using namespace gridlet;

namespace {

/// What happened in which frame; a repeat of the previous entry in the same frame is dropped
/// (the predicates read the board once per shape).
struct Trace {
    // Add reads the frame number through this pointer, so it must be set before anything is
    // recorded; SetUp does that before it assembles the scene.
    engine::core::Engine* engine = nullptr;
    std::vector<std::pair<int, std::string>> entries;

    void Add(std::string what) {
        std::pair<int, std::string> entry{engine->GetTime().FrameCount(), std::move(what)};
        // Just the last entry is compared: "board 0" read twice running in frame 4 gives one
        // entry, but it is noted again after another entry or in frame 5.
        if (entries.empty() || entries.back() != entry) {
            entries.push_back(std::move(entry));
        }
    }
    /// Entries after `frame`, with frames counted from it.
    std::vector<std::pair<int, std::string>> After(int frame) const {
        std::vector<std::pair<int, std::string>> result;
        for (const auto& [f, what] : entries) {
            // Strictly later: what happened in the frame itself is left out. With frame 100, an
            // entry from 102 comes back as 2.
            if (f > frame) {
                result.emplace_back(f - frame, what);
            }
        }
        return result;
    }
};

// Recording decorators of what the pipeline's steps touch. Each forwards to the real piece.

class RecordingBoard final : public gameplay::IGameBoard {
  public:
    RecordingBoard(gameplay::UniversalGameBoard& board, Trace& trace)
        : _board(board), _trace(trace) {}
    engine::scene::RectTransform& RectTransform() override { return _board.RectTransform(); }
    /// Each read notes how many cells are filled at that moment.
    const std::vector<gameplay::BoardCellContainer*>& CellContainers() const override {
        int filled = 0;
        for (const auto* c : _board.CellContainers()) {
            filled += c->IsFilled();
        }
        _trace.Add("board " + std::to_string(filled));
        return _board.CellContainers();
    }
    engine::scene::RectTransform& DestroyPool() override { return _board.DestroyPool(); }
    engine::scene::RectTransform& ScorePopupContainer() override {
        return _board.ScorePopupContainer();
    }
    void Layout() override { _board.Layout(); }
    bool ContainsPosition(engine::Vector2 p) const override { return _board.ContainsPosition(p); }

  private:
    gameplay::UniversalGameBoard& _board;
    Trace& _trace;
};

class RecordingPanel final : public interaction::IShapePanel {
  public:
    RecordingPanel(interaction::ShapePanel& panel, Trace& trace) : _panel(panel), _trace(trace) {}
    int ContainersCount() const override { return _panel.ContainersCount(); }
    void SetShapes(const std::vector<const engine::scene::Template*>& templates) override {
        _trace.Add("SetShapes");
        _panel.SetShapes(templates);
    }
    std::vector<interaction::ShapeComponent*> GetShapes() override { return _panel.GetShapes(); }
    bool IsAllContainersEmpty() override { return _panel.IsAllContainersEmpty(); }
    void SetIsShapeCanBeInserted(const interaction::ShapePredicate& predicate) override {
        // Noted before the call is passed on, so the board reads that the predicate makes inside
        // it come after this entry in the trace.
        _trace.Add("panel predicate");
        _panel.SetIsShapeCanBeInserted(predicate);
    }
    void ReorderShapes() override {
        // Throws before the entry and before the real panel is touched, so a failed reorder leaves
        // no trace and the shapes stay in their slots.
        if (failReorder) {
            throw std::runtime_error("reorder failed on purpose");
        }
        _trace.Add("ReorderShapes");
        _panel.ReorderShapes();
    }
    engine::scene::RectTransform& RectTransform() override { return _panel.RectTransform(); }

    bool failReorder = false;

  private:
    interaction::ShapePanel& _panel;
    Trace& _trace;
};

class RecordingHolder final : public interaction::IShapeHolder {
  public:
    RecordingHolder(interaction::ShapeHolder& holder, Trace& trace)
        : _holder(holder), _trace(trace) {}
    bool IsShapeExists() const override { return _holder.IsShapeExists(); }
    bool TryGetShape(interaction::ShapeComponent*& shape) override {
        return _holder.TryGetShape(shape);
    }
    common::IEvent<>& OnShapePlaced() override { return _holder.OnShapePlaced(); }
    void Setup(const engine::scene::Template* shapeTemplate) override {
        _holder.Setup(shapeTemplate);
    }
    void InvalidateBackground() override {
        _trace.Add("InvalidateBackground");
        _holder.InvalidateBackground();
    }
    void SetIsShapeCanBeInserted(const interaction::ShapePredicate& predicate) override {
        _trace.Add("holder predicate");
        _holder.SetIsShapeCanBeInserted(predicate);
    }

  private:
    interaction::ShapeHolder& _holder;
    Trace& _trace;
};

// Works on a real ScoreController inside, so the points stay true while the scoring calls are
// noted. DoOnShapePlaced is passed on without an entry and therefore does not appear in the
// expected steps.
class RecordingScore final : public gameplay::IScoreController {
  public:
    explicit RecordingScore(Trace& trace) : _trace(trace) {}
    common::IVariable<int>& Score() override { return _inner.Score(); }
    common::IVariable<int>& BestScore() override { return _inner.BestScore(); }
    common::IEvent<gameplay::PopupScore>& ComboEvent() override { return _inner.ComboEvent(); }
    common::IEvent<>& NewBesEvent() override { return _inner.NewBesEvent(); }
    void Install(int score, int best, bool submitted) override {
        _inner.Install(score, best, submitted);
    }
    void DoOnCombo(int columns, int rows) override {
        _trace.Add("DoOnCombo");
        _inner.DoOnCombo(columns, rows);
    }
    void DoOnNoCombo() override {
        _trace.Add("DoOnNoCombo");
        _inner.DoOnNoCombo();
    }
    void DoOnShapePlaced(int cells) override { _inner.DoOnShapePlaced(cells); }

  private:
    gameplay::ScoreController _inner;
    Trace& _trace;
};

class RecordingSource final : public persistence::IDataSource {
  public:
    RecordingSource(engine::storage::PreferenceStore& store, Trace& trace)
        : _source(store, persistence::GAME_SESSION_DATA_PREF), _trace(trace) {}
    bool TryLoad(std::string& data) override { return _source.TryLoad(data); }
    void Save(const std::string& data) override {
        _trace.Add("Save");
        saved.push_back(data);
        _source.Save(data);
    }
    void Delete() override { _source.Delete(); }
    bool IsDataExists() override { return _source.IsDataExists(); }
    std::string KeepCopy() override { return _source.KeepCopy(); }

    // Holds each record in the order it was saved. Unlike the trace it keeps repeats, so its size
    // is the true number of saves.
    std::vector<std::string> saved;

  private:
    persistence::PreferenceDataSource _source;
    Trace& _trace;
};

// Assembles the game with the turn pipeline and puts a recorder in front of the pieces the
// pipeline works on. Notifier events go into the same trace, so their order against the steps can
// be checked.
class TurnPipeline : public fixtures::GameplayAssembly {
  protected:
    void SetUp() override {
        trace.engine = &engine;
        Assemble([this](engine::di::ContainerBuilder& b) {
            using engine::di::Lifetime;
            using engine::di::Resolver;
            RegisterTurnPipeline(b);
            // Registered last, so every collaborator of the pipeline gets the recording one.
            b.RegisterFactory<RecordingBoard>(
                 [this](Resolver&) {
                     // The factory runs when the board is resolved, not when it is registered, so
                     // the screen is read only then. The scoped lifetime gives all users in the
                     // scope the same recorder.
                     return std::make_shared<RecordingBoard>(
                         *screen->GetComponentInChildren<gameplay::UniversalGameBoard>(), trace);
                 },
                 Lifetime::Scoped)
                .As<gameplay::IGameBoard>();
            b.RegisterFactory<RecordingPanel>(
                 [this](Resolver&) {
                     auto made = std::make_shared<RecordingPanel>(
                         *screen->GetComponentInChildren<interaction::ShapePanel>(), trace);
                     // The container owns the recorder. This plain pointer lets a test set
                     // failReorder and is good only as long as the scope that holds the panel.
                     recordingPanel = made.get();
                     return made;
                 },
                 Lifetime::Scoped)
                .As<interaction::IShapePanel>();
            b.RegisterFactory<RecordingHolder>(
                 [this](Resolver&) {
                     return std::make_shared<RecordingHolder>(
                         *screen->GetComponentInChildren<interaction::ShapeHolder>(), trace);
                 },
                 Lifetime::Scoped)
                .As<interaction::IShapeHolder>();
            b.RegisterInstance(std::make_shared<RecordingScore>(trace))
                .As<gameplay::IScoreController>();
            auto source = std::make_shared<RecordingSource>(*preferences, trace);
            recordingSource = source.get();
            b.RegisterInstance(source).As<persistence::IDataSource>();
        });
        auto& notifier = Resolve<gameplay::GameStatusConditionNotifier>();
        notifier.OnMoveShapeToHolder.Subscribe(
            common::Callback<>::Lambda(this, [this] { trace.Add("OnMoveShapeToHolder"); }));
        notifier.OnGameOverStateEvent.Subscribe(
            common::Callback<>::Lambda(this, [this] { trace.Add("OnGameOverStateEvent"); }));
        presenter->OnShapePlaced.Subscribe(common::Callback<int, engine::Vector2>::Lambda(
            this,
            [this](int, engine::Vector2) { drops.push_back(engine.GetTime().FrameCount()); }));
    }

    int Frame0() { return engine.GetTime().FrameCount(); }
    /// Drops the shape of `slot` onto the cell under its first block, or into the holder when
    /// `row` is negative. Returns the frame of the release.
    int Drop(int slot, int row, int column) {
        interaction::ShapeComponent* shape = SlotShape(slot);
        if (row >= 0) {
            Up(DragFirstBlockTo(*shape, CellCentre(row, column)));
        } else {
            const engine::Vector2 area = World(holder->ShapeArea());
            Down(World(shape->RectTransform()));
            Move(area);
            Move(area + engine::Vector2{0.001f, -0.2f});
            Up(area);
        }
        // Each Down, Move and Up call moves the engine on by one frame, so the number is read
        // after Up to get the frame of the release.
        return Frame0();
    }
    std::string Live() {
        return Resolve<persistence::GameDataInteractionService>().ConvertToData().Serialize();
    }
    // Collects logged errors as well as exceptions, since a step that throws ends in the log and
    // not in the test that caused it.
    std::vector<std::string> Exceptions() {
        std::vector<std::string> found;
        for (const auto& entry : engine.GetLog().Recent()) {
            if (entry.type == engine::core::LogType::Exception ||
                entry.type == engine::core::LogType::Error) {
                found.push_back(entry.message);
            }
        }
        return found;
    }

    Trace trace;
    std::vector<int> drops;  // frames in which a shape landed on the board
    RecordingPanel* recordingPanel = nullptr;
    RecordingSource* recordingSource = nullptr;
};

using Steps = std::vector<std::pair<int, std::string>>;

struct FrameCase {
    // GoogleTest takes this as part of the test's name, so it must be unique and free of spaces
    // and punctuation.
    const char* name;
    std::vector<std::string> picture;
    // Template ids dealt to the slots from slot 0 on. With one id the drop empties the panel, and
    // the test then expects a refill.
    std::vector<int> panel;
    int held;         // −1: empty holder
    int row, column;  // where the shape of slot 0 goes; row −1: into the holder
    Steps steps;      // frames counted from the release
};
// GoogleTest finds this overload through the argument's namespace and prints the name instead of
// the bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnPipelineFrames : public TurnPipeline, public ::testing::WithParamInterface<FrameCase> {};

// Fills the cells whose row and column add up to an even number, 41 of 81. Every hole has filled
// neighbours, so only a single block fits, and one more block completes no line.
std::vector<std::string> Checkerboard() {
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            row += (r + c) % 2 == 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_P(TurnPipelineFrames, EachStepRunsInItsFrameAndSeesTheClearedCellsGone) {
    const FrameCase& c = GetParam();
    FillCells(c.picture);
    DealShapes(c.panel);
    if (c.held >= 0) {
        holder->Setup(&ShapeTemplate(c.held));
        Seconds(0.4f);
    }
    const int f = Drop(0, c.row, c.column);
    if (c.row >= 0) {
        EXPECT_EQ(drops, std::vector<int>{f}) << "the shape lands in the frame of the release";
    }
    // The last expected step comes in frame 5; the seven frames after it would show a step that
    // runs late or twice.
    Frames(12);
    EXPECT_EQ(trace.After(f), c.steps);
    if (c.panel.size() == 1) {
        EXPECT_EQ(panel->GetShapes().size(), 3u) << "refilled: a new shape in every slot";
    }
    ASSERT_EQ(recordingSource->saved.size(), 1u);
    EXPECT_EQ(recordingSource->saved[0], Live())
        << "the saved record is the position after the pipeline";
    EXPECT_EQ(preferences->GetString(persistence::GAME_SESSION_DATA_PREF), Live());
    EXPECT_TRUE(Exceptions().empty());
}

// How the steps vary: in LineCleared the board read in frame 2 counts the eight cells and the
// dropped one, and frame 3 counts 0 because the cleared cells have left. Shapes still in the panel
// lead to ReorderShapes, an empty panel to SetShapes. The holder predicate reads the board only if
// a shape is held, and a drop into the holder has no frame 2 entries because no lines are checked.
INSTANTIATE_TEST_SUITE_P(
    Drops, TurnPipelineFrames,
    ::testing::Values(
        // Completes row 4; the domino held fits afterwards.
        FrameCase{"LineCleared",
                  {".........", ".........", ".........", ".........", "########."},
                  {1, 7, 8},
                  0,
                  4,
                  8,
                  {{2, "board 9"},
                   {2, "DoOnCombo"},
                   {3, "ReorderShapes"},
                   {3, "panel predicate"},
                   {3, "board 0"},
                   {4, "holder predicate"},
                   {4, "board 0"},
                   {4, "InvalidateBackground"},
                   {4, "Save"},
                   {5, "board 0"}}},
        FrameCase{"LastPanelShapeRefillsThePanel",
                  {},
                  {1},
                  -1,
                  0,
                  0,
                  {{2, "board 1"},
                   {2, "DoOnNoCombo"},
                   {3, "SetShapes"},
                   {3, "panel predicate"},
                   {3, "board 1"},
                   {4, "holder predicate"},
                   {4, "InvalidateBackground"},
                   {4, "Save"},
                   {5, "board 1"}}},
        // Nothing is cleared and the streak is not touched.
        FrameCase{"LastPanelShapeIntoTheHolder",
                  {},
                  {1},
                  -1,
                  -1,
                  0,
                  {{3, "SetShapes"},
                   {3, "panel predicate"},
                   {3, "board 0"},
                   {4, "holder predicate"},
                   {4, "board 0"},
                   {4, "InvalidateBackground"},
                   {4, "Save"},
                   {5, "board 0"}}},
        // Only isolated cells are left: the domino fits nowhere, but the holder is free.
        FrameCase{"OnlyTheHolderIsLeft",
                  Checkerboard(),
                  {1, 0},
                  -1,
                  0,
                  1,
                  {{2, "board 42"},
                   {2, "DoOnNoCombo"},
                   {3, "ReorderShapes"},
                   {3, "panel predicate"},
                   {3, "board 42"},
                   {4, "holder predicate"},
                   {4, "InvalidateBackground"},
                   {4, "Save"},
                   {5, "board 42"},
                   {5, "OnMoveShapeToHolder"}}}),
    [](const ::testing::TestParamInfo<FrameCase>& test) { return std::string(test.param.name); });

// A drop made while the previous turn runs waits for it; only the last turn saves.
TEST_F(TurnPipeline, TwoDropsWithinFiveFramesRunOneTurnAfterTheOther) {
    FillCells({"########."});
    DealShapes({7, 0, 2});
    holder->Setup(&ShapeTemplate(1));  // a single block: its first block is its pivot at any scale
    Seconds(0.4f);

    // Shape 7 covers two by two cells, here rows 7 and 8 of columns 0 and 1, and completes no
    // line.
    const int f = Drop(0, 7, 0);
    // The held single block goes into the gap of row 0 while the first pipeline runs.
    Down(World(HeldShape()->RectTransform()));
    const engine::Vector2 pointer = CellCentre(0, 8) - engine::Vector2{0, 0.2f};
    Move(pointer);
    Move(pointer + engine::Vector2{0.001f, 0});
    Up(pointer);
    // Down, two Moves and Up take one frame each, so the second drop lands in frame 4, when the
    // first turn is at its holder step.
    ASSERT_EQ(drops, (std::vector<int>{f, f + 4}));
    Frames(12);

    const Steps steps = trace.After(f);
    Steps scoring, saves;
    for (const auto& step : steps) {
        if (step.second == "DoOnCombo" || step.second == "DoOnNoCombo") {
            scoring.push_back(step);
        } else if (step.second == "Save") {
            saves.push_back(step);
        }
    }
    // The second turn scores in frame 5 and saves in 7, the same two frames apart as 2 and 4 in a
    // lone turn. The first turn leaves out its save because another drop is waiting.
    EXPECT_EQ(scoring, (Steps{{2, "DoOnNoCombo"}, {5, "DoOnCombo"}}));
    EXPECT_EQ(saves, (Steps{{7, "Save"}}));
    const std::vector<std::string> expected{".........", ".........", ".........",
                                            ".........", ".........", ".........",
                                            ".........", "##.......", "##......."};
    EXPECT_EQ(Picture(), expected);
    // Four cells and one cell placed, then one row at streak 1 for 10 points.
    EXPECT_EQ(score->Score().Value(), 4 + 1 + 10);
    ASSERT_EQ(recordingSource->saved.size(), 1u);
    EXPECT_EQ(recordingSource->saved.back(), Live());
    EXPECT_EQ(persistence::GameSessionData::Deserialize(recordingSource->saved.back()).BoardCells,
              persistence::GameSessionData::Deserialize(Live()).BoardCells);
    EXPECT_TRUE(Exceptions().empty());
}

TEST_F(TurnPipeline, AFailingStepEndsThatDropsPipelineAndIsReportedTheNextDropRunsAgain) {
    DealShapes({1, 1, 1});
    recordingPanel->failReorder = true;
    int f = Drop(0, 0, 0);
    Frames(8);
    // The reorder belongs to frame 3, so the entries up to frame 2 are expected and anything later
    // means that the pipeline went on.
    for (const auto& [frame, what] : trace.After(f + 2)) {
        ADD_FAILURE() << "ran after the failure: " << frame << " " << what;
    }
    ASSERT_EQ(Exceptions().size(), 1u);
    EXPECT_NE(Exceptions()[0].find("reorder failed on purpose"), std::string::npos)
        << Exceptions()[0];
    EXPECT_TRUE(recordingSource->saved.empty());

    recordingPanel->failReorder = false;
    // Slot 1 still holds its shape, as the failed reorder moved nothing.
    f = Drop(1, 8, 8);
    Frames(8);
    EXPECT_EQ(recordingSource->saved.size(), 1u);
    EXPECT_EQ(recordingSource->saved.back(), Live());
}

TEST_F(TurnPipeline, TheStartUpPassEndsARestoredGameWithNoMoveLeftAndSavesNothing) {
    std::vector<int> cells(81, 0);
    // One hole is left, at row 8, column 8. Neither the domino 0 nor the four-cell shape 7 fits
    // it, and the empty holder can take only one of the two. Rows 0 to 7 are full, yet a pass
    // without a drop must not score them.
    cells[80] = -1;
    preferences->SetString(
        persistence::GAME_SESSION_DATA_PREF,
        persistence::GameSessionData(cells, std::vector<int>{0, 7}, -1, 50, 60).Serialize());
    Resolve<persistence::GameSessionDataLoadService>().Load();
    // Read after Load, so what the loading recorded does not count as a step.
    const int start = Frame0();
    // What the game screen's start-up awaits: the validators without a drop, then the check.
    auto startUp = [](gameplay::GameBoardValidationController& validation,
                      gameplay::GameStatusConditionNotifier& status) -> engine::async::Task<> {
        // The services come in as parameters because a coroutine keeps its parameters in its own
        // frame, while captures would live in the lambda object. The null argument stands for no
        // dropped shape.
        co_await validation.ValidateComponents_async(nullptr);
        co_await status.HandleState_async();
    };
    engine::async::Task<> pass = startUp(Resolve<gameplay::GameBoardValidationController>(),
                                         Resolve<gameplay::GameStatusConditionNotifier>());
    Frames(6);
    EXPECT_TRUE(pass.IsCompletedSuccessfully());
    const Steps steps = trace.After(start);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), (std::pair<int, std::string>{4, "OnGameOverStateEvent"}));
    for (const auto& [frame, what] : steps) {
        EXPECT_TRUE(what != "Save" && what != "DoOnCombo" && what != "DoOnNoCombo")
            << frame << " " << what;
    }
}

namespace {

// The parameter sets how many frames the pipeline gets before the screen goes: Range(0, 5) yields
// 0 to 4, as the end is excluded.
class TurnPipelineTeardown : public TurnPipeline, public ::testing::WithParamInterface<int> {};

}  // namespace

// The pipeline lives in the game screen's scope: leaving the screen at any step ends it
// quietly, without touching what the scope owned (the sanitizer build checks the memory).
TEST_P(TurnPipelineTeardown, LeavingTheGameScreenDuringThePipelineEndsItQuietly) {
    FillCells({"########."});
    DealShapes({1, 7, 8});
    const int f = Drop(0, 0, 8);
    // Requested between frames, the destruction takes effect at the end of the next frame.
    const int lastLiveFrame = std::max(GetParam(), 1);
    // With parameter 4, three frames pass here and the screen goes at the end of the fourth.
    // Parameters 0 and 1 both leave frame 1 as the last.
    Frames(GetParam() - 1);
    engine.GetScene().Destroy(canvas);
    Frames(10);
    const Steps steps = trace.After(f);
    // The first recorded step comes in frame 2, so there is nothing to expect for a screen that
    // ends in frame 1.
    if (lastLiveFrame >= 2) {
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().first, lastLiveFrame)
            << "the steps up to the last frame of the screen ran";
    }
    for (const auto& [frame, what] : trace.After(f + lastLiveFrame)) {
        ADD_FAILURE() << "ran after the screen was gone: " << frame << " " << what;
    }
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Exceptions().empty()) << Exceptions().front();
    EXPECT_EQ(engine.System<engine::async::Scheduler>().ForgottenTasks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AfterFrames, TurnPipelineTeardown, ::testing::Range(0, 5));

// The start-up pass is a turn of the queue: a drop released during it waits for it, and only
// the drop's turn judges the board (the pass would have judged the panel without the dropped
// shape, before its turn had run).
TEST_F(TurnPipeline, ADropDuringTheStartUpPassWaitsForItAndOnlyItsTurnJudges) {
    FillCells(Checkerboard());
    DealShapes({1, 0});
    const engine::Vector2 pointer = DragFirstBlockTo(*SlotShape(0), CellCentre(0, 1));
    trace.entries.clear();
    const int start = Frame0();
    // On its own the pass would judge the board in frame 4; the shape is released in frame 2,
    // while the pass still runs.
    Resolve<gameplay::GameStateChangeHandler>().StartUpPass();
    Frame();
    Up(pointer);
    ASSERT_EQ(drops, (std::vector<int>{start + 2}));
    Frames(12);
    Steps hints, saves;
    for (const auto& step : trace.After(start)) {
        if (step.second == "OnMoveShapeToHolder") {
            hints.push_back(step);
        } else if (step.second == "Save") {
            saves.push_back(step);
        }
    }
    EXPECT_EQ(hints.size(), 1u) << "one check, after the drop's turn";
    ASSERT_EQ(saves.size(), 1u);
    // A hint after the save can come only from the drop's turn, as the pass does not save.
    EXPECT_GT(hints[0].first, saves[0].first);
    EXPECT_TRUE(Exceptions().empty());
}
