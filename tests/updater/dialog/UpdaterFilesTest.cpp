// The updater dialog's settings file and folders, the file chooser and drops,
// the names of received files, and what an unplug and a replug of the unit
// do to the chosen file and the identity.

#include "updater/dialog/UpdaterDialogFixture.h"

#include "base/XmlPropertiesFile.h"
#include "device/link/CabDumpMessages.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/nam/NamSysExMessages.h"
#include "platform/Folders.h"

#include <memory>

namespace updaterfilestest
{
namespace
{
class UpdaterFilesTest : public updaterdialogtest::UpdaterDialogFixture
{
protected:
    juce::File settingsFile() const
    {
        return Folders::get().getAppDataFolder().getSiblingFile ("Quorvel-Bot").getChildFile ("Quorvel-Bot.settings");
    }

    // The stored settings as another reader sees them.
    juce::String stored (const juce::String& key) const
    {
        XmlPropertiesFile file (settingsFile(), {});
        return file.getValue (key, "<missing>");
    }

    bool storedHas (const juce::String& key) const
    {
        XmlPropertiesFile file (settingsFile(), {});
        return file.containsKey (key);
    }

    void writeSettings (const juce::StringPairArray& values)
    {
        settingsFile().getParentDirectory().createDirectory();
        juce::PropertiesFile::Options options;
        options.millisecondsBeforeSaving = -1;
        XmlPropertiesFile file (settingsFile(), options);
        for (const auto& key : values.getAllKeys())
            file.setValue (key, values[key]);
        ASSERT_TRUE (file.save());
    }

    // The dump the unit sends for preset 0, renamed first.
    juce::MemoryBlock presetNamed (const juce::String& name)
    {
        unit->withState ([&] (SimUnitState& s) {
            auto preset = s.getStoredPreset (0);
            preset.name = name;
            preset.touch();
            s.putStoredPreset (0, preset);
            return 0;
        });
        SysExRequest request (3000);
        buildGetPresetDump (request, { 0, 0, 0 }, 16);
        return unitAnswer (request.message);
    }

    juce::String receivedName (const juce::MemoryBlock& data, const juce::String& prefix = "III-")
    {
        const juce::File path (dialog->makeReceivedFilePath (data, prefix));
        EXPECT_TRUE (path.isAChildOf (root())) << path.getFullPathName();
        return path.getFileName();
    }
};
}

TEST_F (UpdaterFilesTest, AFirstStartStoresBothFoldersAndADeletedOneIsReplaced)
{
    openDialog (false);
    EXPECT_EQ (dialog->getFolder (true), root().getFullPathName());
    EXPECT_EQ (dialog->getFolder (false), root().getFullPathName());
    closeDialog();
    EXPECT_EQ (stored ("SEND_DIR"), root().getFullPathName());
    EXPECT_EQ (stored ("RCV_DIR"), root().getFullPathName());

    // A folder that was deleted since, and a value that is not a path.
    const auto gone = root().getChildFile ("gone");
    gone.createDirectory();
    const auto kept = root().getChildFile ("kept");
    kept.createDirectory();
    juce::StringPairArray values;
    values.set ("SEND_DIR", gone.getFullPathName());
    values.set ("RCV_DIR", kept.getFullPathName());
    values.set ("HIDE_LEGACY", "1");
    writeSettings (values);
    gone.deleteRecursively();

    openDialog (false);
    EXPECT_EQ (dialog->getFolder (true), root().getFullPathName());
    EXPECT_EQ (dialog->getFolder (false), kept.getFullPathName());
    closeDialog();
    EXPECT_FALSE (storedHas ("HIDE_LEGACY"));
    EXPECT_EQ (stored ("RCV_DIR"), kept.getFullPathName());

    values.set ("SEND_DIR", "relative/folder");
    writeSettings (values);
    openDialog (false);
    EXPECT_EQ (dialog->getFolder (true), root().getFullPathName());
}

TEST_F (UpdaterFilesTest, ChoosingAndDroppingFilesSetTheFoldersAndCancellingChangesNothing)
{
    openDialog();
    ASSERT_TRUE (waitIdentified());
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 3, 0 }, 16);
    const auto file = writeFile ("preset.syx", unitAnswer (request.message));

    // A cancelled chooser (no answer queued).
    dialog->browseForFile();
    EXPECT_EQ (dialog->getFolder (true), root().getFullPathName());
    EXPECT_TRUE (dialog->getFilePath().isEmpty());
    ASSERT_FALSE (prompts.getShown().empty());
    EXPECT_EQ (prompts.getShown().back().text, "*.syx");

    // Chosen with Browse: its folder.
    prompts.answerFile (file);
    dialog->browseForFile();
    EXPECT_EQ (dialog->getFolder (true), file.getParentDirectory().getFullPathName());
    EXPECT_EQ (dialog->getFilePath(), file.getFullPathName());
    EXPECT_EQ (dialog->getFileType(), syxSinglePreset);

    // Dropped: the file's own path.
    dialog->setFolder (true, root().getFullPathName());
    EXPECT_TRUE (dialog->isInterestedInFileDrag ({ file.getFullPathName() }));
    EXPECT_FALSE (dialog->isInterestedInFileDrag ({ file.getFullPathName(), file.getFullPathName() }));
    dialog->filesDropped ({ file.getFullPathName() }, 10, 10);
    EXPECT_EQ (dialog->getFolder (true), file.getFullPathName());
    EXPECT_EQ (dialog->getFileDisplayName(), "preset.syx");

    // A dropped folder or a missing file is not taken in Send mode.
    dialog->filesDropped ({ root().getChildFile ("missing.syx").getFullPathName() }, 10, 10);
    EXPECT_EQ (dialog->getFolder (true), file.getFullPathName());

    // Receive mode: a cancelled folder chooser, then a dropped folder.
    dialog->setSendMode (false);
    dialog->browseForFile();
    EXPECT_EQ (dialog->getFolder (false), root().getFullPathName());
    const auto folder = root().getChildFile ("backups");
    folder.createDirectory();
    dialog->filesDropped ({ folder.getFullPathName() }, 10, 10);
    EXPECT_EQ (dialog->getFolder (false), folder.getFullPathName());
    dialog->showFileLocation();
    ASSERT_FALSE (launcher.getCalls().empty());
    EXPECT_EQ (launcher.getCalls().back().kind, RecordingLauncher::Kind::folder);
    EXPECT_EQ (launcher.getCalls().back().target, folder.getFullPathName());

    dialog->setSendMode (true);
    dialog->showFileLocation();
    EXPECT_EQ (launcher.getCalls().back().kind, RecordingLauncher::Kind::reveal);
}

TEST_F (UpdaterFilesTest, FilesTheUnitCannotTakeAreRefusedWithTheirMessages)
{
    openDialog();
    ASSERT_TRUE (waitIdentified());
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 3, 0 }, 16);
    const auto good = writeFile ("preset.syx", unitAnswer (request.message));
    dialog->openFileToSend (good.getFullPathName());
    ASSERT_EQ (dialog->getFileType(), syxSinglePreset);

    // Not a file of the maker: refused, and the file chosen before is gone.
    const char junk[] = "not sysex at all";
    dialog->openFileToSend (writeFile ("junk.syx", juce::MemoryBlock (junk, sizeof (junk))).getFullPathName());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().size() >= 1; }));
    EXPECT_TRUE (answerer->getTexts()[0].contains ("The selected file is not valid for the connected device."));
    EXPECT_EQ (dialog->getFileType(), 0);
    EXPECT_TRUE (dialog->getFileData().isEmpty());
    EXPECT_TRUE (dialog->getFileDisplayName().isEmpty());

    // A ".NAM" file that is no A2 model is converted like ".nam" and refused.
    dialog->openFileToSend (good.getFullPathName());
    const char notNam[] = "{\"version\": \"0.5.1\", \"architecture\": \"WaveNet\"}";
    const auto nam = writeFile ("MODEL.NAM", juce::MemoryBlock (notNam, sizeof (notNam) - 1));
    dialog->openFileToSend (nam.getFullPathName());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().size() >= 2; }));
    EXPECT_EQ (dialog->getFileType(), 0);
    EXPECT_TRUE (dialog->getFilePath().isEmpty());

    // Empty paths and folders change nothing.
    dialog->openFileToSend (good.getFullPathName());
    dialog->openFileToSend ({});
    dialog->openFileToSend (root().getFullPathName());
    EXPECT_EQ (dialog->getFilePath(), good.getFullPathName());
}

// A file far larger than any the unit takes, chosen or dropped, is refused
// before anything of it is read, with the limit named; the file chosen
// before is gone.
TEST_F (UpdaterFilesTest, AFileFarLargerThanAnyTheUnitTakesIsRefusedUnread)
{
    openDialog();
    ASSERT_TRUE (waitIdentified());
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 3, 0 }, 16);
    const auto good = writeFile ("preset.syx", unitAnswer (request.message));
    constexpr juce::int64 fourGiB = (juce::int64) 4 * 1024 * 1024 * 1024;

    struct Case
    {
        const char* name;
        bool dropped;
        const char* text;
    };
    const Case cases[] = {
        { "firmware.syx", false,
          "The file firmware.syx is larger than 128 MB, larger than any SysEx file of the unit. It was not read." },
        { "model.nam", true, "The file model.nam is larger than 32 MB, larger than any NAM model. It was not read." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dialog->openFileToSend (good.getFullPathName());
        ASSERT_EQ (dialog->getFileType(), syxSinglePreset);
        const auto large = testsupport::makeSparseFile (root().getChildFile ("large").getChildFile (c.name), fourGiB);
        const int shownBefore = answerer->getTexts().size();
        if (c.dropped)
        {
            dialog->filesDropped ({ large.getFullPathName() }, 10, 10);
        }
        else
        {
            prompts.answerFile (large);
            dialog->browseForFile();
        }
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().size() > shownBefore; }));
        EXPECT_TRUE (answerer->getTexts()[shownBefore].contains (c.text)) << answerer->getTexts()[shownBefore];
        EXPECT_EQ (dialog->getFileType(), 0);
        EXPECT_TRUE (dialog->getFileData().isEmpty());
        EXPECT_TRUE (dialog->getFilePath().isEmpty());
    }
}

TEST_F (UpdaterFilesTest, ReceivedFilesAreNamedFromTheirDataInsideTheFolder)
{
    openDialog();
    ASSERT_TRUE (waitIdentified());

    // Clean, then (2) and (3) while the names are taken.
    const auto clean = presetNamed ("Clean");
    for (const auto* expected : { "III-Clean.syx", "III-Clean(2).syx", "III-Clean(3).syx" })
    {
        const auto name = receivedName (clean);
        EXPECT_EQ (name, expected);
        ASSERT_TRUE (root().getChildFile (name).create().wasOk());
    }

    struct Case
    {
        const char* presetName;
        const char* expected;
    };
    for (const auto& c : { Case { "Lead: Solo?", "III-Lead Solo.syx" },
                           Case { "..", "III-Unnamed.syx" },
                           Case { "../../etc/x", "III-etcx.syx" },
                           Case { "a/b\\c", "III-abc.syx" },
                           Case { "   ", "III-Unnamed.syx" } })
    {
        SCOPED_TRACE (c.presetName);
        EXPECT_EQ (receivedName (presetNamed (c.presetName)), c.expected);
    }
    // A prefix that would leave the folder stays inside it.
    EXPECT_EQ (receivedName (presetNamed ("x"), "../"), "x.syx");

    // An empty cab slot: the first decoded word is 0xFFFF.
    juce::MemoryBlock emptyBlock;
    for (int w = 0; w < 40; ++w)
    {
        const uint32_t word = w == 0 ? 0xFFFFFFFFu : 0u;
        emptyBlock.append (&word, 4);
    }
    FirmwareVersion v;
    v.major = 33;
    v.model = 16;
    DeviceInfo info;
    info.presetCount = 512;
    juce::MemoryBlock emptyCab;
    ASSERT_TRUE (buildUserCabSysEx (emptyBlock, 3, 2048, v, &info, emptyCab));
    EXPECT_EQ (receivedName (emptyCab), "III-Unnamed.syx");

    // NAM: an unreadable model, an empty slot.
    const uint8_t unreadable[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x54, 0x01, 0x02, 0x03, 0x00, 0xF7 };
    EXPECT_EQ (receivedName (juce::MemoryBlock (unreadable, sizeof (unreadable)), "III-nam-"), "III-nam-empty.syx");
    SysExRequest namRequest (3000);
    const int lastSlot = unit->withState ([] (SimUnitState& s) { return s.identity.namSlotCount() - 1; });
    buildGetNamModel (namRequest, 0, lastSlot, 16);
    const auto emptyNam = unitAnswer (namRequest.message);
    juce::String namName;
    ASSERT_TRUE (getNamSysExName (emptyNam, namName));
    if (namName == "<EMPTY>")
    {
        EXPECT_EQ (receivedName (emptyNam, "III-nam-"), "III-nam-EMPTY.syx");
    }

    // Anything else: unnamed.
    const uint8_t other[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x33, 0x01, 0xF7 };
    EXPECT_EQ (receivedName (juce::MemoryBlock (other, sizeof (other)), {}), "Unnamed.syx");
}

TEST_F (UpdaterFilesTest, UnpluggingForgetsTheFileAndIdentityAndReplugQueriesAtOnce)
{
    openDialog();
    ASSERT_TRUE (waitIdentified());
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 3, 0 }, 16);
    dialog->openFileToSend (writeFile ("preset.syx", unitAnswer (request.message)).getFullPathName());
    ASSERT_FALSE (dialog->getFileData().isEmpty());

    unit->unplug();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog->isConnected(); }, 10000));
    testsupport::pumpUntil ([] { return false; }, 250);
    EXPECT_TRUE (dialog->getFileData().isEmpty());
    EXPECT_TRUE (dialog->getFileDisplayName().isEmpty());
    EXPECT_FALSE (dialog->isVersionValid());
    EXPECT_FALSE (dialog->isDeviceIdentified());

    // The firmware the unit takes at its next start is reported then.
    unit->withState ([] (SimUnitState& s) {
        s.extension<SimFirmware::State>().pendingMajor = 34;
        s.extension<SimFirmware::State>().pendingMinor = 2;
        return 0;
    });
    const auto queriesBefore = unit->countReceived (0x08);
    ASSERT_TRUE (unit->plugIn());
    ASSERT_TRUE (waitIdentified (15000));
    EXPECT_EQ (unit->countReceived (0x08), queriesBefore + 1);
    EXPECT_EQ (dialog->getVersionInfo().major, 34u);
    EXPECT_EQ (dialog->getVersionInfo().minor, 2u);
}
}
