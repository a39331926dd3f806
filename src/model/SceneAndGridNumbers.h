#pragma once

#include <juce_core/juce_core.h>

// The routing grid has 6 rows and 14 columns; cell index = row + 6 * column.
constexpr int gridRowCount = 6;
constexpr int gridColumnCount = 14;

// False for an index outside 0..83; otherwise row = index mod 6 and
// column = index div 6.
bool gridCellToRowColumn (int index, int& row, int& column) noexcept;

// row + 6 * column for row 0..5 and column 0..13, else -1.
int gridRowColumnToCell (int row, int column) noexcept;

// A scene number typed by the user: the digits of the text, read as a number;
// 1..8 gives out = number - 1 and true; anything else gives false and leaves
// out untouched.
bool parseSceneNumber (const juce::String& text, int& out);
