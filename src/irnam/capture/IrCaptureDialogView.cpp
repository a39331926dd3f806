// The IR capture dialog's view: the widgets from the skin, the parameter
// controls from the layout, painting, focus, closing, the save picker, the
// export of the capture and the help texts.
#include "irnam/capture/IrCaptureDialog.h"

#include "controls/ChoicePlaces.h"
#include "base/GlobalConfiguration.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "irnam/ir/IrFile.h"
#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/PageLayout.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/TarqonReadout.h"

namespace ircapturedialogview
{
const juce::String productTitle ("Tarqon-Edit III");
const juce::String printableAscii = []
{
    juce::String s;
    for (juce::juce_wchar c = 0x20; c <= 0x7E; ++c)
        s += juce::String::charToString (c);
    return s;
}();

// The help buttons and their texts: heading, then body.
struct HelpText
{
    const char* button;
    const char* heading;
    const char* body;
};

const HelpText helpTexts[] = {
    { "btnHelpMethod", "CAPTURE METHOD",
      "Two different methods are available. Each requires a different setup with at least one mic/preamp. The \"Mic Only\" "
      "setup requires a flat, full-range power amp -- typically a solid state, pro-audio amp. The \"Mic + DI\" setup "
      "requires a special speaker-level DI box, but this allows the use of ANY power amp -- even a regular guitar amp." },
    { "btnHelpType", "IR TYPE",
      "Selects whether IRs will be saved in Hyvona\xe2\x84\xa2 or Standard format. Hyvona IRs have better spectral "
      "resolution, making this the usual choice. In any case, you can save raw capture data files to your computer, where "
      "IR type can be changed later using Tarqon-Edit or Lumicap." },
    { "btnHelpProcessing", "IR PROCESSING",
      "The default setting of \"Minimum-Phase\" creates IRs that are perfectly phase aligned with other min phase IRs "
      "(including all factory content and most 3rd party IRs). \"Auto-Trim\" detects and trims leading silence with no "
      "other processing. \"None\" captures raw data with no processing or trimming. In any case, you can save raw capture "
      "data to your computer, where it can be re-processed later to create various different types of IRs.\n" },
    { "btnHelpDeconv", "DECONVOLUTION",
      "Selects between \"Conventional\" and \"Reverse Filter\" techniques. Conventional is usually the best choice, but the "
      "\"Reverse Filter\" method is better if the signal-to-noise ratio in your capture system is poor." },
    { "btnHelpDelay", "DELAY COMPENSATION",
      "This allows you to trim leading silence caused by the latency of equipment or mic distance. To adjust, do a "
      "\"Test\" sweep and refer to the \"TIME\" graph, increasing compensation until leading silence is minimized. Note "
      "that the IR Capture Utility automatically compensates for latency up to approximately 20 ms." },
    { "btnHelpPlotFreq", "FREQUENCY PLOT",
      "This graph shows the frequency response of the most recent test or capture. If the capture sounds \"wrong\" and "
      "you see excessive high end here, this might indicate that the capture is distorting. Check levels and try again." },
    { "btnHelpPlotTime", "TIME PLOT",
      "The Time Domain graph helps to reveal latency in your capture setup and is useful when adjusting Delay "
      "Compensation." },
    { "btnHelpName", "IR NAME",
      "Before you can test or capture an IR, you need to provide a NAME in this field (up to 31 characters)." },
    { "btnHelpTest", "TEST",
      "The TEST button runs a test sweep so that you can check wiring and set levels. Please check all input and output "
      "levels carefully and adjust according to product documentation. The Tarqon OUT 2 level knob (or OUT 4, optionally) "
      "controls sweep signal level.  If required, you can trim Tarqon Input 2 levels under SETUP: I/O : Input." },
    { "btnHelpCapture", "CAPTURE",
      "With a name entered and levels set correctly, press the CAPTURE button and wait for the process to complete. The "
      "last captured IR is automatically sent to \"SCRATCHPAD 1\" on the Tarqon. TIP: Set the cab block of the current "
      "Tarqon preset to use Scratchpad #1 (and no other IRs) before capturing and you will be able to audition results "
      "immediately before saving." },
    { "btnHelpSave", "SAVE CAB TO TARQON",
      "Tarqon-Edit can save a captured IR directly to any internal User Cab memory of the Tarqon." },
    { "btnHelpExport", "SAVE FILES TO COMPUTER",
      "Tarqon-Edit can save a captured IR directly to your computer. This creates a \".SYX\" file which can be sent to the "
      "Tarqon using Manage Cabs or Quorvel-Bot. A second \".IR\" file containing raw data is also saved for re-processing "
      "or mixing using Lumicap, our companion utility, available from quorvel-audio.example." },
};

const HelpText micAndDiText { "btnHelpDiagram", "MIC + DI",
    "The \"Mic + DI\" setup requires a microphone, a preamp, a special SPEAKER LEVEL DI Box such as the Quorvel Audio "
    "KELVOR (IMPORTANT: Do not use a regular line level DI box or serious damage could occur) and a power amp. A neutral "
    "or \"flat\" power amp is preferable, but even a regular guitar amp can be used. When using a guitar amp, connect to "
    "the Effects Return if it has one. If not, even the front input of a \"clean\" guitar amp can be used to produce "
    "very accurate IRs using this method." };
const HelpText micOnlyText { "btnHelpDiagram", "MIC ONLY",
    "The \"Mic Only\" setup requires a microphone, a preamp, and a full-range \"flat\" power amp. This will typically be "
    "a solid-state amp designed for pro-audio applications rather than a guitar-oriented power amp, which adds unwanted "
    "tonal coloration." };

// The help buttons that lie over the diagram and the graphs.
bool isAlwaysOnTopHelp (const juce::String& name)
{
    return name == "btnHelpDiagram" || name == "btnHelpPlotFreq" || name == "btnHelpPlotTime";
}

bool isHelpButtonName (const juce::String& name)
{
    if (name == "btnHelpDiagram")
        return true;
    for (const auto& help : helpTexts)
        if (name == help.button)
            return true;
    return false;
}

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace ircapturedialogview

//==============================================================================
void IrCaptureDialog::clearWidgets()
{
    for (auto* binding : { static_cast<QVLEffectParam*> (labelExit.get()), static_cast<QVLEffectParam*> (btnTest.get()),
                           static_cast<QVLEffectParam*> (btnCapture.get()), static_cast<QVLEffectParam*> (btnSave.get()),
                           static_cast<QVLEffectParam*> (btnExport.get()), static_cast<QVLEffectParam*> (editName.get()) })
        if (binding != nullptr)
            binding->removeChangeListener (this);
    for (auto* help : helpButtons)
        help->removeListener (this);

    for (const auto& entry : widgets)
        if (entry.component != nullptr)
            removeChildComponent (entry.component);
    widgets.clear();

    labelTitle.reset();
    labelExit.reset();
    imageMethod0.reset();
    imageMethod1.reset();
    plainLabels.clear();
    btnTest.reset();
    btnCapture.reset();
    btnSave.reset();
    btnExport.reset();
    editName.reset();
    graphFreq.reset();
    graphTime.reset();
    graphTimePlenara.reset();
    progressBar.reset();
    helpButtons.clear();
    fieldSetup = fieldCapture = fieldSave = BoxProperties();
    circles.clear();
}

void IrCaptureDialog::addWidget (const juce::String& name, juce::Component* component)
{
    if (component == nullptr)
        return;
    component->setName (name);
    widgets.push_back ({ name, component });
}

juce::Component* IrCaptureDialog::findWidget (const juce::String& name) const
{
    for (const auto& entry : widgets)
        if (entry.name == name)
            return entry.component;
    return nullptr;
}

QVLDrawableButton* IrCaptureDialog::getHelpButton (const juce::String& name) const
{
    for (auto* help : helpButtons)
        if (help->getName() == name)
            return help;
    return nullptr;
}

K3GraphCtrl* IrCaptureDialog::getGraph (int index) const noexcept
{
    switch (index)
    {
        case 0: return graphFreq.get();
        case 1: return graphTime.get();
        case 2: return graphTimePlenara.get();
        default: return nullptr;
    }
}

void IrCaptureDialog::placeInContent (juce::Component& component, juce::Rectangle<int> skinBounds)
{
    component.setBounds (skinBounds.translated (contentOffsetX, contentOffsetY));
}

void IrCaptureDialog::readLabel (const juce::XmlElement& widget, std::unique_ptr<QVLLabelComponent>& label)
{
    LabelProperties record;
    readLabelProperties (skin, &widget, record);
    label = createQVLLabel (record);
    label->setTopLeftPosition (label->getPosition().translated (contentOffsetX, contentOffsetY));
    label->setWantsKeyboardFocus (false);
}

void IrCaptureDialog::readButton (const juce::XmlElement& widget, std::unique_ptr<QVLPaintedButton>& button)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skin, &widget, record);
    button = createQVLPaintedButton (record);
    if (button == nullptr)
        return;
    placeInContent (*button, record.bounds);
    button->setWantsKeyboardFocus (true);
    button->addChangeListener (this);
}

void IrCaptureDialog::readGraph (const juce::XmlElement& widget, std::unique_ptr<K3GraphCtrl>& graph)
{
    GraphCtrlProperties record;
    readGraphCtrlProperties (skin, &widget, record);
    graph = createK3GraphCtrl (record);
    if (graph == nullptr)
        return;
    graph->setTopLeftPosition (graph->getPosition().translated (contentOffsetX, contentOffsetY));
    graph->setEffectId (captureEffectId);
    graph->setWantsKeyboardFocus (false);
}

void IrCaptureDialog::readHelpButton (const juce::XmlElement& widget)
{
    DrawableButtonProperties record;
    readDrawableButtonProperties (skin, &widget, record);
    auto button = createQVLDrawableButton (record);
    if (button == nullptr)
        return;
    const auto name = widget.getStringAttribute ("name");
    button->setTopLeftPosition (button->getPosition().translated (contentOffsetX, contentOffsetY));
    button->setWantsKeyboardFocus (false);
    button->addListener (this);
    button->setAlwaysOnTop (ircapturedialogview::isAlwaysOnTopHelp (name));
    addWidget (name, button.get());
    helpButtons.add (button.release());
}

void IrCaptureDialog::buildFromSkin()
{
    clearWidgets();
    removeAllChildren();

    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("IrCaptureDialog") : nullptr;
    if (section == nullptr)
        return;

    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        // Each named widget is built once, from its first entry: a later
        // entry of the same name would replace a widget that the list of
        // widgets still points at.
        if (name.isNotEmpty() && findWidget (name) != nullptr)
            continue;
        if (name == "labelTitle")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            record.bounds = { 0, 0, dialogWidth, titleHeight };
            labelTitle = createQVLLabel (record);
            labelTitle->setWantsKeyboardFocus (false);
            addWidget (name, labelTitle.get());
        }
        else if (name == "labelExit")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            record.bounds = { 0, 0, 0, titleHeight };
            labelExit = createQVLLabel (record);
            labelExit->setTopLeftPosition (dialogWidth - labelExit->getWidth(), 0);
            labelExit->enableChangeNotification (false);
            labelExit->addChangeListener (this);
            labelExit->setWantsKeyboardFocus (false);
            addWidget (name, labelExit.get());
        }
        else if (name == "imageMethod0" || name == "imageMethod1")
        {
            auto& image = name == "imageMethod0" ? imageMethod0 : imageMethod1;
            readLabel (*widget, image);
            addWidget (name, image.get());
        }
        else if (name == "labelMainDescription" || name == "labelName" || name.startsWith ("labelStep")
                 || name.startsWith ("labelDescription"))
        {
            std::unique_ptr<QVLLabelComponent> label;
            readLabel (*widget, label);
            addWidget (name, label.get());
            plainLabels.add (label.release());
        }
        else if (name == "btnTest")
        {
            readButton (*widget, btnTest);
            addWidget (name, btnTest.get());
        }
        else if (name == "btnCapture")
        {
            readButton (*widget, btnCapture);
            addWidget (name, btnCapture.get());
        }
        else if (name == "btnSave")
        {
            readButton (*widget, btnSave);
            addWidget (name, btnSave.get());
        }
        else if (name == "btnExport")
        {
            readButton (*widget, btnExport);
            addWidget (name, btnExport.get());
        }
        else if (name == "editName")
        {
            ReadoutProperties record;
            readTarqonReadoutProperties (skin, widget, record);
            editName = createTarqonReadout (record);
            if (editName != nullptr)
            {
                placeInContent (*editName, record.bounds);
                editName->readEditorColours (*widget);
                editName->setEditable (true);
                editName->setInputRestrictions (maxNameLength, ircapturedialogview::printableAscii);
                editName->setDisplayText (lastName);
                editName->addChangeListener (this);
                addWidget (name, editName.get());
            }
        }
        else if (name == "graphFreq" || name == "graphTime" || name == "graphTimePlenara")
        {
            auto& graph = name == "graphFreq" ? graphFreq : name == "graphTime" ? graphTime : graphTimePlenara;
            readGraph (*widget, graph);
            if (graph != nullptr)
            {
                graph->useCurve (name == "graphFreq" ? 0 : 1);
                addWidget (name, graph.get());
            }
        }
        else if (name == "fieldSetup" || name == "fieldCapture" || name == "fieldSave")
        {
            auto& box = name == "fieldSetup" ? fieldSetup : name == "fieldCapture" ? fieldCapture : fieldSave;
            readBoxProperties (widget, box);
            box.bounds.translate ((float) contentOffsetX, (float) contentOffsetY);
        }
        else if (name == "circle1" || name == "circle2" || name == "circle3")
        {
            Circle circle;
            circle.bounds = readSkinBounds (*widget).toFloat().translated ((float) contentOffsetX, (float) contentOffsetY);
            circle.colour = juce::Colour (parseSkinColour (widget->getStringAttribute ("color")));
            circles.push_back (circle);
        }
        else if (ircapturedialogview::isHelpButtonName (name))
        {
            readHelpButton (*widget);
        }
        else if (name == "progressBar")
        {
            progressBar = std::make_unique<QVLProgressBar>();
            progressBar->setColour (juce::ProgressBar::foregroundColourId,
                                    juce::Colour (parseSkinColour (widget->getStringAttribute ("foregroundColor"))));
            progressBar->setColour (juce::ProgressBar::backgroundColourId,
                                    juce::Colour (parseSkinColour (widget->getStringAttribute ("backgroundColor"))));
            placeInContent (*progressBar, readSkinBounds (*widget));
            progressBar->setStatusText ("IR Capture in progress...");
            progressBar->progressValue = 1.0;
            addWidget (name, progressBar.get());
        }
    }

    // Added in the order read; the diagrams and the progress bar hidden.
    for (const auto& entry : widgets)
    {
        const bool hidden = entry.component == imageMethod0.get() || entry.component == imageMethod1.get()
                            || entry.component == progressBar.get();
        if (hidden)
            addChildComponent (entry.component);
        else
            addAndMakeVisible (entry.component);
    }
}

//==============================================================================
void IrCaptureDialog::clearParameterControls()
{
    for (auto* control : parameterControls)
    {
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();
        control->removeChangeListener (this);
    }
    for (auto* component : ownedControls)
        removeChildComponent (component);
    parameterControls.clear();
    ownedControls.clear();
}

void IrCaptureDialog::buildParameterControls()
{
    clearParameterControls();
    if (layoutManager == nullptr || controlManager == nullptr)
        return;

    const auto* layout = layoutManager->findLayoutForType (captureBlockType);
    const auto* variant = layout != nullptr ? layout->findVariant ({}) : nullptr;
    if (variant == nullptr)
        return;
    juce::Array<EffectPage*> pages;
    variant->collectPagesNumbered (0, pages);
    const EffectPage* page = pages.isEmpty() ? nullptr : pages.getFirst();
    if (page == nullptr)
        return;
    const auto* pageLayout = layoutManager->findPageLayout (page->layoutId);
    if (pageLayout == nullptr)
        return;

    for (const auto* list : { &page->pageControls, &page->parameterControls })
        for (const auto* entry : *list)
        {
            if (entry == nullptr)
                continue;
            auto* binding = controlManager->createControl (globalEffectId, entry, pageLayout, false, picker);
            auto* component = dynamic_cast<juce::Component*> (binding);
            if (binding == nullptr || component == nullptr)
                continue;
            binding->addChangeListener (this);
            parameterControls.add (binding);
            ownedControls.add (component);
            if (auto* resizable = dynamic_cast<QVLResizableComponent*> (component))
                resizable->setScaleFactor (scaleFactor, false);
            component->setExplicitFocusOrder (parameterControls.size());
            component->setTopLeftPosition (component->getX(), component->getY() + controlOffsetY);
            component->setVisible (true);
            addAndMakeVisible (component);
        }

    assignFocusOrder();
}

void IrCaptureDialog::assignFocusOrder()
{
    for (int i = 0; i < parameterControls.size(); ++i)
        if (auto* component = dynamic_cast<juce::Component*> (parameterControls[i]))
            component->setExplicitFocusOrder (i + 1);

    for (auto* control : parameterControls)
    {
        if (dynamic_cast<QVLLabelComponent*> (control) != nullptr || dynamic_cast<K3GraphCtrl*> (control) != nullptr)
            continue;
        if (auto* component = dynamic_cast<juce::Component*> (control); component != nullptr && component->isShowing())
            component->grabKeyboardFocus();
        break;
    }
}

void IrCaptureDialog::showSetupDiagram (int methodIndex)
{
    if (imageMethod0 != nullptr)
        imageMethod0->setVisible (methodIndex == 0);
    if (imageMethod1 != nullptr)
        imageMethod1->setVisible (methodIndex != 0);
}

void IrCaptureDialog::showTimeGraph (bool plenara)
{
    if (graphTime != nullptr)
        graphTime->setVisible (! plenara);
    if (graphTimePlenara != nullptr)
        graphTimePlenara->setVisible (plenara);
}

PickerWindow* IrCaptureDialog::findSharedPicker() const
{
    if (auto* host = findParentComponentOfClass<PanelHost>())
        return host->getPicker();
    return nullptr;
}

//==============================================================================
void IrCaptureDialog::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;
    g.fillAll (juce::Colour (0x7F000000));
    g.setColour (juce::Colour (0xFF444444));
    g.fillRoundedRectangle (panelRect.toFloat(), 6.0f);
    g.setColour (juce::Colour (0xFF2D2D2D));
    g.fillRoundedRectangle (contentRect.toFloat(), 6.0f);
    g.fillRect (contentRect.withHeight (juce::jmin (100, contentRect.getHeight())));

    for (const auto* box : { &fieldSetup, &fieldCapture, &fieldSave })
        paintBox (g, *box);
    for (const auto& circle : circles)
    {
        g.setColour (circle.colour);
        g.fillEllipse (circle.bounds);
    }

    if (auto* target = focusOutline.getComponent(); target != nullptr && target->isShowing())
    {
        const auto b = target->getBounds();
        const juce::Rectangle<int> outline (juce::jmax (0, b.getX() - 2), juce::jmax (0, b.getY() - 2), b.getWidth() + 4,
                                            b.getHeight() + 4);
        drawDashedFocusRectangle (g, outline, juce::Colours::white, 0.25f);
    }
}

void IrCaptureDialog::moveFocusOutline (juce::Component* widget)
{
    juce::Component* typing = nullptr;
    for (auto* control : parameterControls)
        if (control->isValueEditorOpen())
            typing = dynamic_cast<juce::Component*> (control);

    focusOutline = typing != nullptr ? typing : widget;
    const bool pickerShown = picker != nullptr && picker->isShowing();
    if (typing == nullptr && ! pickerShown && widget != nullptr && widget->isShowing()
        && ! (editName != nullptr && editName->isEditorOpen()))
        widget->grabKeyboardFocus();
    repaint();
}

bool IrCaptureDialog::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        closeByUser();
        return true;
    }
    return false;
}

void IrCaptureDialog::mouseDown (const juce::MouseEvent& event)
{
    if (! panelRect.contains (event.getEventRelativeTo (this).getPosition()))
        closeByUser();
}

void IrCaptureDialog::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
juce::String IrCaptureDialog::getHelpText (const juce::Button* button) const
{
    using namespace ircapturedialogview;
    if (button == nullptr)
        return utf8 (helpTexts[7].heading) + "\n\n" + utf8 (helpTexts[7].body);

    const auto name = button->getName();
    if (name == "btnHelpDiagram")
    {
        // The capture method's value as the unit last reported it.
        ParamValue method;
        const bool micAndDi = findControl (globalEffectId, methodParam) != nullptr && effects != nullptr
                              && effects->getParamValue (globalEffectId, methodParam, 0, method) && method.valueIndex != 0;
        const auto& text = micAndDi ? micAndDiText : micOnlyText;
        return utf8 (text.heading) + "\n\n" + utf8 (text.body);
    }
    for (const auto& help : helpTexts)
        if (name == help.button)
            return utf8 (help.heading) + "\n\n" + utf8 (help.body);
    return {};
}

void IrCaptureDialog::showHelp (const juce::Button* button) const
{
    const auto text = getHelpText (button);
    if (text.isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::none, ircapturedialogview::productTitle, text);
}

void IrCaptureDialog::buttonClicked (juce::Button* button)
{
    showHelp (button);
}

//==============================================================================
void IrCaptureDialog::openSavePicker()
{
    if (picker == nullptr)
        picker = findSharedPicker();
    if (picker == nullptr)
        return;

    const int current = (int) (uint16_t) (saveBank * slotsPerBank + saveSlot);
    pickerItems.clear();

    const bool plenara = isPlenaraType();
    juce::Array<int32_t> banks;
    if (device != nullptr)
        device->listUserCabBanks (! plenara, plenara, false, banks);

    for (int b = 0; b < banks.size(); ++b)
    {
        const int i = b + 1;
        juce::StringArray names;
        juce::Array<int32_t> kinds, ids;
        device->listCabBank (banks[b], names, kinds, ids);
        const int count = juce::jmin (names.size(), ids.size(), slotsPerBank);

        juce::StringArray labels;
        const auto prefix = plenara ? juce::String ("UPN") + juce::String (i) + "." : juce::String ("U") + juce::String (i) + ".";
        buildNumberedNameList (1, count, prefix, "  ", labels);
        for (int s = 0; s < count; ++s)
        {
            auto item = std::make_unique<SLC_ITEM>();
            item->id = ids[s];
            item->number = labels[s];
            item->name = names[s].trim();
            if (item->name == "<EMPTY>")
            {
                item->hasNumberColour = true;
                item->numberColour = juce::Colour (0xFF666666);
                item->hasNameColour = true;
                item->nameColour = juce::Colour (0xFF666666);
            }
            else if (controlManager != nullptr)
            {
                controlManager->applyCabKindIcon (*item, s < kinds.size() ? kinds[s] : 0);
            }
            pickerItems.items.add (item.release());
        }
        pickerItems.banks.add ({ (plenara ? "User PN " : "User ") + juce::String (i), count });
    }

    {
        const auto pickedFor = connectionChoicePlace (BoundPrompt::slotPicker);
        UserPrompts::PlaceScope scope (pickedFor);
        picker->openPicker (this, pickerItems, current, false, {});
    }
    pickerItems.clear();
    picker->setManageShown (false);
    picker->setSaveCancelShown (true);
    picker->setControlsVisible (true);
    picker->setPickMode (true, 11);
}

//==============================================================================
juce::File IrCaptureDialog::companionIrFile (const juce::File& syxFile)
{
    const auto name = syxFile.getFileName();
    const int dot = name.lastIndexOfChar ('.');
    auto companion = dot <= 0 ? name + ".ir" : name.substring (0, dot) + ".ir";
    // "cab.ir" would name the exported file itself.
    if (companion == name)
        companion = name + ".ir";
    return syxFile.getParentDirectory().getChildFile (companion);
}

juce::String IrCaptureDialog::writeIrFile (const juce::File& syxFile, const juce::String& name) const
{
    return writeIrFile (syxFile, name, irSamples);
}

juce::String IrCaptureDialog::writeIrFile (const juce::File& syxFile, const juce::String& name,
                                           const juce::MemoryBlock& samples)
{
    const auto count = samples.getSize() / sizeof (double);
    return ::writeIrFile (companionIrFile (syxFile), static_cast<const double*> (samples.getData()), count,
                          name.paddedRight (' ', 64));
}

void IrCaptureDialog::exportCapture()
{
    // What is written is what the dialog holds now: a results fetch while
    // the chooser is open empties and refills the buffers.
    const auto sysEx = exportSysEx;
    const auto samples = irSamples;
    if (sysEx.isEmpty() || samples.isEmpty())
        return;

    juce::String folder = settings != nullptr ? settings->mruDirectory : juce::String();
    GlobalConfiguration::ensureDocumentsFolderIfMissing (folder);
    const auto name = trimmedName();
    const auto start = juce::File (folder).getChildFile (makeLegalFileName (name + ".syx"));

    juce::Component::SafePointer<IrCaptureDialog> safeThis (this);
    const auto chosen = exportfile::chooseFileToExport ("Save", start, ".syx", "IR Capture");
    if (safeThis == nullptr || chosen == juce::File())
        return;

    if (settings != nullptr)
        settings->mruDirectory = chosen.getParentDirectory().getFullPathName() + juce::File::getSeparatorString();

    const auto error = writeMemoryBlockToFile (chosen, sysEx);
    if (error.isNotEmpty())
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "IR Capture",
                                             "Unable to write exported sysex file: " + error);
        return;
    }
    const auto irError = writeIrFile (chosen, name, samples);
    if (irError.isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "IR Capture",
                                             "Unable to write encrypted ir file: " + irError);
}

ChoicePlace IrCaptureDialog::takeChoicePlace (const juce::Component&)
{
    return connectionChoicePlace ("the capture's setting", device);
}

