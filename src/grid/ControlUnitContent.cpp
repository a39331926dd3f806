#include "grid/ControlUnitContent.h"

#include "footctl/PPSwitchEditor.h"
#include "footctl/PkSwitchEditor.h"
#include "grid/ControlUnitNumbers.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "base/ServiceRegistry.h"
#include "widgets/PanelHost.h"
#include "widgets/SnapshotList.h"
#include "controls/K3BubbleMessage.h"
#include "controls/ChoicePlaces.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "editor/K3EffectEditorContent.h"
#include "grid/AmpInfoPopup.h"
#include "grid/GridUnitContent.h"
#include "grid/QuickBuildPanel.h"
#include "perform/SongSetListDlg.h"
#include "perform/PerformCtrlsPanel.h"
#include "perform/SceneManagerPanel.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "platform/ProgramClock.h"
#include "skin/K3SkinManager.h"
#include "widgets/LedReadoutCheckBoxFactories.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/QVLMeter.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/TarqonReadout.h"

#include <cmath>
#include <cstring>

namespace
{
// Commands whose descriptions become tooltips.
using ControlUnitNumbers::commandSaveSnapshot;
constexpr int commandPresetName = 1108;
using ControlUnitNumbers::commandSavePreset;
constexpr int commandPresetNumber = 1122;
using ControlUnitNumbers::commandNextPreset;
using ControlUnitNumbers::commandPreviousPreset;
constexpr int commandTuner = 1301;
constexpr int commandSceneName = 2401;
constexpr int commandSceneNumber = 2402;
constexpr int commandQuickBuild = 2405;
constexpr int commandBlockInformation = 2512;

// The unit's effect and parameter ids the strip polls.
constexpr uint16_t effectGlobal = 1;
using ControlUnitNumbers::effectControl;
constexpr uint16_t effectAmp1 = 58;
using ControlUnitNumbers::effectAmp2;
constexpr uint16_t paramAmpName = 0;
using ControlUnitNumbers::paramTempo;
constexpr uint16_t paramDisplayOffset = 72;
constexpr uint16_t paramBankSize = 67;

template <typename Component>
void enable (const std::unique_ptr<Component>& component, bool enabled)
{
    if (component != nullptr)
        component->setEnabled (enabled);
}

juce::String digits() { return "0123456789"; }

// The number the text starts with (blanks skipped), or the fallback when it
// starts with no digit; at most 65535.
int leadingNumber (const juce::String& text, int fallback)
{
    auto t = text.trimStart();
    int n = 0, count = 0;
    for (; count < t.length() && juce::CharacterFunctions::isDigit (t[count]); ++count)
        n = juce::jmin (65535, n * 10 + (int) (t[count] - '0'));
    return count > 0 ? n : fallback;
}
}

//==============================================================================
void StripWatchedValue::take (float value) noexcept
{
    previousValue = currentValue;
    currentValue = value;
    ++replyCount;
    pending.end();
}

void StripPresetState::reset()
{
    loaded = false;
    for (auto& amp : amps)
    {
        amp.cell = -1;
        amp.name.clear();
    }
}

int StripPresetState::getPresetNumber() const noexcept { return state.getPresetNumber(); }
bool StripPresetState::isEdited() const noexcept { return state.isEdited(); }
int StripPresetState::getScene() const noexcept { return state.getScene(); }

float StripPresetState::getCpuLoad() const noexcept
{
    const auto load = state.getCpuLoad();
    return std::isfinite (load) ? load : 0.0f;
}

juce::String StripPresetState::getPresetName() const { return state.getPresetName().toText(); }
juce::String StripPresetState::getSceneName (int scene) const { return state.getSceneName (scene).toText(); }

int findGridCellOfBlockInState (const PresetState& state, uint16_t effectId) noexcept
{
    for (int cell = 0; cell < Grid::numCells; ++cell)
    {
        const auto id = state.getCell (cell).blockId;
        if (id == effectId)
            return cell;
    }
    return -1;
}

//==============================================================================
ControlUnitContent::ControlUnitContent (PanelHost* window) : K3ComponentComm ("the block's controls"), mainWindow (window)
{
    setName ("ControlUnitContent");
    if (auto* services = ServiceRegistry::getInstance())
    {
        skinManager = services->getSkinManager();
        textStore = services->getTextStore();
        commandTarget = services->getPanelCommands();
        snapshotList = services->getSnapshotList();
    }
    presetCopy.reset();

    bubble = std::make_unique<K3BubbleMessage>();
    addChildComponent (*bubble);

    buildFromSkin();

    setSkinBounds (0, 0, nominalWidth, nominalHeight);
    setBounds (0, 0, nominalWidth, nominalHeight);

    updateCpu (0.0f);

    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    if (labelConnectedDevice != nullptr)
        labelConnectedDevice->setText ({}, juce::dontSendNotification);
    updateModeButtons();
    setControlsEnabled (false);

    if (deviceManager != nullptr)
        deviceManager->addChangeListener (this);
    if (auto* broadcaster = mainWindow != nullptr ? mainWindow->getWindowBroadcaster() : nullptr)
        broadcaster->addChangeListener (this);
}

ControlUnitContent::~ControlUnitContent()
{
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    if (auto* broadcaster = mainWindow != nullptr ? mainWindow->getWindowBroadcaster() : nullptr)
        broadcaster->removeChangeListener (this);
    detachMenuBar();
    menuBar.reset();
    menuBarModel.reset();
}

//==============================================================================
void ControlUnitContent::buildFromSkin()
{
    auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("ControlUnitSkin") : nullptr;
    if (section == nullptr)
        return;

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
        readWidget (*widget);

    // The snapshot menu's arrow sits directly behind the snapshot button.
    if (labelSnapshotArrow != nullptr && btnSnapshot != nullptr)
        labelSnapshotArrow->toBehind (btnSnapshot.get());
}

void ControlUnitContent::readWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");

    struct LabelSlot
    {
        const char* name;
        std::unique_ptr<QVLLabelComponent>* label;
        bool clickable;
        bool visible;
    };
    const LabelSlot labels[] = {
        { "labelLogo", &labelLogo, true, true },
        { "labelCpu", &labelCpu, false, true },
        { "labelCpuWarning", &labelCpuWarning, false, false },
        { "labelCpuOverload", &labelCpuOverload, false, false },
        { "labelConnectedStatus", &labelConnectedStatus, false, true },
        { "labelConnectedDevice", &labelConnectedDevice, false, true },
        { "labelSceneSelect", &labelSceneSelect, false, true },
        { "labelSnapshotArrow", &labelSnapshotArrow, true, true },
        { "labelEdited", &labelEdited, false, false },
        { "labelInfoAmp1", &labelInfoAmp1, true, true },
        { "labelInfoAmp2", &labelInfoAmp2, true, true },
    };
    for (const auto& slot : labels)
    {
        if (name != slot.name)
            continue;
        *slot.label = makeLabel (widget, slot.clickable);
        if (auto* label = slot.label->get())
        {
            label->setVisible (slot.visible);
            if (name == "labelSnapshotArrow")
                label->setText (juce::String::charToString ((juce::juce_wchar) 201), juce::dontSendNotification);
            if (name.startsWith ("labelInfoAmp"))
                label->setName ("AmpInfoPopopLauncher");
        }
        return;
    }

    struct ButtonSlot
    {
        const char* name;
        std::unique_ptr<QVLPaintedButton>* button;
        int tooltipCommand;
    };
    const ButtonSlot buttons[] = {
        { "btnTuner", &btnTuner, commandTuner },
        { "btnTap", &btnTap, 0 },
        { "btnSnapshot", &btnSnapshot, commandSaveSnapshot },
        { "btnSave", &btnSave, commandSavePreset },
        { "btnControllers", &btnControllers, 0 },
        { "btnQuickBuild", &btnQuickBuild, commandQuickBuild },
        { "btnBlockInfo", &btnBlockInfo, commandBlockInformation },
        { "btnSetup", &btnSetup, 0 },
        { "btnPerform", &btnPerform, 0 },
        { "btnPerPresetPk", &btnPerPresetPk, 0 },
        { "btnSetlists", &btnSetlists, 0 },
        { "btnFootControl", &btnFootControl, 0 },
        { "btnSceneManager", &btnSceneManager, 0 },
        { "btnPkMasking", &btnPkMasking, 0 },
        { "btnCpuInfo", &btnCpuInfo, 0 },
    };
    for (const auto& slot : buttons)
    {
        if (name != slot.name)
            continue;
        *slot.button = makePaintedButton (widget, slot.tooltipCommand);
        if (name == "btnCpuInfo" && btnCpuInfo != nullptr)
            btnCpuInfo->setVisible (false);
        return;
    }

    struct ImageButtonSlot
    {
        const char* name;
        std::unique_ptr<QVLDrawableButton>* button;
        int tooltipCommand;
    };
    const ImageButtonSlot imageButtons[] = {
        { "btnLogo", &btnLogo, 0 },
        { "btnPresetUp", &btnPresetUp, commandNextPreset },
        { "btnPresetDown", &btnPresetDown, commandPreviousPreset },
        { "btnSceneUp", &btnSceneUp, 0 },
        { "btnSceneDown", &btnSceneDown, 0 },
        { "btnPresetPicker", &btnPresetPicker, 0 },
        { "btnScenePicker", &btnScenePicker, 0 },
    };
    for (const auto& slot : imageButtons)
    {
        if (name != slot.name)
            continue;
        *slot.button = makeImageButton (widget, slot.tooltipCommand);
        return;
    }

    if (name == "svgBackground")
    {
        background.drawable = std::unique_ptr<juce::Drawable> (
            skinManager->getDrawable (widget.getStringAttribute ("image"), true));
        background.position = { getSkinInt (widget, "positionX"), getSkinInt (widget, "positionY") };
    }
    else if (name == "svgConnected")
        svgConnected = makeDrawable (widget, false);
    else if (name == "svgDisonnected")
        svgDisconnected = makeDrawable (widget, true);
    else if (name == "svgInfo")
        svgInfo = makeDrawable (widget, true);
    else if (name == "snapshotBubble")
    {
        if (auto typeface = skinManager->getTypeface (widget.getStringAttribute ("font")))
            bubbleFont = juce::Font (typeface);
        bubbleFont.setHeight (getSkinFloat (widget, "fontSize"));
        bubbleFont.setBold (getSkinInt (widget, "fontBold") != 0);
        bubbleTextColour = juce::Colour (parseSkinColour (widget.getStringAttribute ("fontColor")));
        bubbleBackgroundColour = juce::Colour (parseSkinColour (widget.getStringAttribute ("backgroundColor")));
        bubbleTimeMs = getSkinInt (widget, "bubblePopTime");
    }
    else if (name == "fileDropTarget")
        dropOutlineColour = juce::Colour (parseSkinColour (widget.getStringAttribute ("color")));
    else if (name == "slotSceneButton")
    {
        readShapeSlotProperties (&widget, slotSceneButton);
        hasSceneSlot = true;
    }
    else if (name == "slotSnapshot")
    {
        readShapeSlotProperties (&widget, slotSnapshot);
        hasSnapshotSlot = true;
    }
    else if (name == "slotSave")
    {
        readShapeSlotProperties (&widget, slotSave);
        hasSaveSlot = true;
    }
    else if (name == "slotDivider")
    {
        readShapeSlotProperties (&widget, slotDivider);
        hasDividerSlot = true;
    }
    else if (name == "fieldInfo")
        readBoxProperties (&widget, fieldInfo);
    else if (name == "btnScene")
    {
        readPaintedButtonProperties (skinManager, &widget, sceneButtonProperties);
        createSceneButtons();
    }
    else if (name == "ledSave")
    {
        ledSave = createLedFromSkin (skinManager, &widget, name);
        if (ledSave != nullptr)
        {
            ledSave->setInterceptsMouseClicks (false, false);
            ledSave->setEnabled (false);
            if (btnSave != nullptr)
                btnSave->addAndMakeVisible (*ledSave);
            else
                addAndMakeVisible (*ledSave);
        }
    }
    else if (name == "ledTempo")
    {
        ledTempo = createLedFromSkin (skinManager, &widget, name);
        if (ledTempo != nullptr)
        {
            ledTempo->setEnabled (false);
            addAndMakeVisible (*ledTempo);
        }
    }
    else if (name == "meterCpu")
    {
        MeterProperties record;
        readMeterProperties (&widget, record);
        meterCpu = createQVLMeter (record);
        if (meterCpu != nullptr)
        {
            meterCpu->setName (name);
            addAndMakeVisible (*meterCpu);
        }
    }
    else if (name == "editTempo")
    {
        ReadoutProperties record;
        readTarqonReadoutProperties (skinManager, &widget, record);
        editTempo = createTarqonReadout (record);
        if (editTempo != nullptr)
        {
            editTempo->setName (name);
            editTempo->setInputRestrictions (3, digits());
            editTempo->setNumericInput (false, false, false, 0.0f, 0.0f);
            editTempo->addChangeListener (this);
            addAndMakeVisible (*editTempo);
        }
    }
    else if (name == "fieldPreset" || name == "fieldScene" || name.startsWith ("editPreset") || name.startsWith ("editScene"))
    {
        readField (name, widget);
    }
}

void ControlUnitContent::readField (const juce::String& name, const juce::XmlElement& widget)
{
    if (name == "fieldPreset")
    {
        readBoxProperties (&widget, fieldPreset);
        return;
    }
    if (name == "fieldScene")
    {
        readBoxProperties (&widget, fieldScene);
        return;
    }

    struct FieldSlot
    {
        const char* name;
        std::unique_ptr<TarqonReadout>* field;
        int tooltipCommand;
        int maximumLength;
        bool number;
    };
    const FieldSlot fields[] = {
        { "editPresetNumber", &editPresetNumber, commandPresetNumber, 4, true },
        { "editPresetName", &editPresetName, commandPresetName, 31, false },
        { "editSceneNumber", &editSceneNumber, commandSceneNumber, 3, true },
        { "editSceneName", &editSceneName, commandSceneName, 31, false },
    };
    for (const auto& slot : fields)
    {
        if (name != slot.name)
            continue;

        ReadoutProperties record;
        readTarqonReadoutProperties (skinManager, &widget, record);
        auto field = createTarqonReadout (record);
        if (field == nullptr)
            return;

        if (*slot.field != nullptr)
            removeChildComponent (slot.field->get());

        field->setName (name);
        setCommandTooltip (field.get(), slot.tooltipCommand);
        if (name == "editPresetNumber")
            field->setInputRestrictions (slot.maximumLength, digits());
        else if (name == "editSceneNumber")
            field->setInputRestrictions (slot.maximumLength, "sS012345678");
        else
            field->setInputRestrictions (slot.maximumLength, ReadoutProperties::printableAscii());
        if (slot.number)
            field->enableWheelStep();
        field->addChangeListener (this);
        field->setEnabled (controlsEnabled);
        addAndMakeVisible (*field);
        *slot.field = std::move (field);
        return;
    }
}

void ControlUnitContent::readNameFields (bool markII)
{
    auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("ControlUnitSkin") : nullptr;
    if (section == nullptr)
        return;

    const juce::String prefix = markII ? "markII_" : "";
    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        auto name = widget->getStringAttribute ("name");
        if (! name.startsWith (prefix) || (! markII && name.startsWith ("markII_")))
            continue;
        name = name.substring (prefix.length());
        if (name == "fieldPreset" || name == "fieldScene" || name == "editPresetNumber" || name == "editPresetName"
            || name == "editSceneNumber" || name == "editSceneName")
            readField (name, *widget);
    }
    repaint();
}

std::unique_ptr<QVLLabelComponent> ControlUnitContent::makeLabel (const juce::XmlElement& widget, bool clickable)
{
    LabelProperties record;
    readLabelProperties (skinManager, &widget, record);
    auto label = createQVLLabel (record);
    if (label == nullptr)
        return {};
    label->setName (widget.getStringAttribute ("name"));
    label->setEditable (false, false);
    if (clickable)
    {
        label->enableChangeNotification (false);
        label->addChangeListener (this);
    }
    else
    {
        label->setInterceptsMouseClicks (false, false);
    }
    addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<QVLPaintedButton> ControlUnitContent::makePaintedButton (const juce::XmlElement& widget,
                                                                       int tooltipCommand)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skinManager, &widget, record);
    auto button = createQVLPaintedButton (record);
    if (button == nullptr)
        return {};
    button->setName (widget.getStringAttribute ("name"));
    setCommandTooltip (button.get(), tooltipCommand);
    button->addChangeListener (this);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<QVLDrawableButton> ControlUnitContent::makeImageButton (const juce::XmlElement& widget,
                                                                      int tooltipCommand)
{
    DrawableButtonProperties record;
    readDrawableButtonProperties (skinManager, &widget, record);
    auto button = createQVLDrawableButton (record);
    if (button == nullptr)
        return {};
    button->setName (widget.getStringAttribute ("name"));
    setCommandTooltip (button.get(), tooltipCommand);
    button->addListener (this);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<juce::Drawable> ControlUnitContent::makeDrawable (const juce::XmlElement& widget, bool visible)
{
    std::unique_ptr<juce::Drawable> drawable (skinManager->getDrawable (widget.getStringAttribute ("image"), true));
    if (drawable == nullptr)
        return {};
    const auto size = drawable->getDrawableBounds();
    drawable->setName (widget.getStringAttribute ("name"));
    drawable->setInterceptsMouseClicks (false, false);
    drawable->setTransformToFit (juce::Rectangle<float> ((float) getSkinInt (widget, "positionX"),
                                                         (float) getSkinInt (widget, "positionY"), size.getWidth(),
                                                         size.getHeight()),
                                 juce::RectanglePlacement::stretchToFit);
    addChildComponent (*drawable);
    drawable->setVisible (visible);
    return drawable;
}

void ControlUnitContent::setCommandTooltip (juce::SettableTooltipClient* client, int commandId)
{
    if (client == nullptr || commandId == 0 || commandTarget == nullptr)
        return;
    juce::String text;
    commandTarget->appendShortcutsToText (commandId, text);
    if (text.isNotEmpty())
        client->setTooltip (text);
}

void ControlUnitContent::createSceneButtons()
{
    for (auto& button : sceneButtons)
        if (button != nullptr)
            removeChildComponent (button.get());

    const int deltaX = hasSceneSlot ? slotSceneButton.deltaX : 0;
    const int deltaY = hasSceneSlot ? slotSceneButton.deltaY : 0;
    const auto origin = sceneButtonProperties.bounds.getPosition();

    for (int i = 0; i < numSceneButtons; ++i)
    {
        auto record = sceneButtonProperties;
        record.bounds.setPosition (origin.x + (i % 4) * deltaX, origin.y + (i / 4) * deltaY);
        record.labelText = juce::String::formatted ("%d", i + 1);
        record.accessibilityLabel = juce::String::formatted ("Scene %d", i + 1);
        auto button = createQVLPaintedButton (record);
        if (button == nullptr)
            continue;
        button->setName ("btnScene" + juce::String (i + 1));
        button->setAccessibilityLabel (record.accessibilityLabel);
        button->setTitle (record.accessibilityLabel);
        button->addChangeListener (this);
        addAndMakeVisible (*button);
        sceneButtons[(size_t) i] = std::move (button);
    }
    updateSceneButtons();
}

//==============================================================================
void ControlUnitContent::setMenuBarModel (std::unique_ptr<juce::MenuBarModel> model, juce::Rectangle<int> bounds)
{
    detachMenuBar();
    menuBar.reset();
    menuBarModel = std::move (model);
    if (menuBarModel == nullptr)
        return;
    menuBar = std::make_unique<juce::MenuBarComponent> (menuBarModel.get());
    menuBar->setBounds (bounds);
    addAndMakeVisible (*menuBar);
}

void ControlUnitContent::detachMenuBar()
{
    if (menuBar != nullptr)
        menuBar->setModel (nullptr);
}

//==============================================================================
void ControlUnitContent::paint (juce::Graphics& g)
{
    if (background.drawable != nullptr)
        background.drawable->drawAt (g, (float) background.position.x, (float) background.position.y, getAlpha());

    paintBox (g, fieldPreset);
    paintBox (g, fieldScene);
    paintBox (g, fieldInfo);

    if (hasSceneSlot)
    {
        for (int i = 0; i < numSceneButtons; ++i)
        {
            auto slot = slotSceneButton;
            slot.bounds.translate ((float) ((i % 4) * slotSceneButton.deltaX), (float) ((i / 4) * slotSceneButton.deltaY));
            paintShapeSlot (g, slot);
        }
    }
    if (hasSnapshotSlot)
        paintShapeSlot (g, slotSnapshot);
    if (hasSaveSlot)
        paintShapeSlot (g, slotSave);
    if (hasDividerSlot)
        paintShapeSlot (g, slotDivider);

    if (dragHover)
        paintDropHighlight (g);
}

void ControlUnitContent::paintDropHighlight (juce::Graphics& g)
{
    // Through the centres of the pixels 2 outside the boxes, so that the
    // one-pixel dashes fall on whole pixels.
    juce::Path outline;
    outline.addRectangle (highlightBounds.toFloat().expanded (1.5f));
    juce::Path dashed;
    const float dashes[] = { 3.0f, 3.0f };
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (dropOutlineColour);
    g.fillPath (dashed);
}

void ControlUnitContent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
ChoicePlace ControlUnitContent::takeChoicePlace (const juce::Component& control)
{
    if (deviceManager == nullptr)
        return nullptr;
    if (&control == editPresetName.get())
        return choicePlaceOf (UnitPlace::capture (BoundPrompt::stripPresetNameField, deviceManager), deviceManager,
                              PlaceWidth::preset);
    if (&control == editSceneName.get())
        return choicePlaceOf (UnitPlace::capture (BoundPrompt::stripSceneNameField, deviceManager), deviceManager,
                              PlaceWidth::scene);
    return connectionChoicePlace (juce::String ("the field"), deviceManager);
}

void ControlUnitContent::followNameEdits()
{
    // A name being typed for a preset or scene the unit no longer shows is
    // dropped, told once; each field as wide as its name (the preset's name
    // keeps through a scene change).
    bool dropped = false;
    for (auto* field : { editPresetName.get(), editSceneName.get() })
        if (field != nullptr && field->closeIfPlaceGone())
            dropped = true;
    if (dropped)
        updateNames();
}

void ControlUnitContent::updateNames()
{
    const bool loaded = presetCopy.loaded;
    const int scene = presetCopy.getScene();
    if (editPresetName != nullptr)
        editPresetName->setDisplayText (loaded ? presetCopy.getPresetName() : juce::String());
    if (editSceneName != nullptr)
        editSceneName->setDisplayText (loaded ? presetCopy.getSceneName (scene) : juce::String());
    if (editSceneNumber != nullptr)
        editSceneNumber->setDisplayText (loaded ? juce::String::formatted ("S%02d", scene + 1) : juce::String());

    updatePresetNumber();

    const bool edited = loaded && presetCopy.isEdited();
    if (labelEdited != nullptr)
        labelEdited->setVisible (edited);
    if (ledSave != nullptr)
        ledSave->setEnabled (edited);
}

void ControlUnitContent::updatePresetNumber()
{
    if (editPresetNumber == nullptr)
        return;
    const int offset = settings != nullptr ? settings->presetNumberOffset : 0;
    editPresetNumber->setDisplayText (presetCopy.loaded
                                          ? juce::String::formatted ("%03d", presetCopy.getPresetNumber() + offset)
                                          : juce::String());
}

void ControlUnitContent::updateSceneButtons()
{
    const int scene = presetCopy.getScene();
    for (int i = 0; i < numSceneButtons; ++i)
        if (auto& button = sceneButtons[(size_t) i])
            button->setToggleState (presetCopy.loaded && i == scene, juce::dontSendNotification);
}

void ControlUnitContent::updateModeButtons()
{
    // The first of the panels that own a mode button to be shown is the
    // mode: quick build, then (as they exist) the performance,
    // foot-controller edit, per-preset foot-controller, scene manager and
    // set list panels, then the block editor's page kind (the Controllers,
    // Global or Performance block shown).
    auto* content = findMainContent();
    auto* quickBuild = content != nullptr ? content->getQuickBuildPanel() : nullptr;
    auto* sceneManager = content != nullptr ? content->getSceneManagerPanel() : nullptr;
    auto* editor = content != nullptr ? content->getEffectEditor() : nullptr;

    auto* footControl = content != nullptr ? content->getPkSwitchEditor() : nullptr;
    auto* perPreset = content != nullptr ? content->getPPSwitchEditor() : nullptr;
    auto* performView = content != nullptr ? content->getPerformCtrlsPanel() : nullptr;

    QVLPaintedButton* chosen = nullptr;
    auto* songs = content != nullptr ? content->getSongSetListDlg() : nullptr;
    if (quickBuild != nullptr && quickBuild->isVisible())
        chosen = btnQuickBuild.get();
    else if (performView != nullptr && static_cast<juce::Component*> (performView)->isVisible())
        chosen = btnPerform.get();
    else if (sceneManager != nullptr && sceneManager->isVisible())
        chosen = btnSceneManager.get();
    else if (songs != nullptr && songs->isVisible())
        chosen = btnSetlists.get();
    else if (footControl != nullptr && static_cast<juce::Component*> (footControl)->isVisible())
        chosen = btnFootControl.get();
    else if (perPreset != nullptr && static_cast<juce::Component*> (perPreset)->isVisible())
        chosen = btnPerPresetPk.get();
    else if (editor != nullptr)
        switch (editor->getEffectId())
        {
            case EffectId::control:     chosen = btnControllers.get(); break;
            case EffectId::global:      chosen = btnSetup.get(); break;
            case EffectId::performance: chosen = btnPerform.get(); break;
            default: break;
        }

    for (auto* button : { btnQuickBuild.get(), btnPerform.get(), btnFootControl.get(), btnPerPresetPk.get(),
                          btnSceneManager.get(), btnSetlists.get(), btnControllers.get(), btnSetup.get() })
        if (button != nullptr)
            button->setToggleState (button == chosen, juce::dontSendNotification);

    auto* grid = content != nullptr ? content->getGrid() : nullptr;
    if (btnBlockInfo != nullptr)
        btnBlockInfo->setToggleState (grid != nullptr && grid->isBlockInfoMode(), juce::dontSendNotification);
}

void ControlUnitContent::updateAmpLabels()
{
    const auto text = [this] (int index, const char* title) {
        const auto& amp = presetCopy.amps[(size_t) index];
        juce::String line (title);
        if (amp.cell == -1)
            line << "Not Used";
        else
            line << juce::String::formatted ("(%c) ", (char) ('A' + juce::jlimit (0, 25, amp.channel))) << amp.name;
        return line;
    };
    if (labelInfoAmp1 != nullptr)
        labelInfoAmp1->setText (text (0, "Amp 1: "), juce::dontSendNotification);
    if (labelInfoAmp2 != nullptr)
        labelInfoAmp2->setText (secondAmp ? text (1, "Amp 2: ") : juce::String(), juce::dontSendNotification);
}

void ControlUnitContent::updateCpu (float loadPercent)
{
    const bool overload = isCpuOverload (loadPercent);
    const bool warning = ! overload && isCpuWarning (loadPercent / 100.0f);

    if (labelCpu != nullptr)
        labelCpu->setText (overload ? juce::String ("CPU 100%") : juce::String::formatted ("CPU %.1f%%", (double) loadPercent),
                           juce::dontSendNotification);
    if (meterCpu != nullptr)
    {
        meterCpu->setLevel (loadPercent / 100.0f);
        meterCpu->setVisible (! overload && ! warning);
    }
    if (btnCpuInfo != nullptr)
        btnCpuInfo->setVisible (overload || warning);
    if (labelCpuWarning != nullptr)
        labelCpuWarning->setVisible (warning);
    if (labelCpuOverload != nullptr)
        labelCpuOverload->setVisible (overload);
}

void ControlUnitContent::blinkTempoLed()
{
    const auto now = ProgramClock::reading();
    const auto elapsed = ProgramClock::elapsed (lastFlash, now);
    bool lit = ledTempo != nullptr && ledTempo->isEnabled();
    if ((int64_t) elapsed >= beatPeriodMs)
    {
        lit = true;
        lastFlash = now;
    }
    else if (elapsed > 99)
    {
        lit = false;
    }
    if (ledTempo != nullptr)
        ledTempo->setEnabled (lit);
}

void ControlUnitContent::updateDeviceLabel (bool useGiven, const juce::String& text)
{
    if (labelConnectedDevice == nullptr)
        return;
    if (useGiven)
    {
        labelConnectedDevice->setText (text, juce::dontSendNotification);
        return;
    }

    juce::String shown;
    if (modelInfoValid)
    {
        if (deviceManager != nullptr)
            deviceManager->getDeviceName (deviceName);
        juce::String modelText, firmwareText;
        if (formatDeviceVersion (modelInfo, modelText, firmwareText, deviceInfoValid ? &deviceInfo : nullptr))
        {
            if (deviceName.isNotEmpty())
                shown << deviceName << ": ";
            shown << modelText << " FW: " << firmwareText;
        }
    }
    labelConnectedDevice->setText (shown, juce::dontSendNotification);
}

void ControlUnitContent::updateDeviceInfo()
{
    if (deviceManager != nullptr)
    {
        modelInfoValid = deviceManager->getFirmwareInfo (modelInfo, false);
        deviceInfoValid = deviceManager->getDeviceInfo (deviceInfo);
    }
    updateDeviceLabel (false, {});
    deviceInfoUpdated();
    updatePresetNumberRange();
}

void ControlUnitContent::updatePresetNumberRange()
{
    if (editPresetNumber == nullptr)
        return;
    uint32_t count = 0;
    if (modelInfoValid)
    {
        count = presetCountForModel (modelInfo, deviceInfoValid ? &deviceInfo : nullptr);
        if (count == 0xFFFFFFFFu)
            count = 0;
    }
    const int offset = settings != nullptr ? settings->presetNumberOffset : 0;
    editPresetNumber->setNumericInput (false, false, true, (float) offset, (float) (offset + (int) count - 1));
}

//==============================================================================
juce::Array<TarqonReadout*> ControlUnitContent::getFields() const
{
    return { editPresetNumber.get(), editPresetName.get(), editSceneNumber.get(), editSceneName.get(), editTempo.get() };
}

juce::Array<juce::Component*> ControlUnitContent::getEditingButtons() const
{
    juce::Array<juce::Component*> list { btnTuner.get(), btnTap.get() };
    for (const auto& button : sceneButtons)
        list.add (button.get());
    for (auto* c : std::initializer_list<juce::Component*> {
             btnPresetPicker.get(), btnScenePicker.get(), btnPresetUp.get(), btnPresetDown.get(), btnSceneUp.get(),
             btnSceneDown.get(), btnSnapshot.get(), btnSave.get(), btnControllers.get(), btnQuickBuild.get(),
             btnBlockInfo.get(), btnSetup.get(), btnPerform.get(), btnSceneManager.get(), btnPkMasking.get(),
             btnFootControl.get(), btnPerPresetPk.get(), btnSetlists.get(), btnCpuInfo.get() })
        list.add (c);
    return list;
}

juce::Array<juce::Component*> ControlUnitContent::getAllControls() const
{
    auto list = getEditingButtons();
    for (auto* field : getFields())
        list.add (field);
    list.add (labelInfoAmp1.get());
    list.add (labelInfoAmp2.get());
    return list;
}

void ControlUnitContent::setControlsEnabled (bool enabled)
{
    for (auto* control : getAllControls())
        if (control != nullptr)
            control->setEnabled (enabled);
    if (menuBarModel != nullptr)
        menuBarModel->menuItemsChanged();
    controlsEnabled = enabled;
}

void ControlUnitContent::setFieldsEnabled (bool enabled)
{
    for (auto* field : getFields())
        if (field != nullptr)
            field->setEnabled (enabled);
}

void ControlUnitContent::updateButtonsForEditing()
{
    if (! controlsEnabled)
        return;

    bool editing = false;
    for (auto* field : getFields())
        editing = editing || (field != nullptr && field->isEditorOpen());

    if (auto* content = findMainContent())
        if (auto* popup = content->getAmpInfoPopup())
            editing = editing || popup->isVisible();

    for (auto* button : getEditingButtons())
        if (button != nullptr && button->isEnabled() == editing)
            button->setEnabled (! editing);
}

void ControlUnitContent::showBubble (const juce::String& text, juce::Component* target)
{
    if (bubble == nullptr || target == nullptr)
        return;
    juce::AttributedString attributed;
    attributed.append (text, bubbleFont, bubbleTextColour);
    attributed.setJustification (juce::Justification::centred);
    bubble->setColour (juce::BubbleComponent::backgroundColourId, bubbleBackgroundColour);
    bubble->toFront (false);
    bubble->showAt (getLocalArea (target->getParentComponent(), target->getBounds()), attributed, bubbleTimeMs);
    lastBubble = { text, target };
}

//==============================================================================
void ControlUnitContent::beginPresetNumberEdit() { if (editPresetNumber != nullptr) editPresetNumber->showEditor(); }
void ControlUnitContent::beginPresetNameEdit() { if (editPresetName != nullptr) editPresetName->showEditor(); }
void ControlUnitContent::beginSceneNumberEdit() { if (editSceneNumber != nullptr) editSceneNumber->showEditor(); }
void ControlUnitContent::beginSceneNameEdit() { if (editSceneName != nullptr) editSceneName->showEditor(); }

void ControlUnitContent::closeEditors()
{
    for (auto* field : getFields())
        if (field != nullptr && field->isEditorOpen())
            field->hideEditor();
}

bool ControlUnitContent::isEditingPresetNumber() const { return editPresetNumber != nullptr && editPresetNumber->isEditorOpen(); }
bool ControlUnitContent::isEditingPresetName() const { return editPresetName != nullptr && editPresetName->isEditorOpen(); }
bool ControlUnitContent::isEditingSceneNumber() const { return editSceneNumber != nullptr && editSceneNumber->isEditorOpen(); }
bool ControlUnitContent::isEditingSceneName() const { return editSceneName != nullptr && editSceneName->isEditorOpen(); }

PanelHost* ControlUnitContent::findMainContent() const
{
    return findParentComponentOfClass<PanelHost>();
}

void ControlUnitContent::toggleAmpInfoPopup()
{
    auto* content = findMainContent();
    auto* popup = content != nullptr ? content->getAmpInfoPopup() : nullptr;
    if (popup == nullptr)
        return;
    if (popup->isVisible())
        popup->setVisible (false);
    else
    {
        popup->toFront (false);
        popup->setVisible (true);
    }
}

//==============================================================================
void ControlUnitContent::setConnected (bool nowConnected)
{
    if (nowConnected == connected)
        return;
    connected = nowConnected;

    if (! connected)
    {
        cancelPendingRequests();
        deviceName.clear();
        modelInfoValid = false;
        presetCopy.reset();
        updateCpu (0.0f);
        updateDeviceLabel (true, {});
        updateNames();
        updateSceneButtons();
        updateModeButtons();
        updateAmpLabels();
        setControlsEnabled (false);
    }

    if (svgConnected != nullptr && svgDisconnected != nullptr)
    {
        svgConnected->setVisible (connected);
        svgDisconnected->setVisible (! connected);
        if (labelConnectedStatus != nullptr)
            labelConnectedStatus->setText (connected ? "Connected!" : "Disconnected!", juce::dontSendNotification);
    }
}

//==============================================================================
void ControlUnitContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;
    if (deviceManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (deviceManager))
    {
        handleDeviceEvent (deviceManager->getEvent (nullptr, nullptr));
        return;
    }
    if (mainWindow != nullptr && source == mainWindow->getWindowBroadcaster())
    {
        if (mainWindow->getBroadcastState() == 1)
        {
            auto* transport = deviceManager != nullptr ? deviceManager->getTransport() : nullptr;
            setControlsEnabled (transport == nullptr || ! transport->isCommunicationPaused());
        }
        return;
    }
    if (auto* widget = dynamic_cast<QVLEffectParam*> (source))
        handleWidgetEvent (*widget);
}

//==============================================================================
void ControlUnitContent::parameterValueReceived (ParamValue& value)
{
    if (value.effectId == effectAmp1 && value.paramId == paramAmpName)
    {
        watched[watchedAmp1Name].take (value.value);
        presetCopy.amps[0].name = value.displayText;
    }
    else if (value.effectId == effectAmp2 && value.paramId == paramAmpName)
    {
        watched[watchedAmp2Name].take (value.value);
        presetCopy.amps[1].name = value.displayText;
    }
    else if (value.effectId == effectControl && value.paramId == paramTempo)
    {
        // The reply carries the tempo's position; the beats per minute are
        // the number its text shows ("120 BPM"), or the plain value that the
        // parameter's definition gives.
        const int tempo = leadingNumber (value.displayText, value.valueIndex);
        watched[watchedTempo].take ((float) tempo);
        if (editTempo != nullptr)
            editTempo->setDisplayText (value.displayText.toUpperCase());
        if (tempo != lastTempo)
        {
            lastTempo = tempo;
            if (tempo != 0)
                beatPeriodMs = 60000 / tempo;
        }
    }
    else if (deviceManager != nullptr && effectManager != nullptr)
    {
        int channel = 0;
        if (deviceManager->getBlockChannel (value.effectId, channel))
            effectManager->storeParamValue (channel, value);
    }
}

void ControlUnitContent::parameterReceived (ParamValue& value)
{
    if (value.effectId != effectGlobal)
        return;
    if (value.paramId == paramDisplayOffset)
    {
        watched[watchedDisplayOffset].take ((float) value.valueIndex);
        if (settings != nullptr)
            settings->presetNumberOffset = (juce::int16) (value.valueIndex & 0xFFFF);
    }
    else if (value.paramId == paramBankSize)
    {
        watched[watchedBankSize].take ((float) value.valueIndex);
        if (settings != nullptr)
            settings->pkBankSize = (juce::uint16) (value.valueIndex & 0xFFFF);
    }
}

//==============================================================================
juce::Component* ControlUnitContent::findWidget (const juce::String& name) const
{
    // The amp labels carry the popup launcher's name.
    if (name == "labelInfoAmp1")
        return labelInfoAmp1.get();
    if (name == "labelInfoAmp2")
        return labelInfoAmp2.get();
    for (auto* child : getChildren())
        if (child->getName() == name)
            return child;
    if (ledSave != nullptr && name == "ledSave")
        return ledSave.get();
    return nullptr;
}

QVLPaintedButton* ControlUnitContent::getSceneButton (int index) const
{
    return juce::isPositiveAndBelow (index, numSceneButtons) ? sceneButtons[(size_t) index].get() : nullptr;
}

QVLLabelComponent* ControlUnitContent::getLabel (const juce::String& name) const
{
    for (auto* label : { labelLogo.get(), labelCpu.get(), labelCpuWarning.get(), labelCpuOverload.get(),
                         labelConnectedStatus.get(), labelConnectedDevice.get(), labelSceneSelect.get(),
                         labelSnapshotArrow.get(), labelEdited.get() })
        if (label != nullptr && label->getName() == name)
            return label;
    if (name == "labelInfoAmp1")
        return labelInfoAmp1.get();
    if (name == "labelInfoAmp2")
        return labelInfoAmp2.get();
    return nullptr;
}

TarqonReadout* ControlUnitContent::getReadout (const juce::String& name) const
{
    for (auto* field : getFields())
        if (field != nullptr && field->getName() == name)
            return field;
    return nullptr;
}
