#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// "Previous", the page text and "Next" under a paged listing. The buttons
// only ask for a neighbouring page; the position changes when the owner
// calls setPage with what it received.
class Pager : public juce::Component
{
public:
    Pager();
    ~Pager() override;

    // Called with the page the user asks for.
    std::function<void (int page)> onPageChange;

    // Shows "Page <page> of <total pages>", the separator and the tone count;
    // a page or total below 1 reads as 1.
    void setPage (int page, int totalPages, int totalCount);

    int getPage() const noexcept { return page; }
    int getTotalPages() const noexcept { return totalPages; }

    void resized() override;

    juce::TextButton previousButton { "Previous" };
    juce::TextButton nextButton { "Next" };
    juce::Label label;

private:
    int page = 1;
    int totalPages = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pager)
};
}
