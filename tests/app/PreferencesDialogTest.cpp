// The preferences dialog in the running window against the simulated unit:
// opening, categories, keys and closing, the device events that disable the
// pages, the General page's ports and choices, the Cabinet Import page, and
// what reaches the settings file. Menus are scripted; input goes through a
// window's peer.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"
#include "app/PrefsCabImport.h"
#include "app/PrefsCacheContent.h"
#include "app/PrefsGeneralContent.h"
#include "app/PrefsPromptsContent.h"
#include "app/PrefsWorkspaceContent.h"
#include "base/TextStore.h"
#include "platform/Launcher.h"
#include "app/Tier3CommandTarget.h"
#include "device/engine/NamedOperations.h"
#include "device/link/MidiPortPair.h"
#include "device/link/MidiProcessing.h"
#include "skin/K3SkinManager.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace preferencesdialogtest
{
using apptest::MainWindowFixture;

namespace
{
// A port pair nobody answers on: more ports for the menus.
struct SilentEndpoint final : VirtualMidiDevices::Endpoint
{
    void receivedFromHost (const juce::MidiMessage&) override {}
};

// Counts the dialog's change messages.
struct ChangeCounter final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

class PreferencesDialogTest : public MainWindowFixture
{
protected:
    void startConnected() { startConnectedWithInput(); }

    Tier3CommandTarget& target() { return *app->get().getCommandTarget(); }
    PreferencesDialog& dialog() { return *window().getContent()->getPreferences(); }
    PrefsGeneralContent& general() { return *dialog().getGeneralPage(); }
    PrefsCabImport& cabImport()
    {
        return *dynamic_cast<PrefsCabImport*> (dialog().findPage (PreferencesDialog::cabinetImport));
    }

    void openPreferences()
    {
        target().performFromMenu (1400);
        ASSERT_TRUE (dialog().isVisible());
        ASSERT_TRUE (dialog().hasKeyboardFocus (false));
        // The window remembers the dialog as its focused component, so that
        // a focus-in event the X server sends the window later (its one real
        // focus is shared by every test process) gives the focus back to it.
        window().getPeer()->handleFocusLoss();
        window().getPeer()->handleFocusGain();
        ASSERT_TRUE (dialog().hasKeyboardFocus (false));
    }

    // A click on a button of the dialog through the window's peer.
    void clickOn (juce::Component& component)
    {
        input->click (component, component.getLocalBounds().toFloat().getCentre());
    }

    // Clicks the choice button with the menu answer queued.
    void choose (QVLDrawableButton* button, int answer)
    {
        ASSERT_NE (button, nullptr);
        prompts.answerMenu (answer);
        clickOn (*button);
        ASSERT_EQ (prompts.getNumPendingAnswers(), 0);
    }

    // The list entry of a fixed category; -1 when it is left out.
    int entryOf (PreferencesDialog::Category category)
    {
        for (int i = 0; i < dialog().getNumCategories(); ++i)
            if (dialog().getPage (i) == dialog().findPage (category))
                return i;
        return -1;
    }

    PrefsWorkspaceContent& workspace()
    {
        return *dynamic_cast<PrefsWorkspaceContent*> (dialog().findPage (PreferencesDialog::workspace));
    }

    // A click on a painted button, its click message delivered.
    void clickAndDeliver (juce::Component& button)
    {
        clickOn (button);
        runTicks (1);
    }

    PrefsCacheContent& refreshPage()
    {
        return *dynamic_cast<PrefsCacheContent*> (dialog().findPage (PreferencesDialog::refresh));
    }

    bool refreshButtonsEnabled (bool enabled)
    {
        for (auto* button : { refreshPage().getPresetNamesButton(), refreshPage().getCabNamesButton(),
                              refreshPage().getBlockDefsButton() })
            if (button->isEnabled() != enabled)
                return false;
        return true;
    }

    // How often the operation stands in the device manager's run queue.
    int timesQueued (OperationId id)
    {
        auto* operation = &manager()->getOperation (id);
        int count = 0;
        for (auto* queued : manager()->getRunQueue())
            count += queued == operation ? 1 : 0;
        return count;
    }

    PrefsPromptsContent& options()
    {
        return *dynamic_cast<PrefsPromptsContent*> (dialog().findPage (PreferencesDialog::options));
    }

    static juce::String textOf (const QVLDrawableButton* button) { return PreferencesCategory::getButtonText (button); }

    // The texts of the last menu shown ("|" for a separator).
    juce::StringArray lastMenuTexts() const
    {
        juce::StringArray texts;
        const auto menu = prompts.getLastMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().isSeparator ? juce::String ("|") : it.getItem().text);
        return texts;
    }

    bool pagesEnabled()
    {
        auto* label = dialog().getCategoryLabel (0);
        return label->isEnabled() && general().getKnobModeButton()->isEnabled()
               && cabImport().getIrProcessingButton()->isEnabled();
    }

    bool pagesDisabled()
    {
        for (int i = 0; i < dialog().getNumCategories(); ++i)
            if (dialog().getCategoryLabel (i)->isEnabled())
                return false;
        for (auto* button : { general().getInputButton(), general().getOutputButton(), general().getKnobModeButton(),
                              general().getKnobRingButton(), general().getMouseWheelButton(),
                              general().getRefreshRateButton(), cabImport().getIrProcessingButton(),
                              cabImport().getIrOutputButton(), cabImport().getWavImportButton() })
            if (button->isEnabled())
                return false;
        return true;
    }
};
}

//==============================================================================
TEST_F (PreferencesDialogTest, TheFirstShowBuildsAndSelectsGeneralAndAnotherShowKeepsTheCategoryAndReloads)
{
    startConnected();
    EXPECT_EQ (dialog().getNumCategories(), 0);
    EXPECT_FALSE (dialog().isVisible());

    openPreferences();
    // The categories in their fixed order; one without a page is left out.
    juce::StringArray labels;
    for (int i = 0; i < dialog().getNumCategories(); ++i)
    {
        labels.add (dialog().getCategoryLabel (i)->getText());
        EXPECT_EQ (dialog().getCategoryLabel (i)->getName(), juce::String (i));
    }
    EXPECT_EQ (labels, juce::StringArray ({ "General", "Workspace", "Refresh", "Options", "Cabinet Import" }));
    const int cabEntry = entryOf (PreferencesDialog::cabinetImport);
    EXPECT_EQ (dialog().getSelectedCategory(), 0);
    EXPECT_TRUE (dialog().getPage (0)->isVisible());
    EXPECT_FALSE (dialog().getPage (cabEntry)->isVisible());
    EXPECT_EQ (dialog().getTitleLabel()->getBounds(), juce::Rectangle<int> (211, 220, 858, 36));
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "Preferences");
    EXPECT_EQ (dialog().getPage (0)->getBounds(), juce::Rectangle<int> (387, 294, 676, 412));
    EXPECT_TRUE (dialog().hasKeyboardFocus (false));
    EXPECT_EQ (window().getContent()->getOpenDialog(), &dialog());

    // A click on a category's label selects it.
    clickOn (*dialog().getCategoryLabel (cabEntry));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getSelectedCategory() == cabEntry; }));
    EXPECT_TRUE (dialog().getPage (cabEntry)->isVisible());
    EXPECT_FALSE (dialog().getPage (0)->isVisible());

    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());

    // Values changed elsewhere meanwhile are shown at the next opening.
    settings()->irProcessingMode = 1;
    settings()->knobTracking = 2;
    openPreferences();
    EXPECT_EQ (dialog().getSelectedCategory(), cabEntry);
    EXPECT_EQ (textOf (cabImport().getIrProcessingButton()), "None");
    EXPECT_EQ (textOf (general().getKnobModeButton()), "Circular Knob Mode");
}

TEST_F (PreferencesDialogTest, ArrowKeysStepThroughTheCategoriesAndWrap)
{
    startConnected();
    openPreferences();
    const int last = dialog().getNumCategories() - 1;

    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (dialog().getSelectedCategory(), last);
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dialog().getSelectedCategory(), 0);

    // With none selected, up gives the last and down index 1.
    dialog().getCategoryLabel (0)->setSelected (false);
    ASSERT_EQ (dialog().getSelectedCategory(), -1);
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (dialog().getSelectedCategory(), last);
    dialog().getCategoryLabel (last)->setSelected (false);
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dialog().getSelectedCategory(), 1);

    // Outside the list nothing changes: no page is hidden by an index
    // below it either.
    dialog().selectCategory (7);
    EXPECT_EQ (dialog().getSelectedCategory(), 1);
    dialog().selectCategory (-1);
    EXPECT_EQ (dialog().getSelectedCategory(), 1);
    EXPECT_TRUE (dialog().getPage (1)->isVisible());
}

TEST_F (PreferencesDialogTest, APressOnTheDimmedAreaOrTheCloseButtonClosesItAPressOnThePanelDoesNot)
{
    startConnected();
    openPreferences();

    input->click (dialog(), { 400.0f, 600.0f });
    EXPECT_TRUE (dialog().isVisible());
    input->click (dialog(), { 240.0f, 230.0f });
    EXPECT_TRUE (dialog().isVisible());

    input->click (dialog(), { 100.0f, 100.0f });
    EXPECT_FALSE (dialog().isVisible());

    openPreferences();
    ASSERT_NE (dialog().getCloseButton(), nullptr);
    clickOn (*dialog().getCloseButton());
    EXPECT_FALSE (dialog().isVisible());
}

TEST_F (PreferencesDialogTest, TheTitleBarButtonOpensIt)
{
    startConnected();
    auto* settingsButton = app->get().getQvlLookAndFeel().getSettingsButton();
    ASSERT_NE (settingsButton, nullptr);
    clickOn (*settingsButton);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getSelectedCategory(), 0);
}

//==============================================================================
TEST_F (PreferencesDialogTest, ASlowRefreshOfThePresetNamesDisablesThePagesUntilItsEndThenReloadsThem)
{
    startConnected();
    openPreferences();
    ASSERT_TRUE (pagesEnabled());
    unit->setReplyDelay (40);
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return pagesDisabled(); }, 10000));

    // The arrow keys still change the category; Reset Ports stays usable.
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dialog().getSelectedCategory(), 1);
    EXPECT_TRUE (general().getResetButton()->isEnabled());

    // A value changed meanwhile is shown once the refresh has ended.
    settings()->wavImportFormat = 1;
    unit->setReplyDelay (0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return pagesEnabled(); }, 60000));
    EXPECT_EQ (textOf (cabImport().getWavImportButton()), "Left Only");
}

TEST_F (PreferencesDialogTest, TheBeginAndEndOfTheDefinitionsQueryChangeNothing)
{
    startConnected();
    openPreferences();

    settings()->knobContrast = 1;
    for (int event : { 15, 16 })
    {
        manager()->postEvent (event, 0, 0);
        runTicks (3);
        EXPECT_TRUE (pagesEnabled()) << event;
        EXPECT_EQ (textOf (general().getKnobRingButton()), "High") << event;
    }

    // What the device manager's other operations send does act.
    manager()->postEvent (21, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return pagesDisabled(); }));
    manager()->postEvent (1, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return pagesEnabled(); }));
    EXPECT_EQ (textOf (general().getKnobRingButton()), "High");
    manager()->postEvent (22, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return textOf (general().getKnobRingButton()) == "Low"; }));
    EXPECT_EQ (textOf (general().getKnobRingButton()), "Low");
}

//==============================================================================
TEST_F (PreferencesDialogTest, ThePortMenuListsThePortsAndTheChoiceIsStoredAndOpened)
{
    startConnected();
    SilentEndpoint silent;
    ASSERT_TRUE (devices.addPortPair ("Zone " + juce::String ((int) ::getpid()) + " B", &silent));
    ASSERT_TRUE (devices.addPortPair ("Zone " + juce::String ((int) ::getpid()) + " C", &silent));
    transport()->refreshDeviceListsNow();
    juce::Array<MidiPortEntry> inputs, outputs;
    transport()->getInputList (inputs);
    transport()->getOutputList (outputs);
    ASSERT_EQ (inputs.size(), 3);
    ASSERT_EQ (outputs.size(), 3);
    juce::String expectedMenu ("<< none >>;|");
    for (const auto& port : inputs)
        expectedMenu << ";" << port.name;

    openPreferences();
    auto* inputButton = general().getInputButton();
    EXPECT_EQ (textOf (inputButton), portName);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return general().getInputCheck()->isVisible(); }));

    // Dismissed: nothing changes.
    prompts.clearShown();
    clickOn (*inputButton);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (lastMenuTexts().joinIntoString (";"), expectedMenu);
    EXPECT_EQ (settings()->midiIn, portName);
    EXPECT_EQ (textOf (inputButton), portName);
    EXPECT_TRUE (transport()->isInputOpen());

    // No port: the input closes and stays closed.
    choose (inputButton, -1);
    EXPECT_EQ (settings()->midiIn, "<< none >>");
    EXPECT_EQ (textOf (inputButton), "<< none >>");
    EXPECT_FALSE (transport()->isInputOpen());
    EXPECT_FALSE (general().getInputCheck()->isVisible());
    clock.advance (6000);
    runTicks (10);
    EXPECT_FALSE (transport()->isInputOpen());
    EXPECT_FALSE (devices.isInputOpen (portName));

    // The third port: its name stored and shown, its check mark once open.
    const auto third = inputs[2].name;
    ASSERT_NE (third, portName);
    choose (inputButton, 3);
    EXPECT_EQ (settings()->midiIn, third);
    EXPECT_EQ (textOf (inputButton), third);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return devices.isInputOpen (third); }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return general().getInputCheck()->isVisible(); }));

    // The output's menu lists the outputs.
    auto* outputButton = general().getOutputButton();
    choose (outputButton, 2);
    juce::String expectedOutputs ("<< none >>;|");
    for (const auto& port : outputs)
        expectedOutputs << ";" << port.name;
    EXPECT_EQ (lastMenuTexts().joinIntoString (";"), expectedOutputs);
    EXPECT_EQ (settings()->midiOut, outputs[1].name);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return devices.isOutputOpen (outputs[1].name); }));
}

TEST_F (PreferencesDialogTest, ResetPortsGoesBackToTheDefaultNamesEvenWhileThePageIsDisabled)
{
    startConnected();
    openPreferences();
    choose (general().getInputButton(), -1);
    choose (general().getOutputButton(), -1);
    ASSERT_FALSE (transport()->isInputOpen());
    ASSERT_FALSE (transport()->isOutputOpen());

    dialog().setAllPagesEnabled (false);
    clickOn (*general().getResetButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return settings()->midiIn == "Tarqon III"; }));
    EXPECT_EQ (settings()->midiOut, "Tarqon III");
    EXPECT_EQ (textOf (general().getInputButton()), "Tarqon III");
    EXPECT_EQ (textOf (general().getOutputButton()), "Tarqon III");
    // The default name finds the unit's ports.
    EXPECT_TRUE (devices.isInputOpen (portName));
    EXPECT_TRUE (devices.isOutputOpen (portName));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return general().getInputCheck()->isVisible()
                                                      && general().getOutputCheck()->isVisible(); }));
}

TEST_F (PreferencesDialogTest, AnEmptyPortSettingAsksForAPort)
{
    startConnected();
    settings()->midiIn.clear();
    settings()->midiOut.clear();
    openPreferences();
    EXPECT_EQ (textOf (general().getInputButton()), "Select an Input Port");
    EXPECT_EQ (textOf (general().getOutputButton()), "Select an Output Port");
}

//==============================================================================
TEST_F (PreferencesDialogTest, TheControlChoicesAreStoredAndTakeEffect)
{
    startConnected();
    openPreferences();
    ChangeCounter changes;
    dialog().addChangeListener (&changes);

    choose (general().getRefreshRateButton(), 3);
    EXPECT_EQ (settings()->refreshRate, 3);
    EXPECT_EQ (textOf (general().getRefreshRateButton()), "Slow");
    const std::array<juce::int32, 8> slow { 750, 500, 300, 99, 99, 1800, 300, 1500 };
    EXPECT_EQ (settings()->refreshIntervals, slow);
    runTicks (2);
    EXPECT_EQ (changes.count, 0);

    choose (general().getKnobModeButton(), 2);
    EXPECT_EQ (settings()->knobTracking, 2);
    EXPECT_EQ (textOf (general().getKnobModeButton()), "Circular Knob Mode");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return changes.count == 1; }));
    EXPECT_EQ (dialog().getChangeCode(), PreferencesDialog::knobMode);

    choose (general().getKnobRingButton(), 1);
    EXPECT_EQ (settings()->knobContrast, 1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return changes.count == 2; }));
    EXPECT_EQ (dialog().getChangeCode(), PreferencesDialog::knobRingBrightness);

    choose (general().getMouseWheelButton(), 3);
    EXPECT_EQ (settings()->mouseScrolling, 3);
    EXPECT_EQ (textOf (general().getMouseWheelButton()), "Disable mouse wheel/scroll action");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return changes.count == 3; }));
    EXPECT_EQ (dialog().getChangeCode(), PreferencesDialog::mouseWheelMode);
    EXPECT_EQ (lastMenuTexts(), juce::StringArray ({ "Default mouse wheel/scroll action ", "Reverse mouse wheel/scroll action",
                                                     "Disable mouse wheel/scroll action" }));

    // Dismissing a menu keeps the setting and the text, and says nothing.
    choose (general().getKnobModeButton(), 0);
    EXPECT_EQ (settings()->knobTracking, 2);
    EXPECT_EQ (textOf (general().getKnobModeButton()), "Circular Knob Mode");
    runTicks (2);
    EXPECT_EQ (changes.count, 3);
    dialog().removeChangeListener (&changes);
}

TEST_F (PreferencesDialogTest, TheCabinetImportChoicesAreStored)
{
    startConnected();
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::cabinetImport));

    choose (cabImport().getIrProcessingButton(), 3);
    EXPECT_EQ (settings()->irProcessingMode, 3);
    EXPECT_EQ (textOf (cabImport().getIrProcessingButton()), "Min Phase");
    EXPECT_EQ (lastMenuTexts(), juce::StringArray ({ "None", "Auto Trim", "Min Phase" }));

    choose (cabImport().getIrOutputButton(), 1);
    EXPECT_EQ (settings()->irOutputFormat, 1);
    EXPECT_EQ (textOf (cabImport().getIrOutputButton()), "Normal");

    choose (cabImport().getWavImportButton(), 2);
    EXPECT_EQ (settings()->wavImportFormat, 2);
    EXPECT_EQ (textOf (cabImport().getWavImportButton()), "Right Only");

    choose (cabImport().getWavImportButton(), 0);
    EXPECT_EQ (settings()->wavImportFormat, 2);
    EXPECT_EQ (textOf (cabImport().getWavImportButton()), "Right Only");
}

TEST_F (PreferencesDialogTest, ChoicesReachTheSettingsFileWhenTheProgramEnds)
{
    startConnected();
    openPreferences();
    choose (general().getRefreshRateButton(), 2);
    choose (general().getKnobRingButton(), 2);
    choose (general().getInputButton(), -1);
    dialog().selectCategory (entryOf (PreferencesDialog::cabinetImport));
    choose (cabImport().getIrOutputButton(), 1);
    // Closing the dialog undoes nothing.
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));

    app->get().shutdown();
    K3GlobalConfiguration reloaded;
    reloaded.load();
    EXPECT_EQ (reloaded.refreshRate, 2);
    EXPECT_EQ (reloaded.knobContrast, 2);
    EXPECT_EQ (reloaded.irOutputFormat, 1);
    EXPECT_EQ (reloaded.midiIn, "<< none >>");
    EXPECT_EQ (reloaded.midiOut, portName);
    app.reset();
}

//==============================================================================
// The Workspace page.
TEST_F (PreferencesDialogTest, TheWorkspaceBoxesShowTheFoldersAndCannotBeTypedInto)
{
    startConnected();
    settings()->snapshotsDir = "/music/snapshots";
    settings()->blocksDefsDir = "/music/library";
    settings()->templatesDir = "/music/templates";
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::workspace));
    auto& page = workspace();

    struct Row
    {
        juce::TextEditor* box;
        juce::String text;
    };
    for (const Row& row : { Row { page.getSnapshotEditBox(), "/music/snapshots" },
                            Row { page.getBlockLibEditBox(), "/music/library" },
                            Row { page.getTemplatesEditBox(), "/music/templates" },
                            Row { page.getSettingsEditBox(), settings()->effectDefsDir } })
    {
        ASSERT_NE (row.box, nullptr);
        EXPECT_EQ (row.box->getText(), row.text);
        EXPECT_TRUE (row.box->isReadOnly());
        EXPECT_FALSE (row.box->isCaretVisible());
        EXPECT_TRUE (row.box->isShowing());
    }

    // Keys typed into a box change nothing.
    auto* box = page.getSnapshotEditBox();
    box->grabKeyboardFocus();
    input->pressKey (juce::KeyPress ('x', 0, 'x'));
    input->pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (box->getText(), "/music/snapshots");
    EXPECT_EQ (settings()->snapshotsDir, "/music/snapshots");
    EXPECT_EQ (page.getBlockLibBrowse()->getTooltip(), "Choose the directory where Library entries will be stored");
}

TEST_F (PreferencesDialogTest, EachBrowseWritesItsFolderAndTheLibraryBrowseReloadsTheLibraryEveryTime)
{
    startConnected();
    settings()->snapshotsDir = "/music/snapshots";
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::workspace));
    auto& page = workspace();
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory);

    // Cancelled: nothing changes.
    clickAndDeliver (*page.getSnapshotsBrowse());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown().back().kind, ScriptedUserPrompts::Kind::folder);
    EXPECT_EQ (prompts.getShown().back().title, "Please choose the directory where Snapshots will be stored.");
    EXPECT_EQ (settings()->snapshotsDir, "/music/snapshots");
    EXPECT_EQ (page.getSnapshotEditBox()->getText(), "/music/snapshots");

    prompts.answerFile (root.getChildFile ("shots"));
    clickAndDeliver (*page.getSnapshotsBrowse());
    EXPECT_EQ (settings()->snapshotsDir, root.getChildFile ("shots").getFullPathName());
    EXPECT_EQ (page.getSnapshotEditBox()->getText(), settings()->snapshotsDir);

    prompts.answerFile (root.getChildFile ("templates"));
    clickAndDeliver (*page.getTemplatesBrowse());
    EXPECT_EQ (prompts.getShown().back().title,
               "Please choose the directory where Template Library entries will be stored.");
    EXPECT_EQ (settings()->templatesDir, root.getChildFile ("templates").getFullPathName());
    EXPECT_EQ (page.getTemplatesEditBox()->getText(), settings()->templatesDir);

    // "Library Load" begins with event 9.
    struct LoadEnds final : juce::ChangeListener
    {
        explicit LoadEnds (K3DeviceManager& m) : manager (m) { manager.addChangeListener (this); }
        ~LoadEnds() override { manager.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            count += manager.getEvent (nullptr, nullptr) == 9 ? 1 : 0;
        }
        K3DeviceManager& manager;
        int count = 0;
    } loadEnds (*manager());

    // A cancelled library choice does not reload the library.
    clickAndDeliver (*page.getBlockLibBrowse());
    EXPECT_EQ (prompts.getShown().back().title, "Please choose the directory where Library entries will be stored.");
    runTicks (5);
    EXPECT_EQ (timesQueued (OperationId::libraryLoad), 0);
    EXPECT_EQ (loadEnds.count, 0);

    // The same library folder twice reloads it twice.
    const auto library = root.getChildFile ("library");
    ASSERT_TRUE (library.createDirectory());
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE (round);
        prompts.answerFile (library);
        clickOn (*page.getBlockLibBrowse());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return loadEnds.count == round; }, 20000));
        EXPECT_EQ (settings()->blocksDefsDir, library.getFullPathName());
        EXPECT_EQ (page.getBlockLibEditBox()->getText(), library.getFullPathName());
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            return page.getBlockLibBrowse()->isEnabled() && timesQueued (OperationId::libraryLoad) == 0;
        }, 20000));
    }
    // One chooser per click (the library's own messages aside).
    int choosers = 0;
    for (const auto& shown : prompts.getShown())
        choosers += shown.kind == ScriptedUserPrompts::Kind::folder ? 1 : 0;
    EXPECT_EQ (choosers, 6);
}

TEST_F (PreferencesDialogTest, WithoutAStoredTitleTheChooserSaysChooseDirectory)
{
    startConnected();
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::workspace));
    // A text store that yields no text.
    app->get().getTextStore()->setTables (nullptr, nullptr);
    for (auto* button : { workspace().getSnapshotsBrowse(), workspace().getBlockLibBrowse(),
                          workspace().getTemplatesBrowse() })
        clickAndDeliver (*button);
    ASSERT_EQ (prompts.getShown().size(), 3u);
    for (const auto& shown : prompts.getShown())
        EXPECT_EQ (shown.title, "Choose Directory");
}

TEST_F (PreferencesDialogTest, ShowOpensAnExistingSettingsFolderAndNothingElse)
{
    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher (launcher);
    startConnected();
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::workspace));

    // A folder of this process only: tests run side by side.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("settings-show", "", false);
    ASSERT_TRUE (folder.createDirectory());
    settings()->effectDefsDir = folder.getFullPathName();
    clickAndDeliver (*workspace().getSettingsShow());
    auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::folder);
    EXPECT_EQ (calls[0].target, folder.getFullPathName());

    for (const juce::String& missing : { folder.getChildFile ("gone").getFullPathName(), juce::String(),
                                        juce::String ("relative/folder") })
    {
        settings()->effectDefsDir = missing;
        clickAndDeliver (*workspace().getSettingsShow());
    }
    EXPECT_EQ (launcher.getCalls().size(), 1u);
    EXPECT_TRUE (prompts.getShown().empty());
    folder.deleteRecursively();
}

TEST_F (PreferencesDialogTest, TheWorkspacePageLooksAsItsSkinSays)
{
    startConnected();
    settings()->blocksDefsDir = "/music/library";
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::workspace));
    auto shot = testsupport::takeSnapshot (dialog(), "preferences-workspace-page");
    const auto page = PreferencesDialog::pageArea.getPosition();

    for (auto* box : { workspace().getSnapshotEditBox(), workspace().getBlockLibEditBox(),
                       workspace().getTemplatesEditBox(), workspace().getSettingsEditBox() })
    {
        const auto b = box->getBounds() + page;
        // White inside, the grey outline at the edge.
        EXPECT_TRUE (shot.hasColourAt (b.getRight() - 8, b.getCentreY(), juce::Colours::white));
        EXPECT_TRUE (shot.hasColourAt (b.getX(), b.getCentreY(), juce::Colour (0xffb5b8bf), 24));
    }
    // The library path is written in the box in its dark text colour.
    const auto lib = workspace().getBlockLibEditBox()->getBounds() + page;
    EXPECT_GT (shot.countPixels (lib.withWidth (120), juce::Colour (0xff1e1f23), 40), 10);
    // The notes' text.
    EXPECT_GT (shot.countPixels (juce::Rectangle<int> (page.x + 10, page.y + 166 + 62, 656, 50),
                                 juce::Colour (0xff5a5d66), 30), 50);
}

//==============================================================================
// The Refresh page.
TEST_F (PreferencesDialogTest, TheRefreshPageShowsItsNotesFromTheTextStoreAndTheBubbleStyleFromTheSkin)
{
    startConnected();
    openPreferences();
    auto& page = refreshPage();
    struct Row
    {
        QVLLabelComponent* notes;
        const char* text;
    };
    for (const Row& row : { Row { page.getPresetNamesNotes(),
                                  "Select the Refresh button below to refresh all preset names from the Tarqon III." },
                            Row { page.getCabNamesNotes(), "Select the Refresh button below to refresh User and "
                                                           "Scratchpad Cab names from the Tarqon III." },
                            Row { page.getBlockDefsNotes(), "Select the Refresh button below to refresh the Block "
                                                            "Definitions and all Cab names from the Tarqon III." } })
    {
        ASSERT_NE (row.notes, nullptr);
        EXPECT_EQ (row.notes->getText(), row.text);
        const auto font = row.notes->getFont();
        EXPECT_EQ (row.notes->getWidth(), (int) std::ceil (font.getStringWidthFloat (juce::String (row.text) + "   ")));
    }
    EXPECT_TRUE (refreshButtonsEnabled (true));

    EXPECT_EQ (page.getBubbleTextColour(), juce::Colour (0xff222222));
    EXPECT_EQ (page.getBubbleBackgroundColour(), juce::Colour (0xffbbbbbb));
    EXPECT_EQ (page.getBubbleShowTime(), 2000);
    EXPECT_TRUE (page.getBubbleFont().isBold());
    EXPECT_FLOAT_EQ (page.getBubbleFont().getHeight(), 12.0f);
    EXPECT_EQ (page.getBubble().getParentComponent(), &page);
    EXPECT_FALSE (page.getBubble().isVisible());
}

TEST_F (PreferencesDialogTest, WithOnlyTheInputOpenTheRefreshButtonsAreDisabled)
{
    // The configured output does not exist: only the input opens.
    makeUnit();
    makeApplication();
    settings()->midiOut = "Nowhere";
    saveSettings();
    startApplication();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isInputOpen(); }, 10000));
    runTicks (3);
    ASSERT_FALSE (transport()->isOutputOpen());
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    openPreferences();
    EXPECT_TRUE (refreshButtonsEnabled (false));
    // An enabling event (a connection change) leaves them disabled.
    manager()->postEvent (1, 0, 0);
    runTicks (3);
    EXPECT_TRUE (refreshButtonsEnabled (false));
    EXPECT_TRUE (dialog().getCategoryLabel (0)->isEnabled());

    // A click on a disabled button queues nothing.
    dialog().selectCategory (entryOf (PreferencesDialog::refresh));
    clickOn (*refreshPage().getPresetNamesButton());
    runTicks (2);
    EXPECT_EQ (timesQueued (OperationId::refreshPresetNames), 0);
}

TEST_F (PreferencesDialogTest, RefreshingThePresetNamesDisablesTheButtonsUntilItEndsWithABubbleAtItsButton)
{
    startConnected();
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::refresh));
    auto& page = refreshPage();

    unit->setReplyDelay (40);
    clickOn (*page.getPresetNamesButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return timesQueued (OperationId::refreshPresetNames) == 1; }));
    // Its begin (event 19) disables the buttons, and the ticks' port
    // updates leave them so.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return refreshButtonsEnabled (false); }, 10000));
    runTicks (5);
    EXPECT_TRUE (refreshButtonsEnabled (false));
    // A second request while it runs is refused.
    page.getPresetNamesButton()->setEnabled (true);
    clickOn (*page.getPresetNamesButton());
    runTicks (2);
    EXPECT_EQ (timesQueued (OperationId::refreshPresetNames), 1);
    EXPECT_TRUE (page.getLastBubbleText().isEmpty());

    // Its end (event 20) enables them and confirms at the button.
    unit->setReplyDelay (0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page.getLastBubbleText().isNotEmpty(); }, 60000));
    EXPECT_EQ (page.getLastBubbleText(), "Preset names refreshed.");
    EXPECT_EQ (page.getLastBubbleTarget(), page.getPresetNamesButton());
    EXPECT_TRUE (refreshButtonsEnabled (true));
    ASSERT_TRUE (page.getBubble().isVisible());

    // The bubble as a person sees it: grey, pointing at the button.
    auto shot = testsupport::takeSnapshot (dialog(), "preferences-refresh-bubble");
    const auto bubble = page.getBubble().getBoundsInParent() + PreferencesDialog::pageArea.getPosition();
    const auto button = page.getPresetNamesButton()->getBoundsInParent() + PreferencesDialog::pageArea.getPosition();
    EXPECT_GT (shot.countPixels (bubble, juce::Colour (0xffbbbbbb), 4), bubble.getWidth() * bubble.getHeight() / 4);
    EXPECT_GT (shot.countPixels (bubble, juce::Colour (0xff222222), 40), 10);
    EXPECT_TRUE (bubble.expanded (2).intersects (button.expanded (16)));
}

TEST_F (PreferencesDialogTest, ADefinitionsQueryStartedElsewhereEndsWithItsBubble)
{
    startConnected();
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::refresh));
    auto& page = refreshPage();

    manager()->postEvent (15, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return refreshButtonsEnabled (false); }));
    manager()->postEvent (16, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] {
        return refreshButtonsEnabled (true) && page.getLastBubbleText() == "Block Definition file refreshed.";
    }));
    EXPECT_EQ (page.getLastBubbleText(), "Block Definition file refreshed.");
    EXPECT_EQ (page.getLastBubbleTarget(), page.getBlockDefsButton());

    // The end of a cab name refresh confirms at its own button.
    manager()->postEvent (22, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return page.getLastBubbleText() == "Cab names refreshed."; }));
    EXPECT_EQ (page.getLastBubbleText(), "Cab names refreshed.");
    EXPECT_EQ (page.getLastBubbleTarget(), page.getCabNamesButton());

    // The cab and definitions buttons queue their operations once each. An
    // operation leaves the queue when it ends, so the unit answers slowly
    // until the second press has been handled: the first refresh must still
    // be running then.
    unit->setReplyDelay (40);
    clickOn (*page.getCabNamesButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return timesQueued (OperationId::refreshCabinetNames) == 1; }));
    page.getCabNamesButton()->setEnabled (true);
    clickOn (*page.getCabNamesButton());
    runTicks (1);
    EXPECT_EQ (timesQueued (OperationId::refreshCabinetNames), 1);
    EXPECT_EQ (manager()->getOperation (OperationId::refreshCabinetNames).argument, -1);
    unit->setReplyDelay (0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return timesQueued (OperationId::refreshCabinetNames) == 0; }, 60000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return refreshButtonsEnabled (true); }, 10000));
    unit->setReplyDelay (40);
    clickOn (*page.getBlockDefsButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return timesQueued (OperationId::queryAllParamDefinitions) == 1; }));
    page.getBlockDefsButton()->setEnabled (true);
    clickOn (*page.getBlockDefsButton());
    runTicks (1);
    EXPECT_EQ (timesQueued (OperationId::queryAllParamDefinitions), 1);
    unit->setReplyDelay (0);
}

//==============================================================================
// The Options page.
namespace
{
// The check boxes of the product's skin, top to bottom, with their settings.
const char* const optionBoxNames[] = { "checkCheckForUpdate", "checkShowTooltips", "checkSearchNumberAndName",
                                       "checkPromptTMLoad", "checkPromptTMSave", "checkPromptEdited",
                                       "checkDefaultAllBanks", "checkPromptPkMlm", "checkDefaultAmpIdeal",
                                       "checkRefreshScratchpads", "checkReadPresetsAtStartup",
                                       "checkReadCabsAtStartup" };
}

TEST_F (PreferencesDialogTest, TheOptionsBoxesShowTheTextStoreAndTheSettingsAndFitTheirText)
{
    startConnected();
    settings()->promptEdited = true;
    settings()->checkForUpdate = false;
    settings()->readCabsAtStartup = false;
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::options));

    for (int i = 0; i < (int) std::size (optionBoxNames); ++i)
    {
        auto* box = options().getCheckBox (optionBoxNames[i]);
        ASSERT_NE (box, nullptr) << optionBoxNames[i];
        EXPECT_TRUE (box->isShowing());
        EXPECT_EQ (box->getX(), 26);
        EXPECT_EQ (box->getY(), i == 0 ? 8 : 43 + 32 * (i - 1));
        // Fitted to the text, not the skin's 600.
        EXPECT_LT (box->getWidth(), 600) << optionBoxNames[i];
        EXPECT_GT (box->getWidth(), 200) << optionBoxNames[i];
    }
    EXPECT_EQ (options().getCheckBox ("checkShowTooltips")->getButtonText(),
               "Show tooltips when the mouse hovers over buttons.");
    EXPECT_EQ (options().getCheckBox ("checkDefaultAmpIdeal")->getButtonText(),
               "Default the Amp block to \"Ideal\" upon initial view.");
    EXPECT_TRUE (options().getCheckBox ("checkPromptEdited")->getToggleState());
    EXPECT_FALSE (options().getCheckBox ("checkCheckForUpdate")->getToggleState());
    EXPECT_TRUE (options().getCheckBox ("checkDefaultAllBanks")->getToggleState());
    EXPECT_FALSE (options().getCheckBox ("checkReadCabsAtStartup")->getToggleState());

    // The skin leaves out the notes and three boxes.
    EXPECT_EQ (options().getGeneralNotes(), nullptr);
    EXPECT_EQ (options().getExportNotes(), nullptr);
    for (auto* name : { "checkExportStripGlobals", "checkSnapshotStripGlobals", "checkAllowMoreThanOneInstance" })
        EXPECT_EQ (options().getCheckBox (name), nullptr) << name;
}

TEST_F (PreferencesDialogTest, AClickOnAnOptionsBoxStoresItAndTheTooltipBoxSwitchesTheTooltipWindowAtOnce)
{
    startConnected();
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::options));
    auto* tooltips = options().getCheckBox ("checkShowTooltips");
    ASSERT_TRUE (tooltips->getToggleState());
    ASSERT_NE (app->get().getTooltipWindow(), nullptr);

    clickOn (*tooltips);
    EXPECT_FALSE (settings()->showTooltips);
    EXPECT_EQ (app->get().getTooltipWindow(), nullptr);

    clickOn (*tooltips);
    EXPECT_TRUE (settings()->showTooltips);
    ASSERT_NE (app->get().getTooltipWindow(), nullptr);
    EXPECT_EQ (app->get().getTooltipWindow()->getDelayMs(), 1250);

    // A start-up setting is stored and nothing starts in this run.
    const int queued = manager()->getRunQueue().size();
    const bool readPresets = settings()->readPresetsAtStartup;
    for (bool expected : { ! readPresets, readPresets })
    {
        clickOn (*options().getCheckBox ("checkReadPresetsAtStartup"));
        EXPECT_EQ (settings()->readPresetsAtStartup, expected);
        runTicks (3);
        EXPECT_EQ (manager()->getRunQueue().size(), queued);
    }

    struct Row
    {
        const char* name;
        bool K3GlobalConfiguration::*setting;
    };
    for (const Row& row : { Row { "checkPromptTMLoad", &K3GlobalConfiguration::promptManagerLoad },
                            Row { "checkPromptTMSave", &K3GlobalConfiguration::promptManagerSave },
                            Row { "checkSearchNumberAndName", &K3GlobalConfiguration::searchNumberAndName },
                            Row { "checkCheckForUpdate", &K3GlobalConfiguration::checkForUpdate },
                            Row { "checkPromptEdited", &K3GlobalConfiguration::promptEdited },
                            Row { "checkDefaultAllBanks", &K3GlobalConfiguration::defaultAllBanks },
                            Row { "checkPromptPkMlm", &K3GlobalConfiguration::promptPkMlm },
                            Row { "checkDefaultAmpIdeal", &K3GlobalConfiguration::defaultAmpIdeal },
                            Row { "checkRefreshScratchpads", &K3GlobalConfiguration::refreshScratchpads },
                            Row { "checkReadCabsAtStartup", &K3GlobalConfiguration::readCabsAtStartup } })
    {
        const bool before = settings()->*row.setting;
        clickOn (*options().getCheckBox (row.name));
        EXPECT_EQ (settings()->*row.setting, ! before) << row.name;
        EXPECT_EQ (options().getCheckBox (row.name)->getToggleState(), ! before) << row.name;
    }
    EXPECT_TRUE (settings()->showTooltips);
}

TEST_F (PreferencesDialogTest, TheOptionsPageLooksAsItsSkinSays)
{
    startConnected();
    settings()->promptEdited = false;
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::options));
    auto shot = testsupport::takeSnapshot (dialog(), "preferences-options-page");
    const auto page = PreferencesDialog::pageArea.getPosition();
    const juce::Colour content (PreferencesDialog::contentColour), text (0xff303030);

    for (auto* name : optionBoxNames)
    {
        SCOPED_TRACE (name);
        const auto box = options().getCheckBox (name)->getBounds() + page;
        // Text in the skin's colour inside the fitted width, nothing right of it.
        EXPECT_GT (shot.countPixels (box.withTrimmedLeft (24), text, 24), 10);
        EXPECT_EQ (shot.countPixels (juce::Rectangle<int> (box.getRight() + 4, box.getY(), 20, box.getHeight()), text, 24), 0);
        EXPECT_TRUE (shot.hasColourAt (box.getRight() + 10, box.getCentreY(), content));
    }
    // A ticked box is darker in its middle than an unticked one.
    const auto ticked = options().getCheckBox ("checkShowTooltips")->getBounds() + page;
    const auto unticked = options().getCheckBox ("checkPromptEdited")->getBounds() + page;
    EXPECT_GT (shot.countPixels (juce::Rectangle<int> (ticked.getX(), ticked.getY(), 20, ticked.getHeight()),
                                 juce::Colours::black, 60),
               shot.countPixels (juce::Rectangle<int> (unticked.getX(), unticked.getY(), 20, unticked.getHeight()),
                                 juce::Colours::black, 60));
}

TEST_F (PreferencesDialogTest, TheOptionsBoxesAreDisabledDuringInitialization)
{
    startConnected();
    openPreferences();
    auto allBoxes = [&] (bool enabled) {
        for (auto* name : optionBoxNames)
            if (options().getCheckBox (name)->isEnabled() != enabled)
                return false;
        return true;
    };
    ASSERT_TRUE (allBoxes (true));
    manager()->postEvent (7, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return allBoxes (false); }));
    manager()->postEvent (8, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return allBoxes (true); }));
}

TEST_F (PreferencesDialogTest, ASkinWithOnlySomeOptionsBoxesGivesOnlyThoseAndTheRestIsUntouched)
{
    startConnected();
    // The skin keeps two boxes and adds the notes and one box the product's
    // skin leaves out.
    auto* section = app->get().getSkinManager()->getRootElement()->getChildByName ("PreferencesPrompts");
    ASSERT_NE (section, nullptr);
    for (int i = section->getNumChildElements(); --i >= 0;)
    {
        const auto name = section->getChildElement (i)->getStringAttribute ("name");
        if (name != "checkShowTooltips" && name != "checkReadCabsAtStartup")
            section->removeChildElement (section->getChildElement (i), true);
    }
    auto* notes = section->createNewChildElement ("Widget");
    notes->setAttribute ("name", "generalNotes");
    notes->setAttribute ("bounds", "26,300,600,24");
    notes->setAttribute ("text", "skin text");
    auto* exportNotes = section->createNewChildElement ("Widget");
    exportNotes->setAttribute ("name", "notesExportStripGlobals");
    exportNotes->setAttribute ("bounds", "26,330,600,40");
    exportNotes->setAttribute ("string", "skin string");
    auto* strip = section->createNewChildElement ("Widget");
    strip->setAttribute ("name", "checkExportStripGlobals");
    strip->setAttribute ("bounds", "26,200,600,32");
    strip->setAttribute ("fontSize", "17");

    settings()->promptManagerLoad = false;
    openPreferences();
    dialog().selectCategory (entryOf (PreferencesDialog::options));

    for (auto* name : optionBoxNames)
        EXPECT_EQ (options().getCheckBox (name) != nullptr,
                   juce::String (name) == "checkShowTooltips" || juce::String (name) == "checkReadCabsAtStartup")
            << name;
    ASSERT_NE (options().getGeneralNotes(), nullptr);
    EXPECT_EQ (options().getGeneralNotes()->getText(),
               "De-select the checkboxes below to hide the associated prompts.");
    ASSERT_NE (options().getExportNotes(), nullptr);
    EXPECT_TRUE (options().getExportNotes()->getText().startsWith ("When selected, Global Blocks will be unlinked"));
    auto* stripBox = options().getCheckBox ("checkExportStripGlobals");
    ASSERT_NE (stripBox, nullptr);
    EXPECT_EQ (stripBox->getButtonText(), "Unlink Global Blocks when exporting presets.");
    clickOn (*stripBox);
    EXPECT_TRUE (settings()->exportStripGlobals);
    EXPECT_FALSE (settings()->promptManagerLoad);

    ASSERT_TRUE (stripBox->isEnabled());
    manager()->postEvent (7, 0, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! stripBox->isEnabled(); }));
}

//==============================================================================
TEST_F (PreferencesDialogTest, PauseIsRefusedWithABubbleWhileTheDialogIsOpen)
{
    startConnected();
    openPreferences();
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::F8Key)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return window().getContent()->getLastBubble().text
               == "Communications can only be paused from the Tarqon-Edit home screen.";
    }));
    runTicks (3);
    EXPECT_FALSE (transport()->isCommunicationPaused());
    EXPECT_FALSE (window().isPauseToggleRequested());
    EXPECT_TRUE (dialog().isVisible());
}

TEST_F (PreferencesDialogTest, ThePortsStateFollowsTheConnection)
{
    startConnected();
    openPreferences();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return general().getOutputCheck()->isVisible(); }));

    // The unit goes: the marks go with the ports, the dialog stays open.
    unit->unplug();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (200);
        return ! window().isConnected();
    }, 10000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! general().getInputCheck()->isVisible(); }, 10000));
    EXPECT_TRUE (dialog().isVisible());
}

//==============================================================================
TEST_F (PreferencesDialogTest, EachPageLooksAsItsSkinSays)
{
    startConnected();
    openPreferences();
    const juce::Colour dim (PreferencesDialog::dimColour), panel (PreferencesDialog::panelColour),
        content (PreferencesDialog::contentColour), selected (0xffa2c2f4);

    for (int category = 0; category < dialog().getNumCategories(); ++category)
    {
        dialog().selectCategory (category);
        const auto name = "preferences-" + dialog().getCategoryLabel (category)->getText().toLowerCase().replace (" ", "-");
        SCOPED_TRACE (name.toStdString());

        auto shot = testsupport::takeSnapshot (dialog(), name);
        EXPECT_TRUE (shot.hasColourAt (100, 100, dim));
        EXPECT_TRUE (shot.hasColourAt (1200, 900, dim));
        EXPECT_TRUE (shot.hasColourAt (240, 226, panel));
        EXPECT_TRUE (shot.hasColourAt (213, 700, content));
        EXPECT_TRUE (shot.hasColourAt (1066, 260, content));
        // The selected category's band, right of its text.
        const auto labelBounds = dialog().getCategoryLabel (category)->getBounds();
        EXPECT_TRUE (shot.hasColourAt (labelBounds.getRight() - 6, labelBounds.getCentreY(), selected));
        for (int other = 0; other < dialog().getNumCategories(); ++other)
            if (other != category)
            {
                const auto b = dialog().getCategoryLabel (other)->getBounds();
                EXPECT_TRUE (shot.lacksColourAt (b.getRight() - 6, b.getCentreY(), selected));
            }

        // The page as a person sees it in the window.
        testsupport::takeSnapshot (*window().getContent(), name + "-window");
    }

    // Disabled, the pages dim their buttons and the labels.
    dialog().selectCategory (0);
    dialog().setAllPagesEnabled (false);
    testsupport::takeSnapshot (dialog(), "preferences-general-disabled");
    EXPECT_LT (general().getKnobModeButton()->getAlpha(), 1.0f);
}

//==============================================================================
namespace
{
class PreferencesWithoutSkinTest : public testsupport::TempHomeTest
{
};
}

TEST_F (PreferencesWithoutSkinTest, WithoutItsSkinTheDialogIsAnEmptyPanelWhoseCategoryOperationsDoNothing)
{
    testsupport::TestApplication app;
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts (prompts);

    PreferencesDialog dialog;
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    dialog.ensureBuilt();
    EXPECT_EQ (dialog.getNumCategories(), 0);
    EXPECT_EQ (dialog.getTitleLabel(), nullptr);
    EXPECT_EQ (dialog.getCloseButton(), nullptr);
    dialog.stepCategory (true);
    dialog.selectCategory (0);
    EXPECT_EQ (dialog.getSelectedCategory(), -1);
    dialog.setAllPagesEnabled (false);
    dialog.refreshConnectionState();

    auto shot = testsupport::takeSnapshot (dialog, "preferences-without-skin");
    EXPECT_TRUE (shot.hasColourAt (100, 100, juce::Colour (PreferencesDialog::dimColour)));
    EXPECT_TRUE (shot.hasColourAt (240, 226, juce::Colour (PreferencesDialog::panelColour)));
    EXPECT_TRUE (shot.hasColourAt (600, 600, juce::Colour (PreferencesDialog::contentColour)));

    // A page's choice menu needs its button and the settings store: without
    // them no menu is shown and nothing is chosen.
    EXPECT_EQ (PreferencesCategory::showChoiceMenu (nullptr, PrefsCabImport::irProcessingChoices,
                                                    app->getConfiguration()), 0);
    QVLDrawableButton button ("choice", juce::DrawableButton::ImageRaw);
    EXPECT_EQ (PreferencesCategory::showChoiceMenu (&button, PrefsCabImport::irProcessingChoices, nullptr), 0);
    EXPECT_TRUE (prompts.getShown().empty());

    // An id no row holds leaves the text alone.
    PreferencesCategory::showChoice (&button, PrefsCabImport::irOutputChoices, 2);
    EXPECT_EQ (PreferencesCategory::getButtonText (&button), "Hyvona");
    PreferencesCategory::showChoice (&button, PrefsCabImport::irOutputChoices, 7);
    EXPECT_EQ (PreferencesCategory::getButtonText (&button), "Hyvona");
}
} // namespace preferencesdialogtest
