#pragma once

#include "sim/SimulatedUnit.h"

// The simulated unit's handler groups, one file each. Every group registers
// its raw functions and envelope commands in the table.
void registerIdentificationHandlers (SimHandlerTable& table); // 0x00, 0x08, 0x47
void registerEnvelopeHandlers (SimHandlerTable& table);       // parameters, presets, scenes, grid, blocks
void registerPresetDumpHandlers (SimHandlerTable& table);     // 0x03; 0x77-0x79 written
void registerBlockDumpHandlers (SimHandlerTable& table);      // 0x1F; 0x74-0x76 written
void registerCabinetHandlers (SimHandlerTable& table);        // 0x19, 0x1A, command 75; 0x7A-0x7C, 0x5A-0x5C written
void registerNamHandlers (SimHandlerTable& table);            // 0x1C, command 136; 0x54-0x56 written
void registerIrHandlers (SimHandlerTable& table);             // 0x40 the IR capture engine, 0x3F its target slot
void registerIrCaptureTraceHandlers (SimHandlerTable& table); // commands 34, 35 on the Ircapture block (36)
void registerBlockRefreshHandlers (SimHandlerTable& table);   // commands 86 and 135 (amp channel soft reset)
void registerSceneHandlers (SimHandlerTable& table);          // commands 79, 131, 87-90, 53, 114, 115: scenes, cables, global links
void registerFootControllerHandlers (SimHandlerTable& table); // commands 9-16, 26, 27, 132 on effects 199 and 200
void registerModifierHandlers (SimHandlerTable& table);       // commands 57, 58; 0x1F, 0x74-0x76 of ids 3-34; 71-73
void registerTunerHandlers (SimHandlerTable& table);          // 0x12 tuner modes 30 and 8; command 25 readings
void registerCommHandlers (SimHandlerTable& table);           // commands 80, 81; 0x12 mode select
void registerSonalignHandlers (SimHandlerTable& table);       // commands 80, 81: the Sonalign result's name and export
void registerDeviceNameHandlers (SimHandlerTable& table);     // Global 1334-1365 (commands 9, 0); 0x12 byte 0x1B
void registerChannelCopyHandlers (SimHandlerTable& table);    // command 78: one channel of a block onto another
void registerEditorGraphHandlers (SimHandlerTable& table);    // commands 25, 34, 35: levels and curves
void registerModifierParamHandlers (SimHandlerTable& table);  // ids 3-34: sets, 25-27, 34, 35, 59, 86, 132
void registerPkGlobalHandlers (SimHandlerTable& table);      // Global 67, 6105-6111, 7499, 7502, 14645-14647: sets, 26, 27
void registerSongHandlers (SimHandlerTable& table);           // Global 8470-14637: sets, 26, 27 (songs and set lists)
void registerFirmwareHandlers (SimHandlerTable& table);       // 0x5D-0x5F, 0x6D-0x6F, 0x7D-0x7F images; 0x04; 0x43, 0x51-0x53
void registerIoMeterHandlers (SimHandlerTable& table);       // command 76: the input and output level meters

// The data image written into a slot with commands 71 to 73 (empty: none).
std::vector<uint8_t> simUploadedSlot (SimUnitState& state, int slot);

// A block's words as its block data (0x1F) carry them: a list parameter as
// its value index, every other parameter as its word; and back from block
// data written to the unit.
void simWordsToDump (const SimBlockType& type, std::vector<uint16_t>& words);
void simWordsFromDump (const SimBlockType& type, std::vector<uint16_t>& words);

// A name field sent to the unit (32 blank-padded 7-bit characters): up to
// its first zero byte, other characters outside 7-bit print as blanks,
// trailing blanks removed.
juce::String simNameFromPayload (const std::vector<uint8_t>& payload);

// Registers every group above.
void registerAllSimHandlers (SimHandlerTable& table);

// The Tarqon III (model 16) number of an envelope command received from a
// unit of the model: the siblings number a few commands differently, and the
// handler table is keyed by the model-16 numbers. Replies carry the number
// as received.
uint32_t simModel16Command (uint32_t wireNumber, uint8_t model) noexcept;
