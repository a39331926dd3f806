#include "widgets/DropDownVariantItems.h"

#include "platform/UserPrompts.h"

void DropDownVariantList::setLook (const juce::Font& normal, const juce::Font& alternate, float height,
                                   juce::Colour textColour, int textJustification)
{
    normalFont = normal;
    alternateFont = alternate;
    fontHeight = height;
    colour = textColour;
    justification = textJustification;
}

const DropDownVariantItem* DropDownVariantList::current() const noexcept
{
    return juce::isPositiveAndBelow (currentIndex, items.size()) ? &items.getReference (currentIndex) : nullptr;
}

juce::String DropDownVariantList::currentText() const
{
    auto* item = current();
    return item != nullptr ? item->text : juce::String();
}

int16_t DropDownVariantList::currentId() const noexcept
{
    auto* item = current();
    return item != nullptr ? item->id : int16_t (0);
}

void DropDownVariantList::selectId (int id) noexcept
{
    for (int i = 0; i < items.size(); ++i)
    {
        if (items.getReference (i).id == id)
        {
            currentIndex = i;
            return;
        }
    }
    currentIndex = 0;
}

juce::String DropDownVariantList::shownText (const DropDownVariantItem& item) const
{
    if (showGroupName && item.groupName.isNotEmpty())
        return item.groupName + ": " + item.text;
    return item.text;
}

void DropDownVariantList::drawCurrent (juce::Graphics& g, juce::Rectangle<int> area) const
{
    auto* item = current();
    if (item == nullptr)
        return;

    g.setFont ((item->alternateFont ? alternateFont : normalFont).withHeight (fontHeight));
    g.setColour (colour);
    g.drawFittedText (shownText (*item), area, juce::Justification (justification), 2);
}

juce::PopupMenu DropDownVariantList::createMenu() const
{
    juce::PopupMenu menu;
    for (int i = 0; i < items.size(); ++i)
        menu.addItem (i + 1, shownText (items.getReference (i)), true, i == currentIndex);
    return menu;
}

int DropDownVariantList::showItemMenu (juce::Component& owner, juce::Rectangle<int> area) const
{
    // The menu opens at a temporary child over the area, so that it lines up
    // with the shown item rather than with the whole drop-down.
    juce::Component anchor;
    anchor.setInterceptsMouseClicks (false, false);
    anchor.setBounds (area);
    owner.addAndMakeVisible (anchor);

    const auto result = UserPrompts::get().showMenu (createMenu(), juce::PopupMenu::Options().withTargetComponent (&anchor));

    // The owner may have been deleted meanwhile; a deleted parent has already
    // let go of its children.
    if (auto* parent = anchor.getParentComponent())
        parent->removeChildComponent (&anchor);
    return result > 0 ? result - 1 : -1;
}
