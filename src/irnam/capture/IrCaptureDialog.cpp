// The IR capture dialog's conversation with the unit: the requests, the
// polling round, the results fetch, the replies and the control events.
// The view (skin, painting, picker, export, help) is IrCaptureDialogView.cpp.
#include "irnam/capture/IrCaptureDialog.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "controls/ControlEventSets.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/IrCaptureMessages.h"
#include "device/link/SysExRequest.h"
#include "irnam/ir/IrDataCipher.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "model/ParamUnits.h"
#include "skin/K3SkinManager.h"
#include "widgets/QVLDrawableButton.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/TarqonReadout.h"

#include <cmath>
#include <cstring>

namespace ircapturedialog
{
// The settings' refresh interval of parameter values.
constexpr size_t valueRefreshInterval = 2;
constexpr int refreshCabinetNamesEnd = 22;
constexpr uint16_t noParam = 0xFFFF;
constexpr int firstShuntId = 1024;
constexpr int lastShuntId = 1087;

juce::Component* componentOf (QVLEffectParam* binding)
{
    return dynamic_cast<juce::Component*> (binding);
}

// The processing kinds that a definition of the generation layer's kind
// gives as texts only.
int processingIndexOfText (const juce::String& text, int otherwise)
{
    const auto t = text.trim();
    if (t.equalsIgnoreCase ("NONE"))
        return 0;
    if (t.equalsIgnoreCase ("AUTO-TRIM"))
        return 1;
    if (t.equalsIgnoreCase ("MINIMUM-PHASE"))
        return 2;
    return otherwise;
}
} // namespace ircapturedialog

IrCaptureDialog::IrCaptureDialog()
    : K3ComponentComm ("IR Capture")
{
    setName ("IrCaptureDialog");
    if (auto* services = ServiceRegistry::getInstance())
    {
        skin = services->getSkinManager();
        layoutManager = services->getLayoutManager();
        effects = services->getEffectManager();
        controlManager = services->getControlManager();
        device = services->getDeviceManager();
    }
    setBounds (0, 0, dialogWidth, dialogHeight);
    setWantsKeyboardFocus (false);
}

IrCaptureDialog::~IrCaptureDialog()
{
    if (listening && device != nullptr)
        device->removeChangeListener (this);
    clearParameterControls();
    clearWidgets();
    pickerItems.clear();
}

//==============================================================================
void IrCaptureDialog::open (uint8_t deviceModel, PickerWindow* sharedPicker)
{
    if (device != nullptr && ! listening)
    {
        device->addChangeListener (this);
        listening = true;
    }
    codec.setModel (deviceModel);
    lastRefresh = 0;
    picker = sharedPicker != nullptr ? sharedPicker : findSharedPicker();

    buildFromSkin();
    toFront (false);
    setVisible (true);
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    buildParameterControls();
}

void IrCaptureDialog::close()
{
    closePopups();
    if (picker != nullptr && picker->isVisible())
        picker->closePicker();
    setWantsKeyboardFocus (false);
    setVisible (false);
    if (editName != nullptr)
        lastName = editName->getDisplayText();
    clearParameterControls();
    clearWidgets();
    removeAllChildren();
    if (listening && device != nullptr)
    {
        device->removeChangeListener (this);
        listening = false;
    }
    // The Scratchpad's names: a capture wrote the first of them.
    if (device != nullptr && device->isConnected())
        device->queueRefreshCabinetNames (true);
}

bool IrCaptureDialog::closeByUser()
{
    if (hasOpenValueEditor())
        return false;
    close();
    return true;
}

bool IrCaptureDialog::hasOpenValueEditor() const
{
    for (auto* control : parameterControls)
        if (control->isValueEditorOpen())
            return true;
    return false;
}

//==============================================================================
SysExRequest* IrCaptureDialog::sendCaptureRequest (int subCode)
{
    auto request = std::make_unique<SysExRequest> (requestTimeoutMs);
    CaptureRequestParams params;
    params.command = static_cast<uint8_t> (subCode);
    if (! buildIrCaptureRequest (*request, params, codec.getModel()))
        return nullptr;
    // Test, capture and save change the unit: edits, which no pause, quit
    // or closing view withdraws. The state poll and the result fetches are
    // reads.
    const bool edit = subCode == 1 || subCode == 2 || subCode == 3;
    if (edit)
        request->setCancellable (false);
    auto* sent = addRequest (request.get());
    if (sent != nullptr && edit)
        sent->setFlags (SysExRequest::flagEdit);
    if (sent != nullptr)
        request.release();
    return sent;
}

uint16_t IrCaptureDialog::getCaptureLocation() const
{
    int bank = saveBank;
    if (device != nullptr)
    {
        FirmwareVersion version;
        if (device->getFirmwareInfo (version, false) && version.model == 16 && (version.major & ~0x40u) >= 17)
            bank = bank == 2 ? 0 : bank == 3 ? 1 : bank == 6 ? 2 : 0;
    }
    return static_cast<uint16_t> (bank * slotsPerBank + saveSlot);
}

void IrCaptureDialog::sendCaptureName()
{
    CaptureTarget target;
    target.slot = getCaptureLocation();
    auto name = trimmedName();
    if (name.isEmpty())
        name = "unnamed";
    for (int i = 0; i < maxNameLength && i < name.length(); ++i)
        target.name[i] = static_cast<char> (static_cast<uint32_t> (name[i]) & 0xFF);

    juce::MidiMessage message;
    if (buildCaptureTarget (message, target, codec.getModel()))
        sendEdit (message);
}

void IrCaptureDialog::startTestOrCapture (bool capture)
{
    if (trimmedName().isEmpty())
    {
        // The name's help: without its button, the same text.
        showHelp (getHelpButton ("btnHelpName"));
        return;
    }
    sendCaptureRequest (capture ? 2 : 1);
    if (capture)
        fetchPhase = 1;
}

bool IrCaptureDialog::isPlenaraType() const
{
    ParamValue value;
    return effects != nullptr && effects->getParamValue (globalEffectId, irTypeParam, 0, value)
           && value.valueIndex == plenaraIndex;
}

//==============================================================================
void IrCaptureDialog::refresh()
{
    const auto now = ProgramClock::reading();
    const int interval = settings != nullptr ? (int) settings->refreshIntervals[ircapturedialog::valueRefreshInterval] : 0;

    if (interval != 0 && std::abs ((int64_t) now - (int64_t) lastRefresh) > interval)
    {
        lastRefresh = now;
        if (fetchPhase != 1)
            pollParametersAndTraces (now);
        if (! statePollHold.isActive())
        {
            statePollHold.begin();
            sendCaptureRequest (6);
        }
    }

    if (fetchPhase == 2)
        sendResultFetch();

    processReplies();
    updateEnabling();
}

void IrCaptureDialog::pollParametersAndTraces (uint32_t)
{
    for (auto* control : parameterControls)
    {
        const auto paramId = control->getParamId();
        if (paramId == ircapturedialog::noParam || (int) paramId >= getEffectParamCount (control->getEffectId()))
            continue;
        if (control->requestHold.isActive())
            continue;
        requestParameterValue (control->getEffectId(), paramId);
        control->requestHold.begin();
    }

    for (int g = 0; g < numGraphs; ++g)
    {
        auto* graph = getGraph (g);
        if (graph == nullptr)
            continue;
        for (int t = 0; t < numTraces; ++t)
        {
            if (! graph->usesCurve (t) || graph->isCurveHoldActive (t, GraphCurveSlot::curveHold))
                continue;
            sendCommand34 (captureEffectId, (uint32_t) t);
            graph->setCurveHold (t, GraphCurveSlot::curveHold, true);
        }
    }
}

void IrCaptureDialog::sendResultFetch()
{
    const bool plenara = isPlenaraType();
    irSamples.reset();
    sendCaptureRequest (plenara ? 8 : 5);
    exportSysEx.reset();
    sendCaptureRequest (plenara ? 10 : 4);
    fetchPhase = 0;
}

void IrCaptureDialog::updateEnabling()
{
    const bool idle = captureState == 0;
    const auto enable = [] (juce::Component* c, bool on) {
        if (c != nullptr && c->isEnabled() != on)
            c->setEnabled (on);
    };
    enable (btnTest.get(), idle);
    enable (btnCapture.get(), idle);
    enable (btnSave.get(), idle && ! irSamples.isEmpty());
    enable (btnExport.get(), idle && ! irSamples.isEmpty() && ! exportSysEx.isEmpty());
    for (auto* control : parameterControls)
        enable (ircapturedialog::componentOf (control), idle);
    if (progressBar != nullptr && progressBar->isVisible() != ! idle)
        progressBar->setVisible (! idle);
}

//==============================================================================
void IrCaptureDialog::rawReplyReceived (SysExRequest* request, uint8_t function)
{
    if (request != nullptr && function == IrCapture::requestFunction)
        handleCaptureReply (*request);
}

bool IrCaptureDialog::requestUnanswered (SysExRequest* request)
{
    if (request == nullptr || request != saveRequest)
        return false;
    saveRequest = nullptr;
    // The cab may or may not be stored: the slot's name is read back, and
    // the user is told that the unit never confirmed the store.
    requestCabName ((uint32_t) saveBank * slotsPerBank + saveSlot);
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "IR Capture",
                                         "Save Cab to Tarqon failed: the unit did not answer, so the cab may not be stored.");
    return true;
}

void IrCaptureDialog::handleCaptureReply (const SysExRequest& request)
{
    if (&request == saveRequest)
        saveRequest = nullptr;
    if (request.getNumReplies() == 0)
        return;
    IrCaptureReply reply;
    if (! parseIrCaptureReply (request, reply))
        return;

    switch (reply.command)
    {
        case 3:
            // The slot's name is read back whatever the answer, so that the
            // cabinet lists show what the unit holds.
            requestCabName ((uint32_t) saveBank * slotsPerBank + saveSlot);
            if (reply.status != 0)
                UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "IR Capture",
                                                     "Save Cab to Tarqon failed: the unit did not store the cab (status "
                                                         + juce::String (reply.status) + ").");
            break;
        case 4:
        case 10:
            request.appendReplyBytes (exportSysEx);
            break;
        case 5:
        case 8:
        {
            const size_t expected = reply.command == 5 ? standardRawBytes : plenaraRawBytes;
            auto& words = reply.capture.samples;
            if (words.getSize() != expected)
                break;
            const int count = (int) (expected / 4);
            decipherIrData (words.getData(), count);
            irSamples.setSize ((size_t) count * sizeof (double), true);
            auto* out = static_cast<double*> (irSamples.getData());
            const auto* in = static_cast<const uint8_t*> (words.getData());
            for (int i = 0; i < count; ++i)
            {
                float sample = 0.0f;
                std::memcpy (&sample, in + 4 * i, sizeof (float));
                out[i] = (double) sample;
            }
            break;
        }
        case 6:
            previousCaptureState = captureState;
            captureState = reply.status;
            ++statusReplyCount;
            statePollHold.end();
            if (captureState == 0 && (statusReplyCount == 1 || previousCaptureState != captureState))
                fetchPhase = 2;
            break;
        default:
            break;
    }
}

void IrCaptureDialog::parameterValueReceived (ParamValue& value)
{
    applyParameterValue (value);
}

void IrCaptureDialog::command25Received (ParamValue& value)
{
    applyParameterValue (value);
}

void IrCaptureDialog::command34Received (uint32_t, uint32_t trace, uint32_t version)
{
    if (trace >= (uint32_t) numTraces)
        return;
    const int t = (int) trace;
    for (int g = 0; g < numGraphs; ++g)
    {
        auto* graph = getGraph (g);
        if (graph == nullptr || ! graph->usesCurve (t))
            continue;
        graph->setCurveHold (t, GraphCurveSlot::curveHold, false);
        auto* slot = graph->getCurveSlot (t);
        const auto asFloat = (float) version;
        if (slot != nullptr && slot->curveValue != asFloat)
        {
            if (graph->areCurvesLinked())
            {
                for (int i = 0; i < numTraces; ++i)
                    if (auto* other = graph->getCurveSlot (i))
                        other->curveValue = asFloat;
            }
            else
            {
                slot->curveValue = asFloat;
            }
            sendCommand35 (captureEffectId, trace);
        }
        return;
    }
}

void IrCaptureDialog::command35DataReceived (uint32_t, uint32_t trace, const uint8_t* data, int wordCount)
{
    if (trace >= (uint32_t) numTraces || data == nullptr)
        return;
    const int count = juce::jlimit (0, 128, wordCount);
    float points[128] {};
    for (int i = 0; i < count; ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (data + 4 * i);
        std::memcpy (&points[i], &bits, sizeof (float));
        if (! std::isfinite (points[i]))
            points[i] = 0.0f;
    }
    for (int g = 0; g < numGraphs; ++g)
        if (auto* graph = getGraph (g); graph != nullptr && graph->usesCurve ((int) trace))
            graph->setTrace ((int) trace, points, count);
}

void IrCaptureDialog::cabNameReceived (const juce::String& name, uint32_t value)
{
    if (device == nullptr)
        return;
    device->setCabName (saveBank, saveSlot, name, device->resolutionKindOfValue ((int32_t) value));
}

//==============================================================================
void IrCaptureDialog::applyParameterValue (const ParamValue& received)
{
    ParamValue value = received;

    if (value.effectId == globalEffectId && value.paramId == processParam && effects != nullptr)
        if (auto definition = effects->findParamDefinition (globalEffectId, processParam))
            if ((definition->getTypeWord() & 0xF0) == 0)
                value.valueIndex = ircapturedialog::processingIndexOfText (value.displayText, value.valueIndex);

    if (effects != nullptr && value.effectId != 0
        && ! (value.effectId >= ircapturedialog::firstShuntId && value.effectId <= ircapturedialog::lastShuntId))
        effects->storeParamValue (0, value);

    if (auto* control = findControl (value.effectId, value.paramId))
    {
        control->requestHold.end();
        control->setUnit (findUnitInText (value.displayText));
        if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control))
        {
            knob->setValueAndText (value.value, value.displayText);
            knob->repaint();
        }
        else if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (control))
        {
            dropDown->setSelectedId (value.valueIndex, false);
        }
        else if (auto* readout = dynamic_cast<TarqonReadout*> (control))
        {
            readout->setDisplayText (value.displayText);
        }
    }

    if (value.effectId != globalEffectId)
        return;
    if (value.paramId == methodParam)
        showSetupDiagram (value.valueIndex);
    else if (value.paramId == irTypeParam)
    {
        reloadProcessingChoices();
        showTimeGraph (value.valueIndex == plenaraIndex);
    }
}

void IrCaptureDialog::reloadProcessingChoices()
{
    auto* dropDown = dynamic_cast<K3DropDownCtrl*> (findControl (globalEffectId, processParam));
    if (dropDown == nullptr || controlManager == nullptr)
        return;
    juce::StringArray labels, names;
    juce::Array<int> values;
    juce::Array<uint8_t> flags;
    if (! controlManager->getItemList (globalEffectId, processParam, labels, names, values, flags))
        return;
    dropDown->closePicker();
    const int selected = dropDown->getSelectedIndex();
    dropDown->setItemsWithPicker (picker, labels, names, values, flags, juce::jmax (0, selected));
}

//==============================================================================
void IrCaptureDialog::handleControlEvent (QVLEffectParam& control, int code)
{
    if (control.getParamId() == ircapturedialog::noParam)
        return;

    ParamAddress address;
    address.effectId = control.getEffectId();
    address.paramId = control.getParamId();
    if (const auto set = controlEventSet (control, code, address, effects))
        setParameter (set->address, set->coalesce, nullptr);
}

//==============================================================================
void IrCaptureDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (device != nullptr && source == static_cast<juce::ChangeBroadcaster*> (device))
    {
        if (device->getEvent (nullptr, nullptr) == ircapturedialog::refreshCabinetNamesEnd && isVisible())
        {
            closePopups();
            if (picker != nullptr && picker->isVisible())
                picker->closePicker();
            openSavePicker();
        }
        return;
    }

    if (picker != nullptr && source == static_cast<juce::ChangeBroadcaster*> (picker))
    {
        handlePickerResult();
        return;
    }

    // The parameter controls.
    for (auto* control : parameterControls)
    {
        if (static_cast<juce::ChangeBroadcaster*> (control) != source)
            continue;
        moveFocusOutline (ircapturedialog::componentOf (control));
        handleControlEvent (*control, control->getValue());
        return;
    }

    // The buttons, the name field and EXIT.
    const auto eventOf = [source] (QVLEffectParam* binding) {
        return binding != nullptr && static_cast<juce::ChangeBroadcaster*> (binding) == source ? binding->getValue() : -1;
    };

    if (labelExit != nullptr && eventOf (labelExit.get()) == 1)
    {
        closeByUser();
        return;
    }
    if (editName != nullptr && static_cast<juce::ChangeBroadcaster*> (editName.get()) == source)
    {
        moveFocusOutline (editName.get());
        if (editName->getValue() == 10)
            sendCaptureName();
        return;
    }
    struct Action
    {
        QVLPaintedButton* button;
        int which;
    };
    for (const auto& action : { Action { btnTest.get(), 0 }, Action { btnCapture.get(), 1 },
                                Action { btnSave.get(), 2 }, Action { btnExport.get(), 3 } })
    {
        if (action.button == nullptr || static_cast<juce::ChangeBroadcaster*> (action.button) != source)
            continue;
        moveFocusOutline (action.button);
        if (action.button->getValue() != 2)
            return;
        switch (action.which)
        {
            case 0: startTestOrCapture (false); break;
            case 1: startTestOrCapture (true); break;
            case 2: openSavePicker(); break;
            default: exportCapture(); break;
        }
        return;
    }
}

void IrCaptureDialog::handlePickerResult()
{
    int32_t id = 0;
    switch (picker->getSelectedItem (id))
    {
        case PickerWindow::resultClosed:
            closePopups();
            picker->closePicker();
            break;
        case PickerWindow::resultPicked:
            saveBank = (uint16_t) (id / slotsPerBank);
            saveSlot = (uint16_t) (id % slotsPerBank);
            closePopups();
            picker->closePicker();
            sendCaptureName();
            saveRequest = sendCaptureRequest (3);
            break;
        case PickerWindow::resultRefresh:
            if (device != nullptr)
                device->queueRefreshCabinetNames (false);
            break;
        default:
            break;
    }
}

void IrCaptureDialog::closePopups()
{
    for (auto* control : parameterControls)
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();
}

QVLEffectParam* IrCaptureDialog::findControl (uint16_t effectId, uint16_t paramId) const
{
    for (auto* control : parameterControls)
        if (control->getEffectId() == effectId && control->getParamId() == paramId)
            return control;
    return nullptr;
}

juce::String IrCaptureDialog::trimmedName() const
{
    return editName != nullptr ? editName->getDisplayText().trim() : lastName.trim();
}
