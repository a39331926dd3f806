#pragma once

#include "model/EffectLayout.h"
#include "model/PageLayout.h"
#include "model/ParamLabelSource.h"

#include <juce_core/juce_core.h>
#include <cstdint>
#include <vector>

// The layout model: the editor layouts of every block type, parsed once at
// start-up from the layout documents, and the queries the block editor and
// the other device pages ask of them (which layout, which variant, which
// pages, which modifier assignments), plus the skin page layouts the block
// editor registers.
//
// The generic model leaves three device decisions to a derived class: the
// block type of an effect instance, the parameter id of a parameter name,
// and the parse of one "EditorControl". K3EffectLayoutManager answers them
// for this unit.
//
// Filled on the message thread at start-up and only read afterwards; every
// query returns pointers into the model, valid for the model's life.
class EffectLayoutManager : public ParamLabelSource
{
public:
    struct NameEntry
    {
        juce::String name;
        int32_t id = 0;
    };
    using NameTable = std::vector<NameEntry>;

    EffectLayoutManager() = default;
    ~EffectLayoutManager() override = default;

    //==============================================================================
    // Device decisions.

    // The block type (0..60) of an effect instance.
    virtual int32_t getBlockTypeOfEffect (uint16_t effectId) const = 0;
    // The parameter id of a parameter name of a block type; -1 when unknown.
    virtual int32_t getParamIdByName (int32_t blockType, const juce::String& name) const = 0;
    // A new control record for an "EditorControl" element, or null when the
    // element is dropped.
    virtual EditorControl* parseEditorControl (int32_t blockType, const juce::XmlElement& element) const = 0;

    //==============================================================================
    // Name tables: filled at start-up from the identifier tables, in table
    // order, without a duplicate check (several block types share a name).

    void addBlockTypeName (const juce::String& name, int32_t id);
    void addEffectIdName (const juce::String& name, int32_t id);
    void addLayoutName (const juce::String& name, int32_t id);

    // The id of the first entry whose name equals the text exactly, -1 when none.
    static int32_t lookupIdOfName (const NameTable& table, const juce::String& name);
    // The name of the first entry with the id, empty when none.
    static juce::String lookupNameOfId (const NameTable& table, int32_t id);

    const NameTable& getBlockTypeNames() const noexcept { return blockTypeNames; }
    const NameTable& getEffectIdNames() const noexcept { return effectIdNames; }
    const NameTable& getLayoutNames() const noexcept { return layoutNames; }

    //==============================================================================
    // Parsing.

    // Adds one validated document: every "EditorControls" of its first
    // "EffectLayouts" grows the layout of its block type (made on first use),
    // and its first "ModifierAssignment" adds modifier assignments. Nothing
    // inside a valid document is reported: what does not resolve is skipped.
    void parseLayoutXml (const juce::XmlElement& root);

    // Takes the name tables, the layouts and the modifier assignments of a
    // model of the same class filled elsewhere (on another thread, before
    // this one existed), leaving that one empty: this model then holds what
    // filling it with the same documents would have given it. Only into a
    // model that holds none of them yet: false, and nothing taken, otherwise.
    // Page layouts stay where they are.
    bool takeContentOf (EffectLayoutManager& filled);

    // Registers a layout (the model takes it) unless one of the same block
    // type is registered; a refused layout stays the caller's.
    bool addLayout (EffectLayout* layout);

    // Adds {block type, parameter id} unless present.
    void addModifierAssignment (int32_t blockType, int16_t paramId);

    //==============================================================================
    // Queries.

    // The first layout of that block type, else the first registered under
    // the type's name (the inputs 42..45 share the one of 42, the outputs
    // 46..49 the one of 46), else null.
    EffectLayout* findLayoutForType (int32_t blockType) const;

    // The variant of the effect's layout for the value of its variant
    // parameter and the firmware (major without its beta bit); null when the
    // effect has no layout or no variant admits the firmware.
    EffectVariant* findVariantForEffect (uint16_t effectId, int32_t value, uint32_t major, uint32_t minor) const;
    EffectVariant* findVariantForEffectAnyVersion (uint16_t effectId, int32_t value) const;
    // The variant of that name (letter case ignored), else the layout's first
    // variant; null when the effect has no layout.
    EffectVariant* findVariantByNameForEffect (uint16_t effectId, const juce::String& variantName) const;

    bool isModifierAssigned (int32_t blockType, int16_t paramId) const noexcept;
    const juce::Array<ModifierAssignment>& getModifierAssignments() const noexcept { return modifierAssignments; }

    // Takes a skin page layout unless it is null or its layout id is taken
    // (then the caller keeps and deletes it); tells whether it took it.
    bool addPageLayout (PageLayout* pageLayout);
    PageLayout* findPageLayout (int32_t layoutId) const;

    int getNumLayouts() const noexcept { return effectLayouts.size(); }
    EffectLayout* getLayout (int index) const noexcept { return effectLayouts[index]; }

    // The label of the parameter on the pages of the effect's editor, for the
    // effect manager (see ParamLabelSource).
    bool findParamLabel (uint16_t effectId, uint16_t paramId, const juce::String& variantName,
                         uint32_t major, uint32_t minor, bool preferLongName,
                         juce::String& out) const override;

protected:
    // The parameter id of a name, or -1 when it does not resolve (an empty
    // name, an unknown name, or a block type without parameter tables).
    int32_t resolveParam (int32_t blockType, const juce::String& name) const;
    // The effect instance id of a symbol, or -1 (an empty symbol names none).
    int32_t resolveEffect (const juce::String& symbol) const
    {
        return symbol.isEmpty() ? -1 : lookupIdOfName (effectIdNames, symbol);
    }

    void parseEffectVariants (EffectLayout& layout, const juce::XmlElement& editorControls);
    EffectVariant* parseEffectVariant (int32_t blockType, const juce::XmlElement& element);
    EffectPage* parsePage (int32_t blockType, const juce::XmlElement& element, int32_t runningIndex);
    void parseControlRow (int32_t blockType, int32_t rowIndex, const juce::XmlElement& row,
                          juce::OwnedArray<EditorControl>& target);
    ControlTable* parseControlTable (int32_t blockType, const juce::XmlElement& element);
    void parseImages (int32_t blockType, const juce::XmlElement& page, juce::OwnedArray<EditorImage>& target);
    void parseFields (int32_t blockType, const juce::XmlElement& page, juce::OwnedArray<EditorField>& target);

private:
    NameTable blockTypeNames;
    NameTable effectIdNames;
    NameTable layoutNames;
    juce::OwnedArray<PageLayout> pageLayouts;
    juce::OwnedArray<EffectLayout> effectLayouts;
    juce::Array<ModifierAssignment> modifierAssignments;

    JUCE_DECLARE_NON_COPYABLE (EffectLayoutManager)
};

// Children of an element whose tag equals the name, letter case ignored.
namespace LayoutXml
{
const juce::XmlElement* firstChild (const juce::XmlElement& parent, const char* tag);
bool hasTag (const juce::XmlElement& element, const char* tag);
}
