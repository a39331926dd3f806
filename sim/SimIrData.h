#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct SimIdentity;

// What the simulated unit does with IR data beyond storing it: where the
// cab number of a user cabinet dump header (0x7A) puts the IR, the unit's
// own IR data cipher, and the results of its last IR capture.

// The cabinet slot of a 0x7A cab number:
// - the 16 numbers from scratchpadCabBase: the scratchpads;
// - numbers below 2048: the two user banks, counted across as 0x19 counts;
// - other numbers: bank = number / 1024, index = number % 1024 (User 1 from
//   2048, User 2 from 3072, the Plenara bank "User 3 (PN)" from 6144).
// False for a number that names no bank. Whether the slot exists and may be
// written is the cabinet store's question.
bool simCabNumberSlot (uint32_t number, int& bank, int& index) noexcept;

// The unit's IR data cipher, written apart from the editor's on purpose:
// XTEA with 32 cycles over pairs of words, block j under the firmware's key
// with j added to each key word; an odd last word stays plain.
void simEncipherIrWords (std::vector<uint32_t>& words);
void simDecipherIrWords (std::vector<uint32_t>& words);

// The unit's last IR capture: 65536 samples at 48 kHz. A standard capture
// reads its first 8192. Until a capture is made (set through the unit's
// state), it holds a decaying made-up response.
//
// The capture engine around it: a test sweep or a capture keeps the engine
// busy for busyPolls readings of its state (each reads busyState), then it
// is idle (0) again; each run makes new samples and raises the version of
// the two traces (frequency response and time) that the graphs read.
struct SimIrCapture
{
    static constexpr size_t plenaraSamples = 65536;
    static constexpr size_t standardSamples = 8192;

    SimIrCapture();
    std::vector<float> samples;

    int busyPolls = 3;
    uint8_t busyState = 3;
    int remainingBusy = 0;    // state readings still busy
    uint32_t runs = 0;
    uint32_t traceVersion = 1;

    // Set with 0x3F: where sub-code 3 stores the result, and under what name.
    juce::String targetName { "Capture" };
    uint32_t targetLocation = 0;
    // A status that sub-code 3 answers instead of the store's own (0: none).
    uint8_t forcedStoreStatus = 0;

    // Starts a run: busy, new samples, new trace versions.
    void startRun();
};
