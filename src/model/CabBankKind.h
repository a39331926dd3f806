#pragma once

#include <juce_core/juce_core.h>

// The unit's cabinet (impulse response) banks. The user banks are User 1,
// User 2 and User 3 (user bank index 0, 1, 2).
enum CabBankKind
{
    cabBankFactory1 = 0,   // "F1:"
    cabBankFactory2 = 1,   // "F2:"
    cabBankUser1 = 2,      // "U1:"
    cabBankUser2 = 3,      // "U2:"
    cabBankLegacy = 4,     // "L:"
    cabBankScratchpad = 5, // "S:"
    cabBankUser3 = 6       // "U3PN:"
};

constexpr int numCabBanks = 7;

// What the editor shows of a bank and where its names are kept: the Cab
// definition (a pseudo-parameter of the first Cab block) that lists the
// bank's names and kinds, 0 for the Scratchpad, whose names the device
// manager keeps itself.
struct CabBankInfo
{
    const char* longName;
    const char* shortName;
    uint16_t listParam;
};

// By bank kind. Note the order of the lists: 0xFFF2 is the Legacy bank.
inline constexpr CabBankInfo cabBankInfos[numCabBanks] = {
    { "Factory 1", "F1", 0xFFF0 },
    { "Factory 2", "F2", 0xFFF1 },
    { "User 1", "U1", 0xFFF3 },
    { "User 2", "U2", 0xFFF4 },
    { "Legacy", "L", 0xFFF2 },
    { "Scratchpad", "S", 0 },
    { "User 3 (PN)", "U3PN", 0xFFF5 },
};

// The location text of a cabinet: the bank's prefix (none for an unknown
// kind) followed by slot + 1 as four digits, so kind 2 slot 0 is "U1:0001".
// Whatever out held before is replaced.
void formatCabLocation (int kind, int slot, juce::String& out);

// User 1 -> 0, User 2 -> 1, User 3 -> 2; -1 for any other kind.
int getUserCabBankIndex (int kind) noexcept;

// The item id of a cabinet in the memory lists: kind * 1024 + slot for the
// user banks, 4096 + slot for the scratchpad, -1 for other kinds.
int getCabBankItemId (int kind, int slot) noexcept;
