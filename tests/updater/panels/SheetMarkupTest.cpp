#include <gtest/gtest.h>

#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/panels/qbSheet.h"
#include "widgets/RectTextButton.h"

#include <cmath>

namespace sheetmarkuptest
{
namespace
{
struct ExpectedBlock
{
    int kind;
    juce::uint32 colour;
    const char* text;
    bool action = false;
};

struct MarkupCase
{
    const char* name;
    const char* title;
    const char* message;
    std::vector<ExpectedBlock> blocks;
};

constexpr juce::uint32 light = 0xffd2d2d2, grey = 0xffaaaaaa, accent = 0xfff47125;

juce::String describe (const std::vector<SheetBlock>& blocks)
{
    juce::String text;
    for (const auto& b : blocks)
        text << "[" << b.kind << " " << juce::String::toHexString ((int) b.colour) << " \"" << b.text << "\""
             << (b.action ? " action" : "") << "] ";
    return text;
}

// The words of every line of the block, and where they start.
juce::String linesOf (const SheetBlock& block)
{
    juce::String text;
    for (const auto& line : block.lines)
    {
        text << "|";
        for (const auto& run : line)
            text << run.text << "@" << run.x << (run.emphasised ? "*" : "") << (run.highlighted ? "~" : "") << " ";
    }
    return text;
}

const SheetRun* findRun (const SheetBlock& block, const juce::String& text, int* lineIndex = nullptr)
{
    for (size_t l = 0; l < block.lines.size(); ++l)
        for (const auto& run : block.lines[l])
            if (run.text == text)
            {
                if (lineIndex != nullptr)
                    *lineIndex = static_cast<int> (l);
                return &run;
            }
    return nullptr;
}
}

TEST (SheetMarkupTest, MessagesBecomeBlocksOfTheirKindColourAndText)
{
    const std::vector<MarkupCase> cases {
        { "editor's title", "Tarqon-Edit III", "Hello", { { sheetParagraph, grey, "Hello" } } },
        { "updater's title in any case", "quorvel-BOT", "Hello", { { sheetParagraph, grey, "Hello" } } },
        { "editor's title is case-sensitive", "tarqon-edit iii", "Hi",
          { { sheetHeading, light, "TARQON-EDIT III" }, { sheetParagraph, grey, "Hi" } } },
        { "other title", "Send", "", { { sheetHeading, light, "SEND" } } },
        { "warning alone before its sentence", "", "Warning\n\nThis erases it.",
          { { sheetParagraph, grey, "**Warning:** This erases it." } } },
        { "warning line of its sentence", "", "Warning!\nThis erases it.",
          { { sheetParagraph, grey, "**Warning:** This erases it." } } },
        { "important with a colon", "", "IMPORTANT:\nKeep it on.", { { sheetParagraph, grey, "**Important:** Keep it on." } } },
        { "leading important word", "", "important: read this", { { sheetParagraph, grey, "**important:** read this" } } },
        { "leading warning word", "", "Warning: hot", { { sheetParagraph, grey, "**Warning:** hot" } } },
        { "action", "", "[[action]]Reboot **now**.", { { sheetParagraph, accent, "Reboot **now**.", true } } },
        { "highlight and file name", "", "{{The file was sent successfully}}\nbank.syx",
          { { sheetParagraph, grey, "{{The file was sent successfully}}\nbank.syx" } } },
        { "heading as written", "", "[[heading]]Transfer complete", { { sheetHeading, light, "Transfer complete" } } },
        { "heading keeps the waiting prefix", "", "Warning\n\n[[heading]]Step 2\n\nUnplug it.",
          { { sheetHeading, light, "Step 2" }, { sheetParagraph, grey, "**Warning:** Unplug it." } } },
        { "three line feeds", "", "First\n\n\nSecond", { { sheetParagraph, grey, "First" }, { sheetParagraph, grey, "Second" } } },
        { "a later prefix replaces the waiting one", "", "Warning\n\nImportant\n\nGo.",
          { { sheetParagraph, grey, "**Important:** Go." } } },
        { "a last warning is dropped", "", "Done.\n\nWarning", { { sheetParagraph, grey, "Done." } } },
        { "white space only", "", " \r\n \n\n  ", {} },
        { "CR LF line ends", "", "One\r\n\r\nTwo\r\nthree", { { sheetParagraph, grey, "One" }, { sheetParagraph, grey, "Two\nthree" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qbSheet sheet;
        sheet.setMessage (c.title, c.message);
        const auto& blocks = sheet.getBlocks();
        ASSERT_EQ (blocks.size(), c.blocks.size()) << describe (blocks);
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_EQ (blocks[i].kind, c.blocks[i].kind) << describe (blocks);
            EXPECT_EQ (blocks[i].colour, c.blocks[i].colour) << describe (blocks);
            EXPECT_EQ (blocks[i].text, juce::String (juce::CharPointer_UTF8 (c.blocks[i].text))) << describe (blocks);
            EXPECT_EQ (blocks[i].action, c.blocks[i].action) << describe (blocks);
        }
    }
}

TEST (SheetMarkupTest, InlineMarkupPicksEachWordsColourAndWeight)
{
    updaterpanelstest::ScopedHost host;
    qbSheet sheet;
    sheet.setMessage ("", "important: read this\n\n[[action]]Reboot **now**.\n\n{{The file was sent successfully}}\nbank.syx");
    sheet.layoutBlocks();
    const auto& blocks = sheet.getBlocks();
    ASSERT_EQ (blocks.size(), 3u);

    const auto* important = findRun (blocks[0], "important:");
    const auto* read = findRun (blocks[0], "read");
    ASSERT_TRUE (important != nullptr && read != nullptr) << linesOf (blocks[0]);
    EXPECT_TRUE (important->emphasised);
    EXPECT_EQ (qbSheet::runColour (blocks[0], *important), accent);
    EXPECT_EQ (qbSheet::runColour (blocks[0], *read), grey);

    for (const auto& line : blocks[1].lines)
        for (const auto& run : line)
        {
            EXPECT_EQ (qbSheet::runColour (blocks[1], run), accent) << run.text;
            EXPECT_EQ (run.emphasised, run.text == "now") << linesOf (blocks[1]);
        }
    ASSERT_NE (findRun (blocks[1], "."), nullptr) << "the full stop after the marker is a run of its own";

    int fileLine = -1;
    const auto* file = findRun (blocks[2], "bank.syx", &fileLine);
    const auto* sent = findRun (blocks[2], "sent");
    ASSERT_TRUE (file != nullptr && sent != nullptr) << linesOf (blocks[2]);
    EXPECT_EQ (qbSheet::runColour (blocks[2], *sent), light);
    EXPECT_EQ (qbSheet::runColour (blocks[2], *file), grey);
    EXPECT_EQ (fileLine, static_cast<int> (blocks[2].lines.size()) - 1);
    EXPECT_EQ (file->x, 0);
    EXPECT_GE (fileLine, 1);
}

TEST (SheetMarkupTest, CrLfMessagesWrapLikeLfMessages)
{
    updaterpanelstest::ScopedHost host;
    const juce::String lf = "Warning\nThe unit restarts when the transfer ends.\nKeep it on.\n\n"
                            "{{Bank A}}\nall 128 presets are replaced by the ones in the file you chose";
    qbSheet withLf, withCrLf;
    withLf.setMessage ("Send", lf);
    withCrLf.setMessage ("Send", lf.replace ("\n", "\r\n"));
    withLf.layoutBlocks();
    withCrLf.layoutBlocks();
    ASSERT_EQ (withLf.getBlocks().size(), withCrLf.getBlocks().size());
    for (size_t i = 0; i < withLf.getBlocks().size(); ++i)
        EXPECT_EQ (linesOf (withLf.getBlocks()[i]), linesOf (withCrLf.getBlocks()[i]));
    EXPECT_EQ (withLf.getCardBounds(), withCrLf.getCardBounds());
}

TEST (SheetMarkupTest, WordsWrapOnTheSkinsTypeface)
{
    updaterpanelstest::ScopedHost host;
    qbSheet sheet;
    const auto regular = sheet.makeFont (false, 16.4f);
    const auto bold = sheet.makeFont (true, 16.4f);
    ASSERT_EQ (regular.getTypefacePtr()->getName(), juce::String ("Roboto")) << "the fixed test typeface";

    // Several spaces count as one.
    auto lines = sheet.wrapText ("Send    it", 352.0f, 16.4f);
    ASSERT_EQ (lines.size(), 1u);
    ASSERT_EQ (lines[0].size(), 2u);
    EXPECT_EQ (lines[0][1].x, (int) std::floor (regular.getStringWidthFloat ("Send") + regular.getStringWidthFloat (" ") + 0.5f));

    // A word wider than the width stands alone on its line.
    const auto longWord = juce::String::repeatedString ("W", 40);
    ASSERT_GT (regular.getStringWidthFloat (longWord), 352.0f);
    lines = sheet.wrapText ("go " + longWord + " on", 352.0f, 16.4f);
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_EQ (lines[0].size(), 1u);
    ASSERT_EQ (lines[1].size(), 1u);
    EXPECT_EQ (lines[1][0].text, longWord);
    EXPECT_EQ (lines[1][0].x, 0);
    EXPECT_EQ (lines[2][0].text, "on");

    // Markers inside a word split it without a space; they are never text.
    lines = sheet.wrapText ("ab**cd**ef x{{yz}}", 352.0f, 16.4f);
    ASSERT_EQ (lines.size(), 1u);
    ASSERT_EQ (lines[0].size(), 5u);
    EXPECT_EQ (lines[0][1].text, "cd");
    EXPECT_TRUE (lines[0][1].emphasised);
    EXPECT_EQ (lines[0][1].x, (int) std::floor (regular.getStringWidthFloat ("ab") + 0.5f));
    EXPECT_EQ (lines[0][2].x, (int) std::floor (regular.getStringWidthFloat ("ab") + bold.getStringWidthFloat ("cd") + 0.5f));
    EXPECT_FALSE (lines[0][2].emphasised);
    EXPECT_TRUE (lines[0][4].highlighted);
    for (const auto& run : lines[0])
        EXPECT_FALSE (run.text.containsAnyOf ("*{}")) << run.text;

    // Line breaks keep empty lines; an empty text is one empty line.
    lines = sheet.wrapText ("a\n\nb", 352.0f, 16.4f);
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_TRUE (lines[1].empty());
    lines = sheet.wrapText ({}, 352.0f, 16.4f);
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_TRUE (lines[0].empty());

    // A full line fills up to the width and no further.
    lines = sheet.wrapText (juce::String::repeatedString ("data ", 40), 352.0f, 16.4f);
    ASSERT_GT (lines.size(), 1u);
    for (const auto& line : lines)
    {
        ASSERT_FALSE (line.empty());
        EXPECT_LE (line.back().x + regular.getStringWidthFloat (line.back().text), 352.5f);
    }
    EXPECT_GT (lines[0].back().x + regular.getStringWidthFloat ("data") + regular.getStringWidthFloat (" data"), 352.0f)
        << "the next word did not fit";
}

TEST (SheetMarkupTest, GapsBetweenBlocks)
{
    // Rows: previous kind; columns: next kind (heading, subject, detail,
    // bullet, paragraph, control row).
    const int expected[6][6] = {
        { 12, 12, 12, 12, 12, 12 },
        { 14, 14, 0, 14, 14, 14 },
        { 14, 14, 14, 14, 14, 14 },
        { 10, 10, 10, 8, 10, 12 },
        { 10, 10, 10, 10, 10, 12 },
        { 12, 12, 12, 12, 12, 12 },
    };
    for (int previous = 0; previous < 6; ++previous)
        for (int next = 0; next < 6; ++next)
            EXPECT_EQ (qbSheet::blockGap (previous, next), expected[previous][next]) << previous << " then " << next;
}

TEST (SheetMarkupTest, LayoutStacksBlocksAndCentresTheCard)
{
    updaterpanelstest::ScopedHost host;

    {
        SCOPED_TRACE ("title only");
        qbSheet sheet;
        sheet.setMessage ("Send", "");
        sheet.setButtons ("OK");
        const auto card = sheet.layoutBlocks();
        EXPECT_EQ (sheet.getButtonTop(), 60);
        EXPECT_EQ (card, juce::Rectangle<int> (334, 259 - 53, 400, 106));
        auto* ok = sheet.getPrimaryButton();
        ASSERT_NE (ok, nullptr);
        EXPECT_EQ (ok->getPosition(), juce::Point<int> (card.getX() + 160 - 3, card.getY() + 60 - 3));
    }
    {
        SCOPED_TRACE ("no blocks");
        qbSheet sheet;
        EXPECT_EQ (sheet.layoutBlocks().getHeight(), 66);
    }

    juce::ToggleButton toggle ("Overwrite");
    toggle.setSize (120, 20);
    juce::ComboBox bank;
    bank.setSize (140, 26);

    qbSheet sheet;
    sheet.addHeading ("Send Preset");
    sheet.addSubjectLine ("Clean Lead");
    sheet.addDetailLine ("preset.syx");
    sheet.addBullet ("one");
    sheet.addBullet ("two");
    sheet.addParagraph ("Text");
    sheet.addControlRow ("Send to", { &toggle, nullptr, &bank });
    sheet.setButtons ("Send", "Cancel");
    const auto card = sheet.layoutBlocks();

    const auto& blocks = sheet.getBlocks();
    const std::vector<std::pair<int, int>> yAndHeight { { 20, 22 }, { 54, 20 }, { 74, 20 }, { 108, 20 }, { 136, 20 }, { 166, 20 }, { 198, 26 } };
    ASSERT_EQ (blocks.size(), yAndHeight.size());
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        EXPECT_EQ (blocks[i].y, yAndHeight[i].first) << i;
        EXPECT_EQ (blocks[i].height, yAndHeight[i].second) << i;
    }
    EXPECT_EQ (sheet.getButtonTop(), 242);
    EXPECT_EQ (card, juce::Rectangle<int> (334, 259 - 144, 400, 288));
    EXPECT_EQ (card.getHeight() % 2, 0);

    // The control row: after the label, 12 apart, centred in its 26 pixels;
    // the missing control is skipped.
    const int labelWidth = (int) std::ceil (sheet.makeFont (false, 16.4f).getStringWidthFloat ("Send to"));
    EXPECT_EQ (toggle.getPosition(), juce::Point<int> (card.getX() + 24 + labelWidth + 12, card.getY() + 198 + 3));
    EXPECT_EQ (bank.getPosition(), juce::Point<int> (toggle.getRight() + 12, card.getY() + 198));
    EXPECT_EQ (toggle.getParentComponent(), &sheet);

    // Two buttons, the pair centred; their bottom 20 above the card's.
    auto* cancel = sheet.getCancelButton();
    auto* send = sheet.getPrimaryButton();
    ASSERT_TRUE (cancel != nullptr && send != nullptr);
    EXPECT_EQ (cancel->getPosition(), juce::Point<int> (card.getX() + 113 - 3, card.getY() + 242 - 3));
    EXPECT_EQ (send->getPosition(), juce::Point<int> (card.getX() + 207 - 3, card.getY() + 242 - 3));
    EXPECT_EQ (card.getBottom() - (send->getBottom() - 3), 20);

}

TEST (SheetMarkupTest, TheSheetLeavesTheCallersControlsAlive)
{
    updaterpanelstest::ScopedHost host;
    juce::ToggleButton toggle ("Keep");
    toggle.setSize (80, 20);
    {
        qbSheet sheet;
        sheet.addControlRow ({}, { &toggle });
        sheet.layoutBlocks();
        EXPECT_EQ (toggle.getParentComponent(), &sheet);
        EXPECT_TRUE (toggle.isVisible());
        EXPECT_EQ (toggle.getX(), sheet.getCardBounds().getX() + 24) << "no label: the row starts at the text's left edge";
    }
    EXPECT_EQ (toggle.getParentComponent(), nullptr);
}
}
