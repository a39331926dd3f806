// The rules of the command information: which table gives a command its
// texts, when it is enabled and ticked, and the gates that switch commands off
// while communication is locked, paused or closed, or a modal panel is open.
#include "app/Tier3CommandTarget.h"

#include "app/CommandTables.h"
#include "device/engine/DeviceStateRecords.h"
#include "model/EffectIdentifiers.h"

namespace
{
using Outcome = Tier3CommandTarget::RuleOutcome;
using State = Tier3CommandTarget::CommandState;

bool inRange (int id, int first, int last) noexcept
{
    return id >= first && id <= last;
}

template <size_t size>
bool isOneOf (int id, const int (&ids)[size]) noexcept
{
    for (auto candidate : ids)
        if (candidate == id)
            return true;
    return false;
}

void textsFromTable (const CommandRecord* table, int id, Outcome& outcome)
{
    outcome.hasTexts = lookupMenuRecord (table, id, outcome.shortName, outcome.description, outcome.category);
}

void builtTexts (int id, Outcome& outcome)
{
    if (const auto* row = findBuiltCommandText (id))
    {
        outcome.hasTexts = true;
        outcome.shortName = row->shortName;
        outcome.description = row->description;
        outcome.category = row->category;
    }
}

bool isPresetTableRule (int id) noexcept
{
    static const int ids[] = { 1000, 1001, 1002, 1003, 1004, 1005, 1100, 1102, 1105, 1118, 1119, 2544 };
    return isOneOf (id, ids);
}

bool isBuiltTextRule (int id) noexcept
{
    static const int ids[] = { 1108, 1117, 1122, 1123, 1124, 1218, 1219, 1406, 1407, 1408,
                               1500, 2001, 2003, 2401, 2402, 2537 };
    return isOneOf (id, ids);
}

bool isToolsRule (int id) noexcept
{
    return inRange (id, 1300, 1306) || id == 1310 || inRange (id, 1312, 1316) || inRange (id, 2403, 2407)
        || inRange (id, 2512, 2515) || id == 2536 || id == 2547 || id == 2551 || id == 2552;
}

bool isBrowserCommand (int id) noexcept
{
    return inRange (id, 2200, 2212) || inRange (id, 2215, 2222) || inRange (id, 2224, 2234) || inRange (id, 2497, 2508);
}

bool usesCabBrowserTexts (int id) noexcept
{
    return inRange (id, 2217, 2220) || inRange (id, 2225, 2229) || inRange (id, 2232, 2234) || inRange (id, 2497, 2508);
}

// Channel copies: 2414-2418 copy A, 2420-2424 B ... 2444-2448 F, each to the
// channels other than its source in order. Channels counted from 0.
void channelCopyChannels (int id, int& source, int& destination) noexcept
{
    Tier3CommandTarget::getChannelCopyPair (id, source, destination);
}

bool isBypassable (const State& state)
{
    return state.effectId > 0 && state.effectId <= 0xffff && isBypassableEffect ((uint16_t) state.effectId, state.model);
}

void applyBrowserRule (int id, const State& state, Outcome& outcome)
{
    textsFromTable (usesCabBrowserTexts (id) ? cabBrowserMenuTable : presetBrowserMenuTable, id, outcome);

    // Every browser command needs the memory manager on screen, and some a
    // row or a selection of its browser pane.
    bool allowed = true;
    if (id == 2203)
        allowed = state.browserRows >= 1;
    else if (inRange (id, 2207, 2209) || id == 2215)
        allowed = state.browserSelectedRows >= 1;
    else if (id == 2224)
        allowed = state.browserSelectedRows == 1;
    else if (id == 2212)
        allowed = state.browserCanAudition;
    outcome.enabled = state.managerVisible && allowed;

    if (id == 2211)
        outcome.ticked = state.browserFavouritesOnly;
    else if (id == 2212)
        outcome.ticked = state.browserAutoAudition;
    else if (id == 2221 || id == 2222 || id == 2230 || id == 2231)
        outcome.ticked = state.browserSortMode == (id == 2221 ? 1 : id == 2222 ? 2 : id == 2230 ? 3 : 4);
    else if (inRange (id, 2217, 2220))
        outcome.ticked = state.browserScratchpad == id - 2217;
    else if (inRange (id, 2497, 2508))
        outcome.ticked = state.browserScratchpad == id - 2493;
    else if (inRange (id, 2225, 2227))
        outcome.ticked = state.irProcessingMode == id - 2224;
    else if (inRange (id, 2228, 2229))
        outcome.ticked = state.irOutputFormat == id - 2227;
    else if (inRange (id, 2232, 2234))
        outcome.ticked = state.wavImportFormat == id - 2231;
}
}

Tier3CommandTarget::RuleOutcome Tier3CommandTarget::applyRule (int id, const CommandState& state)
{
    Outcome outcome;
    const auto& s = state;

    if (isPresetTableRule (id))
    {
        textsFromTable (presetMenuTable, id, outcome);
    }
    else if (isBuiltTextRule (id))
    {
        builtTexts (id, outcome);
    }
    else if (inRange (id, 1109, 1116))
    {
        const int scene = id - 1109;
        builtTexts (id, outcome);
        if (s.presetLoaded)
            outcome.shortName = "Scene " + juce::String (scene + 1) + ": " + s.sceneNames[(size_t) scene].trim();
        outcome.ticked = s.currentScene == scene;
    }
    else if (id == 1200)
    {
        textsFromTable (blockMenuTable, id, outcome);
        outcome.enabled = ! s.isShunt() && ! s.editorShowsControl && ! s.performPanelVisible && s.blockKnown();
    }
    else if (id == 1201 || id == 1208)
    {
        textsFromTable (blockMenuTable, id, outcome);
        outcome.enabled = ! s.isShunt() && ! s.performPanelVisible && (s.blockKnown() || s.editorShowsControl);
    }
    else if (id == 1202)
    {
        textsFromTable (blockMenuTable, id, outcome);
        if (s.blockClipboardType == 0)
            outcome.enabled = false;
        else if (s.blockClipboardType == 2)
            outcome.enabled = s.blockType == 2 || s.editorShowsControl;
        else
            outcome.enabled = s.cellSelected;
    }
    else if (id == 1203)
    {
        textsFromTable (blockMenuTable, id, outcome);
        outcome.enabled = s.effectId != 2 && ! s.editorShowsControl && ! s.performPanelVisible && s.blockKnown();
    }
    else if (id == 1205)
    {
        textsFromTable (blockMenuTable, id, outcome);
        outcome.enabled = s.cellSelected && s.effectId != 2 && ! s.performPanelVisible && s.cellHasConnections;
    }
    else if (id == 1206 || id == 1214 || id == 1215)
    {
        textsFromTable (blockMenuTable, id, outcome);
        outcome.enabled = ! s.isShunt() && ! s.performPanelVisible && s.blockKnown() && isBypassable (s);
    }
    else if (id == 1207)
    {
        textsFromTable (blockMenuTable, id, outcome);
        outcome.enabled = s.blockKnown() && s.channelCount >= 2;
    }
    else if (id == 1209)
    {
        builtTexts (id, outcome);
        outcome.enabled = s.cellSelected && s.effectId != 2;
    }
    else if (inRange (id, 1210, 1213))
    {
        textsFromTable (blockMenuTable, id, outcome);
        const bool movable = id == 1210 ? s.row != 0
                           : id == 1211 ? s.row != Grid::numRows - 1
                           : id == 1212 ? s.column != 0
                                        : s.column != Grid::numColumns - 1;
        outcome.enabled = ! s.performPanelVisible && s.cellSelected && movable;
    }
    else if (inRange (id, 2408, 2413))
    {
        // Channels A to F alike: the editor's name for the channel follows
        // the letter, and the current channel carries the tick.
        const int channel = id - 2408;
        textsFromTable (blockMenuTable, id, outcome);
        const auto& name = s.editorChannelNames[(size_t) channel];
        if (name.isNotEmpty() && name != outcome.shortName)
            outcome.shortName << ": " << name;
        outcome.enabled = s.blockKnown() && s.channelCount >= channel + 1;
        outcome.ticked = outcome.enabled && s.currentChannel == channel;
    }
    else if (inRange (id, 2490, 2495))
    {
        textsFromTable (blockMenuTable, id, outcome);
        outcome.enabled = s.blockKnown() && s.channelCount >= id - 2490 + 1;
    }
    else if (inRange (id, 2414, 2448))
    {
        textsFromTable (channelMenuTable, id, outcome);
        int source = 0, destination = 0;
        channelCopyChannels (id, source, destination);
        outcome.enabled = ! s.isShunt() && s.blockKnown() && s.channelCount >= source + 1
                       && s.channelCount >= destination + 1;
    }
    else if (id == 2511)
    {
        textsFromTable (channelMenuTable, id, outcome);
        outcome.enabled = ! s.isShunt() && s.blockKnown();
    }
    else if (id == 2509)
    {
        textsFromTable (channelMenuTable, id, outcome);
    }
    else if (id == 2510)
    {
        textsFromTable (channelMenuTable, id, outcome);
        if (s.channelClipboardType == 0)
            outcome.enabled = false;
        else if (s.channelClipboardType == 2)
            outcome.enabled = s.blockType == 2 || s.editorShowsControl;
        else
            outcome.enabled = s.blockType == s.channelClipboardType;
    }
    else if (id == 2542 || id == 2543)
    {
        textsFromTable (blockMenuTable, id, outcome);
        outcome.enabled = id == 2542 ? s.canUndo : s.canRedo;
    }
    else if (id == 2550)
    {
        builtTexts (id, outcome);
        outcome.enabled = s.cellSelected && s.editorEffect > 0 && s.editorEffect <= 0xffff
                       && getBlockTypeOfEffect ((uint16_t) s.editorEffect) == 10;
    }
    else if (isToolsRule (id))
    {
        textsFromTable (toolsMenuTable, id, outcome);
    }
    else if (inRange (id, 1400, 1405) && id != 1403)
    {
        textsFromTable (settingsMenuTable, id, outcome);
        if (id == 1404)
            outcome.ticked = s.paused;
    }
    else if (inRange (id, 2300, 2303) || id == 2548 || id == 2549)
    {
        textsFromTable (helpMenuTable, id, outcome);
    }
    else if (id == 1611 || id == 2488)
    {
        textsFromTable (sceneMenuTable, id, outcome);
    }
    else if (inRange (id, 1603, 1610) || inRange (id, 2480, 2487))
    {
        textsFromTable (sceneMenuTable, id, outcome);
        outcome.enabled = s.currentScene != (id >= 2480 ? id - 2480 : id - 1603);
    }
    else if (id == 2489)
    {
        textsFromTable (sceneMenuTable, id, outcome);
        outcome.enabled = s.currentScene != 7;
    }
    else if (id == 1700)
    {
        textsFromTable (blockLibraryMenuTable, id, outcome);
        outcome.enabled = ! s.isShunt() && (s.editorShowsControl || s.performPanelVisible || s.blockKnown());
    }
    else if (inRange (id, 1701, 1703))
    {
        textsFromTable (blockLibraryMenuTable, id, outcome);
        outcome.enabled = s.libraryEntrySelected;
    }
    else if (id == 1704 || id == 1705)
    {
        textsFromTable (blockLibraryMenuTable, id, outcome);
        // Reloading the library needs a library to reload.
        if (id == 1705)
            outcome.enabled = s.blockLibraryExists;
    }
    else if (id == 1900 || id == 1901)
    {
        textsFromTable (snapshotsMenuTable, id, outcome);
        if (id == 1901)
            outcome.enabled = s.snapshotsListed;
    }
    else if (id == 2000 || id == 2002 || id == 2004)
    {
        builtTexts (id, outcome);
        outcome.enabled = s.cellSelected;
    }
    else if (inRange (id, 2516, 2535))
    {
        textsFromTable (performMenuTable, id, outcome);
    }
    else if (isBrowserCommand (id))
    {
        applyBrowserRule (id, s, outcome);
    }
    return outcome;
}

bool Tier3CommandTarget::applyGates (int id, const CommandState& state, bool commandsAreEnabled, bool ruleEnabled,
                                     bool available)
{
    // A locking operation runs: only the pause stays.
    if (! commandsAreEnabled)
        return id == 1404 && available;

    if (state.paused)
        return (id == 1401 || id == 1402 || id == 1404) && available;

    if (! state.portsOpen)
    {
        static const int offline[] = { 1316, 1400, 1401, 1402, 1900, 2300, 2301, 2302, 2303, 2548, 2549, 2551 };
        return isOneOf (id, offline) && available;
    }

    if (state.modalOpen)
    {
        if (inRange (id, 1301, 1306) || id == 1314 || id == 1315 || inRange (id, 1400, 1402) || id == 1404
            || id == 2537 || id == 2551)
            return available;
        if (isBrowserCommand (id))
            return state.managerVisible && ruleEnabled;
        if (inRange (id, 2516, 2535))
            return state.sequencerVisible ? available : ruleEnabled && available;
        if (id == 2542 || id == 2543)
            return ruleEnabled && available;
        return false;
    }

    return ruleEnabled && available;
}
