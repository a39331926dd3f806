// Web exchanges are made only where their owner can end them: the request
// groups of the web clients (WebRequestGroups), the program's one download
// primitive (WebAccess) and the image loader, whose fetches end with their
// request handles. A view, dialog or screen that made an exchange of its own
// would hold a worker nobody can free; this scan of the sources finds one.

#include <gtest/gtest.h>

#include "support/TestPaths.h"

#include <juce_core/juce_core.h>

#include <regex>
#include <string>

namespace requestownershipscantest
{
TEST (RequestOwnershipScan, ExchangesAreMadeOnlyWhereTheirOwnerCanEndThem)
{
    const juce::File src = juce::File (TARQON_SOURCE_DIR).getChildFile ("src");
    ASSERT_TRUE (src.isDirectory()) << src.getFullPathName();
    const juce::StringArray owners { "platform/WebRequest.cpp", "platform/WebRequestGroups.cpp", "platform/WebAccess.cpp",
                                     "modelsvc/client/ImageLoader.cpp" };
    // An exchange object of its own, or one performed.
    const std::regex exchange (R"(\bWebRequest\s+[A-Za-z_]\w*\s*[;({]|\.perform\s*\()");

    int scanned = 0, ownersSeen = 0;
    juce::StringArray found;
    for (const auto& entry : juce::RangedDirectoryIterator (src, true, "*.cpp;*.h", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto relative = file.getRelativePathFrom (src).replaceCharacter ('\\', '/');
        ++scanned;
        const auto text = file.loadFileAsString();
        // The regular expression only where a word of it is.
        const bool makesExchanges = (text.contains ("WebRequest ") || text.contains (".perform"))
                                    && std::regex_search (text.toStdString(), exchange);
        if (owners.contains (relative))
            ownersSeen += makesExchanges ? 1 : 0;
        else if (makesExchanges)
            found.add (relative);
    }
    EXPECT_GT (scanned, 100);
    // The scan sees the owners' own exchanges (WebRequest.cpp only defines
    // them).
    EXPECT_EQ (ownersSeen, owners.size() - 1);
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString (", ");
}
}
