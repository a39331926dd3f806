#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

// One MIDI port as the platform lists it.
struct MidiPortInfo
{
    juce::String name;
    juce::String identifier;

    bool operator== (const MidiPortInfo& other) const { return name == other.name && identifier == other.identifier; }
};

// An open input port. Incoming messages go to the callback given when the
// port was opened, on the platform's MIDI input thread; complete SysEx
// messages arrive through handleIncomingMidiMessage (with a null source for
// ports that are not JUCE devices).
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual juce::String getName() const = 0;
    virtual juce::String getIdentifier() const = 0;
};

// An open output port.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
    virtual juce::String getName() const = 0;
    virtual juce::String getIdentifier() const = 0;
};

// The machine's MIDI ports. Production code opens ports only through this.
class MidiDevices
{
public:
    virtual ~MidiDevices() = default;

    virtual juce::Array<MidiPortInfo> getInputs() = 0;
    virtual juce::Array<MidiPortInfo> getOutputs() = 0;

    // Opens a port by identifier; nullptr when it cannot be opened.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;

    static MidiDevices& get() noexcept;
    // Installs a registry (not owned); nullptr restores the system's ports.
    static void setInstance (MidiDevices* devices) noexcept;
};

// The platform's MIDI ports through juce::MidiInput and juce::MidiOutput.
class SystemMidiDevices final : public MidiDevices
{
public:
    juce::Array<MidiPortInfo> getInputs() override;
    juce::Array<MidiPortInfo> getOutputs() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;
};

// A registry of in-process port pairs. A device (the simulated unit) adds a
// pair under a name; the host opens the pair's ports like any other ports.
// What the host sends on the output reaches the device's endpoint on the
// sending thread; what the device sends with sendToHost reaches the callback
// of the host's open input on the device's thread.
class VirtualMidiDevices final : public MidiDevices
{
public:
    // The device side of a port pair.
    class Endpoint
    {
    public:
        virtual ~Endpoint() = default;
        // A message the host sent on the pair's output port.
        virtual void receivedFromHost (const juce::MidiMessage& message) = 0;
    };

    VirtualMidiDevices();
    ~VirtualMidiDevices() override;

    // Lists an input and an output port named `name`. False when a pair of
    // that name is already listed.
    bool addPortPair (const juce::String& name, Endpoint* endpoint);
    // Removes the pair from the lists (the unit is unplugged). Ports the host
    // holds open stay objects but carry nothing any more.
    void removePortPair (const juce::String& name);
    bool hasPortPair (const juce::String& name) const;

    // Makes opening the pair's input or output fail (for tests of the host).
    void setOpenFails (const juce::String& name, bool inputFails, bool outputFails);

    // Delivers a message from the device to the host's open input of the pair.
    // False when no input of that pair is open.
    bool sendToHost (const juce::String& name, const juce::MidiMessage& message);

    // Whether the host holds the pair's input or output open.
    bool isInputOpen (const juce::String& name) const;
    bool isOutputOpen (const juce::String& name) const;

    juce::Array<MidiPortInfo> getInputs() override;
    juce::Array<MidiPortInfo> getOutputs() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

    static juce::String inputIdentifier (const juce::String& name)  { return "virtual-in:" + name; }
    static juce::String outputIdentifier (const juce::String& name) { return "virtual-out:" + name; }

private:
    class VirtualInput;
    class VirtualOutput;
    struct Pair;

    std::shared_ptr<Pair> findPair (const juce::String& name) const;

    mutable juce::CriticalSection lock;
    std::vector<std::shared_ptr<Pair>> pairs;
};

// Installs a registry for the lifetime of the scope.
class ScopedMidiDevices
{
public:
    explicit ScopedMidiDevices (MidiDevices& devices) noexcept { MidiDevices::setInstance (&devices); }
    ~ScopedMidiDevices() { MidiDevices::setInstance (nullptr); }
    ScopedMidiDevices (const ScopedMidiDevices&) = delete;
    ScopedMidiDevices& operator= (const ScopedMidiDevices&) = delete;
};
