#include "library/PresetDumpNameReader.h"
#include "library/PresetTranslator.h"

bool PresetDumpNameReader::loadSysEx (const juce::MemoryBlock& dump, uint8_t model)
{
    name.clear();
    PresetTranslator translator;
    if (! translator.loadSysEx (dump, model))
        return false;
    translator.getPresetName (name);
    return true;
}
