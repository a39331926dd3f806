#pragma once

#include "device/link/IdentificationMessages.h"
#include "updater/device/SyxFileType.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <utility>
#include <vector>

class SkinManager;
class SysExRequest;
class TarqonIIIBackupDialog;
class qbPanel;
struct SendPlan;

// One unit model a device object serves, as the updater's device menu lists
// it. An id of 254 means none.
struct ModelDescriptor
{
    uint8_t id = 254;
    juce::String name;
    juce::String inputPortName;
    juce::String outputPortName;
    bool showsBufferDelay = false;
    int32_t bufferDelayMs = 0;
    bool legacy = false;
};

// A function byte registered for counting and the number of messages of a
// file that carry it.
struct FunctionCount
{
    uint8_t function = 0;
    int32_t count = 0;
};

// The firmware updater's view of a unit. The updater dialog never knows
// which unit it serves: it asks the device object which ports the unit
// needs, what a file is, how it is sent, which requests fetch a backup and
// which texts close a transfer.
//
// Message thread only; the device object holds no lock. The requests it
// builds are handed to the transport by the dialog.
class qbDevice
{
public:
    qbDevice();
    virtual ~qbDevice();

    qbDevice (const qbDevice&) = delete;
    qbDevice& operator= (const qbDevice&) = delete;

    //==========================================================================
    // Virtual operations, in the order the dialog relies on.

    // Builds the panels the device object owns on the updater's skin.
    virtual void createPanels (SkinManager& skin);
    // Whether transfers need the MIDI input (a reply per message) and output.
    virtual bool usesInputPort() const { return usesInput; }
    virtual bool usesOutputPort() const { return usesOutput; }
    // Whether the dialog's poll tick asks the unit for its firmware version,
    // its device information, and the firmware catalogue for news.
    virtual bool reportsIdentity() const { return reportsIdentityFlag; }
    virtual bool queriesDeviceInfo() const { return queriesDeviceInfoFlag; }
    virtual bool checksFirmwareCatalogue() const { return checksFirmwareCatalogueFlag; }
    virtual bool usesSerialPort() const { return usesSerial; }
    virtual int32_t serialBaudRate() const { return serialBaud; }
    // Milliseconds to wait after a completed send before its closing text.
    virtual int32_t postTransferDelay() const { return postTransferDelayMs; }
    // The message that switches the unit's bulk transfer mode on or off
    // (the empty message F0 F7 here).
    virtual void buildParam114Message (bool on, juce::MidiMessage& out);
    // The request for the unit's preset numbering offset (F0 F7 here).
    virtual void buildNumberingOffsetRequest (juce::MidiMessage& out);
    // Every request the updater's communication mixin completes.
    virtual void replyReceived (SysExRequest* request);
    // Stores the connected unit's model byte and identity records.
    virtual void setDeviceInfo (uint8_t model, const FirmwareVersion& version, const DeviceInfo& info);
    // Decides what the file is for the connected unit and stores the result
    // in fileType; the message tells the user why a file is refused.
    virtual SyxFileType classifyFile (const juce::MemoryBlock& data, juce::String& message) = 0;
    // How the file last classified is confirmed and sent.
    virtual bool prepareSend (const juce::String& fileName, const juce::MemoryBlock& data, SendPlan& plan) = 0;
    // The closing texts of a send of fileType; false when there is none.
    virtual bool completionText (juce::String& out);
    virtual bool cancellationText (juce::String& out);
    virtual void postTransferText (juce::String& out);
    // Null while the device object has no such panel.
    virtual TarqonIIIBackupDialog* getBackupPanel() = 0;
    // Turns the backup selection into the queue of receive items.
    virtual void buildReceiveList() = 0;
    virtual qbPanel* getMultiFirmwarePanel();
    // The next request of the backup queue, owned by the caller, or null when
    // the queue is empty. The texts are cleared first, progress is -1 (none
    // to show) and itemDone false unless the request finishes its item.
    virtual SysExRequest* buildReceiveRequests (juce::String& prefix, juce::String& fileName, juce::String& description,
                                                double& progress, bool& itemDone) = 0;
    // The text of a result code the unit returns.
    virtual void resultCodeText (juce::String& out, int code);

    //==========================================================================
    bool supportsModel (uint8_t model) const;
    // Appends a copy unless a descriptor of the model id is listed already.
    void addModelDescriptor (const ModelDescriptor& descriptor);
    void copyModelDescriptors (std::vector<ModelDescriptor>& list) const;
    const std::vector<ModelDescriptor>& getModelDescriptors() const noexcept { return models; }
    // The family name of the connected model.
    juce::String familyName() const;

    // The bank names the bank sheet offered last and the bank chosen there
    // (-1 until one is chosen).
    void setLastBankNames (const juce::StringArray& names) { lastBankNames = names; }
    const juce::StringArray& getLastBankNames() const noexcept { return lastBankNames; }
    void setLastBank (int32_t bank) noexcept { lastBank = bank; }
    int32_t getLastBank() const noexcept { return lastBank; }

    void setNumberingOffset (int32_t value) { numberingOffset = value; }
    int32_t getNumberingOffset() const noexcept { return numberingOffset; }

    // Splits the data into SysEx messages at the start marker F0 00 7E 21 and
    // counts the messages of each registered function byte (counts of
    // unregistered bytes are not kept). Linear in the size of the data.
    void countFunctions (const uint8_t* data, size_t size);
    void countFunctions (const juce::MemoryBlock& data) { countFunctions (static_cast<const uint8_t*> (data.getData()), data.getSize()); }
    // The count of a registered function byte, -1 for any other.
    int32_t functionCount (uint8_t function) const;
    void resetFunctionCounts();

    int32_t getFileType() const noexcept { return fileType; }
    uint8_t getConnectedModel() const noexcept { return connectedModel; }
    const FirmwareVersion& getVersionInfo() const noexcept { return versionInfo; }
    const DeviceInfo& getDeviceInfo() const noexcept { return deviceInfo; }

    // True once after prepareSend ended because the user cancelled at a
    // warning that asks to make a backup first: the transfer engine then
    // switches to Receive.
    bool takeBackupFirstRequest() noexcept { return std::exchange (backupFirstRequested, false); }

    // Set by the transfer engine before prepareSend; the success line shows it.
    void setSendFileName (const juce::String& name) { sendFileName = name; }
    const juce::String& getSendFileName() const noexcept { return sendFileName; }

    // The closing texts, in the updater's sheet mark-up.
    juce::String sentSuccessfullyText() const;
    juce::String completedText (int type) const;
    juce::String cancelledText (int type) const;
    juce::String installingText() const;
    juce::String rebootText() const;

    // The start of every SysEx message of this maker, any model.
    static constexpr uint8_t messageStartMarker[4] = { 0xF0, 0x00, 0x7E, 0x21 };

protected:
    void registerFunctionForCounting (uint8_t function);

    bool usesInput = false;
    bool usesOutput = false;
    bool usesSerial = false;
    int32_t serialBaud = 9600;
    bool reportsIdentityFlag = false;
    bool queriesDeviceInfoFlag = false;
    bool checksFirmwareCatalogueFlag = false;
    int32_t postTransferDelayMs = 0;
    std::vector<ModelDescriptor> models;
    uint8_t connectedModel = 254;
    FirmwareVersion versionInfo {};
    DeviceInfo deviceInfo {};
    int32_t fileType = syxUnrecognised;
    std::vector<FunctionCount> counts;
    juce::String sendFileName;
    juce::StringArray lastBankNames;
    int32_t lastBank = -1;
    int32_t numberingOffset = 0;
    bool backupFirstRequested = false;
};
