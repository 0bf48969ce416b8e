/*
 * Builds small boards and shapes for the gameplay tests without the full game assembly. A picture
 * made of strings becomes scene objects whose containers the placement checks can read, and a list
 * of coordinates becomes a shape without views.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/gameplay/Shape.h"

namespace gridlet::fixtures {

/// 81 bare containers set up from a picture: nine strings of nine characters, '#' filled.
class BoardPicture {
  public:
    // The picture may have fewer than nine rows, and the missing ones stay empty. More than nine
    // rows, or a row shorter than nine characters, would index out of bounds.
    explicit BoardPicture(engine::core::Engine& engine, const std::vector<std::string>& rows = {}) {
        _root = engine.GetScene().CreateObject("Board");
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                auto* object = _root->CreateChild(std::to_string(r) + "-" + std::to_string(c));
                auto* cell = object->CreateChild("CellContainer");
                auto* container = object->AddComponent<gameplay::BoardCellContainer>(
                    gameplay::BoardCellContainer::Parts{&cell->Transform(), nullptr, nullptr,
                                                        nullptr});
                container->Row = r;
                container->Column = c;
                containers.push_back(container);
            }
        }
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < 9; ++c) {
                if (rows[r][c] == '#') {
                    Fill(r, c);
                }
            }
        }
    }

    // A cell counts as filled through a child object under its container; no separate flag is set.
    void Fill(int row, int column) {
        containers[row * 9 + column]->CellContainer().GetObject().CreateChild("0-0");
    }

    // Stored row by row, so a cell sits at row * 9 + column: row 3, column 4 is index 31. The
    // pointers lead into the engine's scene, so the engine must outlive the board.
    std::vector<gameplay::BoardCellContainer*> containers;

  private:
    engine::scene::SceneObject* _root;
};

/// A shape model from cell names in hierarchy order ("0-0", "1-0", …), with no views.
inline gameplay::Shape ShapeFromNames(const std::vector<std::pair<int, int>>& rowColumns) {
    std::vector<gameplay::ShapeBlock> blocks;
    for (auto [r, c] : rowColumns) {
        blocks.emplace_back(nullptr, r, c);
    }
    return gameplay::Shape(std::move(blocks));
}

}  // namespace gridlet::fixtures
