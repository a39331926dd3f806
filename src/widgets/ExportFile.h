#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The one way a file the user names is written: the chooser's answer gets the
// file type's extension before anyone is asked whether an existing file may be
// replaced, and the contents reach the name only when they are complete (they
// are written to a temporary file beside it first, which then replaces it).
namespace exportfile
{
// The name with the extension (".pklayout", with its dot) when it has not got
// it already (compared without case).
juce::File withExtension (const juce::File& chosen, const juce::String& extension);

// Asks for the file to export to. The chooser offers "*" + extension; the
// answer gets the extension, and when a file of that name exists the user is
// asked whether to replace it (questionTitle heads that question; the
// chooser's title when empty). An empty juce::File when the user cancels
// either.
juce::File chooseFileToExport (const juce::String& chooserTitle, const juce::File& initial,
                               const juce::String& extension, const juce::String& questionTitle = {});

// Asks whether an existing file may be replaced ("Replace" / "Cancel"): true
// when the file does not exist or the user allows it.
bool confirmReplace (const juce::File& target, const juce::String& questionTitle);

// Writes the file atomically: writeTemporary writes the whole contents to the
// file it is given (a temporary sibling of target) and returns whether it
// succeeded; only then does that file replace target. On failure target is
// left as it was, the temporary file is removed and error names the problem.
using Writer = std::function<bool (const juce::File& temporary)>;
bool writeAtomically (const juce::File& target, const Writer& writeTemporary, juce::String& error);

bool writeAtomically (const juce::File& target, const juce::MemoryBlock& contents, juce::String& error);
bool writeAtomically (const juce::File& target, const juce::String& text, juce::String& error);
} // namespace exportfile
