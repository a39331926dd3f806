#include <gtest/gtest.h>

#include "../controls/ControlFactoryFixture.h"
#include "../widgets/WidgetSkinFixture.h"
#include "editor/EffectEditorContent.h"
#include "model/EditorControlKinds.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "model/LayoutDocuments.h"
#include "platform/EmbeddedArchives.h"
#include "platform/UserPrompts.h"
#include "sim/SimBlockCatalogue.h"
#include "base/SkinValueParsers.h"
#include "base/XmlText.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blocklayoutpagestest
{
// The shipped layout documents, read through the real layout model, against
// the block types the simulated unit offers: every page the block editor can
// show for a type, a variant and a firmware must be usable. Its controls show
// parameters the unit defines, in widgets that fit their kind (lists in
// drop-downs, switches in toggles or buttons); it carries the bypass button
// and the mixer where the type has them; its controls do not share cells of
// the page grid or the mixer grid and stay inside them; their rectangles, as
// the control factory makes them with the editor's skin, neither overlap nor
// leave the parameter or mixer field; and the tabs stay within the ten the
// editor shows.
namespace
{
// The page grid: columns and rows of parameter cells, and of mixer cells.
// Pages with a mixer have eight columns, pages without one ten; the
// graphic-equaliser layouts twelve narrow slider columns.
constexpr int parameterColumns = 8;
constexpr int parameterColumnsWithoutMixer = 10;
constexpr int sliderColumns = 12;
constexpr int parameterRows = 3;
constexpr int mixerRows = 3;
// Exactly placed controls stay within the parameter area of the page.
constexpr int areaWidth = 1030;
constexpr int areaHeight = 400;
constexpr int maxTabs = 10;

// What a check finds, once per finding (the same page is checked at many
// firmware versions).
using Findings = std::set<std::string>;

void note (Findings& out, bool ok, const juce::String& text)
{
    if (! ok)
        out.insert (text.toStdString());
}

std::string listed (const Findings& findings)
{
    std::string out;
    for (const auto& f : findings)
        out += f + "\n";
    return out;
}

struct Version
{
    uint32_t major, minor;
    bool operator< (const Version& other) const { return std::tie (major, minor) < std::tie (other.major, other.minor); }
};

juce::String describe (const Version& v) { return juce::String (v.major) + "." + juce::String (v.minor).paddedLeft ('0', 2); }

struct Shipped
{
    std::unique_ptr<K3EffectLayoutManager> model;
    std::set<Version> versions; // every firmware bound the documents name, the one below it, and the unit's own
};

void collectVersions (const juce::XmlElement& element, std::set<Version>& out)
{
    VersionControl range;
    range.readVersionRange (element);
    auto addAround = [&out] (uint32_t major, uint32_t minor)
    {
        out.insert ({ major, minor });
        out.insert (minor > 0 ? Version { major, minor - 1 } : Version { major - 1, 99 });
    };
    if (range.hasLowerBound())
        addAround (range.lowerMajor, range.lowerMinor);
    if (range.hasUpperBound())
        addAround (range.upperMajor, range.upperMinor);
    for (auto* child : element.getChildIterator())
        collectVersions (*child, out);
}

const Shipped& shipped()
{
    static const Shipped documents = []
    {
        Shipped s;
        s.model = std::make_unique<K3EffectLayoutManager>();
        auto archive = EmbeddedArchives::openAppArchive();
        if (archive == nullptr)
            return s;

        ScriptedUserPrompts prompts;
        ScopedUserPrompts scope (prompts);
        LayoutDocuments::loadInto (*s.model, *archive);

        for (const auto* name : LayoutDocuments::documentNames)
        {
            juce::String text;
            if (EmbeddedArchives::readEntryAsText (*archive, name, text))
                if (auto root = parseXmlText (text))
                    collectVersions (*root, s.versions);
        }
        s.versions.insert ({ 33, 0 }); // the simulated unit's firmware
        return s;
    }();
    return documents;
}

bool isDropDown (int kind) { return kind >= 35 && kind <= 64; }
bool isToggleOrButton (int kind) { return kind >= 17 && kind <= 34; }
bool isPageButton (int kind) { return kind >= EditorControlKind::btnBypass && kind <= 34; }
bool isDialogLayout (int layoutId) { return layoutId >= 13; } // the modifier and sequencer dialogs

// Kinds that may carry a page-only identifier: painted buttons, labels and
// readouts.
bool isPageOnlyKind (int kind)
{
    return (kind >= 28 && kind <= 30) || (kind >= 72 && kind <= 78) || (kind >= 103 && kind <= 112) || kind == 114;
}

// Kinds through which a user changes the value (as opposed to labels, meters
// and graphs that only show it).
bool isEditingKind (int kind)
{
    return (kind >= 2 && kind <= 13) || (kind >= 15 && kind <= 64) || (kind >= 103 && kind <= 113 && kind != 110);
}

// Columns a grid-placed control takes: the wide drop-downs two, graphs five,
// a section label its column count.
int columnSpan (const EditorControl& control)
{
    if (control.kind >= 42 && control.kind <= 47)
        return 2;
    if (control.kind >= EditorControlKind::firstGraph && control.kind <= EditorControlKind::lastGraph)
        return 5;
    if (auto* k3 = dynamic_cast<const K3EditorControl*> (&control))
        if (control.kind == EditorControlKind::sectionLabel && k3->sectionLabelColCount > 0)
            return k3->sectionLabelColCount;
    return 1;
}

// Rows a grid-placed control reaches down through: a vertical level meter is
// taller than two rows, the short one taller than one, so a meter starts in
// the first row (the short one in the first or second) to stay inside the
// parameter field.
int rowSpan (const EditorControl& control)
{
    const juce::String kind = editorControlKindTable[control.kind - 1].name;
    if (kind == "meterGainVertShort")
        return 2;
    if (kind.startsWith ("meter") && ! kind.contains ("Horz"))
        return parameterRows;
    return 1;
}

// The mixer columns of a page layout: its name's number (LAYOUT_MIXER2,
// LAYOUT_GEQ_MIXER1 ...), two on the amp's equaliser, none for layouts
// without a mixer.
juce::String layoutName (int layoutId)
{
    for (auto* row = layoutNameTable; row->id != -1; ++row)
        if (row->id == layoutId)
            return row->name;
    return {};
}

int mixerColumns (int layoutId)
{
    const auto name = layoutName (layoutId);
    if (name == "LAYOUT_AMP_GEQ")
        return 2; // the amp's level and balance beside its equaliser
    const auto at = name.indexOf ("MIXER");
    const auto digit = at < 0 ? juce::juce_wchar (0) : name[at + 5];
    return juce::CharacterFunctions::isDigit (digit) ? static_cast<int> (digit - '0') : 0;
}

struct PageContext
{
    const SimBlockType& type;
    const EffectVariant& variant;
    const EffectPage& page;
    Version version;

    juce::String where() const
    {
        return type.displayName + " / " + variant.getName() + " / " + page.name;
    }
};

// Every control of the page that the editor builds at that firmware.
juce::Array<const EditorControl*> controlsOf (const EffectPage& page, Version v, bool mixer)
{
    juce::Array<const EditorControl*> out;
    auto take = [&] (const juce::OwnedArray<EditorControl>& list)
    {
        for (auto* c : list)
            if (c->appliesTo (v.major, v.minor))
                out.add (c);
    };
    if (mixer)
    {
        take (page.mixerControls);
    }
    else
    {
        take (page.pageControls);
        take (page.parameterControls);
        for (auto* table : page.tables)
            take (table->controls);
    }
    return out;
}

const SimBlockType* typeOfControl (const EditorControl& control, const SimBlockType& pageType)
{
    if (! control.hasEffect)
        return &pageType;
    return SimBlockCatalogue::get().findType (getBlockTypeOfEffect (control.effectId));
}

void checkParameters (const PageContext& p, Findings& out)
{
    for (bool mixer : { false, true })
        for (auto* control : controlsOf (p.page, p.version, mixer))
        {
            if (! control->hasParameter || control->parameterId >= 0xFF00)
                continue;

            const auto* type = typeOfControl (*control, p.type);
            const auto what = p.where() + ": " + control->name.replace ("\n", " ");
            if (type == nullptr)
            {
                note (out, false, what + " addresses a block the unit lacks");
                continue;
            }
            if (control->parameterId >= type->paramCount)
            {
                // A page-only identifier: a button, label or readout the page
                // handles itself (pickers, name labels, test buttons).
                note (out, isPageOnlyKind (control->kind),
                      what + " shows parameter " + juce::String (control->parameterId) + ", which "
                          + type->displayName + " does not define");
                continue;
            }

            // As the page's firmware describes it.
            const auto* versioned = type->effectIds.empty() ? nullptr
                                    : SimBlockCatalogue::get().findParam (type->effectIds.front(), control->parameterId,
                                                                          (int) p.version.major, (int) p.version.minor);
            const auto& def = versioned != nullptr ? *versioned : type->params[control->parameterId];
            if (! isEditingKind (control->kind))
                continue;
            const juce::String shownAs = editorControlKindTable[control->kind - 1].name;
            if (def.kind == SimParamKind::list)
                note (out, isDropDown (control->kind), what + ": list " + def.name() + " shown as " + shownAs);
            if (def.kind == SimParamKind::onOff)
                note (out, isToggleOrButton (control->kind), what + ": switch " + def.name() + " shown as " + shownAs);
            // A drop-down has items only for a list, a switch or whole numbers.
            if (isDropDown (control->kind))
                note (out, def.isDiscrete(), what + ": continuous " + def.name() + " shown as " + shownAs);
        }
}

bool showsParameter (const juce::Array<const EditorControl*>& controls, int paramId)
{
    for (auto* c : controls)
        if (c->hasParameter && ! c->hasEffect && c->parameterId == paramId)
            return true;
    return false;
}

void checkBypassAndMixer (const PageContext& p, bool firstPage, Findings& out)
{
    if (isDialogLayout (p.page.layoutId))
        return;

    const auto page = controlsOf (p.page, p.version, false);
    const auto mixer = controlsOf (p.page, p.version, true);

    if (p.type.bypassParam >= 0)
    {
        bool found = false;
        for (auto* c : page)
            found |= c->kind == EditorControlKind::btnBypass && c->parameterId == p.type.bypassParam;
        note (out, found, p.where() + ": no bypass button");
    }

    // The mixer: the mix and level of the block on every page, its bypass
    // mode and global mix at least on the first.
    juce::Array<int> everyPage, firstOnly;
    if (p.type.mixParam >= 0)
        everyPage.add (p.type.mixParam);
    for (const auto& def : p.type.params)
        if (def.symbol != nullptr && juce::String (def.symbol).fromFirstOccurrenceOf ("_", false, false) == "LEVEL")
            everyPage.add (def.id);
    if (p.type.bypassModeParam >= 0)
        firstOnly.add (p.type.bypassModeParam);
    if (p.type.globalMixParam >= 0)
        firstOnly.add (p.type.globalMixParam);

    for (auto id : everyPage)
        note (out, showsParameter (mixer, id), p.where() + ": mixer lacks " + p.type.params[static_cast<size_t> (id)].name());
    if (firstPage)
        for (auto id : firstOnly)
            note (out, showsParameter (mixer, id) || showsParameter (page, id),
                  p.where() + ": first page lacks " + p.type.params[static_cast<size_t> (id)].name());
}

int parameterColumnsOf (int layoutId)
{
    if (layoutName (layoutId).contains ("GEQ"))
        return sliderColumns;
    return mixerColumns (layoutId) == 0 ? parameterColumnsWithoutMixer : parameterColumns;
}

// Two controls may share a cell when one controlling parameter shows only
// one of them at a time.
bool exclusive (const EditorControl& a, const EditorControl& b)
{
    if (! a.hasControllingParam || ! b.hasControllingParam || a.controllingParamId != b.controllingParamId)
        return false;
    if (a.controllingValues.isEmpty() || b.controllingValues.isEmpty())
        return false;
    for (auto v : a.controllingValues)
        if (b.controllingValues.contains (v))
            return false;
    return true;
}

void checkPlacement (const PageContext& p, Findings& out)
{
    const bool dialog = isDialogLayout (p.page.layoutId);
    const int mixerWidth = mixerColumns (p.page.layoutId);
    const int columns = parameterColumnsOf (p.page.layoutId);

    for (bool inMixer : { false, true })
    {
        std::map<std::pair<int, int>, const EditorControl*> cells;
        std::map<std::pair<int, int>, juce::String> points;
        std::set<int> buttons;

        for (auto* c : controlsOf (p.page, p.version, inMixer))
        {
            if (c->kind == EditorControlKind::spacer)
                continue;
            const juce::String what = p.where() + ": " + c->name.replace ("\n", " ") + " ("
                                      + editorControlKindTable[c->kind - 1].name + ")";

            if (c->hasPosition)
            {
                note (out, dialog || (juce::isPositiveAndBelow (c->x, areaWidth) && juce::isPositiveAndBelow (c->y, areaHeight)),
                      what + " at " + juce::String (c->x) + "," + juce::String (c->y) + " lies outside the page");
                const auto [it, added] = points.insert ({ { c->x, c->y }, what });
                note (out, added, what + " stands on " + it->second);
                continue;
            }
            if (! inMixer && isPageButton (c->kind))
            {
                note (out, buttons.insert (c->kind).second, what + " twice");
                continue;
            }

            if (! dialog && inMixer)
            {
                note (out, c->column < mixerWidth, what + " lies outside the mixer");
                note (out, c->row < mixerRows, what + " lies below the mixer");
            }
            if (! dialog && ! inMixer)
            {
                note (out, c->column + columnSpan (*c) <= columns, what + " lies right of the page");
                note (out, c->row < parameterRows, what + " lies below the page");
                note (out, c->row >= parameterRows || c->row + rowSpan (*c) <= parameterRows,
                      what + " in row " + juce::String (c->row) + " runs out of the field");
            }

            const int rows = inMixer ? 1 : rowSpan (*c);
            for (int row = c->row; row < c->row + rows; ++row)
                for (int col = c->column; col < c->column + (inMixer ? 1 : columnSpan (*c)); ++col)
                {
                    const auto [it, added] = cells.insert ({ { row, col }, c });
                    note (out, added || exclusive (*c, *it->second),
                          what + " shares row " + juce::String (row) + " column " + juce::String (col) + " with "
                              + it->second->name.replace ("\n", " "));
                }
        }

        if (inMixer && ! dialog && mixerWidth == 0)
            note (out, cells.empty(), p.where() + ": mixer controls on a page without a mixer");
    }
}

// The rectangles the controls take on the page: each control as the factory
// makes it with the editor's own skin (its real size from "GenericControls")
// and places it on the page layout the editor reads from "PageLayouts". In
// the parameter field, the parameter rows stay left of the mixer divider and
// the mixer and the page's buttons right of it (pages without a mixer use
// the whole field); no two controls overlap unless one controlling
// parameter shows only one of them at a time.
class PageGeometry
{
public:
    PageGeometry()
        : factory (&widgettest::shippedSkin())
    {
        factory.readGenericControls (&widgettest::shippedSkin());
        const auto* root = widgettest::shippedSkin().getRootElement();
        if (const auto* section = root != nullptr ? root->getChildByName ("PageLayouts") : nullptr)
            for (const auto* element : section->getChildWithTagNameIterator ("PageLayout"))
                if (auto record = EffectEditorContent::readPageLayout (&widgettest::shippedSkin(), shipped().model.get(), element))
                    pageLayouts[record->layoutId] = std::move (record);

        // The divider stands at its own x plus the layout's mixer origin, in
        // the editor's coordinates; the controls count from the field's
        // top left.
        juce::Rectangle<float> fill, divider;
        if (const auto* widget = widgettest::shippedWidget ("EffectEditorSkin", "param_field_fill"))
            fill = parseSkinRectangle (widget->getStringAttribute ("bounds"));
        if (const auto* widget = widgettest::shippedWidget ("EffectEditorSkin", "mixerDivider"))
            divider = parseSkinRectangle (widget->getStringAttribute ("bounds"));
        field = fill.getSmallestIntegerContainer().withZeroOrigin();
        dividerOffset = juce::roundToInt (divider.getX() - fill.getX());
    }

    const K3PageLayout* layoutOf (int layoutId) const
    {
        const auto found = pageLayouts.find (layoutId);
        return found == pageLayouts.end() ? nullptr : found->second.get();
    }

    // Where the page's control lands (empty when the factory makes none).
    juce::Rectangle<int> rectangleOf (const EditorControl& control, int blockType, int layoutId, bool inMixer)
    {
        const auto key = std::make_tuple (&control, layoutId, inMixer);
        if (const auto found = made.find (key); found != made.end())
            return found->second;
        const auto effectId = (juce::uint16) juce::jmax (0, getFirstEffectIdOfType (blockType));
        const auto result = factory.make (effectId, &control, layoutOf (layoutId), inMixer);
        const auto bounds = result ? result.component->getBounds() : juce::Rectangle<int>();
        made[key] = bounds;
        return bounds;
    }

    // The part of the field a control of the section must stay in.
    juce::Rectangle<int> regionOf (int layoutId, bool mixerSide) const
    {
        const auto* layout = layoutOf (layoutId);
        if (layout == nullptr || layout->mixerX == 0)
            return field;
        const int divider = layout->mixerX + dividerOffset;
        return mixerSide ? field.withLeft (divider + 1) : field.withRight (divider);
    }

    juce::Rectangle<int> field;

private:
    controltest::ScriptedControlFactory factory;
    std::map<int, std::unique_ptr<K3PageLayout>> pageLayouts;
    int dividerOffset = 0;
    std::map<std::tuple<const EditorControl*, int, bool>, juce::Rectangle<int>> made;
};

PageGeometry& pageGeometry()
{
    static PageGeometry geometry;
    return geometry;
}

juce::String describe (const juce::Rectangle<int>& r)
{
    return juce::String (r.getX()) + "," + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + "x"
           + juce::String (r.getHeight());
}

// The pixels a rectangle of the page covers in the window at a scale: the
// editor draws itself scaled as a whole, so a control's rectangle scales
// about the field's origin and takes every pixel it touches.
juce::Rectangle<int> pixelsAt (const juce::Rectangle<int>& r, float scale)
{
    if (scale == 1.0f)
        return r;
    return (r.toFloat() * scale).getSmallestIntegerContainer();
}

void checkRectangles (const PageContext& p, PageGeometry& geometry, Findings& out, float scale = 1.0f)
{
    const juce::String atScale = scale == 1.0f ? juce::String() : " at scale " + juce::String (scale, 1);
    struct Placed
    {
        const EditorControl* control;
        juce::Rectangle<int> bounds;
        juce::String what;
    };
    std::vector<Placed> placed;
    const bool dialog = isDialogLayout (p.page.layoutId);
    note (out, dialog || geometry.layoutOf (p.page.layoutId) != nullptr, p.where() + ": no page layout in the skin");

    for (bool inMixer : { false, true })
        for (auto* c : controlsOf (p.page, p.version, inMixer))
        {
            if (c->kind == EditorControlKind::spacer)
                continue;
            const auto bounds = pixelsAt (geometry.rectangleOf (*c, p.type.type, p.page.layoutId, inMixer), scale);
            if (bounds.isEmpty())
                continue;
            const juce::String what = c->name.replace ("\n", " ") + " (" + editorControlKindTable[c->kind - 1].name + ")";
            placed.push_back ({ c, bounds, what });

            if (dialog)
                continue; // a dialog's page has a window of its own
            const bool mixerSide = inMixer || isPageButton (c->kind);
            const auto unscaled = geometry.regionOf (p.page.layoutId, mixerSide);
            const auto region = pixelsAt (unscaled, scale);
            note (out, region.contains (bounds),
                  p.where() + ": " + what + " at " + describe (bounds) + " leaves the "
                      + (mixerSide && unscaled != geometry.field ? "mixer" : "parameter") + " field "
                      + describe (region) + atScale);
        }

    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
        {
            const auto& a = placed[i];
            const auto& b = placed[j];
            const auto common = a.bounds.getIntersection (b.bounds);
            if (common.isEmpty() || exclusive (*a.control, *b.control))
                continue;
            note (out, false, p.where() + ": " + b.what + " at " + describe (b.bounds) + " overlaps " + a.what + " at "
                                  + describe (a.bounds) + " by " + juce::String (common.getWidth()) + "x"
                                  + juce::String (common.getHeight()) + atScale);
        }
}

// The values the type's variant parameter can take on the unit.
int variantValueCount (const SimBlockType& type)
{
    if (type.variantParam < 0)
        return 1;
    const auto& def = type.params[static_cast<size_t> (type.variantParam)];
    return def.kind == SimParamKind::list ? def.valueStrings().size() : 1;
}

// Block types whose values the unit offers but whose settings another
// window edits: the tuner and the performance view have panels of their
// own, the foot-controller blocks their setup dialogs.
bool hasEditorPages (const SimBlockType& type)
{
    return type.type != BlockType::tuner && type.type != BlockType::performance
           && type.type != BlockType::footController && type.type != BlockType::presetPk;
}

// Calls check for every page the editor can show: every offered type, every
// value of its variant parameter, every firmware the documents tell apart.
template <typename Check>
int forEveryShownPage (Findings& out, Check&& check)
{
    const auto& docs = shipped();
    int pages = 0;
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        if (! hasEditorPages (type))
            continue;
        auto* layout = docs.model->findLayoutForType (type.type);
        note (out, layout != nullptr, type.displayName + " has no layout");
        if (layout == nullptr)
            continue;

        for (const auto& version : docs.versions)
        {
            std::set<const EffectVariant*> seen;
            for (int value = 0; value < variantValueCount (type); ++value)
            {
                auto* variant = layout->findVariantForValue (value, version.major, version.minor);
                note (out, variant != nullptr, type.displayName + " value " + juce::String (value) + " has no variant @" + describe (version));
                if (variant == nullptr || ! seen.insert (variant).second)
                    continue;

                bool first = true;
                for (int number = 0; number < maxTabs; ++number)
                {
                    juce::Array<EffectPage*> alternatives;
                    variant->collectPagesNumbered (number, alternatives);
                    for (auto* page : alternatives)
                    {
                        if (! page->appliesTo (version.major, version.minor))
                            continue;
                        check (PageContext { type, *variant, *page, version }, first);
                        ++pages;
                    }
                    if (! alternatives.isEmpty())
                        first = false;
                }
            }
        }
    }
    return pages;
}
}

TEST (BlockLayoutPages, EveryParameterIsOneTheUnitDefinesInAWidgetOfItsKind)
{
    Findings findings;
    const int pages = forEveryShownPage (findings, [&] (const PageContext& p, bool) { checkParameters (p, findings); });
    EXPECT_GT (pages, 300);
    EXPECT_TRUE (findings.empty()) << listed (findings);
}

TEST (BlockLayoutPages, EveryPageCarriesTheBypassButtonAndTheMixer)
{
    Findings findings;
    forEveryShownPage (findings, [&] (const PageContext& p, bool first) { checkBypassAndMixer (p, first, findings); });
    EXPECT_TRUE (findings.empty()) << listed (findings);
}

TEST (BlockLayoutPages, NoTwoControlsShareACellAndAllStayOnThePage)
{
    Findings findings;
    forEveryShownPage (findings, [&] (const PageContext& p, bool) { checkPlacement (p, findings); });
    EXPECT_TRUE (findings.empty()) << listed (findings);
}

TEST (BlockLayoutPages, NoControlOverlapsAnotherOrLeavesItsField)
{
    // At the nominal size and at scale 1.5, where controls that merely touch
    // must not come to share pixels.
    for (float scale : { 1.0f, 1.5f })
    {
        Findings findings;
        forEveryShownPage (findings, [&] (const PageContext& p, bool) { checkRectangles (p, pageGeometry(), findings, scale); });
        EXPECT_TRUE (findings.empty()) << "at scale " << scale << ":\n" << listed (findings);
    }
}

TEST (BlockLayoutPages, EveryTypeShowsOneToTenTabs)
{
    Findings findings;
    const auto& docs = shipped();
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        auto* layout = hasEditorPages (type) ? docs.model->findLayoutForType (type.type) : nullptr;
        if (layout == nullptr)
            continue;

        for (auto* variant : layout->variants)
        {
            for (auto* page : variant->pages)
                note (findings, juce::isPositiveAndBelow (page->pageNumber, maxTabs),
                      type.displayName + " / " + variant->getName() + " / " + page->name + " is page "
                          + juce::String (page->pageNumber));

            // Two pages of one number both shown at one firmware: the second
            // is never reached unless a selector value tells them apart.
            for (const auto& version : docs.versions)
            {
                if (! variant->appliesTo (version.major, version.minor))
                    continue;
                int tabs = 0;
                for (int number = 0; number < maxTabs; ++number)
                {
                    juce::Array<EffectPage*> alternatives;
                    variant->collectPagesNumbered (number, alternatives);
                    int plain = 0;
                    for (auto* page : alternatives)
                        if (page->appliesTo (version.major, version.minor) && page->selectorParamId < 0)
                            ++plain;
                    note (findings, plain <= 1, type.displayName + " / " + variant->getName() + ": page "
                                                    + juce::String (number) + " twice @" + describe (version));
                    tabs += alternatives.isEmpty() ? 0 : 1;
                }
                note (findings, tabs >= 1, type.displayName + " / " + variant->getName() + " has no page @" + describe (version));
            }
        }
    }
    EXPECT_TRUE (findings.empty()) << listed (findings);
}

namespace
{
// A Chorus page from layout text (the page element and what it holds), read
// through the real layout model, as the checks see a shipped page.
struct FixturePage
{
    std::unique_ptr<K3EffectLayoutManager> model = std::make_unique<K3EffectLayoutManager>();
    const SimBlockType* type = SimBlockCatalogue::get().findType (BlockType::chorus);
    EffectVariant* variant = nullptr;

    explicit FixturePage (const juce::String& page)
    {
        LayoutDocuments::fillNameTables (*model);
        auto root = parseXmlText ("<CONFIG name=\"Tarqon-Edit III\" version=\"1\"><EffectLayouts><EditorControls name=\"Chorus\">"
                                  "<EffectVariants><EffectVariant name=\"Chorus\">"
                                  + page + "</EffectVariant></EffectVariants></EditorControls></EffectLayouts></CONFIG>");
        if (root != nullptr)
            model->parseLayoutXml (*root);
        if (auto* layout = model->findLayoutForType (BlockType::chorus))
            variant = layout->variants.getFirst();
    }

    bool isRead() const { return type != nullptr && variant != nullptr && variant->getPage (0) != nullptr; }
    PageContext context() const { return { *type, *variant, *variant->getPage (0), { 33, 0 } }; }
};
}

// The checks themselves find what they look for: one faulty Chorus page.
TEST (BlockLayoutPages, TheChecksFindTheFaultsOfAPage)
{
    const FixturePage fixture (
        "<Page name=\"P\" layout=\"LAYOUT_MIXER2\">"
        "<Parameters><Row>"
        "<EditorControl type=\"knob\" name=\"Tempo\" parameterName=\"CHORUS_TEMPO\"/>"
        "<EditorControl type=\"dropdown1\" name=\"Reverse\" parameterName=\"CHORUS_PHASEREV\"/>"
        "<EditorControl type=\"knob\" name=\"Rate\" parameterName=\"CHORUS_RATE\" col=\"7\"/>"
        "<EditorControl type=\"knob\" name=\"Depth\" parameterName=\"CHORUS_DEPTH\" col=\"7\"/>"
        "<EditorControl type=\"knob\" name=\"Drive\" parameterName=\"CHORUS_DRIVE\" col=\"8\"/>"
        "</Row><Row>"
        "<EditorControl type=\"meterGainVert\" name=\"Meter\" parameterName=\"CHORUS_RATE\" col=\"1\"/>"
        "</Row></Parameters>"
        "<Mixer><Row><EditorControl type=\"knob\" name=\"Mix\" parameterName=\"CHORUS_MIX\"/>"
        "<EditorControl type=\"knob\" name=\"Width\" parameterName=\"CHORUS_WIDTH\" col=\"2\"/></Row></Mixer>"
        "</Page>");
    ASSERT_TRUE (fixture.isRead());

    Findings findings;
    const auto page = fixture.context();
    checkParameters (page, findings);
    checkBypassAndMixer (page, true, findings);
    checkPlacement (page, findings);

    const std::string prefix = "Chorus / Chorus / P: ";
    for (const auto* expected : { "Tempo: list CHORUS_TEMPO shown as knob",
                                  "Reverse: switch CHORUS_PHASEREV shown as dropdown1",
                                  "no bypass button",
                                  "mixer lacks CHORUS_LEVEL",
                                  "first page lacks CHORUS_BYPASSMODE",
                                  "Depth (knob) shares row 0 column 7 with Rate",
                                  "Drive (knob) lies right of the page",
                                  "Meter (meterGainVert) in row 1 runs out of the field",
                                  "Width (knob) lies outside the mixer" })
        EXPECT_EQ (findings.count (prefix + expected), 1u) << expected << "\n" << listed (findings);
    EXPECT_EQ (findings.size(), 10u) << listed (findings); // and the missing global mix
}

// The rectangle check on a faulty Chorus page: a drop-down wider than its
// column, a knob below the field, a wide drop-down into the mixer and a
// mixer knob on the bypass button; two controls one selector shows in turn
// may share their place.
TEST (BlockLayoutPages, TheRectangleCheckFindsControlsThatOverlapOrLeaveTheField)
{
    const FixturePage fixture (
        "<Page name=\"P\" layout=\"LAYOUT_MIXER2\">"
        "<EditorControl type=\"btnBypass\" name=\"Bypass\" parameterName=\"CHORUS_BYPASS\"/>"
        "<Parameters><Row>"
        "<EditorControl type=\"dropdown1\" name=\"Tempo\" parameterName=\"CHORUS_TEMPO\"/>"
        "<EditorControl type=\"knob\" name=\"Rate\" parameterName=\"CHORUS_RATE\"/>"
        "<EditorControl type=\"dropdown1p5\" name=\"Mode\" parameterName=\"CHORUS_TYPE\" col=\"7\"/>"
        "</Row><Row>"
        "<EditorControl type=\"knob\" name=\"Depth\" parameterName=\"CHORUS_DEPTH\" controllingParamName=\"CHORUS_TYPE\" controllingParamValue=\"0\"/>"
        "<EditorControl type=\"knob\" name=\"Drive\" parameterName=\"CHORUS_DRIVE\" col=\"0\" controllingParamName=\"CHORUS_TYPE\" controllingParamValue=\"1\"/>"
        "</Row></Parameters>"
        "<EditorControl type=\"knob\" name=\"Width\" parameterName=\"CHORUS_WIDTH\" positionExact=\"300,300\"/>"
        "<Mixer><Row><EditorControl type=\"knob\" name=\"Mix\" parameterName=\"CHORUS_MIX\"/></Row><Row/>"
        "<Row><EditorControl type=\"knob\" name=\"Level\" parameterName=\"CHORUS_LEVEL\"/></Row></Mixer>"
        "</Page>");
    ASSERT_TRUE (fixture.isRead());

    // A geometry of its own: the shared one keeps the rectangles of
    // controls by their address, which a fixture's controls may take over.
    PageGeometry geometry;
    Findings findings;
    checkRectangles (fixture.context(), geometry, findings);

    const std::string prefix = "Chorus / Chorus / P: ";
    for (const auto* expected : { "Rate (knob) at 102,12 84x118 overlaps Tempo (dropdown1) at 12,12 120x58 by 30x58",
                                  "Width (knob) at 300,300 84x118 leaves the parameter field 0,0 764x400",
                                  "Mode (dropdown1p5) at 642,12 180x58 leaves the parameter field 0,0 764x400",
                                  "Mix (knob) at 770,12 84x118 overlaps Mode (dropdown1p5) at 642,12 180x58 by 52x58",
                                  "Level (knob) at 770,260 84x118 overlaps Bypass (btnBypass) at 770,300 84x26 by 84x26" })
        EXPECT_EQ (findings.count (prefix + expected), 1u) << expected << "\n" << listed (findings);
    EXPECT_EQ (findings.size(), 5u) << listed (findings);
}

// Two controls that touch on an odd pixel at the nominal size share a pixel
// column at scale 1.5: the check at that scale finds them, the one at 1.0
// does not.
TEST (BlockLayoutPages, TheRectangleCheckAtScaleOnePointFiveFindsControlsThatComeToTouch)
{
    const FixturePage fixture (
        "<Page name=\"P\" layout=\"LAYOUT_MIXER2\">"
        "<EditorControl type=\"btnBypass\" name=\"Bypass\" parameterName=\"CHORUS_BYPASS\"/>"
        "<EditorControl type=\"knob\" name=\"Rate\" parameterName=\"CHORUS_RATE\" positionExact=\"11,200\"/>"
        "<EditorControl type=\"knob\" name=\"Depth\" parameterName=\"CHORUS_DEPTH\" positionExact=\"95,200\"/>"
        "<Mixer><Row><EditorControl type=\"knob\" name=\"Mix\" parameterName=\"CHORUS_MIX\"/></Row></Mixer>"
        "</Page>");
    ASSERT_TRUE (fixture.isRead());

    PageGeometry geometry;
    Findings nominal, scaled;
    checkRectangles (fixture.context(), geometry, nominal);
    checkRectangles (fixture.context(), geometry, scaled, 1.5f);
    EXPECT_TRUE (nominal.empty()) << listed (nominal);
    EXPECT_EQ (scaled, (Findings { "Chorus / Chorus / P: Depth (knob) at 142,300 127x177 overlaps Rate (knob) at 16,300 127x177 "
                                   "by 1x177 at scale 1.5" }))
        << listed (scaled);
}
} // namespace blocklayoutpagestest
