// One engine frame of a busy scene: 500 objects, 200 endless tweens and 100 waiting tasks.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/tween/Shortcuts.h"

using namespace engine;

namespace {

constexpr int kObjects = 500;
constexpr int kTweens = 200;
constexpr int kTasks = 100;
constexpr float kFrame = 1.f / 60.f;

// The loop has no exit of its own: the task keeps one wait pending and starts the next as soon as
// it resumes.
async::Task<> EveryFrame(async::CancellationToken token) {
    for (;;) {
        co_await async::NextFrame(token);
    }
}

async::Task<> EveryFewFrames(double seconds, async::CancellationToken token) {
    for (;;) {
        co_await async::Delay(seconds, token);
    }
}

void BM_EngineFrame(benchmark::State& state) {
    core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    scene::Scene& scene = engine.GetScene();

    // Ten screens of fifty pieces each, two levels deep.
    std::vector<scene::RectTransform*> pieces;
    // Each screen adds 7 rows of 1 + 6 objects and its root, 7 * 7 + 1 = 50, so ten screens give
    // 500. The count holds only while kObjects is a multiple of 50.
    for (int screen = 0; screen < kObjects / 50; ++screen) {
        scene::SceneObject* root = scene.CreateObject("Screen");
        for (int row = 0; row < 7; ++row) {
            scene::SceneObject* parent = root->CreateChild("Row");
            pieces.push_back(&parent->Transform());
            for (int cell = 0; cell < 6 && pieces.size() < kObjects; ++cell) {
                pieces.push_back(&parent->CreateChild("Cell")->Transform());
            }
        }
        pieces.push_back(&root->Transform());
    }

    for (int i = 0; i < kTweens; ++i) {
        // Every second piece gets a tween: indices 0, 2, up to 398. They stay below 500, so no two
        // tweens share a target and compete for its values.
        scene::RectTransform& rt = *pieces[static_cast<std::size_t>(i * 2) % pieces.size()];
        switch (i % 4) {
            case 0:
                // A full turn at linear speed ends in the orientation it began with, so the
                // endless restart shows no jump.
                tween::DOLocalRotate(rt, 360, 16, tween::RotateMode::FastBeyond360)
                    .SetRelative()
                    .SetEase(tween::Ease::Linear)
                    .SetLoops(-1);
                break;
            case 1:
                tween::DOScale(rt, 1.2f, 0.5f).SetLoops(-1, tween::LoopType::Yoyo);
                break;
            case 2:
                tween::DOLocalMoveX(rt, 40, 0.8f).SetLoops(-1, tween::LoopType::Yoyo);
                break;
            default:
                // One round lasts 0.25 + 0.8 + 0.25 + 0.125 = 1.425 seconds and brings the scale
                // back to 1 before it repeats.
                tween::NewSequence()
                    .Append(tween::DOScale(rt, 0.8f, 0.25f))
                    .Append(tween::DOLocalMove(rt, {10, 20, 0}, 0.8f))
                    .AppendInterval(0.25f)
                    .Append(tween::DOScale(rt, 1.f, 0.125f))
                    .SetLoops(-1);
                break;
        }
    }

    // Declared after the engine, so it is destroyed first, while the engine still exists.
    async::CancellationSource stop;
    for (int i = 0; i < kTasks; ++i) {
        if (i % 2 == 0) {
            async::Forget(EveryFrame(stop.Token()));
        } else {
            // The odd tasks wait between 0.05 and 0.09 seconds, about 3 to 6 frames: i = 1 gives
            // 0.06 and i = 5 gives 0.05. The spread keeps them from all waking on the same frame.
            async::Forget(EveryFewFrames(0.05 + 0.01 * (i % 5), stop.Token()));
        }
    }
    engine.Step(kFrame);  // first frame: start steps and tween start-ups

    for (auto _ : state) {
        engine.Step(kFrame);
    }
    // Read after the timed loop, so the counters show how much load was still alive at the end.
    state.counters["tweens"] =
        static_cast<double>(engine.System<tween::TweenManager>().ActiveCount());
    state.counters["waits"] = static_cast<double>(engine.System<async::Scheduler>().PendingWaits());
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
