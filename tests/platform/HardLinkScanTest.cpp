// Every step that gives a file a second name goes through the one call the
// tests can replace (filenames::makeHardLink), so that a test with that call
// refusing, as file systems without hard links do, reaches every caller and
// shows its other way to take the name. This scan of the sources finds a
// caller that links by itself.

#include <gtest/gtest.h>

#include "support/SourceScan.h"
#include "support/TestPaths.h"

#include <juce_core/juce_core.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace hardlinkscantest
{
// The lines of the text that make a hard link by themselves, comments left
// out: link() and linkat() called as functions (not as members), and the
// standard library's create_hard_link.
std::vector<std::string> rawLinksIn (const std::string& text)
{
    // A call, not a declaration or a member's initialiser (a Colour named
    // link, ": base (x), link (y)"): at the start of a statement, after an
    // operator or an opening bracket, after return, or qualified by "::"
    // alone.
    static const std::regex rawLink (R"((^\s*|[=(!&|?]\s*|\breturn\s+|(^|[^\w:])::)(link|linkat)\s*\(|\bcreate_hard_link\s*\()");
    std::vector<std::string> found;
    if (text.find ("link") == std::string::npos)
        return found;
    // String literals are no calls.
    for (const auto& [line, code] : testsupport::codeLinesOf (text, testsupport::Literals::emptied))
        if (code.find ("link") != std::string::npos && std::regex_search (code, rawLink))
            found.push_back (line);
    return found;
}

// The one place that calls link().
const char* const seamSource = "src/platform/HardLink.cpp";

TEST (HardLinkScan, EveryHardLinkGoesThroughTheReplaceableCall)
{
    const juce::File sourceRoot (TARQON_SOURCE_DIR);
    int scanned = 0, seamLinks = 0;
    for (const auto* folder : { "src", "sim" })
        for (const auto& entry : juce::RangedDirectoryIterator (sourceRoot.getChildFile (folder), true, "*.cpp;*.h;*.hpp;*.cc;*.mm;*.inl",
                                                                juce::File::findFiles))
        {
            const auto file = entry.getFile();
            const auto path = file.getRelativePathFrom (sourceRoot).replaceCharacter ('\\', '/').toStdString();
            ++scanned;
            const auto links = rawLinksIn (file.loadFileAsString().toStdString());
            if (path == seamSource)
            {
                seamLinks += (int) links.size();
                continue;
            }
            for (const auto& line : links)
                ADD_FAILURE() << path << " makes a hard link by itself (use filenames::makeHardLink, and give the "
                              << "caller a way without hard links): " << line;
        }
    EXPECT_GT (scanned, 100) << "the scan found the sources";
    // The scan sees the seam's own call.
    EXPECT_EQ (seamLinks, 1);
}

// The scan finds each way of linking by itself, and none in comments,
// strings, members or names that merely end in "link".
TEST (HardLinkScan, TheScanFindsRawLinks)
{
    const std::string source = R"src(
    // ::link (a, b) in a comment
    /* link (a, b); */
    const auto text = "link (a, b)";
    ::unlink (path);
    addRow (Icon::link, text);
    const juce::Colour link (theme::focusRing);
    : juce::HyperlinkButton (address, juce::URL()), link (address)
    button.link (a);
    other->link (a);
    filenames::makeHardLink (a, b);
    if (::link (a, b) == 0)
    const int r = link (a, b);
    linkat (AT_FDCWD, a, AT_FDCWD, b, 0);
    std::filesystem::create_hard_link (a, b);
)src";
    const auto found = rawLinksIn (source);
    ASSERT_EQ (found.size(), 4u);
    EXPECT_NE (found[0].find ("::link (a, b) == 0"), std::string::npos);
    EXPECT_NE (found[1].find ("r = link"), std::string::npos);
    EXPECT_NE (found[2].find ("linkat"), std::string::npos);
    EXPECT_NE (found[3].find ("create_hard_link"), std::string::npos);
}
}
