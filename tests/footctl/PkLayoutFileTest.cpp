// Layout files on disk: the version 2 document as written, the two
// version readers, their errors and defaults, and the conversion of block
// positions between device models and firmware versions.

#include <gtest/gtest.h>

#include "footctl/PkLayoutFile.h"

#include <regex>
#include <string>
#include <utility>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace pklayoutfiletest
{
namespace
{
const PkLayoutDeviceInfo unit16 { 16, 33, 7 };

// A half whose every field differs from the defaults and from other seeds.
PkFunctionData makeHalf (int seed, const juce::String& text)
{
    PkFunctionData f;
    f.valid = seed % 5 != 0;
    f.category = seed % 14;
    f.function = seed % 6 + 1;
    f.displayFunc = seed % 7 + 2;
    f.displayCustom = text;
    for (size_t j = 0; j < f.params.size(); ++j)
        f.params[j] = (j % 2 == 0 ? -1 : 1) * (seed * 10 + (int) j + 1);
    f.ringColor = seed % 12 + 1;
    for (size_t k = 0; k < f.links.size(); ++k)
    {
        f.links[k] = seed + 100 + (int) k;
        f.views[k] = seed + 200 + (int) k;
    }
    return f;
}

PkLayoutData makeLayout (const juce::String& name, int seed)
{
    PkLayoutData layout;
    layout.valid = true;
    layout.name = name;
    for (size_t s = 0; s < layout.switches.size(); ++s)
    {
        auto& sw = layout.switches[s];
        sw.tap = makeHalf (seed + (int) s, "T" + juce::String (seed + (int) s));
        sw.hold = makeHalf (seed + 40 + (int) s, "H" + juce::String (seed + (int) s));
        sw.perPresetOverride = (int) s % 3 == 0 ? -1 : (seed + (int) s) % 24;
    }
    return layout;
}

void expectSameHalf (const PkFunctionData& a, const PkFunctionData& b)
{
    EXPECT_EQ (a.valid, b.valid);
    EXPECT_EQ (a.category, b.category);
    EXPECT_EQ (a.function, b.function);
    EXPECT_EQ (a.displayFunc, b.displayFunc);
    EXPECT_EQ (a.displayCustom, b.displayCustom);
    EXPECT_EQ (a.params, b.params);
    EXPECT_EQ (a.ringColor, b.ringColor);
    EXPECT_EQ (a.links, b.links);
    EXPECT_EQ (a.views, b.views);
}

void expectSameLayout (const PkLayoutData& read, const PkLayoutData& expected)
{
    EXPECT_EQ (read.valid, expected.valid);
    EXPECT_EQ (read.name, expected.name);
    for (size_t s = 0; s < expected.switches.size(); ++s)
    {
        SCOPED_TRACE ("switch " + std::to_string (s));
        expectSameHalf (read.switches[s].tap, expected.switches[s].tap);
        expectSameHalf (read.switches[s].hold, expected.switches[s].hold);
        EXPECT_EQ (read.switches[s].perPresetOverride, expected.switches[s].perPresetOverride);
    }
}

// One start tag of the written text: its name and its attribute names in
// the order written. Read from the bytes directly, not through the XML
// reader.
struct StartTag
{
    std::string tag;
    std::vector<std::string> attributes;
    bool operator== (const StartTag& other) const { return tag == other.tag && attributes == other.attributes; }
};

std::ostream& operator<< (std::ostream& os, const StartTag& t)
{
    os << "<" << t.tag;
    for (const auto& a : t.attributes)
        os << " " << a;
    return os << ">";
}

std::vector<StartTag> startTagsOf (const std::string& text)
{
    std::vector<StartTag> tags;
    const std::regex tagPattern ("<([A-Za-z][A-Za-z0-9-]*)([^>]*)>");
    const std::regex attributePattern ("([A-Za-z][A-Za-z0-9-]*)=\"[^\"]*\"");
    for (std::sregex_iterator t (text.begin(), text.end(), tagPattern), end; t != end; ++t)
    {
        StartTag tag { (*t)[1].str(), {} };
        const auto attributes = (*t)[2].str();
        for (std::sregex_iterator a (attributes.begin(), attributes.end(), attributePattern); a != end; ++a)
            tag.attributes.push_back ((*a)[1].str());
        tags.push_back (std::move (tag));
    }
    return tags;
}

std::vector<StartTag> expectedStartTags (int layouts)
{
    const std::vector<std::string> link { "link1", "view1", "link2", "view2", "link3", "view3", "link4", "view4" };
    std::vector<StartTag> tags { { "PK-Layouts", { "version", "deviceId", "deviceMajor", "deviceMinor" } } };
    for (int l = 0; l < layouts; ++l)
    {
        tags.push_back ({ "PK-Layout", { "valid", "name" } });
        for (int s = 0; s < 12; ++s)
        {
            tags.push_back ({ "Switch", {} });
            tags.push_back ({ "tap", { "valid", "category", "function", "displayFunc", "displayCustom", "ringColor" } });
            for (int j = 0; j < 6; ++j)
                tags.push_back ({ "param", { "value" } });
            tags.push_back ({ "layout-link", link });
            tags.push_back ({ "hold", { "valid", "category", "function", "displayFunc", "displayCustom" } });
            for (int j = 0; j < 6; ++j)
                tags.push_back ({ "param", { "value" } });
            tags.push_back ({ "layout-link", link });
            tags.push_back ({ "per-preset-override", { "value" } });
        }
    }
    return tags;
}

class PkLayoutFileTest : public ::testing::Test
{
protected:
    juce::TemporaryFile folder;
    void SetUp() override { ASSERT_TRUE (folder.getFile().createDirectory()); }
    void TearDown() override { folder.getFile().deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getFile().getChildFile (name); }

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        auto f = file (name);
        EXPECT_TRUE (f.replaceWithText (text, false, false, "\n"));
        return f;
    }

    // Reads a document given as text from a file; the list starts with one
    // entry of its own, which must stay as it is.
    juce::String read (const juce::String& text, juce::Array<PkLayoutData>& layouts,
                       const PkLayoutDeviceInfo& unit = unit16)
    {
        PkLayoutData marker;
        marker.name = "already there";
        layouts.clearQuick();
        layouts.add (marker);
        PkLayoutDeviceInfo fileDevice;
        const auto error = readLayoutFile (write ("read.pklayout", text), layouts, fileDevice, unit);
        EXPECT_EQ (layouts.getReference (0).name, "already there");
        layouts.remove (0);
        return error;
    }
};

juce::String switchXml (const juce::String& inside)
{
    return "<Switch>" + inside + "</Switch>";
}

juce::String version2 (const juce::String& layouts)
{
    return "<PK-Layouts version=\"2\" deviceId=\"16\" deviceMajor=\"33\" deviceMinor=\"7\">" + layouts + "</PK-Layouts>";
}
} // namespace

//==============================================================================
// Writing and reading back.

TEST_F (PkLayoutFileTest, OneLayoutWrittenAndReadBackIsTheSameRecordExceptTheHoldRingColour)
{
    auto layout = makeLayout ("Gig & \"Rehearsal\" <1> \xc3\xa9t\xc3\xa9", 3);
    layout.switches[4].tap.displayCustom = juce::String::fromUTF8 ("\xe2\x99\xaa Solo");
    layout.switches[5].hold.displayCustom = {};
    layout.switches[6].tap.params = { 32767, -32768, 0, 1, -1, 65535 };

    const auto f = file ("one.pklayout");
    ASSERT_EQ (writeLayoutFile (f, { layout }, unit16), "");

    juce::Array<PkLayoutData> layouts;
    PkLayoutDeviceInfo fileDevice;
    ASSERT_EQ (readLayoutFile (f, layouts, fileDevice, unit16), "");
    ASSERT_EQ (layouts.size(), 1);

    auto expected = layout;
    for (auto& sw : expected.switches)
        sw.hold.ringColor = 0;
    expectSameLayout (layouts[0], expected);
    EXPECT_NE (layout.switches[0].hold.ringColor, 0) << "the record written had a hold ring colour";
}

TEST_F (PkLayoutFileTest, AllNineAreWrittenAsTheVersion2DocumentWithCrLfAndLinesWrappedAt60)
{
    juce::Array<PkLayoutData> nine;
    for (int i = 0; i < 9; ++i)
        nine.add (makeLayout ("Layout " + juce::String (i + 1) + " with a name of forty chars", i * 17));
    nine.getReference (4) = PkLayoutData(); // a layout the unit could not report

    const auto f = file ("all.pklayout");
    ASSERT_EQ (writeLayoutFile (f, nine, { 16, 0x40 | 33, 7 }), "");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (f.loadFileAsData (bytes));
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
    EXPECT_NE (text.find ("<PK-Layouts version=\"2\" deviceId=\"16\" deviceMajor=\"33\" deviceMinor=\"7\">"),
               std::string::npos)
        << "the beta mark is cleared from the major version";
    EXPECT_EQ (startTagsOf (text), expectedStartTags (9));

    // Line ends: every line feed follows a carriage return and every carriage
    // return comes before a line feed.
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_TRUE (i > 0 && text[i - 1] == '\r') << "at byte " << i;
        }
        if (text[i] == '\r')
        {
            ASSERT_TRUE (i + 1 < text.size() && text[i + 1] == '\n') << "at byte " << i;
        }
    }

    // Wrapping: a line's attributes go on until they pass 60 characters;
    // the next attribute then starts a line of its own.
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();)
    {
        const auto end = text.find ("\r\n", start);
        lines.push_back (text.substr (start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    const std::regex attributePattern (" [A-Za-z][A-Za-z0-9-]*=\"[^\"]*\"");
    const std::regex continuationPattern ("^ +[A-Za-z][A-Za-z0-9-]*=\".*");
    int continuations = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::vector<int> lengths;
        for (std::sregex_iterator a (lines[i].begin(), lines[i].end(), attributePattern), end; a != end; ++a)
            lengths.push_back ((int) a->length());
        int total = 0;
        for (size_t k = 0; k + 1 < lengths.size(); ++k)
            total += lengths[k];
        EXPECT_LE (total, 60) << "line " << i << ": " << lines[i];
        if (! lengths.empty())
            total += lengths.back();

        // A tag left open goes on with its next attribute on the next line,
        // and only a line whose attributes passed 60 characters is left so.
        const bool continued = i + 1 < lines.size() && std::regex_match (lines[i + 1], continuationPattern);
        const bool open = ! lines[i].empty() && lines[i].back() != '>';
        continuations += continued ? 1 : 0;
        EXPECT_EQ (continued, open) << "line " << i << ": " << lines[i];
        if (continued)
        {
            EXPECT_GT (total, 60) << "line " << i << ": " << lines[i];
        }
    }
    EXPECT_GT (continuations, 9 * 12) << "long attribute lists were wrapped";

    juce::Array<PkLayoutData> layouts;
    PkLayoutDeviceInfo fileDevice;
    ASSERT_EQ (readLayoutFile (f, layouts, fileDevice, { 16, 33, 7 }), "");
    EXPECT_EQ (fileDevice.deviceId, 16);
    EXPECT_EQ (fileDevice.deviceMajor, 33);
    EXPECT_EQ (fileDevice.deviceMinor, 7);
    ASSERT_EQ (layouts.size(), 9);
    EXPECT_FALSE (layouts[4].valid);
    EXPECT_EQ (layouts[8].name, nine[8].name);
}

TEST_F (PkLayoutFileTest, WritingReplacesTheFileInOneStepAndReportsWhatCannotBeCreated)
{
    const auto f = write ("kept.pklayout", "old");
    ASSERT_EQ (writeLayoutFile (f, { makeLayout ("New", 1) }, unit16), "");
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "no temporary left beside it";
    EXPECT_TRUE (f.loadFileAsString().contains ("name=\"New\""));

    EXPECT_EQ (writeLayoutFile (juce::File(), { makeLayout ("X", 1) }, unit16), "Unable to create file.");
    EXPECT_EQ (writeLayoutFile (folder.getFile(), { makeLayout ("X", 1) }, unit16), "Unable to create file.");
    EXPECT_EQ (writeLayoutFile (f.getChildFile ("under-a-file.pklayout"), { makeLayout ("X", 1) }, unit16),
               "Unable to create file.");
    EXPECT_TRUE (f.loadFileAsString().contains ("name=\"New\"")) << "the file is as it was";
}

//==============================================================================
// Reading.

TEST_F (PkLayoutFileTest, FilesThatCannotBeOpenedOrHaveAnotherVersionAppendNothing)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no such file
        const char* error;
    };
    const Case cases[] = {
        { "missing", nullptr, "Unable to open file." },
        { "empty", "", "Unable to open file." },
        { "not xml", "PK-Layouts version=2", "Unable to open file." },
        { "cut short", "<PK-Layouts version=\"2\"><PK-Layout valid=\"1\" name=\"x\">", "Unable to open file." },
        { "version 3", "<PK-Layouts version=\"3\"><PK-Layout valid=\"1\" name=\"x\"/></PK-Layouts>", "Bad file version." },
        { "no version", "<PK-Layouts><PK-Layout valid=\"1\" name=\"x\"/></PK-Layouts>", "Bad file version." },
        { "version text", "<PK-Layouts version=\"two\"><PK-Layout valid=\"1\"/></PK-Layouts>", "Bad file version." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto f = c.text != nullptr ? write ("case.pklayout", c.text) : file ("missing.pklayout");
        juce::Array<PkLayoutData> layouts;
        layouts.add (makeLayout ("kept", 1));
        PkLayoutDeviceInfo fileDevice;
        EXPECT_EQ (readLayoutFile (f, layouts, fileDevice, unit16), c.error);
        ASSERT_EQ (layouts.size(), 1);
        EXPECT_EQ (layouts.getReference (0).name, "kept");
    }

    juce::Array<PkLayoutData> layouts;
    PkLayoutDeviceInfo fileDevice;
    EXPECT_EQ (readLayoutFile (juce::File(), layouts, fileDevice, unit16), "Unable to open file.");
    EXPECT_EQ (readLayoutFile (folder.getFile(), layouts, fileDevice, unit16), "Unable to open file.");
    EXPECT_TRUE (layouts.isEmpty());
}

TEST_F (PkLayoutFileTest, EveryLayoutElementIsAppendedWhateverTheirNumber)
{
    juce::String ten;
    for (int i = 0; i < 10; ++i)
        ten << "<PK-Layout valid=\"1\" name=\"L" << i << "\"/><Other name=\"not a layout\"/>";

    juce::Array<PkLayoutData> layouts;
    ASSERT_EQ (read (version2 (ten), layouts), "");
    ASSERT_EQ (layouts.size(), 10);
    EXPECT_EQ (layouts.getReference (0).name, "L0");
    EXPECT_EQ (layouts[9].name, "L9");

    ASSERT_EQ (read (version2 (""), layouts), "") << "a root without layouts is a file without layouts";
    EXPECT_TRUE (layouts.isEmpty());
}

TEST_F (PkLayoutFileTest, ValuesBeyondSixAreIgnoredAndMissingOnesStayZero)
{
    const auto params = [] (int count) {
        juce::String s;
        for (int j = 1; j <= count; ++j)
            s << "<param value=\"" << j * 11 << "\"/>";
        return s;
    };
    const auto doc = version2 ("<PK-Layout valid=\"1\">"
                               + switchXml ("<tap valid=\"1\" category=\"2\">" + params (7) + "</tap>"
                                            + "<hold valid=\"1\">" + params (4) + "</hold>")
                               + switchXml ("<tap valid=\"1\"><x/><param value=\"5\"/><param/><param value=\"abc\"/>"
                                            "<param value=\"-7.9\"/></tap>")
                               + "</PK-Layout>");

    juce::Array<PkLayoutData> layouts;
    ASSERT_EQ (read (doc, layouts), "");
    ASSERT_EQ (layouts.size(), 1);
    const auto& first = layouts.getReference (0).switches[0];
    const std::array<int32_t, 6> sixOfSeven { 11, 22, 33, 44, 55, 66 }, fourOfSix { 11, 22, 33, 44, 0, 0 },
        oddValues { 5, 0, 0, -7, 0, 0 };
    EXPECT_EQ (first.tap.params, sixOfSeven);
    EXPECT_EQ (first.hold.params, fourOfSix);
    EXPECT_EQ (layouts.getReference (0).switches[1].tap.params, oddValues)
        << "a missing value and text that is no number read as 0; a fraction is cut off";
}

TEST_F (PkLayoutFileTest, TheOverrideIsMinusOneUnlessTheFileGivesOne)
{
    const auto doc = version2 ("<PK-Layout valid=\"1\">"
                               + switchXml ("<tap valid=\"1\"/>")
                               + switchXml ("<per-preset-override value=\"3\"/>")
                               + switchXml ("<per-preset-override/>")
                               + switchXml ("<per-preset-override value=\"0\"/><per-preset-override value=\"9\"/>")
                               + "</PK-Layout>");

    juce::Array<PkLayoutData> layouts;
    ASSERT_EQ (read (doc, layouts), "");
    ASSERT_EQ (layouts.size(), 1);
    const auto& s = layouts.getReference (0).switches;
    EXPECT_EQ (s[0].perPresetOverride, -1) << "no element";
    EXPECT_EQ (s[1].perPresetOverride, 3);
    EXPECT_EQ (s[2].perPresetOverride, -1) << "no value";
    EXPECT_EQ (s[3].perPresetOverride, 0) << "the first element counts";
    EXPECT_EQ (s[4].perPresetOverride, -1) << "a switch the file does not have";
}

TEST_F (PkLayoutFileTest, FlagsAreTrueByTheirFirstLetter)
{
    struct Case
    {
        const char* text;
        bool value;
    };
    const Case cases[] = {
        { "true", true }, { "Yes", true }, { "1", true }, { "T", true }, { "y", true }, { "10", true },
        { "0", false }, { "false", false }, { "", false }, { "no", false }, { " 1", false }, { "on", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("\"") + c.text + "\"");
        const auto doc = version2 (juce::String ("<PK-Layout valid=\"") + c.text + "\">"
                                   + switchXml (juce::String ("<tap valid=\"") + c.text + "\"/><hold valid=\"" + c.text + "\"/>")
                                   + "</PK-Layout>");
        juce::Array<PkLayoutData> layouts;
        ASSERT_EQ (read (doc, layouts), "");
        ASSERT_EQ (layouts.size(), 1);
        EXPECT_EQ (layouts.getReference (0).valid, c.value);
        EXPECT_EQ (layouts.getReference (0).switches[0].tap.valid, c.value);
        EXPECT_EQ (layouts.getReference (0).switches[0].hold.valid, c.value);
    }

    juce::Array<PkLayoutData> layouts;
    ASSERT_EQ (read (version2 ("<PK-Layout>" + switchXml ("<tap/>") + "</PK-Layout>"), layouts), "");
    EXPECT_FALSE (layouts.getReference (0).valid) << "missing";
    EXPECT_FALSE (layouts.getReference (0).switches[0].tap.valid);
}

TEST_F (PkLayoutFileTest, AVersion1FileIsOneLayoutWithoutLinksOrOverrides)
{
    // Whatever the root is called; link and override elements a version 1
    // file should not have are not read either.
    const auto doc = juce::String ("<Anything version=\"1\" deviceId=\"16\" deviceMajor=\"33\" deviceMinor=\"7\" "
                                   "valid=\"Y\" name=\"Old Layout\">")
                     + switchXml ("<tap valid=\"1\" category=\"5\" function=\"1\" displayFunc=\"2\" displayCustom=\"TAP\" "
                                  "ringColor=\"4\"><param value=\"9\"/>"
                                  "<layout-link link1=\"3\" view1=\"2\"/></tap>"
                                  "<hold valid=\"1\" category=\"6\" ringColor=\"8\"><param value=\"-2\"/></hold>"
                                  "<per-preset-override value=\"5\"/>")
                     + "</Anything>";

    juce::Array<PkLayoutData> layouts;
    ASSERT_EQ (read (doc, layouts), "");
    ASSERT_EQ (layouts.size(), 1);
    const auto& layout = layouts[0];
    EXPECT_TRUE (layout.valid);
    EXPECT_EQ (layout.name, "Old Layout");

    const auto& first = layout.switches[0];
    EXPECT_TRUE (first.tap.valid);
    EXPECT_EQ (first.tap.category, 5);
    EXPECT_EQ (first.tap.function, 1);
    EXPECT_EQ (first.tap.displayFunc, 2);
    EXPECT_EQ (first.tap.displayCustom, "TAP");
    EXPECT_EQ (first.tap.ringColor, 4);
    EXPECT_EQ (first.tap.params[0], 9);
    EXPECT_EQ (first.hold.category, 6);
    EXPECT_EQ (first.hold.ringColor, 0) << "the hold half has no ring colour";
    EXPECT_EQ (first.hold.params[0], -2);

    for (const auto& sw : layout.switches)
    {
        EXPECT_EQ (sw.perPresetOverride, -1);
        for (const auto* half : { &sw.tap, &sw.hold })
        {
            EXPECT_EQ (half->links, (std::array<int32_t, 4> {}));
            EXPECT_EQ (half->views, (std::array<int32_t, 4> {}));
        }
    }
}

TEST_F (PkLayoutFileTest, DamagedLayoutElementsReadAsDefaults)
{
    // A layout without switches, a switch without halves, halves with text
    // where numbers belong and a link element missing some attributes; text
    // and foreign elements in between. Element names are matched exactly.
    const auto doc = version2 ("some text"
                               "<PK-Layout valid=\"1\" name=\"Empty\"/>"
                               "<PK-Layout valid=\"1\" name=\"Damaged\">"
                               "<Switch/>"
                               + switchXml ("<tap valid=\"1\" category=\"four\" function=\"\" displayFunc=\"2x\" "
                                            "ringColor=\"-\"><layout-link link1=\"7\" view4=\"abc\"/></tap>"
                                            "<TAP valid=\"1\" category=\"9\"/><Hold valid=\"1\" category=\"9\"/>")
                               + "<switch><tap valid=\"1\" category=\"9\"/></switch>"
                               + switchXml ("<hold valid=\"1\" category=\"3\"/>")
                               + "</PK-Layout>"
                               "<pk-layout valid=\"1\" name=\"wrong case\"/>");

    juce::Array<PkLayoutData> layouts;
    ASSERT_EQ (read (doc, layouts), "");
    ASSERT_EQ (layouts.size(), 2);

    const PkLayoutData defaults;
    EXPECT_EQ (layouts.getReference (0).name, "Empty");
    EXPECT_TRUE (layouts.getReference (0).valid);
    for (size_t s = 0; s < defaults.switches.size(); ++s)
    {
        expectSameHalf (layouts.getReference (0).switches[s].tap, defaults.switches[s].tap);
        EXPECT_EQ (layouts.getReference (0).switches[s].perPresetOverride, -1);
    }

    const auto& damaged = layouts[1];
    EXPECT_EQ (damaged.name, "Damaged");
    expectSameHalf (damaged.switches[0].tap, defaults.switches[0].tap);
    expectSameHalf (damaged.switches[0].hold, defaults.switches[0].hold);

    const auto& half = damaged.switches[1].tap;
    EXPECT_TRUE (half.valid);
    EXPECT_EQ (half.category, 0);
    EXPECT_EQ (half.function, 0);
    EXPECT_EQ (half.displayFunc, 2) << "the leading number of the text";
    EXPECT_EQ (half.ringColor, 0);
    EXPECT_EQ (half.links, (std::array<int32_t, 4> { 7, 0, 0, 0 }));
    EXPECT_EQ (half.views, (std::array<int32_t, 4> {}));
    expectSameHalf (damaged.switches[1].hold, defaults.switches[1].hold);

    EXPECT_EQ (damaged.switches[2].hold.category, 3) << "\"switch\" is no Switch element";
    expectSameHalf (damaged.switches[3].tap, defaults.switches[3].tap);
}

//==============================================================================
// Conversion for the connected unit.

TEST (PkLayoutFileConversion, BlockPositionsFollowTheModelAndFirmware)
{
    struct Case
    {
        const char* name;
        PkLayoutDeviceInfo file, unit;
        int category, function, index, expected;
        bool layoutValid = true, halfValid = true;
    };
    const Case cases[] = {
        { "same model and version", { 16, 33, 7 }, { 16, 33, 7 }, 4, 1, 500, 500 },
        { "same version, beta mark on the file", { 16, 0x40 | 33, 7 }, { 16, 33, 7 }, 4, 0, 500, 500 },
        { "another minor: the full list", { 16, 33, 6 }, { 16, 33, 7 }, 4, 1, 54, 54 },
        // Mixer 2 cannot be bypassed: the reduced list has no block there,
        // and the first position without a block takes it.
        { "another minor: the reduced list", { 16, 33, 6 }, { 16, 33, 7 }, 4, 0, 54, 10 },
        { "another minor, position past the list", { 16, 33, 6 }, { 16, 33, 7 }, 4, 2, 104, -1 },
        { "another minor, negative position", { 16, 33, 6 }, { 16, 33, 7 }, 4, 2, -1, -1 },
        { "another minor, another category", { 16, 33, 6 }, { 16, 33, 7 }, 3, 1, 500, 500 },
        { "another minor, half not valid", { 16, 33, 6 }, { 16, 33, 7 }, 4, 1, 500, 500, true, false },
        { "another minor, layout not valid", { 16, 33, 6 }, { 16, 33, 7 }, 4, 1, 500, 500, false, true },
        { "19.x to 33.x: Enhance 1 moves behind Dyn Dist", { 16, 19, 0 }, { 16, 33, 0 }, 4, 1, 19, 21 },
        { "19.x to 33.x, bypass", { 16, 19, 0 }, { 16, 33, 0 }, 4, 0, 19, 21 },
        { "19.x list ends at 99", { 16, 19, 0 }, { 16, 33, 0 }, 4, 1, 100, -1 },
        { "NAM 1 on a unit without it", { 16, 33, 0 }, { 16, 19, 0 }, 4, 1, 63, -1 },
        { "model 17, last position", { 17, 5, 0 }, { 16, 33, 0 }, 4, 1, 62, 101 },
        { "model 17, position 63 names no block", { 17, 5, 0 }, { 16, 33, 0 }, 4, 1, 63, -1 },
        { "model 18 to model 16", { 18, 13, 0 }, { 16, 33, 0 }, 4, 1, 8, 10 },
        { "model 16 to model 18 before 8.02", { 16, 33, 0 }, { 18, 8, 1 }, 4, 1, 10, 8 },
        { "a file of model 20", { 20, 1, 0 }, { 16, 33, 0 }, 4, 1, 19, 19 },
        { "a unit of model 20", { 16, 19, 0 }, { 20, 1, 0 }, 4, 1, 19, 19 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PkLayoutData layout;
        layout.valid = c.layoutValid;
        const std::array<PkFunctionData*, 2> written { &layout.switches[2].tap, &layout.switches[2].hold };
        for (auto* half : written)
        {
            half->valid = c.halfValid;
            half->category = c.category;
            half->function = c.function;
            half->params = { c.index, 77, 0, 0, 0, 0 };
        }

        // Through the document, as a file is read.
        const auto document = PkLayoutFile::makeDocument ({ layout }, c.file);
        ASSERT_NE (document, nullptr);
        // The writer clears the beta mark; put it back where the case has it.
        document->setAttribute ("deviceMajor", c.file.deviceMajor);

        juce::Array<PkLayoutData> layouts;
        PkLayoutDeviceInfo fileDevice;
        ASSERT_EQ (PkLayoutFile::readDocument (document.get(), layouts, fileDevice, c.unit), "");
        ASSERT_EQ (layouts.size(), 1);
        const std::array<const PkFunctionData*, 2> halves { &layouts.getReference (0).switches[2].tap, &layouts.getReference (0).switches[2].hold };
        for (const auto* half : halves)
        {
            EXPECT_EQ (half->params[0], c.expected);
            EXPECT_EQ (half->params[1], 77);
        }
        EXPECT_EQ (layouts.getReference (0).switches[3].tap.params[0], 0) << "default switches stay";
    }
}

TEST (PkLayoutFileConversion, OnlyTheLayoutsReadAreConverted)
{
    PkLayoutData layout;
    layout.valid = true;
    layout.switches[0].tap.valid = true;
    layout.switches[0].tap.category = 4;
    layout.switches[0].tap.function = 1;
    layout.switches[0].tap.params[0] = 19;

    juce::Array<PkLayoutData> layouts { layout };
    const auto document = PkLayoutFile::makeDocument ({ layout }, { 16, 19, 0 });
    PkLayoutDeviceInfo fileDevice;
    ASSERT_EQ (PkLayoutFile::readDocument (document.get(), layouts, fileDevice, { 16, 33, 0 }), "");
    ASSERT_EQ (layouts.size(), 2);
    EXPECT_EQ (layouts.getReference (0).switches[0].tap.params[0], 19) << "the entry that was there before";
    EXPECT_EQ (layouts[1].switches[0].tap.params[0], 21);
}

TEST_F (PkLayoutFileTest, AFileFromAnotherFirmwareIsConvertedWhenRead)
{
    PkLayoutData layout = makeLayout ("Converted", 2);
    auto& tap = layout.switches[7].tap;
    tap.valid = true;
    tap.category = 4;
    tap.function = 2;
    tap.params[0] = 19;

    const auto f = file ("old.pklayout");
    ASSERT_EQ (writeLayoutFile (f, { layout }, { 16, 19, 3 }), "");

    juce::Array<PkLayoutData> layouts;
    PkLayoutDeviceInfo fileDevice;
    ASSERT_EQ (readLayoutFile (f, layouts, fileDevice, { 16, 0x40 | 33, 0 }), "");
    EXPECT_EQ (fileDevice.deviceMajor, 19);
    EXPECT_EQ (fileDevice.deviceMinor, 3);
    ASSERT_EQ (layouts.size(), 1);
    EXPECT_EQ (layouts.getReference (0).switches[7].tap.params[0], 21);
    EXPECT_EQ (layouts.getReference (0).switches[7].tap.params[1], layout.switches[7].tap.params[1]);
}
} // namespace pklayoutfiletest
