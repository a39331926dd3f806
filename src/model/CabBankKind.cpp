#include "model/CabBankKind.h"

void formatCabLocation (int kind, int slot, juce::String& out)
{
    static const char* const prefixes[] = { "F1:", "F2:", "U1:", "U2:", "L:", "S:", "U3PN:" };

    out = (kind >= 0 && kind < (int) juce::numElementsInArray (prefixes)) ? prefixes[kind] : "";
    out << juce::String::formatted ("%04d", slot + 1);
}

int getUserCabBankIndex (int kind) noexcept
{
    switch (kind)
    {
        case cabBankUser1: return 0;
        case cabBankUser2: return 1;
        case cabBankUser3: return 2;
        default:           return -1;
    }
}

int getCabBankItemId (int kind, int slot) noexcept
{
    switch (kind)
    {
        case cabBankUser1:
        case cabBankUser2:
        case cabBankUser3:      return kind * 1024 + slot;
        case cabBankScratchpad: return 4096 + slot;
        default:                return -1;
    }
}
