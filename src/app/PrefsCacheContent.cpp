#include "app/PrefsCacheContent.h"

#include "app/PreferencesDialog.h"
#include "base/TextStore.h"
#include "app/Tier3Application.h"
#include "device/engine/K3DeviceManager.h"
#include "skin/K3SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

namespace
{
// Text store keys: the notes of the three rows and the confirmations.
constexpr int presetNamesNotesKey = 45;
constexpr int cabNamesNotesKey = 44;
constexpr int blockDefsNotesKey = 46;
constexpr int cabNamesRefreshedKey = 48;
constexpr int presetNamesRefreshedKey = 49;
constexpr int blockDefsRefreshedKey = 50;

constexpr int clickEvent = 2;
}

PrefsCacheContent::PrefsCacheContent (const juce::String& name, PreferencesDialog* dialog)
    : PreferencesCategory (name, dialog)
{
    const SkinManager* skin = nullptr;
    if (auto* app = Tier3Application::getInstance())
    {
        deviceManager = app->getDeviceManager();
        texts = app->getTextStore();
        transport = app->getMidiProcessing();
        skin = app->getSkinManager();
    }
    if (deviceManager != nullptr)
        deviceManager->addChangeListener (this);

    buildFromSkin (skin);
    addChildComponent (bubble);
}

PrefsCacheContent::~PrefsCacheContent()
{
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    for (auto* button : { presetNamesRefreshBtn.get(), cabNamesRefreshBtn.get(), blockDefsRefreshBtn.get() })
        if (button != nullptr)
            button->removeChangeListener (this);
}

void PrefsCacheContent::buildFromSkin (const SkinManager* skin)
{
    forEachWidget (skin, "PreferencesCache", [&] (const juce::String& name, const juce::XmlElement& w) {
        if (name == "snapshotBubble")              readBubbleStyle (skin, w);
        else if (name == "presetNamesLabel")       presetNamesLabel = addNotes (skin, w);
        else if (name == "presetNamesNotes")       presetNamesNotes = addNotes (skin, w);
        else if (name == "presetNamesRefreshBtn")  presetNamesRefreshBtn = addPaintedButton (skin, w, this);
        else if (name == "cabNamesLabel")          cabNamesLabel = addNotes (skin, w);
        else if (name == "cabNamesNotes")          cabNamesNotes = addNotes (skin, w);
        else if (name == "cabNamesRefreshBtn")     cabNamesRefreshBtn = addPaintedButton (skin, w, this);
        else if (name == "blockDefsLabel")         blockDefsLabel = addNotes (skin, w);
        else if (name == "blockDefsNotes")         blockDefsNotes = addNotes (skin, w);
        else if (name == "blockDefsRefreshBtn")    blockDefsRefreshBtn = addPaintedButton (skin, w, this);
    });
}

void PrefsCacheContent::readBubbleStyle (const SkinManager* skin, const juce::XmlElement& w)
{
    if (skin != nullptr && w.getStringAttribute ("font").isNotEmpty())
        if (auto typeface = skin->getTypeface (w.getStringAttribute ("font")))
            bubbleFont = juce::Font (typeface);
    const auto height = getSkinFloat (w, "fontSize", 0.0f);
    bubbleFont.setHeight (height);
    // The scaled height follows the skin's size.
    if (height > 0.0f)
        bubbleBaseHeight = height;
    bubbleFont.setBold (getSkinInt (w, "fontBold", 0) != 0);
    bubbleTextColour = juce::Colour (parseSkinColour (w.getStringAttribute ("fontColor")));
    bubbleBackgroundColour = juce::Colour (parseSkinColour (w.getStringAttribute ("backgroundColor")));
    bubbleShowTime = getSkinInt (w, "bubblePopTime", 0);
}

void PrefsCacheContent::loadValues()
{
    if (texts == nullptr)
        return;

    const std::pair<QVLLabelComponent*, int> notes[] = { { presetNamesNotes.get(), presetNamesNotesKey },
                                                         { cabNamesNotes.get(), cabNamesNotesKey },
                                                         { blockDefsNotes.get(), blockDefsNotesKey } };
    for (const auto& [label, key] : notes)
    {
        juce::String text;
        if (label == nullptr || ! texts->getText (key, text))
            continue;
        label->setText (text, juce::dontSendNotification);
        label->fitWidthToText();
    }
}

void PrefsCacheContent::setControlsEnabled (bool enabled)
{
    controlsEnabled = enabled;
    refreshPortState();
}

void PrefsCacheContent::refreshPortState()
{
    const bool enabled = controlsEnabled && PreferencesDialog::isPortCountedOpen (transport, true)
                         && PreferencesDialog::isPortCountedOpen (transport, false);
    for (auto* button : { presetNamesRefreshBtn.get(), cabNamesRefreshBtn.get(), blockDefsRefreshBtn.get() })
        enableControl (button, enabled);
}

void PrefsCacheContent::applyScale (bool applyTransform)
{
    PreferencesCategory::applyScale (applyTransform);
    if (applyTransform)
        bubbleFont.setHeight (bubbleBaseHeight * (float) scaleFactor);
}

void PrefsCacheContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    if (deviceManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (deviceManager))
    {
        handleDeviceEvent (deviceManager->getEvent (nullptr, nullptr));
        return;
    }

    for (auto* button : { presetNamesRefreshBtn.get(), cabNamesRefreshBtn.get(), blockDefsRefreshBtn.get() })
        if (button != nullptr && source == static_cast<juce::ChangeBroadcaster*> (button))
        {
            if (button->getValue() == clickEvent)
                refreshClicked (button);
            return;
        }
}

void PrefsCacheContent::refreshClicked (QVLPaintedButton* button)
{
    // Each request refuses an operation that is already queued or running.
    if (deviceManager == nullptr)
        return;
    if (button == blockDefsRefreshBtn.get())
    {
        deviceManager->queueQueryAllParamDefinitions();
        return;
    }
    if (! deviceManager->isConnected())
        return;
    if (button == presetNamesRefreshBtn.get())
        deviceManager->queueRefreshPresetNames();
    else if (button == cabNamesRefreshBtn.get())
        deviceManager->queueRefreshCabinetNames (false);
}

void PrefsCacheContent::handleDeviceEvent (int event)
{
    switch (event)
    {
        // The begin of "Query device version", "Initialization", "Query All
        // Param Definitions", "Refresh Preset Names" and "Refresh Cabinet Names".
        case 3: case 7: case 15: case 19: case 21:
            setControlsEnabled (false);
            break;
        case 4: case 8:
            setControlsEnabled (true);
            break;
        case 16: confirm (blockDefsRefreshBtn.get(), blockDefsRefreshedKey); break;
        case 20: confirm (presetNamesRefreshBtn.get(), presetNamesRefreshedKey); break;
        case 22: confirm (cabNamesRefreshBtn.get(), cabNamesRefreshedKey); break;
        default: break;
    }
}

void PrefsCacheContent::confirm (QVLPaintedButton* button, int textKey)
{
    juce::String text;
    if (texts != nullptr && texts->getText (textKey, text))
        showBubble (button, text);
    setControlsEnabled (true);
}

void PrefsCacheContent::showBubble (juce::Component* target, const juce::String& text)
{
    if (target == nullptr)
        target = this;

    juce::AttributedString attributed;
    attributed.append (text, bubbleFont, bubbleTextColour);
    attributed.setWordWrap (juce::AttributedString::byWord);

    lastBubbleText = text;
    lastBubbleTarget = target;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleBackgroundColour);
    bubble.toFront (false);
    // The bubble balances the text's lines to at most 256 pixels wide.
    bubble.showAt (target, attributed, bubbleShowTime);
}
