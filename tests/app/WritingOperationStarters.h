#pragma once

// How a test starts each operation of the engine's table that writes to the
// unit: what it needs first (a clipboard, data read from the unit), then the
// request itself. The walk over the table's writing operations fails the
// test for an operation without a way to start it, so an operation marked
// as writing later is not forgotten by the tables built from it (the quit's
// question, the refused writes).

#include "device/engine/NamedOperations.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/ParamAddress.h"
#include "footctl/PkLayoutData.h"
#include "library/PresetBundle.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimGlobalLinks.h"
#include "sim/SimulatedUnit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace apptest
{
// An operation of the engine's table as a test case's name: its name's
// letters and its index ("CopyScene_23").
inline std::string operationCaseName (OperationId id)
{
    return juce::String (getNamedOperations()[toIndex (id)].name)
               .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
               .toStdString()
           + "_" + std::to_string (toIndex (id));
}

class WritingOperationStarters
{
public:
    struct WriteStarter
    {
        std::function<void()> prepare;
        std::function<bool()> start;
    };

    // The engine's manager, and how the test waits until it is idle.
    WritingOperationStarters (K3DeviceManager& managerToUse, SimulatedUnit& unitToUse, std::function<void()> waitUntilIdle)
        : manager (managerToUse), unit (unitToUse), waitIdle (std::move (waitUntilIdle))
    {
    }

    // Little-endian words as the bytes of a cabinet dump.
    static juce::MemoryBlock bytesOf (const std::vector<uint32_t>& words)
    {
        juce::MemoryBlock block (words.size() * 4);
        for (size_t i = 0; i < words.size(); ++i)
            for (size_t b = 0; b < 4; ++b)
                static_cast<uint8_t*> (block.getData())[4 * i + b] = (uint8_t) (words[i] >> (8 * b));
        return block;
    }

    std::map<OperationId, WriteStarter> writeStarters()
    {
        using Id = OperationId;
        auto* m = &manager;
        constexpr int amp = EffectId::firstAmp;
        constexpr int ampCell = 1 + 2 * 6; // row 1 of column 2
        const auto none = [] {};
        const auto ir = SimCabinetStore::makeIr ("Quit Cab", 0x80, 5);
        ParamAddress gain;
        gain.effectId = (uint16_t) amp;
        gain.paramId = 1;
        gain.command = 82;

        std::map<Id, WriteStarter> rows;
        rows[Id::revertPreset] = { none, [m] { m->queueRevertPreset(); return true; } };
        rows[Id::clearPreset] = { none, [m] { m->queueClearPreset(); return true; } };
        rows[Id::setPresetName] = { none, [m] { m->queueSetPresetName ("Quit Name"); return true; } };
        rows[Id::savePreset] = { none, [m] { m->queueSavePreset (5); return true; } };
        rows[Id::importPresetBundle] = { [this, m] {
                                             ASSERT_TRUE (m->queueFileOperation (5));
                                             waitIdle();
                                             m->getPresetBundle (bundle);
                                             bundle.importPreset = 1; // the preset goes to the unit too
                                         },
                                         [this, m] { return m->queueImportPresetBundle (&bundle); } };
        rows[Id::pastePreset] = { [this, m] {
                                      ASSERT_TRUE (m->queueFileOperation (2));
                                      waitIdle();
                                      ASSERT_TRUE (m->getPresetDumpData (presetData));
                                  },
                                  [this, m] { return m->queuePastePreset (0, 7, &presetData); } };
        rows[Id::setSceneName] = { none, [m] { m->queueSetSceneName (2, "Quit"); return true; } };
        rows[Id::copyScene] = { none, [m] { return m->queueCopyScene (0, 0b100); } };
        rows[Id::swapScenes] = { none, [m] { return m->queueSwapScenes (0, 1); } };
        rows[Id::setTempo] = { none, [m] { return m->queueSetTempo (123); } };
        rows[Id::deleteBlock] = { none, [m] { return m->queueDeleteBlock (ampCell); } };
        rows[Id::insertBlock] = { none, [m] { return m->queueInsertBlock (ampCell, amp); } };
        rows[Id::bypassBlock] = { none, [m] { return m->queueBypassBlock (amp, 1, false); } };
        rows[Id::setBypassInAllScenes] = { none, [m] { return m->queueBypassBlock (amp, 0, true); } };
        rows[Id::bypassAllBlocksInScene] = { none, [m] { return m->queueBypassBlock (-1, 0, false); } };
        rows[Id::resetBlock] = { none, [m] { return m->queueResetBlock (amp); } };
        rows[Id::setChannel] = { none, [m] { return m->queueSetChannel (amp, 1, false); } };
        rows[Id::setChannelInAllScenes] = { none, [m] { return m->queueSetChannel (amp, 0, true); } };
        rows[Id::copyChannel] = { none, [m] { return m->queueCopyChannel (amp, 0, 1); } };
        // A cable from the amp to the cell to its right.
        const uint64_t cable = (uint64_t) ampCell | ((uint64_t) (ampCell + 6) << 8) | ((uint64_t) 1 << 32);
        rows[Id::blockConnect] = { none, [m, cable] { return m->queueBlockConnect ({ cable }); } };
        rows[Id::moveBlock] = { none, [m] { return m->queueMoveBlock (ampCell, 1, 1); } };
        rows[Id::swapBlocks] = { none, [m] { return m->queueSwapBlocks (amp, 0, 1, 0); } };
        rows[Id::blockPaste] = { [this, m] { ASSERT_TRUE (m->queueBlockCopy (amp)); waitIdle(); },
                                 [m] { return m->queueBlockPaste (amp, nullptr, false); } };
        rows[Id::importUserCab] = { none, [m, ir] { return m->queueImportUserCab (cabBankUser1, 6, bytesOf (ir)); } };
        rows[Id::channelPaste] = { [this, m] { ASSERT_TRUE (m->queueChannelCopy (amp, 0)); waitIdle(); },
                                   [m] { return m->queueChannelPaste (amp, 1, nullptr, false); } };
        rows[Id::channelCopyToAll] = { none, [m] { return m->queueChannelCopyToAll (amp, 0); } };
        rows[Id::clearLayout] = { none, [m] { return m->queueClearLayout (2); } };
        rows[Id::pasteLayout] = { [this, m] {
                                      ASSERT_TRUE (m->queueCopyLayout (1));
                                      waitIdle();
                                      m->getLayoutClipboard (layouts);
                                      ASSERT_FALSE (layouts.isEmpty());
                                  },
                                  [this, m] { return m->queuePasteLayout (2, layouts); } };
        rows[Id::clearSwitch] = { none, [m] { return m->queueClearSwitch (1, 2); } };
        rows[Id::pasteSwitch] = { [this, m] {
                                      ASSERT_TRUE (m->queueCopySwitch (1, 3));
                                      waitIdle();
                                      m->getSwitchClipboard (switches);
                                      ASSERT_FALSE (switches.isEmpty());
                                  },
                                  [this, m] { return m->queuePasteSwitch (1, 2, &switches.getReference (0)); } };
        rows[Id::swapSwitch] = { none, [m] { return m->queueSwapSwitches (1, 2, 3, 3); } }; // layout 1: switches 2 and 3 swapped
        rows[Id::clearPresetSwitch] = { none, [m] { return m->queueClearPresetSwitch (3); } };
        rows[Id::pastePresetSwitch] = { [this, m] {
                                            ASSERT_TRUE (m->queueCopyPresetSwitch (3));
                                            waitIdle();
                                            m->getSwitchClipboard (switches);
                                            ASSERT_FALSE (switches.isEmpty());
                                        },
                                        [this, m] { return m->queuePastePresetSwitch (4, switches); } };
        rows[Id::download] = { [this, m] {
                                   ASSERT_TRUE (m->queueFileOperation (2));
                                   waitIdle();
                                   ASSERT_TRUE (m->getPresetDumpData (presetData));
                               },
                               [this, m] { return m->queueDownload (presetData); } };
        // The amp linked to a global block, so that there is something to unlink.
        rows[Id::unlinkAllGlobalBlocks] = { [this] {
                                               unit.withState ([] (SimUnitState& s) {
                                                   s.extension<SimGlobalLinks>().set (EffectId::firstAmp, 0);
                                               });
                                           },
                                            [m] { return m->queueUnlinkAllGlobalBlocks(); } };
        rows[Id::batchSetBlockParameter] = { none, [m, gain] { return m->queueBatchSetBlockParameter ({ 1, 2 }, 0, gain, 0.5f); } };
        return rows;
    }

    // The writing operations of the engine's table, each with its starter;
    // a writing operation the test cannot start fails the test.
    std::vector<std::pair<const NamedOperation*, WriteStarter>> writingOperations()
    {
        std::vector<std::pair<const NamedOperation*, WriteStarter>> out;
        auto starters = writeStarters();
        const auto* table = getNamedOperations();
        for (int i = 0; i < numNamedOperations; ++i)
        {
            if (! table[i].writesToUnit)
                continue;
            const auto found = starters.find (table[i].id);
            if (found == starters.end())
            {
                ADD_FAILURE() << "No way to start \"" << table[i].name << "\" (operation " << i
                              << "), which writes to the unit: give it a row.";
                continue;
            }
            out.emplace_back (&table[i], found->second);
        }
        return out;
    }

private:
    K3DeviceManager& manager;
    SimulatedUnit& unit;
    std::function<void()> waitIdle;
    PresetBundle bundle;
    juce::MemoryBlock presetData;
    juce::Array<PkLayoutData> layouts;
    juce::Array<PkSwitchData> switches;
};
} // namespace apptest
