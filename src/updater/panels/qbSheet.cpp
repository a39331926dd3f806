#include "updater/panels/qbSheet.h"

#include "updater/panels/SheetButtons.h"
#include "updater/panels/UpdaterHost.h"
#include "widgets/RectTextButton.h"
#include "platform/TickMark.h"

#include <cmath>

namespace qbsheetstyle
{
constexpr juce::uint32 headingColour = 0xffd2d2d2;
constexpr juce::uint32 subjectColour = 0xff7e90f9;
constexpr juce::uint32 detailColour = 0xffaaaaaa;
constexpr juce::uint32 accentColour = 0xfff47125;
constexpr juce::uint32 highlightColour = 0xffd2d2d2;
constexpr juce::uint32 bulletDotColour = 0xff8c8c8c;
constexpr float headingHeight = 21.1f;
constexpr float bodyHeight = 16.4f;
constexpr int cardX = 334;
constexpr int cardCentreY = 259;
constexpr int textInset = 24;
constexpr int controlRowHeight = 26;

using WideText = std::basic_string<juce::juce_wchar>;

juce::String toJuceString (const WideText& text)
{
    return juce::String (juce::CharPointer_UTF32 (text.c_str()));
}
}

struct qbSheet::WrapState
{
    float maxWidth = 0.0f;
    juce::Font regular, bold;
    bool emphasis = false, highlight = false;
    qbsheetstyle::WideText word;
    bool wordEmphasised = false, wordHighlighted = false;
    bool pendingSpace = false;
    double x = 0.0;
    SheetLine line;
    std::vector<SheetLine> result;
};

qbSheet::qbSheet()
{
    setOpaque (false);
    setWantsKeyboardFocus (true);
    regularTypeface = getUpdaterHostTypeface ("regular");
    boldTypeface = getUpdaterHostTypeface ("bold");
}

qbSheet::~qbSheet()
{
    // The control-row components belong to the caller.
    for (auto& block : blocks)
        for (auto& component : block.controls)
            if (component != nullptr && component->getParentComponent() == this)
                removeChildComponent (component.getComponent());
    regularTypeface = nullptr;
    boldTypeface = nullptr;
    dropButton (cancelButton);
    dropButton (primaryButton);
    blocks.clear();
}

void qbSheet::dropButton (std::unique_ptr<RectTextButton>& button)
{
    if (button == nullptr)
        return;
    button->removeListener (this);
    removeChildComponent (button.get());
    button.reset();
}

//==============================================================================
void qbSheet::addBlock (int kind, juce::uint32 colour, const juce::String& text, bool action)
{
    SheetBlock block;
    block.kind = kind;
    block.colour = colour;
    block.text = text;
    block.action = action;
    blocks.push_back (std::move (block));
}

void qbSheet::addHeading (const juce::String& text) { addBlock (sheetHeading, qbsheetstyle::headingColour, text); }
void qbSheet::addSubjectLine (const juce::String& text) { addBlock (sheetSubjectLine, qbsheetstyle::subjectColour, text); }
void qbSheet::addDetailLine (const juce::String& text) { addBlock (sheetDetailLine, qbsheetstyle::detailColour, text); }
void qbSheet::addBullet (const juce::String& text) { addBlock (sheetBullet, qbsheetstyle::detailColour, text); }

void qbSheet::addParagraph (const juce::String& text, bool action)
{
    addBlock (sheetParagraph, action ? qbsheetstyle::accentColour : qbsheetstyle::detailColour, text, action);
}

void qbSheet::addControlRow (const juce::String& label, const std::vector<juce::Component*>& components)
{
    SheetBlock block;
    block.kind = sheetControlRow;
    block.colour = qbsheetstyle::headingColour;
    block.label = label;
    block.controls.assign (components.begin(), components.end());
    blocks.push_back (std::move (block));
    for (auto* component : components)
        if (component != nullptr)
            addAndMakeVisible (component);
}

//==============================================================================
void qbSheet::setMessage (const juce::String& title, const juce::String& message)
{
    if (title.isNotEmpty() && title != "Tarqon-Edit III" && ! title.equalsIgnoreCase ("Quorvel-Bot"))
        addHeading (title.toUpperCase());

    const auto text = message.replace ("\r\n", "\n").trim();

    juce::StringArray paragraphs;
    for (int start = 0;;)
    {
        const int end = text.indexOf (start, "\n\n");
        if (end < 0)
        {
            paragraphs.add (text.substring (start));
            break;
        }
        paragraphs.add (text.substring (start, end));
        start = end + 2;
    }

    juce::String pendingPrefix;
    for (auto paragraph : paragraphs)
    {
        paragraph = paragraph.trim();
        if (paragraph.isEmpty())
            continue;

        if (paragraph.startsWith ("[[heading]]"))
        {
            addHeading (paragraph.substring (11).trim());
            continue;
        }

        const bool action = paragraph.startsWith ("[[action]]");
        if (action)
            paragraph = paragraph.substring (10).trim();

        const int firstBreak = paragraph.indexOfChar ('\n');
        auto head = (firstBreak < 0 ? paragraph : paragraph.substring (0, firstBreak)).trim();
        while (head.endsWithChar ('!') || head.endsWithChar (':'))
            head = head.dropLastCharacters (1);

        juce::String prefix;
        if (head.equalsIgnoreCase ("Warning"))
            prefix = "**Warning:** ";
        else if (head.equalsIgnoreCase ("Important"))
            prefix = "**Important:** ";

        if (prefix.isNotEmpty())
        {
            paragraph = firstBreak < 0 ? juce::String() : paragraph.substring (firstBreak + 1).trim();
        }
        else if (paragraph.startsWithIgnoreCase ("IMPORTANT:") || paragraph.startsWithIgnoreCase ("Warning:"))
        {
            // The word and its colon emphasised.
            const int colon = paragraph.indexOfChar (':');
            paragraph = "**" + paragraph.substring (0, colon + 1) + "**" + paragraph.substring (colon + 1);
        }

        if (paragraph.isNotEmpty())
        {
            addParagraph (pendingPrefix + prefix + paragraph, action);
            pendingPrefix.clear();
        }
        else
        {
            // A paragraph that was only its prefix line: the prefix opens the
            // next paragraph.
            pendingPrefix = prefix;
        }
    }
}

//==============================================================================
void qbSheet::setButtons (const juce::String& primaryText, const juce::String& cancelText)
{
    dropButton (primaryButton);
    primaryButton = makeSheetButton ("btnPrimary", primaryText);
    if (primaryButton != nullptr)
    {
        primaryButton->addListener (this);
        addAndMakeVisible (*primaryButton);
    }

    dropButton (cancelButton);
    if (cancelText.isNotEmpty())
    {
        cancelButton = makeSheetButton ("btnCancel", cancelText);
        if (cancelButton != nullptr)
        {
            cancelButton->addListener (this);
            addAndMakeVisible (*cancelButton);
        }
    }
}

void qbSheet::setPrimaryEnabled (bool enabled)
{
    if (primaryButton != nullptr)
        primaryButton->setEnabled (enabled);
}

juce::Font qbSheet::makeFont (bool bold, float height) const
{
    return makeUpdaterPanelFont (bold ? boldTypeface : regularTypeface, height);
}

//==============================================================================
void qbSheet::flushWord (WrapState& state) const
{
    if (state.word.empty())
        return;
    const auto& font = state.wordEmphasised ? state.bold : state.regular;
    const auto word = qbsheetstyle::toJuceString (state.word);
    const double w = font.getStringWidthFloat (word);
    double s = state.pendingSpace ? font.getStringWidthFloat (" ") : 0.0;

    if (! state.line.empty() && state.x + s + w > state.maxWidth)
    {
        state.result.push_back (std::move (state.line));
        state.line.clear();
        state.x = 0.0;
    }
    if (state.line.empty())
        s = 0.0;

    state.x += s;
    // Halves away from zero; x is never negative.
    state.line.push_back ({ word, static_cast<int> (std::floor (state.x + 0.5)), state.wordEmphasised, state.wordHighlighted });
    state.x += w;
    state.word.clear();
    state.pendingSpace = false;
}

std::vector<SheetLine> qbSheet::wrapText (const juce::String& text, float maxWidth, float fontHeight) const
{
    WrapState state;
    state.maxWidth = maxWidth;
    state.regular = makeFont (false, fontHeight);
    state.bold = makeFont (true, fontHeight);

    qbsheetstyle::WideText chars;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        chars.push_back (p.getAndAdvance());

    const size_t count = chars.size();
    for (size_t i = 0; i < count;)
    {
        const auto c = chars[i];
        const auto next = i + 1 < count ? chars[i + 1] : 0;
        if (c == '*' && next == '*')
        {
            flushWord (state);
            state.emphasis = ! state.emphasis;
            i += 2;
        }
        else if ((c == '{' && next == '{') || (c == '}' && next == '}'))
        {
            flushWord (state);
            state.highlight = (c == '{');
            i += 2;
        }
        else if (c == '\n')
        {
            flushWord (state);
            state.result.push_back (std::move (state.line));
            state.line.clear();
            state.x = 0.0;
            state.pendingSpace = false;
            ++i;
        }
        else if (c == ' ')
        {
            flushWord (state);
            state.pendingSpace = true;
            ++i;
        }
        else
        {
            if (state.word.empty())
            {
                state.wordEmphasised = state.emphasis;
                state.wordHighlighted = state.highlight;
            }
            state.word.push_back (c);
            ++i;
        }
    }
    flushWord (state);
    state.result.push_back (std::move (state.line));
    return std::move (state.result);
}

int qbSheet::blockGap (int previousKind, int nextKind)
{
    switch (previousKind)
    {
        case sheetHeading:
            return 12;
        case sheetSubjectLine:
            return nextKind == sheetDetailLine ? 0 : 14;
        case sheetDetailLine:
            return 14;
        case sheetBullet:
            if (nextKind == sheetBullet)
                return 8;
            return nextKind == sheetControlRow ? 12 : 10;
        case sheetParagraph:
            return nextKind == sheetControlRow ? 12 : 10;
        case sheetControlRow:
        default:
            return 12;
    }
}

juce::Rectangle<int> qbSheet::layoutBlocks()
{
    int y = 20;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        auto& block = blocks[i];
        if (i > 0)
            y += blockGap (blocks[i - 1].kind, block.kind);

        int height = 0;
        switch (block.kind)
        {
            case sheetHeading:
                block.lines = wrapText ("**" + block.text + "**", (float) textWidth, qbsheetstyle::headingHeight);
                height = static_cast<int> (block.lines.size()) * 22;
                break;
            case sheetBullet:
                block.lines = wrapText (block.text, (float) bulletTextWidth, qbsheetstyle::bodyHeight);
                height = static_cast<int> (block.lines.size()) * 20;
                break;
            case sheetControlRow:
                block.lines.clear();
                height = qbsheetstyle::controlRowHeight;
                break;
            default:
                block.lines = wrapText (block.text, (float) textWidth, qbsheetstyle::bodyHeight);
                height = static_cast<int> (block.lines.size()) * 20;
                break;
        }
        block.y = y;
        block.height = height;
        y += height;
    }

    buttonTop = blocks.empty() ? 20 : y + 18;
    int cardHeight = buttonTop + 46;
    if (cardHeight % 2 != 0)
        ++cardHeight;
    cardBounds = { qbsheetstyle::cardX, qbsheetstyle::cardCentreY - cardHeight / 2, cardWidth, cardHeight };

    const auto labelFont = makeFont (false, qbsheetstyle::bodyHeight);
    for (const auto& block : blocks)
    {
        if (block.kind != sheetControlRow)
            continue;
        int x = cardBounds.getX() + qbsheetstyle::textInset;
        if (block.label.isNotEmpty())
            x += static_cast<int> (std::ceil (labelFont.getStringWidthFloat (block.label))) + 12;
        for (auto& component : block.controls)
        {
            if (component == nullptr)
                continue;
            const int w = component->getWidth();
            const int h = component->getHeight();
            component->setTopLeftPosition (x, cardBounds.getY() + block.y + (qbsheetstyle::controlRowHeight - h) / 2);
            x += w + 12;
        }
    }

    const int faceY = cardBounds.getY() + buttonTop;
    if (cancelButton != nullptr)
    {
        placeButtonFace (cancelButton.get(), cardBounds.getX() + 113, faceY);
        placeButtonFace (primaryButton.get(), cardBounds.getX() + 207, faceY);
    }
    else
    {
        placeButtonFace (primaryButton.get(), cardBounds.getX() + 160, faceY);
    }
    return cardBounds;
}

//==============================================================================
bool qbSheet::show (qbSheet& sheet)
{
    auto* host = getUpdaterHostComponent();
    if (host == nullptr)
        return false;
    sheet.setBounds (0, 0, host->getWidth(), host->getHeight());
    sheet.layoutBlocks();
    sheet.setVisible (true);
    host->addAndMakeVisible (sheet);
    sheet.toFront (true);
    return true;
}

int qbSheet::runModal()
{
    if (! show (*this))
        return 0;
    // Waits on the person: never inside a tick.
    tickmark::checkPrompt ("updater sheet");
    const int result = runModalLoop();
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
    return result;
}

void qbSheet::launchAsync (std::unique_ptr<qbSheet> sheet, std::function<void (int)> callback)
{
    if (sheet == nullptr || ! show (*sheet))
        return;
    auto* shown = sheet.release();
    shown->enterModalState (true,
                            juce::ModalCallbackFunction::create ([callback = std::move (callback)] (int result) {
                                if (callback)
                                    callback (result);
                            }),
                            true);
}

//==============================================================================
juce::uint32 qbSheet::runColour (const SheetBlock& block, const SheetRun& run)
{
    if (block.kind == sheetHeading)
        return block.colour;
    if (run.emphasised)
        return qbsheetstyle::accentColour;
    if (run.highlighted)
        return qbsheetstyle::highlightColour;
    return block.colour;
}

void qbSheet::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x8c)));

    const auto card = cardBounds.toFloat();
    juce::Path cardPath;
    cardPath.addRoundedRectangle (card, 10.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0xb2)), 32, { 0, 10 })
        .drawForPath (g, cardPath);
    g.setColour (juce::Colour (0xff262626));
    g.fillPath (cardPath);

    g.setColour (juce::Colour (0xff3a3a3a));
    g.drawRoundedRectangle (card.getX() + 0.5f, card.getY() + 0.5f, juce::jmax (card.getWidth() - 1.0f, 0.0f),
                            juce::jmax (card.getHeight() - 1.0f, 0.0f), 9.5f, 1.0f);

    const auto headingFont = makeFont (true, qbsheetstyle::headingHeight);
    const auto regularFont = makeFont (false, qbsheetstyle::bodyHeight);
    const auto boldFont = makeFont (true, qbsheetstyle::bodyHeight);
    const int X = cardBounds.getX();
    const int textRight = X + qbsheetstyle::textInset + textWidth;

    for (const auto& block : blocks)
    {
        const int top = cardBounds.getY() + block.y;
        if (block.kind == sheetControlRow)
        {
            if (block.label.isNotEmpty())
            {
                g.setColour (juce::Colour (block.colour));
                g.setFont (regularFont);
                g.drawText (block.label, X + qbsheetstyle::textInset, top, textWidth, qbsheetstyle::controlRowHeight,
                            juce::Justification::centredLeft, false);
            }
            continue;
        }

        int lineX = X + qbsheetstyle::textInset;
        const int lineHeight = block.kind == sheetHeading ? 22 : 20;
        if (block.kind == sheetBullet)
        {
            g.setColour (juce::Colour (qbsheetstyle::bulletDotColour));
            g.fillEllipse ((float) (lineX + 3), (float) (top + 8), 5.0f, 5.0f);
            lineX += 16;
        }

        int lineY = top;
        for (const auto& line : block.lines)
        {
            for (const auto& run : line)
            {
                if (block.kind == sheetHeading)
                    g.setFont (headingFont);
                else
                    g.setFont (run.emphasised ? boldFont : regularFont);
                g.setColour (juce::Colour (runColour (block, run)));
                const int width = juce::jmax (textRight - run.x - lineX, 0);
                g.drawText (run.text, lineX + run.x, lineY, width, lineHeight, juce::Justification::centredLeft, true);
            }
            lineY += lineHeight;
        }
    }
}

bool qbSheet::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        if (primaryButton != nullptr && primaryButton->isEnabled())
            exitModalState (1);
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        exitModalState (cancelButton != nullptr ? 0 : 1);
        return true;
    }
    return false;
}

void qbSheet::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == primaryButton.get())
        exitModalState (1);
    else if (button == cancelButton.get())
        exitModalState (0);
}
