/*
 * Runs ComboHandler::TryPerformCombo on 9×9 boards drawn as text, where '#' is a filled cell, and
 * checks the full rows and columns it hands back. Each returned line is identified through the Row
 * or Column of its first cell, so the comparison with the expected indices also fixes their
 * increasing order.
 */
#include <gtest/gtest.h>

#include "fixtures/BoardPicture.h"
#include "gridlet/gameplay/ComboHandler.h"

using namespace gridlet;
using fixtures::BoardPicture;

TEST(ComboHandlerLines, FindsFullRowsAndColumnsInIncreasingOrder) {
    engine::core::Engine engine;
    struct Case {
        std::vector<std::string> picture;
        std::vector<int> rows, columns;
    };
    std::vector<std::string> full(9, "#########");
    std::vector<std::string> rowAndColumn(9, ".....#...");
    rowAndColumn[3] = "#########";
    std::vector<std::string> almost(9, ".........");
    almost[4] = "####.####";
    const Case cases[] = {
        {{"#########", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "#########"},
         {0, 8},
         {}},
        {rowAndColumn, {3}, {5}},
        {full, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {almost, {}, {}},
    };
    for (const Case& c : cases) {
        BoardPicture board(engine, c.picture);
        gameplay::ComboHandler handler;
        // Each list starts with one empty line, so a handler that added to the lists without
        // clearing them first would fail the size check of nine below.
        std::vector<gameplay::BoardLine> rows{{}}, columns{{}};
        const bool any = handler.TryPerformCombo(board.containers, rows, columns);
        EXPECT_EQ(any, !c.rows.empty() || !c.columns.empty());
        std::vector<int> rowIds, columnIds;
        for (auto& line : rows) {
            ASSERT_EQ(line.size(), 9u);
            rowIds.push_back(line[0]->Row);
        }
        for (auto& line : columns) {
            ASSERT_EQ(line.size(), 9u);
            columnIds.push_back(line[0]->Column);
            EXPECT_EQ(line[8]->Row, 8);  // top to bottom
        }
        EXPECT_EQ(rowIds, c.rows);
        EXPECT_EQ(columnIds, c.columns);
    }
}
