#include "model/SceneAndGridNumbers.h"

bool gridCellToRowColumn (int index, int& row, int& column) noexcept
{
    if (index < 0 || index >= gridRowCount * gridColumnCount)
        return false;

    row = index % gridRowCount;
    column = index / gridRowCount;
    return true;
}

int gridRowColumnToCell (int row, int column) noexcept
{
    if (row < 0 || row >= gridRowCount || column < 0 || column >= gridColumnCount)
        return -1;

    return row + gridRowCount * column;
}

bool parseSceneNumber (const juce::String& text, int& out)
{
    const auto digits = text.trim().retainCharacters ("0123456789");

    if (digits.isEmpty())
        return false;

    // Read the digits without letting a long run overflow into the valid range.
    int number = 0;

    for (auto c : digits)
    {
        number = number * 10 + (int) (c - '0');

        if (number > 8)
            return false;
    }

    if (number < 1)
        return false;

    out = number - 1;
    return true;
}
