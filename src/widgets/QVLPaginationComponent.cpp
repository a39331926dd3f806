#include "widgets/QVLPaginationComponent.h"

#include "widgets/SkinButtonFactories.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/SkinAttributeReaders.h"

#include <cmath>
#include <limits>

namespace
{
const char* const dividerNames[] = { "labelDivider1", "labelDivider2", "labelDivider3",
                                     "labelDivider4", "labelDivider5", "labelDivider6" };
const char* const pageButtonNames[] = { "btn1", "btn2", "btn3", "btn4", "btn5" };

bool isBroadcaster (juce::ChangeBroadcaster* source, QVLPaintedButton* button)
{
    return button != nullptr && source == static_cast<juce::ChangeBroadcaster*> (button);
}
}

QVLPaginationComponent::QVLPaginationComponent (const SkinManager* skinDocument, const juce::XmlElement* skinElement)
    : skin (skinDocument),
      element (skinElement)
{
    readSkin();
    setBounds (skinArea);
    layoutPageButtons();
    updateNavigationState();
    makeCurrent (pageButtons.getFirst());
    updateNavigationState();
    setBounds (skinArea);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setVisible (false);
}

QVLPaginationComponent::~QVLPaginationComponent()
{
    for (auto* button : { firstButton.get(), previousButton.get(), nextButton.get(), lastButton.get() })
        if (button != nullptr)
            button->removeChangeListener (this);
    for (auto* button : pageButtons)
        button->removeChangeListener (this);
}

//==============================================================================
void QVLPaginationComponent::readSkin()
{
    if (skin == nullptr || element == nullptr)
        return;
    const auto& e = *element;

    readSkinRectangleIfSet (e, "bounds", skinArea);
    pageButtonSpacing = getSkinInt (e, "pixelBufferBtnBounds");
    dividerSpacing = getSkinInt (e, "pixelBufferDivider");
    nextSpacing = getSkinInt (e, "pixelBufferBtnNext");
    lastSpacing = getSkinInt (e, "pixelBufferBtnLast");

    // The first widget of each name counts; later ones of the same name and
    // unknown names are skipped.
    const auto makeButton = [this] (std::unique_ptr<QVLPaintedButton>& slot, const juce::XmlElement& widget) {
        if (slot != nullptr)
            return false;
        slot = createPaintedButtonFromSkin (skin, &widget);
        if (slot == nullptr)
            return false;
        slot->addChangeListener (this);
        addChild (*slot, readSkinBounds (widget));
        return true;
    };

    for (auto* widget : e.getChildIterator())
    {
        if (! widget->getTagName().equalsIgnoreCase ("Widget"))
            continue;
        const auto name = widget->getStringAttribute ("name");

        for (int i = 0; i < numDividers; ++i)
        {
            if (name == dividerNames[i] && dividers[(size_t) i] == nullptr)
            {
                LabelProperties record;
                readLabelProperties (skin, widget, record);
                dividers[(size_t) i] = createQVLLabel (record);
                addChild (*dividers[(size_t) i], record.bounds);
            }
        }

        for (int i = 0; i < numPageButtons; ++i)
            if (name == pageButtonNames[i] && makeButton (pageButtonSlots[(size_t) i], *widget))
                pageButtons.add (pageButtonSlots[(size_t) i].get());

        if (name == "btnFirst")
            makeButton (firstButton, *widget);
        else if (name == "btnPrev")
            makeButton (previousButton, *widget);
        else if (name == "btnNext")
            makeButton (nextButton, *widget);
        else if (name == "btnLast")
            makeButton (lastButton, *widget);
    }
}

void QVLPaginationComponent::addChild (juce::Component& child, juce::Rectangle<int> bounds)
{
    addAndMakeVisible (child);
    child.setBounds (bounds);
    if (auto* resizable = dynamic_cast<QVLResizableComponent*> (&child))
        resizable->setSkinBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

//==============================================================================
void QVLPaginationComponent::setItemCount (int count, int perPage)
{
    itemCount = count;
    itemsPerPage = perPage;

    // The counts come from a search service's answer: in 64 bits no pair of
    // them overflows the division, and the page count stays within 0 .. the
    // int range.
    const auto items = static_cast<juce::int64> (count);
    const auto per = static_cast<juce::int64> (perPage);
    const auto pages = per == 0 ? juce::int64 (1) : items / per + (items % per != 0 ? 1 : 0);
    pageCount = static_cast<int> (juce::jlimit<juce::int64> (0, std::numeric_limits<int>::max(), pages));

    if (pageCount > 1)
    {
        setVisible (true);
    }
    else
    {
        setVisible (false);
        currentPage = 1;
    }
    updateNavigationState();
}

void QVLPaginationComponent::setCurrentPage (int page)
{
    currentPage = page;
    updatePageButtons();
    layoutPageButtons();
}

int QVLPaginationComponent::getEvent (int& page) const
{
    const juce::ScopedLock sl (eventLock);
    page = lastEventPage;
    return lastEventCode;
}

void QVLPaginationComponent::reset()
{
    currentPage = 1;
    itemCount = 0;
    itemsPerPage = 0;
    pageCount = 0;
    currentPageButton = nullptr;
    pageButtonSpacing = 0;
    dividerSpacing = 0;
    nextSpacing = 0;
    lastSpacing = 0;
    skin = nullptr;
    element = nullptr;
}

void QVLPaginationComponent::updateVisibility()
{
    if (pageCount > 1)
    {
        setVisible (true);
    }
    else
    {
        setVisible (false);
        currentPage = 1;
    }
}

QVLPaintedButton* QVLPaginationComponent::getPageButton (int index) const noexcept
{
    return pageButtons[index];
}

QVLLabelComponent* QVLPaginationComponent::getDivider (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numDividers) ? dividers[(size_t) index].get() : nullptr;
}

//==============================================================================
void QVLPaginationComponent::updateNavigationState()
{
    if (currentPageButton == nullptr)
        return;

    const bool onFirst = currentPageButton == pageButtons.getFirst();
    for (auto* button : { firstButton.get(), previousButton.get() })
        if (button != nullptr)
            button->setEnabled (! onFirst);

    auto* lastPageButton = pageCount >= pageButtons.size() ? pageButtons.getLast() : pageButtons[pageCount - 1];
    const bool onLast = currentPageButton == lastPageButton;
    for (auto* button : { nextButton.get(), lastButton.get() })
        if (button != nullptr)
            button->setEnabled (! onLast);

    for (auto* button : pageButtons)
        button->setEnabled (parseSkinInt (button->getParamName()) <= pageCount);
}

void QVLPaginationComponent::makeCurrent (QVLPaintedButton* button)
{
    if (button == nullptr)
        return;

    currentPageButton = button;
    for (auto* pageButton : pageButtons)
        pageButton->selectLabelFont (pageButton == button ? 1 : 0);
    updateNavigationState();
}

void QVLPaginationComponent::updatePageButtons()
{
    const auto c = currentPage;
    const auto p = pageCount;

    if (p <= numPageButtons && c >= 1 && c <= numPageButtons)
    {
        for (int i = 0; i < pageButtons.size(); ++i)
            pageButtons.getUnchecked (i)->setParamName (juce::String (i + 1));
        makeCurrent (pageButtons[c - 1]);
        return;
    }

    // A window of five consecutive pages, the current one in the middle
    // where the ends of the range allow it.
    int firstShown = 0;
    int position = 0;
    if (c == 1)
    {
        firstShown = c;
        position = 1;
    }
    else if (c == 2)
    {
        firstShown = c - 1;
        position = 2;
    }
    else if (c >= 3 && c < p - 1)
    {
        firstShown = c - 2;
        position = 3;
    }
    else if (c == p - 1)
    {
        firstShown = c - 3;
        position = 4;
    }
    else if (c == p)
    {
        firstShown = c - 4;
        position = 5;
    }
    else
    {
        return;
    }

    for (int i = 0; i < pageButtons.size(); ++i)
        pageButtons.getUnchecked (i)->setParamName (juce::String (firstShown + i));
    makeCurrent (pageButtons[position - 1]);
}

void QVLPaginationComponent::layoutPageButtons()
{
    for (int k = 0; k < pageButtons.size(); ++k)
    {
        auto* button = pageButtons.getUnchecked (k);
        const auto text = button->getParamName();
        if (text.isEmpty())
            continue;

        // The text followed by as many blanks as it has characters.
        const auto font = button->getLabelFont().withHeight (button->getLabelFontSize());
        const auto width = static_cast<int> (
            std::ceil (font.getStringWidthFloat (text + juce::String::repeatedString (" ", text.length()))));
        const auto x = k == 0 ? button->getX() : pageButtons.getUnchecked (k - 1)->getRight() + pageButtonSpacing;
        button->setBounds (x, button->getY(), width, button->getHeight());

        if (auto* divider = getDivider (k + 1))
            divider->setTopLeftPosition (button->getRight() + dividerSpacing, divider->getY());
    }

    if (nextButton != nullptr && ! pageButtons.isEmpty())
        nextButton->setTopLeftPosition (pageButtons.getLast()->getRight() + nextSpacing, nextButton->getY());
    if (lastButton != nullptr && nextButton != nullptr)
        lastButton->setTopLeftPosition (nextButton->getRight() + lastSpacing, lastButton->getY());

    // The bar grows or shrinks to its left: its right edge stays put.
    if (lastButton != nullptr)
    {
        const auto bar = getBounds();
        const auto newWidth = lastButton->getRight();
        skinArea = { bar.getX() + bar.getWidth() - newWidth, bar.getY(), newWidth, bar.getHeight() };
        setBounds (skinArea);
    }
}

//==============================================================================
void QVLPaginationComponent::postEvent (int code, int page)
{
    {
        const juce::ScopedLock sl (eventLock);
        lastEventCode = code;
        lastEventPage = page;
    }
    sendChangeMessage();
}

int QVLPaginationComponent::pageNumberOf (const QVLPaintedButton& button) const
{
    return parseSkinInt (button.getParamName().trimEnd());
}

void QVLPaginationComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    const auto clicked = [source] (QVLPaintedButton* button) {
        return isBroadcaster (source, button) && button->getValue() == 2;
    };

    if (isEnabled())
    {
        if (clicked (firstButton.get()))
        {
            currentPage = 1;
            postEvent (firstEvent, currentPage);
        }
        else if (clicked (previousButton.get()))
        {
            if (currentPage > 1)
                --currentPage;
            postEvent (previousEvent, currentPage);
        }
        else if (clicked (nextButton.get()))
        {
            if (currentPage < pageCount)
                ++currentPage;
            postEvent (nextOrLastEvent, currentPage);
        }
        else if (clicked (lastButton.get()))
        {
            currentPage = pageCount;
            postEvent (nextOrLastEvent, currentPage);
        }
        else
        {
            for (auto* button : pageButtons)
            {
                if (clicked (button))
                {
                    currentPage = pageNumberOf (*button);
                    postEvent (pageEvent, currentPage);
                    break;
                }
            }
        }
    }

    updatePageButtons();
    layoutPageButtons();
}

void QVLPaginationComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
