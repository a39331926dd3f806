#include "footctl/PkSwitchEditor.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "base/TextStore.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "skin/K3SkinManager.h"
#include "widgets/DropDownCtrl.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/TarqonReadout.h"

// Construction from the skin section "PkSwitchEditor" and the footswitch
// section "PkFootSwitch".

const juce::Rectangle<int> PkSwitchEditor::baseBounds { 0, 147, 1280, 789 };

namespace pkswitchskin
{
// The characters of layout names and custom labels: printable ASCII.
juce::String nameCharacters()
{
    juce::String set;
    for (int c = 32; c <= 126; ++c)
        set += juce::String::charToString ((juce::juce_wchar) c);
    return set;
}

juce::Rectangle<int> offsetBy (juce::Rectangle<int> bounds, juce::Point<int> origin)
{
    return bounds + origin;
}

// The drop-down names of the function columns, tap then hold.
juce::StringArray functionDropDownNames()
{
    juce::StringArray names;
    for (const char* half : { "Tap", "Hold" })
    {
        const juce::String h (half);
        names.add ("dd" + h + "Category");
        names.add ("dd" + h + "Function");
        names.add ("dd" + h + "Display");
        names.add ("dd" + h + "Custom");
        for (int i = 1; i <= PkSwitchEditor::numValues; ++i)
            names.add ("dd" + h + "Value" + juce::String (i));
    }
    return names;
}
} // namespace pkswitchskin

using namespace pkswitchskin;

PkSwitchEditor::PkSwitchEditor (PanelHost* ownerToUse) : K3ComponentComm ("the foot controller's switch editor"), owner (ownerToUse)
{
    setName ("PkSwitchEditor");

    // Every held value starts empty with its 3000 ms hold.
    auto clear = [] (EditHold& hold) {
        EditHold::reset (hold, 0);
        hold.length = holdLengthMs;
    };
    for (auto& s : switches)
        for (auto* hold : { &s.texts, &s.ring, &s.tapCategory, &s.tapFunction, &s.holdCategory, &s.holdFunction,
                            &s.tapValue1, &s.holdValue1, &s.override_, &s.presetCategory,
                            &s.presetFunction })
            clear (*hold);
    for (auto& s : switches)
        EditHold::reset (s.override_, -1);
    for (auto* c : { &tapColumn, &holdColumn })
    {
        for (auto* hold : { &c->category, &c->function, &c->display, &c->custom })
            clear (*hold);
        for (auto& hold : c->values)
            clear (hold);
    }
    for (auto& hold : layoutNames)
        clear (hold);
    for (auto& hold : presetRings)
        clear (hold);
    for (auto* hold : { &ezMode, &ezController, &ezControllerCount, &ezSwitchCount, &ezLayout, &ezView, &ezPressed })
        clear (*hold);
    for (auto& link : layoutLinks)
        clear (link.value);
    for (auto& link : viewLinks)
        clear (link.value);
    clear (pk6Order.hold);

    if (auto* services = ServiceRegistry::getInstance())
    {
        device = services->getDeviceManager();
        configuration = services->getConfiguration();
        controlManager = services->getControlManager();
        textStore = services->getTextStore();
        skinManager = services->getSkinManager();
    }

    // The Global values the page holds, in the order the refresh asks them.
    for (int id : { 67, 6105, 6106, 6107, 6108, 6109, 6110, 6111, 7502, 14645, 14646, 14647 })
    {
        auto* watched = globals.add (new Watched());
        watched->effectId = 1;
        watched->paramId = (uint16_t) id;
        clear (watched->hold);
    }

    // The change counters of the Global, Foot Controller and per-preset
    // blocks.
    for (int16_t object : { (int16_t) 1, (int16_t) 199, (int16_t) 200 })
        watchedBlocks.addObject (object);

    effectiveRings.fill (-1);
    functionFields = std::make_unique<PkFunctionFields> (
        device, controlManager, configuration, [this] { return owner != nullptr ? owner->getPicker() : nullptr; },
        [this] (uint16_t effectId, uint16_t paramId, float value, bool coalesce, int command) {
            sendValue (effectId, paramId, value, coalesce, command);
        });
    functionFields->setCustomLabelRange (2241, 4616);

    readSkin();
    setFocusOrder();

    currentLayout = 0;
    selectSwitch (0);
    overlayDismissed = false;
    resetSwitchHolds();
    for (size_t i = 0; i < layoutButtons.size(); ++i)
        if (layoutButtons[i] != nullptr)
            layoutButtons[i]->setToggleState (i == 0, juce::dontSendNotification);
    if (editLayoutNumber != nullptr)
        editLayoutNumber->setDisplayText ("1");

    setDisplayMode (0);

    // The controller size last shown.
    int mode = 3;
    switch (configuration != nullptr ? configuration->pkDevice : 12)
    {
        case 3: mode = 0; break;
        case 6: mode = 1; break;
        case 9: mode = 2; break;
        default: mode = 3; break;
    }
    setShowAsMode (mode);

    if (footswitches[0] != nullptr)
        footswitches[0]->triggerClick();

    rememberSkinBounds (baseBounds);
    setBounds (baseBounds);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

PkSwitchEditor::~PkSwitchEditor()
{
    if (device != nullptr)
        device->removeChangeListener (this);
    // The widgets go first; the communication part cancels its pending
    // requests in its own destructor.
    for (auto& footswitch : footswitches)
        footswitch.reset();
    functionDropDowns.clear();
    swatches.clear();
    ddOverride.reset();
    ddShowAs.reset();
}

//==============================================================================
void PkSwitchEditor::readSkin()
{
    auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("PkSwitchEditor") : nullptr;
    if (section != nullptr)
    {
        // The functions' origin first: every position of that tag is relative
        // to its background.
        for (auto* element : section->getChildWithTagNameIterator ("Widget-Functions"))
            if (element->getStringAttribute ("name") == "fieldBackground")
            {
                readBoxProperties (element, functionsBackground);
                functionsOrigin = functionsBackground.bounds.getPosition().toInt();
            }

        readLayoutsSection (*section);
        readSwitchesSection (*section);
        readFunctionsSection (*section);

        for (auto* element : section->getChildWithTagNameIterator ("Widget-ring"))
            ringImages.add (element->getStringAttribute ("image"));
        for (auto* element : section->getChildWithTagNameIterator ("Widget-Functions"))
            if (element->getStringAttribute ("name") == "color-selection")
            {
                selectionImage = element->getStringAttribute ("image");
                selectionPlacement = parseSkinRectangleInt (element->getStringAttribute ("placement"));
            }
    }
    createFootswitches();
}

std::unique_ptr<QVLLabelComponent> PkSwitchEditor::makeLabel (const juce::XmlElement& element, juce::Point<int> origin,
                                                              bool fit)
{
    LabelProperties record;
    readLabelProperties (skinManager, &element, record);
    record.bounds = offsetBy (record.bounds, origin);
    auto label = createQVLLabel (record);
    if (label == nullptr)
        return {};
    label->setName (element.getStringAttribute ("name"));
    label->setEditable (false, false);
    label->setInterceptsMouseClicks (false, false);
    if (fit)
        label->fitWidthToText();
    addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<QVLPaintedButton> PkSwitchEditor::makePaintedButton (const juce::XmlElement& element,
                                                                     juce::Point<int> origin)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skinManager, &element, record);
    record.bounds = offsetBy (record.bounds, origin);
    auto button = createQVLPaintedButton (record);
    if (button == nullptr)
        return {};
    button->setName (element.getStringAttribute ("name"));
    button->addChangeListener (this);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<QVLDrawableButton> PkSwitchEditor::makeDrawableButton (const juce::XmlElement& element,
                                                                       juce::Point<int> origin)
{
    DrawableButtonProperties record;
    readDrawableButtonProperties (skinManager, &element, record);
    record.bounds = offsetBy (record.bounds, origin);
    auto button = createQVLDrawableButton (record);
    if (button == nullptr)
        return {};
    button->setName (element.getStringAttribute ("name"));
    button->addListener (this);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<TarqonReadout> PkSwitchEditor::makeReadout (const juce::XmlElement& element, int maximumLength,
                                                            const juce::String& allowed)
{
    ReadoutProperties record;
    readTarqonReadoutProperties (skinManager, &element, record);
    auto field = createTarqonReadout (record);
    if (field == nullptr)
        return {};
    field->setName (element.getStringAttribute ("name"));
    field->setInputRestrictions (maximumLength, allowed);
    field->addChangeListener (this);
    addAndMakeVisible (*field);
    return field;
}

void PkSwitchEditor::readLayoutsSection (const juce::XmlElement& section)
{
    for (auto* element : section.getChildWithTagNameIterator ("Widget-Layout"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name == "fieldBackground")
            readBoxProperties (element, layoutsBackground);
        else if (name == "fieldLayoutName")
            readBoxProperties (element, layoutNameFrame);
        else if (name == "labelTitle")
            labelLayoutsTitle = makeLabel (*element, {}, true);
        else if (name == "labelShowEdits")
            labelShowEdits = makeLabel (*element, {}, false);
        else if (name == "labelEzMode")
        {
            labelEzMode = makeLabel (*element, {}, false);
            if (labelEzMode != nullptr)
                labelEzMode->setVisible (false);
        }
        else if (name == "labelEzModeHelp")
        {
            labelEzModeHelp = makeLabel (*element, {}, false);
            if (labelEzModeHelp != nullptr)
                labelEzModeHelp->setVisible (false);
        }
        else if (name == "btnFSConfig")
            btnFSConfig = makePaintedButton (*element, {});
        else if (name == "btnCsMidi")
            btnCsMidi = makePaintedButton (*element, {});
        else if (name == "btnDevices")
            btnDevices = makePaintedButton (*element, {});
        else if (name == "btnEZMode")
            btnEZMode = makePaintedButton (*element, {});
        else if (name == "btnLayoutMaster")
            btnLayoutMaster = makePaintedButton (*element, {});
        else if (name.startsWith ("btnShowEdits") && name != "btnShowEditsHelp")
        {
            const int k = name.getTrailingIntValue() - 1;
            if (juce::isPositiveAndBelow (k, numControllers))
                btnShowEdits[(size_t) k] = makePaintedButton (*element, {});
        }
        else if (name == "btnShowEditsHelp")
            btnShowEditsHelp = makeDrawableButton (*element, {});
        else if (name == "btnLayoutUp")
            btnLayoutUp = makeDrawableButton (*element, {});
        else if (name == "btnLayoutDown")
            btnLayoutDown = makeDrawableButton (*element, {});
        else if (name == "btnEditMenu")
            btnEditMenu = makeDrawableButton (*element, {});
        else if (name == "btnLayoutMenu")
            btnLayoutMenu = makeDrawableButton (*element, {});
        else if (name == "editLayoutNumber")
            editLayoutNumber = makeReadout (*element, 3, "123456789");
        else if (name == "editLayoutName")
            editLayoutName = makeReadout (*element, maxLayoutNameCharacters, nameCharacters());
        else if (name == "btnLayout")
            createLayoutButtons (*element);
    }
}

void PkSwitchEditor::createLayoutButtons (const juce::XmlElement& element)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skinManager, &element, record);
    const auto origin = record.bounds.getPosition();
    for (int i = 0; i < 8; ++i)
    {
        auto copy = record;
        copy.bounds.setPosition (origin.x + (i % 4) * 29, origin.y + (i / 4) * 29);
        copy.labelText = juce::String (i + 1);
        copy.accessibilityLabel = "Layout " + juce::String (i + 1);
        auto button = createQVLPaintedButton (copy);
        if (button == nullptr)
            continue;
        button->setName ("btnLayout" + juce::String (i + 1));
        button->setClickingTogglesState (false);
        button->addChangeListener (this);
        addAndMakeVisible (*button);
        layoutButtons[(size_t) i] = std::move (button);
    }
}

void PkSwitchEditor::readSwitchesSection (const juce::XmlElement& section)
{
    for (auto* element : section.getChildWithTagNameIterator ("Widget-Switches"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name == "fieldBackground")
            readBoxProperties (element, switchesBackground);
        else if (name == "labelTitle")
            labelSwitchesTitle = makeLabel (*element, {}, true);
        else if (name == "labelShowCount")
            labelShowCount = makeLabel (*element, {}, true);
        else if (name == "labelShowFunction")
            labelShowFunction = makeLabel (*element, {}, true);
        else if (name == "labelShowView")
            labelShowView = makeLabel (*element, {}, true);
        else if (name == "btnEditMenu")
            btnSwitchMenu = makeDrawableButton (*element, {});
        else if (name == "btnShowAsHelp")
            btnShowAsHelp = makeDrawableButton (*element, {});
        else if (name == "ddShowAs")
        {
            ParamControlProperties record;
            readParamControlProperties (skinManager, element, record);
            ddShowAs = createK3DropDownCtrl (record);
            if (ddShowAs != nullptr)
            {
                ddShowAs->setName (name);
                ddShowAs->setItemList ({ DropDownItem { "1", "PK-6", 0, 1 }, DropDownItem { "2", "PK-12", 0, 3 } }, -1);
                ddShowAs->setParamName (element->getStringAttribute ("label"));
                ddShowAs->addChangeListener (this);
                addAndMakeVisible (*ddShowAs);
            }
        }
        else if (name == "btnShow3")
            btnShow3 = makePaintedButton (*element, {});
        else if (name == "btnShow6")
            btnShow6 = makePaintedButton (*element, {});
        else if (name == "btnShow12")
            btnShow12 = makePaintedButton (*element, {});
        else if (name == "btnFunctionLcd")
            btnFunctionLcd = makePaintedButton (*element, {});
        else if (name == "btnFunctionFuncs")
            btnFunctionFuncs = makePaintedButton (*element, {});
        else if (name.startsWith ("btnView"))
        {
            const int v = name.getTrailingIntValue() - 1;
            if (juce::isPositiveAndBelow (v, 4))
                btnViews[(size_t) v] = makePaintedButton (*element, {});
        }
    }
}

void PkSwitchEditor::readFunctionsSection (const juce::XmlElement& section)
{
    const auto origin = functionsOrigin;
    const juce::XmlElement* dropDownProps = nullptr;
    const juce::XmlElement* colourProps = nullptr;

    for (auto* element : section.getChildWithTagNameIterator ("Widget-Functions"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name == "labelTitle" || name == "labelColor" || name == "labelTap" || name == "labelHold"
            || name == "labelLayoutLinks")
        {
            if (auto label = makeLabel (*element, origin, true))
                functionLabels.add (label.release());
        }
        else if (name == "labelOverride")
            labelOverride = makeLabel (*element, origin, true);
        else if (name == "labelLayoutLinksHelp")
            labelLayoutLinksHelp = makeLabel (*element, origin, false);
        else if (name == "labelOverrideHelp")
            labelOverrideHelp = makeLabel (*element, origin, false);
        else if (name == "btnLayoutLinks")
            btnLayoutLinks = makePaintedButton (*element, origin);
        else if (name == "ddOverride")
        {
            ParamControlProperties record;
            readParamControlProperties (skinManager, element, record);
            record.bounds = offsetBy (record.bounds, origin);
            ddOverride = createK3DropDownCtrl (record);
            if (ddOverride != nullptr)
            {
                ddOverride->setName (name);
                juce::Array<DropDownItem> items;
                items.add ({ "", "None", 0, -1 });
                for (int i = 1; i <= 24; ++i)
                    items.add ({ "", "PP# " + juce::String (i), 0, i - 1 });
                ddOverride->setItemList (items, 0);
                ddOverride->setParamName (element->getStringAttribute ("label"));
                ddOverride->setEffectId (200);
                ddOverride->addChangeListener (this);
                addAndMakeVisible (*ddOverride);
            }
        }
        else if (name == "btnOverrideEdit")
            btnOverrideEdit = makePaintedButton (*element, origin);
        else if (name == "btnOverrideClear")
            btnOverrideClear = makePaintedButton (*element, origin);
        else if (name == "dropdown_props")
            dropDownProps = element;
        else if (name == "btnTapClear")
            btnTapClear = makePaintedButton (*element, origin);
        else if (name == "btnTapCopy")
            btnTapCopy = makePaintedButton (*element, origin);
        else if (name == "btnTapPaste")
            btnTapPaste = makePaintedButton (*element, origin);
        else if (name == "btnHoldClear")
            btnHoldClear = makePaintedButton (*element, origin);
        else if (name == "btnHoldCopy")
            btnHoldCopy = makePaintedButton (*element, origin);
        else if (name == "btnHoldPaste")
            btnHoldPaste = makePaintedButton (*element, origin);
        else if (name == "color_btn_props")
            colourProps = element;
        else if (name == "btnColorOff")
            btnColorOff = makePaintedButton (*element, origin);
        else if (name == "btnColorDefault")
            btnColorDefault = makePaintedButton (*element, origin);
        else if (name == "btnTapPPEdit" || name == "btnHoldPPEdit")
        {
            auto button = makePaintedButton (*element, origin);
            if (button != nullptr)
                button->setVisible (false);
            (name == "btnTapPPEdit" ? btnTapPPEdit : btnHoldPPEdit) = std::move (button);
        }
        else if (name == "labelPPOverlay")
        {
            labelPPOverlay = makeLabel (*element, origin, false);
            if (labelPPOverlay != nullptr)
            {
                labelPPOverlay->setInterceptsMouseClicks (true, true);
                labelPPOverlay->setVisible (false);
            }
        }
        else if (name == "btnPPOverlayDismiss" && labelPPOverlay != nullptr)
        {
            // A child of the overlay: its position is relative to it.
            btnPPOverlayDismiss = makePaintedButton (*element, {});
            if (btnPPOverlayDismiss != nullptr)
                labelPPOverlay->addAndMakeVisible (*btnPPOverlayDismiss);
        }
    }

    if (dropDownProps != nullptr)
        createFunctionDropDowns (section, *dropDownProps);
    if (colourProps != nullptr)
        createColourButtons (section, *colourProps);

    // The overlay lies over the function columns.
    if (labelPPOverlay != nullptr)
        labelPPOverlay->toFront (false);
    if (btnColorOff != nullptr)
        btnColorOff->getProperties().set ("colourValue", 12);
    if (btnColorDefault != nullptr)
        btnColorDefault->getProperties().set ("colourValue", 0);
}

void PkSwitchEditor::createFunctionDropDowns (const juce::XmlElement& section, const juce::XmlElement& props)
{
    ParamControlProperties record;
    readParamControlProperties (skinManager, &props, record);
    const auto wanted = functionDropDownNames();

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
        dropDown->setEffectId (199);
        dropDown->addChangeListener (this);
        if (name.endsWith ("Custom"))
        {
            dropDown->setNumericMode (true);
            dropDown->setInputRestrictions (customLabelCharacters, nameCharacters());
            dropDown->setText ("  ");
        }
        addAndMakeVisible (*dropDown);
        dropDown->setVisible (! name.contains ("Value"));
        functionDropDowns.add (dropDown.release());
    }
}

void PkSwitchEditor::createColourButtons (const juce::XmlElement& section, const juce::XmlElement& props)
{
    createColourSwatches (skinManager, section, props, functionsOrigin, numSwatches, this, *this, swatches);
}

void PkSwitchEditor::createFootswitches()
{
    FootswitchProperties record;
    auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    readFootswitchProperties (skinManager, root != nullptr ? root->getChildByName ("PkFootSwitch") : nullptr, record);

    const auto x = (int) switchesBackground.bounds.getX();
    const auto y = (int) switchesBackground.bounds.getY();
    for (int i = 0; i < numSwitches; ++i)
    {
        auto footswitch = std::make_unique<FootswitchCtrl> ("footswitch");
        footswitch->applyProperties (record);
        footswitch->setClickingTogglesState (true);
        footswitch->setRadioGroupId (6);
        const int column = i % 6;
        const int top = i < 6 ? y + 119 : y + 7;
        footswitch->setBounds (x + 200 + 150 * column, top, record.bounds.getWidth(), record.bounds.getHeight());
        footswitch->setSwitchIndex (i);
        footswitch->addListener (this);
        footswitch->setDragListener (this);
        footswitch->addMouseListener (this, true);
        addAndMakeVisible (*footswitch);
        footswitches[(size_t) i] = std::move (footswitch);
    }
}

K3DropDownCtrl* PkSwitchEditor::findFunctionDropDown (const juce::String& name) const
{
    for (auto* dropDown : functionDropDowns)
        if (dropDown->getName() == name)
            return dropDown;
    return nullptr;
}

void PkSwitchEditor::setFocusOrder()
{
    juce::Array<juce::Component*> order;
    auto add = [&order] (juce::Component* c) {
        if (c != nullptr)
            order.add (c);
    };
    for (auto& b : layoutButtons)
        add (b.get());
    add (btnLayoutMaster.get());
    for (auto& b : btnShowEdits)
        add (b.get());
    add (btnShowEditsHelp.get());
    add (btnEZMode.get());
    add (btnDevices.get());
    add (btnCsMidi.get());
    add (btnFSConfig.get());
    add (btnShow3.get());
    add (btnShow6.get());
    add (btnShow12.get());
    add (ddShowAs.get());
    add (btnShowAsHelp.get());
    add (btnFunctionLcd.get());
    add (btnFunctionFuncs.get());
    for (int i = 6; i < 12; ++i)
        add (footswitches[(size_t) i].get());
    for (int i = 0; i < 6; ++i)
        add (footswitches[(size_t) i].get());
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
        add ((tap ? btnTapPPEdit : btnHoldPPEdit).get());
        add (findFunctionDropDown ("dd" + h + "Display"));
        add (findFunctionDropDown ("dd" + h + "Custom"));
    }
    add (btnLayoutLinks.get());
    add (ddOverride.get());
    add (btnOverrideEdit.get());
    add (btnOverrideClear.get());

    for (int i = 0; i < order.size(); ++i)
        order[i]->setExplicitFocusOrder (i + 1);
}

//==============================================================================
void PkSwitchEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2a2a));
    for (const auto* box : { &layoutsBackground, &layoutNameFrame, &switchesBackground, &functionsBackground })
        paintBox (g, *box);
}

void PkSwitchEditor::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
const juce::String& PkSwitchEditor::getLayoutName (int layout) const
{
    static const juce::String none;
    return juce::isPositiveAndBelow (layout, numLayouts) ? layoutNameTexts[(size_t) layout] : none;
}

FootswitchCtrl* PkSwitchEditor::getFootswitch (int widget) const
{
    return juce::isPositiveAndBelow (widget, numSwitches) ? footswitches[(size_t) widget].get() : nullptr;
}

QVLPaintedButton* PkSwitchEditor::getLayoutButton (int index) const
{
    if (index == masterLayout)
        return btnLayoutMaster.get();
    return juce::isPositiveAndBelow (index, 8) ? layoutButtons[(size_t) index].get() : nullptr;
}

QVLPaintedButton* PkSwitchEditor::getViewButton (int index) const
{
    return juce::isPositiveAndBelow (index, 4) ? btnViews[(size_t) index].get() : nullptr;
}

QVLPaintedButton* PkSwitchEditor::getShowEditsButton (int index) const
{
    return juce::isPositiveAndBelow (index, numControllers) ? btnShowEdits[(size_t) index].get() : nullptr;
}

QVLPaintedButton* PkSwitchEditor::getButton (const juce::String& name) const
{
    for (auto* child : getChildren())
        if (child->getName() == name)
            if (auto* button = dynamic_cast<QVLPaintedButton*> (child))
                return button;
    if (btnPPOverlayDismiss != nullptr && name == btnPPOverlayDismiss->getName())
        return btnPPOverlayDismiss.get();
    return nullptr;
}

QVLDrawableButton* PkSwitchEditor::getDrawableButton (const juce::String& name) const
{
    for (auto* child : getChildren())
        if (child->getName() == name)
            if (auto* button = dynamic_cast<QVLDrawableButton*> (child))
                return button;
    return nullptr;
}

K3DropDownCtrl* PkSwitchEditor::getDropDown (const juce::String& name) const
{
    if (name == "ddOverride")
        return ddOverride.get();
    if (name == "ddShowAs")
        return ddShowAs.get();
    return findFunctionDropDown (name);
}

QVLPaintedDropDown* PkSwitchEditor::getShowAsDropDown() const
{
    return ddShowAs.get();
}

QVLLabelComponent* PkSwitchEditor::getLabel (const juce::String& name) const
{
    for (auto* child : getChildren())
        if (child->getName() == name)
            if (auto* label = dynamic_cast<QVLLabelComponent*> (child))
                return label;
    return nullptr;
}
