#pragma once

// The scans of the program's sources that keep a way of doing something out
// of every file but the one that does it right (a whole-file read around the
// bounded read, a raw prompt around the prompt primitives): the sources
// themselves, and each line of code, comments left out, that a pattern
// finds.

#include "support/TestPaths.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport
{
struct SourceFinding
{
    std::string path; // relative to the source root, with '/'
    int line = 0;
    std::string text; // the whole line as written
};

// The files of the given folders of the source tree (src, sim ...), each
// with its path relative to the source root.
inline std::vector<juce::File> sourcesOf (std::initializer_list<const char*> folders)
{
    std::vector<juce::File> files;
    const juce::File sourceRoot (TARQON_SOURCE_DIR);
    for (const auto* folder : folders)
        for (const auto& entry : juce::RangedDirectoryIterator (sourceRoot.getChildFile (folder), true, "*.cpp;*.h",
                                                                juce::File::findFiles))
            files.push_back (entry.getFile());
    return files;
}

inline std::string sourcePathOf (const juce::File& file)
{
    return file.getRelativePathFrom (juce::File (TARQON_SOURCE_DIR)).replaceCharacter ('\\', '/').toStdString();
}

// What the code of a line keeps of a string literal.
enum class Literals
{
    kept,   // as written ("https://..." holds no comment)
    emptied // as "" (a name in a text calls nothing)
};

// The text's lines, each as written and as code: comments left out, also
// those that span lines, and a "//" or "/*" inside a string or character
// literal taken for no comment.
inline std::vector<std::pair<std::string, std::string>> codeLinesOf (const std::string& text,
                                                                     Literals literals = Literals::kept)
{
    std::vector<std::pair<std::string, std::string>> result;
    std::istringstream lines (text);
    std::string line;
    bool inBlockComment = false;
    while (std::getline (lines, line))
    {
        std::string code;
        for (size_t i = 0; i < line.size(); ++i)
        {
            if (inBlockComment)
            {
                if (line.compare (i, 2, "*/") == 0)
                {
                    inBlockComment = false;
                    ++i;
                }
                continue;
            }
            if (line.compare (i, 2, "//") == 0)
                break;
            if (line.compare (i, 2, "/*") == 0)
            {
                inBlockComment = true;
                ++i;
                continue;
            }
            const char quote = line[i];
            // A character literal, not a digit separator (1'000).
            const bool isQuote = quote == '"' || (quote == '\'' && ! (i > 0 && std::isalnum ((unsigned char) line[i - 1])));
            if (! isQuote)
            {
                code += line[i];
                continue;
            }
            // The literal, to its closing quote on the same line.
            size_t end = i + 1;
            while (end < line.size() && line[end] != quote)
                end += line[end] == '\\' ? 2 : 1;
            end = std::min (end, line.size() - 1);
            if (literals == Literals::kept || quote == '\'')
                code += line.substr (i, end - i + 1);
            else
                code += "\"\"";
            i = end;
        }
        result.emplace_back (line, code);
    }
    return result;
}

// The whole text as code (codeLinesOf), its lines joined again.
inline std::string codeOf (const std::string& text, Literals literals = Literals::kept)
{
    std::string code;
    for (const auto& [line, lineCode] : codeLinesOf (text, literals))
        code += lineCode + '\n';
    return code;
}

// Every line of the text whose code (comments left out) names one of the
// names and matches the pattern. The names are a quick test: the pattern is
// tried only on lines that hold one of them.
inline std::vector<SourceFinding> findCodeLines (const std::string& path, const std::string& text,
                                                 const std::vector<std::string>& names, const std::regex& pattern)
{
    const auto namesOne = [&names] (const std::string& t) {
        for (const auto& name : names)
            if (t.find (name) != std::string::npos)
                return true;
        return false;
    };
    std::vector<SourceFinding> found;
    if (! namesOne (text))
        return found;
    int number = 0;
    for (const auto& [line, code] : codeLinesOf (text))
    {
        ++number;
        if (namesOne (code) && std::regex_search (code, pattern))
            found.push_back ({ path, number, line });
    }
    return found;
}
} // namespace testsupport
