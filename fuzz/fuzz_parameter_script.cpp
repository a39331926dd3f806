// Feeds arbitrary bytes to the reader of parameter import scripts, as a file
// dropped on the main window: no crash, no hang, and every entry it yields
// names an effect block of the grid the unit has and carries a finite value.
#include "editor/ParameterImportScript.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "base/Utf8Text.h"
#include "base/XmlText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;

    static const K3EffectLayoutManager layouts;
    const auto root = parseXmlData (data, size);
    std::vector<ParameterImportScript::Entry> entries;
    const bool script = ParameterImportScript::readDocument (root.get(), layouts, entries);
    if (! script && ! entries.empty())
        std::abort();

    for (const auto& entry : entries)
    {
        if (entry.effectId < ParameterImportScript::firstEffectId || entry.effectId > ParameterImportScript::lastEffectId
            || ! isEffectInstanceSupported (entry.effectId) || ! std::isfinite (entry.value))
            std::abort();
    }

    // The symbol lookup alone, with the raw bytes as the symbol, made as the
    // program makes text from outside bytes (JUCE's createStringFromData
    // reads past the end of a lone byte-order mark).
    (void) ParameterImportScript::findEffectIdBySymbol (decodeUtf8Text (data, size));
    return 0;
}
