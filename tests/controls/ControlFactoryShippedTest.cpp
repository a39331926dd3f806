// The control factory with the editor's own skin and layout documents: every
// control of every page is made, and a page of controls is drawn.

#include "ControlFactoryFixture.h"

#include "base/GlobalConfiguration.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3RotaryKnob.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "model/LayoutDocuments.h"
#include "platform/UserPrompts.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace controlfactoryshippedtest
{
using namespace controltest;

namespace
{
// The five documents of the editor's archive, as start-up loads them.
std::unique_ptr<K3EffectLayoutManager> loadShippedLayouts()
{
    auto model = std::make_unique<K3EffectLayoutManager>();
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    auto archive = EmbeddedArchives::openAppArchive();
    EXPECT_NE (archive, nullptr);
    if (archive != nullptr)
    {
        EXPECT_EQ (LayoutDocuments::loadInto (*model, *archive), 5);
    }
    EXPECT_TRUE (prompts.getShownTexts().isEmpty());
    return model;
}

// Every control of a page with the section it stands in.
void forEachControl (const EffectPage& page, const std::function<void (const EditorControl&, bool inMixer)>& visit)
{
    for (auto* control : page.pageControls)
        visit (*control, false);
    for (auto* control : page.parameterControls)
        visit (*control, false);
    for (auto* control : page.mixerControls)
        visit (*control, true);
    for (auto* table : page.tables)
        for (auto* control : table->controls)
            visit (*control, false);
}

// Every control of every page of the documents, with the first effect id of
// its layout's block type, the section it stands in and where it stands.
void forEachShippedControl (const K3EffectLayoutManager& layouts,
                            const std::function<void (juce::uint16 effectId, const EditorControl&, bool inMixer,
                                                      const juce::String& where)>& visit)
{
    for (int i = 0; i < layouts.getNumLayouts(); ++i)
    {
        const auto* layout = layouts.getLayout (i);
        const auto effectId = (juce::uint16) juce::jmax (0, getFirstEffectIdOfType (layout->blockType));
        for (const auto* variant : layout->variants)
            for (int p = 0; p < variant->getNumPages(); ++p)
                forEachControl (*variant->getPage (p), [&] (const EditorControl& control, bool inMixer) {
                    visit (effectId, control, inMixer,
                           layout->name + "/" + variant->getName() + "/" + variant->getPage (p)->name + ": "
                               + control.name.replace ("\n", " ") + " (kind " + juce::String (control.kind) + ")");
                });
    }
}

// The model player's kinds come from their own subsystem's registry.
bool isModelPlayerKind (int kind)
{
    return kind == 64 || kind == 79 || kind == EditorControlKind::textNamNote;
}

class ControlFactoryShippedTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        factory = std::make_unique<ScriptedControlFactory> (&widgettest::shippedSkin(), nullptr, &settings);
        factory->readGenericControls (&widgettest::shippedSkin());
    }

    K3GlobalConfiguration settings;
    std::unique_ptr<ScriptedControlFactory> factory;
};
}

TEST_F (ControlFactoryShippedTest, EveryControlOfEveryShippedPageIsMadeWithASize)
{
    const auto layouts = loadShippedLayouts();
    const auto pageLayoutRecord = pageLayout();
    int made = 0, skipped = 0;
    juce::StringArray failures;

    forEachShippedControl (*layouts, [&] (juce::uint16 effectId, const EditorControl& control, bool inMixer,
                                          const juce::String& where) {
        if (control.kind == EditorControlKind::spacer || isModelPlayerKind (control.kind))
        {
            ++skipped;
            return;
        }
        const auto result = factory->make (effectId, &control, pageLayoutRecord.get(), inMixer);
        if (! result)
            failures.add ("none for " + where);
        else if (result.component->getWidth() <= 0 || result.component->getHeight() <= 0)
            failures.add ("no size for " + where);
        else
            ++made;
    });

    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");
    EXPECT_GT (made, 3000);
    EXPECT_GT (skipped, 0) << "the documents hold spacers";
}

// Start-up arms the reading: the labels at once, the rest when the first
// control is made. Every shipped control then comes out as from a factory
// that read everything at once.
TEST_F (ControlFactoryShippedTest, AnArmedReadingMakesEveryShippedControlAsAReadingAtOnce)
{
    ScriptedControlFactory armed (&widgettest::shippedSkin(), nullptr, &settings);
    armed.readGenericControlsOnFirstUse (&widgettest::shippedSkin());

    // The page tabs' and menu arrow's records are there before anything else is asked.
    EXPECT_TRUE (armed.getPageLabelRecord().loaded);
    EXPECT_EQ (armed.getPageLabelRecord().bounds, factory->getPageLabelRecord().bounds);
    EXPECT_EQ (armed.getMenuArrowRecord().bounds, factory->getMenuArrowRecord().bounds);

    const auto layouts = loadShippedLayouts();
    const auto pageLayoutRecord = pageLayout();
    int compared = 0;
    juce::StringArray differences;
    forEachShippedControl (*layouts, [&] (juce::uint16 effectId, const EditorControl& control, bool inMixer,
                                          const juce::String& where) {
        if (control.kind == EditorControlKind::spacer || isModelPlayerKind (control.kind))
            return;
        const auto once = factory->make (effectId, &control, pageLayoutRecord.get(), inMixer);
        const auto later = armed.make (effectId, &control, pageLayoutRecord.get(), inMixer);
        if (! once || ! later)
        {
            if (static_cast<bool> (once) != static_cast<bool> (later))
                differences.add ("made by one factory only: " + where);
            return;
        }
        ++compared;
        if (once.component->getBounds() != later.component->getBounds()
            || once.component->getNumChildComponents() != later.component->getNumChildComponents())
            differences.add (where);
    });
    EXPECT_TRUE (differences.isEmpty()) << differences.joinIntoString ("\n");
    EXPECT_GT (compared, 3000);

    // The reading is done: a second call changes nothing.
    armed.readPendingGenericControls();
    EXPECT_EQ (armed.getKnobRecord (2)->bounds, factory->getKnobRecord (2)->bounds);
}

TEST_F (ControlFactoryShippedTest, TheShippedSkinHasAWidgetForEveryRecordOfTheFactory)
{
    const auto* section = widgettest::shippedSkin().getRootElement()->getChildByName ("GenericControls");
    ASSERT_NE (section, nullptr);
    juce::StringArray names;
    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
        names.add (widget->getStringAttribute ("name"));

    for (const auto* row = editorControlKindTable; row->id != -1; ++row)
    {
        const juce::String name (row->name);
        if (name == "spacer" || name == "btnKillDry")
            continue;
        int count = 0;
        for (const auto& n : names)
            count += n == name ? 1 : 0;
        EXPECT_LE (count, 1) << name << " stands twice";
        EXPECT_TRUE (names.contains (name)) << name.toStdString();
    }
    for (const auto* name : { "labelPage", "labelMenuArrow", "dropdown1mhz" })
        EXPECT_TRUE (names.contains (name)) << name;
    EXPECT_LT (names.indexOf ("dropdown1"), names.indexOf ("dropdown1mhz"));

    // The records the creators refuse when unread are read.
    for (int kind = 2; kind <= 10; ++kind)
        EXPECT_TRUE (factory->getKnobRecord (kind)->loaded) << kind;
    for (int kind : { 11, 12, 13, 15 })
        EXPECT_TRUE (factory->getFaderRecord (kind)->loaded) << kind;
    for (int kind = 28; kind <= 30; ++kind)
        EXPECT_TRUE (factory->getPaintedButtonRecord (kind)->loaded) << kind;
    for (int kind = 31; kind <= 34; ++kind)
        EXPECT_TRUE (factory->getK3PaintedButtonRecord (kind)->loaded) << kind;
    EXPECT_TRUE (factory->getLabelRecord (EditorControlKind::labelCabName)->loaded);
    EXPECT_FALSE (factory->getPageLabelRecord().bounds.isEmpty());
}

TEST_F (ControlFactoryShippedTest, ACompressorPageDrawsItsKnobsDropDownAndBypass)
{
    const auto layouts = loadShippedLayouts();
    const auto* layout = layouts->getLayout (0);
    for (int i = 0; i < layouts->getNumLayouts(); ++i)
        if (layouts->getLayout (i)->blockType == BlockType::compressor)
            layout = layouts->getLayout (i);
    ASSERT_EQ (layout->blockType, BlockType::compressor);
    ASSERT_FALSE (layout->variants.isEmpty());
    const auto* page = layout->variants[0]->getPage (0);
    ASSERT_NE (page, nullptr);

    factory->listsGiven = true;
    factory->itemLabels = { "1", "2" };
    factory->itemNames = { "Studio", "Vintage" };
    factory->itemValues = { 0, 1 };
    factory->itemFlags = { 0, 0 };

    const auto effectId = (juce::uint16) getFirstEffectIdOfType (BlockType::compressor);
    const auto layoutRecord = pageLayout();
    layoutRecord->parametersX = 20;
    layoutRecord->parametersY = 40;
    layoutRecord->mixerX = 980;
    layoutRecord->mixerY = 40;
    layoutRecord->bypassButtonPosition = { 1180, 8 };
    layoutRecord->ignoreSceneButtonPosition = { 1060, 8 };

    juce::Component pageComponent;
    pageComponent.setSize (1280, 414);
    juce::OwnedArray<juce::Component> controls;
    K3RotaryKnob* knob = nullptr;
    K3DropDownCtrl* dropDown = nullptr;
    K3PaintedButton* bypass = nullptr;

    forEachControl (*page, [&] (const EditorControl& control, bool inMixer) {
        auto result = factory->make (effectId, &control, layoutRecord.get(), inMixer);
        if (! result)
            return;
        result.binding->setValueText ("5.0");
        if (auto* k = result.as<K3RotaryKnob>())
        {
            k->setValueAndText (0.6f, "6.0 dB");
            if (knob == nullptr)
                knob = k;
        }
        if (auto* d = result.as<K3DropDownCtrl>(); d != nullptr && dropDown == nullptr)
            dropDown = d;
        if (auto* b = result.as<K3PaintedButton>(); b != nullptr && control.kind == EditorControlKind::btnBypass)
            bypass = b;
        pageComponent.addAndMakeVisible (*result.component);
        controls.add (result.component.release());
    });
    ASSERT_NE (knob, nullptr);
    ASSERT_NE (dropDown, nullptr);
    ASSERT_NE (bypass, nullptr);

    const auto shot = testsupport::takeSnapshot (pageComponent, "control-factory-compressor-page", testsupport::darkBackground);

    // The knob's value arc in the accent colour, somewhere round its centre.
    const auto knobArea = knob->getBounds();
    EXPECT_GT (shot.countPixels (knobArea, juce::Colour (0xff4fa3ff), 40), 20) << "the knob's value arc";
    // The drop-down's box in the field colour, its first item's name shown.
    const auto box = dropDown->getBounds().withTrimmedTop (dropDown->getHeight() / 2);
    EXPECT_GT (shot.countPixels (box, juce::Colour (0xff34363c), 8), 100) << "the drop-down box";
    EXPECT_EQ (dropDown->getSelectedIndex(), 0);
    // The bypass button at its page position, painted in its well colour.
    EXPECT_EQ (bypass->getPosition(), juce::Point<int> (1180, 8));
    EXPECT_GT (shot.countPixels (bypass->getBounds(), juce::Colour (0xff34363c), 8), 100) << "the bypass button";
}

TEST_F (ControlFactoryShippedTest, AGalleryOfKindsFromTheShippedSkinLooksFinished)
{
    // One control of each kind the shipped skin styles, laid out in rows.
    juce::Component gallery;
    gallery.setSize (1880, 2600);
    juce::OwnedArray<juce::Component> controls;
    int x = 10, y = 10, rowHeight = 0;

    for (const auto* row = editorControlKindTable; row->id != -1; ++row)
    {
        const int kind = row->id;
        if (kind == EditorControlKind::spacer || isModelPlayerKind (kind) || kind == 114)
            continue;
        auto control = entry (kind, juce::String (row->name).upToFirstOccurrenceOf ("-", false, false), 10);
        control->sectionLabelPixelCount = 200;
        control->separatorHeight = 60;
        control->attributedLabel = { "Attributed [font_color=FFF0A030]label", {}, 200, 40 };
        control->graphIndexes = { 0 };
        auto made = factory->make (0, control.get());
        if (! made)
            continue;
        made.binding->setValueText ("42");
        if (auto* knob = made.as<K3RotaryKnob>())
            knob->setValueAndText (0.7f, "7.0");
        auto& c = *made.component;
        if (x + c.getWidth() > gallery.getWidth() - 10)
        {
            x = 10;
            y += rowHeight + 12;
            rowHeight = 0;
        }
        c.setTopLeftPosition (x, y);
        x += c.getWidth() + 12;
        rowHeight = juce::jmax (rowHeight, c.getHeight());
        gallery.addAndMakeVisible (c);
        controls.add (made.component.release());
    }
    EXPECT_LT (y + rowHeight, gallery.getHeight());
    const auto shot = testsupport::takeSnapshot (gallery, "control-factory-gallery", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels (gallery.getLocalBounds(), juce::Colour (0xff4fa3ff), 40), 500);
}
} // namespace controlfactoryshippedtest
