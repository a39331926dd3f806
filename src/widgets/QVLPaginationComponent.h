#pragma once

#include "widgets/QVLResizableComponent.h"

#include <array>
#include <memory>

class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;

// The page navigator of a paged result list: "First", "Prev", five page
// buttons with dividers between them, "Next" and "Last", all read from one
// skin element.
//
// The owner tells it the item count and the items per page; the bar shows
// itself only when there is more than one page. Each move the user makes is
// stored as an event (code and new page, under the bar's lock) and announced
// with an asynchronous change message; the owner reads it with getEvent and
// fetches that page. Codes: 1 First, 2 Prev, 3 a page button, 4 Next or Last.
//
// With more than five pages the page buttons show a window of five
// consecutive pages around the current one. The page buttons are as wide as
// their texts; after every change the bar lays them out again, keeping its
// right edge where it was.
//
// Skin element attributes: "bounds", "pixelBufferBtnBounds" (between page
// buttons), "pixelBufferDivider" (page button to its divider),
// "pixelBufferBtnNext" (fifth page button to Next), "pixelBufferBtnLast"
// (Next to Last). "Widget" children by name: "labelDivider1" ..
// "labelDivider6" (labels), "btnFirst", "btnPrev", "btn1" .. "btn5",
// "btnNext", "btnLast" (painted buttons; the page buttons' second label font
// marks the current page).
//
// Message thread; only the event crosses to the owner's callback, under the lock.
class QVLPaginationComponent : public juce::Component,
                               public QVLResizableComponent,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster
{
public:
    enum EventCode
    {
        firstEvent = 1,
        previousEvent = 2,
        pageEvent = 3,
        nextOrLastEvent = 4
    };

    static constexpr int numPageButtons = 5;
    static constexpr int numDividers = 6;

    // Reads the element (neither may be null for a working bar) and stays
    // hidden until an item count with more than one page arrives.
    QVLPaginationComponent (const SkinManager* skin, const juce::XmlElement* element);
    ~QVLPaginationComponent() override;

    // The page count follows (1 for 0 items per page); with more than one
    // page the bar shows and keeps its page, otherwise it hides on page 1.
    void setItemCount (int itemCount, int itemsPerPage);
    int getItemCount() const noexcept { return itemCount; }
    int getItemsPerPage() const noexcept { return itemsPerPage; }
    int getPageCount() const noexcept { return pageCount; }

    void setCurrentPage (int page);
    int getCurrentPage() const noexcept { return currentPage; }

    // The last event's code, and its page into page; both read under the lock.
    int getEvent (int& page) const;

    // Page 1, no counts, no current button, spacings 0, no skin. The buttons
    // and labels stay.
    void reset();

    // Shown with more than one page, else hidden on page 1.
    void updateVisibility();

    // The page buttons' texts and current mark for the current page.
    void updatePageButtons();
    // Widths of the page buttons from their texts, then the x positions.
    void layoutPageButtons();
    // Enablement of the navigation and page buttons.
    void updateNavigationState();

    QVLPaintedButton* getFirstButton() const noexcept { return firstButton.get(); }
    QVLPaintedButton* getPreviousButton() const noexcept { return previousButton.get(); }
    QVLPaintedButton* getNextButton() const noexcept { return nextButton.get(); }
    QVLPaintedButton* getLastButton() const noexcept { return lastButton.get(); }
    // Page button 1 .. 5 at index 0 .. 4, or null.
    QVLPaintedButton* getPageButton (int index) const noexcept;
    // Divider label 1 .. 6 at index 0 .. 5, or null.
    QVLLabelComponent* getDivider (int index) const noexcept;
    QVLPaintedButton* getCurrentPageButton() const noexcept { return currentPageButton; }

    //==============================================================================
    void paint (juce::Graphics&) override {}
    void applyScale (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void readSkin();
    void addChild (juce::Component& child, juce::Rectangle<int> bounds);
    void makeCurrent (QVLPaintedButton* button);
    void postEvent (int code, int page);
    int pageNumberOf (const QVLPaintedButton& button) const;

    juce::Rectangle<int> skinArea;
    int pageButtonSpacing = 0;
    int dividerSpacing = 0;
    int nextSpacing = 0;
    int lastSpacing = 0;
    const SkinManager* skin = nullptr;
    const juce::XmlElement* element = nullptr;

    std::unique_ptr<QVLPaintedButton> firstButton;
    std::unique_ptr<QVLPaintedButton> previousButton;
    std::array<std::unique_ptr<QVLPaintedButton>, numPageButtons> pageButtonSlots;
    std::unique_ptr<QVLPaintedButton> nextButton;
    std::unique_ptr<QVLPaintedButton> lastButton;
    std::array<std::unique_ptr<QVLLabelComponent>, numDividers> dividers;

    int itemCount = 0;
    int itemsPerPage = 0;
    int pageCount = 0;
    int currentPage = 1;

    int lastEventCode = 0;
    int lastEventPage = 0;
    juce::CriticalSection eventLock;

    // The page buttons in reading order, and the one marked current.
    juce::Array<QVLPaintedButton*> pageButtons;
    QVLPaintedButton* currentPageButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLPaginationComponent)
};
