#include "editor/EffectEditorContent.h"

#include "editor/ParameterImportScript.h"
#include "model/K3EffectLayoutManager.h"

#include <vector>

// A parameter import script dropped on or opened in the main window: each
// of its entries is set from its display value, as a typed value is, so that
// every change is an undo step of the page.
bool EffectEditorContent::importParameterScript (const juce::File& file, juce::String* refusal)
{
    if (layoutManager == nullptr)
        return false;

    std::vector<ParameterImportScript::Entry> entries;
    if (! ParameterImportScript::readFile (file, *layoutManager, entries, refusal))
        return false;

    for (const auto& entry : entries)
        setParamFromDisplayValue (entry.effectId, entry.paramId, entry.value);
    return true;
}
