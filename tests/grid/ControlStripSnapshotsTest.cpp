// Snapshots, preset exports and the file dropped on the control strip, in
// the running application against the simulated unit: what is written where
// under which name, what is listed and said, and what is refused.

#include "ControlStripFixture.h"

#include "widgets/SnapshotList.h"
#include "sim/SimFrame.h"
#include "support/LateAnswerPrompts.h"
#include "support/Snapshot.h"

namespace striptest::controlstripsnapshotstest
{
namespace
{
// The fixture's scripted prompts, keeping where each save chooser started.
class ChooserRecordingPrompts final : public UserPrompts
{
public:
    explicit ChooserRecordingPrompts (ScriptedUserPrompts& s) : scripted (s) {}

    void showMessage (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override
    {
        scripted.showMessage (i, t, x, b);
    }
    void showMessageAsync (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override
    {
        scripted.showMessageAsync (i, t, x, b);
    }
    bool askOkCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& o,
                      const juce::String& c) override
    {
        return scripted.askOkCancel (i, t, x, o, c);
    }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& y,
                        const juce::String& n, const juce::String& c) override
    {
        return scripted.askYesNoCancel (i, t, x, y, n, c);
    }
    juce::File chooseFileToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        return scripted.chooseFileToOpen (t, f, p);
    }
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        return scripted.chooseFilesToOpen (t, f, p);
    }
    juce::File chooseFileToSave (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        saveStarts.add (f);
        return scripted.chooseFileToSave (t, f, p);
    }
    juce::File chooseFolder (const juce::String& t, const juce::File& f) override { return scripted.chooseFolder (t, f); }
    int showMenu (const juce::PopupMenu& m, const juce::PopupMenu::Options& o) override { return scripted.showMenu (m, o); }

    juce::Array<juce::File> saveStarts;

private:
    ScriptedUserPrompts& scripted;
};

class ControlStripSnapshotsTest : public ControlStripFixture
{
protected:
    void SetUp() override
    {
        ControlStripFixture::SetUp();
        UserPrompts::setInstance (&chooserPrompts);
    }

    void TearDown() override
    {
        UserPrompts::setInstance (&prompts);
        ControlStripFixture::TearDown();
    }

    ChooserRecordingPrompts chooserPrompts { prompts };

    void connectShowing()
    {
        connectIdle();
        ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().loaded && strip().areControlsEnabled(); }));
    }

    SnapshotList& snapshots() { return *app->get().getSnapshotList(); }

    juce::File snapshotFolder() const { return root().getChildFile ("work/snapshots"); }

    // The unit renames its current preset; the strip's copy follows.
    void nameOnUnit (const juce::String& name)
    {
        onUnit ([&] (SimUnitState& s) { s.setPresetName (name); return 0; });
        ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().getPresetName().trim() == name.trim(); }))
            << strip().getPresetCopy().getPresetName();
        waitIdle();
    }

    // Runs File Snapshot (Save Snapshot) to its end.
    void takeUnitSnapshot()
    {
        const int before = snapshots().size();
        prompts.clearShown();
        target().performFromMenu (1000);
        waitIdle();
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            return snapshots().size() > before || ! prompts.getShown().empty();
        }));
    }

    // What the unit sends for its edit buffer (bank and slot 127).
    juce::MemoryBlock unitEditBufferDump()
    {
        const auto request = SimFrameWriter (16, 0x03).septets (127, 1).septets (127, 1).septets (0, 1).finish();
        juce::MemoryBlock out;
        for (const auto& reply : unit->respondTo (request))
            out.append (reply.getRawData(), (size_t) reply.getRawDataSize());
        return out;
    }

    juce::String stamp() const
    {
        return juce::Time (clock.wallClockMs()).formatted ("%Y%m%d_%H%M%S");
    }

    juce::String folderSetting (const juce::File& folder) const { return folder.getFullPathName() + "/"; }

    std::vector<ScriptedUserPrompts::Shown> shown() const { return prompts.getShown(); }

    static juce::ComponentPeer::DragInfo dragInfo (const juce::StringArray& files)
    {
        juce::ComponentPeer::DragInfo info;
        info.files = files;
        return info;
    }
};
}

//==============================================================================
TEST_F (ControlStripSnapshotsTest, ASnapshotIsTheUnitsDumpUnderTheNameAndTimeAndListedFirst)
{
    makeUnit();
    connectShowing();
    settings()->snapshotsDir = folderSetting (snapshotFolder());
    nameOnUnit ("  Clean Verse  ");
    snapshots().addFirst ("earlier", root().getChildFile ("earlier.syx").getFullPathName());

    // The button starts File Snapshot; its end writes the file.
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    runTicks (2);
    auto& button = widget ("btnSnapshot");
    input->click (button, button.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return snapshots().size() == 2; }, 20000));

    const auto expected = snapshotFolder().getChildFile ("Clean Verse_" + stamp() + ".syx");
    ASSERT_TRUE (expected.existsAsFile()) << expected.getFullPathName();
    juce::MemoryBlock written;
    ASSERT_TRUE (expected.loadFileAsData (written));
    const auto dump = unitEditBufferDump();
    ASSERT_GT (dump.getSize(), 0u);
    EXPECT_EQ (written, dump);
    juce::MemoryBlock held;
    manager()->getPresetDumpData (held);
    EXPECT_EQ (written, held);

    juce::String name, path;
    ASSERT_TRUE (snapshots().getName (0, name));
    ASSERT_TRUE (snapshots().getPath (0, path));
    EXPECT_EQ (name, "Clean Verse_" + stamp());
    EXPECT_EQ (path, expected.getFullPathName());
    ASSERT_TRUE (snapshots().getName (1, name));
    EXPECT_EQ (name, "earlier");

    EXPECT_EQ (strip().getLastBubble().text, "Snapshot saved.");
    EXPECT_EQ (strip().getLastBubble().target, &button);
    EXPECT_TRUE (shown().empty());
    // Nothing but the snapshot in the folder: no temporary file is left.
    EXPECT_EQ (snapshotFolder().getNumberOfChildFiles (juce::File::findFiles), 1);

    // A second one within the same second gets a bracketed number.
    takeUnitSnapshot();
    ASSERT_EQ (snapshots().size(), 3);
    ASSERT_TRUE (snapshots().getName (0, name));
    EXPECT_EQ (name, "Clean Verse_" + stamp() + " (2)");
    EXPECT_TRUE (snapshotFolder().getChildFile (name + ".syx").existsAsFile());
    EXPECT_TRUE (expected.existsAsFile());
}

TEST_F (ControlStripSnapshotsTest, BlankAndIllegalNamesAndAnUnwritableFolder)
{
    makeUnit();
    connectShowing();
    settings()->snapshotsDir = folderSetting (snapshotFolder());

    struct Case
    {
        const char* presetName;
        const char* fileName;
    };
    const Case cases[] = {
        { "    ", "unnamed" },
        { "AC/DC: Back?", "ACDC Back" },
        { "..", "unnamed" },
        { "<*|>", "unnamed" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.presetName);
        nameOnUnit (c.presetName);
        clock.advanceWallClock (1000);
        takeUnitSnapshot();
        juce::String name;
        ASSERT_TRUE (snapshots().getName (0, name));
        EXPECT_EQ (name, juce::String (c.fileName) + "_" + stamp());
        EXPECT_TRUE (snapshotFolder().getChildFile (name + ".syx").existsAsFile());
    }

    // A folder that cannot be made (a file stands in its way): the write
    // error, and no entry.
    const auto blocker = root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    settings()->snapshotsDir = folderSetting (blocker.getChildFile ("snapshots"));
    const int listed = snapshots().size();
    const auto bubbleBefore = strip().getLastBubble().text;
    strip().showBubble ("marker", &widget ("btnTuner"));
    takeUnitSnapshot();
    EXPECT_EQ (snapshots().size(), listed);
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown()[0].title, "Tarqon-Edit III");
    EXPECT_TRUE (shown()[0].text.isNotEmpty());
    EXPECT_EQ (strip().getLastBubble().text, "marker");

    // A folder setting that is no folder path at all names no file.
    settings()->snapshotsDir = "snapshots";
    takeUnitSnapshot();
    EXPECT_EQ (snapshots().size(), listed);
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].text, "Unable to generate unique name for snapshot.  Please try again.");
}

//==============================================================================
TEST_F (ControlStripSnapshotsTest, AnExportAsksWhereAddsTheExtensionAndRemembersTheFolder)
{
    makeUnit();
    connectShowing();
    nameOnUnit (" Lead: Hot ");
    const auto mru = root().getChildFile ("exports");
    ASSERT_TRUE (mru.createDirectory());
    const auto templates = root().getChildFile ("templates");
    ASSERT_TRUE (templates.createDirectory());
    settings()->mruDirectory = folderSetting (mru);
    settings()->templatesDir = folderSetting (templates);
    const auto chosenFolder = root().getChildFile ("chosen");

    struct Case
    {
        int command;
        bool asTemplate;
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        { 1002, false, "one", "one.syx" },
        { 1002, false, "two.txt", "two.txt.syx" },
        { 1004, true, "three.SYX", "three.SYX" },
        { 1004, true, "four.syx", "four.syx" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        settings()->mruDirectory = folderSetting (mru);
        prompts.clearShown();
        prompts.answerFile (chosenFolder.getChildFile (c.chosen));
        target().performFromMenu (c.command);
        waitIdle();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return chosenFolder.getChildFile (c.written).existsAsFile(); }));

        ASSERT_EQ (shown().size(), 1u);
        EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::saveFile);
        EXPECT_EQ (shown()[0].title, c.asTemplate ? "Save as Template" : "Export Preset");
        EXPECT_EQ (shown()[0].text, "*.syx");
        ASSERT_FALSE (chooserPrompts.saveStarts.isEmpty());
        EXPECT_EQ (chooserPrompts.saveStarts.getLast(), (c.asTemplate ? templates : mru).getChildFile ("Lead Hot"));

        juce::MemoryBlock written, held;
        ASSERT_TRUE (chosenFolder.getChildFile (c.written).loadFileAsData (written));
        manager()->getPresetDumpData (held);
        EXPECT_GT (written.getSize(), 0u);
        EXPECT_EQ (written, held);
        EXPECT_EQ (settings()->mruDirectory, folderSetting (chosenFolder));
        EXPECT_EQ (settings()->templatesDir, folderSetting (templates));
    }
    EXPECT_EQ (chosenFolder.getNumberOfChildFiles (juce::File::findFiles), 4);

    // Cancelled: nothing written, nothing said, the folder stays.
    settings()->mruDirectory = folderSetting (mru);
    prompts.clearShown();
    target().performFromMenu (1002);
    waitIdle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return shown().size() == 1; }));
    runTicks (3);
    EXPECT_EQ (shown().size(), 1u);
    EXPECT_EQ (settings()->mruDirectory, folderSetting (mru));
    EXPECT_EQ (chosenFolder.getNumberOfChildFiles (juce::File::findFiles), 4);
}

// The export's chooser opens after the export's end has been delivered: the
// window's tick (replies, engine steps, the connection check) runs on while
// the user is still choosing, and so do the engine's failure alerts.
TEST_F (ControlStripSnapshotsTest, TheWindowTicksOnWhileTheExportChooserOrAnAlertIsOpen)
{
    makeUnit();
    connectShowing();
    const auto folder = root().getChildFile ("chosen");

    testsupport::LateAnswerPrompts late (prompts);
    int blockedWhileOpen = 0;
    const auto ticksRunWhileOpen = [&] {
        const int before = window().getNumTicksRun();
        if (! testsupport::pumpUntil ([&] { return window().getNumTicksRun() >= before + 3; }, 3000))
            ++blockedWhileOpen;
    };
    late.whileChoosing = ticksRunWhileOpen;
    late.whileShowing = ticksRunWhileOpen;
    UserPrompts::setInstance (&late);

    prompts.clearShown();
    prompts.answerFile (folder.getChildFile ("late"));
    target().performFromMenu (1002);
    waitIdle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return folder.getChildFile ("late.syx").existsAsFile(); }));
    EXPECT_EQ (blockedWhileOpen, 0) << "the chooser held the tick";

    // A failed refresh's alert.
    manager()->clearPresetNames();
    unit->setForcedCommandStatus (42, SimStatus::outOfRange);
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("Refresh Preset Names"); }, 120000));
    waitIdle();
    EXPECT_EQ (blockedWhileOpen, 0) << "the alert held the tick";
    UserPrompts::setInstance (&chooserPrompts);
}

TEST_F (ControlStripSnapshotsTest, AnExportWhoseAddedExtensionNamesAnExistingFileAsksBeforeReplacingIt)
{
    makeUnit();
    connectShowing();
    const auto folder = root().getChildFile ("exports");
    ASSERT_TRUE (folder.createDirectory());
    const auto existing = folder.getChildFile ("kept.syx");
    ASSERT_TRUE (existing.replaceWithText ("earlier preset"));

    // Cancelled: the file keeps its bytes and nothing else is written.
    prompts.clearShown();
    prompts.answerFile (folder.getChildFile ("kept"));
    prompts.answerOkCancel (false);
    target().performFromMenu (1002);
    waitIdle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return shown().size() == 2; }));
    EXPECT_EQ (shown()[1].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_TRUE (shown()[1].text.contains ("kept.syx")) << shown()[1].text;
    runTicks (3);
    EXPECT_EQ (existing.loadFileAsString(), "earlier preset");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    // Confirmed: the preset replaces it.
    prompts.clearShown();
    prompts.answerFile (folder.getChildFile ("kept"));
    prompts.answerOkCancel (true);
    target().performFromMenu (1002);
    waitIdle();
    juce::MemoryBlock held;
    manager()->getPresetDumpData (held);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        juce::MemoryBlock written;
        return existing.loadFileAsData (written) && written == held;
    }));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (ControlStripSnapshotsTest, AnExportWithoutAFolderOrANameStartsInDocuments)
{
    makeUnit();
    connectShowing();
    nameOnUnit ("   ");
    settings()->mruDirectory = root().getChildFile ("gone").getFullPathName();
    prompts.clearShown();
    target().performFromMenu (1002);
    waitIdle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return shown().size() == 1; }));
    const juce::File documents (settings()->mruDirectory);
    EXPECT_NE (documents, root().getChildFile ("gone"));
    EXPECT_TRUE (documents.isDirectory());
    ASSERT_EQ (chooserPrompts.saveStarts.size(), 1);
    EXPECT_EQ (chooserPrompts.saveStarts[0], documents);

    // A file that cannot be written: its error, and the folder stays.
    const auto blocker = root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    const auto before = settings()->mruDirectory;
    prompts.clearShown();
    prompts.answerFile (blocker.getChildFile ("inside.syx"));
    target().performFromMenu (1002);
    waitIdle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return shown().size() == 2; }));
    EXPECT_EQ (shown()[1].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (shown()[1].title, "Tarqon-Edit III");
    EXPECT_EQ (settings()->mruDirectory, before);
}

//==============================================================================
TEST_F (ControlStripSnapshotsTest, OneDroppedFileOpensAsDroppedWithTheOutlineShownWhileItHovers)
{
    makeUnit();
    connectShowing();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    auto& s = strip();

    // Preset 5 of the unit as a file.
    const auto request = SimFrameWriter (16, 0x03).septets (0, 1).septets (5, 1).septets (0, 1).finish();
    juce::MemoryBlock dump;
    for (const auto& reply : unit->respondTo (request))
        dump.append (reply.getRawData(), (size_t) reply.getRawDataSize());
    const auto file = root().getChildFile ("dropped/preset five.syx");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (dump.getData(), dump.getSize()));
    const auto storedFive = onUnit ([] (SimUnitState& st) { return st.getStoredPreset (5).getImage(); });
    ASSERT_NE (onUnit ([] (SimUnitState& st) { return st.getEditBuffer().getImage(); }), storedFive);

    const juce::StringArray one { file.getFullPathName() };
    const juce::StringArray two { file.getFullPathName(), file.getFullPathName() };
    auto& presetField = widget ("editPresetNumber");
    const juce::Point<float> over (20.0f, 10.0f);

    EXPECT_TRUE (s.isInterestedInFileDrag (one));
    EXPECT_FALSE (s.isInterestedInFileDrag (two));
    EXPECT_FALSE (s.isInterestedInFileDrag ({}));

    // Hovering: the outline around both boxes, the fields off.
    ASSERT_TRUE (input->dragFilesOver (presetField, over, one));
    ASSERT_TRUE (s.isFileDragHovering());
    EXPECT_FALSE (presetField.isEnabled());
    EXPECT_FALSE (widget ("editSceneName").isEnabled());
    const auto box = s.getDropHighlightBounds();
    EXPECT_EQ (box, juce::Rectangle<int> (480, 30, 330, 82));
    const auto shot = testsupport::takeSnapshot (s, "control-strip-file-drop", testsupport::darkBackground);
    const auto outline = s.getDropOutlineColour();
    EXPECT_EQ (outline, juce::Colour (0xfff0a030));
    // The outline's dashes of 3 with gaps of 3 on the pixels 2 outside the
    // boxes (about half of each edge), none inside.
    EXPECT_GT (shot.countPixels ({ box.getX(), box.getY() - 2, box.getWidth(), 1 }, outline, 16), 100);
    EXPECT_GT (shot.countPixels ({ box.getRight() + 1, box.getY(), 1, box.getHeight() }, outline, 16), 20);
    EXPECT_EQ (shot.countPixels (box.reduced (4), outline, 40), 0);

    // Leaving: no outline, the fields back.
    window().getPeer()->handleDragExit (dragInfo (one));
    testsupport::pumpPending();
    EXPECT_FALSE (s.isFileDragHovering());
    EXPECT_TRUE (presetField.isEnabled());
    const auto after = testsupport::takeSnapshot (s, "control-strip-no-drop", testsupport::darkBackground);
    EXPECT_EQ (after.countPixels ({ box.getX(), box.getY() - 2, box.getWidth(), 1 }, outline, 40), 0);

    // Several files are refused.
    const auto importFolderBefore = settings()->mruDirImport;
    input->dragFilesOver (presetField, over, two);
    EXPECT_FALSE (s.isFileDragHovering());
    input->dropFiles (presetField, over, two);
    runTicks (3);
    EXPECT_EQ (settings()->mruDirImport, importFolderBefore);
    window().getPeer()->handleDragExit (dragInfo (two));

    // One file is opened as dropped: pasted into the edit buffer, its folder
    // remembered as the import folder.
    ASSERT_TRUE (input->dragFilesOver (presetField, over, one));
    ASSERT_TRUE (input->dropFiles (presetField, over, one));
    EXPECT_TRUE (testsupport::pumpUntil ([&] {
        return onUnit ([] (SimUnitState& st) { return st.getEditBuffer().getImage(); }) == storedFive;
    }, 20000));
    EXPECT_EQ (settings()->mruDirImport, file.getParentDirectory().getFullPathName() + "/");
    EXPECT_FALSE (s.isFileDragHovering());
    waitIdle();
    // The paste it started ran; the strip is back.
    EXPECT_TRUE (stripUntil ([&] { return presetField.isEnabled() && s.areControlsEnabled(); }));

    // Disconnected: nothing is taken.
    unit->unplug();
    ASSERT_TRUE (stripUntil ([&] { return ! window().isConnected(); }));
    runTicks (2);
    EXPECT_FALSE (s.isInterestedInFileDrag (one));
    input->dragFilesOver (presetField, over, one);
    EXPECT_FALSE (s.isFileDragHovering());
    window().getPeer()->handleDragExit (dragInfo (one));
    prompts.clearShown();
    s.filesDropped (one, 20, 10);
    runTicks (2);
    EXPECT_TRUE (shown().empty());
    // A drag passing over the disconnected strip enables none of its fields.
    EXPECT_FALSE (presetField.isEnabled());
}
}
