// The browser chooser in the running program's main content: opening with
// and without paths, the scripted folder chooser, the count and status
// texts, Cancel and Escape during a long scan, OK handing the items over,
// the focus, and how it looks while scanning and after.

#include "../app/MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "library/BrowserChooserDlg.h"
#include "library/BrowserTestFiles.h"
#include "support/Snapshot.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace apptest::browserchooserdlgtest
{
namespace
{
// Counts the chooser's change messages and the state each one showed.
struct StateListener final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (auto* dialog = dynamic_cast<BrowserChooserDlg*> (source))
            states.push_back (dialog->getState());
    }
    std::vector<int> states;
};

class BrowserChooserDlgTest : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        if (app != nullptr && window().getContent() != nullptr)
        {
            // A scan held at the pipe must end before the dialog goes.
            testsupport::pumpUntil ([&] { releasePipe(); return ! dialog().isScanning(); }, 10000);
            dialog().removeChangeListener (&listener);
        }
        MainWindowFixture::TearDown();
    }

    void start()
    {
        startApplication();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        dialog().addChangeListener (&listener);
    }

    // The X server's one real focus is shared with other test processes,
    // and its focus-in for the main window may arrive late, after the
    // dialog placed the focus, and give it to the window. Then the focus
    // goes back to the dialog, which hands it to its button by the same
    // rule (focusGained) that open and the scan's end follow.
    void refocusWindow()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == nullptr || focused->getTopLevelComponent() != &window())
            focusMainWindow();
        focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == nullptr || ! dialog().isParentOf (focused))
            dialog().grabKeyboardFocus();
    }

    static juce::String focusedName()
    {
        auto* c = juce::Component::getCurrentlyFocusedComponent();
        if (c == nullptr)
            return "nothing";
        juce::String path;
        for (; c != nullptr; c = c->getParentComponent())
            path << "<" << c->getName() << ":" << typeid (*c).name();
        return path;
    }

    BrowserChooserDlg& dialog() { return *window().getContent()->getBrowserChooser(); }

    static TargetUnitInfo unit()
    {
        TargetUnitInfo info;
        info.unitName = "Tarqon III";
        info.modelId = 16;
        return info;
    }

    // A folder of presets for a model-16 unit.
    juce::File presetFolder (const juce::String& name, int count)
    {
        const auto folder = root().getChildFile (name);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE (browsertest::write (folder.getChildFile ("p" + juce::String (i) + ".syx"),
                                             browsertest::presetDump (16, ("Preset " + juce::String (i)).toStdString())));
        return folder;
    }

    // Small mono WAVs for a cab list.
    juce::File wavFolder (const juce::String& name, int count)
    {
        const auto folder = root().getChildFile (name);
        EXPECT_TRUE (folder.createDirectory());
        const auto bytes = browsertest::wav (1);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE (folder.getChildFile ("ir" + juce::String (i).paddedLeft ('0', 5) + ".wav")
                             .replaceWithData (bytes.getData(), bytes.getSize()));
        return folder;
    }

    // A folder holding one named pipe called "held.wav": a scan that reaches
    // it stays inside that one file, as inside a long file on a slow disk,
    // until the test releases it.
    juce::File pipeFolder()
    {
        const auto folder = root().getChildFile ("pipe");
        EXPECT_TRUE (folder.createDirectory());
        pipe = folder.getChildFile ("held.wav");
        EXPECT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
        return folder;
    }

    // Lets a reader waiting at the pipe go on (it reads an empty file);
    // false when none waits.
    bool releasePipe()
    {
        if (pipe == juce::File())
            return false;
        const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        ::close (fd);
        return true;
    }

    // Opens the dialog on a scan of count WAVs and then the pipe, and waits
    // until the scan has found the WAVs and stands at the pipe.
    void openHeldScan (int count)
    {
        const auto wavs = wavFolder ("wavs" + juce::String (count), count);
        ASSERT_TRUE (dialog().open (unit(), BrowserWorkerThread::userCabList,
                                    { wavs.getFullPathName(), pipeFolder().getFullPathName() }, true, false));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getWorker().getNumItems() == count && countText().isNotEmpty(); },
                                             60000));
        ASSERT_TRUE (dialog().isScanning());
    }

    bool waitForStatus (const juce::String& text, int deadlineMs = 30000)
    {
        return testsupport::pumpUntil ([&] { return dialog().getProgressBar()->getStatusText() == text; }, deadlineMs);
    }

    void click (QVLPaintedButton* button)
    {
        ASSERT_NE (button, nullptr);
        button->triggerClick();
    }

    juce::String countText() { return dialog().getProgressLabel()->getText(); }

    // The share of the area's pixels that are clearly blue: the bar's
    // stripes while it runs.
    static double blueShare (const juce::Image& image, juce::Rectangle<int> area)
    {
        int blue = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                blue += c.getBlue() > c.getRed() + 40 ? 1 : 0;
            }
        return (double) blue / (double) juce::jmax (1, area.getWidth() * area.getHeight());
    }

    // Whether the bar, as it draws itself now (it takes a new value on its
    // own timer), shows its running stripes or is empty.
    bool barRuns (bool running)
    {
        auto& bar = *dialog().getProgressBar();
        const auto share = blueShare (bar.createComponentSnapshot (bar.getLocalBounds()), bar.getLocalBounds());
        return running ? share > 0.25 : share < 0.12;
    }

    StateListener listener;
    juce::File pipe;
};
}

TEST_F (BrowserChooserDlgTest, OpeningWithPathsScansAtOnceAndOkHandsTheItemsOver)
{
    start();
    ASSERT_NE (window().getContent()->getBrowserChooser(), nullptr);
    EXPECT_FALSE (dialog().isVisible());
    const auto folder = presetFolder ("presets", 4);

    ASSERT_TRUE (dialog().open (unit(), BrowserWorkerThread::presetList, { folder.getFullPathName() }, true, true));
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (window().getContent()->getOpenDialog(), &dialog());
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "BROWSE FOR PRESETS");
    EXPECT_EQ (dialog().getDescriptionLabel()->getText(),
               "Choose a folder. Tarqon-Edit will automatically scan it for Presets.");
    EXPECT_EQ (dialog().getDirectoryLabel()->getText(), folder.getFullPathName());
    EXPECT_EQ (dialog().getDirectoryLabel()->getTooltip(), folder.getFullPathName());
    EXPECT_TRUE (dialog().isAppend());
    EXPECT_TRUE (dialog().isRecursive());

    ASSERT_TRUE (waitForStatus ("Scan Complete."));
    // The count line follows the worker on the dialog's timer.
    testsupport::pumpUntil ([&] { return countText() == "4 Presets Found"; });
    EXPECT_EQ (countText(), "4 Presets Found");
    EXPECT_EQ (dialog().getNumResults(), 4);
    EXPECT_TRUE (dialog().getCloseButton()->isEnabled());
    EXPECT_TRUE (dialog().getBrowseButton()->isEnabled());
    EXPECT_TRUE (dialog().getRecursiveCheckBox()->isEnabled());
    refocusWindow();
    EXPECT_TRUE (dialog().getCloseButton()->hasKeyboardFocus (false)) << focusedName();

    click (dialog().getCloseButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.states.empty(); }));
    EXPECT_EQ (listener.states.back(), BrowserChooserDlg::okPressed);
    EXPECT_FALSE (dialog().isVisible());
    juce::OwnedArray<BROWSER_DATA> taken;
    dialog().takeResults (taken);
    ASSERT_EQ (taken.size(), 4);
    EXPECT_EQ (dialog().getNumResults(), 0);
    juce::StringArray names;
    for (auto* item : taken)
        names.add (item->name);
    names.sortNatural();
    EXPECT_EQ (names.joinIntoString (","), "Preset 0,Preset 1,Preset 2,Preset 3");
}

TEST_F (BrowserChooserDlgTest, WithoutPathsItWaitsForAFolderAndASecondFolderDropsTheFirst)
{
    start();
    const auto first = presetFolder ("first", 3);
    const auto second = presetFolder ("second", 2);
    settings()->mruDirImport = first.getFullPathName();

    ASSERT_TRUE (dialog().open (unit(), BrowserWorkerThread::userCabList, {}, false, false));
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "BROWSE FOR CABS");
    EXPECT_FALSE (dialog().isScanning());
    EXPECT_TRUE (dialog().getDirectoryLabel()->getText().isEmpty());
    EXPECT_FALSE (dialog().getCloseButton()->isEnabled());
    EXPECT_TRUE (dialog().getBrowseButton()->isEnabled());
    EXPECT_TRUE (dialog().getBankFilesCheckBox()->isEnabled());
    EXPECT_FALSE (dialog().getRecursiveCheckBox()->getToggleState());
    EXPECT_EQ (dialog().getRecursiveCheckBox()->getButtonText(), "Include sub-folders when scanning");
    EXPECT_EQ (dialog().getBankFilesCheckBox()->getButtonText(), "Include bank files when scanning");
    refocusWindow();
    EXPECT_TRUE (dialog().getBrowseButton()->hasKeyboardFocus (false)) << focusedName();

    // The check boxes set the flags the next scan takes.
    dialog().getRecursiveCheckBox()->triggerClick();
    dialog().getBankFilesCheckBox()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isRecursive() && ! dialog().isBankFiles(); }));
    dialog().getBankFilesCheckBox()->triggerClick();
    dialog().getRecursiveCheckBox()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().isRecursive() && dialog().isBankFiles(); }));

    // A chooser closed without a choice changes nothing.
    click (dialog().getBrowseButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getShown().size() == 1; }));
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::folder);
    EXPECT_EQ (prompts.getShown()[0].title, "Choose a folder. Tarqon-Edit will automatically scan it for User Cabs.");
    EXPECT_EQ (prompts.getShown()[0].initial, first);
    EXPECT_FALSE (dialog().isScanning());
    EXPECT_TRUE (dialog().getDirectoryLabel()->getText().isEmpty());

    // The preset list: the first folder's presets are found.
    dialog().finish (true);
    ASSERT_TRUE (dialog().open (unit(), BrowserWorkerThread::presetList, {}, false, false));
    prompts.answerFile (first);
    click (dialog().getBrowseButton());
    ASSERT_TRUE (waitForStatus ("Scan Complete."));
    EXPECT_EQ (settings()->mruDirImport, first.getFullPathName());
    EXPECT_EQ (dialog().getDirectoryLabel()->getText(), first.getFullPathName());
    EXPECT_EQ (dialog().getNumResults(), 3);
    // The count line follows the worker on the dialog's timer.
    testsupport::pumpUntil ([&] { return countText() == "3 Presets Found"; });
    EXPECT_EQ (countText(), "3 Presets Found");

    // A second folder drops what the first gave.
    prompts.answerFile (second);
    click (dialog().getBrowseButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getDirectoryLabel()->getText() == second.getFullPathName(); }));
    ASSERT_TRUE (waitForStatus ("Scan Complete."));
    EXPECT_EQ (settings()->mruDirImport, second.getFullPathName());
    EXPECT_EQ (dialog().getNumResults(), 2);
    // The count line follows the worker on the dialog's timer.
    testsupport::pumpUntil ([&] { return countText() == "2 Presets Found"; });
    EXPECT_EQ (countText(), "2 Presets Found");

    // Opening again with paths keeps the results held: the count includes them.
    ASSERT_TRUE (dialog().open (unit(), BrowserWorkerThread::presetList, { first.getFullPathName() }, false, true));
    ASSERT_TRUE (waitForStatus ("Scan Complete."));
    // The count line follows the worker on the dialog's timer.
    testsupport::pumpUntil ([&] { return countText() == "5 Presets Found"; });
    EXPECT_EQ (countText(), "5 Presets Found");
    EXPECT_EQ (dialog().getNumResults(), 5);

    // Cancel after the scan drops everything.
    click (dialog().getCancelButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().isVisible(); }));
    EXPECT_EQ (dialog().getState(), BrowserChooserDlg::cancelled);
    EXPECT_EQ (dialog().getNumResults(), 0);
}

TEST_F (BrowserChooserDlgTest, CancelStopsALongScanAndOkThenHandsOverThePartialItems)
{
    start();
    // 5,000 files: 2,500 WAVs, the pipe, 2,500 more WAVs.
    const auto first = wavFolder ("first", 2500);
    const auto second = wavFolder ("second", 2500);
    const auto held = pipeFolder();

    for (const bool okAfterCancel : { true, false })
    {
        SCOPED_TRACE (okAfterCancel ? "OK after Cancel" : "Cancel twice");
        listener.states.clear();
        ASSERT_TRUE (dialog().open (unit(), BrowserWorkerThread::userCabList,
                                    { first.getFullPathName(), held.getFullPathName(), second.getFullPathName() }, true,
                                    false));
        // Until the first folder is read and the status line names a file of
        // it (the line follows the worker on the dialog's timer).
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            return dialog().getWorker().getNumItems() == 2500
                   && dialog().getProgressBar()->getStatusText().matchesWildcard ("ir0????.wav", false);
        }, 60000));
        ASSERT_TRUE (dialog().isScanning());
        EXPECT_TRUE (dialog().getCancelButton()->isEnabled());
        EXPECT_FALSE (dialog().getCloseButton()->isEnabled());
        EXPECT_FALSE (dialog().getBrowseButton()->isEnabled());
        EXPECT_FALSE (dialog().getBankFilesCheckBox()->isEnabled());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return countText() == "2500 User Cabs Found"; }));

        // Opening again while the scan runs shows the new titles and flags
        // and starts nothing.
        EXPECT_FALSE (dialog().open (unit(), BrowserWorkerThread::namList, {}, false, false));
        EXPECT_EQ (dialog().getTitleLabel()->getText(), "BROWSE FOR NAM Models");
        EXPECT_FALSE (dialog().getRecursiveCheckBox()->getToggleState());
        EXPECT_TRUE (dialog().isScanning());
        EXPECT_EQ (dialog().getDirectoryLabel()->getText(), first.getFullPathName());
        EXPECT_FALSE (dialog().open (unit(), BrowserWorkerThread::userCabList, {}, true, false));
        EXPECT_EQ (dialog().getTitleLabel()->getText(), "BROWSE FOR CABS");

        // Cancel waits up to 3 s; the worker inside the pipe is not killed:
        // the dialog keeps scanning until the file ends, then stops before
        // the second folder.
        click (dialog().getCancelButton());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isCancelRequested(); }, 10000));
        EXPECT_TRUE (dialog().isScanning());
        EXPECT_NE (dialog().getProgressBar()->getStatusText(), "Scan Canceled.");
        EXPECT_FALSE (dialog().getCloseButton()->isEnabled());
        ASSERT_TRUE (releasePipe());
        ASSERT_TRUE (waitForStatus ("Scan Canceled."));
        EXPECT_TRUE (dialog().isVisible());
        EXPECT_TRUE (listener.states.empty());
        EXPECT_EQ (dialog().getNumResults(), 2500);
        EXPECT_EQ (countText(), "2500 User Cabs Found");
        EXPECT_TRUE (dialog().getCloseButton()->isEnabled());
        refocusWindow();
        EXPECT_TRUE (dialog().getCloseButton()->hasKeyboardFocus (false)) << focusedName();

        if (okAfterCancel)
        {
            click (dialog().getCloseButton());
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.states.empty(); }));
            EXPECT_EQ (listener.states.back(), BrowserChooserDlg::okPressed);
            juce::OwnedArray<BROWSER_DATA> taken;
            dialog().takeResults (taken);
            EXPECT_EQ (taken.size(), 2500);
            for (auto* item : taken)
                EXPECT_TRUE (juce::File (item->path).isAChildOf (first));
        }
        else
        {
            click (dialog().getCancelButton());
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.states.empty(); }));
            EXPECT_EQ (listener.states.back(), BrowserChooserDlg::cancelled);
            EXPECT_EQ (dialog().getNumResults(), 0);
        }
        EXPECT_FALSE (dialog().isVisible());
    }
}

TEST_F (BrowserChooserDlgTest, EscapeActsAsCancelAndClosingTheDialogsCancelsIt)
{
    start();
    openHeldScan (40);
    refocusWindow();
    EXPECT_TRUE (dialog().getCancelButton()->hasKeyboardFocus (false)) << focusedName();

    // Escape during the scan stops it; the dialog stays with its items.
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isCancelRequested(); }, 10000));
    ASSERT_TRUE (releasePipe());
    ASSERT_TRUE (waitForStatus ("Scan Canceled."));
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getNumResults(), 40);
    refocusWindow();
    EXPECT_TRUE (dialog().getCloseButton()->hasKeyboardFocus (false)) << focusedName();

    // Escape after it closes and drops them.
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.states.empty(); }));
    EXPECT_EQ (listener.states.back(), BrowserChooserDlg::cancelled);
    EXPECT_EQ (dialog().getNumResults(), 0);
    EXPECT_FALSE (dialog().isVisible());

    // The main content closing its dialogs during a scan cancels the
    // dialog; what the scan found is dropped, now and when it ends.
    listener.states.clear();
    pipe.deleteFile();
    root().getChildFile ("pipe").deleteRecursively();
    openHeldScan (40);
    EXPECT_TRUE (window().getContent()->closeDialogs (false, false));
    EXPECT_FALSE (dialog().isVisible());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.states.empty(); }));
    EXPECT_EQ (listener.states.back(), BrowserChooserDlg::cancelled);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { releasePipe(); return ! dialog().isScanning() && ! dialog().isTimerRunning(); },
                                         30000));
    EXPECT_EQ (dialog().getNumResults(), 0);
    EXPECT_EQ (dialog().getWorker().getNumItems(), 0);
}

TEST_F (BrowserChooserDlgTest, PanelIsCentredAndLooksFinishedWhileScanningAndAfter)
{
    start();
    EXPECT_EQ (dialog().getBackgroundBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    EXPECT_EQ (dialog().getPanelBounds(), juce::Rectangle<int> (389, 348, 502, 235));
    EXPECT_EQ (dialog().getBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    // The content scales it with the window, as every panel.
    EXPECT_DOUBLE_EQ (dialog().scaleFactor, window().getContent()->getWindowScale());
    EXPECT_EQ (dialog().getProgressBar()->getBounds(), juce::Rectangle<int> (389 + 214, 348 + 156, 270, 18));
    EXPECT_EQ (dialog().getCloseButton()->getBounds(), juce::Rectangle<int> (389 + 384, 348 + 187, 100, 34));

    openHeldScan (120);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return barRuns (true); }));
    EXPECT_TRUE (dialog().getProgressBar()->getStatusText().matchesWildcard ("ir00???.wav", false));

    const juce::Colour dimmed = testsupport::darkBackground.overlaidWith (juce::Colour (0x7f000000));
    const juce::Colour panel (0xff2a2b30);
    const juce::Colour well (0xff34363c);
    {
        auto shot = testsupport::takeSnapshot (dialog(), "browser-chooser-scanning", testsupport::darkBackground);
        EXPECT_TRUE (shot.hasColourAt (40, 40, dimmed));
        EXPECT_TRUE (shot.hasColourAt (380, 460, dimmed));
        EXPECT_TRUE (shot.hasColourAt (389 + 250, 348 + 4, panel));
        EXPECT_TRUE (shot.lacksColourAt (389, 348, panel)); // the rounded corner
        // The running bar's stripes, with the file's name over them.
        EXPECT_GT (blueShare (shot.image, { 389 + 214, 348 + 156, 270, 18 }), 0.25);
        EXPECT_GT (shot.countPixels ({ 389 + 214 + 90, 348 + 156 + 3, 90, 12 }, juce::Colour (0xffd0dcea), 60), 5);
        // The count and the disabled buttons' text is drawn.
        EXPECT_GT (shot.countPixels ({ 389 + 18, 348 + 154, 190, 22 }, juce::Colour (0xffe4e4e4), 40), 20);
        // OK and Choose Folder are dimmed while the scan runs.
        EXPECT_LT (shot.countPixels ({ 389 + 384, 348 + 187, 100, 34 }, juce::Colour (0xffe4e4e4), 40), 3);
        // The directory field.
        EXPECT_TRUE (shot.hasColourAt (389 + 480, 348 + 75, well));
    }

    ASSERT_TRUE (releasePipe());
    ASSERT_TRUE (waitForStatus ("Scan Complete."));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return barRuns (false); }));
    {
        auto shot = testsupport::takeSnapshot (dialog(), "browser-chooser-scanned", testsupport::darkBackground);
        EXPECT_TRUE (shot.hasColourAt (389 + 250, 348 + 4, panel));
        EXPECT_TRUE (shot.hasColourAt (389 + 214 + 4, 348 + 156 + 9, well, 16));
        EXPECT_LT (blueShare (shot.image, { 389 + 214, 348 + 156, 270, 18 }), 0.12);
        EXPECT_GT (shot.countPixels ({ 389 + 384, 348 + 187, 100, 34 }, juce::Colour (0xffe4e4e4), 40), 20);
    }
    testsupport::takeSnapshot (*window().getContent(), "browser-chooser-in-window", testsupport::darkBackground);
    dialog().finish (true);
}
}
