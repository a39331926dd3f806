#pragma once

#include <juce_core/juce_core.h>

// What a control that takes dropped NAM model files offers its page: the
// page registers a listener once, and the control hands it the SysEx packets
// of every model the user drops on it (one byte block per packet). The NAM
// model drop-down implements the source; the block editor page listens.
class NamModelDropListener
{
public:
    virtual ~NamModelDropListener() = default;
    // Message thread.
    virtual void namModelsReceived (const juce::Array<juce::MemoryBlock>& packets) = 0;
};

class NamModelDropSource
{
public:
    virtual ~NamModelDropSource() = default;
    // Adds the listener under the source's own lock; a listener already in
    // the list is not added again.
    virtual void addNamModelDropListener (NamModelDropListener* listener) = 0;
    virtual void removeNamModelDropListener (NamModelDropListener* listener) = 0;
};
