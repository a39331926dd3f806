#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A panel with an undo history of its own. The undo and redo commands ask the
// main content for the focused client (the first showing panel that holds
// the keyboard focus and carries this mixin) and step its history.
class UndoManagerClient
{
public:
    UndoManagerClient() = default;
    virtual ~UndoManagerClient() = default;

    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

private:
    juce::UndoManager undoManager;

    JUCE_DECLARE_NON_COPYABLE (UndoManagerClient)
};
