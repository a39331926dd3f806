// The Tarqon III's backup panel over a test updater window: the widgets of
// each kind of unit, the choices and their checks, the selection it hands to
// the device object, and how it looks.

#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "updater/device/SheetScript.h"
#include "updater/device/TarqonIIIBackupDialog.h"
#include "updater/device/TarqonIIIDevice.h"
#include "widgets/QVLSpinControl.h"
#include "widgets/RectTextButton.h"

#include <algorithm>
#include <memory>

namespace tarqoniiibackuppaneltest
{
namespace
{
using sheetscript::SheetScript;

FirmwareVersion versionOf (uint32_t major, uint32_t minor = 0)
{
    FirmwareVersion v;
    v.major = major;
    v.minor = minor;
    v.model = 16;
    return v;
}

DeviceInfo infoOf (uint16_t word)
{
    DeviceInfo i;
    i.presetCount = word;
    return i;
}

const juce::String enDash = juce::String::charToString (0x2013);

struct TarqonIIIBackupPanelTest : ::testing::Test
{
    // The panel as the device object makes it, shown over the host.
    TarqonIIIBackupDialog& show (uint32_t major, uint16_t memoryWord, uint32_t minor = 0, int offset = 0)
    {
        device.setDeviceInfo (16, versionOf (major, minor), infoOf (memoryWord));
        device.createPanels (updaterpanelstest::KeptUpdaterSkin::get());
        auto& panel = *device.getBackupPanel();
        panel.setNumberingOffset (offset);
        panel.setDeviceInfo (versionOf (major, minor), infoOf (memoryWord));
        presentOnUpdaterHost (&panel, true);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return panel.isShowing(); }));
        return panel;
    }

    void TearDown() override
    {
        if (auto* panel = device.getBackupPanel())
            presentOnUpdaterHost (panel, false);
    }

    void click (juce::Component& c) { host.window.click (c, c.getLocalBounds().getCentre().toFloat()); }
    // Presses the spin's number field, as a person starting to type there.
    void pressField (QVLSpinControl& spin) { host.window.click (spin, { 46.0f, 13.0f }); }

    // Presses OK, answers the message sheet that follows (when one is
    // expected) and gives its text.
    juce::String okMessage (TarqonIIIBackupDialog& panel)
    {
        SheetScript script (host);
        script.then ([&] (qbSheet& s) { script.clickPrimary (s); });
        script.start();
        EXPECT_FALSE (panel.okPressed());
        EXPECT_TRUE (script.finished());
        if (script.getSheetTexts().isEmpty())
            return {};
        return script.getSheetTexts()[0];
    }

    updaterpanelstest::ScopedHost host;
    TarqonIIIDevice device;
};

bool visibleAndOn (TarqonIIIBackupDialog& panel, const char* name)
{
    auto* t = panel.getToggle (name);
    return t != nullptr && t->isVisible() && t->getToggleState();
}
}

//==============================================================================
TEST_F (TarqonIIIBackupPanelTest, AMarkIWithNamHidesWhatItLacks)
{
    auto& panel = show (33, 512);
    EXPECT_EQ (panel.getSectionName(), "TarqonIIIBackupSkin-markI-NAM");
    for (auto* name : { "PresetBankEToggle", "PresetBankHToggle", "CabBankPNToggle", "CabBank2Toggle" })
    {
        SCOPED_TRACE (name);
        ASSERT_NE (panel.getToggle (name), nullptr);
        EXPECT_FALSE (panel.getToggle (name)->isVisible());
        EXPECT_FALSE (panel.getToggle (name)->getToggleState());
    }
    for (auto* name : { "BackUpAllToggle", "PresetBankAToggle", "PresetBankDToggle", "CabBank1Toggle", "NamBankToggle", "SystemToggle" })
        EXPECT_TRUE (visibleAndOn (panel, name)) << name;

    auto* combo = panel.getCabBankCombo();
    ASSERT_NE (combo, nullptr);
    ASSERT_EQ (combo->getNumItems(), 1);
    EXPECT_EQ (combo->getItemText (0), "USER 1");
    for (auto mode : { 0, 1, 2, 3 })
    {
        panel.selectMode (mode == 0, mode == 1, mode == 2, mode == 3);
        EXPECT_FALSE (combo->isVisible()) << mode;
    }
    ASSERT_NE (panel.getNamSpin(), nullptr);
    EXPECT_EQ (panel.getNamSpin()->getMinimum(), 1);
    EXPECT_EQ (panel.getNamSpin()->getMaximum(), 128);

    // Select All and Invert keep the hidden items off.
    panel.setAllItems (1);
    EXPECT_FALSE (panel.getToggle ("PresetBankEToggle")->getToggleState());
    EXPECT_FALSE (panel.getToggle ("CabBankPNToggle")->getToggleState());
    panel.setAllItems (0);
    panel.setAllItems (-1);
    EXPECT_FALSE (panel.getToggle ("PresetBankFToggle")->getToggleState());
    EXPECT_TRUE (panel.getToggle ("PresetBankBToggle")->getToggleState());

    // Without NAM the plain section, and no NAM toggles at all.
    auto& older = show (22, 512);
    EXPECT_EQ (older.getSectionName(), "TarqonIIIBackupSkin");
    EXPECT_EQ (older.getToggle ("NamBankToggle"), nullptr);
    EXPECT_EQ (older.getToggle ("NamToggle"), nullptr);
    EXPECT_TRUE (visibleAndOn (older, "CabBank2Toggle"));
}

TEST_F (TarqonIIIBackupPanelTest, AMarkIIOffersThreeCabBanksAndThePlenaraBankLimitsTheSlot)
{
    auto& panel = show (33, 1024);
    EXPECT_EQ (panel.getSectionName(), "TarqonIIIBackupSkin-markII-NAM");
    auto* combo = panel.getCabBankCombo();
    ASSERT_EQ (combo->getNumItems(), 3);
    EXPECT_EQ (combo->getItemText (0), "USER 1");
    EXPECT_EQ (combo->getItemText (1), "USER 2");
    EXPECT_EQ (combo->getItemText (2), "USER 3 (PN)");
    EXPECT_EQ (combo->getItemId (2), 6);
    EXPECT_EQ (panel.getNamSpin()->getMaximum(), 256);

    click (*panel.getToggle ("UserCabToggle"));
    auto* spin = panel.getCabSlotSpin();
    EXPECT_TRUE (spin->isVisible());
    EXPECT_TRUE (spin->isControlEnabled());
    EXPECT_EQ (spin->getX(), 441);
    EXPECT_EQ (combo->getX(), 309);
    EXPECT_EQ (spin->getY() + 13, panel.getToggle ("UserCabToggle")->getY() + 11) << "centred on the option";

    // Slot 100, then the Plenara bank: the spin shows 0 and OK is refused.
    spin->showValue (100);
    combo->setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (spin->getMaximum(), 64);
    EXPECT_EQ (spin->getValue(), 0);
    EXPECT_EQ (okMessage (panel), "Please enter a valid user cab number between 1 and 64");
    spin->showValue (64);
    EXPECT_TRUE (panel.okPressed());
    const auto s = panel.collectSelection();
    EXPECT_TRUE (s.singleCab);
    EXPECT_EQ (s.cabLocation, 6 * 1024 + 64);
}

TEST_F (TarqonIIIBackupPanelTest, TheNumberingOffsetShiftsTheBankLabelsAndThePresetRange)
{
    auto& panel = show (33, 1024, 0, 1);
    EXPECT_EQ (panel.getToggle ("PresetBankAToggle")->getButtonText(), "Preset Bank A (001" + enDash + "128)");
    EXPECT_EQ (panel.getToggle ("PresetBankHToggle")->getButtonText(), "Preset Bank H (897" + enDash + "1024)");
    EXPECT_EQ (panel.getPresetSpin()->getMinimum(), 1);
    EXPECT_EQ (panel.getPresetSpin()->getMaximum(), 1024);
    EXPECT_EQ (panel.getPresetSpin()->getValue(), 1) << "a value outside the range becomes its minimum";

    auto& plain = show (33, 512);
    EXPECT_EQ (plain.getToggle ("PresetBankAToggle")->getButtonText(), "Preset Bank A (000" + enDash + "127)");
    EXPECT_EQ (plain.getPresetSpin()->getMaximum(), 511);
    EXPECT_GT (plain.getToggle ("PresetBankAToggle")->getWidth(), 150) << "sized to its new text";
}

TEST_F (TarqonIIIBackupPanelTest, OkNeedsAtLeastOneItem)
{
    auto& panel = show (33, 1024);
    click (*panel.getDeselectAllButton());
    EXPECT_EQ (okMessage (panel), "Select at least one item to back up.");

    click (*panel.getSelectAllButton());
    EXPECT_TRUE (visibleAndOn (panel, "PresetBankHToggle"));
    click (*panel.getInvertButton());
    EXPECT_FALSE (panel.getToggle ("PresetBankAToggle")->getToggleState());
    EXPECT_EQ (okMessage (panel), "Select at least one item to back up.");

    // A listener hears nothing while OK is refused, and acceptance after.
    struct Listener : qbPanel::Listener
    {
        void panelAccepted() override { ++accepted; }
        void panelDeclined() override { ++declined; }
        int accepted = 0, declined = 0;
    } listener;
    panel.setListener (&listener);
    click (*panel.getToggle ("SystemToggle"));
    click (*panel.getOkButton());
    click (*panel.getCancelButton());
    EXPECT_EQ (listener.accepted, 1);
    EXPECT_EQ (listener.declined, 1);

    // Return and Escape on the panel (Return on a focused option presses
    // that option, as on any button).
    panel.grabKeyboardFocus();
    EXPECT_TRUE (host.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (host.window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (listener.accepted, 2);
    EXPECT_EQ (listener.declined, 2);
    panel.setListener (nullptr);
}

TEST_F (TarqonIIIBackupPanelTest, APresetOutsideTheRangeIsRefusedWithTheFocusInItsField)
{
    auto& panel = show (33, 512);
    auto* spin = panel.getPresetSpin();
    EXPECT_FALSE (spin->isVisible());
    click (*panel.getToggle ("PresetToggle"));
    EXPECT_TRUE (spin->isVisible());
    EXPECT_TRUE (spin->isControlEnabled());
    EXPECT_TRUE (spin->getEditor().hasKeyboardFocus (false)) << "the focus goes to the active choice";
    EXPECT_FALSE (panel.getToggle ("BackUpAllToggle")->getToggleState());
    EXPECT_TRUE (panel.getToggle ("PresetCurrentToggle")->isVisible());
    EXPECT_FALSE (panel.getSelectAllButton()->isEnabled());
    EXPECT_FALSE (panel.getToggle ("PresetBankAToggle")->isEnabled());

    spin->showValue (600);
    EXPECT_EQ (okMessage (panel), "Please enter a valid preset number between 0 and 511");
    EXPECT_TRUE (spin->getEditor().hasKeyboardFocus (false));

    spin->showValue (511);
    EXPECT_TRUE (panel.okPressed());
    auto s = panel.collectSelection();
    EXPECT_TRUE (s.singlePreset);
    EXPECT_EQ (s.presetNumber, 511);
    EXPECT_FALSE (s.banks[0]);

    // The edit buffer instead of a numbered preset.
    click (*panel.getToggle ("PresetCurrentToggle"));
    EXPECT_FALSE (spin->isControlEnabled());
    s = panel.collectSelection();
    EXPECT_TRUE (s.editBuffer);
    EXPECT_FALSE (s.singlePreset);
    // A press on the spin takes the numbered preset again.
    pressField (*spin);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! panel.getToggle ("PresetCurrentToggle")->getToggleState(); }));
    EXPECT_TRUE (spin->isControlEnabled());
}

TEST_F (TarqonIIIBackupPanelTest, APressOnTheDisabledBankDropDownChoosesTheSingleCab)
{
    auto& panel = show (33, 1024);
    auto* combo = panel.getCabBankCombo();
    ASSERT_TRUE (combo->isShowing());
    EXPECT_FALSE (combo->isEnabled());
    EXPECT_FALSE (panel.getCabSlotSpin()->isVisible());
    click (*combo);
    EXPECT_TRUE (panel.getToggle ("UserCabToggle")->getToggleState());
    EXPECT_TRUE (combo->isEnabled());
    EXPECT_TRUE (panel.getCabSlotSpin()->isVisible());

    combo->setSelectedId (3, juce::sendNotificationSync);
    panel.getCabSlotSpin()->showValue (17);
    const auto s = panel.collectSelection();
    EXPECT_TRUE (s.singleCab);
    EXPECT_EQ (s.cabLocation, 3 * 1024 + 17);

    // The single NAM model.
    click (*panel.getToggle ("NamToggle"));
    EXPECT_TRUE (panel.getNamSpin()->isControlEnabled());
    EXPECT_FALSE (panel.getCabSlotSpin()->isVisible());
    EXPECT_FALSE (combo->isEnabled());
    EXPECT_FALSE (panel.getToggle ("UserCabToggle")->getToggleState());
    panel.getNamSpin()->showValue (200);
    EXPECT_EQ (panel.collectSelection().namSlot, 200);
    EXPECT_TRUE (panel.collectSelection().singleNam);
    panel.getNamSpin()->showValue (257);
    EXPECT_EQ (okMessage (panel), "Please enter a valid NAM model number between 1 and 256");
}

TEST_F (TarqonIIIBackupPanelTest, TheSystemNeedsFirmware109)
{
    struct Case
    {
        uint32_t major, minor;
        bool refused;
    };
    for (const auto& c : { Case { 1, 8, true }, Case { 0, 50, true }, Case { 1, 9, false }, Case { 2, 0, false },
                           Case { 0x41, 8, true } })
    {
        SCOPED_TRACE (juce::String (c.major) + "." + juce::String (c.minor));
        auto& panel = show (c.major, 512, c.minor);
        if (c.refused)
            EXPECT_EQ (okMessage (panel),
                       "Backup of the System Memory is only available for Tarqon III firmware 1.09 and greater.");
        else
            EXPECT_TRUE (panel.okPressed());
    }
}

TEST_F (TarqonIIIBackupPanelTest, TheSelectionGoesToTheDeviceObjectsReceiveQueue)
{
    auto& panel = show (33, 1024);
    click (*panel.getToggle ("PresetBankBToggle"));
    click (*panel.getToggle ("CabBank2Toggle"));
    auto s = panel.collectSelection();
    EXPECT_TRUE (s.banks[0]);
    EXPECT_FALSE (s.banks[1]);
    EXPECT_TRUE (s.banks[7]);
    EXPECT_TRUE (s.cabBank1);
    EXPECT_FALSE (s.cabBank2);
    EXPECT_TRUE (s.cabBankPN);
    EXPECT_TRUE (s.namBank);
    EXPECT_TRUE (s.system);
    EXPECT_FALSE (s.singlePreset || s.singleCab || s.singleNam || s.editBuffer);

    device.buildReceiveList();
    const auto& queue = device.getReceiveQueue();
    EXPECT_EQ (std::count (queue.begin(), queue.end(), receivePresetBankA + 1), 0);
    EXPECT_EQ (std::count (queue.begin(), queue.end(), receiveUserCabBank2), 0);
    EXPECT_EQ (std::count (queue.begin(), queue.end(), receiveNamBank), 1);
    EXPECT_EQ (queue.size(), 7u + 1 + 1 + 1 + 1);
}

//==============================================================================
TEST_F (TarqonIIIBackupPanelTest, SnapshotsOfTheMarkIAndMarkIIPanels)
{
    const auto matches = [] (juce::Colour a, juce::Colour b, int tolerance = 12) {
        return testsupport::coloursMatch (a, b, tolerance);
    };
    {
        auto& panel = show (33, 512);
        const auto shot = testsupport::takeSnapshot (host.host, "updater-backup-mark1");
        const auto at = [&] (int x, int y) { return shot.pixelAt (229 + x, 8 + y); };
        EXPECT_TRUE (matches (at (300, panel.getBottomDividerY()), juce::Colour (0xff2d2d2d), 4)) << "bottom divider";
        ASSERT_GE (panel.getTopDividerY(), 0);
        EXPECT_TRUE (matches (at (300, panel.getTopDividerY()), juce::Colour (0xff2d2d2d), 4)) << "top divider";
        EXPECT_TRUE (matches (at (300, panel.getTopDividerY() + 3), updaterpanelstest::hostColour, 4));
        const auto bankA = panel.getToggle ("PresetBankAToggle")->getBounds().translated (229, 8);
        EXPECT_GT (shot.countPixels (bankA.withTrimmedLeft (22), juce::Colour (0xffd2d2d2), 40), 20) << "option text";
        const auto description = panel.getSystemDescription()->getBounds().translated (229, 8);
        EXPECT_GT (shot.countPixels (description, juce::Colour (0xff8c8c8c), 30), 30) << "system description";
        const auto ok = panel.getOkButton()->getBounds().translated (229, 8);
        EXPECT_GT (shot.countPixels (ok, juce::Colour (0xff28614c), 6), 500) << "OK face";
        // Nothing right of the panel's content area.
        EXPECT_EQ (shot.countPixels ({ 229 + 590, 8, 20, 500 }, juce::Colour (0xffd2d2d2), 40), 0);
    }
    {
        auto& panel = show (33, 1024);
        click (*panel.getToggle ("UserCabToggle"));
        panel.getCabBankCombo()->setSelectedId (3, juce::sendNotificationSync);
        const auto shot = testsupport::takeSnapshot (host.host, "updater-backup-mark2");
        const auto combo = panel.getCabBankCombo()->getBounds().translated (229, 8);
        EXPECT_TRUE (matches (shot.pixelAt (combo.getX() + 6, combo.getY() + 20), juce::Colour (0xff0c0c0c), 6)) << "drop-down field";
        EXPECT_GT (shot.countPixels (combo, juce::Colours::white, 40), 15) << "USER 2";
        const auto bankH = panel.getToggle ("PresetBankHToggle")->getBounds().translated (229, 8);
        EXPECT_GT (shot.countPixels (bankH, juce::Colour (0xff5a5a5a), 60), 10) << "disabled options drawn dimmed";
        EXPECT_LT (panel.getToggle ("NamToggle")->getBottom(), panel.getBottomDividerY()) << "every row above the buttons";
        EXPECT_LT (panel.getNamSpin()->getBottom(), panel.getBottomDividerY());
    }
}
}
