#include "editor/EffectEditorContent.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "widgets/PanelHost.h"
#include "widgets/DropDownCtrl.h"
#include "controls/GlobalBlockCtrl.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/ParamValueBubble.h"
#include "controls/ChoicePlaces.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "library/BlockData.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/EffectManager.h"
#include "model/K3EffectLayoutManager.h"
#include "model/PageLayout.h"
#include "model/QVLEffectParam.h"
#include "perform/SequencerDialog.h"
#include "model/K3EffectManager.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/TarqonReadout.h"
#include "widgets/SkinAttributeReaders.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <set>

namespace
{
constexpr int nominalX = 0;
constexpr int nominalY = 518;
constexpr int nominalWidth = 1280;
constexpr int nominalHeight = 414;


// (x, y) from "x,y"; false for an empty text.
bool readPoint (const juce::XmlElement& element, const char* name, juce::Point<int32_t>& out)
{
    const auto text = element.getStringAttribute (name).trim();
    if (text.isEmpty())
        return false;
    juce::StringArray parts;
    parts.addTokens (text, ",; \t", {});
    parts.removeEmptyStrings();
    out = { parts.size() > 0 ? parseSkinInt (parts[0]) : 0, parts.size() > 1 ? parseSkinInt (parts[1]) : 0 };
    return true;
}

void readIntIfSet (const juce::XmlElement& element, const char* name, int32_t& out)
{
    if (element.getStringAttribute (name).isNotEmpty())
        out = getSkinInt (element, name);
}
} // namespace

//==============================================================================
EffectEditorContent::EffectEditorContent (PanelHost* mainWindow) : K3ComponentComm ("the block's editor"), window (mainWindow)
{
    setName ("EffectEditorContent");

    if (auto* services = ServiceRegistry::getInstance())
    {
        deviceManager = services->getDeviceManager();
        commandTarget = services->getPanelCommands();
        controlManager = services->getControlManager();
        layoutManager = services->getLayoutManager();
        imageDepot = services->getImageDepot();
        textStore = services->getTextStore();
        skin = services->getSkinManager();
        configuration = services->getConfiguration();
    }

    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);

    lastPageOfType.fill (0);
    if (configuration != nullptr && configuration->defaultAmpIdeal)
        lastPageOfType[(size_t) BlockType::amp] = 1;

    rememberSkinBounds ({ nominalX, nominalY, nominalWidth, nominalHeight });
    setBounds (nominalX, nominalY, nominalWidth, nominalHeight);

    buildFromSkin();

    parameterArea = std::make_unique<juce::Component> ("parameterArea");
    const auto field = fieldFill.bounds.getSmallestIntegerContainer();
    parameterArea->setBounds (field.isEmpty() ? getLocalBounds() : field);
    parameterArea->setInterceptsMouseClicks (false, true);
    parameterArea->setExplicitFocusOrder (1);
    addAndMakeVisible (*parameterArea);

    createPageTabs();
    showBlock (0);

    // Device events and the window's communication state reach the page as
    // change messages.
    if (deviceManager != nullptr)
        deviceManager->addChangeListener (this);
    if (auto* broadcaster = window != nullptr ? window->getWindowBroadcaster() : nullptr)
        broadcaster->addChangeListener (this);
}

EffectEditorContent::~EffectEditorContent()
{
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    if (auto* broadcaster = window != nullptr ? window->getWindowBroadcaster() : nullptr)
        broadcaster->removeChangeListener (this);
    if (auto* dialog = window != nullptr ? window->getBlockLibrarySaveDlg() : nullptr)
        if (dialog->getListener() == this)
            dialog->hide();
    closeOpenPopups();

    for (auto& tab : pageTabs)
        if (tab.label != nullptr)
        {
            tab.label->removeChangeListener (this);
            removeChildComponent (tab.label.get());
            tab.label.reset();
        }

    if (blockIcon != nullptr)
        blockIcon->removeAllChildren();
    blockIconDrawable.reset();

    // An open in-place editor closes without applying its text.
    for (auto* label : { presetNameLabel.get() })
        if (label != nullptr)
            label->hideEditor (true);
    for (auto& label : sceneNameLabels)
        if (label != nullptr)
            label->hideEditor (true);

    if (globalBlockCtrl != nullptr)
        globalBlockCtrl->removeChangeListener (this);
    if (typeDropDown != nullptr)
        typeDropDown->removeChangeListener (this);
    if (libraryDropDown != nullptr)
        libraryDropDown->removeChangeListener (this);
    for (auto& button : channelButtons)
        if (button != nullptr)
            button->removeChangeListener (this);
    for (auto* label : { channelArrow.get(), blockArrow.get(), libraryArrow.get() })
        if (label != nullptr)
            label->removeChangeListener (this);
    for (auto& label : sceneNumberLabels)
        if (label != nullptr)
            label->removeChangeListener (this);
    for (auto* label : { presetNameLabel.get() })
        if (label != nullptr)
            label->removeListener (this);
    for (auto& label : sceneNameLabels)
        if (label != nullptr)
            label->removeListener (this);

    cancelPendingRequests();
}

//==============================================================================
void EffectEditorContent::buildFromSkin()
{
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    if (root == nullptr)
        return;

    if (auto* section = root->getChildByName ("EffectEditorSkin"))
        for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
            readWidget (*widget);

    if (layoutManager != nullptr)
        readPageLayouts (*root);

    if (auto* bubbleSection = root->getChildByName ("ParamValueBubble"))
    {
        BubbleProperties record;
        readBubbleProperties (skin, bubbleSection, record);
        valueBubble = createParamValueBubble (record);
        if (valueBubble != nullptr)
        {
            valueBubble->setVisible (false);
            addChildComponent (*valueBubble);
        }
    }
}

void EffectEditorContent::readPageLayouts (const juce::XmlElement& root)
{
    auto* section = root.getChildByName ("PageLayouts");
    if (section == nullptr)
        return;

    for (auto* child : section->getChildWithTagNameIterator ("PageLayout"))
    {
        auto record = readPageLayout (skin, layoutManager, child);
        if (record != nullptr && layoutManager->addPageLayout (record.get()))
            record.release();
    }
}

std::unique_ptr<K3PageLayout> EffectEditorContent::readPageLayout (const SkinManager* skinManager,
                                                                   const K3EffectLayoutManager* layouts,
                                                                   const juce::XmlElement* element)
{
    if (skinManager == nullptr || element == nullptr)
        return nullptr;

    auto record = std::make_unique<K3PageLayout>();

    if (layouts != nullptr)
    {
        const auto id = EffectLayoutManager::lookupIdOfName (layouts->getLayoutNames(), element->getStringAttribute ("name"));
        record->layoutId = id > 0 ? id : 0;
    }

    const auto background = element->getStringAttribute ("background");
    if (background.isNotEmpty())
        record->background = skinManager->getImage (SkinManager::hashName (background));

    readIntIfSet (*element, "backgroundX", record->backgroundX);
    readIntIfSet (*element, "backgroundY", record->backgroundY);
    readIntIfSet (*element, "parametersX", record->parametersX);
    readIntIfSet (*element, "parametersY", record->parametersY);
    readIntIfSet (*element, "parametersSpacingX", record->parametersSpacingX);
    readIntIfSet (*element, "parametersSpacingY", record->parametersSpacingY);
    readIntIfSet (*element, "mixerX", record->mixerX);
    readIntIfSet (*element, "mixerY", record->mixerY);
    readIntIfSet (*element, "mixerSpacingX", record->mixerSpacingX);
    readIntIfSet (*element, "mixerSpacingY", record->mixerSpacingY);
    readPoint (*element, "btnBypassPosition", record->bypassButtonPosition);
    readPoint (*element, "btnIgnoreScenePosition", record->ignoreSceneButtonPosition);
    readPoint (*element, "btnKillDryPosition", record->killDryButtonPosition);
    return record;
}

std::unique_ptr<QVLLabelComponent> EffectEditorContent::makeLabel (const juce::XmlElement& widget)
{
    LabelProperties record;
    readLabelProperties (skin, &widget, record);
    auto label = createQVLLabel (record);
    label->setWantsKeyboardFocus (false);
    return label;
}

std::unique_ptr<QVLLabelComponent> EffectEditorContent::makeGlyphLabel (const juce::XmlElement& widget)
{
    LabelProperties record;
    readLabelProperties (skin, &widget, record);
    auto label = createGlyphLabel (controlManager, &record);
    if (label == nullptr)
        return nullptr;
    label->setTopLeftPosition (getSkinInt (widget, "positionX"), getSkinInt (widget, "positionY"));
    const auto accessibility = widget.getStringAttribute ("accessibilityLabel");
    label->setAccessibilityLabel (accessibility);
    label->addChangeListener (this);
    label->setVisible (true);
    addAndMakeVisible (*label);
    return label;
}

void EffectEditorContent::setUpNameEditing (QVLLabelComponent& label)
{
    label.setEditable (false, true, false);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setInputRestrictions (maxNameLength, ReadoutProperties::printableAscii());
    label.addListener (this);
}

std::array<QVLLabelComponent*, 1 + EffectEditorContent::numScenes> EffectEditorContent::headerNameLabels() const
{
    std::array<QVLLabelComponent*, 1 + numScenes> labels {};
    labels[0] = presetNameLabel.get();
    for (int i = 0; i < numScenes; ++i)
        labels[(size_t) i + 1] = sceneNameLabels[(size_t) i].get();
    return labels;
}

void EffectEditorContent::readWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");

    if (name == "fieldBlockIcon")
    {
        readBoxProperties (&widget, blockIconField);
    }
    else if (name == "blockIcon")
    {
        juce::Rectangle<float> area;
        readSkinRectangleIfSet (widget, "bounds", area);
        blockIconArea = area;
        blockIconLocalArea = area.withPosition (0.0f, 0.0f);
        blockIcon = std::make_unique<juce::ImageComponent> ("blockIcon");
        blockIcon->setBounds (area.getSmallestIntegerContainer());
        blockIcon->setImagePlacement (juce::RectanglePlacement::centred);
        blockIcon->setWantsKeyboardFocus (false);
        blockIcon->setInterceptsMouseClicks (false, false);
        addChildComponent (*blockIcon);
    }
    else if (name == "blockName")
    {
        blockNameLabel = makeLabel (widget);
        addAndMakeVisible (*blockNameLabel);
    }
    else if (name == "labelPerformWarning")
    {
        performWarningLabel = makeLabel (widget);
        performWarningLabel->setTopLeftPosition ((nominalWidth - performWarningLabel->getWidth()) / 2,
                                                 performWarningLabel->getY());
        addChildComponent (*performWarningLabel);
    }
    else if (name == "labelInstructions")
    {
        instructionLabel = makeLabel (widget);
        addChildComponent (*instructionLabel);
    }
    else if (name == "labelPresetNumber")
    {
        presetNumberLabel = makeLabel (widget);
        addChildComponent (*presetNumberLabel);
    }
    else if (name == "labelPresetName")
    {
        presetNameLabel = makeLabel (widget);
        setUpNameEditing (*presetNameLabel);
        addChildComponent (*presetNameLabel);
    }
    else if (name == "labelSceneNumber" || name == "labelSceneName")
    {
        const bool names = name == "labelSceneName";
        for (int i = 0; i < numScenes; ++i)
        {
            auto label = makeLabel (widget);
            label->setTopLeftPosition (label->getX(), label->getY() + i * label->getHeight());
            if (names)
            {
                setUpNameEditing (*label);
            }
            else
            {
                label->enableChangeNotification (false);
                label->addChangeListener (this);
            }
            addChildComponent (*label);
            (names ? sceneNameLabels : sceneNumberLabels)[(size_t) i] = std::move (label);
        }
    }
    else if (name == "fieldChannels")
    {
        readBoxProperties (&widget, channelField);
    }
    else if (name == "btnChannel")
    {
        PaintedButtonProperties record;
        readPaintedButtonProperties (skin, &widget, record);
        createChannelButtons (record);
    }
    else if (name == "labelChannel")
    {
        channelLabel = makeLabel (widget);
        addAndMakeVisible (*channelLabel);
    }
    else if (name == "labelChannelArrow")
    {
        channelArrow = makeGlyphLabel (widget);
    }
    else if (name == "labelBlockArrow")
    {
        blockArrow = makeGlyphLabel (widget);
        if (blockArrow != nullptr)
            blockArrow->setTooltip (widget.getStringAttribute ("tooltip"));
        blockArrowNormalColour = widget.getStringAttribute ("normalTextColor").isNotEmpty()
                                     ? getSkinColour (widget, "normalTextColor") : juce::Colour (0xFF888888);
        blockArrowPerformColour = widget.getStringAttribute ("performTextColor").isNotEmpty()
                                      ? getSkinColour (widget, "performTextColor") : juce::Colour (0xFF888888);
    }
    else if (name == "labelBlockLibArrow")
    {
        libraryArrow = makeGlyphLabel (widget);
        if (libraryArrow != nullptr)
        {
            libraryArrow->setName (widget.getStringAttribute ("accessibilityLabel"));
            // Shown with the block library in the editor.
            libraryArrow->setVisible (false);
        }
    }
    else if (name == "dropdownType" || name == "dropdownBlockLib")
    {
        const bool library = name == "dropdownBlockLib";
        if (library)
        {
            readSkinColourIfSet (widget, "colorLibraryMatch", libraryMatchColour);
            readSkinColourIfSet (widget, "colorLibraryChange", libraryChangeColour);
        }
        ParamControlProperties record;
        readParamControlProperties (skin, &widget, record);
        auto dropDown = createK3DropDownCtrl (record);
        dropDown->setName (name);
        dropDown->pickerThreshold = typePickerThreshold;
        dropDown->addChangeListener (this);
        if (library)
        {
            // Shown with the block library in the editor.
            addChildComponent (*dropDown);
            libraryDropDown = std::move (dropDown);
        }
        else
        {
            addAndMakeVisible (*dropDown);
            typeDropDown = std::move (dropDown);
        }
    }
    else if (name == "dropdownGlobalBlock")
    {
        GlobalBlockCtrlProperties record;
        readGlobalBlockCtrlProperties (skin, &widget, record);
        globalBlockCtrl = createGlobalBlockCtrl (record);
        globalBlockCtrl->setName (name);
        globalBlockCtrl->addChangeListener (this);
        addAndMakeVisible (*globalBlockCtrl);
    }
    else if (name == "fieldSeparator")
    {
        readBoxProperties (&widget, separator);
    }
    else if (name == "param_field_stroke")
    {
        readBoxProperties (&widget, fieldStroke);
    }
    else if (name == "param_page_stroke")
    {
        readBoxProperties (&widget, pageStroke);
    }
    else if (name == "param_field_fill")
    {
        readBoxProperties (&widget, fieldFill);
    }
    else if (name == "param_page_fill")
    {
        readBoxProperties (&widget, pageFill);
    }
    else if (name == "mixerDivider")
    {
        readBoxProperties (&widget, mixerDivider);
        mixerDividerBaseX = mixerDivider.bounds.getX();
        mixerDividerShown = true;
    }
}

//==============================================================================
void EffectEditorContent::createChannelButtons (const PaintedButtonProperties& record)
{
    for (int i = 0; i < numChannelButtons; ++i)
    {
        auto button = createQVLPaintedButton (record);
        if (button == nullptr)
            return;
        const auto letter = (char) ('A' + i);
        button->setBounds (record.bounds.translated (i * record.bounds.getWidth(), 0));
        button->setButtonText (juce::String::charToString (letter));
        button->setParamName (juce::String::charToString (letter));
        button->setName ("Channel " + juce::String::charToString (letter));
        button->setWantsKeyboardFocus (false);
        button->addChangeListener (this);
        addAndMakeVisible (*button);
        channelButtons[(size_t) i] = std::move (button);
    }
    updateChannelButtons();
}

void EffectEditorContent::updateChannelButtons()
{
    if (channelButtons[0] == nullptr)
        return;

    BlockStatus record;
    if (deviceManager == nullptr || effectId == 0 || ! deviceManager->getBlockInfo (effectId, record))
    {
        for (auto& button : channelButtons)
        {
            button->setToggleState (false, juce::dontSendNotification);
            button->setVisible (false);
        }
        return;
    }

    const int current = record.getChannel();
    // A damaged record can name any count: no more buttons than the block
    // type has channels (and than there are buttons).
    const int typeChannels = juce::jmin ((int) numChannelButtons, getBlockTypeChannelCount (getBlockTypeOfEffect (effectId)));
    const int count = juce::jlimit (0, typeChannels, (int) record.getChannelCount());
    channel = current;

    const int width = channelButtons[0]->getWidth();
    int x = count == 0 ? 0
                       : (int) channelField.bounds.getX()
                             + (int) (channelField.bounds.getWidth() * 0.5f - (float) width * (float) count * 0.5f);
    const int y = channelButtons[0]->getY();
    for (int i = 0; i < numChannelButtons; ++i)
    {
        auto& button = *channelButtons[(size_t) i];
        button.setToggleState (i == current, juce::dontSendNotification);
        button.setEnabled (i < count);
        button.setVisible (i < count && count != 1);
        button.setBounds (x, y, button.getWidth(), button.getHeight());
        x += width;
    }
}

//==============================================================================
EffectEditorContent::FirmwareNumbers EffectEditorContent::readFirmware() const
{
    FirmwareNumbers numbers;
    if (deviceManager == nullptr)
        return numbers;
    FirmwareVersion version;
    if (deviceManager->getFirmwareInfo (version, false))
    {
        numbers.major = version.major & ~0x40u;
        numbers.minor = version.minor;
    }
    numbers.model = (uint8_t) deviceManager->getModelId();
    return numbers;
}

int EffectEditorContent::currentChannelOf (uint16_t fxId) const
{
    // The channel as the unit reports it, E and F (4, 5) included: the effect
    // manager keeps values of A to D only and stores and finds nothing for
    // another channel, where a folded channel would put E's values into D's
    // list and show them as D's.
    int current = 0;
    if (deviceManager == nullptr || ! deviceManager->getBlockChannel (fxId, current))
        return 0;
    return current;
}

bool EffectEditorContent::getCachedValue (uint16_t fxId, uint16_t paramId, int channelIndex, ParamValue& out) const
{
    auto* services = ServiceRegistry::getInstance();
    auto* effects = services != nullptr ? services->getEffectManager() : nullptr;
    return effects != nullptr && paramId != noParam
           && effects->getParamValue (fxId, paramId, channelIndex, out);
}

bool EffectEditorContent::getCachedValue (uint16_t paramId, ParamValue& out) const
{
    return getCachedValue (effectId, paramId, currentChannelOf (effectId), out);
}

EffectEditorContent::ShownPlace EffectEditorContent::captureShownPlace (uint16_t actedFxId) const
{
    ShownPlace place;
    place.shownEffectId = effectId;
    place.actedEffectId = actedFxId;
    place.channel = currentChannelOf (actedFxId);
    PresetState state;
    if (deviceManager != nullptr && deviceManager->getCurrentPresetState (state))
    {
        place.preset = state.getPresetNumber();
        place.scene = state.getScene();
    }
    place.connected = isUnitConnected();
    return place;
}

bool EffectEditorContent::stillShows (const ShownPlace& place) const
{
    // A value of a block belongs to the block's channel in the preset: the
    // scene only chooses that channel, and another scene that keeps it
    // keeps the place.
    const auto now = captureShownPlace (place.actedEffectId);
    return place.connected && now.connected && now.shownEffectId == place.shownEffectId
           && now.channel == place.channel && now.preset == place.preset;
}

ChoicePlace EffectEditorContent::takeChoicePlace (const juce::Component& control)
{
    // A name typed into the header belongs to the preset shown: a scene's
    // name is the preset's too, whichever scene plays.
    if (&control == presetNameLabel.get())
        return choicePlaceOf (UnitPlace::capture (BoundPrompt::stripPresetNameField, deviceManager), deviceManager,
                              PlaceWidth::preset);
    if (std::any_of (sceneNameLabels.begin(), sceneNameLabels.end(),
                     [&control] (const auto& label) { return label.get() == &control; }))
        return choicePlaceOf (UnitPlace::capture (BoundPrompt::stripSceneNameField, deviceManager), deviceManager,
                              PlaceWidth::preset);

    // The block the choice acts on: the control's own, else the page's.
    uint16_t acted = effectId;
    if (auto* param = dynamic_cast<const QVLEffectParam*> (&control))
        acted = effectIdOf (*param);
    auto prompt = BoundPrompt::valueMenu;
    if (&control == libraryDropDown.get())
        prompt = BoundPrompt::libraryMenu;
    else if (&control == typeDropDown.get())
        prompt = BoundPrompt::typeSelector;
    else if (auto* dropDown = dynamic_cast<const K3DropDownCtrl*> (&control); dropDown != nullptr && dropDown->isPickerOpening())
        prompt = BoundPrompt::listPicker;
    else if (&control == this)
        prompt = BoundPrompt::cabPicker;
    else if (dynamic_cast<const TarqonReadout*> (&control) != nullptr)
        prompt = BoundPrompt::valueField;
    // The value goes to the block's channel in that preset, whatever the
    // scene, and only while the page still shows the block.
    const auto unit = UnitPlace::capture (prompt, deviceManager, acted);
    const auto shownBlock = effectId;
    juce::Component::SafePointer<EffectEditorContent> page (this);
    return choicePlaceOf (unit, deviceManager, [unit, page, shownBlock, manager = deviceManager] {
        return page != nullptr && page->effectId == shownBlock && page->isUnitConnected()
               && blockStillPlays (unit, manager);
    });
}

PickerWindow* EffectEditorContent::getSharedPicker() const
{
    return window != nullptr ? window->getPicker() : nullptr;
}

bool EffectEditorContent::isModalPanelOpen() const
{
    return window != nullptr && window->getOpenDialog() != nullptr;
}

bool EffectEditorContent::isUnitConnected() const
{
    return window != nullptr && window->isConnected();
}

bool EffectEditorContent::blockHasChannels() const
{
    return effectId != 0 && effectHasChannels (effectId, readFirmware().model);
}

//==============================================================================
void EffectEditorContent::showBlock (uint16_t fxId)
{
    const bool connected = isUnitConnected();

    if (blockArrow != nullptr)
        blockArrow->setVisible (connected);

    juce::String title;
    if (fxId != 0)
        getEffectInstanceName (fxId, title);
    if (blockNameLabel != nullptr)
    {
        blockNameLabel->setText (title, juce::dontSendNotification);
        blockNameLabel->setVisible (fxId != 0);
    }

    updateIcon (fxId);

    const bool hasChannels = fxId != 0 && effectHasChannels (fxId, readFirmware().model);
    if (channelLabel != nullptr)
        channelLabel->setVisible (hasChannels);
    if (channelArrow != nullptr)
        channelArrow->setVisible (hasChannels);

    updateTypeDropDown();

    if (globalBlockCtrl != nullptr)
    {
        globalBlockCtrl->setBlockId (fxId);
        // The editor's tick shows it for blocks that can be global.
        globalBlockCtrl->setVisible (false);
    }

    updateLibraryVisibility (fxId);

    const bool noBlockView = fxId == 0 && connected;
    for (auto* label : { instructionLabel.get(), presetNumberLabel.get(), presetNameLabel.get() })
        if (label != nullptr)
            label->setVisible (noBlockView);
    for (int i = 0; i < numScenes; ++i)
    {
        if (sceneNumberLabels[(size_t) i] != nullptr)
            sceneNumberLabels[(size_t) i]->setVisible (noBlockView);
        if (sceneNameLabels[(size_t) i] != nullptr)
            sceneNameLabels[(size_t) i]->setVisible (noBlockView);
    }
}

void EffectEditorContent::updateIcon (uint16_t fxId)
{
    if (blockIcon == nullptr)
        return;

    auto* set = imageDepot != nullptr && fxId != 0 ? imageDepot->findImageSet (fxId) : nullptr;
    if (set == nullptr)
    {
        blockIcon->setVisible (false);
        blockIcon->removeAllChildren();
        blockIconDrawable.reset();
        return;
    }

    blockIcon->setImage (set->normalBackground, juce::RectanglePlacement::centred);
    blockIcon->setVisible (true);

    if (auto* k3Set = dynamic_cast<K3BLOCK_IMAGES*> (set))
        if (auto* overlay = k3Set->getNormalOverlay())
        {
            blockIcon->removeAllChildren();
            blockIconDrawable = overlay->createCopy();
            blockIconDrawable->setTransformToFit (blockIconLocalArea, juce::RectanglePlacement::centred);
            blockIcon->addAndMakeVisible (*blockIconDrawable);
        }
}

void EffectEditorContent::updateTypeDropDown()
{
    if (typeDropDown == nullptr)
        return;

    bool shown = false;
    if (blockType != BlockType::namPlayer && typeParamId != noParam && controlManager != nullptr)
    {
        juce::StringArray labels, names;
        juce::Array<int> values;
        juce::Array<uint8_t> flags;
        if (controlManager->getItemList (effectId, typeParamId, labels, names, values, flags))
        {
            typeDropDown->closePicker();
            typeDropDown->setItemsWithPicker (getSharedPicker(), labels, names, values, flags, 0);
        }
        const bool pickMode = blockType == BlockType::amp || blockType == BlockType::reverb || blockType == BlockType::drive;
        typeDropDown->setPickMode (pickMode, blockType);
        shown = true;
    }

    typeDropDown->setVisible (shown);
    typeDropDown->requestHold.end();
    typeDropDown->setEffectId (effectId);
    typeDropDown->setParamId (typeParamId);
}

//==============================================================================
void EffectEditorContent::selectVariant()
{
    const auto firmware = readFirmware();

    int32_t selector = 0;
    ParamValue value;
    if (variantParamId != noParam && getCachedValue (variantParamId, value))
        selector = value.valueIndex;

    auto* typeLayout = layoutManager != nullptr ? layoutManager->findLayoutForType (layoutManager->getBlockTypeOfEffect (effectId))
                                                : nullptr;
    variant = typeLayout != nullptr ? typeLayout->findVariantForValue (selector, firmware.major, firmware.minor) : nullptr;

    buildPageTabs();
    // Also when the page stays (none before, none now): the block changed.
    updateLibraryVisibility (effectId);

    if (page != builtPage)
    {
        builtPage = page;
        buildPage();
        resetPageRefresh();
        pageDrawn = true;
        repaint();
    }
    else if (page == nullptr && hiddenCarriers.isEmpty() && ! variantControllingParams.isEmpty())
    {
        // No page is offered yet: the values that would offer one are read
        // all the same.
        buildPage();
        resetPageRefresh();
    }
}

void EffectEditorContent::collectVariantControllingParams()
{
    variantControllingParams.clearQuick();
    if (effectId == 0 || isShuntId (effectId) || layout == nullptr)
        return;

    for (auto paramId : layout->listedParameters)
        if (paramId >= 0)
            variantControllingParams.addIfNotAlreadyThere ((uint16_t) paramId);
    // Pages of every variant: a new variant may bring pages whose selectors
    // the one shown now does not have.
    for (auto* candidateVariant : layout->variants)
        for (auto* candidate : candidateVariant->pages)
            if (candidate->selectorParamId >= 0)
                variantControllingParams.addIfNotAlreadyThere ((uint16_t) candidate->selectorParamId);
}

void EffectEditorContent::createPageTabs()
{
    if (controlManager == nullptr)
        return;

    for (int i = 0; i < numPageTabs; ++i)
    {
        auto label = controlManager->createPageLabel (i);
        if (label == nullptr)
            return;
        label->setText (juce::String::formatted ("Page %d", i + 1), juce::dontSendNotification);
        label->setWantsKeyboardFocus (false);
        label->enableChangeNotification (false);
        label->addChangeListener (this);
        addChildComponent (*label);
        pageTabs[(size_t) i].label = std::move (label);
        pageTabs[(size_t) i].page = nullptr;
    }
}

void EffectEditorContent::getPageTabName (const EffectPage& tabPage, juce::String& out) const
{
    out = tabPage.name;
}

void EffectEditorContent::buildPageTabs()
{
    const auto firmware = readFirmware();
    const int channelIndex = currentChannelOf (effectId);
    int count = 0;

    for (int i = 0; i < numPageTabs; ++i)
    {
        auto& tab = pageTabs[(size_t) i];
        if (tab.label != nullptr)
        {
            tab.label->setEnabled (false);
            tab.label->setVisible (false);
        }
        tab.page = nullptr;
    }

    for (int i = 0; i < numPageTabs && variant != nullptr; ++i)
    {
        juce::Array<EffectPage*> candidates;
        variant->collectPagesNumbered (i, candidates);

        EffectPage* chosen = nullptr;
        for (auto* candidate : candidates)
        {
            if (candidate->selectorParamId != -1)
            {
                ParamValue value;
                if (! getCachedValue (effectId, (uint16_t) candidate->selectorParamId, channelIndex, value)
                    || ! candidate->matchesSelectorValue (value.valueIndex))
                    continue;
            }
            if (! candidate->appliesTo (firmware.major, firmware.minor))
                continue;
            chosen = candidate;
            break;
        }

        if (chosen == nullptr || count >= numPageTabs)
            continue;

        auto& tab = pageTabs[(size_t) count];
        if (tab.label == nullptr)
            continue;

        juce::String title;
        getPageTabName (*chosen, title);
        if (title.isEmpty())
            title = juce::String::formatted ("Page %d", count + 1);
        tab.label->setText (title, juce::dontSendNotification);
        tab.label->setAccessibilityLabel ("Page: " + title);
        // Tabs rebuilt while the unit runs an operation stay locked with the
        // rest of the page.
        tab.label->setEnabled (controlsEnabled);
        tab.label->setVisible (true);
        tab.page = chosen;
        ++count;
    }

    // Rebuilt for the block already shown (values arrived that change which
    // pages are offered): the page the user is on stays selected while it is
    // still offered, wherever its tab now stands, rather than whatever page
    // moved to its old index. A new block (no page yet) or a new variant
    // (other pages) opens the tab remembered for the type.
    for (int i = 0; i < count && page != nullptr; ++i)
        if (pageTabs[(size_t) i].page == page)
        {
            selectPageTab (pageTabs[(size_t) i].label.get());
            return;
        }
    // A page of the same variant that gave way to another page of its
    // number (the other choice of the same selector): that one is the
    // user's page now.
    if (page != nullptr && variant != nullptr && variant->pages.contains (page))
        for (int i = 0; i < count; ++i)
            if (pageTabs[(size_t) i].page->pageNumber == page->pageNumber)
            {
                selectPageTab (pageTabs[(size_t) i].label.get());
                return;
            }

    auto& remembered = lastPageOfType[(size_t) juce::jlimit (0, numBlockTypes - 1, blockType)];
    if (remembered >= count)
        remembered = 0;
    selectPageTab (pageTabs[(size_t) remembered].label.get());
}

int EffectEditorContent::tabIndexOf (const QVLLabelComponent* tab) const
{
    for (int i = 0; i < numPageTabs; ++i)
        if (tab != nullptr && pageTabs[(size_t) i].label.get() == tab)
            return i;
    return -1;
}

void EffectEditorContent::selectPageTab (QVLLabelComponent* tab)
{
    const int index = tabIndexOf (tab);
    if (index < 0)
        return;

    for (auto& entry : pageTabs)
        if (entry.label != nullptr)
        {
            entry.label->setSelected (entry.label.get() == tab);
            entry.label->updateStateColours();
        }

    pageStroke.bounds.setY ((float) tab->getY());
    pageFill.bounds.setY ((float) tab->getY() + 1.0f);

    auto& remembered = lastPageOfType[(size_t) juce::jlimit (0, numBlockTypes - 1, blockType)];
    if (remembered != index)
    {
        remembered = index;
        repaint();
    }

    if (pageTabs[(size_t) index].page != nullptr)
        page = pageTabs[(size_t) index].page;
}

void EffectEditorContent::hidePageTabs()
{
    for (auto& tab : pageTabs)
        if (tab.label != nullptr)
        {
            if (tab.label->hasKeyboardFocus (true))
                tab.label->giveAwayKeyboardFocus();
            tab.label->setEnabled (false);
            tab.label->setVisible (false);
        }
}

bool EffectEditorContent::showPage (int n)
{
    int count = 0;
    for (auto& tab : pageTabs)
        if (tab.label != nullptr && tab.label->isVisible())
            ++count;

    if (isModalPanelOpen() || count == 0)
        return false;

    if (n >= count)
        n = 0;
    if (n < 0)
        n = count - 1;
    if (n >= numPageTabs || pageTabs[(size_t) n].label == nullptr)
        return false;

    openPage (pageTabs[(size_t) n].label.get());
    return true;
}

bool EffectEditorContent::stepPage (bool forward)
{
    const int current = getLastPageOfType (blockType);
    return showPage (forward ? current + 1 : current - 1);
}

void EffectEditorContent::openPage (QVLLabelComponent* tab)
{
    selectPageTab (tab);
    updateLibraryVisibility (effectId);
    builtPage = page;
    buildPage();
    resetPageRefresh();
}

void EffectEditorContent::buildPageOf (EffectPage* pageToBuild)
{
    page = pageToBuild;
    builtPage = pageToBuild;
    buildPage();
    resetPageRefresh();
    pageDrawn = pageToBuild != nullptr;
    repaint();
}

int EffectEditorContent::getLastPageOfType (int type) const noexcept
{
    return type >= 0 && type < numBlockTypes ? lastPageOfType[(size_t) type] : 0;
}

//==============================================================================
void EffectEditorContent::buildPage()
{
    const int channelIndex = currentChannelOf (effectId);
    commitOpenValueEditors();
    closeOpenPopups();

    const PageLayout* pageLayout = page != nullptr && layoutManager != nullptr ? layoutManager->findPageLayout (page->layoutId)
                                                                                 : nullptr;
    if (page != nullptr && pageLayout != nullptr && pageLayout->layoutId == page->layoutId && isSequencerPage (*page))
    {
        // Too wide for the page: the main window's sequencer dialog builds
        // it over the whole window.
        if (auto* sequencer = window != nullptr ? window->getSequencerDialog() : nullptr)
            sequencer->showDialog (effectId, page, pageLayout);
        mixerDividerShown = pageLayout->mixerX != 0;
        if (mixerDividerShown)
            mixerDivider.bounds.setX (mixerDividerBaseX + (float) pageLayout->mixerX);
    }
    else if (page != nullptr && pageLayout != nullptr && pageLayout->layoutId == page->layoutId)
    {
        createControls (pageLayout, *page, page->pageControls, false);
        createControls (pageLayout, *page, page->parameterControls, false);
        createControls (pageLayout, *page, page->mixerControls, true);
        // Columns placed from their own origin (the cab and IR slots).
        for (auto* table : page->tables)
            createControls (pageLayout, *page, table->controls, false);

        // The Global block's remote settings beside the page's controls.
        if (effectId == EffectId::global && page->name == "MIDI/Remote")
        {
            if (midiRemotePanel == nullptr)
                midiRemotePanel = std::make_unique<MidiRemotePanel> (window, this);
            midiRemotePanel->setTopLeftPosition (midiRemoteX, midiRemoteY);
            midiRemotePanel->removeListener (this);
            midiRemotePanel->addListener (this);
            addAndMakeVisible (*midiRemotePanel);
        }

        mixerDividerShown = pageLayout->mixerX != 0;
        if (mixerDividerShown)
            mixerDivider.bounds.setX (mixerDividerBaseX + (float) pageLayout->mixerX);
    }

    // Keyboard order: the controls in creation order, then the tabs.
    assignFocusOrder();

    addHiddenCarriers();

    // Blocks other than this one whose parameters the page shows.
    std::set<uint16_t> foreign;
    for (auto* control : controls)
    {
        const auto id = control->getEffectId() != 0 ? control->getEffectId() : effectId;
        if (id != effectId)
            foreign.insert (id);
    }
    if (deviceManager != nullptr)
        for (auto id : foreign)
            deviceManager->sendCommand86ForEffect (id);

    // Initial values from the cache.
    for (auto* control : juce::Array<QVLEffectParam*> (controls))
    {
        if (control->getParamId() == noParam)
            continue;
        const auto id = control->getEffectId() != 0 ? control->getEffectId() : effectId;
        ParamValue value;
        if (getCachedValue (id, control->getParamId(), channelIndex, value))
            applyParamValue (control, value);
    }

    // A value typed into this page belongs to what it shows now.
    valueEditPlace = captureShownPlace (effectId);
}

bool EffectEditorContent::isSequencerPage (const EffectPage& candidate) const
{
    return effectId == EffectId::control && candidate.name == "Sequencer";
}

void EffectEditorContent::addHiddenCarriers()
{
    // Values of the layout's listed parameters and of the pages' selectors
    // keep arriving even while no control on the page shows them: they
    // choose the variant and the pages offered.
    if (effectId == 0)
        return;
    for (auto paramId : variantControllingParams)
    {
        if (findControl (effectId, paramId) != nullptr)
            continue;
        auto carrier = std::make_unique<QVLLabelComponent>();
        carrier->setEffectId (effectId);
        carrier->setParamId (paramId);
        hiddenCarriers.add (carrier.get());
        ownedCarriers.add (carrier.release());
    }
}

void EffectEditorContent::createControls (const PageLayout* pageLayout, const EffectPage& controlPage,
                                          const juce::OwnedArray<EditorControl>& list, bool mixer)
{
    juce::ignoreUnused (controlPage);
    if (controlManager == nullptr || parameterArea == nullptr)
        return;

    const auto firmware = readFirmware();
    auto* picker = getSharedPicker();

    for (auto* entry : list)
    {
        if (entry == nullptr || ! entry->appliesTo (firmware.major, firmware.minor))
            continue;

        auto* binding = controlManager->createControl (effectId, entry, pageLayout, mixer, picker);
        if (binding == nullptr)
            continue;
        auto* component = dynamic_cast<juce::Component*> (binding);
        if (component == nullptr)
            continue;

        binding->addChangeListener (this);
        listenToPointerOf (*component);
        // A value chosen from a drop-down's menu while the page was rebuilt
        // under it (the unit moved on) reaches nothing: the user is told.
        if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (component))
            dropDown->onChoiceDropped = [] { tellPlaceMoved (BoundPrompt::valueMenu); };
        controls.add (binding);
        ownedControls.add (component);

        if (auto* resizable = dynamic_cast<QVLResizableComponent*> (component))
            resizable->setScaleFactor (scaleFactor, false);

        parameterArea->addChildComponent (*component);
        if (entry->hasControllingParam)
            updateControlVisibility (*binding);
        else
            component->setVisible (true);

        controlCreated (*binding);
    }
}

TarqonReadout* EffectEditorContent::valueFieldOf (QVLEffectParam& control)
{
    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (&control))
        return knob->getValueReadout();
    if (auto* slider = dynamic_cast<QVLSliderComponent*> (&control))
        return slider->getReadout();
    if (auto* readoutControl = dynamic_cast<ReadoutControl*> (&control))
        return readoutControl->getReadout();
    return dynamic_cast<TarqonReadout*> (&control);
}

bool EffectEditorContent::isValueBeingTyped() const
{
    for (auto* control : controls)
    {
        if (control->isValueEditorOpen())
            return true;
        // A drop-down's menu is open: its choice belongs where it opened.
        if (auto* dropDown = dynamic_cast<const QVLPaintedDropDown*> (control); dropDown != nullptr && dropDown->isMenuOpen())
            return true;
        // Closed with Return or by the focus loss, its text-entered event
        // still on its way: the value is still the one typed where the
        // field opened.
        auto* field = valueFieldOf (*control);
        if (field != nullptr && field->getValue() == 10 && field->getEnteredText().isNotEmpty())
        {
            const auto heard = typedHeard.find (control);
            if (heard == typedHeard.end() || heard->second != field->getEnteredText())
                return true;
        }
    }
    return false;
}

void EffectEditorContent::commitOpenValueEditors()
{
    const bool samePlace = isUnitConnected() && controlsEnabled && stillShows (valueEditPlace);
    // A value typed for a place the unit no longer shows is not sent; the
    // user is told once.
    bool dropped = false;
    for (auto* control : juce::Array<QVLEffectParam*> (controls))
    {
        // (A commit may have rebuilt the page.)
        if (! controls.contains (control))
            continue;
        auto* field = valueFieldOf (*control);
        if (! control->isValueEditorOpen())
        {
            // Closed by the focus loss, its committed text not heard yet: the
            // page takes it now, before the control goes.
            if (field != nullptr && field->getValue() == 10 && field->getEnteredText().isNotEmpty()
                && typedHeard[control] != field->getEnteredText())
            {
                typedHeard[control] = field->getEnteredText();
                if (samePlace)
                    applyTypedValue (*control);
                else
                    dropped = true;
            }
            continue;
        }
        auto* editor = field != nullptr ? field->getEditor() : nullptr;
        auto* label = editor != nullptr ? dynamic_cast<juce::Label*> (editor->getParentComponent()) : nullptr;
        if (label == nullptr || ! samePlace)
        {
            if (editor != nullptr && label != nullptr && editor->getText().trim() != label->getText().trim())
                dropped = true;
            control->closeValueEditor();
            continue;
        }
        // Closing the field's label with its text commits it at once.
        label->hideEditor (false);
        if (field->getValue() == 10 && controls.contains (control))
        {
            typedHeard[control] = field->getEnteredText();
            applyTypedValue (*control);
        }
    }
    if (dropped)
        tellPlaceMoved (deviceManager, BoundPrompt::valueField);
}

void EffectEditorContent::closeOpenPopups()
{
    for (auto* control : controls)
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();

    hiddenCarriers.clear();
    ownedCarriers.clear();

    for (auto* control : controls)
        control->removeChangeListener (this);
    if (parameterArea != nullptr)
        for (auto* component : ownedControls)
            parameterArea->removeChildComponent (component);
    controls.clear();
    if (controlEventDepth > 0)
    {
        // A control's event is still being handled: its control must outlive
        // it. The page's controls go once the event has returned.
        while (! ownedControls.isEmpty())
            retiredControls.add (ownedControls.removeAndReturn (ownedControls.size() - 1));
    }
    ownedControls.clear();
    typedHeard.clear();
    lastTouchedControl = nullptr;

    if (valueBubble != nullptr)
        valueBubble->setVisible (false);

    if (midiRemotePanel != nullptr)
    {
        removeChildComponent (midiRemotePanel.get());
        midiRemotePanel.reset();
    }

    // The page's reads are of no use any more; its edits still go out.
    markPendingCancellable();
    repaint();
}

void EffectEditorContent::closePickersAndClearPage()
{
    endCabPicker();
    if (typeDropDown != nullptr)
        typeDropDown->closePicker();
    if (libraryDropDown != nullptr)
        libraryDropDown->closePicker();
    closeOpenPopups();
}

void EffectEditorContent::requestBlockUpdates()
{
    if (effectId == 0 || deviceManager == nullptr)
        return;
    deviceManager->sendCommand86ForEffect (effectId);
    if (blockType == BlockType::controllers)
    {
        for (uint16_t modifier = 3; modifier <= 34; ++modifier)
            deviceManager->sendCommand86ForEffect (modifier);
        deviceManager->sendCommand86ForEffect (200);
    }
}

//==============================================================================
QVLPaintedButton* EffectEditorContent::getChannelButton (int index) const noexcept
{
    return index >= 0 && index < numChannelButtons ? channelButtons[(size_t) index].get() : nullptr;
}

QVLLabelComponent* EffectEditorContent::getPageTab (int index) const noexcept
{
    return index >= 0 && index < numPageTabs ? pageTabs[(size_t) index].label.get() : nullptr;
}

QVLLabelComponent* EffectEditorContent::getSceneNumberLabel (int index) const noexcept
{
    return index >= 0 && index < numScenes ? sceneNumberLabels[(size_t) index].get() : nullptr;
}

QVLLabelComponent* EffectEditorContent::getSceneNameLabel (int index) const noexcept
{
    return index >= 0 && index < numScenes ? sceneNameLabels[(size_t) index].get() : nullptr;
}

//==============================================================================
void EffectEditorContent::paint (juce::Graphics& g)
{
    if (effectId == 0)
        return;

    paintBox (g, blockIconField);
    if (! pageDrawn)
        return;

    // The strokes first, so that they form one outline under the fills.
    paintBox (g, separator);
    paintBox (g, fieldStroke);
    paintBox (g, pageStroke);
    paintBox (g, fieldFill);
    paintBox (g, pageFill);
    if (mixerDividerShown)
        paintBox (g, mixerDivider);
    if (blockHasChannels())
        paintBox (g, channelField);
}

void EffectEditorContent::labelTextChanged (juce::Label* label)
{
    if (label == nullptr || deviceManager == nullptr)
        return;

    // The label delivers a name only while the preset its field opened for
    // is still shown (the place given in takeChoicePlace).
    if (label == presetNameLabel.get())
    {
        deviceManager->queueSetPresetName (label->getText().trim());
        return;
    }
    for (int i = 0; i < numScenes; ++i)
        if (label == sceneNameLabels[(size_t) i].get())
        {
            deviceManager->queueSetSceneName (i, label->getText().trim());
            return;
        }
}

void EffectEditorContent::applyScale (bool applyTransform)
{
    if (skinBounds.getWidth() <= 0 || skinBounds.getHeight() <= 0)
        rememberSkinBounds (getBounds());
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) scaleFactor));
}
