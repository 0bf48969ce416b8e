// The saved game and the turn pipeline: Save() with its durable write, and the CPU cost of one
// whole pipeline (five frames after a drop) next to five frames without one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/di/LifetimeScope.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "gridlet/content/BoardTemplates.h"
#include "gridlet/content/BottomBarTemplate.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/CellArt.h"
#include "gridlet/content/ShapeTable.h"
#include "gridlet/content/ShapeTemplates.h"
#include "gridlet/gameplay/BoardPresenter.h"
#include "gridlet/gameplay/CellSpriteProvider.h"
#include "gridlet/gameplay/GameBoardCellSpawner.h"
#include "gridlet/gameplay/GameStateChangeHandler.h"
#include "gridlet/gameplay/ShapeProvider.h"
#include "gridlet/gameplay/UniversalGameBoard.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/persistence/PreferenceDataSource.h"
#include "gridlet/persistence/PreferenceKeys.h"
#include "gridlet/screens/GameScreenRegistrations.h"

using namespace gridlet;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kPipelineFrames = 5;

class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = std::filesystem::temp_directory_path() / "gridlet-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Cannot create a temporary directory from " + pattern);
        }
        _path = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

/// Keeps the record in memory: the pipeline without the disk.
class MemorySource final : public persistence::IDataSource {
  public:
    bool TryLoad(std::string& data) override {
        data = _data;
        return !data.empty();
    }
    void Save(const std::string& data) override { _data = data; }
    void Delete() override { _data.clear(); }
    bool IsDataExists() override { return true; }
    std::string KeepCopy() override { return {}; }  // nothing to keep copies in

  private:
    std::string _data;
};

/// The game screen's board, panel and holder with the turn pipeline, as the game wires them.
class GameScene {
  public:
    explicit GameScene(bool durable) {
        engine.GetLog().SetEchoToStderr(false);
        engine.Seed(7);
        engine.System<engine::ui::Camera>().SetWindowPixels(1080, 1920);
        auto store =
            std::make_shared<engine::storage::PreferenceStore>(_directory.Path(), engine.GetLog());
        engine.SetSystem<engine::storage::PreferenceStore>(store);
        std::shared_ptr<persistence::IDataSource> source;
        if (durable) {
            source = std::make_shared<persistence::PreferenceDataSource>(
                *store, persistence::GAME_SESSION_DATA_PREF);
        } else {
            source = std::make_shared<MemorySource>();
        }

        auto& scene = engine.GetScene();
        auto* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        auto* screen = content::build::Fill(*canvas, "GameScreen");
        const auto& sprites = content::DefaultCellSprites();
        screen->AddComponent<interaction::DragAndDropEngine>();
        screen->AddComponent<gameplay::ShapeProvider>(content::ShapeTemplates(sprites),
                                                      content::ShapeGenerationTable());
        screen->AddComponent<gameplay::CellSpriteProvider>(sprites);
        screen->AddComponent<gameplay::GameBoardCellSpawner>(
            content::CellViewTemplate("0-0", sprites.Green));
        content::BoardTemplate().Instantiate(
            scene, content::build::Child(*screen, "BoardContainer", {1000, 1000}, {0, 200}));
        content::BottomBarTemplate().Instantiate(
            scene, content::build::Child(*screen, "BottomActionBar", {1040, 300}, {0, -560}));
        auto* scope = screen->AddComponent<engine::di::LifetimeScope>(
            [source](engine::di::ContainerBuilder& b) {
                screens::RegisterShapeSources(b);
                screens::BuildInstantiateWidgets(b);
                screens::BuildDragAndDropService(b);
                screens::BuildBoardStatusChecked(b);
                screens::BuildSaveLoadSystem(b);
                b.RegisterInstance(source).As<persistence::IDataSource>();
            });
        engine.Step(kFrame);
        auto& container = *scope->GetContainer();
        board = screen->GetComponentInChildren<gameplay::UniversalGameBoard>();
        board->Layout();
        panel = screen->GetComponentInChildren<interaction::ShapePanel>();
        holder = screen->GetComponentInChildren<interaction::ShapeHolder>();
        presenter = &container.Resolve<gameplay::BoardPresenter>();
        handler = &container.Resolve<gameplay::GameStateChangeHandler>();
        session = &container.Resolve<persistence::GameSessionDataLoadService>();
        spawner = &container.Resolve<gameplay::GameBoardCellSpawner>();
        auto& shapes = container.Resolve<gameplay::ShapeProvider>();

        // A game well under way: half the board filled, a full panel and a held shape.
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (r != 4 && (r * 9 + c) % 2 == 0) {
                    spawner->SpawnTo(*board->CellContainers()[r * 9 + c]);
                }
            }
        }
        panel->SetShapes({shapes.GetShape(12), shapes.GetShape(14), shapes.GetShape(7)});
        holder->Setup(shapes.GetShape(13));
        Frames(30);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kFrame);
        }
    }
    /// Row 4 full, for a pipeline that clears a line.
    void FillRow4() {
        for (int c = 0; c < 9; ++c) {
            spawner->SpawnTo(*board->CellContainers()[4 * 9 + c]);
        }
    }

    ScratchDirectory _directory;  // before the engine: the store closes first
    engine::core::Engine engine;
    gameplay::UniversalGameBoard* board = nullptr;
    interaction::ShapePanel* panel = nullptr;
    interaction::ShapeHolder* holder = nullptr;
    gameplay::BoardPresenter* presenter = nullptr;
    gameplay::GameStateChangeHandler* handler = nullptr;
    persistence::GameSessionDataLoadService* session = nullptr;
    gameplay::GameBoardCellSpawner* spawner = nullptr;
};

void BM_SaveSessionDurably(benchmark::State& state) {
    GameScene game(true);
    for (auto _ : state) {
        game.session->Save();
    }
}

void BM_FiveFramesWithoutPipeline(benchmark::State& state) {
    GameScene game(false);
    for (auto _ : state) {
        game.Frames(kPipelineFrames);
    }
}

// A drop onto the board that clears nothing: validators, save and status check.
void BM_Pipeline(benchmark::State& state, bool durable) {
    GameScene game(durable);
    for (auto _ : state) {
        game.handler->OnObjectInserted(game.presenter);
        game.Frames(kPipelineFrames);
    }
}

// The same with a full row cleared and scored; the row is refilled and the shrink animations
// run out between iterations, untimed.
void BM_PipelineClearingALine(benchmark::State& state) {
    GameScene game(false);
    for (auto _ : state) {
        state.PauseTiming();
        game.FillRow4();
        game.Frames(1);
        state.ResumeTiming();
        game.handler->OnObjectInserted(game.presenter);
        game.Frames(kPipelineFrames);
        state.PauseTiming();
        game.Frames(25);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_SaveSessionDurably)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveFramesWithoutPipeline)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pipeline, in_memory_record, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pipeline, durable_record, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PipelineClearingALine)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
