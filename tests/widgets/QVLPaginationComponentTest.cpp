#include <gtest/gtest.h>

#include "platform/EmbeddedArchives.h"
#include "skin/SkinManager.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaginationComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <cmath>
#include <limits>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlpaginationcomponenttest
{
namespace
{
// The editor's own skin, loaded once per test process as the application
// loads it.
struct ShippedSkin final : juce::DeletedAtShutdown
{
    ShippedSkin()
    {
        auto archive = EmbeddedArchives::openAppArchive();
        if (archive == nullptr)
        {
            ADD_FAILURE() << "the editor's archive does not open";
            return;
        }
        juce::MemoryBlock text;
        if (! EmbeddedArchives::readEntry (*archive, "__components.xml", text))
            ADD_FAILURE() << "no __components.xml";
        const auto loaded = skin.loadFromXmlText (text.getData(), static_cast<int> (text.getSize()), 2.0);
        if (loaded.failed())
            ADD_FAILURE() << loaded.getErrorMessage();
        skin.loadSkinResources (*archive);
    }
    ~ShippedSkin() override { instance = nullptr; }

    static ShippedSkin& get()
    {
        if (instance == nullptr)
            instance = new ShippedSkin();
        return *instance;
    }

    SkinManager skin;
    static inline ShippedSkin* instance = nullptr;
};

const juce::XmlElement* paginationElement()
{
    auto* root = ShippedSkin::get().skin.getRootElement();
    auto* dialog = root != nullptr ? root->getChildByName ("TarqonChangeDlg") : nullptr;
    auto* element = dialog != nullptr ? dialog->getChildByName ("Pagination") : nullptr;
    if (element == nullptr)
        ADD_FAILURE() << "no Pagination in TarqonChangeDlg";
    return element;
}

std::unique_ptr<QVLPaginationComponent> makeBar()
{
    return std::make_unique<QVLPaginationComponent> (&ShippedSkin::get().skin, paginationElement());
}

juce::StringArray pageTexts (const QVLPaginationComponent& bar)
{
    juce::StringArray texts;
    for (int i = 0; i < QVLPaginationComponent::numPageButtons; ++i)
        if (auto* button = bar.getPageButton (i))
            texts.add (button->getParamName());
    return texts;
}

// The texts of the enabled page buttons.
juce::StringArray enabledPages (const QVLPaginationComponent& bar)
{
    juce::StringArray texts;
    for (int i = 0; i < QVLPaginationComponent::numPageButtons; ++i)
        if (auto* button = bar.getPageButton (i); button != nullptr && button->isEnabled())
            texts.add (button->getParamName());
    return texts;
}

juce::String currentText (const QVLPaginationComponent& bar)
{
    auto* current = bar.getCurrentPageButton();
    return current != nullptr ? current->getParamName() : juce::String ("<none>");
}

struct EventListener : juce::ChangeListener
{
    explicit EventListener (QVLPaginationComponent& b) : bar (b) { bar.addChangeListener (this); }
    ~EventListener() override { bar.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        int page = 0;
        const auto code = bar.getEvent (page);
        events.push_back ({ code, page });
    }

    QVLPaginationComponent& bar;
    std::vector<std::pair<int, int>> events;
};

int measuredWidth (const QVLPaintedButton& button, const juce::String& text)
{
    const auto font = button.getLabelFont().withHeight (button.getLabelFontSize());
    return static_cast<int> (std::ceil (font.getStringWidthFloat (text)));
}
}

//==============================================================================
TEST (PaginationSkin, ReadsEveryPartAndStartsHiddenOnPageOne)
{
    auto bar = makeBar();
    EXPECT_FALSE (bar->isVisible());
    EXPECT_EQ (bar->getCurrentPage(), 1);
    EXPECT_TRUE (bar->isKeyboardFocusContainer());

    for (auto* button : { bar->getFirstButton(), bar->getPreviousButton(), bar->getNextButton(), bar->getLastButton() })
        ASSERT_NE (button, nullptr);
    EXPECT_EQ (bar->getFirstButton()->getParamName(), "First");
    EXPECT_EQ (bar->getLastButton()->getParamName(), "Last");
    EXPECT_EQ (pageTexts (*bar), juce::StringArray ({ "1", "2", "3", "4", "5" }));
    for (int i = 0; i < QVLPaginationComponent::numDividers; ++i)
        EXPECT_NE (bar->getDivider (i), nullptr) << "divider " << i + 1;

    // Page 1 is current: its secondary font marks it.
    EXPECT_EQ (bar->getCurrentPageButton(), bar->getPageButton (0));
    const auto* bold = ShippedSkin::get().skin.findTypeface ("_fdn_bold.stf").get();
    EXPECT_EQ (bar->getPageButton (0)->getLabelFont().getTypefacePtr().get(), bold);
    EXPECT_NE (bar->getPageButton (1)->getLabelFont().getTypefacePtr().get(), bold);
    EXPECT_FALSE (bar->getFirstButton()->isEnabled());
    EXPECT_FALSE (bar->getPreviousButton()->isEnabled());
}

TEST (PaginationSkin, UnknownAndRepeatedWidgetsAreSkipped)
{
    juce::XmlElement element ("Pagination");
    element.setAttribute ("bounds", "10,10,200,28");
    for (const auto* name : { "btn1", "btn1", "searchHeader", "btnNext" })
    {
        auto* widget = element.createNewChildElement ("widget");
        widget->setAttribute ("name", name);
        widget->setAttribute ("bounds", "0,0,20,20");
        widget->setAttribute ("labelText", "1");
    }

    QVLPaginationComponent bar (&ShippedSkin::get().skin, &element);
    EXPECT_NE (bar.getPageButton (0), nullptr) << "the tag compares ignoring case";
    EXPECT_EQ (bar.getPageButton (1), nullptr) << "a second btn1 is no second page button";
    EXPECT_NE (bar.getNextButton(), nullptr);
    EXPECT_EQ (bar.getNumChildComponents(), 2);

    QVLPaginationComponent empty (nullptr, nullptr);
    empty.setItemCount (100, 10);
    empty.setCurrentPage (4);
    EXPECT_EQ (empty.getCurrentPage(), 4) << "a bar without a skin still counts";
}

//==============================================================================
TEST (PaginationCounts, PageCountsVisibilityAndEnabledButtons)
{
    auto bar = makeBar();

    bar->setItemCount (0, 25);
    EXPECT_FALSE (bar->isVisible());
    EXPECT_EQ (bar->getPageCount(), 0);

    bar->setItemCount (300, 0);
    EXPECT_EQ (bar->getPageCount(), 1) << "no page size means one page";
    EXPECT_FALSE (bar->isVisible());

    bar->setItemCount (101, 25);
    EXPECT_EQ (bar->getPageCount(), 5);
    EXPECT_TRUE (bar->isVisible());
    EXPECT_EQ (enabledPages (*bar), juce::StringArray ({ "1", "2", "3", "4", "5" }));
    EXPECT_FALSE (bar->getPreviousButton()->isEnabled());
    EXPECT_TRUE (bar->getNextButton()->isEnabled());

    bar->setItemCount (60, 25);
    EXPECT_EQ (bar->getPageCount(), 3);
    EXPECT_EQ (enabledPages (*bar), juce::StringArray ({ "1", "2", "3" })) << "4 and 5 are disabled";

    bar->setCurrentPage (3);
    EXPECT_FALSE (bar->getNextButton()->isEnabled()) << "the last page's button is current";
    EXPECT_FALSE (bar->getLastButton()->isEnabled());
    EXPECT_TRUE (bar->getFirstButton()->isEnabled());

    bar->setItemCount (75, 25);
    EXPECT_EQ (bar->getCurrentPage(), 3) << "kept while there is more than one page";
    bar->setItemCount (20, 25);
    EXPECT_FALSE (bar->isVisible());
    EXPECT_EQ (bar->getCurrentPage(), 1);

    // Counts from a search service's answer: nonsense never crashes the bar.
    bar->setItemCount (std::numeric_limits<int>::min(), -1);
    EXPECT_EQ (bar->getPageCount(), std::numeric_limits<int>::max());
    bar->setCurrentPage (std::numeric_limits<int>::max());
    EXPECT_EQ (currentText (*bar), juce::String (std::numeric_limits<int>::max()));
    bar->setItemCount (-100, 25);
    EXPECT_EQ (bar->getPageCount(), 0);
    EXPECT_FALSE (bar->isVisible());

    bar->setItemCount (100, 25);
    bar->setCurrentPage (2);
    bar->reset();
    EXPECT_EQ (bar->getCurrentPage(), 1);
    EXPECT_EQ (bar->getPageCount(), 0);
    EXPECT_EQ (bar->getCurrentPageButton(), nullptr);
    bar->updateVisibility();
    EXPECT_FALSE (bar->isVisible());
}

TEST (PaginationCounts, ManyPagesShowAWindowAroundTheCurrentOne)
{
    auto bar = makeBar();
    bar->setItemCount (300, 25);
    ASSERT_EQ (bar->getPageCount(), 12);

    struct Case
    {
        int page;
        juce::StringArray shown;
        juce::String current;
    };
    const Case cases[] = {
        { 7, { "5", "6", "7", "8", "9" }, "7" },     { 11, { "8", "9", "10", "11", "12" }, "11" },
        { 12, { "8", "9", "10", "11", "12" }, "12" }, { 2, { "1", "2", "3", "4", "5" }, "2" },
        { 1, { "1", "2", "3", "4", "5" }, "1" },       { 3, { "1", "2", "3", "4", "5" }, "3" },
        { 10, { "8", "9", "10", "11", "12" }, "10" },
    };
    for (const auto& c : cases)
    {
        bar->setCurrentPage (c.page);
        EXPECT_EQ (pageTexts (*bar), c.shown) << "page " << c.page;
        EXPECT_EQ (currentText (*bar), c.current) << "page " << c.page;
    }

    bar->setCurrentPage (12);
    EXPECT_FALSE (bar->getNextButton()->isEnabled());
    EXPECT_FALSE (bar->getLastButton()->isEnabled());
    EXPECT_TRUE (bar->getPreviousButton()->isEnabled());
    EXPECT_EQ (enabledPages (*bar).size(), 5);

    bar->setCurrentPage (20);
    EXPECT_EQ (pageTexts (*bar), juce::StringArray ({ "8", "9", "10", "11", "12" })) << "a page beyond the count changes nothing";
}

//==============================================================================
TEST (PaginationClicks, EveryButtonReportsItsEventWithTheNewPage)
{
    auto bar = makeBar();
    bar->setItemCount (300, 25);
    EventListener listener (*bar);
    testsupport::WidgetWindow window (*bar);

    const auto clickAndWait = [&] (QVLPaintedButton* button) {
        listener.events.clear();
        window.click (*button, { 6.0f, 12.0f });
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! listener.events.empty(); })) << button->getParamName();
        return listener.events.empty() ? std::make_pair (0, 0) : listener.events.back();
    };

    EXPECT_EQ (clickAndWait (bar->getNextButton()), std::make_pair (4, 2));
    EXPECT_EQ (clickAndWait (bar->getPageButton (4)), std::make_pair (3, 5));
    EXPECT_EQ (currentText (*bar), "5");
    EXPECT_EQ (pageTexts (*bar), juce::StringArray ({ "3", "4", "5", "6", "7" }));
    EXPECT_EQ (clickAndWait (bar->getPreviousButton()), std::make_pair (2, 4));
    EXPECT_EQ (clickAndWait (bar->getLastButton()), std::make_pair (4, 12));
    EXPECT_EQ (currentText (*bar), "12");
    EXPECT_EQ (clickAndWait (bar->getFirstButton()), std::make_pair (1, 1));
    EXPECT_EQ (bar->getCurrentPage(), 1);

    // Disabled, nothing moves.
    bar->setEnabled (false);
    listener.events.clear();
    window.click (*bar->getNextButton(), { 6.0f, 12.0f });
    testsupport::pumpPending();
    EXPECT_TRUE (listener.events.empty());
    EXPECT_EQ (bar->getCurrentPage(), 1);
}

//==============================================================================
TEST (PaginationLayout, PageButtonsAreAsWideAsTheirTextsAndTheRightEdgeStays)
{
    auto bar = makeBar();
    auto* element = paginationElement();
    const auto skinRight = 602 + 298;   // the skin's "bounds"
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (bar->getRight(), skinRight) << "the bar grows to its left";
    EXPECT_EQ (bar->getWidth(), bar->getLastButton()->getRight());

    bar->setItemCount (300, 25);
    bar->setCurrentPage (11);
    auto* twelve = bar->getPageButton (4);
    ASSERT_EQ (twelve->getParamName(), "12");
    EXPECT_EQ (twelve->getWidth(), measuredWidth (*twelve, "12  ")) << "two blanks for two characters";
    EXPECT_EQ (bar->getPageButton (0)->getWidth(), measuredWidth (*bar->getPageButton (0), "8 "));
    EXPECT_EQ (bar->getRight(), skinRight);
    EXPECT_EQ (bar->getWidth(), bar->getLastButton()->getRight());

    for (int k = 1; k < QVLPaginationComponent::numPageButtons; ++k)
    {
        EXPECT_EQ (bar->getPageButton (k)->getX(), bar->getPageButton (k - 1)->getRight() + 14) << "button " << k + 1;
        EXPECT_EQ (bar->getDivider (k)->getX(), bar->getPageButton (k - 1)->getRight() + 4) << "divider " << k + 1;
    }
    EXPECT_EQ (bar->getDivider (5)->getX(), twelve->getRight() + 4);
    EXPECT_EQ (bar->getNextButton()->getX(), twelve->getRight() + 14);
    EXPECT_EQ (bar->getLastButton()->getX(), bar->getNextButton()->getRight() + 2);
    EXPECT_EQ (bar->getFirstButton()->getX(), 0) << "First and Prev keep their places";
    EXPECT_EQ (bar->getPageButton (0)->getY(), 2) << "y and heights stay";
    EXPECT_EQ (bar->getPageButton (0)->getHeight(), 24);

    bar->setCurrentPage (1);
    EXPECT_EQ (bar->getRight(), skinRight);
}

TEST (PaginationLayout, SnapshotShowsTheCurrentPageAndDimsPagesBeyondTheCount)
{
    auto bar = makeBar();
    bar->setItemCount (60, 25);
    bar->setCurrentPage (2);
    testsupport::WidgetWindow window (*bar);
    window.moveAway();

    auto shot = testsupport::takeSnapshot (*bar, "pagination-three-pages", testsupport::darkBackground);
    const juce::Colour text (0xffe4e4e4);
    const auto area = [&] (int index) { return bar->getPageButton (index)->getBounds(); };
    EXPECT_GT (shot.countPixels (area (1), text, 16), 6) << "page 2";
    EXPECT_EQ (shot.countPixels (area (3), text, 16), 0) << "page 4 is dimmed";
    EXPECT_GT (shot.countPainted (area (3)), 0);
    const auto divider = bar->getDivider (1)->getBounds();
    EXPECT_GT (divider.getWidth() * divider.getHeight() - shot.countPixels (divider, testsupport::darkBackground, 6), 8)
        << "the divider's bar";
    EXPECT_GT (shot.countPixels (bar->getNextButton()->getBounds(), text, 16), 10);
    EXPECT_GT (shot.countPixels (bar->getFirstButton()->getBounds(), text, 16), 10) << "First is enabled on page 2";

    bar->setItemCount (300, 25);
    bar->setCurrentPage (11);
    testsupport::takeSnapshot (*bar, "pagination-twelve-pages", testsupport::darkBackground);
}
} // namespace qvlpaginationcomponenttest
