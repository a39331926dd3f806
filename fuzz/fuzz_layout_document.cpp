// Feeds arbitrary text to the layout document validation and parse, then
// asks the model every query the pages ask, and the value syntaxes of the
// documents.
#include "model/K3EffectLayoutManager.h"
#include "model/LayoutDocuments.h"
#include "model/LayoutValueSyntax.h"
#include "base/Utf8Text.h"
#include "base/XmlText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;

    // The bytes as text, decoded as the program decodes outside text.
    const auto text = decodeUtf8Text (data, size);

    uint32_t major = 0, minor = 0;
    LayoutValueSyntax::readVersion (text, major, minor);
    (void) LayoutValueSyntax::readIntegerList (text, ", ", true);
    (void) LayoutValueSyntax::readFloatNumbers (text);

    auto root = parseXmlText (text);
    if (root == nullptr)
        return 0;

    juce::String failure;
    (void) LayoutDocuments::validateLayoutDocument (*root, failure);

    // The parse takes any tree: validation only guards the documents start-up loads.
    K3EffectLayoutManager model;
    LayoutDocuments::fillNameTables (model);
    model.parseLayoutXml (*root);

    for (int i = 0; i < model.getNumLayouts(); ++i)
    {
        auto* layout = model.getLayout (i);
        (void) layout->findVariantForValue (0, major, minor);
        (void) layout->findVariantForValueAnyVersion (1);
        for (auto* variant : layout->variants)
        {
            juce::Array<EffectPage*> pages;
            variant->collectPagesNumbered (0, pages);
            for (auto* page : variant->pages)
                (void) page->matchesSelectorValue (static_cast<int32_t> (page->selectorValues.size()));
        }
    }

    juce::String label;
    for (uint16_t effect : { 1, 2, 37, 58, 62, 66, 70, 118, 199 })
    {
        (void) model.findVariantForEffect (effect, 0, major, minor);
        (void) model.findParamLabel (effect, 1, "Amp", major, minor, true, label);
    }
    return 0;
}
