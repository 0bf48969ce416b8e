// Process start to the first presented frame: the game binary run headless for one frame
// (it exits right after presenting it), wall time as the player waits for it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "fixtures/TempDataDirectory.h"

extern char** environ;

namespace {

void StartToFirstFrame(benchmark::State& state) {
    const support::TempDataDirectory dir;
    std::vector<std::string> args{GRIDLET_BINARY, "--headless",       "--frames", "1",
                                  "--data-dir",   dir.Path().string()};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game binary");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}

}  // namespace

BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
