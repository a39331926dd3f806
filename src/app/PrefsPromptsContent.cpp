#include "app/PrefsPromptsContent.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "app/Tier3Application.h"
#include "app/Tier3CommandTarget.h"
#include "device/engine/K3DeviceManager.h"
#include "skin/K3SkinManager.h"
#include "widgets/LedReadoutCheckBoxFactories.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLLabelComponent.h"

namespace
{
constexpr int generalNotesKey = 77;
constexpr int exportNotesKey = 83;
constexpr int tooltipStatusCommand = 1408;
}

const PrefsPromptsContent::BoxRow PrefsPromptsContent::boxRows[] = {
    { "checkPromptTMLoad", 78, &K3GlobalConfiguration::promptManagerLoad },
    { "checkPromptTMSave", 97, &K3GlobalConfiguration::promptManagerSave },
    { "checkShowTooltips", 81, &K3GlobalConfiguration::showTooltips },
    { "checkExportStripGlobals", 82, &K3GlobalConfiguration::exportStripGlobals },
    { "checkSnapshotStripGlobals", 84, &K3GlobalConfiguration::snapshotStripGlobals },
    { "checkAllowMoreThanOneInstance", 85, &K3GlobalConfiguration::allowMoreThanOne },
    { "checkSearchNumberAndName", 86, &K3GlobalConfiguration::searchNumberAndName },
    { "checkCheckForUpdate", 87, &K3GlobalConfiguration::checkForUpdate },
    { "checkPromptEdited", 90, &K3GlobalConfiguration::promptEdited },
    { "checkDefaultAllBanks", 91, &K3GlobalConfiguration::defaultAllBanks },
    { "checkPromptPkMlm", 92, &K3GlobalConfiguration::promptPkMlm },
    { "checkDefaultAmpIdeal", 93, &K3GlobalConfiguration::defaultAmpIdeal },
    { "checkRefreshScratchpads", 94, &K3GlobalConfiguration::refreshScratchpads },
    { "checkReadPresetsAtStartup", 95, &K3GlobalConfiguration::readPresetsAtStartup },
    { "checkReadCabsAtStartup", 96, &K3GlobalConfiguration::readCabsAtStartup },
};
const int PrefsPromptsContent::numBoxRows = (int) (sizeof (boxRows) / sizeof (boxRows[0]));

PrefsPromptsContent::PrefsPromptsContent (const juce::String& name, PreferencesDialog* dialog)
    : PreferencesCategory (name, dialog)
{
    const SkinManager* skin = nullptr;
    if (auto* app = Tier3Application::getInstance())
    {
        commandTarget = app->getCommandTarget();
        deviceManager = app->getDeviceManager();
        settings = app->getConfiguration();
        texts = app->getTextStore();
        skin = app->getSkinManager();
    }
    if (deviceManager != nullptr)
        deviceManager->addChangeListener (this);
    buildFromSkin (skin);
}

PrefsPromptsContent::~PrefsPromptsContent()
{
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
}

void PrefsPromptsContent::buildFromSkin (const SkinManager* skin)
{
    forEachWidget (skin, "PreferencesPrompts", [&] (const juce::String& name, const juce::XmlElement& w) {
        if (name == "generalNotes")
        {
            generalNotes = addLabel (skin, w);
            return;
        }
        if (name == "notesExportStripGlobals")
        {
            exportNotes = addNotes (skin, w);
            return;
        }
        for (const auto& row : boxRows)
        {
            if (name != row.widgetName || getCheckBox (name) != nullptr)
                continue;
            if (auto box = createCheckBoxFromSkin (skin, &w))
            {
                box->setName (name);
                box->addListener (this);
                addAndMakeVisible (*box);
                boxes.push_back ({ &row, std::move (box) });
            }
            return;
        }
    });
}

QVLCheckBox* PrefsPromptsContent::getCheckBox (const juce::String& widgetName) const
{
    for (const auto& box : boxes)
        if (widgetName == box.row->widgetName)
            return box.checkBox.get();
    return nullptr;
}

void PrefsPromptsContent::loadValues()
{
    if (texts != nullptr)
    {
        juce::String text;
        if (generalNotes != nullptr && texts->getText (generalNotesKey, text))
            generalNotes->setText (text, juce::dontSendNotification);
        if (exportNotes != nullptr && texts->getText (exportNotesKey, text))
            exportNotes->setText (text, juce::dontSendNotification);
        for (auto& box : boxes)
            if (texts->getText (box.row->textKey, text))
            {
                box.checkBox->setButtonText (text);
                box.checkBox->fitToText();
            }
    }

    if (settings != nullptr)
        for (auto& box : boxes)
            box.checkBox->setToggleState (settings->*(box.row->setting), juce::dontSendNotification);
}

void PrefsPromptsContent::setControlsEnabled (bool enabled)
{
    for (auto& box : boxes)
        box.checkBox->setEnabled (enabled);
}

void PrefsPromptsContent::buttonClicked (juce::Button* button)
{
    for (auto& box : boxes)
    {
        if (button != box.checkBox.get())
            continue;
        if (settings != nullptr)
            settings->*(box.row->setting) = button->getToggleState();
        // The tooltip window follows the stored value at once; the command
        // runs even without a settings store (it then reads nothing new).
        if (box.row->setting == &K3GlobalConfiguration::showTooltips && commandTarget != nullptr)
            commandTarget->perform (juce::ApplicationCommandTarget::InvocationInfo (tooltipStatusCommand));
        return;
    }
}

void PrefsPromptsContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (deviceManager == nullptr || source != static_cast<juce::ChangeBroadcaster*> (deviceManager))
        return;
    switch (deviceManager->getEvent (nullptr, nullptr))
    {
        // The begin of "Query device version" and "Initialization".
        case 3: case 7: setControlsEnabled (false); break;
        // Their end.
        case 4: case 8: setControlsEnabled (true); break;
        default: break;
    }
}
