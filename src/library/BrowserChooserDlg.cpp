#include "library/BrowserChooserDlg.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/SkinValueParsers.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "platform/UserPrompts.h"
#include "skin/SkinManager.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/QvlLookAndFeel.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"
#include "platform/TickMark.h"

#include <cmath>

namespace browserchooser
{
constexpr int clickEvent = 2; // a painted button's click

const char* const countFormats[] = { "%d Presets Found", "%d User Cabs Found", "%d Plenara(tm) IRs Found",
                                     "%d NAM Models Found" };
}

//==============================================================================
BrowserChooserDlg::BrowserChooserDlg (TextStore* textStore, GlobalConfiguration* settingsStore, SkinManager* skin)
    : texts (textStore), settings (settingsStore), skinManager (skin)
{
    setName ("BrowserChooserDlg");
    buildFromSkin (skin);
    setBounds (backgroundBounds);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setVisible (false);
}

BrowserChooserDlg::~BrowserChooserDlg()
{
    stopTimer();
    // The worker's destructor waits for a scan that still runs; its items
    // and the results go with the dialog.
    worker.signalThreadShouldExit();
    worker.waitForThreadToExit (-1);
    results.clear();
}

juce::String BrowserChooserDlg::textOfKey (int key) const
{
    juce::String text;
    if (texts != nullptr)
        texts->getText (key, text);
    return text;
}

//==============================================================================
void BrowserChooserDlg::buildFromSkin (SkinManager* skin)
{
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("BrowserDialog") : nullptr;
    if (section == nullptr)
        return;

    // The background's attribute is spelled so in every skin.
    backgroundBounds = parseSkinRectangleInt (section->getStringAttribute ("backgroudBounds"));
    panelBounds = parseSkinRectangleInt (section->getStringAttribute ("dlgBounds"));
    backgroundColour = juce::Colour (QvlLookAndFeel::readColour (*section, "backgroundColor"));
    panelColour = juce::Colour (QvlLookAndFeel::readColour (*section, "dlgColor"));

    // At (0, 0) the panel is centred in the background (halves rounded to
    // even, as the skin's layouts were made); every widget moves with it.
    if (panelBounds.getX() == 0 && panelBounds.getY() == 0)
        panelBounds.setPosition (
            (int) std::nearbyint (backgroundBounds.getWidth() / 2.0 - panelBounds.getWidth() / 2.0),
            (int) std::nearbyint (backgroundBounds.getHeight() / 2.0 - panelBounds.getHeight() / 2.0));

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "labelTitle")
            labelTitle = makeLabel (*widget);
        else if (name == "labelDescription")
            labelDescription = makeLabel (*widget);
        else if (name == "labelDirectory")
        {
            labelDirectory = makeLabel (*widget);
            // A long path is cut, never squeezed.
            labelDirectory->setMinimumHorizontalScale (1.0f);
        }
        else if (name == "swatchProgress")
            swatchProgress = makeLabel (*widget);
        else if (name == "progressLabel")
            progressLabel = makeLabel (*widget);
        else if (name == "btnBrowse")
            btnBrowse = makeButton (*widget);
        else if (name == "btnCancel")
            btnCancel = makeButton (*widget);
        else if (name == "btnClose")
            btnClose = makeButton (*widget);
        else if (name == "checkRecursive")
            checkRecursive = makeCheckBox (*widget);
        else if (name == "checkBankFiles")
            checkBankFiles = makeCheckBox (*widget);
        else if (name == "progressBar")
            makeProgressBar (*widget);
    }
}

void BrowserChooserDlg::placeWidget (juce::Component& widget, juce::Rectangle<int> relativeBounds)
{
    const auto bounds = relativeBounds.translated (panelBounds.getX(), panelBounds.getY());
    widget.setBounds (bounds);
    if (auto* resizable = dynamic_cast<QVLResizableComponent*> (&widget))
        resizable->setSkinBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

std::unique_ptr<QVLLabelComponent> BrowserChooserDlg::makeLabel (const juce::XmlElement& widget)
{
    LabelProperties record;
    readLabelProperties (skinManager, &widget, record);
    auto label = createQVLLabel (record);
    placeWidget (*label, record.bounds);
    addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<QVLPaintedButton> BrowserChooserDlg::makeButton (const juce::XmlElement& widget)
{
    auto button = createPaintedButtonFromSkin (skinManager, &widget);
    if (button == nullptr)
        return {};
    // The factory placed it in the panel's coordinates.
    placeWidget (*button, button->getBounds());
    button->addChangeListener (this);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<QVLCheckBox> BrowserChooserDlg::makeCheckBox (const juce::XmlElement& widget)
{
    CheckBoxProperties record;
    readCheckBoxProperties (skinManager, &widget, record);
    auto checkBox = createQVLCheckBox (record);
    placeWidget (*checkBox, checkBox->getBounds());
    checkBox->addListener (this);
    addAndMakeVisible (*checkBox);
    return checkBox;
}

void BrowserChooserDlg::makeProgressBar (const juce::XmlElement& widget)
{
    progressBar = std::make_unique<QVLProgressBar>();
    progressBar->setColour (juce::ProgressBar::foregroundColourId,
                            juce::Colour (QvlLookAndFeel::readColour (widget, "foregroundColor")));
    progressBar->setColour (juce::ProgressBar::backgroundColourId,
                            juce::Colour (QvlLookAndFeel::readColour (widget, "backgroundColor")));
    // The bar shows its status text only, never a percentage.
    progressBar->setPercentageDisplay (false);
    progressBarBounds = { getSkinInt (widget, "positionX", 0), getSkinInt (widget, "positionY", 0),
                          getSkinInt (widget, "width", 0), getSkinInt (widget, "height", 0) };
    placeWidget (*progressBar, progressBarBounds);
    progressBar->progressValue = 1.0;
    addAndMakeVisible (*progressBar);
}

//==============================================================================
void BrowserChooserDlg::getTitles (int32_t kind, juce::String& title, juce::String& description)
{
    switch (kind)
    {
        case BrowserWorkerThread::presetList:
            title = textOfKey (TextKeys::BROWSER_PRESET_TITLEBAR);
            description = textOfKey (TextKeys::BROWSER_PRESET_DESCR);
            break;
        case BrowserWorkerThread::userCabList:
        case BrowserWorkerThread::plenaraList:
            title = textOfKey (TextKeys::BROWSER_CABS_TITLEBAR);
            description = textOfKey (TextKeys::BROWSER_CABS_DESCR);
            break;
        default:
            title.clear();
            description.clear();
            break;
    }
}

bool BrowserChooserDlg::open (const TargetUnitInfo& unit, int32_t kind, const juce::StringArray& paths,
                              bool recursiveScan, bool appendResults)
{
    listKind = kind;
    targetUnit = unit;
    recursive = recursiveScan;
    append = appendResults;

    juce::String title, description;
    getTitles (kind, title, description);
    if (labelTitle != nullptr)
        labelTitle->setText (title, juce::dontSendNotification);
    if (labelDescription != nullptr)
        labelDescription->setText (description, juce::dontSendNotification);

    const auto showFlag = [] (QVLCheckBox* box, const juce::String& text, bool flag) {
        if (box == nullptr)
            return;
        box->setButtonText (text);
        box->fitToText();
        box->setToggleState (flag, juce::dontSendNotification);
    };
    showFlag (checkRecursive.get(), textOfKey (TextKeys::BROWSER_CHECK_RECURSIVE), recursive);
    showFlag (checkBankFiles.get(), textOfKey (TextKeys::BROWSER_CHECK_BANK_FILES), bankFiles);

    // A scan that runs goes on: the dialog keeps it.
    if (worker.isThreadRunning())
        return false;
    // A scan that ended since the last tick is collected before the next.
    if (isTimerRunning())
    {
        stopTimer();
        collectWorker();
    }

    worker.setListKind (kind);
    worker.setTargetUnit (unit);
    if (progressLabel != nullptr)
        progressLabel->setText ({}, juce::dontSendNotification);
    if (progressBar != nullptr)
    {
        progressBar->progressValue = 0.0;
        progressBar->setStatusText ({});
    }

    setVisible (true);
    setWantsKeyboardFocus (true);
    toFront (false);

    if (! paths.isEmpty())
    {
        startScan (paths);
        focusButton (btnCancel.get());
    }
    else
    {
        if (labelDirectory != nullptr)
        {
            labelDirectory->setText ({}, juce::dontSendNotification);
            labelDirectory->setTooltip ({});
        }
        setScanControlsEnabled (true);
        if (btnClose != nullptr)
            btnClose->setEnabled (false);
        focusButton (btnBrowse.get());
    }
    return true;
}

void BrowserChooserDlg::finish (bool cancel)
{
    // A worker that ended but was not collected yet is collected now, so
    // that its items go where the outcome sends them.
    if (isTimerRunning() && ! worker.isThreadRunning())
    {
        stopTimer();
        collectWorker();
    }
    // Closing during a scan ends it; the timer drops what it found.
    if (cancel && worker.isThreadRunning())
        worker.signalThreadShouldExit();

    setVisible (false);
    setWantsKeyboardFocus (false);
    {
        const juce::ScopedLock sl (stateLock);
        if (cancel)
            results.clear();
        state = cancel ? cancelled : okPressed;
    }
    sendChangeMessage();
}

int BrowserChooserDlg::getState() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

void BrowserChooserDlg::setState (int value)
{
    {
        const juce::ScopedLock sl (stateLock);
        state = value;
    }
    sendChangeMessage();
}

void BrowserChooserDlg::takeResults (juce::OwnedArray<BROWSER_DATA>& destination)
{
    destination.ensureStorageAllocated (destination.size() + results.size());
    for (int i = 0; i < results.size(); ++i)
        destination.add (results.getUnchecked (i));
    results.clear (false);
}

void BrowserChooserDlg::resetProgress()
{
    if (progressLabel != nullptr)
        progressLabel->setText ({}, juce::dontSendNotification);
    if (progressBar != nullptr)
    {
        progressBar->setStatusText ({});
        progressBar->progressValue = 0.0;
    }
}

//==============================================================================
void BrowserChooserDlg::browseForFolder()
{
    juce::String start;
    if (settings != nullptr)
        start = settings->getImportFolder();
    else
        GlobalConfiguration::ensureDocumentsFolderIfMissing (start);

    juce::String title, description;
    getTitles (listKind, title, description);
    const auto initial = juce::File::isAbsolutePath (start) ? juce::File (start) : juce::File();
    // A folder setting: no unit is needed.
    const auto bound = PromptPlace::unitIndependent();
    const auto chosen = UserPrompts::get().chooseFolder (description, initial);
    if (chosen == juce::File())
        return;

    if (settings != nullptr)
        settings->mruDirImport = chosen.getFullPathName();
    focusButton (btnCancel.get());
    results.clear();
    startScan ({ chosen.getFullPathName() });
}

void BrowserChooserDlg::startScan (const juce::StringArray& paths)
{
    if (worker.isThreadRunning() || paths.isEmpty())
        return;

    cancelRequested = false;
    if (labelDirectory != nullptr)
    {
        labelDirectory->setText (paths[0], juce::dontSendNotification);
        labelDirectory->setTooltip (paths[0]);
    }
    if (progressBar != nullptr)
        progressBar->setStatusText ("Scanning...");
    setScanControlsEnabled (false);

    worker.setWavImportFormat (settings != nullptr ? settings->wavImportFormat : 3);
    worker.setScanRequest (paths, recursive, bankFiles);
    worker.startThread();
    startTimer (timerIntervalMs);
}

void BrowserChooserDlg::cancelOrClose()
{
    if (! worker.isThreadRunning())
    {
        finish (true);
        return;
    }
    // Never stopThread: it kills a thread that outlasts the wait, which could
    // leave one of the worker's locks held. Nor a wait here: the worker ends
    // after the file in hand (each read is bounded by its size limit) and
    // the timer collects it, while the window goes on.
    worker.signalThreadShouldExit();
    cancelRequested = true;
}

void BrowserChooserDlg::setScanControlsEnabled (bool enabled)
{
    for (auto* c : { static_cast<juce::Component*> (btnBrowse.get()), static_cast<juce::Component*> (btnClose.get()),
                     static_cast<juce::Component*> (checkRecursive.get()),
                     static_cast<juce::Component*> (checkBankFiles.get()) })
        if (c != nullptr)
            c->setEnabled (enabled);
}

void BrowserChooserDlg::focusButton (juce::Component* button)
{
    if (button != nullptr && button->isShowing() && button->isEnabled())
        button->grabKeyboardFocus();
}

//==============================================================================
void BrowserChooserDlg::showCount()
{
    if (progressLabel == nullptr)
        return;
    const int count = worker.getNumItems() + results.size();
    if (listKind >= 0 && listKind < (int32_t) juce::numElementsInArray (browserchooser::countFormats))
        progressLabel->setText (juce::String::formatted (browserchooser::countFormats[listKind], count),
                                juce::dontSendNotification);
    else
        progressLabel->setText ({}, juce::dontSendNotification);
}

void BrowserChooserDlg::timerCallback()
{
    const tickmark::Scope marked ("library browser scan");
    showCount();

    if (worker.isThreadRunning())
    {
        if (progressBar != nullptr)
        {
            progressBar->progressValue = 1.0;
            const auto file = worker.getCurrentFile();
            if (file.isNotEmpty())
                progressBar->setStatusText (file);
        }
        return;
    }

    stopTimer();
    if (progressBar != nullptr)
    {
        progressBar->progressValue = 0.0;
        progressBar->setStatusText (cancelRequested ? "Scan Canceled." : "Scan Complete.");
    }
    setScanControlsEnabled (true);
    focusButton (btnClose.get());
    collectWorker();
}

void BrowserChooserDlg::collectWorker()
{
    const auto refusals = worker.takeRefusals();
    if (isVisible())
    {
        worker.takeItems (results);
        // Told once the scan's tick has returned.
        if (! refusals.isEmpty())
            UserPrompts::postMessage (UserPrompts::Icon::warning, "Tarqon-Edit III", refusals.joinIntoString ("\n\n"));
        return;
    }
    // The dialog was closed while the scan ran: what it found goes.
    juce::OwnedArray<BROWSER_DATA> dropped;
    worker.takeItems (dropped);
}

//==============================================================================
void BrowserChooserDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only clicks count: a button also reports the focus a click or Tab gave it.
    const auto isClick = [source] (const std::unique_ptr<QVLPaintedButton>& button) {
        return button != nullptr && source == static_cast<juce::ChangeBroadcaster*> (button.get())
               && button->getValue() == browserchooser::clickEvent;
    };

    if (isClick (btnClose))
        finish (false);
    else if (isClick (btnCancel))
        cancelOrClose();
    else if (isClick (btnBrowse))
        browseForFolder();
}

void BrowserChooserDlg::buttonClicked (juce::Button* button)
{
    if (button == checkRecursive.get())
        recursive = checkRecursive->getToggleState();
    else if (button == checkBankFiles.get())
        bankFiles = checkBankFiles->getToggleState();
}

bool BrowserChooserDlg::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        cancelOrClose();
        return true;
    }
    return false;
}

void BrowserChooserDlg::focusGained (FocusChangeType)
{
    const auto usable = [] (const std::unique_ptr<QVLPaintedButton>& b) {
        return b != nullptr && b->isEnabled() && b->isShowing();
    };
    if (! worker.isThreadRunning() && usable (btnClose))
        btnClose->grabKeyboardFocus();
    else if (! worker.isThreadRunning() && usable (btnBrowse))
        btnBrowse->grabKeyboardFocus();
    else if (usable (btnCancel))
        btnCancel->grabKeyboardFocus();
}

void BrowserChooserDlg::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (panelColour);
    g.fillRoundedRectangle (panelBounds.toFloat(), panelCornerSize);
}

void BrowserChooserDlg::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
K3BrowserChooserDlg::K3BrowserChooserDlg (TextStore* textStore, GlobalConfiguration* settingsStore, SkinManager* skin)
    : BrowserChooserDlg (textStore, settingsStore, skin)
{
}

void K3BrowserChooserDlg::getTitles (int32_t kind, juce::String& title, juce::String& description)
{
    if (kind == BrowserWorkerThread::namList)
    {
        title = textOfKey (TextKeys::BROWSER_NAM_TITLEBAR);
        description = textOfKey (TextKeys::BROWSER_NAM_DESCR);
        return;
    }
    BrowserChooserDlg::getTitles (kind, title, description);
}
