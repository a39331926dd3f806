// The updater dialog's device menu and model choice, its help links and the
// about text.

#include "updater/dialog/UpdaterDialogFixture.h"
#include "support/PortPassForTests.h"

#include "updater/dialog/qbMenuHeading.h"

#include <memory>
#include <vector>

namespace updatermenutest
{
namespace
{
// A device object that serves only the models given to it.
struct OtherDevice final : qbDevice
{
    SyxFileType classifyFile (const juce::MemoryBlock&, juce::String&) override { return syxUnrecognised; }
    bool prepareSend (const juce::String&, const juce::MemoryBlock&, SendPlan&) override { return false; }
    TarqonIIIBackupDialog* getBackupPanel() override { return nullptr; }
    void buildReceiveList() override {}
    SysExRequest* buildReceiveRequests (juce::String&, juce::String&, juce::String&, double&, bool&) override
    {
        return nullptr;
    }
};

struct MenuLine
{
    juce::String text;
    int id = 0;
    bool enabled = false, ticked = false, separator = false, heading = false;
};

std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuLine line;
        line.text = item.text;
        line.id = item.itemID;
        line.enabled = item.isEnabled;
        line.ticked = item.isTicked;
        line.separator = item.isSeparator;
        line.heading = dynamic_cast<qbMenuHeading*> (item.customComponent.get()) != nullptr;
        lines.push_back (line);
    }
    return lines;
}

juce::String describe (const std::vector<MenuLine>& lines)
{
    juce::StringArray parts;
    for (const auto& l : lines)
        parts.add (l.separator ? juce::String ("---")
                               : (l.heading ? "[" + l.text + "]" : l.text) + (l.ticked ? " *" : "")
                                     + (l.enabled ? "" : " (off)"));
    return parts.joinIntoString (" | ");
}

class UpdaterMenuTest : public updaterdialogtest::UpdaterDialogFixture
{
protected:
    std::vector<MenuLine> openMenu()
    {
        dialog->showDeviceMenu();
        return linesOf (prompts.getLastMenu());
    }
};
}

TEST_F (UpdaterMenuTest, TheDeviceMenuListsThisUnitTicked)
{
    openDialog();
    ASSERT_TRUE (waitIdentified());
    EXPECT_EQ (describe (openMenu()), "Tarqon III *");
    EXPECT_EQ (dialog->getDeviceCaption(), "Tarqon III");
    EXPECT_EQ (getCurrentModelByte(), 16);
}

TEST_F (UpdaterMenuTest, LegacyModelsFollowTheirHeadingAndTheAnyModelEntryOnlyInSendMode)
{
    OtherDevice other;
    auto descriptor = [] (int id, const char* name, bool legacy) {
        ModelDescriptor d;
        d.id = static_cast<uint8_t> (id);
        d.name = name;
        d.inputPortName = d.outputPortName = "nothing of that name";
        d.legacy = legacy;
        return d;
    };
    other.addModelDescriptor (descriptor (0, "Zero", false));
    other.addModelDescriptor (descriptor (200, "Old Unit", true));
    other.addModelDescriptor (descriptor (255, "Any Unit", false));
    openDialog();
    dialog->addDevice (&other);

    EXPECT_EQ (describe (openMenu()), "Tarqon III * | --- | [LEGACY] (off) | Old Unit | --- | Any Unit");
    const auto lines = openMenu();
    EXPECT_EQ (lines[2].id, -1);

    dialog->setSendMode (false);
    EXPECT_EQ (describe (openMenu()), "Tarqon III * | --- | [LEGACY] (off) | Old Unit");

    // Only legacy models: the heading comes first.
    closeDialog();
    OtherDevice legacyOnly;
    dialog = std::make_unique<QuorvelBotDialog> (manager->getTransport(), &skin(), &PortPassForTests::pass());
    legacyOnly.addModelDescriptor (descriptor (201, "Older Unit", true));
    dialog->addDevice (&legacyOnly);
    EXPECT_EQ (describe (openMenu()), "[LEGACY] (off) | Older Unit");
    closeDialog();
}

TEST_F (UpdaterMenuTest, ChoosingFromTheMenuSelectsTheModelAndCtrlClearsItsSkippedRelease)
{
    openDialog();
    ASSERT_TRUE (waitIdentified());
    dialog->setSkipEntry (16, 40, 2);
    dialog->setSkipEntry (17, 3, 1);

    // A plain choice keeps the skip list.
    dialog->setCtrlKeyReader ([] { return false; });
    prompts.answerMenu (16);
    dialog->showDeviceMenu();
    EXPECT_EQ (dialog->getModel().id, 16);
    EXPECT_EQ (dialog->indexOfSkipEntry (16), 0);
    EXPECT_FALSE (dialog->isForceFirmwareNotice());
    // The editor's ports are kept, by their exact names.
    EXPECT_EQ (dialog->getInputPortName(), portName);
    EXPECT_EQ (dialog->getOutputPortName(), portName);
    ASSERT_TRUE (waitIdentified());

    dialog->setCtrlKeyReader ([] { return true; });
    EXPECT_TRUE (dialog->selectModel (16));
    EXPECT_EQ (dialog->indexOfSkipEntry (16), -1);
    EXPECT_EQ (dialog->indexOfSkipEntry (17), 0);
    EXPECT_TRUE (dialog->isForceFirmwareNotice());

    // An unknown id leaves nothing chosen.
    EXPECT_FALSE (dialog->selectModel (99));
    EXPECT_EQ (dialog->getDevice(), nullptr);
    EXPECT_EQ (dialog->getModel().id, QuorvelBotDialog::noModel);
}

TEST_F (UpdaterMenuTest, TheDefaultModelOpensTheGivenPortsByTheirExactNames)
{
    openDialog (false);
    // A part of the name opens nothing.
    dialog->selectDefaultModel (portName.dropLastCharacters (1), portName.dropLastCharacters (1));
    EXPECT_FALSE (manager->getTransport()->isInputOpen());
    EXPECT_FALSE (manager->getTransport()->isOutputOpen());

    ASSERT_TRUE (dialog->selectDefaultModel (portName, portName));
    juce::String in, out;
    manager->getTransport()->getInputName (true, in);
    manager->getTransport()->getOutputName (true, out);
    EXPECT_EQ (in, portName);
    EXPECT_EQ (out, portName);
    EXPECT_EQ (dialog->getModel().id, 16);
    EXPECT_EQ (dialog->getDevice(), &device);
    EXPECT_FALSE (dialog->isBufferDelayVisible());
    ASSERT_TRUE (waitIdentified());
}

TEST_F (UpdaterMenuTest, TheSkipListIsStoredAndReadBack)
{
    openDialog (false);
    dialog->setSkipEntry (16, 20, 5);
    dialog->setSkipEntry (17, 3, 2);
    dialog->setSkipEntry (16, 21, 0);
    EXPECT_TRUE (dialog->isReleaseSkipped (16, 21, 0));
    EXPECT_TRUE (dialog->isReleaseSkipped (16, 20, 9));
    EXPECT_FALSE (dialog->isReleaseSkipped (16, 21, 1));
    EXPECT_FALSE (dialog->isReleaseSkipped (18, 1, 0));
    closeDialog();

    openDialog (false);
    ASSERT_EQ (dialog->getSkipList().size(), 2u);
    EXPECT_EQ (dialog->getSkipList()[0].major, 21);
    EXPECT_EQ (dialog->getSkipList()[1].model, 17);

    // Model 0 and pieces without three numbers are dropped.
    dialog->getUserSettings()->setValue ("SKIP_FW", "[16,20,5];[0,1,1];[17,3];[17,3,2];");
    dialog->loadSkipList();
    ASSERT_EQ (dialog->getSkipList().size(), 2u);
    EXPECT_EQ (dialog->getSkipList()[0].revision, 5);
    EXPECT_EQ (dialog->getSkipList()[1].model, 17);
}

TEST_F (UpdaterMenuTest, TheAboutTextCarriesTheYearAndTheUpdaterVersion)
{
    auto& clock = useManualClock();
    clock.setWallClock (juce::Time (2026, 4, 20, 12, 0).toMilliseconds());
    dialog = std::make_unique<QuorvelBotDialog> (manager->getTransport(), &skin(), &PortPassForTests::pass());
    const auto before = dialog->makeAboutText();
    EXPECT_TRUE (before.startsWith (juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 2026 ")))) << before;
    EXPECT_TRUE (before.contains ("Quorvel Audio"));
    EXPECT_TRUE (before.contains ("All rights reserved."));
    EXPECT_TRUE (before.endsWith ("1.15.3"));
    dialog->setUpdaterVersion();
    EXPECT_TRUE (dialog->makeAboutText().endsWith ("3.1.0"));
}

TEST_F (UpdaterMenuTest, HelpLinksOpenOnHttps)
{
    openDialog (false);
    using Link = QuorvelBotDialog::HelpLink;
    const std::pair<Link, const char*> links[] = { { Link::manual, "/downloads/quorvel-bot/Quorvel-Bot-Manual.pdf" },
                                                   { Link::video, "/watch" },
                                                   { Link::forum, "/forums/quorvel-bot.76/" },
                                                   { Link::support, "/support.php" } };
    for (const auto& [link, path] : links)
    {
        dialog->openHelpLink (link);
        const auto call = launcher.getCalls().back();
        EXPECT_EQ (call.kind, RecordingLauncher::Kind::url);
        EXPECT_TRUE (call.accepted);
        const juce::URL url (call.target);
        EXPECT_EQ (url.getScheme(), "https") << call.target;
        EXPECT_TRUE (url.getDomain().endsWith ("quorvel-audio.example")) << call.target;
        EXPECT_TRUE (call.target.contains (path)) << call.target;
    }
    EXPECT_TRUE (launcher.getCalls()[1].target.contains ("?v="));
}
}

namespace updatermenutest
{
// Inside the editor, choosing the unit from the device menu keeps the
// editor's ports open as they are: another port whose name also holds the
// model's name is not taken.
TEST_F (UpdaterMenuTest, ChoosingTheUnitAgainKeepsTheEditorsPorts)
{
    openDialog();
    ASSERT_TRUE (waitIdentified());
    auto* transport = manager->getTransport();
    prompts.answerMenu (16);
    dialog->showDeviceMenu();
    EXPECT_EQ (dialog->getModel().id, 16);
    EXPECT_EQ (dialog->getDevice(), &device);
    juce::String in, out;
    transport->getInputName (true, in);
    transport->getOutputName (true, out);
    EXPECT_EQ (in, portName);
    EXPECT_EQ (out, portName);
    EXPECT_EQ (dialog->getInputPortName(), portName) << "not reopened by the model's name";
    EXPECT_EQ (dialog->getOutputPortName(), portName);
    EXPECT_TRUE (transport->isInputOpen());
    EXPECT_TRUE (transport->isOutputOpen());
    ASSERT_TRUE (waitIdentified());
}
}
