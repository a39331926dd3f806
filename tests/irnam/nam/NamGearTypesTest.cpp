// The gear words of a NAM model's type: the icons a picker row shows, the
// category the picker's filter and the gear note go by, and the picker
// list's order and filter.

#include "irnam/nam/NamMetadataViews.h"
#include "irnam/nam/NamModelDropdown.h"
#include "widgets/SlcItem.h"

#include <gtest/gtest.h>

namespace namgeartypestest
{
namespace
{
juce::Image solid (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), colour);
    return image;
}

SlcImageSet iconSet()
{
    SlcImageSet set;
    set.amp = solid (juce::Colours::red);
    set.cab = solid (juce::Colours::green);
    set.pedal = solid (juce::Colours::blue);
    set.unknown = solid (juce::Colours::grey);
    return set;
}

// The icon cells as letters: A amp, C cab, P pedal, U unknown, - an empty
// cell; a span above 1 follows as a digit.
juce::String cellsOf (const SlcColumn& column, const SlcImageSet& set)
{
    juce::String out;
    for (size_t i = 0; i < column.icons.size(); ++i)
    {
        const auto* drawable = dynamic_cast<const juce::DrawableImage*> (column.icons[i].get());
        if (drawable == nullptr)
        {
            out << "-";
        }
        else
        {
            const auto image = drawable->getImage();
            out << (image == set.amp ? "A" : image == set.cab ? "C" : image == set.pedal ? "P" : image == set.unknown ? "U" : "?");
        }
        if (column.getSpan (i) > 1)
            out << column.getSpan (i);
    }
    return out;
}

SLC_ITEM item (const juce::String& name, const juce::String& gearType)
{
    SLC_ITEM i;
    i.name = name;
    SlcColumn text;
    text.text = gearType;
    i.columns.push_back (text);
    return i;
}
} // namespace

TEST (NamGearTypes, BitsIconCellsAndCategoryOfEachGearText)
{
    struct Case
    {
        const char* gearType;
        bool named;
        int bits;
        const char* cells;
        int category;
    };
    const Case cases[] = {
        { "amp-cab", true, 3, "AC-", 2 },
        { "Amp_Pedal_Cab", true, 7, "ACP", 4 },
        { "full rig", true, 7, "ACP", 0 },
        { "Full-Rig", true, 7, "ACP", 4 },
        { "FULL--__rig", true, 7, "ACP", 0 },
        { "fullrig", true, 0, "U3", 0 },
        { "preamp", true, 0, "U3", 0 },
        { "amp", true, 1, "A--", 1 },
        { "AMP", true, 1, "A--", 1 },
        { "  pedal  ", true, 4, "--P", 0 },
        { "pedal", true, 4, "--P", 3 },
        { "cabinet", true, 0, "U3", 0 },
        { "cab", true, 2, "-C-", 0 },
        { "amp\xc3\xa9" "cab", true, 3, "AC-", 0 }, // a non-ASCII letter is no letter
        { "", true, 0, "U3", 0 },
        { "amp-cab", false, 0, "---", 2 },           // an unnamed slot: no text, no icons
    };

    const auto set = iconSet();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gearType);
        const auto type = juce::String::fromUTF8 (c.gearType);
        SlcColumn text, icons;
        namModelGearTypeText (type, c.named, set, text, icons);
        EXPECT_EQ (text.text, c.named ? type.trim() : juce::String());
        EXPECT_EQ (namGearBits (text.text), c.bits);
        EXPECT_EQ (cellsOf (icons, set), c.cells);
        EXPECT_EQ (icons.imageSetIndex, -1);
        EXPECT_EQ (icons.imageSetMode, 2);
        EXPECT_EQ (namGearCategory (type), c.category);
    }
}

TEST (NamGearTypes, MissingImagesLeaveEmptyCells)
{
    auto set = iconSet();
    set.cab = {};
    set.unknown = {};
    SlcColumn text, icons;
    namModelGearTypeText ("amp-cab", true, set, text, icons);
    EXPECT_EQ (cellsOf (icons, set), "A--");
    namModelGearTypeText ("preamp", true, set, text, icons);
    EXPECT_EQ (cellsOf (icons, set), "---");
}

TEST (NamGearTypes, GearNotes)
{
    const std::pair<const char*, const char*> cases[] = {
        { "AMP", "Amp Head - Requires Cabinet IR" },
        { "amp-cab", "Amp+Cab - No IR Required" },
        { "amp cab", "" },
        { "Pedal", "Pedal" },
        { "full-rig", "Full Rig - No IR Required" },
        { "amp_pedal_cab", "Full Rig - No IR Required" },
        { " amp", "" },
        { "preamp", "" },
    };
    for (const auto& [type, note] : cases)
        EXPECT_EQ (namGearNote (type), note) << type;
}

TEST (NamGearTypes, PickerOrderPutsEmptySlotsLastAndFiltersByCategory)
{
    const auto empty = item ("<EMPTY>", "");
    const auto a = item ("alpha", "pedal"), b = item ("Beta", "amp"), c = item ("beta", "Amp");
    // Number: the unit's order.
    EXPECT_EQ (NamModelDropdown::compareItems (empty, a, 0), 0);
    EXPECT_GT (NamModelDropdown::compareItems (empty, a, 1), 0);
    EXPECT_LT (NamModelDropdown::compareItems (a, empty, 2), 0);
    EXPECT_EQ (NamModelDropdown::compareItems (empty, empty, 1), 0);
    EXPECT_LT (NamModelDropdown::compareItems (a, b, 1), 0);
    EXPECT_EQ (NamModelDropdown::compareItems (b, c, 1), 0);
    // Type first, then the name.
    EXPECT_GT (NamModelDropdown::compareItems (a, b, 2), 0);
    EXPECT_EQ (NamModelDropdown::compareItems (b, c, 2), 0);

    struct Case
    {
        const char* type;
        int passingFilter; // the one filter besides "All" that keeps it
    };
    const Case cases[] = { { "amp", 1 }, { "AMP-CAB", 2 }, { "full_rig", 3 }, { "Amp-Pedal-Cab", 3 },
                           { "pedal", 4 }, { "preamp", 5 }, { "", 5 } };
    for (const auto& c : cases)
        for (int filter = 0; filter <= 6; ++filter)
            EXPECT_EQ (NamModelDropdown::passesFilter (item ("Model", c.type), filter),
                       filter == 0 || filter == c.passingFilter || (filter == 6 && c.passingFilter == 5))
                << c.type << " filter " << filter;
    EXPECT_TRUE (NamModelDropdown::passesFilter (empty, 0));
    for (int filter = 1; filter <= 5; ++filter)
        EXPECT_FALSE (NamModelDropdown::passesFilter (empty, filter));
}
} // namespace namgeartypestest
