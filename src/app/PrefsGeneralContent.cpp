#include "app/PrefsGeneralContent.h"

#include "app/MainAppWindow.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "app/PreferencesDialog.h"
#include "app/Tier3Application.h"
#include "app/Tier3CommandTarget.h"
#include "device/link/MidiProcessing.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

const PreferencesCategory::ChoiceRow PrefsGeneralContent::knobModeChoices[] = {
    { 1, "Linear Knob Mode" }, { 2, "Circular Knob Mode" }, { -1, nullptr }
};

const PreferencesCategory::ChoiceRow PrefsGeneralContent::knobRingChoices[] = {
    { 1, "Low" }, { 2, "Medium" }, { 3, "High" }, { -1, nullptr }
};

const PreferencesCategory::ChoiceRow PrefsGeneralContent::mouseWheelChoices[] = {
    { 1, "Default mouse wheel/scroll action " },
    { 2, "Reverse mouse wheel/scroll action" },
    { 3, "Disable mouse wheel/scroll action" },
    { -1, nullptr }
};

const PreferencesCategory::ChoiceRow PrefsGeneralContent::refreshRateChoices[] = {
    { 1, "Fast (Default)" }, { 2, "Medium" }, { 3, "Slow" }, { -1, nullptr }
};

PrefsGeneralContent::PrefsGeneralContent (const juce::String& name, PreferencesDialog* dialog)
    : PreferencesCategory (name, dialog)
{
    const SkinManager* skin = nullptr;
    if (auto* app = Tier3Application::getInstance())
    {
        commandTarget = app->getCommandTarget();
        settings = app->getConfiguration();
        transport = app->getMidiProcessing();
        skin = app->getSkinManager();
    }
    buildFromSkin (skin);
}

PrefsGeneralContent::~PrefsGeneralContent()
{
    if (btnResetPort != nullptr)
        btnResetPort->removeChangeListener (this);
}

void PrefsGeneralContent::buildFromSkin (const SkinManager* skin)
{
    forEachWidget (skin, "PreferencesGeneral", [&] (const juce::String& name, const juce::XmlElement& w) {
        if (name == "labelPorts")                      labelPorts = addLabel (skin, w);
        else if (name == "labelMidiIn")                labelMidiIn = addLabel (skin, w);
        else if (name == "btnMidiIn")                  btnMidiIn = addButton (skin, w, this);
        else if (name == "MidiInCheck")                midiInCheck = addButton (skin, w, this);
        else if (name == "labelMidiOut")               labelMidiOut = addLabel (skin, w);
        else if (name == "btnMidiOut")                 btnMidiOut = addButton (skin, w, this);
        else if (name == "MidiOutCheck")               midiOutCheck = addButton (skin, w, this);
        else if (name == "labelPortsNotes")            labelPortsNotes = addLabel (skin, w);
        else if (name == "labelControls")              labelControls = addLabel (skin, w);
        else if (name == "labelKnobControl")           labelKnobControl = addLabel (skin, w);
        else if (name == "btnKnobControl")             btnKnobControl = addButton (skin, w, this);
        else if (name == "labelKnobNotes")             labelKnobNotes = addLabel (skin, w);
        else if (name == "labelKnobRing")              labelKnobRing = addLabel (skin, w);
        else if (name == "btnKnobRing")                btnKnobRing = addButton (skin, w, this);
        else if (name == "labelKnobRingNotes")         labelKnobRingNotes = addLabel (skin, w);
        else if (name == "labelMouseWheel")            labelMouseWheel = addLabel (skin, w);
        else if (name == "btnMouseWheel")              btnMouseWheel = addButton (skin, w, this);
        else if (name == "labelParameterRefresh")      labelParameterRefresh = addLabel (skin, w);
        else if (name == "btnParameterRefresh")        btnParameterRefresh = addButton (skin, w, this);
        else if (name == "labelParameterRefreshNotes") labelParameterRefreshNotes = addLabel (skin, w);
        else if (name == "btnResetPort")               btnResetPort = addPaintedButton (skin, w, this);
    });

    // The check marks show only while their port is open.
    for (auto* check : { midiInCheck.get(), midiOutCheck.get() })
        if (check != nullptr)
            check->setVisible (false);
}

//==============================================================================
void PrefsGeneralContent::loadValues()
{
    if (settings == nullptr)
        return;

    if (btnMidiIn != nullptr)
        btnMidiIn->setParamName (settings->midiIn.isEmpty() ? juce::String ("Select an Input Port") : settings->midiIn);
    if (btnMidiOut != nullptr)
        btnMidiOut->setParamName (settings->midiOut.isEmpty() ? juce::String ("Select an Output Port")
                                                              : settings->midiOut);

    showChoice (btnKnobControl.get(), knobModeChoices, settings->knobTracking);
    showChoice (btnKnobRing.get(), knobRingChoices, settings->knobContrast);
    showChoice (btnMouseWheel.get(), mouseWheelChoices, settings->mouseScrolling);
    showChoice (btnParameterRefresh.get(), refreshRateChoices, settings->refreshRate);
}

void PrefsGeneralContent::setControlsEnabled (bool enabled)
{
    for (auto* button : { btnMidiIn.get(), btnMidiOut.get(), btnKnobControl.get(), btnKnobRing.get(),
                          btnMouseWheel.get(), btnParameterRefresh.get() })
        enableControl (button, enabled);
}

void PrefsGeneralContent::refreshPortChecks()
{
    if (midiInCheck != nullptr)
        midiInCheck->setVisible (PreferencesDialog::isPortCountedOpen (transport, true));
    if (midiOutCheck != nullptr)
        midiOutCheck->setVisible (PreferencesDialog::isPortCountedOpen (transport, false));
}

//==============================================================================
void PrefsGeneralContent::chooseInputPort()  { choosePort (true); }
void PrefsGeneralContent::chooseOutputPort() { choosePort (false); }

void PrefsGeneralContent::choosePort (bool input)
{
    auto* button = input ? btnMidiIn.get() : btnMidiOut.get();
    if (button == nullptr || transport == nullptr)
        return;

    // One copy of the list serves the menu and the choice, so that a port
    // listed or dropped meanwhile cannot shift the items.
    juce::Array<MidiPortEntry> ports;
    if (input)
        transport->getInputList (ports);
    else
        transport->getOutputList (ports);

    juce::PopupMenu menu;
    menu.addItem (-1, noPortText, true, false);
    menu.addSeparator();
    for (int i = 0; i < ports.size(); ++i)
    {
        const auto& port = ports.getReference (i);
        menu.addItem (i + 1, port.altName.isNotEmpty() ? port.altName : port.name, true, false);
    }

    // A preference: no unit is needed.
    const auto bound = PromptPlace::unitIndependent();
    const int chosen = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (button));
    if (chosen == 0 || chosen > ports.size() || chosen < -1)
        return;

    juce::String text, portName;
    if (chosen == -1)
    {
        text = portName = noPortText;
    }
    else
    {
        const auto& port = ports.getReference (chosen - 1);
        text = port.altName.isNotEmpty() ? port.altName : port.name;
        portName = port.name;
    }

    button->setParamName (text);
    if (settings != nullptr)
        (input ? settings->midiIn : settings->midiOut) = portName;
    performCommand (input ? commandOpenInput : commandOpenOutput);
    // Kept running on the port that is open (a write to the unit was
    // running): the window put that port back in the settings, and the
    // page shows it again.
    if (settings != nullptr && (input ? settings->midiIn : settings->midiOut) != portName)
        loadValues();
    refreshPortChecks();
}

void PrefsGeneralContent::resetPorts()
{
    if (settings != nullptr)
    {
        settings->midiIn = settings->defaultMidiIn;
        settings->midiOut = settings->defaultMidiOut;
    }
    // Both ports change after one question about the writes under way, or
    // neither does (and the settings name the ports still open).
    if (auto* window = commandTarget != nullptr ? commandTarget->getMainWindow() : nullptr)
        window->resetPorts();
    refreshPortChecks();
    loadValues();
}

void PrefsGeneralContent::performCommand (int commandId)
{
    if (commandTarget == nullptr)
        return;
    juce::ApplicationCommandTarget::InvocationInfo info (commandId);
    info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::direct;
    commandTarget->perform (info);
}

//==============================================================================
void PrefsGeneralContent::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == btnMidiIn.get())
    {
        chooseInputPort();
        return;
    }
    if (button == btnMidiOut.get())
    {
        chooseOutputPort();
        return;
    }

    // The choice buttons: the setting each stores, and what the other
    // panels must apply afterwards (0: the refresh intervals, recomputed
    // here).
    if (settings == nullptr)
        return;
    struct Choice
    {
        QVLDrawableButton* button;
        const ChoiceRow* table;
        int& setting;
        int changeCode;
    };
    const Choice choices[] = {
        { btnKnobControl.get(), knobModeChoices, settings->knobTracking, PreferencesDialog::knobMode },
        { btnKnobRing.get(), knobRingChoices, settings->knobContrast, PreferencesDialog::knobRingBrightness },
        { btnMouseWheel.get(), mouseWheelChoices, settings->mouseScrolling, PreferencesDialog::mouseWheelMode },
        { btnParameterRefresh.get(), refreshRateChoices, settings->refreshRate, 0 },
    };
    for (const auto& choice : choices)
    {
        if (button != choice.button)
            continue;
        const int id = showChoiceMenu (choice.button, choice.table, settings);
        if (id == 0)
            return;
        choice.setting = id;
        if (choice.changeCode == 0)
            settings->applyRefreshRate();
        else if (auto* dialog = getOwner())
            dialog->setChangeCode (choice.changeCode);
        return;
    }
    // The check marks take no action.
}

void PrefsGeneralContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (btnResetPort != nullptr && source == static_cast<juce::ChangeBroadcaster*> (btnResetPort.get())
        && btnResetPort->getValue() == 2)
        resetPorts();
}
