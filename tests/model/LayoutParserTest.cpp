#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "model/EditorControlKinds.h"
#include "model/EffectIdentifiers.h"
#include "model/ParamNameTables.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace layoutparsertest
{
using namespace layouttest;

namespace
{
const K3EditorControl& k3 (const EditorControl* control)
{
    return *dynamic_cast<const K3EditorControl*> (control);
}

juce::String knob (const juce::String& attributes)
{
    return "<EditorControl type=\"knob\" " + attributes + "/>";
}

int paramId (int blockType, const char* name)
{
    return getParamIdByName (blockType, name);
}
}

TEST (LayoutParser, RowsNumberTheirColumnsAndCarryOffsets)
{
    auto model = makeModel();
    ASSERT_TRUE (parseInto (*model, pageDocument ("Amp",
        "<Parameters>"
        "<Row>" + knob ("parameterName=\"DISTORT_DRIVE\"") + knob ("parameterName=\"DISTORT_BASS\"")
                + knob ("parameterName=\"DISTORT_MID\"") + "</Row>"
        "<Row>" + knob ("parameterName=\"DISTORT_DRIVE\" col=\"0\"") + knob ("parameterName=\"DISTORT_BASS\"")
                + knob ("parameterName=\"DISTORT_MID\"") + knob ("parameterName=\"DISTORT_TREBLE\" positionExact=\"5,6\"")
                + knob ("parameterName=\"DISTORT_MASTER\"") + "</Row>"
        "<Row>" + knob ("parameterName=\"DISTORT_DRIVE\"") + knob ("parameterName=\"DISTORT_BASS\" offsetX=\"-10\"")
                + knob ("parameterName=\"DISTORT_MID\"") + knob ("parameterName=\"DISTORT_TREBLE\"")
                + knob ("parameterName=\"DISTORT_MASTER\" offsetX=\"0\"") + knob ("parameterName=\"DISTORT_DEPTH\"") + "</Row>"
        "</Parameters>"
        "<Parameters><Row>" + knob ("parameterName=\"DISTORT_LEVEL\"") + "</Row></Parameters>")));

    auto* page = firstPage (*model, BlockType::amp);
    ASSERT_NE (page, nullptr);
    const auto& c = page->parameterControls;
    ASSERT_EQ (c.size(), 15);

    struct Expect { int row, column; bool hasOffset; int offset; };
    const Expect expected[] = {
        { 0, 0, false, 0 }, { 0, 1, false, 0 }, { 0, 2, false, 0 },
        // "col" does not advance the counter; "positionExact" without "col" does.
        { 1, 0, false, 0 }, { 1, 0, false, 0 }, { 1, 1, false, 0 }, { 1, 2, false, 0 }, { 1, 3, false, 0 },
        // -10 carries until an explicit 0 stops it.
        { 2, 0, false, 0 }, { 2, 1, true, -10 }, { 2, 2, true, -10 }, { 2, 3, true, -10 }, { 2, 4, true, 0 }, { 2, 5, false, 0 },
        // Each "Parameters" numbers its rows from 0.
        { 0, 0, false, 0 },
    };
    for (int i = 0; i < c.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (c[i]->row, expected[i].row);
        EXPECT_EQ (c[i]->column, expected[i].column);
        EXPECT_EQ (c[i]->hasOffsetX, expected[i].hasOffset);
        EXPECT_EQ (c[i]->offsetX, expected[i].offset);
    }
    EXPECT_TRUE (c[6]->hasPosition);
    EXPECT_EQ (c[6]->x, 5);
    EXPECT_EQ (c[6]->y, 6);
}

TEST (LayoutParser, TablesPlaceTheirControlsFromTheirOrigin)
{
    auto model = makeModel();
    ASSERT_TRUE (parseInto (*model, pageDocument ("Cab",
        "<Parameters><Table position=\"100,50\" vSpacing=\"30\" effectName=\"ID_CAB2\" parameterName=\"CABINET_MODE\" value=\"1 2,2\">"
        + knob ("parameterName=\"CABINET_LEVEL1\"")
        + knob ("parameterName=\"CABINET_LEVEL2\" positionExact=\"7,8\"")
        + knob ("parameterName=\"CABINET_LEVEL3\" offsetX=\"4\" offsetY=\"-5\"")
        + knob ("parameterName=\"CABINET_LEVEL4\"")
        + "</Table></Parameters>"
        "<Mixer><Table position=\"1,2\">" + knob ("parameterName=\"CABINET_PAN\"") + "</Table></Mixer>")));

    auto* page = firstPage (*model, BlockType::cab);
    ASSERT_NE (page, nullptr);
    ASSERT_EQ (page->tables.size(), 2);
    const auto& table = *page->tables[0];
    EXPECT_EQ (table.effectId, 63);
    EXPECT_EQ (table.parameterId, 31);
    EXPECT_EQ (table.values, juce::Array<int16_t> ({ 1, 2 }));
    ASSERT_EQ (table.controls.size(), 4);

    struct Expect { int x, y, row; };
    const Expect expected[] = { { 100, 50, 0 }, { 7, 8, -1 }, { 104, 75, 1 }, { 100, 110, 2 } };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (table.controls[i]->hasPosition);
        EXPECT_EQ (table.controls[i]->x, expected[i].x);
        EXPECT_EQ (table.controls[i]->y, expected[i].y);
        EXPECT_EQ (table.controls[i]->row, expected[i].row);
    }
    EXPECT_EQ (table.controls[0]->column, 0);
    EXPECT_TRUE (page->parameterControls.isEmpty());
}

TEST (LayoutParser, ControlsWithoutAKnownKindOrParameterAreDropped)
{
    auto model = makeModel();
    ASSERT_TRUE (parseInto (*model, pageDocument ("Amp",
        knob ("name=\"no parameter\"")
        + "<EditorControl type=\"sectionLabel\" name=\"kept without one\"/>"
        + "<EditorControl type=\"Knob\" name=\"capital K\" parameterName=\"DISTORT_DRIVE\"/>"
        + knob ("name=\"unknown parameter\" parameterName=\"DISTORT_NOPE\"")
        + knob ("name=\"lower case\" parameterName=\"distort_drive\"")
        + "<EditorControl name=\"no type\" parameterName=\"DISTORT_DRIVE\"/>"
        + "<EditorControl type=\"graph_eq\" name=\"graph\"/>"
        + "<editorcontrol type=\"knob\" name=\"tag case\" parameterName=\"DISTORT_DRIVE\"/>")));

    auto* page = firstPage (*model, BlockType::amp);
    ASSERT_NE (page, nullptr);
    juce::StringArray kept;
    for (auto* c : page->pageControls)
        kept.add (c->name);
    EXPECT_EQ (kept, juce::StringArray ({ "kept without one", "graph", "tag case" }));
    EXPECT_EQ (page->pageControls[0]->kind, EditorControlKind::sectionLabel);
    EXPECT_FALSE (page->pageControls[0]->hasParameter);
    EXPECT_EQ (page->pageControls[0]->parameterId, EditorControl::noParam);
    EXPECT_EQ (page->pageControls[2]->column, 2);
}

TEST (LayoutParser, ControlAttributesLandInTheirFields)
{
    auto model = makeModel();
    ASSERT_TRUE (parseInto (*model, pageDocument ("Amp",
        "<EditorControl type=\"knob\" name=\"Gain&#10;Stage\" nameLong=\"Input Gain\" parameterName=\"DISTORT_DRIVE\""
        " knobDirection=\"Reverse\" parameterOffset=\"-2\" controllingParamName=\"DISTORT_FBTYPE\""
        " controllingParamValue=\"1,,3\" controllingParamStrValue=\"A, b\" lock=\"DISTORT_BOOST, NOPE ,DISTORT_BRIGHT\""
        " graphIndex=\"2,,2\" min_dB=\"-40.5\" max_dB=\"10\" markerColor=\"ff102030\" ctrl_label_color=\"80ffffff\""
        " message=\"MESSAGE_TOGGLE\" secondaryParameterName=\"DISTORT_BASS\" modifierName=\"DISTORT_MID\""
        " graphMarkerX=\"DISTORT_TREBLE\" graphMarkerY=\"NOPE\" version_gtet=\"24\" version_lt=\"28,09\""
        " offsetY=\"-3\" sectionLabel_col_count=\"2\" seperator_height=\"4\" disabledText=\"Off\""
        " dynamicParamInfo=\"yes\" text=\"ignored\"/>"
        "<EditorControl type=\"knob\" parameterName=\"DISTORT_EQ1\" parameterOffset=\"3\" dynamicParamId=\"true\""
        " knobDirection=\"bipolar\" message=\"MESSAGE_OTHER\"/>"
        "<EditorControl type=\"knob\" parameterName=\"DISTORT_EQ1\" knobDirection=\"sideways\"/>"
        "<EditorControl type=\"labelAttributed\" text=\"Hello\" width=\"120\" height=\"18\"/>"
        "<EditorControl type=\"knob\" effectName=\"ID_REVERB1\" parameterName=\"REVERB_TIME\" lock=\"REVERB_HOLD\"/>"
        "<EditorControl type=\"knob\" effectName=\"ID_NOPE\" parameterName=\"DISTORT_BASS\"/>")));

    auto* page = firstPage (*model, BlockType::amp);
    ASSERT_NE (page, nullptr);
    ASSERT_EQ (page->pageControls.size(), 6);

    const auto& a = k3 (page->pageControls[0]);
    EXPECT_EQ (a.name, "Gain\nStage");
    EXPECT_EQ (a.longName, "Input Gain");
    EXPECT_EQ (a.kind, EditorControlKind::knob);
    EXPECT_TRUE (a.hasParameter);
    EXPECT_EQ (a.parameterId, 1);
    EXPECT_EQ (a.knobDirection, -1);
    EXPECT_EQ (a.parameterOffset, 0);
    EXPECT_TRUE (a.hasControllingParam);
    EXPECT_EQ (a.controllingParamId, paramId (10, "DISTORT_FBTYPE"));
    EXPECT_EQ (a.controllingValues, juce::Array<uint16_t> ({ 1, 0, 3 }));
    EXPECT_EQ (a.controllingTexts, juce::StringArray ({ "A", " b" }));
    EXPECT_EQ (a.lockParamIds, juce::Array<uint16_t> ({ 40, 39 }));
    EXPECT_EQ (a.graphIndexes, juce::Array<int32_t> ({ 2, 0, 2 }));
    EXPECT_FLOAT_EQ (a.minDb, -40.5f);
    EXPECT_FLOAT_EQ (a.maxDb, 10.0f);
    EXPECT_EQ (a.markerColour, 0xff102030u);
    EXPECT_TRUE (a.hasLabelColour);
    EXPECT_EQ (a.labelColour, 0x80ffffffu);
    EXPECT_EQ (a.messageId, EditorControlMessage::toggle);
    EXPECT_TRUE (a.hasSecondaryParam);
    EXPECT_EQ (a.secondaryParamId, 2);
    EXPECT_TRUE (a.hasModifierParameter);
    EXPECT_EQ (a.modifierParameterId, 3);
    EXPECT_EQ (a.markerXParamId, 4);
    EXPECT_EQ (a.markerYParamId, EditorControl::noParam);
    EXPECT_TRUE (a.appliesTo (24, 0));
    EXPECT_FALSE (a.appliesTo (28, 9));
    EXPECT_FALSE (a.hasOffsetX);
    EXPECT_TRUE (a.hasOffsetY);
    EXPECT_EQ (a.offsetY, -3);
    EXPECT_EQ (a.sectionLabelColCount, 2);
    EXPECT_EQ (a.separatorHeight, 4);
    EXPECT_EQ (a.disabledText, "Off");
    EXPECT_TRUE (a.dynamicParamInfo);
    EXPECT_FALSE (a.hasDynamicParamId);
    EXPECT_TRUE (a.attributedLabel.text.isEmpty()); // read only for "labelAttributed"

    const auto& b = k3 (page->pageControls[1]);
    EXPECT_EQ (b.parameterOffset, 3);
    EXPECT_TRUE (b.hasDynamicParamId);
    EXPECT_EQ (b.dynamicParamId, 55 + 3);
    EXPECT_EQ (b.knobDirection, 1);
    EXPECT_EQ (b.messageId, -1);
    EXPECT_EQ (b.markerXParamId, EditorControl::noParam);
    EXPECT_FALSE (b.hasLabelColour);
    EXPECT_EQ (k3 (page->pageControls[2]).knobDirection, 0);

    const auto& label = k3 (page->pageControls[3]);
    EXPECT_EQ (label.attributedLabel.text, "Hello");
    EXPECT_EQ (label.attributedLabel.width, 120);
    EXPECT_EQ (label.attributedLabel.height, 18);
    EXPECT_EQ (label.attributedLabel.index, -1);

    // A control's effect resolves its names in that effect's block type.
    const auto& reverb = k3 (page->pageControls[4]);
    EXPECT_TRUE (reverb.hasEffect);
    EXPECT_EQ (reverb.effectId, 66);
    EXPECT_EQ (reverb.parameterId, 1);
    EXPECT_EQ (reverb.lockParamIds, juce::Array<uint16_t> ({ 44 }));

    // An unknown effect keeps the block type in force.
    const auto& unknownEffect = k3 (page->pageControls[5]);
    EXPECT_FALSE (unknownEffect.hasEffect);
    EXPECT_EQ (unknownEffect.parameterId, 2);
}

TEST (LayoutParser, PagesReadTheirAttributesAndChildren)
{
    auto model = makeModel();
    ASSERT_TRUE (parseInto (*model, document (
        "<EditorControls name=\"Global\"><EffectVariants><EffectVariant name=\"V\" value=\"3,1,3,,2\" version_lt=\"20\">"
        + knob ("name=\"variant control\" parameterName=\"GLOBAL_TUNINGREF\"") +
        "<Page name=\"First\" layout=\"LAYOUT_MIXER0\" typeContains=\"Plex\" graphIndex=\"3\" show_block_library=\"no\""
        " parameterName=\"GLOBAL_EQ1_TYPE\" value=\"0 1,1\" version_gtet=\"12,06\">"
        "<Image image=\"bg.png\" placement=\"1,2.5,30,40\" controllingParamName=\"GLOBAL_EQ1_TYPE\" controllingParamValue=\",1\"/>"
        "<Field placement=\"5 6 7 8\" radius=\"2.5\" strokeWidth=\"1\" strokeColor=\"ff262626\" controllingParamName=\"NOPE\" controllingParamValue=\"4\"/>"
        "<Mixer><Row>" + knob ("parameterName=\"GLOBAL_LEVEL1\"") + "</Row></Mixer>"
        "<Mixer><Row>" + knob ("parameterName=\"GLOBAL_LEVEL2\"") + "</Row></Mixer>"
        "</Page>"
        "<Page name=\"Unknown layout\" layout=\"LAYOUT_NOPE\" version_lt=\"1\">" + knob ("parameterName=\"GLOBAL_LEVEL1\"") + "</Page>"
        "<Page name=\"Numbered\" pageNum=\"7\" layout=\"LAYOUT_GEQ\" effectName=\"ID_DISTORT1\" parameterName=\"DISTORT_EQTYPE\">"
        + knob ("parameterName=\"DISTORT_EQ1\"") + "</Page>"
        "<Page name=\"Fourth\" layout=\"LAYOUT_GEQ\"/>"
        "</EffectVariant></EffectVariants></EditorControls>")));

    auto* layout = model->findLayoutForType (BlockType::global);
    ASSERT_NE (layout, nullptr);
    auto* variant = layout->variants.getFirst();
    EXPECT_EQ (variant->values, juce::Array<int32_t> ({ 3, 1, 2 }));
    EXPECT_TRUE (variant->hasUpperBound());
    ASSERT_EQ (variant->variantControls.size(), 1);
    EXPECT_EQ (variant->variantControls[0]->row, 0);
    ASSERT_EQ (variant->getNumPages(), 4);

    const auto& first = *variant->getPage (0);
    EXPECT_EQ (first.pageNumber, 0);
    EXPECT_EQ (first.layoutId, 1);
    EXPECT_EQ (first.typeText, "Plex");
    EXPECT_EQ (first.graphIndex, 3);
    EXPECT_FALSE (first.showBlockLibrary);
    EXPECT_EQ (first.selectorParamId, 8370);
    EXPECT_EQ (first.selectorValues, juce::Array<int16_t> ({ 0, 1 }));
    EXPECT_TRUE (first.hasLowerBound());
    ASSERT_EQ (first.images.size(), 1);
    EXPECT_EQ (first.images[0]->imageName, "bg.png");
    EXPECT_EQ (first.images[0]->placement, juce::Rectangle<float> (1.0f, 2.5f, 30.0f, 40.0f));
    EXPECT_EQ (first.images[0]->controllingValues, juce::Array<uint16_t> ({ 0, 1 }));
    ASSERT_EQ (first.fields.size(), 1);
    EXPECT_EQ (first.fields[0]->placement, juce::Rectangle<float> (5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_FLOAT_EQ (first.fields[0]->cornerRadius, 2.5f);
    EXPECT_EQ (first.fields[0]->strokeColour, 0xff262626u);
    EXPECT_FALSE (first.fields[0]->hasControllingParam);
    EXPECT_TRUE (first.fields[0]->controllingValues.isEmpty());
    ASSERT_EQ (first.mixerControls.size(), 1); // only the first "Mixer" is read
    EXPECT_EQ (first.mixerControls[0]->parameterId, 25);

    // An unknown layout leaves the page as read so far: name and number, nothing else.
    const auto& unknown = *variant->getPage (1);
    EXPECT_EQ (unknown.name, "Unknown layout");
    EXPECT_EQ (unknown.pageNumber, 1);
    EXPECT_EQ (unknown.layoutId, 0);
    EXPECT_TRUE (unknown.pageControls.isEmpty());
    EXPECT_EQ (unknown.flags, 0u);

    // A page's effect resolves its names in that effect's block type.
    const auto& numbered = *variant->getPage (2);
    EXPECT_EQ (numbered.pageNumber, 7);
    EXPECT_EQ (numbered.effectId, 58);
    EXPECT_EQ (numbered.selectorParamId, 92);
    EXPECT_TRUE (numbered.showBlockLibrary);
    ASSERT_EQ (numbered.pageControls.size(), 1);
    EXPECT_EQ (numbered.pageControls[0]->parameterId, 55);

    EXPECT_EQ (variant->getPage (3)->pageNumber, 3);
}

TEST (LayoutParser, BlockTypesSharingANameShareOneLayoutAcrossDocuments)
{
    auto model = makeModel();
    const auto inputPage = [] (const char* variantName)
    {
        return "<EditorControls name=\"Input\" parameters=\"INPUT_TYPE; INPUT_MODE NOPE,INPUT_TYPE\"><EffectVariants>"
               "<EffectVariant name=\"" + juce::String (variantName) + "\"><Page name=\"P\" layout=\"LAYOUT_MIXER0\">"
               + knob ("parameterName=\"INPUT_LEVEL\"") + "</Page></EffectVariant></EffectVariants></EditorControls>";
    };

    ASSERT_TRUE (parseInto (*model, document (inputPage ("First") + "<EditorControls name=\"NoSuchBlock\"/>")));
    ASSERT_TRUE (parseInto (*model, document (inputPage ("Second") + inputPage ("second"))));

    auto* layout = model->findLayoutForType (42);
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layout->blockType, 42);
    EXPECT_EQ (layout->name, "Input");
    for (int type : { 43, 44, 45 })
        EXPECT_EQ (model->findLayoutForType (type), layout) << type;
    EXPECT_EQ (model->findLayoutForType (41), nullptr); // "Input1/Instr" is its own name
    EXPECT_EQ (model->getNumLayouts(), 1);

    // Later documents add variants; a repeated name (any case) is discarded.
    ASSERT_EQ (layout->variants.size(), 2);
    EXPECT_EQ (layout->variants[1]->getName(), "Second");
    EXPECT_EQ (layout->listedParameters, juce::Array<int16_t> ({ 7, 9, 7, 7, 9, 7, 7, 9, 7 }));
    EXPECT_TRUE (layout->isListedParameter (9));
    EXPECT_FALSE (layout->isListedParameter (5));

    // Queries by effect go through the effect's block type: Input 3 is type 44.
    EXPECT_EQ (model->findVariantForEffect (39, 0, 20, 0), layout->variants[0]);
    EXPECT_EQ (model->findVariantByNameForEffect (39, "SECOND"), layout->variants[1]);
    EXPECT_EQ (model->findVariantByNameForEffect (39, "Third"), layout->variants[0]);
    EXPECT_EQ (model->findVariantForEffect (66, 0, 20, 0), nullptr);
    EXPECT_EQ (model->findVariantByNameForEffect (66, "First"), nullptr);
}

TEST (LayoutParser, ModifierAssignmentsResolveTypeAndParameter)
{
    auto model = makeModel();
    ASSERT_TRUE (parseInto (*model, document ({},
        "<ModifierAssignment>"
        "<EffectParameter id=\"Amp\" name=\"DISTORT_DRIVE\"/><EffectParameter id=\"Amp\" name=\"DISTORT_DRIVE\"/>"
        "<EffectParameter id=\"Nope\" name=\"DISTORT_DRIVE\"/><EffectParameter id=\"Reverb\" name=\"DISTORT_DRIVE\"/>"
        "<EffectParameter id=\"Input\" name=\"INPUT_LEVEL\"/>"
        "</ModifierAssignment><ModifierAssignment><EffectParameter id=\"Cab\" name=\"CABINET_LEVEL\"/></ModifierAssignment>")));

    EXPECT_EQ (model->getModifierAssignments().size(), 2);
    EXPECT_TRUE (model->isModifierAssigned (10, 1));
    EXPECT_TRUE (model->isModifierAssigned (42, 5));
    EXPECT_FALSE (model->isModifierAssigned (12, 1));
    EXPECT_FALSE (model->isModifierAssigned (11, 28)); // only the first element is read
}

TEST (LayoutModel, NameLookupsTakeTheFirstExactMatch)
{
    auto model = makeModel();
    EXPECT_EQ (model->getBlockTypeNames().size(), 60u);
    EXPECT_EQ (model->getEffectIdNames().size(), 211u);
    EXPECT_EQ (model->getLayoutNames().size(), 14u);
    EXPECT_EQ (EffectLayoutManager::lookupIdOfName (model->getBlockTypeNames(), "Output"), 46);
    EXPECT_EQ (EffectLayoutManager::lookupIdOfName (model->getBlockTypeNames(), "output"), -1);
    EXPECT_EQ (EffectLayoutManager::lookupNameOfId (model->getBlockTypeNames(), 48), "Output");
    EXPECT_EQ (EffectLayoutManager::lookupNameOfId (model->getLayoutNames(), 99), "");
    EXPECT_EQ (model->getBlockTypeOfEffect (1030), 6);
    EXPECT_EQ (model->getParamIdByName (0, "DISTORT_DRIVE"), 666);
}

TEST (LayoutModel, PageLayoutsAreKeptOncePerLayoutId)
{
    K3EffectLayoutManager model;
    auto* first = new K3PageLayout();
    first->layoutId = 3;
    EXPECT_TRUE (model.addPageLayout (first));

    std::unique_ptr<K3PageLayout> second (new K3PageLayout());
    second->layoutId = 3;
    EXPECT_FALSE (model.addPageLayout (second.get()));
    EXPECT_FALSE (model.addPageLayout (nullptr));
    EXPECT_EQ (model.findPageLayout (3), first);
    EXPECT_EQ (model.findPageLayout (4), nullptr);
    EXPECT_EQ (first->reservedFlag, 1);
}

TEST (LayoutModel, ParameterLabelsComeFromTheVariantsAdmittedPages)
{
    auto model = makeModel();
    ASSERT_TRUE (parseInto (*model, document (
        "<EditorControls name=\"Delay\"><EffectVariants>"
        "<EffectVariant name=\"Plain\"><Page name=\"Old\" layout=\"LAYOUT_MIXER3\" version_lt=\"20\">"
        + knob ("name=\"Old&#10;Time\" parameterName=\"DELAY_TIME\"") + "</Page>"
        "<Page name=\"New\" layout=\"LAYOUT_MIXER3\">"
        "<Parameters><Row>" + knob ("name=\"Feed\" nameLong=\"Feedback Amount\" parameterName=\"DELAY_FEED\"")
        + knob ("name=\"Time\" parameterName=\"DELAY_TIME\"") + "</Row></Parameters>"
        "<Mixer><Row>" + knob ("name=\"Mix\" parameterName=\"DELAY_MIX\"") + "</Row></Mixer></Page></EffectVariant>"
        "<EffectVariant name=\"Tape\"><Page name=\"T\" layout=\"LAYOUT_MIXER3\">"
        + knob ("name=\"Tape Time\" parameterName=\"DELAY_TIME\"") + "</Page></EffectVariant>"
        "</EffectVariants></EditorControls>")));

    const uint16_t delay2 = 71;
    juce::String label = "untouched";
    EXPECT_TRUE (model->findParamLabel (delay2, 2, "Plain", 19, 0, false, label));
    EXPECT_EQ (label, "Old\nTime");
    EXPECT_TRUE (model->findParamLabel (delay2, 2, "Plain", 20 | 0x40, 0, false, label)); // beta bit ignored
    EXPECT_EQ (label, "Time");
    EXPECT_TRUE (model->findParamLabel (delay2, 2, "tape", 20, 0, false, label));
    EXPECT_EQ (label, "Tape Time");
    EXPECT_TRUE (model->findParamLabel (delay2, 2, "Digital", 20, 0, false, label)); // unknown: the first variant
    EXPECT_EQ (label, "Time");
    EXPECT_TRUE (model->findParamLabel (delay2, 4, {}, 20, 0, true, label));
    EXPECT_EQ (label, "Feedback Amount");
    EXPECT_TRUE (model->findParamLabel (delay2, 17, {}, 20, 0, true, label)); // mixer list, no long name
    EXPECT_EQ (label, "Mix");

    label = "untouched";
    EXPECT_FALSE (model->findParamLabel (delay2, 9, {}, 20, 0, false, label));
    EXPECT_FALSE (model->findParamLabel (66, 2, {}, 20, 0, false, label));
    EXPECT_EQ (label, "untouched");
}
} // namespace layoutparsertest
