// A text typed into a label can reach the unit, so an editable label must
// bind what is typed into it to the place its editor opened for. Ours do it
// in the widget (QVLLabelComponent takes its place when its editor shows and
// drops a text whose place went; a TarqonReadout does the same for its edit
// label), and a label opened while connected without a place fails the test
// that opens it. JUCE's own juce::Label, and classes of ours built straight
// on it, take no place: made editable, what is typed goes wherever the unit
// is when the text is committed. This scan of the sources finds one, by file
// and line; the few that are bound another way say why here.

#include <gtest/gtest.h>

#include "support/TestPaths.h"

#include <juce_core/juce_core.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace editablelabelscantest
{
namespace
{
// Files that make a plain label editable, each with the reason its text is
// bound all the same.
const std::map<juce::String, juce::String> boundElsewhere {
    { "widgets/TarqonReadout.cpp", "the readout's own edit label: the readout takes the place when it opens and "
                                   "drops a text whose place went" },
    { "widgets/ScrollableListCell.cpp", "a list cell's new name is the list's pending edit: nothing is written until "
                                        "the list's owner runs its job" },
    { "updater/device/SendSheets.cpp", "the slot typed into the sheet is read only when the sheet, a bound question, "
                                       "is answered" },
};

struct Source
{
    juce::String path;   // relative to src/, with '/'
    juce::String text;
};

juce::String stemOf (const juce::String& path)
{
    return path.upToLastOccurrenceOf (".", false, false);
}

// The classes of ours built straight on juce::Label, except the bound one.
std::set<std::string> plainLabelTypes (const std::vector<Source>& sources)
{
    std::set<std::string> types { "juce::Label" };
    const std::regex derives (R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+juce::Label\b)");
    for (const auto& source : sources)
    {
        if (! source.text.contains ("juce::Label"))
            continue;
        const auto text = source.text.toStdString();
        for (std::sregex_iterator it (text.begin(), text.end(), derives), end; it != end; ++it)
            if ((*it)[1] != "QVLLabelComponent")
                types.insert ((*it)[1]);
    }
    return types;
}

// The names that hold a plain label in a source and its sibling header or
// body (members, locals, smart pointers; not parameters).
std::set<std::string> plainLabelNames (const juce::String& text, const std::set<std::string>& types)
{
    std::set<std::string> names;
    juce::StringArray lines;
    lines.addLines (text);
    for (const auto& type : types)
    {
        if (! text.contains (juce::String (type)))
            continue;
        const auto t = std::regex_replace (type, std::regex (R"(:)"), R"(\:)");
        const std::regex declared ("(?:\\b|::)" + t + R"(\s*>?\s*[&*]?\s+(\w+)\s*[;{=])");
        const std::regex wrapped (R"((?:unique_ptr|SafePointer|OwnedArray)\s*<\s*)" + t + R"(\s*>\s*[&*]?\s*(\w+)\s*[;{=])");
        const std::regex made (R"((\w+)\s*=\s*(?:std::make_unique\s*<\s*|new\s+))" + t + R"(\b)");
        for (const auto& line : lines)
        {
            if (! line.contains (juce::String (type)))
                continue;
            const auto body = line.toStdString();
            for (const auto* pattern : { &declared, &wrapped, &made })
                for (std::sregex_iterator it (body.begin(), body.end(), *pattern), end; it != end; ++it)
                    names.insert ((*it)[1]);
        }
    }
    return names;
}

// "path:line: text" for each line that makes a plain label editable.
juce::StringArray unboundEditableLabels (const std::vector<Source>& sources)
{
    const auto types = plainLabelTypes (sources);
    // A source and its sibling header or body, for the sources read closely.
    std::map<juce::String, juce::String> pairText;
    for (const auto& source : sources)
        if (source.text.contains ("setEditable") || source.text.contains ("showEditor"))
            pairText[stemOf (source.path)];
    for (const auto& source : sources)
        if (auto it = pairText.find (stemOf (source.path)); it != pairText.end())
            it->second << source.text << "\n";

    const std::regex editableText (R"(\bsetEditableText\s*\(\s*true\b)");
    const std::regex onlyFalse (R"(^\s*false\s*(,\s*false\s*)*$)");
    juce::StringArray found;
    for (const auto& source : sources)
    {
        // Only the lines that could make a label editable are read closely.
        if (! source.text.contains ("setEditable") && ! source.text.contains ("showEditor"))
            continue;
        const auto names = plainLabelNames (pairText[stemOf (source.path)], types);
        std::string alternatives;
        for (const auto& name : names)
            alternatives += (alternatives.empty() ? "" : "|") + name;
        const std::regex call (R"(\b()" + alternatives
                               + R"()\s*(?:\.|->)\s*(?:showEditor\s*\(|setEditable\s*\(([^)]*)\)))");
        juce::StringArray lines;
        lines.addLines (source.text);
        for (int i = 0; i < lines.size(); ++i)
        {
            if (! lines[i].contains ("setEditable") && ! lines[i].contains ("showEditor"))
                continue;
            const auto line = lines[i].toStdString();
            bool editable = std::regex_search (line, editableText);
            std::smatch match;
            if (! editable && ! names.empty() && std::regex_search (line, match, call))
                editable = ! match[2].matched || ! std::regex_match (match[2].str(), onlyFalse);
            if (editable)
                found.add (source.path + ":" + juce::String (i + 1) + ": " + lines[i].trim());
        }
    }
    return found;
}
} // namespace

// The scan itself finds a plain label made editable, by file and line, and
// leaves alone the bound label and a plain label kept read-only.
TEST (EditableLabelScan, FindsAPlainLabelMadeEditableByFileAndLine)
{
    const std::vector<Source> sources {
        { "panel/Panel.h", "class Panel\n{\n    juce::Label caption;\n    std::unique_ptr<juce::Label> nameField;\n"
                           "    std::unique_ptr<QVLLabelComponent> boundName;\n    NameLabel typed;\n};\n" },
        { "panel/Panel.cpp", "void Panel::build()\n{\n    caption.setEditable (false, false);\n"
                             "    nameField = std::make_unique<juce::Label>();\n"
                             "    nameField->setEditable (false, true, false);\n"
                             "    boundName->setEditable (true);\n    typed.showEditor();\n"
                             "    combo.setEditableText (true);\n}\n" },
        { "panel/NameLabel.h", "class NameLabel final : public juce::Label\n{\n};\n" },
    };
    const auto found = unboundEditableLabels (sources);
    EXPECT_EQ (found, juce::StringArray ({ "panel/Panel.cpp:5: nameField->setEditable (false, true, false);",
                                           "panel/Panel.cpp:7: typed.showEditor();",
                                           "panel/Panel.cpp:8: combo.setEditableText (true);" }))
        << found.joinIntoString ("\n");
}

TEST (EditableLabelScan, EveryEditableLabelBindsWhatIsTypedIntoIt)
{
    const juce::File src = juce::File (TARQON_SOURCE_DIR).getChildFile ("src");
    ASSERT_TRUE (src.isDirectory()) << src.getFullPathName();
    std::vector<Source> sources;
    for (const auto& entry : juce::RangedDirectoryIterator (src, true, "*.cpp;*.h", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        sources.push_back ({ file.getRelativePathFrom (src).replaceCharacter ('\\', '/'), file.loadFileAsString() });
    }
    EXPECT_GT (sources.size(), 100u);

    juce::StringArray unbound;
    std::set<juce::String> seenElsewhere;
    for (const auto& line : unboundEditableLabels (sources))
    {
        const auto path = line.upToFirstOccurrenceOf (":", false, false);
        if (boundElsewhere.count (path) != 0)
            seenElsewhere.insert (path);
        else
            unbound.add (line);
    }
    EXPECT_TRUE (unbound.isEmpty()) << "editable labels that take no place (make them a QVLLabelComponent, or say "
                                       "here why their text is bound):\n"
                                    << unbound.joinIntoString ("\n");
    // A reason whose file no longer makes a plain label editable goes.
    for (const auto& [path, reason] : boundElsewhere)
        EXPECT_EQ (seenElsewhere.count (path), 1u) << path << " (" << reason << ") makes no plain label editable now";
}
} // namespace editablelabelscantest
