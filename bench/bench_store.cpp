// Preference store costs: a durable save of a session-sized string, and a read.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "fixtures/TempDataDirectory.h"

namespace {

using engine::storage::PreferenceStore;

// A fresh store in a temporary directory on the same disk as the player's data would be.
class ScratchStore {
  public:
    ScratchStore() {
        _log.SetEchoToStderr(false);
        _store.emplace(_directory.Path(), _log);
    }
    PreferenceStore& Store() { return *_store; }

  private:
    support::TempDataDirectory _directory;  // before the store: it closes first
    engine::core::Log _log;
    std::optional<PreferenceStore> _store;
};

// About the size of a saved session: 81 cells, three shapes, the holder, the score.
std::string SessionSizedValue() {
    std::string value = R"({"board":[)";
    for (int cell = 0; value.size() < 1000; ++cell) {
        value += std::to_string(cell % 10) + ",";
    }
    value += R"(0],"score":1234})";
    return value;
}

void BM_DurableSetStringOf1KB(benchmark::State& state) {
    ScratchStore scratch;
    std::string value = SessionSizedValue();
    std::size_t turn = 0;
    for (auto _ : state) {
        value[12] = static_cast<char>('0' + turn++ % 10);  // a changed record, like a new move
        scratch.Store().SetString("GAME_SESSION_DATA_PREF", value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
}
// Wall time: the cost is mostly waiting for the disk to sync.
BENCHMARK(BM_DurableSetStringOf1KB)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    ScratchStore scratch;
    scratch.Store().SetInt("BEST_SCORE_PREFS", 1234);
    scratch.Store().SetString("GAME_SESSION_DATA_PREF", SessionSizedValue());
    for (auto _ : state) {
        benchmark::DoNotOptimize(scratch.Store().GetInt("BEST_SCORE_PREFS"));
    }
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
