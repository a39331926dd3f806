#include "app/DeviceEnumerator.h"
#include "platform/WorkerStop.h"
#include "app/AppConstants.h"

#include "device/link/MidiProcessing.h"
#include "platform/UserPrompts.h"
#include "widgets/QvlLookAndFeel.h"
#include "widgets/SkinButtonFactories.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"
#include "platform/TickMark.h"

#include <cmath>

namespace
{
using AppConstants::clickEvent; // a painted button's click
constexpr int listWidthSlack = 10;     // room right of the widest row
constexpr float squareTopHeight = 100.0f;
}

//==============================================================================
DeviceEnumerator::DeviceLBModel::DeviceLBModel (DeviceEnumerator& owner) : dialog (owner) {}

int DeviceEnumerator::DeviceLBModel::getNumRows()
{
    return devices.size();
}

void DeviceEnumerator::DeviceLBModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                                        bool selected)
{
    if (row < 0 || row >= devices.size())
        return;

    if (selected)
        g.fillAll (juce::Colour (selectedRowColour));

    g.setFont (font);
    g.setColour (juce::Colour (rowTextColour));
    g.drawText (devices[row]->describe(), juce::Rectangle<int> (4, 0, width - 4, height),
                juce::Justification::centredLeft, true);
}

void DeviceEnumerator::DeviceLBModel::listBoxItemDoubleClicked (int, const juce::MouseEvent&)
{
    if (auto* connect = dialog.getConnectButton())
        connect->triggerClick();
}

void DeviceEnumerator::DeviceLBModel::returnKeyPressed (int)
{
    if (auto* connect = dialog.getConnectButton())
        connect->triggerClick();
}

//==============================================================================
DeviceEnumerator::DeviceEnumerator (SkinManager* skin) : listModel (*this)
{
    setName ("DeviceEnumerator");
    buildFromSkin (skin);
    setBounds (backgroundBounds);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setVisible (false);
}

DeviceEnumerator::~DeviceEnumerator()
{
    stopTimer();
    // A scan that runs is asked to stop and waited for.
    workerstop::stop (thread.get(), threadStopWaitMs);
    if (listBox != nullptr)
        listBox->setModel (nullptr);
    listModel.devices.clear();
    thread.reset();
}

DeviceEnumeratorThread* DeviceEnumerator::createEnumeratorThread()
{
    return new DeviceEnumeratorThread();
}

//==============================================================================
void DeviceEnumerator::buildFromSkin (SkinManager* skin)
{
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("DeviceEnumerator") : nullptr;
    if (section == nullptr)
        return;

    // The background's attribute is spelled so in every skin.
    backgroundBounds = parseSkinRectangleInt (section->getStringAttribute ("backgroudBounds"));
    dialogBounds = parseSkinRectangleInt (section->getStringAttribute ("dlgBounds"));
    backgroundColour = juce::Colour (QvlLookAndFeel::readColour (*section, "backgroundColor"));
    dialogColour = juce::Colour (QvlLookAndFeel::readColour (*section, "dlgColor"));
    titleBarColour = juce::Colour (QvlLookAndFeel::readColour (*section, "titlebarColor"));
    titleBarHeight = getSkinInt (*section, "titlebarHeight", 0);
    cornerRadius = getSkinFloat (*section, "dlgCornerRadius", 0.0f);

    // At (0, 0) the dialog is centred in the background (halves rounded to
    // even, as the skin's layouts were made).
    if (dialogBounds.getX() == 0 && dialogBounds.getY() == 0)
        dialogBounds.setPosition (
            (int) std::nearbyint (backgroundBounds.getWidth() / 2.0 - dialogBounds.getWidth() / 2.0),
            (int) std::nearbyint (backgroundBounds.getHeight() / 2.0 - dialogBounds.getHeight() / 2.0));

    bodyBounds = { dialogBounds.getX() + 1, dialogBounds.getY() + titleBarHeight - 1, dialogBounds.getWidth() - 2,
                   dialogBounds.getHeight() - titleBarHeight };

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        const auto relative = parseSkinRectangleInt (widget->getStringAttribute ("bounds"));

        if (name == "labelTitle" || name == "labelDescription")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            auto label = createQVLLabel (record);
            if (name == "labelTitle")
            {
                // Over the whole title bar.
                const juce::Rectangle<int> bar (dialogBounds.getX(), dialogBounds.getY(), dialogBounds.getWidth(),
                                                titleBarHeight);
                label->setBounds (bar);
                label->setSkinBounds (bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight());
                addAndMakeVisible (*label);
            }
            else
            {
                placeWidget (*label, relative);
                label->setSkinBounds (label->getX(), label->getY(), label->getWidth(), label->getHeight());
                addAndMakeVisible (*label);
            }
            (name == "labelTitle" ? titleLabel : descriptionLabel) = std::move (label);
        }
        else if (name == "listbox")
        {
            if (listBox != nullptr)
                removeChildComponent (listBox.get());
            listBox = std::make_unique<juce::ListBox> (juce::String(), &listModel);
            placeWidget (*listBox, relative);
            if (auto typeface = skin->getTypeface (widget->getStringAttribute ("font")))
                listModel.font = juce::Font (typeface).withHeight (rowFontHeight);
            else
                listModel.font = juce::Font (rowFontHeight);
            listBox->setOutlineThickness (1);
            const auto background = widget->getStringAttribute ("backgroundColor", "white");
            listBox->setColour (juce::ListBox::backgroundColourId, juce::Colour (parseSkinColour (background)));
            addAndMakeVisible (*listBox);
        }
        else if (name == "btnCancel" || name == "btnConnect" || name == "btnScan" || name == "btnPing")
        {
            auto& slot = name == "btnCancel"    ? cancelButton
                         : name == "btnConnect" ? connectButton
                         : name == "btnScan"    ? scanButton
                                                : testButton;
            if (slot != nullptr)
                removeChildComponent (slot.get());
            slot = makeButton (*skin, *widget);
            if (slot != nullptr)
                addAndMakeVisible (*slot);
        }
        else if (name == "progressBar")
        {
            if (progressBar != nullptr)
                removeChildComponent (progressBar.get());
            progressBar = std::make_unique<QVLProgressBar>();
            placeWidget (*progressBar, relative);
            progressBar->setSkinBounds (progressBar->getX(), progressBar->getY(), progressBar->getWidth(),
                                        progressBar->getHeight());
            progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0x22909090));
            progressBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff222222));
            addChildComponent (*progressBar);
        }
    }
}

void DeviceEnumerator::placeWidget (juce::Component& widget, juce::Rectangle<int> relativeBounds)
{
    widget.setBounds (relativeBounds.translated (dialogBounds.getX(), dialogBounds.getY()));
}

std::unique_ptr<QVLPaintedButton> DeviceEnumerator::makeButton (SkinManager& skin, const juce::XmlElement& widget)
{
    auto button = createPaintedButtonFromSkin (&skin, &widget);
    if (button == nullptr)
        return {};
    // The factory placed it in the dialog's coordinates.
    placeWidget (*button, button->getBounds());
    button->addChangeListener (this);
    return button;
}

//==============================================================================
void DeviceEnumerator::restartWithPorts (const PortPass& pass, const juce::String& inputName, const juce::String& outputName)
{
    portsPass = &pass;
    chosenDevice.inputName.clear();
    chosenDevice.inputIndex = -1;
    chosenDevice.outputName.clear();
    chosenDevice.outputIndex = -1;

    scanPorts.inputName = inputName;
    scanPorts.outputName = outputName;

    // The scan owns the ports from here on: the main window closed them
    // through its gate before it opened the dialog.

    if (progressBar != nullptr)
        progressBar->setVisible (false);
    setVisible (true);
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    if (scanButton != nullptr)
        scanButton->triggerClick();
    setResult (opened);
}

void DeviceEnumerator::setResult (int code)
{
    {
        const juce::ScopedLock sl (resultLock);
        result = code;
    }
    sendChangeMessage();
}

int DeviceEnumerator::getResult() const
{
    const juce::ScopedLock sl (resultLock);
    return result;
}

void DeviceEnumerator::getChosenPorts (juce::String& inputName, int& inputIndex, juce::String& outputName,
                                       int& outputIndex) const
{
    inputName = chosenDevice.inputName;
    inputIndex = chosenDevice.inputIndex;
    outputName = chosenDevice.outputName;
    outputIndex = chosenDevice.outputIndex;
}

void DeviceEnumerator::closeWithResult (int n)
{
    // A scan or ping still running would go on opening and closing the
    // transport's ports under the window, which takes them back on this
    // outcome: it ends first.
    stopTimer();
    if (thread != nullptr && thread->isThreadRunning())
    {
        workerstop::stop (thread.get(), threadStopWaitMs);
        thread.reset();
        showIdle();
    }

    // The ports go back to the window with the outcome: the list holds no
    // pass any more.
    portsPass = nullptr;
    setWantsKeyboardFocus (false);
    setVisible (false);
    setResult (n + 2);
}

bool DeviceEnumerator::isThreadRunning() const
{
    return thread != nullptr && thread->isThreadRunning();
}

int DeviceEnumerator::maxRowWidth() const
{
    int widest = 0;
    for (const auto* device : listModel.devices)
        widest = juce::jmax (widest, (int) std::ceil (listModel.font.getStringWidthFloat (device->describe())));
    return widest;
}

//==============================================================================
void DeviceEnumerator::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only clicks count: a button also reports the focus a click or Tab gave it.
    auto isClick = [source] (const std::unique_ptr<QVLPaintedButton>& button) {
        return button != nullptr && source == static_cast<juce::ChangeBroadcaster*> (button.get())
               && button->getValue() == clickEvent;
    };

    if (isClick (cancelButton))
        cancelClicked();
    else if (isClick (connectButton))
        connectClicked();
    else if (isClick (scanButton))
        scanClicked();
    else if (isClick (testButton))
        testClicked();
}

void DeviceEnumerator::cancelClicked()
{
    closeWithResult (1);
}

void DeviceEnumerator::connectClicked()
{
    const int row = listBox != nullptr ? listBox->getSelectedRow() : -1;
    if (row < 0)
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III", "Please select a device.");
        return;
    }
    if (row >= listModel.devices.size())
        return;

    chosenDevice = *listModel.devices[row];
    closeWithResult (0);
}

void DeviceEnumerator::scanClicked()
{
    if (thread == nullptr)
        thread.reset (createEnumeratorThread());
    if (thread == nullptr || thread->isThreadRunning())
        return;

    startTimer (timerIntervalMs);
    listModel.devices.clear();
    if (listBox != nullptr)
        listBox->updateContent();
    if (progressBar != nullptr)
    {
        progressBar->progressValue = 0.0;
        progressBar->setVisible (true);
    }
    if (testButton != nullptr)
        testButton->setVisible (false);

    threadMode = DeviceEnumeratorThread::scanPairs;
    ++scansStarted;
    if (portsPass != nullptr)
        thread->startScan (DeviceEnumeratorThread::scanPairs, scanPorts.inputName, scanPorts.outputName, *portsPass);
}

void DeviceEnumerator::testClicked()
{
    if (isThreadRunning() || listBox == nullptr)
        return;
    const int row = listBox->getSelectedRow();
    if (row < 0 || row >= listModel.devices.size())
        return;

    thread.reset (createEnumeratorThread());
    if (thread == nullptr)
        return;
    const auto& device = *listModel.devices[row];
    threadMode = DeviceEnumeratorThread::identifyPair;
    if (portsPass != nullptr)
        thread->startScan (DeviceEnumeratorThread::identifyPair, device.inputName, device.outputName, *portsPass);
}

void DeviceEnumerator::timerCallback()
{
    const tickmark::Scope marked ("port scan");
    if (thread == nullptr)
        return;

    if (threadMode == DeviceEnumeratorThread::scanPairs)
    {
        if (thread->isThreadRunning())
        {
            if (progressBar != nullptr)
                progressBar->progressValue = thread->getProgress();
            return;
        }
        scanFinished();
    }
    else if (! thread->isThreadRunning())
    {
        stopTimer();
        thread.reset();
    }
}

void DeviceEnumerator::scanFinished()
{
    stopTimer();

    juce::Array<FoundDevice> found;
    thread->copyResults (found);
    for (const auto& device : found)
        listModel.devices.add (new FoundDevice (device));

    if (listBox != nullptr)
    {
        // Rows wider than the list get a horizontal scroll bar.
        listBox->setMinimumContentWidth (maxRowWidth() + listWidthSlack);
        listBox->updateContent();
        listBox->selectRow (0);
        if (isShowing())
            listBox->grabKeyboardFocus();
    }

    thread.reset();
    showIdle();
}

void DeviceEnumerator::showIdle()
{
    if (progressBar != nullptr)
    {
        progressBar->progressValue = 0.0;
        progressBar->setVisible (false);
    }
    if (testButton != nullptr)
        testButton->setVisible (true);
}

//==============================================================================
bool DeviceEnumerator::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (cancelButton != nullptr)
            cancelButton->triggerClick();
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        if (scanButton != nullptr)
            scanButton->triggerClick();
        return true;
    }
    return false;
}

void DeviceEnumerator::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    g.setColour (titleBarColour);
    g.fillRoundedRectangle (dialogBounds.toFloat(), cornerRadius);

    // Only the body's lower corners are rounded: its top is squared off.
    const auto body = bodyBounds.toFloat();
    g.setColour (dialogColour);
    g.fillRoundedRectangle (body, cornerRadius);
    g.fillRect (body.withHeight (juce::jmin (squareTopHeight, body.getHeight())));
}

void DeviceEnumerator::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
Tier3DeviceEnumerator::Tier3DeviceEnumerator (SkinManager* skin) : DeviceEnumerator (skin) {}

DeviceEnumeratorThread* Tier3DeviceEnumerator::createEnumeratorThread()
{
    return new Tier3DeviceEnumeratorThread();
}
