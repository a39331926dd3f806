#include "updater/dialog/QuorvelBotDialog.h"
#include "controls/UnitPlace.h"
#include "updater/dialog/qbMenuHeading.h"

#include "device/link/MidiProcessing.h"
#include "device/link/SysExMessage.h"
#include "platform/Launcher.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "widgets/RectTextButton.h"

// The device menu and the model choice, the help links and the about text.

namespace quorvelbotmenu
{
// The maker's site and forum, and the public video site.
constexpr const char* makerHost = "https://quorvel-audio.example";
constexpr const char* forumHost = "https://forum.quorvel-audio.example";
constexpr const char* videoHost = "https://video.quorvel-audio.example";
constexpr const char* videoId = "qb-updater-tour";
constexpr int legacyHeadingHeight = 20;
}

qbMenuHeading::qbMenuHeading (const juce::String& name, int height)
    : juce::PopupMenu::CustomComponent (false), idealHeight (height)
{
    setName (name);
}

void qbMenuHeading::paint (juce::Graphics& g)
{
    getLookAndFeel().drawPopupMenuSectionHeader (g, getLocalBounds(), getName());
}

void qbMenuHeading::getIdealSize (int& idealWidth, int& height)
{
    idealWidth = 50;
    height = idealHeight;
}

//==============================================================================
void QuorvelBotDialog::showDeviceMenu()
{
    using namespace quorvelbotmenu;
    const int current = device != nullptr ? model.id : 0;
    juce::PopupMenu menu;
    const ModelDescriptor* anyModel = nullptr;
    int items = 0;

    for (const bool legacyPass : { false, true })
    {
        bool headingAdded = false;
        for (const auto& d : models)
        {
            if (d.legacy != legacyPass || d.id == 0)
                continue;
            if (d.id == 255)
            {
                if (sendMode)
                    anyModel = &d;
                continue;
            }
            if (legacyPass && ! headingAdded)
            {
                if (items > 0)
                    menu.addSeparator();
                juce::PopupMenu::Item heading ("LEGACY");
                heading.itemID = -1;
                heading.isEnabled = false;
                heading.customComponent = new qbMenuHeading ("LEGACY", legacyHeadingHeight);
                menu.addItem (std::move (heading));
                headingAdded = true;
            }
            menu.addItem (d.id, d.name, true, d.id == current);
            ++items;
        }
    }
    if (anyModel != nullptr)
    {
        menu.addSeparator();
        menu.addItem (anyModel->id, anyModel->name, true, anyModel->id == current);
    }

    // The menu drops down from the device drop-down, at least as wide as
    // it, in the updater's own look (the "LEGACY" heading included).
    menu.setLookAndFeel (&getLookAndFeel());
    auto options = juce::PopupMenu::Options().withMaximumNumColumns (1);
    if (ddDevice != nullptr)
        options = options.withTargetComponent (ddDevice.get()).withMinimumWidth (ddDevice->getWidth());
    // The updater's menu: the updater checks the unit it began with itself.
    const auto bound = PromptPlace::unitIndependent();
    const auto result = UserPrompts::get().showMenu (menu, options);
    if (result != 0)
        selectModel (result);
}

bool QuorvelBotDialog::selectModel (int modelId)
{
    const auto index = indexOfModelRecord (modelId);
    // Inside the editor, with the editor's own ports open by their exact
    // names, choosing the unit again keeps those ports: reopening by the
    // model's name could take another port holding that name.
    const bool keepEditorPorts = index >= 0 && ! portsSelectable && inputExactName && outputExactName
                                 && models[(size_t) index].id == model.id;
    if (keepEditorPorts)
    {
        clearFileAndTransferState();
        device = nullptr;
    }
    else
    {
        resetPorts (true);
    }
    if (index < 0)
        return false;

    model = models[(size_t) index];
    deviceCaption = model.name;
    if (! keepEditorPorts)
    {
        setInputPort (model.inputPortName);
        setOutputPort (model.outputPortName);
    }
    setCurrentModelByte (model.id);
    bufferDelayMs = model.bufferDelayMs;
    bufferDelayVisible = model.showsBufferDelay;

    device = findDeviceForModel (model.id);
    if (device != nullptr && engineTransport != nullptr)
    {
        // The serial baud rate and byte counting belong to devices on a
        // serial port; the transport's settings are left as they are.
        if (device->usesSerialPort())
            engineTransport->setCommPortBaudRate (device->serialBaudRate());
    }

    if (ctrlKeyReader && ctrlKeyReader())
    {
        removeSkipEntry (model.id);
        forceFirmwareNotice = true;
    }
    return true;
}

bool QuorvelBotDialog::selectDefaultModel (const juce::String& inputName, const juce::String& outputName)
{
    resetPorts (true);
    const auto index = indexOfModelRecord (defaultModel);
    if (index < 0)
        return false;

    model = models[(size_t) index];
    deviceCaption = model.name;
    setCurrentModelByte (model.id);
    bufferDelayMs = model.bufferDelayMs;
    bufferDelayVisible = model.showsBufferDelay;
    device = findDeviceForModel (model.id);
    if (device != nullptr && engineTransport != nullptr && device->usesSerialPort())
        engineTransport->setCommPortBaudRate (device->serialBaudRate());

    openPorts (inputName, outputName);

    if (ctrlKeyReader && ctrlKeyReader())
    {
        removeSkipEntry (model.id);
        forceFirmwareNotice = true;
    }
    return true;
}

//==============================================================================
juce::String QuorvelBotDialog::makeAboutText() const
{
    const juce::Time now (ProgramClock::wallClockReading());
    juce::String text;
    text << juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) << now.getYear()
         << " Quorvel Audio. All rights reserved. Quorvel-Bot v" << versionMajor << "." << versionMinor << "."
         << versionPatch;
    return text;
}

void QuorvelBotDialog::setUpdaterVersion()
{
    updaterVersionSet = true;
    versionMajor = 3;
    versionMinor = 1;
    versionPatch = 0;
    if (btnCopyright != nullptr)
    {
        const auto about = makeAboutText();
        for (int state = 0; state < 3; ++state)
            btnCopyright->setStateLabelText (state, about, false);
    }
    layoutFooter();
}

juce::String QuorvelBotDialog::helpLinkUrl (HelpLink link)
{
    using namespace quorvelbotmenu;
    switch (link)
    {
        case HelpLink::manual: return juce::String (makerHost) + "/downloads/quorvel-bot/Quorvel-Bot-Manual.pdf";
        case HelpLink::video: return juce::String (videoHost) + "/watch?v=" + videoId;
        case HelpLink::forum: return juce::String (forumHost) + "/forums/quorvel-bot.76/";
        case HelpLink::support: return juce::String (makerHost) + "/support.php";
    }
    return {};
}

void QuorvelBotDialog::openHelpLink (HelpLink link)
{
    Launcher::get().openUrl (helpLinkUrl (link));
}
