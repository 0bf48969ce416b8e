// The hint search: every place of three panel shapes and a held one, each scored on the board
// it would leave.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gridlet/content/ShapeTable.h"
#include "gridlet/gameplay/HintSearch.h"

using namespace gridlet;

namespace {

gameplay::HintCandidate CandidateOf(int id) {
    std::vector<gameplay::ShapeBlock> blocks;
    for (auto [r, c] : content::ShapeTable()[id].blocks) {
        blocks.emplace_back(nullptr, r, c);
    }
    return gameplay::HintCandidate(gameplay::Shape(std::move(blocks)).Mask());
}

gameplay::BoardRows RowsOf(const std::vector<std::string>& picture) {
    gameplay::BoardRows rows{};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (picture[r][c] == '#') {
                rows[r] |= static_cast<std::uint16_t>(1u << c);
            }
        }
    }
    return rows;
}

void Search(benchmark::State& state, const std::vector<std::string>& picture) {
    // Small shapes fit in the most places, which is the longest search.
    const std::vector<gameplay::HintCandidate> candidates = {CandidateOf(1), CandidateOf(0),
                                                             CandidateOf(3), CandidateOf(2)};
    const gameplay::BoardRows board = RowsOf(picture);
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
