#pragma once

#include "device/link/PortPass.h"

#include "device/engine/K3ComponentComm.h"

#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class MidiProcessing;
class SysExRequest;

// One unit found by the port scan: its firmware record (with its model
// byte), its name, and the input and output it answered on.
struct FoundDevice
{
    FirmwareVersion version;
    juce::String name;
    juce::String inputName;
    int32_t inputIndex = -1;
    juce::String outputName;
    int32_t outputIndex = -1;

    // The line the device list shows for the unit: "N - M (V) Ports[ in, out ]"
    // with its name N, "M (V) Ports[ in, out ]" without one; M and V are
    // the model's name and the firmware version text.
    juce::String describe() const;
};

// The port scan: a thread that tries every pair of one MIDI input and one
// MIDI output, asks whatever answers for its model, firmware version and
// name, and lists the units found (mode 2); or opens one named pair and
// sends the identification query three times (mode 1). While it runs it
// owns the transport's ports and leaves them closed at the end.
//
// The device list dialog starts it, polls the progress on its timer and
// takes the results once the thread has ended.
class DeviceEnumeratorThread : public juce::Thread
{
public:
    static constexpr int32_t identifyPair = 1;
    static constexpr int32_t scanPairs = 2;

    static constexpr int modelProbeTimeoutMs = 1000;
    static constexpr int versionQueryTimeoutMs = 3000;

    DeviceEnumeratorThread();
    ~DeviceEnumeratorThread() override;

    void run() override;
    // Fills in the unit's name; this layer knows no name query.
    virtual void queryDeviceName (uint8_t model, juce::String& name);

    // False while running. Otherwise keeps the mode and the filters (mode 2:
    // text a port's name must contain, empty for any; mode 1: the exact
    // names), forgets the previous results and starts the thread.
    // The ports are the scan's on the pass it is lent (the gate's, for the
    // device list's end), which must outlive the run.
    bool startScan (int32_t scanMode, const juce::String& inputText, const juce::String& outputText,
                    const PortPass& portPass);
    // False while running; otherwise appends a copy of every unit found.
    bool copyResults (juce::Array<FoundDevice>& out) const;
    // 0 while not running, else the share of the port pairs looked at.
    double getProgress() const;
    void setProgress (double value);
    void clearResults();

protected:
    SysExRequest* sendModelProbe();
    bool readModelProbe (SysExRequest* request, uint8_t& model);
    SysExRequest* sendVersionQuery (uint8_t model);
    bool readVersionReply (SysExRequest* request, FirmwareVersion& version);
    // The request's final state; withdraws it when the thread is asked to
    // exit. 0 for no request.
    int32_t waitForRequest (SysExRequest* request);
    // Queues a request of the message on the transport; null without one.
    SysExRequest* enqueue (const juce::MidiMessage& message, int timeoutMs, MidiProcessing* target);

    MidiProcessing* transport = nullptr;
    const PortPass* pass = nullptr;

private:
    void identifyOnePair();
    void scanAllPairs();

    juce::OwnedArray<FoundDevice> results;
    mutable juce::CriticalSection progressLock;
    double progress = 0.0;
    juce::String inputFilter;
    juce::String outputFilter;
    int32_t mode = 0;

    JUCE_DECLARE_NON_COPYABLE (DeviceEnumeratorThread)
};

// The scan the application makes: asks each unit found for its name (the
// Global block's name parameter) through its own transport, building the
// query with the communication mixin's codec.
class Tier3DeviceEnumeratorThread : public DeviceEnumeratorThread,
                                    public K3ComponentComm
{
public:
    static constexpr uint16_t globalBlock = 1;
    static constexpr uint16_t deviceNameParam = 1334;

    Tier3DeviceEnumeratorThread();
    ~Tier3DeviceEnumeratorThread() override;

    void queryDeviceName (uint8_t model, juce::String& name) override;

private:
    MidiProcessing* ownTransport = nullptr;
};
