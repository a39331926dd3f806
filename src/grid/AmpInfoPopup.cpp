#include "grid/AmpInfoPopup.h"
#include "grid/ControlUnitNumbers.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectManager.h"
#include "platform/ProgramClock.h"
#include "skin/K3SkinManager.h"
#include "base/SkinValueParsers.h"

namespace
{
using ControlUnitNumbers::objectAmp1;
using ControlUnitNumbers::objectAmp2;
constexpr int ampBlockType = 10;
int valuesPerChannel (const BlockStatus& record) noexcept
{
    return (int) record.getParamCount();
}
}

AmpInfoPopup::AmpInfoPopup()
    : K3ComponentComm ("the amp's information")
{
    setName ("AmpInfoPopup");
    watchedBlocks.addObject (objectAmp1);
    watchedBlocks.addObject (objectAmp2);
    if (auto* services = ServiceRegistry::getInstance())
        skinManager = services->getSkinManager();
    setWantsKeyboardFocus (true);
    buildFromSkin();
}

AmpInfoPopup::~AmpInfoPopup()
{
    stopWatchingClicks();
}

//==============================================================================
void AmpInfoPopup::buildFromSkin()
{
    auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    auto* element = root != nullptr ? root->getChildByName ("AmpInfoPopup") : nullptr;

    juce::Font font;
    int x1 = 0, x2 = 0;
    if (element != nullptr)
    {
        if (element->getStringAttribute ("bounds").isNotEmpty())
            setBounds (parseSkinRectangleInt (element->getStringAttribute ("bounds")));
        if (element->getStringAttribute ("backgroundColor").isNotEmpty())
            backgroundColour = juce::Colour (0xffe7e7e7);
        const auto fontName = element->getStringAttribute ("font");
        if (fontName.isNotEmpty())
        {
            if (auto typeface = skinManager->getTypeface (fontName))
                font = juce::Font (typeface);
            font.setHeight (getSkinFloat (*element, "fontSize", font.getHeight()));
        }
        x1 = getSkinInt (*element, "xOffsetLabel1");
        x2 = getSkinInt (*element, "xOffsetLabel2");
    }
    createLabels (x1, x2, font);
}

void AmpInfoPopup::createLabels (int x1, int x2, const juce::Font& font)
{
    const int half = getWidth() / 2;
    const int row = getHeight() / 4;
    for (int amp = 0; amp < 2; ++amp)
    {
        for (int i = 0; i < numLines; ++i)
        {
            auto label = std::make_unique<juce::Label>();
            label->setName ("Amp" + juce::String (amp + 1) + "Line" + juce::String (i + 1));
            label->setFont (font);
            label->setJustificationType (juce::Justification::centredLeft);
            if (amp == 0)
                label->setBounds (x1, i * row, half - x1, row);
            else
                label->setBounds (x2, i * row, half + x2, row);
            addAndMakeVisible (*label);
            lines[(size_t) (amp * numLines + i)] = std::move (label);
        }
    }
}

juce::Label* AmpInfoPopup::getLine (int amp, int channel) const
{
    if (! juce::isPositiveAndBelow (amp, 2) || ! juce::isPositiveAndBelow (channel, numLines))
        return nullptr;
    return lines[(size_t) (amp * numLines + channel)].get();
}

//==============================================================================
void AmpInfoPopup::refreshDeviceInfo()
{
    if (deviceManager == nullptr)
    {
        secondAmp = false;
        return;
    }
    deviceManager->getFirmwareInfo (modelInfo, false);
    secondAmp = deviceManager->isEffectAvailable ((uint16_t) objectAmp2);
    codec.setModel (modelInfo.model);

    ampTypes = nullptr;
    if (effectManager != nullptr)
        for (const auto& definition : effectManager->getDefinitionsOfType (ampBlockType))
            if (definition != nullptr && definition->getParamId() == 0)
            {
                ampTypes = definition;
                break;
            }
}

void AmpInfoPopup::refreshFromDevice()
{
    const auto now = ProgramClock::reading();

    if (isVisible())
    {
        const int interval = settings != nullptr ? settings->refreshIntervals[2] : 0;
        if (interval != 0 && (int64_t) ProgramClock::elapsed (lastPoll, now) > interval)
        {
            lastPoll = now;
            PresetState state;
            if (deviceManager != nullptr && deviceManager->getCurrentPresetState (state))
            {
                for (int amp = 0; amp < 2; ++amp)
                {
                    if (amp == 1 && ! secondAmp)
                        break;
                    const auto id = amp == 0 ? objectAmp1 : objectAmp2;
                    if (deviceManager->findGridCellOfBlock (id) == -1)
                    {
                        fillLines (amp, {});
                    }
                    else if (needsRefresh (&watchedBlocks, id, &watchedAmps[(size_t) amp]))
                    {
                        watchedAmps[(size_t) amp].begin();
                        requestBlockData ((uint16_t) id);
                    }
                }
                watchedBlocks.markAllSeen();
                // Block counters only for the amps that can be in a preset.
                if (! secondAmp)
                    watchedBlocks.removeObject (objectAmp2);
                else if (watchedBlocks.findItem (objectAmp2) == nullptr)
                    watchedBlocks.addObject (objectAmp2);
                pollWatchedItems();
            }
        }
    }

    processReplies();
}

void AmpInfoPopup::blockDataReceived (uint16_t blockId, const BlockDump& dump, const juce::MemoryBlock&)
{
    if (blockId == (uint16_t) objectAmp1)
        fillLines (0, dump.words);
    else if (blockId == (uint16_t) objectAmp2)
        fillLines (1, dump.words);
}

void AmpInfoPopup::fillLines (int amp, const std::vector<int32_t>& values)
{
    const int n = ampTypes != nullptr ? ampTypes->getValueStringCount() : 0;

    int stride = 0;
    if (deviceManager != nullptr)
    {
        BlockStatus record;
        if (deviceManager->findGridCellOfBlock (objectAmp1) != -1 && deviceManager->getBlockInfo (objectAmp1, record))
            stride = valuesPerChannel (record);
        else if (deviceManager->getBlockInfo (objectAmp2, record))
            stride = valuesPerChannel (record);
    }

    watchedAmps[(size_t) amp].end();
    const juce::String title = amp == 0 ? "Amp 1" : "Amp 2";

    for (int i = 0; i < numLines; ++i)
    {
        auto* line = getLine (amp, i);
        const auto index = (size_t) i * (size_t) juce::jmax (0, stride);
        juce::String text;
        if (stride > 0 && index < values.size())
        {
            // A value outside the list of amp types (a negative one included)
            // names no type: the line stays empty.
            const int c = values[index];
            juce::String name;
            if (c >= 0 && c < n && ampTypes->getValueString (c, name))
                text << title << juce::String::formatted (": (%c) ", (char) ('A' + i)) << name;
        }
        else
        {
            text << title << ": " << "Not Used";
        }
        line->setText (text, juce::dontSendNotification);
    }
}

//==============================================================================
void AmpInfoPopup::resetWatchedObject (int16_t objectId)
{
    watchedBlocks.setCount (objectId, 0);
}

void AmpInfoPopup::visibilityChanged()
{
    if (isVisible())
    {
        shownTime = ProgramClock::reading();
        auto* top = getTopLevelComponent();
        stopWatchingClicks();
        if (top != nullptr)
        {
            top->addMouseListener (this, true);
            watchedTop = top;
        }
        if (isShowing())
            grabKeyboardFocus();
    }
    else
    {
        stopWatchingClicks();
    }

    resetWatchedObject (objectAmp1);
    resetWatchedObject (objectAmp2);
}

void AmpInfoPopup::stopWatchingClicks()
{
    if (watchedTop != nullptr)
        watchedTop->removeMouseListener (this);
    watchedTop = nullptr;
}

void AmpInfoPopup::mouseDown (const juce::MouseEvent& event)
{
    if (! isVisible())
        return;
    if (ProgramClock::elapsed (shownTime, ProgramClock::reading()) <= 10)
        return;
    if (event.eventComponent != nullptr && event.eventComponent->getName() == launcherName)
        return;
    setVisible (false);
}

bool AmpInfoPopup::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        setVisible (false);
        return true;
    }
    return false;
}

void AmpInfoPopup::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void AmpInfoPopup::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
