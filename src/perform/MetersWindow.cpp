#include "perform/MetersWindow.h"

#include "base/GlobalConfiguration.h"
#include "platform/ProgramClock.h"
#include "base/ServiceRegistry.h"
#include "controls/K3ToggleCtrl.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"
#include "skin/K3SkinManager.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLMeter.h"

#include <cmath>
#include <cstring>

namespace meterswindow
{
const juce::String productName ("Tarqon-Edit III");
const char* const titles[MetersPanel::numSections] = { "ANALOG IN", "ANALOG OUT", "USB IN", "USB OUT" };

constexpr int pairWidth = 96;
constexpr int pairOverlap = 44;    // a section of n pairs is 96 n - 44 wide
constexpr int titleHeight = 28;
constexpr int titleGap = 10;
constexpr int meterWidth = 20;
constexpr int meterHeight = 120;
constexpr int meterTop = 40;
constexpr int secondMeterOffset = 32;
constexpr int loneMeterOffset = 16;

juce::Font fontOf (const LabelProperties& label)
{
    auto font = label.font;
    if (label.fontSize > 0.0f)
        font.setHeight (label.fontSize);
    return font;
}

float levelOfBits (uint32_t bits) noexcept
{
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace meterswindow

//==============================================================================
MetersPanel::MetersPanel() : K3ComponentComm ("the meters window")
{
    setName ("MetersPanel");
    if (auto* services = ServiceRegistry::getInstance())
    {
        skin = services->getSkinManager();
        configuration = services->getConfiguration();
    }
    for (int k = 0; k < numSections; ++k)
    {
        sections[(size_t) k].title = meterswindow::titles[k];
        sections[(size_t) k].inputKind = k == 0 || k == 2;
    }
    readSkin();
    relayout();
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

MetersPanel::~MetersPanel()
{
    cancelPendingRequests();
    for (auto& section : sections)
    {
        for (auto& pair : section.pairs)
            for (auto* entry : { &pair.first, &pair.second })
                if (entry->meter != nullptr)
                    removeChildComponent (entry->meter.get());
        section.pairs.clear();
        if (section.toggle != nullptr)
        {
            section.toggle->removeChangeListener (this);
            removeChildComponent (section.toggle.get());
            section.toggle.reset();
        }
    }
}

void MetersPanel::readSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* element = root != nullptr ? root->getChildByName ("MetersPanel") : nullptr;
    if (element != nullptr)
    {
        for (auto* widget : element->getChildWithTagNameIterator ("Widget"))
        {
            const auto name = widget->getStringAttribute ("name");
            if (name == "labelTitle")
                readLabelProperties (skin, widget, titleLabel);
            else if (name == "labelMeter")
                readLabelProperties (skin, widget, meterLabel);
            else if (name == "toggleEnable")
                readToggleCtrlProperties (skin, widget, toggleLook);
        }
    }
    titleFont = meterswindow::fontOf (titleLabel);
    meterFont = meterswindow::fontOf (meterLabel);

    if (toggleLook.bounds.getWidth() <= 0 || toggleLook.bounds.getHeight() <= 0)
        return;
    for (auto& section : sections)
    {
        if (section.toggle != nullptr)
        {
            section.toggle->removeChangeListener (this);
            removeChildComponent (section.toggle.get());
        }
        section.toggle = createK3ToggleCtrl (toggleLook);
        if (section.toggle == nullptr)
            continue;
        section.toggle->setName (section.title);
        section.toggle->setParamName (section.title);
        section.toggle->setTooltip ("Show the " + section.title
                                    + " meters. Turn off to reduce the communication with the device.");
        section.toggle->addChangeListener (this);
        addChildComponent (*section.toggle);
    }
}

//==============================================================================
void MetersPanel::clearMeters()
{
    for (auto& section : sections)
    {
        for (auto& pair : section.pairs)
            for (auto* entry : { &pair.first, &pair.second })
                if (entry->meter != nullptr)
                    removeChildComponent (entry->meter.get());
        section.pairs.clear();
    }
    relayout();
}

void MetersPanel::addMeter (MeterSection& section, MeterEntry& entry, int id, const juce::String& label)
{
    entry.meterId = id;
    entry.label = label;
    if (id < 0)
        return;
    MeterProperties record;
    record.bounds = { 0, 0, meterswindow::meterWidth, meterswindow::meterHeight };
    entry.meter = createQVLMeter (record);
    entry.meter->setLevel (0.0f);
    entry.meter->setInterceptsMouseClicks (false, false);
    applyMeterColours (*entry.meter, section.inputKind, section.enabled);
    addAndMakeVisible (*entry.meter);
}

bool MetersPanel::addMeterPair (int sectionIndex, int firstId, int secondId, const juce::String& firstLabel,
                                const juce::String& secondLabel)
{
    if (sectionIndex < 0 || sectionIndex >= numSections)
        return false;
    auto& section = sections[(size_t) sectionIndex];
    if ((int) section.pairs.size() >= maxPairs)
        return false;
    section.pairs.emplace_back();
    auto& pair = section.pairs.back();
    addMeter (section, pair.first, firstId, firstLabel);
    addMeter (section, pair.second, secondId, secondLabel);
    relayout();
    return true;
}

void MetersPanel::relayout()
{
    struct Placed
    {
        int width = 0;
        int titleWidth = 0;
    };
    std::array<Placed, numSections> placed;
    for (int k = 0; k < numSections; ++k)
    {
        const auto& section = sections[(size_t) k];
        const int n = (int) section.pairs.size();
        const int pairsWidth = n > 0 ? meterswindow::pairWidth * n - meterswindow::pairOverlap : 0;
        auto& p = placed[(size_t) k];
        p.titleWidth = (int) std::ceil (titleFont.getStringWidthFloat (section.title));
        int titleGroup = p.titleWidth;
        if (section.toggle != nullptr)
            titleGroup += meterswindow::titleGap + toggleLook.bounds.getWidth();
        p.width = n > 0 ? juce::jmax (pairsWidth, titleGroup) : 0;
    }

    const int column0 = juce::jmax (placed[0].width, placed[2].width);
    const int column1 = juce::jmax (placed[1].width, placed[3].width);
    const bool row0 = ! sections[0].pairs.empty() || ! sections[1].pairs.empty();
    const bool row1 = ! sections[2].pairs.empty() || ! sections[3].pairs.empty();
    const int x0 = 24;
    const int x1 = column0 > 0 ? column0 + 84 : 24;
    const int y0 = 16;
    const int y1 = row0 ? 220 : 16;

    for (int k = 0; k < numSections; ++k)
    {
        auto& section = sections[(size_t) k];
        const int x = (k == 0 || k == 2) ? x0 : x1;
        const int y = k < 2 ? y0 : y1;
        const int w = placed[(size_t) k].width;
        const int titleWidth = placed[(size_t) k].titleWidth;

        if (section.pairs.empty())
        {
            section.titleBounds = {};
            if (section.toggle != nullptr)
                section.toggle->setVisible (false);
            continue;
        }

        int titleX = x + (w - titleWidth) / 2;
        if (section.toggle != nullptr)
        {
            const int tw = toggleLook.bounds.getWidth(), th = toggleLook.bounds.getHeight();
            titleX = x + (w - tw - titleWidth - meterswindow::titleGap) / 2;
            section.toggle->setBounds (titleX + titleWidth + meterswindow::titleGap, y + (meterswindow::titleHeight - th) / 2, tw, th);
            section.toggle->setVisible (true);
        }
        section.titleBounds = { titleX, y, titleWidth, meterswindow::titleHeight };

        for (size_t j = 0; j < section.pairs.size(); ++j)
        {
            auto& pair = section.pairs[j];
            const int px = x + meterswindow::pairWidth * (int) j;
            const bool both = pair.first.meter != nullptr && pair.second.meter != nullptr;
            const auto place = [&] (MeterEntry& entry, int offset) {
                if (entry.meter == nullptr)
                    return;
                const int mx = px + offset;
                entry.meter->setBounds (mx, y + meterswindow::meterTop, meterswindow::meterWidth, meterswindow::meterHeight);
                entry.labelBounds = { mx - 14, entry.meter->getBottom() + 4, 48, 16 };
            };
            if (both)
            {
                place (pair.first, 0);
                place (pair.second, meterswindow::secondMeterOffset);
            }
            else
            {
                place (pair.first, meterswindow::loneMeterOffset);
                place (pair.second, meterswindow::loneMeterOffset);
            }
        }
    }

    const int width = column1 > 0 ? x1 + column1 + 24 : column0 + 48;
    const int height = row0 && row1 ? 416 : row0 ? 236 : row1 ? 212 : 32;
    setSize (width, height);
    repaint();
}

//==============================================================================
void MetersPanel::applyMeterColours (QVLMeter& meter, bool inputKind, bool enabled)
{
    MeterProperties record;
    meter.getProperties (record);
    juce::Colour on (0xff000000), off (0xff000000);
    if (enabled)
    {
        on = inputKind ? juce::Colour (0xff00dbff) : juce::Colour (0xff00db00);
        off = inputKind ? juce::Colour (0xff004955) : juce::Colour (0xff004900);
    }
    record.fillColorOn = record.fillColorOnPreClip = record.fillColorOnClip = on;
    record.fillColorOff = record.fillColorOffPreClip = record.fillColorOffClip = off;
    const auto level = meter.getLevel();
    meter.applyProperties (record);
    meter.setLevel (level);
    meter.repaint();
}

void MetersPanel::resetAndColour (MeterSection& section)
{
    if (section.toggle != nullptr)
    {
        section.toggle->setToggleState (section.enabled);
        section.toggle->updateAccessibilityTitle();
    }
    for (auto& pair : section.pairs)
        for (auto* entry : { &pair.first, &pair.second })
        {
            if (entry->meter == nullptr)
                continue;
            if (entry->meter->getLevel() != 0.0f)
                entry->meter->setLevel (0.0f);
            applyMeterColours (*entry->meter, section.inputKind, section.enabled);
        }
}

void MetersPanel::showForDevice (uint8_t model)
{
    deviceModel = model;
    codec.setModel (model);
    lastMetersTime = 0;
    const int mask = configuration != nullptr ? configuration->metersEnabledSections : 0;
    for (int k = 0; k < numSections; ++k)
    {
        auto& section = sections[(size_t) k];
        section.enabled = ((mask >> k) & 1) != 0;
        resetAndColour (section);
    }
    repaint();
    setWantsKeyboardFocus (true);
    setVisible (true);
}

void MetersPanel::setSectionEnabled (int sectionIndex, bool enabled)
{
    if (sectionIndex < 0 || sectionIndex >= numSections)
        return;
    auto& section = sections[(size_t) sectionIndex];
    section.enabled = enabled;
    resetAndColour (section);
    repaint();
}

void MetersPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int k = 0; k < numSections; ++k)
    {
        auto* toggle = sections[(size_t) k].toggle.get();
        if (toggle == nullptr || static_cast<juce::ChangeBroadcaster*> (toggle) != source)
            continue;
        if (toggle->getValue() != 2)
            return;
        const bool on = toggle->getToggleState();
        setSectionEnabled (k, on);
        if (configuration != nullptr)
        {
            if (on)
                configuration->metersEnabledSections |= (1 << k);
            else
                configuration->metersEnabledSections &= ~(1 << k);
        }
        return;
    }
}

//==============================================================================
bool MetersPanel::pollLevels()
{
    if (! isShowing())
        return false;
    const int interval = configuration != nullptr ? (int) configuration->refreshIntervals[(size_t) metersInterval] : 0;
    if (interval == 0)
        return false;
    const auto now = ProgramClock::reading();
    if (std::abs ((int64_t) now - (int64_t) lastMetersTime) <= interval)
        return false;
    if (transport != nullptr && transport->getNumQueuedRequests() >= queueLimit)
        return false;
    requestLevels();
    lastMetersTime = now;
    return true;
}

void MetersPanel::requestLevels()
{
    const uint32_t command = deviceModel >= 16 && deviceModel <= 18 ? levelCommand : 0;
    for (const auto& section : sections)
    {
        if (! section.enabled)
            continue;
        for (const auto& pair : section.pairs)
            for (const auto* entry : { &pair.first, &pair.second })
            {
                if (entry->meterId < 0)
                    continue;
                juce::MidiMessage message;
                if (codec.buildCommand (message, command, 0, (uint32_t) entry->meterId, 0))
                    sendRequest (message);
            }
    }
}

void MetersPanel::handleReply (SysExRequest* request)
{
    K3ComponentComm::handleReply (request);
    if (request == nullptr || request->getNumReplies() == 0)
        return;
    juce::MidiMessage reply;
    if (! request->getReply (0, reply) || ! reply.isSysEx())
        return;
    uint32_t command = 0;
    if (! readCommandNumber (reply, command) || command != levelCommand)
        return;
    auto& r = codec.getReply();
    if (! decodeParamReply (&reply, &r) || r.status != 0)
        return;
    updateMeterLevel ((int) r.secondArg, meterswindow::levelOfBits (r.value));
}

void MetersPanel::updateMeterLevel (int meterId, float level)
{
    // A level that is no number (or infinite) would pass both limits below
    // and reach the meter: it reads as silence.
    if (! std::isfinite (level))
        level = 0.0f;
    const float db = juce::jlimit (-80.0f, 0.0f, 20.0f * std::log10 (juce::jmax (level, 0.00001f)));
    const float position = juce::jlimit (0.0f, 1.0f, (db + 80.0f) / 80.0f);
    for (auto& section : sections)
    {
        if (! section.enabled)
            continue;
        for (auto& pair : section.pairs)
            for (auto* entry : { &pair.first, &pair.second })
                if (entry->meterId == meterId && entry->meter != nullptr && entry->meter->getLevel() != position)
                    entry->meter->setLevel (position);
    }
}

//==============================================================================
void MetersPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff191919));
    for (const auto& section : sections)
    {
        if (section.pairs.empty())
            continue;
        g.setFont (titleFont);
        g.setColour (titleLabel.fontColor);
        g.drawText (section.title, section.titleBounds, juce::Justification (33), false);
        g.setFont (meterFont);
        g.setColour (meterLabel.fontColor);
        for (const auto& pair : section.pairs)
            for (const auto* entry : { &pair.first, &pair.second })
                if (entry->meter != nullptr)
                    g.drawText (entry->label, entry->labelBounds, juce::Justification (12), false);

        if (section.enabled)
            continue;
        g.setColour (juce::Colour (0xff555555));
        for (const auto& pair : section.pairs)
            for (const auto* entry : { &pair.first, &pair.second })
                if (entry->meter != nullptr)
                {
                    const auto b = entry->meter->getBounds().toFloat();
                    g.drawRect (juce::Rectangle<float> (b.getX() - 0.75f, b.getY() - 0.75f, juce::jmax (0.0f, b.getWidth() + 1.5f),
                                                        juce::jmax (0.0f, b.getHeight() + 1.5f)),
                                0.75f);
                }
    }
}

//==============================================================================
void MetersWindow::PanelComponent::childBoundsChanged (juce::Component* child)
{
    if (child != nullptr)
        setSize (child->getWidth(), child->getHeight());
}

MetersWindow::MetersWindow()
    : juce::DocumentWindow ("I/O Meters - " + meterswindow::productName, juce::Colour (0xff000000),
                            juce::DocumentWindow::closeButton, true)
{
    if (auto* services = ServiceRegistry::getInstance())
        settings = services->getConfiguration();
    setUsingNativeTitleBar (false);
    setResizable (false, false);
    panelComponent.addAndMakeVisible (panel);
    panelComponent.setSize (panel.getWidth(), panel.getHeight());
    setContentNonOwned (&panelComponent, true);
    if (settings != nullptr && settings->metersWindowState.isNotEmpty())
        restoreWindowStateFromString (settings->metersWindowState);
}

MetersWindow::~MetersWindow()
{
    clearContentComponent();
}

void MetersWindow::showForDevice (uint8_t model)
{
    panel.showForDevice (model);
    panelComponent.setSize (panel.getWidth(), panel.getHeight());
    setContentComponentSize (panel.getWidth(), panel.getHeight());
    if (settings == nullptr || settings->metersWindowState.isEmpty())
        centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void MetersWindow::closeButtonPressed()
{
    if (settings != nullptr)
        settings->metersWindowState = getWindowStateAsString();
    panel.setWantsKeyboardFocus (false);
    panel.setVisible (false);
    setVisible (false);
}

bool MetersWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        closeButtonPressed();
        return true;
    }
    return false;
}

void MetersWindow::setConnected (bool connected)
{
    if (wasConnected && ! connected && isVisible())
        closeButtonPressed();
    wasConnected = connected;
}
