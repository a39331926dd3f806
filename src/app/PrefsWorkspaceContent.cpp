#include "app/PrefsWorkspaceContent.h"
#include "controls/UnitPlace.h"
#include "app/AppConstants.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "app/Tier3Application.h"
#include "device/engine/K3DeviceManager.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

namespace
{
// Text store keys of the chooser titles.
constexpr int snapshotsTitleKey = 51;
constexpr int blockLibTitleKey = 52;
constexpr int templatesTitleKey = 53;

using AppConstants::clickEvent;
}

PrefsWorkspaceContent::PrefsWorkspaceContent (const juce::String& name, PreferencesDialog* dialog)
    : PreferencesCategory (name, dialog)
{
    const SkinManager* skin = nullptr;
    if (auto* app = Tier3Application::getInstance())
    {
        deviceManager = app->getDeviceManager();
        settings = app->getConfiguration();
        texts = app->getTextStore();
        skin = app->getSkinManager();
    }
    buildFromSkin (skin);
}

PrefsWorkspaceContent::~PrefsWorkspaceContent()
{
    for (auto* button : { snapshotsBrowse.get(), blockLibBrowse.get(), templatesBrowse.get(), settingsShow.get() })
        if (button != nullptr)
            button->removeChangeListener (this);
}

void PrefsWorkspaceContent::buildFromSkin (const SkinManager* skin)
{
    forEachWidget (skin, "PreferencesWorkspace", [&] (const juce::String& name, const juce::XmlElement& w) {
        if (name == "snapshotsLabel")        snapshotsLabel = addNotes (skin, w);
        else if (name == "snapshotsBrowse")  snapshotsBrowse = addPaintedButton (skin, w, this);
        else if (name == "snapshotEditBox")  snapshotEditBox = addEditBox (skin, w);
        else if (name == "blockLibLabel")    blockLibLabel = addNotes (skin, w);
        else if (name == "blockLibBrowse")   blockLibBrowse = addPaintedButton (skin, w, this);
        else if (name == "blockLibEditBox")  blockLibEditBox = addEditBox (skin, w);
        else if (name == "blockLibNotes")    blockLibNotes = addNotes (skin, w);
        else if (name == "templatesLabel")   templatesLabel = addNotes (skin, w);
        else if (name == "templatesBrowse")  templatesBrowse = addPaintedButton (skin, w, this);
        else if (name == "templatesEditBox") templatesEditBox = addEditBox (skin, w);
        else if (name == "templatesNotes")   templatesNotes = addNotes (skin, w);
        else if (name == "settingsLabel")    settingsLabel = addNotes (skin, w);
        else if (name == "settingsShow")     settingsShow = addPaintedButton (skin, w, this);
        else if (name == "settingsEditBox")  settingsEditBox = addEditBox (skin, w);
        else if (name == "settingsNotes")    settingsNotes = addNotes (skin, w);
    });
}

std::unique_ptr<juce::TextEditor> PrefsWorkspaceContent::addEditBox (const SkinManager* skin, const juce::XmlElement& w)
{
    auto box = createEditBox (skin, w, w.getStringAttribute ("name"));
    if (box != nullptr)
        addAndMakeVisible (*box);
    return box;
}

std::unique_ptr<juce::TextEditor> PrefsWorkspaceContent::createEditBox (const SkinManager* skin,
                                                                        const juce::XmlElement& w,
                                                                        const juce::String& name)
{
    if (skin == nullptr)
        return nullptr;

    juce::Font font;
    if (w.getStringAttribute ("font").isNotEmpty())
        if (auto typeface = skin->getTypeface (w.getStringAttribute ("font")))
            font = juce::Font (typeface);
    font.setHeight (getSkinFloat (w, "fontSize", 0.0f));

    auto box = std::make_unique<juce::TextEditor> (name);
    box->setMultiLine (false, false);
    box->setCaretVisible (false);
    box->setTabKeyUsedAsCharacter (false);
    box->setEscapeAndReturnKeysConsumed (false);
    box->setReadOnly (true);
    box->setFont (font);
    box->applyFontToAllText (font);

    if (w.getStringAttribute ("bounds").isNotEmpty())
        box->setBounds (parseSkinRectangleInt (w.getStringAttribute ("bounds")));

    const std::pair<const char*, int> colours[] = {
        { "colorBackground", juce::TextEditor::backgroundColourId },
        { "colorText", juce::TextEditor::textColourId },
        { "colorHighlight", juce::TextEditor::highlightColourId },
        { "colorHighlightText", juce::TextEditor::highlightedTextColourId },
        { "colorBoxOutline", juce::TextEditor::outlineColourId },
        { "colorFocusOutline", juce::TextEditor::focusedOutlineColourId },
        { "colorBoxShadow", juce::TextEditor::shadowColourId },
    };
    for (const auto& [attribute, id] : colours)
        if (w.getStringAttribute (attribute).isNotEmpty())
            box->setColour (id, juce::Colour (parseSkinColour (w.getStringAttribute (attribute))));
    return box;
}

void PrefsWorkspaceContent::loadValues()
{
    if (settings == nullptr)
        return;
    const std::pair<juce::TextEditor*, const juce::String*> rows[] = {
        { snapshotEditBox.get(), &settings->snapshotsDir },
        { blockLibEditBox.get(), &settings->blocksDefsDir },
        { templatesEditBox.get(), &settings->templatesDir },
        { settingsEditBox.get(), &settings->effectDefsDir },
    };
    for (const auto& [box, setting] : rows)
        if (box != nullptr)
            box->setText (*setting, juce::sendNotification);
}

void PrefsWorkspaceContent::setControlsEnabled (bool enabled)
{
    for (auto* button : { snapshotsBrowse.get(), blockLibBrowse.get(), templatesBrowse.get(), settingsShow.get() })
        enableControl (button, enabled);
}

void PrefsWorkspaceContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* button = dynamic_cast<QVLPaintedButton*> (source);
    if (button == nullptr || button->getValue() != clickEvent)
        return;
    if (settings == nullptr)
        return;

    if (button == snapshotsBrowse.get())
    {
        browse (snapshotsTitleKey, settings->snapshotsDir);
    }
    else if (button == blockLibBrowse.get())
    {
        // The library is reloaded even from the same folder again.
        if (browse (blockLibTitleKey, settings->blocksDefsDir) && deviceManager != nullptr)
            deviceManager->queueLibraryLoad();
    }
    else if (button == templatesBrowse.get())
    {
        browse (templatesTitleKey, settings->templatesDir);
    }
    else if (button == settingsShow.get())
    {
        showSettingsFolder();
    }
}

bool PrefsWorkspaceContent::browse (int titleKey, juce::String& setting)
{
    juce::String title ("Choose Directory");
    if (texts != nullptr)
    {
        juce::String text;
        if (texts->getText (titleKey, text))
            title = text;
    }

    juce::String chosen;
    if (! chooseDirectory (title, setting, chosen))
        return false;
    setting = chosen;
    loadValues();
    return true;
}

bool PrefsWorkspaceContent::chooseDirectory (const juce::String& title, const juce::String& currentFolder,
                                             juce::String& chosen)
{
    const auto initial = juce::File::isAbsolutePath (currentFolder) ? juce::File (currentFolder) : juce::File();
    // A folder setting: no unit is needed.
    const auto bound = PromptPlace::unitIndependent();
    const auto folder = UserPrompts::get().chooseFolder (title, initial);
    if (folder == juce::File())
        return false;
    chosen = folder.getFullPathName();
    return true;
}

void PrefsWorkspaceContent::showSettingsFolder()
{
    // Opened through the desktop's opener with an argument vector, never a
    // shell line, and only when the folder exists.
    if (! juce::File::isAbsolutePath (settings->effectDefsDir))
        return;
    const juce::File folder (settings->effectDefsDir);
    if (folder.isDirectory())
        Launcher::get().openFolder (folder);
}
