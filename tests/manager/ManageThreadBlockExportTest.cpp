#include "manager/ManageThreadFixture.h"

#include "base/GlobalConfiguration.h"
#include "library/BlockData.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"

#include <set>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace managethreadblockexporttest
{
namespace
{
using managethreadtest::ManageThreadFixture;

class ManageThreadBlockExportTest : public ManageThreadFixture
{
protected:
    void SetUp() override
    {
        ManageThreadFixture::SetUp();
        if (HasFatalFailure())
            return;
        libraryFolder = root().getChildFile ("Blocks");
        ASSERT_TRUE (libraryFolder.createDirectory());
        settings().blocksDefsDir = libraryFolder.getFullPathName();
        // As start-up does.
        library().setSettings (&settings());
        library().setDevice (16, 33, 0);
    }

    K3BlockLibraryManager& library() { return *app->get().getBlockLibrary(); }

    void namePreset (int preset, const juce::String& name)
    {
        ASSERT_TRUE (unit->changePreset (preset));
        unit->withState ([&] (SimUnitState& s) {
            s.setPresetName (name);
            return s.storePreset (preset);
        });
    }

    // The ids of the preset's occupied grid cells, in cell order.
    std::vector<uint16_t> gridOf (int preset)
    {
        return unit->withState ([preset] (SimUnitState& s) {
            std::vector<uint16_t> ids;
            for (const auto& cell : s.getStoredPreset (preset).grid)
                if (cell.blockId != 0)
                    ids.push_back (cell.blockId);
            return ids;
        });
    }

    static juce::String blockFileName (const juce::String& label, uint16_t effectId)
    {
        juce::String instance;
        getEffectInstanceName (effectId, instance);
        return juce::File::createLegalFileName (label + "-" + instance) + ".blk";
    }

    juce::Array<juce::File> blockFiles() const
    {
        return libraryFolder.findChildFiles (juce::File::findFiles, true, "*.blk");
    }

    juce::File libraryFolder;
};
}

TEST_F (ManageThreadBlockExportTest, TwoPresetsLandInOneRunFolderWithASubfolderPerLabel)
{
    namePreset (7, "  Clean Lead ");
    namePreset (8, "Crunch");
    const auto grid7 = gridOf (7);
    ASSERT_FALSE (grid7.empty());

    // One parameter of the first block has data of its own (bit 0 of its
    // type word): the unit names the data by id 2.
    const uint16_t withData = grid7.front() >= 1024 ? grid7.back() : grid7.front();
    ASSERT_TRUE (effects().addParamValueString (withData, 1, "x"));
    effects().findParamDefinition (withData, 1)->setValues (1, 0.0f, 1.0f, 1.0f, 0, 0);
    unit->addHandlers ([withData] (SimHandlerTable& table) {
        table.setEnvelopeHandler (57, [withData] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            const bool hasData = r.firstArg == withData && r.secondArg == 1;
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, hasData ? 2u : 0u, 0);
        });
    });

    auto thread = makeThread();
    thread->addJob (0, 7);
    thread->addJob (1, 8);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::exportPresetBlocks));
    EXPECT_TRUE (thread->isJobDone (0));
    EXPECT_TRUE (thread->isJobDone (1));

    const auto runs = libraryFolder.findChildFiles (juce::File::findDirectories, false);
    ASSERT_EQ (runs.size(), 1) << library().getNumEntries() << " " << prompts.getShownTexts().joinIntoString ("|")
                               << " " << library().getLibraryFolder().getFullPathName();
    // The run's local time, "%Y%m%d-%H%M%S".
    const auto runName = runs[0].getFileName();
    EXPECT_TRUE (runName.length() == 15 && runName[8] == '-'
                 && runName.removeCharacters ("-").containsOnly ("0123456789")) << runName;

    struct Expected { juce::String label; std::vector<uint16_t> ids; };
    const std::vector<Expected> presets { { "0007_Clean Lead", grid7 }, { "0008_Crunch", gridOf (8) } };
    int total = 0;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.label);
        const auto folder = runs[0].getChildFile (preset.label);
        ASSERT_TRUE (folder.isDirectory());
        auto ids = preset.ids;
        ids.push_back (2);
        ids.push_back (201);
        for (auto id : ids)
        {
            const auto file = folder.getChildFile (blockFileName (preset.label, id));
            ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
            int code = -1;
            juce::String message;
            EXPECT_NE (library().readBlockFile (file.getFullPathName(), code, message), 0) << message;
            ++total;
        }
    }
    EXPECT_EQ (blockFiles().size(), total);
    EXPECT_EQ (unit->countEnvelopeRequests (57) > 0, true);

    // The block with data carries it as a chunk of its parameter.
    BlockData block;
    ASSERT_EQ (block.readFromFile (runs[0].getChildFile ("0007_Clean Lead").getChildFile (blockFileName ("0007_Clean Lead", withData)).getFullPathName()), 0);
    ASSERT_EQ (block.getNumChunks(), 1);
    EXPECT_EQ (block.getChunk (0)->id, 1);
    EXPECT_GT (block.getChunk (0)->data.getSize(), 0u);
}

TEST_F (ManageThreadBlockExportTest, AStateReplyThatIsNotASuccessfulStateFailsThePreset)
{
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (46, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            ctx.replyEnvelopeStatus (r, 2);
        });
    });
    auto thread = makeThread();
    thread->addJob (0, 3);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::exportPresetBlocks));
    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_TRUE (blockFiles().isEmpty());
}

// A preset with a block the unit refuses to describe gives the library
// nothing: its other blocks are not written either, and the reason names
// the preset and the block.
TEST_F (ManageThreadBlockExportTest, APresetWithABlockThatCannotBeReadGivesTheLibraryNothing)
{
    namePreset (4, "Broken");
    const auto grid = gridOf (4);
    uint16_t unreadable = 0;
    for (auto id : grid)
        if (id < 1024)
            unreadable = id;
    ASSERT_NE (unreadable, 0);
    juce::String instance;
    getEffectInstanceName (unreadable, instance);
    unit->addHandlers ([unreadable] (SimHandlerTable& table) {
        table.setEnvelopeHandler (1, [unreadable] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            std::vector<uint8_t> record;
            const auto status = r.firstArg == unreadable ? (uint8_t) 2 : ctx.state.getBlockRecord ((int) r.firstArg, record);
            if (status != 0)
                return ctx.replyEnvelopeStatus (r, status);
            ctx.replyEnvelope (r, r.firstArg, 0, 0, 0, record);
        });
    });

    auto thread = makeThread();
    thread->addJob (0, 4);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::exportPresetBlocks));
    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_TRUE (blockFiles().isEmpty()) << blockFiles().getFirst().getFullPathName();
    EXPECT_EQ (thread->getFailureText(),
               "Not read whole from the unit, nothing of it saved: preset 4: could not read " + instance + ".");
}

TEST_F (ManageThreadBlockExportTest, APresetNameCannotLeadOutOfTheLibraryFolder)
{
    namePreset (5, "../../x\\..\\y/..");
    auto thread = makeThread();
    thread->addJob (0, 5);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::exportPresetBlocks));
    EXPECT_TRUE (thread->isJobDone (0));

    const auto files = blockFiles();
    ASSERT_FALSE (files.isEmpty());
    std::set<juce::String> presetFolders;
    for (const auto& f : files)
    {
        // library / run / label / file
        EXPECT_EQ (f.getParentDirectory().getParentDirectory().getParentDirectory(), libraryFolder);
        presetFolders.insert (f.getParentDirectory().getFileName());
    }
    EXPECT_EQ (presetFolders.size(), 1u);
    EXPECT_TRUE (presetFolders.begin()->startsWith ("0005_"));
    // Nothing was written beside the library folder.
    EXPECT_EQ (root().findChildFiles (juce::File::findFiles, false, "*.blk").size(), 0);
}

// Blocks the library cannot write leave their preset not done, with the
// reason; nothing is claimed saved.
TEST_F (ManageThreadBlockExportTest, BlocksTheLibraryCannotWriteFailTheirPresetWithTheReason)
{
    namePreset (6, "Unsaved");
    const auto blocker = root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    struct Case
    {
        juce::String folderSetting;
        juce::String reason;
    };
    const Case cases[] = {
        // A folder that cannot be made: a file stands in its way.
        { blocker.getChildFile ("Blocks").getFullPathName(),
          "The block files could not be written to the library folder " + blocker.getChildFile ("Blocks").getFullPathName() + "." },
        { "relative/Blocks", "No block library folder is set." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folderSetting);
        settings().blocksDefsDir = c.folderSetting;
        auto thread = makeThread();
        thread->addJob (0, 6);
        ASSERT_TRUE (runOperation (*thread, TarqonManageThread::exportPresetBlocks));
        EXPECT_FALSE (thread->isJobDone (0));
        EXPECT_EQ (thread->getFailureText(), c.reason);
    }
    EXPECT_TRUE (blockFiles().isEmpty());

    // With the folder back the same preset is done and has no failure.
    settings().blocksDefsDir = libraryFolder.getFullPathName();
    auto thread = makeThread();
    thread->addJob (0, 6);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::exportPresetBlocks));
    EXPECT_TRUE (thread->isJobDone (0));
    EXPECT_TRUE (thread->getFailureText().isEmpty());
    EXPECT_FALSE (blockFiles().isEmpty());
}
}
