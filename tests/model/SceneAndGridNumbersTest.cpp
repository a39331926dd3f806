#include <gtest/gtest.h>

#include "model/SceneAndGridNumbers.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace sceneandgridnumberstest
{
TEST (SceneAndGridNumbers, SceneNumbers)
{
    const std::pair<const char*, int> accepted[] = {
        { "1", 0 }, { "8", 7 }, { "  3  ", 2 }, { "Scene 5", 4 }, { "05", 4 }, { "#2:", 1 }, { "0008", 7 },
    };

    for (auto& c : accepted)
    {
        int out = -1;
        EXPECT_TRUE (parseSceneNumber (c.first, out)) << c.first;
        EXPECT_EQ (out, c.second) << c.first;
    }

    for (auto* text : { "", "0", "9", "  ", "abc", "12", "4294967297", "99999999999999999999" })
    {
        int out = 42;
        EXPECT_FALSE (parseSceneNumber (text, out)) << text;
        EXPECT_EQ (out, 42) << text;
    }
}

TEST (SceneAndGridNumbers, GridCells)
{
    int row = -1, column = -1;

    EXPECT_TRUE (gridCellToRowColumn (0, row, column));
    EXPECT_EQ (row, 0);
    EXPECT_EQ (column, 0);
    EXPECT_TRUE (gridCellToRowColumn (83, row, column));
    EXPECT_EQ (row, 5);
    EXPECT_EQ (column, 13);
    EXPECT_TRUE (gridCellToRowColumn (13, row, column));
    EXPECT_EQ (row, 1);
    EXPECT_EQ (column, 2);

    row = column = 7;
    EXPECT_FALSE (gridCellToRowColumn (84, row, column));
    EXPECT_FALSE (gridCellToRowColumn (-1, row, column));
    EXPECT_EQ (row, 7);
    EXPECT_EQ (column, 7);

    for (int cell = 0; cell < 84; ++cell)
    {
        ASSERT_TRUE (gridCellToRowColumn (cell, row, column));
        EXPECT_EQ (gridRowColumnToCell (row, column), cell);
    }

    EXPECT_EQ (gridRowColumnToCell (6, 0), -1);
    EXPECT_EQ (gridRowColumnToCell (0, 14), -1);
    EXPECT_EQ (gridRowColumnToCell (-1, 3), -1);
    EXPECT_EQ (gridRowColumnToCell (2, -1), -1);
}
} // namespace sceneandgridnumberstest
