#include "controls/CabNameLabel.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/WidgetInput.h"

namespace
{
const char* const productTitle = "Tarqon-Edit III";
constexpr int importTitleKey = 24;   // PROMPT_FILE_IMPORT_CAB_IR_TITLE
constexpr int exportEndEvent = 84;   // end of "Export User Cab"
constexpr int abortedEvent = 1;      // an operation failed or was aborted
constexpr int plenaraSamples = 65536;

const juce::String notImportBank ("To import a Cab IR, please select a User or Scratchpad bank.");
const juce::String needsStandardBank (
    "Unable to import.\nPlease select a non-Plenara bank when importing a standard resolution or Hyvona IR.");
const juce::String needsPlenaraBank (
    "Unable to import.\nPlease select a Plenara User or Scratchpad bank when importing a Plenara IR.");
const juce::String notValid ("Unable to import.\nNot a valid Cab IR file.");
const juce::String slotMovedImport ("The unit moved to another cab slot before the import began.\nNothing was imported.");
const juce::String slotMovedExport ("The unit moved to another cab slot before the export began.\nNothing was exported.");
// The label went with its page while its menu was open (the unit went
// away, or the page was built anew).
const juce::String pageGoneImport ("The cab's page closed before the import began.\nNothing was imported.");
const juce::String pageGoneExport ("The cab's page closed before the export began.\nNothing was exported.");

// The folder of a chosen file, as the setting remembers it: the parent
// folder with a trailing separator.
juce::String folderOfChosen (const juce::File& chosen)
{
    return chosen.getParentDirectory().getFullPathName() + juce::File::getSeparatorString();
}

void warnAsync (const juce::String& text)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, productTitle, text);
}

// Writes the IR the unit sent to a file the user chooses. Nothing of a
// label is used: the chooser runs a modal loop in which the unit's events
// can take the label away with its page.
void writeCabExportFile (const juce::MemoryBlock& cabData, K3GlobalConfiguration* config)
{
    if (cabData.isEmpty())
    {
        warnAsync ("No cab data was received from the unit. Nothing was saved.");
        return;
    }

    juce::String folderPath = config != nullptr ? config->mruDirectory : juce::String();
    GlobalConfiguration::ensureDocumentsFolderIfMissing (folderPath);
    const juce::File folder (folderPath);

    juce::MemoryBlock decoded;
    juce::String irName;
    if (decodeSysExDump (cabData, decoded))
        readIrName (decoded, irName);

    const auto file = exportfile::chooseFileToExport ("Export Cab", proposeCabExportFile (folder, irName), ".syx");
    if (file == juce::File())
        return;

    if (config != nullptr)
        config->mruDirectory = folderOfChosen (file);

    const auto error = writeMemoryBlockToFile (file, cabData);
    if (error.isNotEmpty())
        warnAsync (error);
}

// An export whose label went with its page while the unit was still sending
// the IR: it waits for the export's end in the label's place and offers the
// file all the same, or tells the user that nothing was exported. It deletes
// itself at the end.
class CabExportHandOver final : private juce::ChangeListener
{
public:
    static void take (K3DeviceManager& device, K3GlobalConfiguration* config)
    {
        new CabExportHandOver (device, config);
    }

private:
    CabExportHandOver (K3DeviceManager& device, K3GlobalConfiguration* config) : deviceManager (device), settings (config)
    {
        deviceManager.addChangeListener (this);
    }

    ~CabExportHandOver() override
    {
        // The device manager may have gone with its application; one that
        // is still the registered one takes the listener back.
        auto* services = ServiceRegistry::getInstance();
        if (services != nullptr && services->getDeviceManager() == &deviceManager)
            deviceManager.removeChangeListener (this);
    }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (source != &deviceManager)
            return;
        const auto event = deviceManager.getEvent (nullptr, nullptr);
        if (event == exportEndEvent)
        {
            juce::MemoryBlock cabData;
            deviceManager.getCabDumpData (cabData);
            auto* config = settings;
            juce::MessageManager::callAsync ([cabData, config] { writeCabExportFile (cabData, config); });
            delete this;
        }
        else if (event == abortedEvent && ! deviceManager.getOperation (OperationId::exportUserCab).isRunning())
        {
            // The export sends no end. One that failed has been told by the
            // engine with its own reason; one taken away unanswered (the
            // unit went) is told here.
            if (deviceManager.getOperation (OperationId::exportUserCab).getResult() != QvlStateMachine::resultFailed)
                warnAsync ("The cab could not be read from the unit.\nNothing was exported.");
            delete this;
        }
    }

    K3DeviceManager& deviceManager;
    K3GlobalConfiguration* const settings;
};
}

juce::File proposeCabExportFile (const juce::File& folder, const juce::String& irName)
{
    const auto name = makeLegalFileName (irName.trim()).trim();
    if (name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\"))
        return folder;
    const auto file = folder.getChildFile (name);
    return file.getParentDirectory() == folder ? file : folder;
}

//==============================================================================
CabNameLabel::CabNameLabel()
{
    if (auto* services = ServiceRegistry::getInstance())
    {
        deviceManager = services->getDeviceManager();
        settings = services->getConfiguration();
        textStore = services->getTextStore();
    }
    setWantsKeyboardFocus (true);
}

CabNameLabel::~CabNameLabel()
{
    // An export the user asked for outlives the label: its page may be
    // rebuilt while the unit is read.
    const bool handOver = listening && waitingForExport && deviceManager != nullptr;
    stopListening();
    if (handOver)
        CabExportHandOver::take (*deviceManager, settings);
}

void CabNameLabel::setCabBank (int bank)
{
    cabBank = bank;
    updateResolutionBadge();
}

void CabNameLabel::setCabSlot (int slot)
{
    cabSlot = slot;
    updateResolutionBadge();
}

void CabNameLabel::setColourCoding (bool on)
{
    colourCoding = on;
    updateResolutionBadge();
}

bool CabNameLabel::isEnabledWithParent() const
{
    // isEnabled() is false while any parent is disabled.
    return isEnabled();
}

void CabNameLabel::showWarning (const juce::String& text) const
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, productTitle, text);
}

//==============================================================================
void CabNameLabel::updateResolutionBadge()
{
    if (deviceManager == nullptr)
        return;

    // A slot the unit did not give as a number is unknown: no name and no
    // badge (the bank's lists would name it as an empty slot).
    if (cabSlot < 0)
    {
        setText ({}, juce::dontSendNotification);
        setTooltip ({});
        repaint();
        return;
    }

    juce::String name;
    int32_t kind = 255;
    if (! deviceManager->getCabSlot (cabBank, cabSlot, name, kind))
        return;

    const auto colour = ! colourCoding ? juce::Colours::white
                                       : juce::Colour (kind == 0 ? standardColour : otherKindColour);
    setNormalTextColour (colour);
    setColour (juce::Label::textColourId, colour);
    setText (name.trim(), juce::dontSendNotification);
    setTooltip (kind == 1 ? "Hyvona (tm)" : kind == 2 ? "Plenara (tm)" : "");
    repaint();
}

//==============================================================================
void CabNameLabel::importCabFile (const juce::String& path)
{
    if (deviceManager == nullptr)
        return;

    int processingMode = IrConverter::modeNone, outputKind = IrConverter::formatStandard;
    if (settings != nullptr)
    {
        processingMode = settings->irProcessingMode;
        outputKind = settings->irOutputFormat;
    }

    if (! deviceManager->isWritableCabBank (cabBank))
    {
        showWarning (notImportBank);
        return;
    }

    if (converter == nullptr)
        converter = std::make_unique<IrConverter>();
    converter->clearItems();
    converter->setFileList (path);
    ConvertedIr item;
    if (! converter->convertFile (item))
    {
        showWarning (notValid);
        return;
    }
    if (item.errorCode == ConvertedIr::errorFileTooLarge)
    {
        showWarning ("Unable to import.\nThe file is larger than "
                     + juce::String (IrConverter::maxSourceFileBytes / (1024 * 1024)) + " MB, larger than any Cab IR file.");
        return;
    }

    const bool plenaraBank = deviceManager->isPlenaraCabBank (cabBank);
    const bool scratchpad = deviceManager->isScratchpadCabBank (cabBank);
    const bool scratchpadTakesPlenara = deviceManager->supportsPlenaraIrs();

    bool plenara = false;
    if ((item.sourceType == ConvertedIr::sysExSource || item.sourceType == ConvertedIr::irFileSource)
        && item.sampleCount == plenaraSamples)
    {
        plenara = true;
    }
    else if (item.sourceType == ConvertedIr::wavSource)
    {
        item.channelSelect = 1;
        // Only cab 3 and cab 4 (slot parameters 6 and 7) take Plenara IRs.
        const auto slotParam = getCompanionParamId();
        plenara = (plenaraBank || (scratchpad && scratchpadTakesPlenara)) && (slotParam == 6 || slotParam == 7);
    }

    juce::Array<int32_t> banks;
    if (plenara)
    {
        deviceManager->listUserCabBanks (false, true, true, banks);
        if (! banks.contains (cabBank))
        {
            showWarning (needsPlenaraBank);
            return;
        }
        if (processingMode == IrConverter::modeMinimumPhase)
            processingMode = IrConverter::modeAutoTrim;
        outputKind = IrConverter::formatPlenara;
    }
    else
    {
        deviceManager->listUserCabBanks (true, false, true, banks);
        if (! banks.contains (cabBank))
        {
            showWarning (needsStandardBank);
            return;
        }
    }

    if (item.ok || item.errorCode == ConvertedIr::errorHyvonaDump)
    {
        juce::MemoryBlock data;
        if (converter->buildDeviceIr (item, processingMode, outputKind, data)
            && deviceManager->queueImportUserCab (cabBank, cabSlot, data))
            return;
    }
    showWarning (notValid);
}

//==============================================================================
void CabNameLabel::showCabMenu()
{
    const bool userBank = deviceManager != nullptr && deviceManager->isRegularUserCabBank (cabBank);

    juce::PopupMenu menu;
    menu.addItem (importItem, "Import Cab...", userBank);
    menu.addItem (exportItem, "Export Cab...", userBank);

    // The menu and the chooser run modal loops, in which the unit's events
    // keep coming: they can take the label away with its page, or point it
    // at another bank or slot (another preset, or a scene that gives the
    // block another channel). The import and the export act on the slot
    // the menu was opened on, or not at all.
    const int askedBank = cabBank, askedSlot = cabSlot;
    juce::Component::SafePointer<CabNameLabel> safeThis (this);
    const auto onAskedSlot = [&] { return safeThis != nullptr && cabBank == askedBank && cabSlot == askedSlot; };
    // The menu and its chooser answer for the unit they were opened on (the
    // slot is checked below, in the label's own words).
    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::cabMenu, PlaceWidth::connection);
    const auto chosen = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (this));
    if (safeThis == nullptr)
    {
        // What was chosen goes nowhere, and the user is told.
        if (userBank && (chosen == importItem || chosen == exportItem))
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, productTitle,
                                                 chosen == importItem ? pageGoneImport : pageGoneExport);
        return;
    }

    if (chosen == importItem && userBank)
    {
        if (! onAskedSlot())
        {
            showWarning (slotMovedImport);
            return;
        }
        juce::String folder = settings != nullptr ? settings->mruDirImport : juce::String();
        GlobalConfiguration::ensureDocumentsFolderIfMissing (folder);
        juce::String title;
        if (textStore != nullptr)
            textStore->getText (importTitleKey, title);

        auto* const config = settings;
        const auto file = UserPrompts::get().chooseFileToOpen (title, juce::File (folder), "*.syx");
        if (file == juce::File())
            return;
        if (config != nullptr)
            config->mruDirImport = folderOfChosen (file);
        if (! onAskedSlot())
        {
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, productTitle, slotMovedImport);
            return;
        }
        importCabFile (file.getFullPathName());
    }
    else if (chosen == exportItem && userBank)
    {
        // One export at a time: a second one waits for nothing new.
        if (waitingForExport)
            return;
        if (! onAskedSlot())
        {
            showWarning (slotMovedExport);
            return;
        }
        deviceManager->addChangeListener (this);
        listening = true;
        waitingForExport = true;
        if (! deviceManager->queueExportUserCab (cabBank, cabSlot))
        {
            stopListening();
            waitingForExport = false;
        }
    }
}

void CabNameLabel::stopListening()
{
    if (listening && deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    listening = false;
}

void CabNameLabel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! listening || deviceManager == nullptr || source != deviceManager)
        return;
    const auto event = deviceManager->getEvent (nullptr, nullptr);
    if (event == exportEndEvent)
    {
        // The dump as it is now; the chooser opens once this event has been
        // delivered, so that the window's tick runs on while it is open.
        stopListening();
        juce::MemoryBlock cabData;
        deviceManager->getCabDumpData (cabData);
        juce::Component::SafePointer<CabNameLabel> safeThis (this);
        auto* config = settings;
        juce::MessageManager::callAsync ([safeThis, cabData, config] {
            if (safeThis != nullptr)
                safeThis->writeCabExport (cabData);
            else
                writeCabExportFile (cabData, config);
        });
    }
    else if (event == abortedEvent
             && ! deviceManager->getOperation (OperationId::exportUserCab).isRunning())
    {
        // The export failed and sends no end: nothing is written, and the
        // next export is not heard twice.
        stopListening();
        waitingForExport = false;
    }
}

void CabNameLabel::exportCabFinished()
{
    stopListening();
    juce::MemoryBlock cabData;
    if (deviceManager != nullptr)
        deviceManager->getCabDumpData (cabData);
    writeCabExport (cabData);
}

void CabNameLabel::writeCabExport (const juce::MemoryBlock& cabData)
{
    waitingForExport = false;
    if (deviceManager == nullptr)
        return;
    writeCabExportFile (cabData, settings);
}

//==============================================================================
void CabNameLabel::mouseDown (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<CabNameLabel> safeThis (this);
    if (e.mods.isRightButtonDown() && isEnabledWithParent())
        showCabMenu();
    if (safeThis != nullptr)
        QVLLabelComponent::mouseDown (e);
}

void CabNameLabel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (isEnabledWithParent() && isWheelEnabled())
        notifyChange (getKnobDragStyle ((wheel.deltaY > 0.0f) != isWheelInverted()), false, 0);
    juce::Component::mouseWheelMove (e, wheel);
}

bool CabNameLabel::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabledWithParent())
        return false;

    const auto code = key.getKeyCode();
    const int ctrl = key.getModifiers().isCtrlDown() ? 1 : 0;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
    {
        notifyChange (5 + ctrl, false, 0);
        return true;
    }
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
    {
        notifyChange (7 + ctrl, false, 0);
        return true;
    }
    return false;
}

void CabNameLabel::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notifyChange (1, false, 0);
    QVLLabelComponent::focusGained (cause);
}

void CabNameLabel::paint (juce::Graphics& g)
{
    QVLLabelComponent::paint (g);
    if (dragOver)
        drawDashedFocusRectangle (g, getLocalBounds().reduced (1), juce::Colour (dragOverColour), 1.0f);
}

//==============================================================================
bool CabNameLabel::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1;
}

void CabNameLabel::fileDragEnter (const juce::StringArray&, int, int)
{
    dragOver = true;
    repaint();
}

void CabNameLabel::fileDragMove (const juce::StringArray&, int, int) {}

void CabNameLabel::fileDragExit (const juce::StringArray&)
{
    dragOver = false;
    repaint();
}

void CabNameLabel::filesDropped (const juce::StringArray& files, int, int)
{
    juce::Component::SafePointer<CabNameLabel> safeThis (this);
    if (files.size() == 1)
        importCabFile (files[0]);
    if (safeThis == nullptr)
        return;
    dragOver = false;
    repaint();
}

//==============================================================================
std::unique_ptr<CabNameLabel> createCabNameLabel (const LabelProperties& record)
{
    if (! record.loaded)
        return nullptr;
    auto label = std::make_unique<CabNameLabel>();
    label->applyProperties (record);
    label->enableChangeNotification (false);
    return label;
}
