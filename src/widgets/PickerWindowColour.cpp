// The picker's colour assignment: colour mode with the marks kept in the
// settings store's colour-assignment index, the colour filter and its menu,
// the "Assign Color" menu of the selection, and multi-select mode.
#include "widgets/PickerWindowList.h"

#include "widgets/ColoredMenuItem.h"
#include "base/GlobalConfiguration.h"
#include "platform/UserPrompts.h"
#include "skin/ImageDepot.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/RectTextButton.h"

#include <unordered_map>
#include <vector>

namespace
{
// One colour of the image depot's colour menu.
struct Swatch
{
    juce::Component* item = nullptr;
    juce::String name;
    juce::uint32 colour = 0;
};

// The depot's colour menu items, in depot order.
std::vector<Swatch> swatchesOf (const ImageDepot* depot)
{
    std::vector<Swatch> swatches;
    if (depot == nullptr)
        return swatches;
    for (auto* component : depot->getColourMenuItems())
        if (auto* coloured = dynamic_cast<ColoredMenuItem*> (component))
            swatches.push_back ({ coloured, coloured->getText(), coloured->getColour().getARGB() });
    return swatches;
}

// A menu entry that shows one of the depot's swatches at the depot's item
// size. The swatch is only a picture here: the entry takes no clicks of its
// own, so the menu sees the pointer as on any other entry, and the entry
// under the pointer or the keys is ringed in the menu's highlight colour
// (a swatch fills its whole entry, which leaves no room for a highlighted
// background).
class SwatchMenuEntry final : public juce::PopupMenu::CustomComponent
{
public:
    SwatchMenuEntry (juce::Component& swatch, int idealWidth, int idealHeight)
        : juce::PopupMenu::CustomComponent (true), width (idealWidth), height (idealHeight)
    {
        setInterceptsMouseClicks (false, false);
        addAndMakeVisible (swatch);
    }

    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        idealWidth = width;
        idealHeight = height;
    }

    void resized() override
    {
        if (auto* swatch = getChildComponent (0))
            swatch->setBounds (getLocalBounds());
    }

    void paintOverChildren (juce::Graphics& g) override
    {
        if (! isItemHighlighted())
            return;
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.drawRect (getLocalBounds(), 2);
    }

private:
    const int width, height;
};

void addSwatchEntries (juce::PopupMenu& menu, const std::vector<Swatch>& swatches, int firstId,
                       const ImageDepot& depot)
{
    for (size_t i = 0; i < swatches.size(); ++i)
    {
        auto entry = std::make_unique<SwatchMenuEntry> (*swatches[i].item, depot.getColourMenuWidth(),
                                                        depot.getColourMenuHeight());
        menu.addCustomItem (firstId + (int) i, std::move (entry), nullptr, swatches[i].name);
    }
}

// The colours of one kind's names in one pass over the index: the index
// keeps its names in lists, and looking each item of a long list up there
// would compare it with every name of the kind. The first entry that holds a
// name gives its colour, as in the index's own look-up.
std::unordered_map<juce::String, juce::int32> coloursOfKind (const NameIdIndex& index, int kind)
{
    std::unordered_map<juce::String, juce::int32> colours;
    if (auto* list = index.findList (kind))
        for (int e = 0; e < list->size(); ++e)
            if (auto* entry = list->getEntry (e))
                for (const auto& name : entry->names)
                    colours.emplace (name, entry->id);
    return colours;
}

// The item's colour mark and the number colour that goes with it.
void markItem (SLC_ITEM& item, bool marked, juce::Colour colour, juce::Colour numberColour)
{
    item.numberBox = marked;
    item.numberBoxColour = colour;
    item.hasNumberColour = marked && colour.getARGB() != 0;
    item.numberColour = item.hasNumberColour ? numberColour : juce::Colour();
}
}

//==============================================================================
void PickerWindow::setPickMode (bool on, int kind)
{
    const bool changed = on != colourMode || kind != colourListKind;
    // A filter dropped while the mode stays must leave the list as well,
    // not only the button.
    const bool filterDropped = colourMode && colourFilter != 0;
    colourMode = on;
    colourListKind = kind;
    colourFilter = 0;

    setColourControlsVisible (on);
    showColourFilter (0, {});
    if (multiSelectButton != nullptr)
        multiSelectButton->setToggleState (false, juce::dontSendNotification);

    if (settings != nullptr)
    {
        const auto colours = on ? coloursOfKind (settings->colourAssignments, kind)
                                : std::unordered_map<juce::String, juce::int32>();
        for (auto* item : items)
        {
            if (! on)
            {
                item->numberBox = false;
                item->numberBoxColour = {};
                continue;
            }
            const auto found = colours.find (item->name);
            const auto colour = found != colours.end() ? (juce::uint32) found->second : 0u;
            markItem (*item, true, juce::Colour (colour), assignedNumberColour);
        }
    }

    if (changed || filterDropped)
        rebuildList (getSearchText(), 0);
}

void PickerWindow::setColourControlsVisible (bool visible)
{
    for (auto* button : { colourFilterButton.get(), multiSelectButton.get() })
        if (button != nullptr)
        {
            button->setEnabled (visible);
            button->setVisible (visible);
        }
    if (colourLabel != nullptr)
        colourLabel->setVisible (visible);
}

void PickerWindow::showColourFilter (juce::uint32 colourArgb, const juce::String& name)
{
    if (colourFilterButton == nullptr)
        return;

    if (anyColourText.isNotEmpty())
    {
        colourFilterButton->setText (colourArgb == 0 || name.isEmpty() ? anyColourText : name);
        return;
    }

    // A button drawn as a coloured symbol shows the colour itself.
    for (int state = 0; state < 3; ++state)
    {
        auto label = colourFilterButton->getStateLabel (state);
        if (label.color.getARGB() != colourArgb)
        {
            label.color = juce::Colour (colourArgb);
            colourFilterButton->setStateLabel (state, label);
            colourFilterButton->repaint();
        }
    }
}

//==============================================================================
void PickerWindow::showColourFilterMenu()
{
    const auto swatches = swatchesOf (imageDepot);
    juce::PopupMenu menu;
    if (imageDepot != nullptr)
        addSwatchEntries (menu, swatches, 1, *imageDepot);

    auto options = juce::PopupMenu::Options();
    if (colourFilterButton != nullptr)
        options = options.withTargetComponent (colourFilterButton.get());

    // The menu runs its own message loop: the picker may be closed or
    // reopened for other items, or even deleted with its owner, before it
    // returns. The choice then no longer applies.
    const juce::Component::SafePointer<PickerWindow> alive (this);
    const int opening = openCount;
    // A colour of the list: no unit is needed.
    const UserPrompts::PlaceScope unitFree (std::make_shared<PromptPlaceBinding> (nullptr, nullptr));
    const int index = UserPrompts::get().showMenu (menu, options) - 1;
    if (alive == nullptr || openCount != opening || ! juce::isPositiveAndBelow (index, (int) swatches.size()))
        return;

    const auto& chosen = swatches[(size_t) index];
    colourFilter = chosen.colour;
    showColourFilter (chosen.colour, chosen.name);
    rebuildList (getSearchText(), colourFilter);
}

void PickerWindow::showAssignColourMenu()
{
    if (! colourMode)
        return;

    const auto swatches = swatchesOf (imageDepot);
    juce::PopupMenu colours;
    if (imageDepot != nullptr)
        addSwatchEntries (colours, swatches, assignColourFirstId, *imageDepot);
    juce::PopupMenu menu;
    menu.addSubMenu ("Assign Color", colours);

    // As for the filter menu: the choice applies to the selection it was
    // made for, not to one of a picker closed or reopened meanwhile.
    const juce::Component::SafePointer<PickerWindow> alive (this);
    const int opening = openCount;
    // A colour of the list: no unit is needed.
    const UserPrompts::PlaceScope unitFree (std::make_shared<PromptPlaceBinding> (nullptr, nullptr));
    const int index = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options()) - assignColourFirstId;
    // Every swatch the menu shows can be chosen, however many the skin has.
    if (alive == nullptr || openCount != opening || ! colourMode
        || ! juce::isPositiveAndBelow (index, (int) swatches.size()))
        return;
    assignColourToSelection (swatches[(size_t) index].colour);
}

void PickerWindow::assignColourToSelection (juce::uint32 colourArgb)
{
    if (list == nullptr)
        return;

    const bool marked = colourArgb != 0;
    const juce::Colour colour (colourArgb);
    juce::Array<ScrollableListCell*> selected;
    list->getSelectedCells (selected);

    for (auto* cell : selected)
    {
        cell->setSelected (false);
        // An empty slot has no item and no name: nothing to mark or keep.
        if (! cell->hasText())
            continue;

        cell->setNumberBox (marked, colour);
        cell->setNumberColourOverride (marked, assignedNumberColour);

        const int id = cell->getItemId() & 0xffff;
        for (auto* item : items)
            if (item->id == id)
            {
                markItem (*item, marked, colour, assignedNumberColour);
                break;
            }

        if (settings != nullptr)
            settings->colourAssignments.addName (colourListKind, cell->getItemRecord().name, (juce::int32) colourArgb);
    }

    const auto filter = activeColourFilter();
    if (filter != 0 && colourArgb != filter)
        rebuildList (getSearchText(), filter);
    updateStatusText();
}

//==============================================================================
void PickerWindow::toggleMultiSelect()
{
    if (multiSelectButton == nullptr || list == nullptr || pushpinButton == nullptr || ! colourMode)
        return;

    const bool on = ! multiSelectButton->getToggleState();
    multiSelectButton->setToggleState (on, juce::dontSendNotification);
    list->setMultipleSelection (on);
    // Pinned, so that a double click among the selections does not close the
    // picker.
    setPinned (on);
    updateStatusText();
}

bool PickerWindow::isMultiSelectOn() const noexcept
{
    return multiSelectButton != nullptr && multiSelectButton->getToggleState();
}
