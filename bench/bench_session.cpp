// The saved game and the turn pipeline: Save() with its durable write, and the CPU cost of one
// whole pipeline (five frames after a drop) next to five frames without one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fixtures/GameplayScene.h"
#include "gridlet/gameplay/GameStateChangeHandler.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/persistence/IDataSource.h"
#include "gridlet/screens/GameScreenRegistrations.h"

using namespace gridlet;

namespace {

constexpr int kPipelineFrames = 5;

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
class GameScene : public fixtures::GameplayScene {
  public:
    explicit GameScene(bool durable) {
        InstallPreferenceStore();
        Assemble([this, durable](engine::di::ContainerBuilder& b) {
            if (durable) {
                RegisterTurnPipeline(b);
            } else {
                screens::BuildBoardStatusChecked(b);
                screens::BuildSaveLoadSystem(b);
                b.RegisterInstance(std::make_shared<MemorySource>()).As<persistence::IDataSource>();
            }
        });
        handler = &Resolve<gameplay::GameStateChangeHandler>();
        session = &Resolve<persistence::GameSessionDataLoadService>();
        spawner = &Resolve<gameplay::GameBoardCellSpawner>();
        auto& shapes = Resolve<gameplay::ShapeProvider>();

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

    /// Row 4 full, for a pipeline that clears a line.
    void FillRow4() {
        for (int c = 0; c < 9; ++c) {
            spawner->SpawnTo(*board->CellContainers()[4 * 9 + c]);
        }
    }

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
