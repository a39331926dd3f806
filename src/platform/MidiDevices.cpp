#include "platform/MidiDevices.h"

namespace
{
std::atomic<MidiDevices*> installedDevices { nullptr };

SystemMidiDevices& systemDevices()
{
    static SystemMidiDevices devices;
    return devices;
}

juce::Array<MidiPortInfo> toPortInfos (const juce::Array<juce::MidiDeviceInfo>& infos)
{
    juce::Array<MidiPortInfo> result;
    for (const auto& info : infos)
        result.add ({ info.name, info.identifier });
    return result;
}

class SystemInput final : public MidiInputPort
{
public:
    explicit SystemInput (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}
    void start() override { input->start(); }
    void stop() override { input->stop(); }
    juce::String getName() const override { return input->getName(); }
    juce::String getIdentifier() const override { return input->getIdentifier(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class SystemOutput final : public MidiOutputPort
{
public:
    explicit SystemOutput (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }
    juce::String getName() const override { return output->getName(); }
    juce::String getIdentifier() const override { return output->getIdentifier(); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};
}

MidiDevices& MidiDevices::get() noexcept
{
    if (auto* d = installedDevices.load())
        return *d;
    return systemDevices();
}

void MidiDevices::setInstance (MidiDevices* devices) noexcept
{
    installedDevices.store (devices);
}

juce::Array<MidiPortInfo> SystemMidiDevices::getInputs()  { return toPortInfos (juce::MidiInput::getAvailableDevices()); }
juce::Array<MidiPortInfo> SystemMidiDevices::getOutputs() { return toPortInfos (juce::MidiOutput::getAvailableDevices()); }

std::unique_ptr<MidiInputPort> SystemMidiDevices::openInput (const juce::String& identifier, juce::MidiInputCallback* callback)
{
    if (callback == nullptr)
        return nullptr;
    auto input = juce::MidiInput::openDevice (identifier, callback);
    if (input == nullptr)
        return nullptr;
    return std::make_unique<SystemInput> (std::move (input));
}

std::unique_ptr<MidiOutputPort> SystemMidiDevices::openOutput (const juce::String& identifier)
{
    auto output = juce::MidiOutput::openDevice (identifier);
    if (output == nullptr)
        return nullptr;
    return std::make_unique<SystemOutput> (std::move (output));
}

//==============================================================================
// One listed pair. The host's open ports hold it by shared pointer, so a pair
// removed from the list (unplugged) stays valid for them but is marked gone.
struct VirtualMidiDevices::Pair
{
    juce::String name;
    // Held while the endpoint is called, so that a removed pair's endpoint is
    // never called after removePortPair returns. Lock order: endpointLock,
    // deliveryLock, lock.
    juce::CriticalSection endpointLock;
    Endpoint* endpoint = nullptr;        // guarded by endpointLock and lock
    bool listed = true;                  // guarded by lock
    bool inputFails = false, outputFails = false;

    juce::CriticalSection lock;
    juce::MidiInputCallback* inputCallback = nullptr; // guarded by lock; set while started
    bool inputOpen = false, outputOpen = false;       // guarded by lock

    // Serialises deliveries to the host so that the input callback is never
    // entered twice at once and never after the input was stopped.
    juce::CriticalSection deliveryLock;
};

class VirtualMidiDevices::VirtualInput final : public MidiInputPort
{
public:
    VirtualInput (std::shared_ptr<Pair> p, juce::MidiInputCallback* cb) : pair (std::move (p)), callback (cb)
    {
        const juce::ScopedLock sl (pair->lock);
        pair->inputOpen = true;
    }

    ~VirtualInput() override
    {
        stop();
        const juce::ScopedLock sl (pair->lock);
        pair->inputOpen = false;
    }

    void start() override
    {
        const juce::ScopedLock sl (pair->lock);
        pair->inputCallback = callback;
    }

    void stop() override
    {
        // Taking the delivery lock waits for a delivery in progress to end.
        const juce::ScopedLock dl (pair->deliveryLock);
        const juce::ScopedLock sl (pair->lock);
        pair->inputCallback = nullptr;
    }

    juce::String getName() const override { return pair->name; }
    juce::String getIdentifier() const override { return inputIdentifier (pair->name); }

private:
    std::shared_ptr<Pair> pair;
    juce::MidiInputCallback* callback;
};

class VirtualMidiDevices::VirtualOutput final : public MidiOutputPort
{
public:
    explicit VirtualOutput (std::shared_ptr<Pair> p) : pair (std::move (p))
    {
        const juce::ScopedLock sl (pair->lock);
        pair->outputOpen = true;
    }

    ~VirtualOutput() override
    {
        const juce::ScopedLock sl (pair->lock);
        pair->outputOpen = false;
    }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        const juce::ScopedLock el (pair->endpointLock);
        Endpoint* endpoint = nullptr;
        {
            const juce::ScopedLock sl (pair->lock);
            if (pair->listed)
                endpoint = pair->endpoint;
        }
        if (endpoint != nullptr)
            endpoint->receivedFromHost (message);
    }

    juce::String getName() const override { return pair->name; }
    juce::String getIdentifier() const override { return outputIdentifier (pair->name); }

private:
    std::shared_ptr<Pair> pair;
};

VirtualMidiDevices::VirtualMidiDevices() = default;

VirtualMidiDevices::~VirtualMidiDevices()
{
    const juce::ScopedLock sl (lock);
    for (auto& p : pairs)
    {
        const juce::ScopedLock el (p->endpointLock);
        const juce::ScopedLock pl (p->lock);
        p->listed = false;
        p->endpoint = nullptr;
    }
}

std::shared_ptr<VirtualMidiDevices::Pair> VirtualMidiDevices::findPair (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    for (auto& p : pairs)
        if (p->name == name)
            return p;
    return nullptr;
}

bool VirtualMidiDevices::addPortPair (const juce::String& name, Endpoint* endpoint)
{
    const juce::ScopedLock sl (lock);
    if (findPair (name) != nullptr)
        return false;
    auto pair = std::make_shared<Pair>();
    pair->name = name;
    pair->endpoint = endpoint;
    pairs.push_back (std::move (pair));
    return true;
}

void VirtualMidiDevices::removePortPair (const juce::String& name)
{
    std::shared_ptr<Pair> removed;
    {
        const juce::ScopedLock sl (lock);
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
        {
            if ((*it)->name == name)
            {
                removed = *it;
                pairs.erase (it);
                break;
            }
        }
    }
    if (removed != nullptr)
    {
        const juce::ScopedLock el (removed->endpointLock);
        const juce::ScopedLock dl (removed->deliveryLock);
        const juce::ScopedLock pl (removed->lock);
        removed->listed = false;
        removed->endpoint = nullptr;
    }
}

bool VirtualMidiDevices::hasPortPair (const juce::String& name) const
{
    return findPair (name) != nullptr;
}

void VirtualMidiDevices::setOpenFails (const juce::String& name, bool inputFails, bool outputFails)
{
    if (auto p = findPair (name))
    {
        const juce::ScopedLock pl (p->lock);
        p->inputFails = inputFails;
        p->outputFails = outputFails;
    }
}

bool VirtualMidiDevices::sendToHost (const juce::String& name, const juce::MidiMessage& message)
{
    auto p = findPair (name);
    if (p == nullptr)
        return false;

    const juce::ScopedLock dl (p->deliveryLock);
    juce::MidiInputCallback* callback = nullptr;
    {
        const juce::ScopedLock pl (p->lock);
        if (p->listed)
            callback = p->inputCallback;
    }
    if (callback == nullptr)
        return false;
    callback->handleIncomingMidiMessage (nullptr, message);
    return true;
}

bool VirtualMidiDevices::isInputOpen (const juce::String& name) const
{
    auto p = findPair (name);
    if (p == nullptr)
        return false;
    const juce::ScopedLock pl (p->lock);
    return p->inputOpen;
}

bool VirtualMidiDevices::isOutputOpen (const juce::String& name) const
{
    auto p = findPair (name);
    if (p == nullptr)
        return false;
    const juce::ScopedLock pl (p->lock);
    return p->outputOpen;
}

juce::Array<MidiPortInfo> VirtualMidiDevices::getInputs()
{
    const juce::ScopedLock sl (lock);
    juce::Array<MidiPortInfo> result;
    for (auto& p : pairs)
        result.add ({ p->name, inputIdentifier (p->name) });
    return result;
}

juce::Array<MidiPortInfo> VirtualMidiDevices::getOutputs()
{
    const juce::ScopedLock sl (lock);
    juce::Array<MidiPortInfo> result;
    for (auto& p : pairs)
        result.add ({ p->name, outputIdentifier (p->name) });
    return result;
}

std::unique_ptr<MidiInputPort> VirtualMidiDevices::openInput (const juce::String& identifier, juce::MidiInputCallback* callback)
{
    if (callback == nullptr || ! identifier.startsWith ("virtual-in:"))
        return nullptr;
    auto p = findPair (identifier.fromFirstOccurrenceOf (":", false, false));
    if (p == nullptr)
        return nullptr;
    {
        const juce::ScopedLock pl (p->lock);
        if (p->inputFails)
            return nullptr;
    }
    return std::make_unique<VirtualInput> (p, callback);
}

std::unique_ptr<MidiOutputPort> VirtualMidiDevices::openOutput (const juce::String& identifier)
{
    if (! identifier.startsWith ("virtual-out:"))
        return nullptr;
    auto p = findPair (identifier.fromFirstOccurrenceOf (":", false, false));
    if (p == nullptr)
        return nullptr;
    {
        const juce::ScopedLock pl (p->lock);
        if (p->outputFails)
            return nullptr;
    }
    return std::make_unique<VirtualOutput> (p);
}
