#include "perform/MidiRemotePanel.h"

#include "base/ServiceRegistry.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EditorControl.h"
#include "model/EffectIdentifiers.h"
#include "model/QVLEffectParam.h"
#include "widgets/PanelHost.h"

namespace
{
constexpr int dropdownExpert = 62;
constexpr int dropdownExpertSmall = 63;
constexpr int sectionLabel = 72;
constexpr int labelBold = 73;
constexpr int labelExpertHeader = 78;
constexpr int sliderExpert = 16;

constexpr int firstBlockId = 37;
constexpr int lastBlockId = 209;
constexpr int bypassBase = 134;
constexpr int channelBase = 390;
constexpr int toPresetBase = 646;
constexpr int toSceneBase = 774;
constexpr int mappingRows = 128;

// The drop-downs whose value may be typed as a number of up to four digits.
constexpr int presetIncDecStart = 117;
constexpr int presetIncDecEnd = 118;

K3EditorControl record (const juce::String& name, int kind, int paramId, int x, int y)
{
    K3EditorControl c;
    c.hasEffect = true;
    c.effectId = MidiRemotePanel::globalEffectId;
    c.name = name;
    c.kind = kind;
    c.hasParameter = paramId >= 0;
    c.parameterId = paramId >= 0 ? (uint16_t) paramId : EditorControl::noParam;
    c.hasPosition = true;
    c.x = x;
    c.y = y;
    return c;
}

MidiRemotePanel::RemoteRow row (const char* name, int id)
{
    MidiRemotePanel::RemoteRow r;
    r.name = name;
    r.id = id;
    return r;
}
} // namespace

MidiRemotePanel::MidiRemotePanel (PanelHost* window, juce::ChangeListener* listener)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), mainWindow (window), changeListener (listener)
{
    setName ("MidiRemotePanel");
    if (auto* services = ServiceRegistry::getInstance())
    {
        controlManager = services->getControlManager();
        deviceManager = services->getDeviceManager();
    }
    for (auto& page : pages)
        page = std::make_unique<RemotePage>();
    setSize (panelWidth, panelHeight);

    const char* const names[] = { "Bypass", "Channel", "External", "Looper", "Other", "Mapping" };
    for (int i = 0; i < numPages; ++i)
        addPage (i, names[i]);
    buildPages();
}

MidiRemotePanel::~MidiRemotePanel()
{
    // Taking the tabs down switches tabs: nobody is told any more (the
    // block editor may be on its way out itself).
    listeners.clear();
    for (int i = 0; i < numPages; ++i)
        clearPageControls (i);
    // The tabs hold the viewports without owning them.
    clearTabs();
    for (int i = numPages - 1; i >= 0; --i)
        pages[(size_t) i]->viewport.reset();
}

//==============================================================================
void MidiRemotePanel::addPage (int index, const juce::String& name)
{
    auto& page = *pages[(size_t) index];
    page.viewport = std::make_unique<juce::Viewport> ("viewport" + name);
    auto& viewport = *page.viewport;
    // A vertical bar when the content is taller than the page, never a
    // horizontal one; no scrolling without a bar.
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0x00000000));
    bar.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff000000));
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff494949));

    auto* content = new juce::Component ("paramView");
    content->setSize (panelWidth, 300);
    page.content = content;
    viewport.setViewedComponent (content, true);
    addTab (name, juce::Colour (0xff191919), &viewport, false);
}

QVLEffectParam* MidiRemotePanel::addControl (const K3EditorControl& control, int index)
{
    if (controlManager == nullptr)
        return nullptr;
    auto& page = *pages[(size_t) index];
    auto* picker = mainWindow != nullptr ? mainWindow->getPicker() : nullptr;
    auto* binding = controlManager->createControl (control.effectId, &control, nullptr, false, picker);
    auto* component = dynamic_cast<juce::Component*> (binding);
    if (component == nullptr)
        return nullptr;

    page.controls.add (binding);
    page.owned.add (component);
    if (changeListener != nullptr)
        binding->addChangeListener (changeListener);
    component->setHasFocusOutline (true);
    page.content->addAndMakeVisible (component);

    // The content grows to hold the control.
    const auto bounds = component->getBounds();
    if (bounds.getRight() > page.content->getWidth())
        page.content->setSize (bounds.getRight() + 10, page.content->getHeight());
    else if (bounds.getBottom() > page.content->getHeight())
        page.content->setSize (page.content->getWidth(), bounds.getBottom() + 10);
    return binding;
}

void MidiRemotePanel::clearPageControls (int index)
{
    auto& page = *pages[(size_t) index];
    for (auto* control : page.controls)
    {
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();
        if (changeListener != nullptr)
            control->removeChangeListener (changeListener);
    }
    if (page.content != nullptr)
        for (auto* component : page.owned)
            page.content->removeChildComponent (component);
    page.controls.clear();
    page.owned.clear();
}

void MidiRemotePanel::insertSorted (juce::Array<RemoteRow>& rows, const RemoteRow& entry)
{
    int at = 0;
    while (at < rows.size() && rows.getReference (at).name.compareNatural (entry.name, false) <= 0)
        ++at;
    rows.insert (at, entry);
}

void MidiRemotePanel::addRowsOf (const juce::Array<RemoteRow>& rows, int index)
{
    int y = 10;
    for (const auto& r : rows)
    {
        if (r.id == -1)
            addControl (record (r.name, labelExpertHeader, -1, 10, y), index);
        else
            addControl (record (r.name, dropdownExpert, r.id, 10, y), index);
        y += rowStep;
    }
}

void MidiRemotePanel::buildPages()
{
    // 1. The blocks of the unit, sorted by name.
    juce::Array<RemoteRow> blocks;
    for (int id = firstBlockId; id <= lastBlockId; ++id)
    {
        if (deviceManager == nullptr || ! deviceManager->isEffectAvailable ((uint16_t) id))
            continue;
        int type = getBlockTypeOfEffect ((uint16_t) id);
        if (type < 0 || type > 60)
            type = 0;
        RemoteRow r;
        r.id = id;
        r.flag = isBypassableEffect ((uint16_t) id, 16);
        r.channels = type != 0 ? getBlockTypeChannelCount (type) : 0;
        getEffectInstanceName ((uint16_t) id, r.name);
        insertSorted (blocks, r);
    }
    int bypassY = 10, channelY = 10;
    for (const auto& r : blocks)
    {
        if (r.flag)
        {
            addControl (record (r.name, dropdownExpert, bypassBase + r.id, 10, bypassY), bypassPage);
            bypassY += rowStep;
        }
        if (r.channels > 1)
        {
            addControl (record (r.name, dropdownExpert, channelBase + r.id, 10, channelY), channelPage);
            channelY += rowStep;
        }
    }

    // 2. The program-change table.
    addControl (record ("PC Mapping", dropdownExpert, 97, 10, 10), mappingPage);
    auto rule = record ({}, sectionLabel, -1, 10, 38);
    rule.sectionLabelPixelCount = 405;
    addControl (rule, mappingPage);
    for (int n = 0; n < mappingRows; ++n)
    {
        addControl (record (juce::String::formatted ("PC %d", n), labelBold, -1, 10, 66 + 28 * n), mappingPage);
        auto* toPreset = addControl (record ("To Preset", dropdownExpertSmall, toPresetBase + n, 70, 69 + 28 * n), mappingPage);
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (toPreset))
        {
            if (auto* label = dropDown->getValueLabel())
                label->setEditable (false, true, false);
            dropDown->setInputRestrictions (4, "0123456789");
        }
        addControl (record ("To Scene", dropdownExpertSmall, toSceneBase + n, 234, 69 + 28 * n), mappingPage);
    }

    // 3. The external controllers and their initial values.
    addControl (record ("EXTERNAL CONTROL", labelExpertHeader, -1, 10, 10), externalPage);
    for (int i = 0; i < 16; ++i)
        addControl (record (juce::String::formatted ("External Control %d", i + 1), dropdownExpert, 1302 + i, 10, 36 + rowStep * i),
                    externalPage);
    addControl (record ("INITIAL VALUE", labelExpertHeader, -1, 10, 452), externalPage);
    for (int i = 0; i < 16; ++i)
        addControl (record (juce::String::formatted ("External Control %d", i + 1), sliderExpert, 1318 + i, 10, 478 + rowStep * i),
                    externalPage);

    // 4. The looper.
    addRowsOf ({ row ("Record", 1286), row ("Play", 1287), row ("Undo", 1288), row ("Once", 1289), row ("Reverse", 1290),
                 row ("Stop", 1291), row ("Full/Half Speed", 1292) },
               looperPage);

    // 5. The other functions; the metronome from firmware 31, inputs and
    // outputs 3 and 4 where the unit has them.
    juce::Array<RemoteRow> other;
    other.add (row ("Tempo Tap", 88));
    if (deviceManager != nullptr && deviceManager->supportsMetronome())
        other.add (row ("Metronome", 14656));
    other.add (row ("Tuner", 89));
    other.add (row ("Tuner on Heel Down", 8456));
    other.add (row ("PRESET/SCENE", -1));
    other.add (row ("Preset Increment", 115));
    other.add (row ("Preset Decrement", 116));
    other.add (row ("Preset Inc/Dec Start", presetIncDecStart));
    other.add (row ("Preset Inc/Dec End", presetIncDecEnd));
    other.add (row ("Scene Select", 90));
    other.add (row ("Scene Increment", 91));
    other.add (row ("Scene Decrement", 92));
    other.add (row ("I/O", -1));
    other.add (row ("Input 1 Volume", 80));
    other.add (row ("Input 2 Volume", 81));
    if (isEffectInstanceSupported (39))
        other.add (row ("Input 3 Volume", 82));
    if (isEffectInstanceSupported (40))
        other.add (row ("Input 4 Volume", 83));
    other.add (row ("Output 1 Volume", 84));
    other.add (row ("Output 2 Volume", 85));
    if (isEffectInstanceSupported (44))
        other.add (row ("Output 3 Volume", 86));
    if (isEffectInstanceSupported (45))
        other.add (row ("Output 4 Volume", 87));
    other.add (row ("Output 1 Volume Incr", 94));
    other.add (row ("Output 1 Volume Decr", 95));
    other.add (row ("Output 2 Volume Incr", 7113));
    other.add (row ("Output 2 Volume Decr", 7114));
    addRowsOf (other, otherPage);

    for (auto* control : pages[(size_t) otherPage]->controls)
        if (control->getParamId() == presetIncDecStart || control->getParamId() == presetIncDecEnd)
            if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            {
                if (auto* label = dropDown->getValueLabel())
                    label->setEditable (false, true, false);
                dropDown->setInputRestrictions (4, "0123456789");
            }
}

//==============================================================================
const juce::Array<QVLEffectParam*>& MidiRemotePanel::getCurrentPageControls() const
{
    return pages[(size_t) juce::jlimit (0, numPages - 1, getCurrentTabIndex())]->controls;
}

QVLEffectParam* MidiRemotePanel::findControlOnCurrentPage (uint16_t effectId, uint16_t paramId) const
{
    for (auto* control : getCurrentPageControls())
        if (control->getEffectId() == effectId && control->getParamId() == paramId)
            return control;
    return nullptr;
}

void MidiRemotePanel::currentTabChanged (int, const juce::String&)
{
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [] (Listener& l) { l.midiRemoteTabChanged(); });
}
