#pragma once

#include "base/XmlText.h"
#include "model/K3EffectLayoutManager.h"
#include "model/LayoutDocuments.h"

#include <juce_core/juce_core.h>
#include <memory>

// Small helpers for the layout model tests: a model with its name tables
// filled as at start-up, and documents written inline.
namespace layouttest
{
inline std::unique_ptr<K3EffectLayoutManager> makeModel()
{
    auto model = std::make_unique<K3EffectLayoutManager>();
    LayoutDocuments::fillNameTables (*model);
    return model;
}

// A valid document around the given "EditorControls" elements.
inline juce::String document (const juce::String& editorControls, const juce::String& extra = {})
{
    return "<?xml version=\"1.0\"?>\n<CONFIG name=\"Tarqon-Edit III\" version=\"1\">"
           "<Device model=\"16\" majorVersion=\"3\" minorVersion=\"0\"/>"
           + extra + "<EffectLayouts>" + editorControls + "</EffectLayouts></CONFIG>";
}

// One block type with one variant and one page holding the given body.
inline juce::String pageDocument (const juce::String& typeName, const juce::String& pageBody,
                                  const juce::String& pageAttributes = "layout=\"LAYOUT_MIXER3\"")
{
    return document ("<EditorControls name=\"" + typeName + "\"><EffectVariants><EffectVariant name=\"V\">"
                     "<Page name=\"P\" " + pageAttributes + ">" + pageBody + "</Page>"
                     "</EffectVariant></EffectVariants></EditorControls>");
}

inline bool parseInto (EffectLayoutManager& model, const juce::String& text)
{
    auto root = parseXmlText (text);
    if (root == nullptr)
        return false;
    model.parseLayoutXml (*root);
    return true;
}

// The first page of the first variant of a block type's layout.
inline EffectPage* firstPage (const EffectLayoutManager& model, int blockType)
{
    auto* layout = model.findLayoutForType (blockType);
    if (layout == nullptr || layout->variants.isEmpty())
        return nullptr;
    return layout->variants.getFirst()->getPage (0);
}
}
