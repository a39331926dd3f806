// The operations that read from the unit and put what they read into a file,
// the block library or a clipboard, in the running application against the
// simulated unit. Every operation the engine's table marks so is a row, with
// each read it makes failing in turn (refused, and left unanswered): nothing
// it could not read reaches a file, the library or a clipboard, the
// operation fails (or names what it left out), and the user reads its own
// reason (a refusal is never told as a time-out of the ports).
#include "ConnectedUnitFixture.h"
#include "WritingOperationStarters.h"

#include "device/engine/QvlStateMachine.h"
#include "library/BlockData.h"
#include "library/K3BlockLibraryManager.h"
#include "library/PresetBundle.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"

#include <functional>
#include <map>
#include <vector>

namespace readthenwriteelsewheretest
{
using apptest::ConnectedUnitFixture;

namespace
{
constexpr int amp = EffectId::firstAmp;

class ElsewhereFixture : public ConnectedUnitFixture
{
protected:
    // Connected and idle, with the folders every export may choose in the
    // test's home and each file chooser answered in them.
    void connectWithFolders()
    {
        connectIdle();
        refreshNames();
        const auto exports = root().getChildFile ("exports");
        ASSERT_TRUE (exports.createDirectory());
        settings()->snapshotsDir = root().getChildFile ("work/snapshots").getFullPathName() + "/";
        settings()->mruDirectory = exports.getFullPathName() + "/";
        settings()->templatesDir = exports.getFullPathName() + "/";
        for (const auto* name : { "chosen.syx", "chosen.txt", "chosen-2.syx", "chosen-2.txt" })
            prompts.answerFile (exports.getChildFile (name));
    }

    void settle()
    {
        ASSERT_TRUE (pollUntil ([&] { return manager()->isIdle(); }, 120000));
        waitIdle();
        runTicks (10);
    }

    // How each operation is started: as the user starts it where one
    // command does only that, else by its request to the engine.
    std::map<OperationId, std::function<bool()>> starters()
    {
        using Id = OperationId;
        auto* m = manager();
        auto menu = [this] (int command) { return [this, command] { target().performFromMenu (command); return true; }; };
        std::map<Id, std::function<bool()>> rows;
        rows[Id::fileSnapshot] = menu (1000);
        rows[Id::fileExportToSysex] = menu (1002);
        rows[Id::getPresetData] = [m] { return m->queueFileOperation (2); };
        rows[Id::fileExportToTemplates] = menu (1004);
        rows[Id::exportPresetBundle] = menu (1005);
        rows[Id::blockCopy] = [m] { return m->queueBlockCopy (amp); };
        rows[Id::libraryQuery] = [m] { return m->queueLibraryQuery (amp); };
        rows[Id::libraryQueryAll] = menu (1102);
        rows[Id::exportUserCab] = [m] { return m->queueExportUserCab (cabBankUser1, 2); };
        rows[Id::channelCopy] = [m] { return m->queueChannelCopy (amp, 1); };
        rows[Id::copyLayout] = [m] { return m->queueCopyLayout (3); };
        rows[Id::copySwitch] = [m] { return m->queueCopySwitch (2, 4); };
        rows[Id::copyPresetSwitch] = [m] { return m->queueCopyPresetSwitch (3); };
        rows[Id::listPresetSceneNames] = menu (1314);
        rows[Id::exportBlockXml] = [m] { m->queueOperation (&m->getOperation (Id::exportBlockXml)); return true; };
        return rows;
    }
};

std::vector<OperationId> elsewhereOperationIds()
{
    std::vector<OperationId> ids;
    const auto* table = getNamedOperations();
    for (int i = 0; i < numNamedOperations; ++i)
        if (table[i].writesElsewhere)
            ids.push_back (table[i].id);
    return ids;
}

//==============================================================================
// The reads each operation makes before it fills its file, library entry or
// clipboard, in the order it makes them: envelope commands, and the dump
// functions of the preset (3), the cabinet (25) and the block data (31).

struct Read
{
    bool envelope;
    uint32_t code;
    const char* what;
};

struct ElsewhereRow
{
    std::vector<Read> reads;   // empty: it reads nothing from the unit
    // A text the user is shown when the operation keeps what it read and
    // names, rather than fails on, what it could not read (null: it fails).
    const char* namesLeftOut = nullptr;
};

constexpr Read presetDump { false, 3, "the preset dump" };
constexpr Read cabDump { false, 25, "the cabinet dump" };
constexpr Read blockData { false, 31, "the block data" };
constexpr Read blockRecord { true, 1, "the block record" };
constexpr Read presetState { true, 46, "the preset state" };
constexpr Read modifier { true, 57, "a parameter's modifier" };
constexpr Read text { true, 26, "a name" };
constexpr Read value { true, 27, "a value" };
constexpr Read presetChange { true, 39, "the change to the next preset" };

// One row per operation that writes what it read elsewhere; an operation the
// table marks so without a row here fails the test, so that a new one is not
// forgotten.
const std::map<OperationId, ElsewhereRow>& elsewhereRows()
{
    using Id = OperationId;
    static const std::map<Id, ElsewhereRow> rows {
        { Id::fileSnapshot, { { presetDump } } },
        { Id::fileExportToSysex, { { presetDump } } },
        { Id::getPresetData, { { presetDump } } },
        { Id::fileExportToTemplates, { { presetDump } } },
        { Id::exportPresetBundle, { { presetState, presetDump, blockRecord, blockData } } },
        { Id::blockCopy, { { blockRecord, blockData, modifier } } },
        { Id::libraryQuery, { { blockRecord, blockData, modifier } } },
        // Save All Blocks stores the blocks it read and names the others.
        { Id::libraryQueryAll, { { presetState, blockRecord, blockData, modifier }, "Could not be read from the unit" } },
        { Id::exportUserCab, { { cabDump } } },
        { Id::channelCopy, { { blockRecord, blockData, modifier } } },
        { Id::copyLayout, { { text, value } } },
        { Id::copySwitch, { { text, value } } },
        { Id::copyPresetSwitch, { { text, value } } },
        { Id::listPresetSceneNames, { { presetChange, presetState } } },
        // No request queues it, and its job asks nothing of the unit.
        { Id::exportBlockXml, {} },
    };
    return rows;
}

// How the unit fails one read: it refuses it, or gives no answer at all.
enum class Failure
{
    refused,
    silent
};

struct ReadCase
{
    OperationId id;
    Read read;
    Failure failure;
};

std::vector<ReadCase> readCases()
{
    std::vector<ReadCase> cases;
    for (const auto id : elsewhereOperationIds())
        if (const auto row = elsewhereRows().find (id); row != elsewhereRows().end())
            for (const auto& read : row->second.reads)
                for (const auto failure : { Failure::refused, Failure::silent })
                    cases.push_back ({ id, read, failure });
    return cases;
}

TEST (EveryOperationWritingElsewhere, HasItsRowOfReads)
{
    for (const auto id : elsewhereOperationIds())
        EXPECT_NE (elsewhereRows().find (id), elsewhereRows().end())
            << "No reads named for \"" << getNamedOperations()[toIndex (id)].name << "\" (operation " << toIndex (id)
            << "), which writes what it reads to a file, the library or a clipboard: give it a row.";
}

class EveryOperationWritingElsewhereReadFailingTest : public ElsewhereFixture,
                                                      public ::testing::WithParamInterface<ReadCase>
{
protected:
    void fail (const Read& read, Failure failure, bool on)
    {
        if (read.envelope && failure == Failure::refused)
            unit->setForcedCommandStatus (read.code, on ? (int) SimStatus::notAvailable : -1);
        else if (read.envelope)
            unit->setSilentCommand (read.code, on);
        else if (failure == Failure::refused)
            unit->setForcedFunctionStatus ((uint8_t) read.code, on ? (int) SimStatus::notAvailable : -1);
        else
            unit->setSilentFunction ((uint8_t) read.code, on);
    }

    // What the program holds for the user to keep: the files of the test's
    // home (exports, snapshots, the library's files), the clipboards, the
    // bundle the export dialog opens on, the library's entries, and what the
    // engine hands to the exports and the library when an operation ends.
    juce::StringArray held()
    {
        auto& m = *manager();
        juce::StringArray out;
        out.add ("files " + juce::String (root().findChildFiles (juce::File::findFiles, true).size()));
        out.add ("block clipboard " + juce::String (m.getBlockClipboardType()));
        out.add ("channel clipboard " + juce::String (m.getChannelClipboardType()));
        juce::Array<PkLayoutData> layouts;
        m.getLayoutClipboard (layouts);
        out.add ("layout clipboard " + juce::String (layouts.size()));
        juce::Array<PkSwitchData> switches;
        m.getSwitchClipboard (switches);
        out.add ("switch clipboard " + juce::String (switches.size()));
        PresetBundle bundle;
        m.getPresetBundle (bundle);
        out.add ("bundle " + juce::String ((int) bundle.preset.data.getSize()) + " " + juce::String (bundle.cabItems.size()));
        auto* library = app->get().getBlockLibrary();
        out.add ("library " + juce::String (library != nullptr ? library->getNumEntries() : -1));
        juce::MemoryBlock dump;
        m.getPresetDumpData (dump);
        out.add ("preset dump " + juce::String ((int) dump.getSize()));
        dump.reset();
        m.getCabDumpData (dump);
        out.add ("cab dump " + juce::String ((int) dump.getSize()));
        juce::OwnedArray<BlockData> blocks;
        m.copyBlockList (blocks);
        out.add ("blocks for the library " + juce::String (blocks.size()));
        out.add ("preset-scene list " + juce::String (m.getPresetSceneNames().length()));
        return out;
    }
};

TEST_P (EveryOperationWritingElsewhereReadFailingTest, WritesNothingUnreadFailsOrNamesWhatItLeftOutAndSaysWhy)
{
    const auto& c = GetParam();
    const auto& row = getNamedOperations()[toIndex (c.id)];
    const auto& reads = elsewhereRows().at (c.id);
    connectWithFolders();
    auto start = starters();
    ASSERT_NE (start.find (c.id), start.end()) << "No way to start \"" << row.name << "\": give it a starter.";

    const auto before = held();
    prompts.clearShown();
    fail (c.read, c.failure, true);
    ASSERT_TRUE (start.at (c.id)());
    settle();
    fail (c.read, c.failure, false);

    const bool failed = manager()->getOperation (c.id).getResult() == QvlStateMachine::resultFailed;
    ASSERT_TRUE (pollUntil ([&] { return ! promptTexts().isEmpty(); })) << "nothing was said";
    const auto texts = promptTexts().joinIntoString (" | ");
    if (failed || reads.namesLeftOut == nullptr)
    {
        EXPECT_TRUE (failed) << texts;
        EXPECT_EQ (held().joinIntoString (", "), before.joinIntoString (", ")) << "written with " << c.read.what << " unread";
    }
    else
    {
        EXPECT_TRUE (promptShownContaining (reads.namesLeftOut)) << texts;
        app->get().getBlockLibrary()->forEachEntry ([] (BlockData& entry) {
            EXPECT_FALSE (entry.messages.isEmpty()) << entry.name << " stored without its data";
            return true;
        });
    }
    if (c.failure == Failure::refused)
    {
        for (const auto& text : promptTexts())
            EXPECT_FALSE (text.startsWith ("Communication time-out")) << text;
    }
}

// With every read answered, each operation that reads fills what the table
// above watches: so a case of the table finding nothing written means that
// the failed read kept it out.
class EveryOperationWritingElsewhereAnsweredTest : public EveryOperationWritingElsewhereReadFailingTest
{
};

TEST_P (EveryOperationWritingElsewhereAnsweredTest, FillsItsFileLibraryEntryOrClipboard)
{
    const auto id = GetParam().id;
    connectWithFolders();
    const auto before = held();
    ASSERT_TRUE (starters().at (id)());
    settle();
    EXPECT_EQ (manager()->getOperation (id).getResult(), QvlStateMachine::resultCompleted)
        << promptTexts().joinIntoString (" | ");
    EXPECT_NE (held().joinIntoString (", "), before.joinIntoString (", "));
}

std::vector<ReadCase> readingOperations()
{
    std::vector<ReadCase> cases;
    for (const auto& c : readCases())
        if (cases.empty() || cases.back().id != c.id)
            cases.push_back (c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Reads, EveryOperationWritingElsewhereAnsweredTest, ::testing::ValuesIn (readingOperations()),
                          [] (const auto& info) { return apptest::operationCaseName (info.param.id); });

INSTANTIATE_TEST_SUITE_P (Reads, EveryOperationWritingElsewhereReadFailingTest, ::testing::ValuesIn (readCases()),
                          [] (const auto& info) {
                              return apptest::operationCaseName (info.param.id) + "_"
                                     + (info.param.read.envelope ? "Command" : "Dump")
                                     + std::to_string (info.param.read.code)
                                     + (info.param.failure == Failure::refused ? "_Refused" : "_Silent");
                          });
}
} // namespace readthenwriteelsewheretest
