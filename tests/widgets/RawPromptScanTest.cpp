// A prompt binds its target in the primitive: the questions, choosers and
// menus of UserPrompts take the place open when they show and drop an
// answer whose place went, and the choice widgets and typed fields of the
// widgets layer do the same for their owners. A raw JUCE prompt shown
// anywhere else goes around all of that: a popup menu shown by itself, an
// alert window, a file chooser, a combo box, a text editor that acts on
// Return. This scan of the sources finds each one outside src/platform and
// src/widgets, by file and line; the few that act on no unit (or bind their
// answer another way) are listed here with the reason.

#include "support/SourceScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace rawpromptscantest
{
namespace
{
using testsupport::SourceFinding;

// The folders whose files are the primitives themselves.
bool isPrimitiveSource (const std::string& path)
{
    return path.rfind ("src/platform/", 0) == 0 || path.rfind ("src/widgets/", 0) == 0;
}

// The names a source gives its popup menus (objects, references, pointers,
// smart pointers).
std::set<std::string> popupMenuNames (const std::string& text)
{
    std::set<std::string> names;
    if (text.find ("PopupMenu") == std::string::npos)
        return names;
    static const std::regex declared (R"(\bPopupMenu\s*>?\s*[&*]?\s+(\w+)\s*[;{=(,)\[])");
    static const std::regex wrapped (R"(<\s*(?:juce::)?PopupMenu\s*>\s*[&*]?\s*(\w+)\s*[;{=(])");
    static const std::regex made (R"((\w+)\s*=\s*(?:std::make_unique\s*<\s*|new\s+)(?:juce::)?PopupMenu\b)");
    for (const auto* pattern : { &declared, &wrapped, &made })
        for (std::sregex_iterator it (text.begin(), text.end(), *pattern), end; it != end; ++it)
            names.insert ((*it)[1]);
    return names;
}

// Every line of the source that shows a raw prompt: a popup menu shown by
// itself (not through UserPrompts), an alert window made or shown, a file
// chooser, a combo box made, a text editor's Return acted on. Comments are
// left out.
std::vector<SourceFinding> rawPromptsIn (const std::string& path, const std::string& text)
{
    std::vector<SourceFinding> found;
    // A popup menu's own show calls. showMenu and showMenuAsync are the
    // prompts' too: called on UserPrompts::get() they are the primitive.
    const auto menus = popupMenuNames (text);
    static const std::regex menuShow (R"((\w+|\))\s*(?:\.|->)\s*(showMenuAsync|showMenu|showAt|show)\s*\()");
    for (const auto& line : testsupport::findCodeLines (path, text, { "show" }, menuShow))
    {
        const auto& code = line.text;
        for (std::sregex_iterator it (code.begin(), code.end(), menuShow), end; it != end; ++it)
        {
            const std::string receiver = (*it)[1];
            const std::string call = (*it)[2];
            const auto before = code.substr (0, (size_t) it->position (0));
            // UserPrompts::get().showMenu: the primitive.
            const bool ofThePrompts = receiver == ")" && before.size() >= 4 && before.compare (before.size() - 4, 4, "get(") == 0;
            const bool menuCall = call == "showMenuAsync" || call == "showMenu";
            if ((menuCall && ! ofThePrompts) || (! menuCall && menus.count (receiver) != 0))
            {
                found.push_back (line);
                break;
            }
        }
    }
    static const std::regex others (
        R"(\bAlertWindow::show\w*\s*\(|\bAlertWindow\s+\w+\s*[({]|<\s*(?:juce::)?AlertWindow\s*>|\bnew\s+(?:juce::)?AlertWindow\b)"
        R"(|\bpublic\s+(?:juce::)?AlertWindow\b(?!\s*::))"
        R"(|\bjuce::FileChooser\b(?!\s*::))"
        R"(|\bComboBox\s+\w+\s*[;{(=]|<\s*(?:juce::)?ComboBox\s*>|\bnew\s+(?:juce::)?ComboBox\b|\bpublic\s+juce::ComboBox\b(?!\s*::))"
        R"(|\bonReturnKey\s*=|\btextEditorReturnKeyPressed\s*\()");
    for (const auto& line :
         testsupport::findCodeLines (path, text, { "AlertWindow", "FileChooser", "ComboBox", "onReturnKey", "ReturnKeyPressed" }, others))
        if (std::none_of (found.begin(), found.end(), [&line] (const SourceFinding& f) { return f.line == line.line; }))
            found.push_back (line);
    std::sort (found.begin(), found.end(), [] (const SourceFinding& a, const SourceFinding& b) { return a.line < b.line; });
    return found;
}

// Raw prompts outside the primitives that act on no unit or bind their
// answer another way: the start of the path (a file, its header and body,
// or a folder), a piece of the line, and why.
struct Allowed
{
    const char* path;
    const char* piece;
    const char* reason;
};
const Allowed allowedPrompts[] = {
    { "src/modelsvc/demo/", "",
      "the model service's demonstration screens are a program of their own (TarqonModelServiceDemo) on the simulated "
      "model service; no unit is ever connected to it" },
    { "src/modelsvc/browser/Tone3000View.cpp", "menu.showMenuAsync",
      "the model browser's sort and account menus: a sort order of the listing, the account's page or a sign-out; "
      "nothing of the unit" },
    { "src/modelsvc/browser/Nav.cpp", "menu.showMenuAsync",
      "the model browser's search suggestions: a word put into the search field; nothing of the unit" },
    { "src/modelsvc/browser/TextField.", "textEditorReturnKeyPressed",
      "the model browser's search field: Return runs the search on the model service; nothing of the unit" },
    { "src/online/TarqonChangeDlg.", "textEditorReturnKeyPressed",
      "the preset exchange's search field: Return searches the exchange; nothing of the unit" },
    { "src/perform/SongSetListDlg", "textEditorReturnKeyPressed",
      "the songs dialog's search field: Return filters the song list shown; nothing of the unit" },
    { "src/updater/device/SendSheets.cpp", "ComboBox",
      "the bank, slot and scratchpad boxes of a send sheet: read only when the sheet, a bound question, is answered" },
    { "src/updater/device/TarqonIIIBackupDialog.", "ComboBox",
      "the backup dialog's cab bank box: read when the backup starts, which binds the connection it runs on" },
};

bool isAllowed (const SourceFinding& finding, std::vector<int>& uses)
{
    for (size_t i = 0; i < std::size (allowedPrompts); ++i)
    {
        if (finding.path.rfind (allowedPrompts[i].path, 0) == 0
            && finding.text.find (allowedPrompts[i].piece) != std::string::npos)
        {
            ++uses[i];
            return true;
        }
    }
    return false;
}

std::vector<int> linesOf (const std::vector<SourceFinding>& found)
{
    std::vector<int> lines;
    for (const auto& f : found)
        lines.push_back (f.line);
    return lines;
}
} // namespace

// The scan finds each raw prompt of a small source by its line, a raw
// juce::PopupMenu::showMenuAsync first; a menu shown through UserPrompts, a
// bubble's showAt, a look-and-feel's combo box and the comments are left
// alone.
TEST (RawPromptScan, FindsEachRawPromptByItsLine)
{
    const std::string source = R"(void Panel::openMenu (juce::ComboBox& box)
{
    juce::PopupMenu menu;
    menu.addItem (1, "One");
    menu.showMenuAsync (juce::PopupMenu::Options(), [] (int) {});
    // menu.showMenuAsync (juce::PopupMenu::Options(), nullptr);
    const PromptPlace place (manager, "the menu", PlaceWidth::preset);
    UserPrompts::get().showMenuAsync (menu, juce::PopupMenu::Options(), [] (int) {});
    const int item = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options());
    auto other = std::make_unique<juce::PopupMenu>();
    other->show();
    bubble.showAt (area, text, 500);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, "t", "x");
    juce::FileChooser chooser ("Open");
    juce::ComboBox choice;
    box.setColour (juce::ComboBox::textColourId, colour);
    field.onReturnKey = [this] { apply(); };
    /* juce::AlertWindow window ("t", "x", juce::MessageBoxIconType::NoIcon); */
    const int picked = menu.showMenu (juce::PopupMenu::Options());
}
)";
    EXPECT_EQ (linesOf (rawPromptsIn ("src/panel/Panel.cpp", source)), (std::vector<int> { 5, 11, 13, 14, 15, 17, 19 }));

    // One raw showMenuAsync is enough to fail the scan of the program.
    const auto raw = rawPromptsIn ("src/panel/Menu.cpp", "    menu.showMenuAsync (juce::PopupMenu::Options(), callback);\n");
    ASSERT_EQ (raw.size(), 1u);
    std::vector<int> uses (std::size (allowedPrompts), 0);
    EXPECT_FALSE (isAllowed (raw[0], uses));
    // An allowed file's other raw prompts are still found.
    const auto inBrowser = rawPromptsIn ("src/modelsvc/browser/Nav.cpp", "    juce::FileChooser chooser (\"Open\");\n");
    ASSERT_EQ (inBrowser.size(), 1u);
    EXPECT_FALSE (isAllowed (inBrowser[0], uses));
}

TEST (RawPromptScan, NoRawPromptOutsideThePrimitives)
{
    const auto files = testsupport::sourcesOf ({ "src" });
    ASSERT_GT (files.size(), 100u) << "the scan found the sources";

    std::vector<int> uses (std::size (allowedPrompts), 0);
    int primitiveFindings = 0;
    for (const auto& file : files)
    {
        const auto path = testsupport::sourcePathOf (file);
        for (const auto& finding : rawPromptsIn (path, file.loadFileAsString().toStdString()))
        {
            if (isPrimitiveSource (path))
                ++primitiveFindings;
            else if (! isAllowed (finding, uses))
                ADD_FAILURE() << finding.path << ":" << finding.line
                              << " shows a raw prompt (ask through UserPrompts inside a PromptPlace, or use the "
                                 "choice widgets and fields of src/widgets; or say here why it acts on no unit): "
                              << finding.text;
        }
    }
    // The scan sees the primitives' own raw prompts: it would see others.
    EXPECT_GT (primitiveFindings, 0);
    for (size_t i = 0; i < uses.size(); ++i)
        EXPECT_GT (uses[i], 0) << "no longer found, so no longer allowed: " << allowedPrompts[i].path << " "
                               << allowedPrompts[i].piece;
}
} // namespace rawpromptscantest
