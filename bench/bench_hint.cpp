// The hint search: every place of three panel shapes and a held one, each scored on the board
// it would leave.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fixtures/BoardPicture.h"
#include "gridlet/gameplay/HintSearch.h"

using namespace gridlet;

namespace {

gameplay::HintCandidate CandidateOf(int id) {
    return gameplay::HintCandidate(fixtures::TableShape(id).Mask());
}

void Search(benchmark::State& state, const std::vector<std::string>& picture) {
    // Small shapes fit in the most places, which is the longest search.
    const std::vector<gameplay::HintCandidate> candidates = {CandidateOf(1), CandidateOf(0),
                                                             CandidateOf(3), CandidateOf(2)};
    const gameplay::BoardRows board = fixtures::PictureRows(picture);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gameplay::HintSearch::Find(board, candidates, 3, false));
    }
}

}  // namespace

BENCHMARK_CAPTURE(Search, EmptyBoard,
                  std::vector<std::string>{".........", ".........", ".........", ".........",
                                           ".........", ".........", ".........", ".........",
                                           "........."});
BENCHMARK_CAPTURE(Search, HalfFullBoard,
                  std::vector<std::string>{"##.##.#..", "#..##.##.", ".##..#.##", "##.#..##.",
                                           "..##.##.#", "#.#.##..#", ".##.#.##.", "#..##.#.#",
                                           ".#.#..##."});
BENCHMARK_CAPTURE(Search, NearlyFullBoard,
                  std::vector<std::string>{"####.####", "##.######", "#######.#", "###.#####",
                                           "######.##", ".########", "#####.###", "#.#######",
                                           "########."});

BENCHMARK_MAIN();
