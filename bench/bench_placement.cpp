// The move-availability scan: IsShapeCanBePlace for the three panel shapes and the held one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "fixtures/BoardPicture.h"
#include "gridlet/gameplay/BoardStatusCheckerUtil.h"

using namespace gridlet;
using fixtures::TableShape;

namespace {

// The board and shapes are built once, outside the timing. One iteration asks about all four
// shapes, so the reported time is for four calls; DoNotOptimize keeps the unused results from
// letting the compiler drop them.
void Scan(benchmark::State& state, const std::vector<std::string>& picture) {
    engine::core::Engine engine;
    fixtures::BoardPicture board(engine, picture);
    // Three panel shapes and a held one; large shapes make the scan longest.
    const std::vector<gameplay::Shape> shapes{TableShape(18), TableShape(12), TableShape(14),
                                              TableShape(13)};
    for (auto _ : state) {
        for (const auto& shape : shapes) {
            benchmark::DoNotOptimize(
                gameplay::BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, shape));
        }
    }
}

const std::vector<std::string> kEmpty(9, ".........");
// The upper five rows alternate, with 23 of the 81 cells marked; the lower four rows are open.
const std::vector<std::string> kHalf{"#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#",
                                     ".#.#.#.#.", "#.#.#.#.#", ".........",
                                     ".........", ".........", "........."};
// The single gap moves one column left in each row, from column 8 down to 0, so no two gaps share
// a side and a shape of side-by-side cells finds no place.
const std::vector<std::string> kNearlyFull{"########.", "#######.#", "######.##",
                                           "#####.###", "####.####", "###.#####",
                                           "##.######", "#.#######", ".########"};

}  // namespace

BENCHMARK_CAPTURE(Scan, empty_board, kEmpty);
BENCHMARK_CAPTURE(Scan, half_full_board, kHalf);
BENCHMARK_CAPTURE(Scan, nearly_full_board, kNearlyFull);
BENCHMARK_MAIN();
