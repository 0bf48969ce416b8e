// The move-availability scan: IsShapeCanBePlace for the three panel shapes and the held one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "gridlet/content/ShapeTable.h"
#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/gameplay/BoardStatusCheckerUtil.h"

using namespace gridlet;

namespace {

struct Board {
    explicit Board(engine::core::Engine& engine, const std::vector<std::string>& picture) {
        auto* root = engine.GetScene().CreateObject("Board");
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                auto* object = root->CreateChild(std::to_string(r) + "-" + std::to_string(c));
                auto* cell = object->CreateChild("CellContainer");
                auto* container = object->AddComponent<gameplay::BoardCellContainer>(
                    gameplay::BoardCellContainer::Parts{&cell->Transform(), nullptr, nullptr,
                                                        nullptr});
                container->Row = r;
                container->Column = c;
                if (picture[r][c] == '#') {
                    cell->CreateChild("0-0");
                }
                containers.push_back(container);
            }
        }
    }
    std::vector<gameplay::BoardCellContainer*> containers;
};

gameplay::Shape ShapeOf(int id) {
    std::vector<gameplay::ShapeBlock> blocks;
    for (auto [r, c] : content::ShapeTable()[id].blocks) {
        blocks.emplace_back(nullptr, r, c);
    }
    return gameplay::Shape(std::move(blocks));
}

void Scan(benchmark::State& state, const std::vector<std::string>& picture) {
    engine::core::Engine engine;
    Board board(engine, picture);
    // Three panel shapes and a held one; large shapes make the scan longest.
    const std::vector<gameplay::Shape> shapes{ShapeOf(18), ShapeOf(12), ShapeOf(14), ShapeOf(13)};
    for (auto _ : state) {
        for (const auto& shape : shapes) {
            benchmark::DoNotOptimize(
                gameplay::BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, shape));
        }
    }
}

const std::vector<std::string> kEmpty(9, ".........");
const std::vector<std::string> kHalf{"#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#",
                                     ".#.#.#.#.", "#.#.#.#.#", ".........",
                                     ".........", ".........", "........."};
const std::vector<std::string> kNearlyFull{"########.", "#######.#", "######.##",
                                           "#####.###", "####.####", "###.#####",
                                           "##.######", "#.#######", ".########"};

}  // namespace

BENCHMARK_CAPTURE(Scan, empty_board, kEmpty);
BENCHMARK_CAPTURE(Scan, half_full_board, kHalf);
BENCHMARK_CAPTURE(Scan, nearly_full_board, kNearlyFull);
BENCHMARK_MAIN();
