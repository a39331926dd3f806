#include "footctl/PPSwitchEditor.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/PPFootSwitchCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "skin/K3SkinManager.h"
#include "widgets/DropDownCtrl.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

// Construction from the skin sections "PPSwitchEditor" and
// "PerPresetFootSwitch", the two views, the selection of a per-preset
// switch, and painting.

const juce::Rectangle<int> PPSwitchEditor::baseBounds { 0, 147, 1280, 789 };

namespace ppswitchskin
{
// The characters of custom labels: printable ASCII.
juce::String ppLabelCharacters()
{
    juce::String set;
    for (int c = 32; c <= 126; ++c)
        set += juce::String::charToString ((juce::juce_wchar) c);
    return set;
}

// The drop-down names of the function columns, tap then hold.
juce::StringArray ppFunctionFieldNames()
{
    juce::StringArray names;
    for (const char* half : { "Tap", "Hold" })
    {
        const juce::String h (half);
        names.add ("dd" + h + "Category");
        names.add ("dd" + h + "Function");
        names.add ("dd" + h + "Display");
        names.add ("dd" + h + "Custom");
        for (int i = 1; i <= PPSwitchEditor::numValues; ++i)
            names.add ("dd" + h + "Value" + juce::String (i));
    }
    return names;
}

// The first element of the tag, or null.
const juce::XmlElement* ppFirstOf (const juce::XmlElement& section, const char* tag)
{
    return section.getChildByName (tag);
}

// A row template: "offset" (x, y) and "y" (the row pitch).
struct ppRowTemplate
{
    juce::Point<int> offset;
    int pitch = 0;
};

ppRowTemplate ppRowTemplateOf (const juce::XmlElement* element)
{
    ppRowTemplate t;
    if (element == nullptr)
        return t;
    t.offset = parseSkinRectangleInt (element->getStringAttribute ("offset") + ",0,0").getPosition();
    t.pitch = element->getIntAttribute ("y");
    return t;
}
} // namespace ppswitchskin

using namespace ppswitchskin;

PPSwitchEditor::PPSwitchEditor (PanelHost* ownerToUse) : K3ComponentComm ("the preset's switch editor"), owner (ownerToUse)
{
    setName ("PPSwitchEditor");

    // 1. The value cache, every hold 3000 ms; the managers.
    auto clear = [] (EditHold& hold, int32_t value = 0) {
        EditHold::reset (hold, value);
        hold.length = holdLengthMs;
    };
    for (auto& s : presetSwitches)
        for (auto* hold : { &s.ring, &s.tapCategory, &s.tapFunction, &s.holdCategory, &s.holdFunction })
            clear (*hold);
    for (auto* c : { &tapColumn, &holdColumn })
    {
        for (auto* hold : { &c->category, &c->function, &c->display, &c->custom })
            clear (*hold);
        for (auto& hold : c->values)
            clear (hold);
    }
    bankSize.paramId = 67;
    clear (bankSize.hold);
    {
        size_t i = 0;
        for (int id : { 6105, 6106, 6107, 6108, 6109, 6110, 6111, 7502, 14645, 14646, 14647 })
        {
            defaultRings[i].paramId = (uint16_t) id;
            clear (defaultRings[i].hold);
            ++i;
        }
    }
    for (auto& row : rows)
    {
        clear (row.tapCategory);
        clear (row.tapFunction);
        clear (row.override_, -1);
    }
    for (auto& hold : layoutNames)
        clear (hold);
    shownRings.fill (-1);
    overrideClipboard.values.fill (-1);

    if (auto* services = ServiceRegistry::getInstance())
    {
        device = services->getDeviceManager();
        configuration = services->getConfiguration();
        controlManager = services->getControlManager();
        skinManager = services->getSkinManager();
    }

    // 2. The change counters of the Global, Foot Controller and Preset PK
    // blocks.
    for (int16_t object : { (int16_t) 1, (int16_t) 199, (int16_t) 200 })
        watchedBlocks.addObject (object);

    functionFields = std::make_unique<PkFunctionFields> (
        device, controlManager, configuration, [this] { return owner != nullptr ? owner->getPicker() : nullptr; },
        [this] (uint16_t effectId, uint16_t paramId, float value, bool coalesce, int command) {
            sendValue (effectId, paramId, value, coalesce, command);
        });
    functionFields->setCustomLabelRange (paramTapCustom, paramOverrides - 1);

    // 3. The two parents, hidden.
    parentOverrides = std::make_unique<juce::Component> ("parentOverrides");
    parentDefinitions = std::make_unique<juce::Component> ("parentDefinitions");
    for (auto* parent : { parentOverrides.get(), parentDefinitions.get() })
    {
        // The parents only hold widgets: the page paints their boxes.
        parent->setInterceptsMouseClicks (false, true);
        addChildComponent (*parent);
    }

    // 4. Bounds.
    rememberSkinBounds (baseBounds);
    setBounds (baseBounds);

    // 5. The skin, then the focus order.
    readSkin();
    setFocusOrder();

    // 6, 7. The Definitions view, and per-preset switch 1 once the message
    // loop runs.
    setView (1);
    selectPresetSwitch (0);
    if (footswitches[0] != nullptr)
        footswitches[0]->triggerClick();
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

PPSwitchEditor::~PPSwitchEditor()
{
    if (device != nullptr)
        device->removeChangeListener (this);
    // The widgets go before the parents that hold them; the communication
    // part cancels its pending requests in its own destructor.
    for (auto& footswitch : footswitches)
        footswitch.reset();
    functionDropDowns.clear();
    swatches.clear();
    functionLabels.clear();
    for (auto& row : rowWidgets)
    {
        row.dropDown.reset();
        row.number.reset();
        row.type.reset();
        row.edit.reset();
    }
    for (auto& header : headers)
        header.reset();
    for (auto* button : { &btnCopyAll, &btnPasteAll, &btnClearAll, &btnTapClear, &btnTapCopy, &btnTapPaste,
                          &btnHoldClear, &btnHoldCopy, &btnHoldPaste, &btnLayoutLinks, &btnColorOff,
                          &btnColorDefault })
        button->reset();
    labelLayoutLinksHelp.reset();
    labelHelp.reset();
    for (auto& label : pageLabels)
        label.reset();
    parentOverrides.reset();
    parentDefinitions.reset();
}

//==============================================================================
void PPSwitchEditor::readSkin()
{
    auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    if (root == nullptr || parentOverrides == nullptr || parentDefinitions == nullptr)
        return;
    if (auto* section = root->getChildByName ("PPSwitchEditor"))
    {
        readPageSection (*section);
        readOverridesSection (*section);
        readDefinitionsSections (*section);
        for (auto* element : section->getChildWithTagNameIterator ("Widget-ring"))
            ringImages.add (element->getStringAttribute ("image"));
    }
    createFootswitches();
}

std::unique_ptr<QVLLabelComponent> PPSwitchEditor::makeLabel (const juce::XmlElement& element, juce::Point<int> origin,
                                                              juce::Component& parent, bool fit)
{
    LabelProperties record;
    readLabelProperties (skinManager, &element, record);
    record.bounds = record.bounds + origin;
    auto label = createQVLLabel (record);
    if (label == nullptr)
        return {};
    label->setName (element.getStringAttribute ("name"));
    label->setEditable (false, false);
    label->setInterceptsMouseClicks (false, false);
    if (fit)
        label->fitWidthToText();
    parent.addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<QVLPaintedButton> PPSwitchEditor::makePaintedButton (const juce::XmlElement& element,
                                                                     juce::Point<int> origin, juce::Component& parent)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skinManager, &element, record);
    record.bounds = record.bounds + origin;
    auto button = createQVLPaintedButton (record);
    if (button == nullptr)
        return {};
    button->setName (element.getStringAttribute ("name"));
    parent.addAndMakeVisible (*button);
    return button;
}

void PPSwitchEditor::readPageSection (const juce::XmlElement& section)
{
    int labelsMade = 0;
    for (auto* element : section.getChildWithTagNameIterator ("Widget-Page"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name == "button")
        {
            if (labelsMade >= 2)
                continue;
            LabelProperties record;
            readLabelProperties (skinManager, element, record);
            auto label = createQVLLabel (record);
            if (label == nullptr)
                continue;
            label->setName (labelsMade == 0 ? "labelOverrides" : "labelDefinitions");
            label->setEditable (false, false);
            label->enableChangeNotification (true);
            label->addChangeListener (this);
            label->setMouseCursor (juce::MouseCursor::PointingHandCursor);
            addAndMakeVisible (*label);
            pageLabels[(size_t) labelsMade++] = std::move (label);
        }
        else if (name == "background_page_stroke")
            readBoxProperties (element, pageStroke);
        else if (name == "background_page_fill")
            readBoxProperties (element, pageFill);
        else if (name == "parentOverrides" || name == "parentDefinitions")
        {
            const auto at = parseSkinRectangleInt (element->getStringAttribute ("bounds")).getPosition();
            auto* parent = name == "parentOverrides" ? parentOverrides.get() : parentDefinitions.get();
            parent->setBounds (at.x, at.y, getWidth(), getHeight() - at.y);
        }
    }
}

void PPSwitchEditor::readOverridesSection (const juce::XmlElement& section)
{
    const juce::XmlElement* numberProps = nullptr;
    const juce::XmlElement* typeProps = nullptr;
    const juce::XmlElement* dropDownProps = nullptr;
    const juce::XmlElement* editProps = nullptr;
    const juce::XmlElement* headerProps = nullptr;
    auto& parent = *parentOverrides;

    for (auto* element : section.getChildWithTagNameIterator ("Widget-Overrides"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name == "background_field_stroke")
        {
            readBoxProperties (element, overridesStroke);
            overridesOrigin = { (int) overridesStroke.bounds.getX(), (int) overridesStroke.bounds.getY() - parent.getY() };
        }
        else if (name == "background_field_fill")
            readBoxProperties (element, overridesFill);
        else if (name == "labelLayoutHeader")
            headerProps = element;
        else if (name == "labelLayoutNumber")
            numberProps = element;
        else if (name == "labelLayoutType")
            typeProps = element;
        else if (name == "ddLayoutPp")
            dropDownProps = element;
        else if (name == "labelLayoutPpEdit")
            editProps = element;
        else if (name == "btnCopyAll" || name == "btnPasteAll" || name == "btnClearAll")
        {
            auto button = makePaintedButton (*element, {}, parent);
            if (button == nullptr)
                continue;
            button->addListener (this);
            (name == "btnCopyAll" ? btnCopyAll : name == "btnPasteAll" ? btnPasteAll : btnClearAll) = std::move (button);
        }
    }
    if (btnPasteAll != nullptr)
        btnPasteAll->setEnabled (false);

    // The nine headers: the first nine header elements are layouts 1 to 9.
    if (headerProps != nullptr)
    {
        LabelProperties record;
        readLabelProperties (skinManager, headerProps, record);
        int layout = 0;
        for (auto* element : section.getChildWithTagNameIterator ("Widget-Overrides-Header"))
        {
            if (layout >= numLayouts)
                break;
            auto copy = record;
            const auto at = parseSkinRectangleInt (element->getStringAttribute ("bounds")).getPosition();
            copy.bounds.setPosition (overridesOrigin.x + at.x, overridesOrigin.y + at.y);
            copy.text = juce::String::formatted ("LAYOUT %d", layout + 1);
            auto label = createQVLLabel (copy);
            if (label == nullptr)
                continue;
            label->setName ("labelLayoutHeader" + juce::String (layout + 1));
            label->setText (copy.text, juce::dontSendNotification);
            label->setInterceptsMouseClicks (false, false);
            parent.addAndMakeVisible (*label);
            headers[(size_t) layout++] = std::move (label);
        }
    }
    createRows (section, numberProps, typeProps, dropDownProps, editProps);
}

void PPSwitchEditor::createRows (const juce::XmlElement& section, const juce::XmlElement* numberProps,
                                 const juce::XmlElement* typeProps, const juce::XmlElement* dropDownProps,
                                 const juce::XmlElement* editProps)
{
    auto& parent = *parentOverrides;
    const auto numberRow = ppRowTemplateOf (ppFirstOf (section, "Widget-Overrides-Number"));
    const auto typeRow = ppRowTemplateOf (ppFirstOf (section, "Widget-Overrides-Type"));
    const auto dropDownRow = ppRowTemplateOf (ppFirstOf (section, "Widget-Overrides-PP"));
    const auto editRow = ppRowTemplateOf (ppFirstOf (section, "Widget-Overrides-PP-Edit"));

    LabelProperties numberRecord, typeRecord, editRecord;
    if (numberProps != nullptr)
        readLabelProperties (skinManager, numberProps, numberRecord);
    if (typeProps != nullptr)
        readLabelProperties (skinManager, typeProps, typeRecord);
    if (editProps != nullptr)
        readLabelProperties (skinManager, editProps, editRecord);
    ParamControlProperties dropDownRecord;
    if (dropDownProps != nullptr)
        readParamControlProperties (skinManager, dropDownProps, dropDownRecord);

    juce::Array<DropDownItem> items;
    items.add ({ "", "None", 0, -1 });
    for (int i = 1; i <= numPresetSwitches; ++i)
        items.add ({ "", "PP# " + juce::String (i), 0, i - 1 });

    for (int l = 0; l < numLayouts; ++l)
    {
        if (headers[(size_t) l] == nullptr)
            continue;
        const auto base = headers[(size_t) l]->getPosition();
        for (int s = 0; s < numSwitches; ++s)
        {
            auto& row = rowWidgets[(size_t) (12 * l + s)];
            auto place = [&] (const ppRowTemplate& t, juce::Rectangle<int> size) {
                return juce::Rectangle<int> (base.x + t.offset.x, base.y + t.offset.y + s * t.pitch, size.getWidth(),
                                             size.getHeight());
            };
            if (numberProps != nullptr)
            {
                auto record = numberRecord;
                record.bounds = place (numberRow, record.bounds);
                record.text = juce::String::formatted ("%d", s + 1);
                if ((row.number = createQVLLabel (record)) != nullptr)
                {
                    row.number->setText (record.text, juce::dontSendNotification);
                    row.number->setInterceptsMouseClicks (false, false);
                    parent.addAndMakeVisible (*row.number);
                }
            }
            if (typeProps != nullptr)
            {
                auto record = typeRecord;
                record.bounds = place (typeRow, record.bounds);
                record.text = {};
                if ((row.type = createQVLLabel (record)) != nullptr)
                {
                    row.type->setText ({}, juce::dontSendNotification);
                    row.type->setInterceptsMouseClicks (false, false);
                    parent.addAndMakeVisible (*row.type);
                }
            }
            if (dropDownProps != nullptr)
            {
                auto record = dropDownRecord;
                record.bounds = place (dropDownRow, record.bounds);
                if ((row.dropDown = createK3DropDownCtrl (record)) != nullptr)
                {
                    row.dropDown->setName ("ddLayoutPp");
                    row.dropDown->setItemList (items, -1);
                    row.dropDown->setSelectedItemIndex (-1, false);
                    row.dropDown->setTooltip (PkFunctionFields::listTooltip);
                    row.dropDown->setEffectId (effectPresetPk);
                    row.dropDown->setParamId ((uint16_t) (paramOverrides + 12 * l + s));
                    row.dropDown->addChangeListener (this);
                    parent.addAndMakeVisible (*row.dropDown);
                }
            }
            if (editProps != nullptr)
            {
                auto record = editRecord;
                record.bounds = place (editRow, record.bounds);
                if ((row.edit = createQVLLabel (record)) != nullptr)
                {
                    row.edit->setName ("labelLayoutPpEdit");
                    row.edit->setEditable (false, false);
                    row.edit->enableChangeNotification (true);
                    row.edit->addChangeListener (this);
                    row.edit->setMouseCursor (juce::MouseCursor::PointingHandCursor);
                    row.edit->getProperties().set ("target", -1);
                    parent.addChildComponent (*row.edit);
                }
            }
        }
    }
}

void PPSwitchEditor::readDefinitionsSections (const juce::XmlElement& section)
{
    auto& parent = *parentDefinitions;
    for (auto* element : section.getChildWithTagNameIterator ("Widget-Switches"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name == "background_field_stroke")
        {
            readBoxProperties (element, switchesStroke);
            switchesOrigin = { (int) switchesStroke.bounds.getX(), (int) switchesStroke.bounds.getY() - parent.getY() };
        }
        else if (name == "background_field_fill")
            readBoxProperties (element, switchesFill);
    }

    // The Functions origin first: every position of that tag is relative to
    // its background.
    juce::Point<int> rawBackground;
    for (auto* element : section.getChildWithTagNameIterator ("Widget-Functions"))
        if (element->getStringAttribute ("name") == "fieldBackground")
        {
            readBoxProperties (element, functionsBackground);
            rawBackground = functionsBackground.bounds.getPosition().toInt();
            functionsOrigin = { rawBackground.x, rawBackground.y - parent.getY() };
        }

    const auto origin = functionsOrigin;
    const juce::XmlElement* dropDownProps = nullptr;
    const juce::XmlElement* colourProps = nullptr;
    for (auto* element : section.getChildWithTagNameIterator ("Widget-Functions"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name == "labelTitle" || name == "labelColor" || name == "labelTap" || name == "labelHold")
        {
            if (auto label = makeLabel (*element, origin, parent, true))
                functionLabels.add (label.release());
        }
        else if (name == "labelLayoutLinks")
        {
            // The layout links' widgets stand at the background's position
            // as the skin writes it.
            if (auto label = makeLabel (*element, rawBackground, parent, true))
                functionLabels.add (label.release());
        }
        else if (name == "labelLayoutLinksHelp")
            labelLayoutLinksHelp = makeLabel (*element, rawBackground, parent, false);
        else if (name == "btnLayoutLinks")
            btnLayoutLinks = makePaintedButton (*element, rawBackground, parent);
        else if (name == "labelHelp")
            labelHelp = makeLabel (*element, origin, parent, false);
        else if (name == "btnTapClear")
            btnTapClear = makePaintedButton (*element, origin, parent);
        else if (name == "btnTapCopy")
            btnTapCopy = makePaintedButton (*element, origin, parent);
        else if (name == "btnTapPaste")
            btnTapPaste = makePaintedButton (*element, origin, parent);
        else if (name == "btnHoldClear")
            btnHoldClear = makePaintedButton (*element, origin, parent);
        else if (name == "btnHoldCopy")
            btnHoldCopy = makePaintedButton (*element, origin, parent);
        else if (name == "btnHoldPaste")
            btnHoldPaste = makePaintedButton (*element, origin, parent);
        else if (name == "dropdown_props")
            dropDownProps = element;
        else if (name == "color_btn_props")
            colourProps = element;
        else if (name == "btnColorOff")
            btnColorOff = makePaintedButton (*element, origin, parent);
        else if (name == "btnColorDefault")
            btnColorDefault = makePaintedButton (*element, origin, parent);
        else if (name == "color-selection")
        {
            selectionImage = element->getStringAttribute ("image");
            selectionPlacement = parseSkinRectangleInt (element->getStringAttribute ("placement"));
        }
    }

    // The Functions buttons report their clicks to the change callback.
    for (auto* button : { btnLayoutLinks.get(), btnTapClear.get(), btnTapCopy.get(), btnTapPaste.get(),
                          btnHoldClear.get(), btnHoldCopy.get(), btnHoldPaste.get(), btnColorOff.get(),
                          btnColorDefault.get() })
        if (button != nullptr)
            button->addChangeListener (this);
    if (btnColorOff != nullptr)
        btnColorOff->getProperties().set ("colourValue", 12);
    if (btnColorDefault != nullptr)
        btnColorDefault->getProperties().set ("colourValue", 0);

    if (dropDownProps != nullptr)
        createFunctionDropDowns (section, *dropDownProps);
    if (colourProps != nullptr)
        createColourButtons (section, *colourProps);
}

void PPSwitchEditor::createFunctionDropDowns (const juce::XmlElement& section, const juce::XmlElement& props)
{
    ParamControlProperties record;
    readParamControlProperties (skinManager, &props, record);
    const auto wanted = ppFunctionFieldNames();

    for (auto* element : section.getChildWithTagNameIterator ("Widget-dd"))
    {
        const auto name = element->getStringAttribute ("name");
        if (! wanted.contains (name) || findFunctionDropDown (name) != nullptr)
            continue;
        auto copy = record;
        const auto at = parseSkinRectangleInt (element->getStringAttribute ("bounds")).getPosition();
        copy.bounds = juce::Rectangle<int> (functionsOrigin.x + at.x, functionsOrigin.y + at.y, record.bounds.getWidth(),
                                            record.bounds.getHeight());
        auto dropDown = createK3DropDownCtrl (copy);
        if (dropDown == nullptr)
            continue;
        dropDown->setName (name);
        dropDown->setParamName (element->getStringAttribute ("label"));
        dropDown->setEffectId (effectPresetPk);
        dropDown->addChangeListener (this);
        if (name.endsWith ("Custom"))
        {
            dropDown->setNumericMode (true);
            dropDown->setInputRestrictions (customLabelCharacters, ppLabelCharacters());
            dropDown->setText ("  ");
        }
        parentDefinitions->addAndMakeVisible (*dropDown);
        dropDown->setVisible (! name.contains ("Value"));
        functionDropDowns.add (dropDown.release());
    }
}

void PPSwitchEditor::createColourButtons (const juce::XmlElement& section, const juce::XmlElement& props)
{
    createColourSwatches (skinManager, section, props, functionsOrigin, numSwatches, this, *parentDefinitions, swatches);
}

void PPSwitchEditor::createFootswitches()
{
    PPFootSwitchProperties record;
    auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    readPPFootSwitchProperties (skinManager, root != nullptr ? root->getChildByName ("PerPresetFootSwitch") : nullptr,
                                record);
    for (int d = 0; d < numPresetSwitches; ++d)
    {
        auto footswitch = std::make_unique<PPFootSwitchCtrl> ("footswitch");
        footswitch->applyProperties (record);
        footswitch->setPresetSwitchIndex (d);
        footswitch->setClickingTogglesState (true);
        footswitch->setRadioGroupId (6);
        const int r = d / 6, k = d % 6;
        footswitch->setBounds (switchesOrigin.x + 8 + 209 * k, switchesOrigin.y + 8 + 79 * r, record.bounds.getWidth(),
                               record.bounds.getHeight());
        footswitch->addListener (this);
        footswitch->addMouseListener (this, true);
        footswitch->buildFunctionText (footswitch->getTapLabel(), true);
        footswitch->buildFunctionText (footswitch->getHoldLabel(), false);
        if (parentDefinitions != nullptr)
            parentDefinitions->addAndMakeVisible (*footswitch);
        else
            addAndMakeVisible (*footswitch);
        footswitches[(size_t) d] = std::move (footswitch);
    }
}

K3DropDownCtrl* PPSwitchEditor::findFunctionDropDown (const juce::String& name) const
{
    for (auto* dropDown : functionDropDowns)
        if (dropDown->getName() == name)
            return dropDown;
    return nullptr;
}

void PPSwitchEditor::setFocusOrder()
{
    juce::Array<juce::Component*> order;
    auto add = [&order] (juce::Component* c) {
        if (c != nullptr)
            order.add (c);
    };
    for (auto& footswitch : footswitches)
        add (footswitch.get());
    for (auto* s : swatches)
        add (s);
    add (btnColorOff.get());
    add (btnColorDefault.get());
    for (const bool tap : { true, false })
    {
        const juce::String h = tap ? "Tap" : "Hold";
        add ((tap ? btnTapCopy : btnHoldCopy).get());
        add ((tap ? btnTapPaste : btnHoldPaste).get());
        add ((tap ? btnTapClear : btnHoldClear).get());
        add (findFunctionDropDown ("dd" + h + "Category"));
        add (findFunctionDropDown ("dd" + h + "Function"));
        for (int i = 1; i <= numValues; ++i)
            add (findFunctionDropDown ("dd" + h + "Value" + juce::String (i)));
        add (findFunctionDropDown ("dd" + h + "Display"));
        add (findFunctionDropDown ("dd" + h + "Custom"));
    }
    add (btnLayoutLinks.get());
    for (int i = 0; i < order.size(); ++i)
        order[i]->setExplicitFocusOrder (i + 1);
}

//==============================================================================
void PPSwitchEditor::setView (int newView)
{
    newView = newView == 0 ? 0 : 1;
    for (int index = 0; index < 2; ++index)
    {
        auto* label = pageLabels[(size_t) index].get();
        if (label == nullptr)
            continue;
        const bool on = index == newView;
        label->setSelected (on);
        label->updateStateColours();
        if (on)
        {
            // The tab's boxes stand under the chosen label.
            pageStroke.bounds.setX ((float) label->getX());
            pageFill.bounds.setX ((float) label->getX() + 1.0f);
        }
    }
    if (parentDefinitions != nullptr)
        parentDefinitions->setVisible (newView == 1);
    if (parentOverrides != nullptr)
        parentOverrides->setVisible (newView == 0);
    view = newView;
    viewChanged = true;
    repaint();
}

void PPSwitchEditor::selectPresetSwitch (int d)
{
    const int previous = selected;
    selected = juce::jlimit (0, numPresetSwitches - 1, d);
    rereadAll = true;
    const int s = selected;

    auto bind = [this] (const juce::String& name, int paramId) {
        if (auto* field = findFunctionDropDown (name))
        {
            field->setEffectId (effectPresetPk);
            field->setParamId ((uint16_t) paramId);
        }
    };
    bind ("ddTapCategory", paramTapCategory + s);
    bind ("ddTapFunction", paramTapFunction + s);
    bind ("ddTapDisplay", paramTapDisplay + s);
    bind ("ddTapCustom", paramTapCustom + 11 * s);
    bind ("ddHoldCategory", paramHoldCategory + s);
    bind ("ddHoldFunction", paramHoldFunction + s);
    bind ("ddHoldDisplay", paramHoldDisplay + s);
    bind ("ddHoldCustom", paramHoldCustom + 11 * s);
    for (int i = 0; i < numValues; ++i)
    {
        bind ("ddTapValue" + juce::String (i + 1), paramTapValues + 6 * s + i);
        bind ("ddHoldValue" + juce::String (i + 1), paramHoldValues + 6 * s + i);
    }

    // The columns' values belong to the switch shown before: they are read
    // afresh (nothing of theirs is on its way any more). Another switch's
    // values are no reading of this one: until its own replies come, they
    // are unread, and nothing copies them.
    const auto forget = [other = selected != previous] (EditHold& hold) {
        if (other)
            EditHold::reset (hold, 0);
        else
            hold.held = false;
    };
    for (auto* c : { &tapColumn, &holdColumn })
    {
        for (auto* hold : { &c->category, &c->function, &c->display, &c->custom })
            forget (*hold);
        for (auto& hold : c->values)
            forget (hold);
    }
    lastRefreshTime = 0;
    for (int16_t object : { (int16_t) 199, (int16_t) 200 })
        watchedBlocks.forget (object);
    updatePresetRing (s);
}

void PPSwitchEditor::clickPresetSwitch (int d)
{
    if (auto* footswitch = getFootswitch (d))
    {
        if (footswitch->getToggleState())
            selectPresetSwitch (d);
        else
            footswitch->setToggleState (true, juce::sendNotificationSync);
    }
}

//==============================================================================
void PPSwitchEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2a2a));
    if (view == 0)
    {
        for (const auto* box : { &overridesStroke, &pageStroke, &overridesFill, &pageFill })
            paintBox (g, *box);
    }
    else
    {
        for (const auto* box : { &switchesStroke, &pageStroke, &switchesFill, &pageFill, &functionsBackground })
            paintBox (g, *box);
    }
}

void PPSwitchEditor::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
PPFootSwitchCtrl* PPSwitchEditor::getFootswitch (int d) const
{
    return juce::isPositiveAndBelow (d, numPresetSwitches) ? footswitches[(size_t) d].get() : nullptr;
}

QVLLabelComponent* PPSwitchEditor::getPageLabel (int index) const
{
    return juce::isPositiveAndBelow (index, 2) ? pageLabels[(size_t) index].get() : nullptr;
}

QVLLabelComponent* PPSwitchEditor::getHeader (int layout) const
{
    return juce::isPositiveAndBelow (layout, numLayouts) ? headers[(size_t) layout].get() : nullptr;
}

QVLLabelComponent* PPSwitchEditor::getTypeLabel (int layout, int switchIndex) const
{
    if (! juce::isPositiveAndBelow (layout, numLayouts) || ! juce::isPositiveAndBelow (switchIndex, numSwitches))
        return nullptr;
    return rowWidgets[(size_t) (12 * layout + switchIndex)].type.get();
}

QVLLabelComponent* PPSwitchEditor::getNumberLabel (int layout, int switchIndex) const
{
    if (! juce::isPositiveAndBelow (layout, numLayouts) || ! juce::isPositiveAndBelow (switchIndex, numSwitches))
        return nullptr;
    return rowWidgets[(size_t) (12 * layout + switchIndex)].number.get();
}

K3DropDownCtrl* PPSwitchEditor::getOverrideDropDown (int layout, int switchIndex) const
{
    if (! juce::isPositiveAndBelow (layout, numLayouts) || ! juce::isPositiveAndBelow (switchIndex, numSwitches))
        return nullptr;
    return rowWidgets[(size_t) (12 * layout + switchIndex)].dropDown.get();
}

QVLLabelComponent* PPSwitchEditor::getEditLink (int layout, int switchIndex) const
{
    if (! juce::isPositiveAndBelow (layout, numLayouts) || ! juce::isPositiveAndBelow (switchIndex, numSwitches))
        return nullptr;
    return rowWidgets[(size_t) (12 * layout + switchIndex)].edit.get();
}

QVLPaintedButton* PPSwitchEditor::getButton (const juce::String& name) const
{
    for (auto* button : { btnCopyAll.get(), btnPasteAll.get(), btnClearAll.get(), btnTapClear.get(), btnTapCopy.get(),
                          btnTapPaste.get(), btnHoldClear.get(), btnHoldCopy.get(), btnHoldPaste.get(),
                          btnLayoutLinks.get(), btnColorOff.get(), btnColorDefault.get() })
        if (button != nullptr && button->getName() == name)
            return button;
    return nullptr;
}

QVLPaintedButton* PPSwitchEditor::getSwatch (int index) const
{
    return swatches[index];
}

K3DropDownCtrl* PPSwitchEditor::getDropDown (const juce::String& name) const
{
    return findFunctionDropDown (name);
}
