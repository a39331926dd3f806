// The device-layer browser pane: its own skin widgets and the layout of the
// search strip to the pane's width.

#include "library/BrowserListComponent.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/TarqonReadout.h"

K3BrowserList::K3BrowserList (TextStore* textStore, GlobalConfiguration* settingsStore, SkinManager* skin)
    : BrowserListComponent (textStore, settingsStore, skin)
{
    setName ("K3BrowserList");
    K3BrowserList::readSkin (skin);
}

void K3BrowserList::readSkin (SkinManager* skin)
{
    BrowserListComponent::readSkin (skin);

    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("BrowserList") : nullptr;
    if (section == nullptr)
        return;

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "fieldSearch")
        {
            readBoxProperties (widget, searchFrame);
            sideMargin = getSkinInt (*widget, "sideMargin", 0);
        }
        else if (name == "btnSearchClear")
        {
            DrawableButtonProperties record;
            readDrawableButtonProperties (skin, widget, record);
            if (searchClearButton != nullptr)
                removeChildComponent (searchClearButton.get());
            searchClearButton = createQVLDrawableButton (record);
            searchClearButton->setName (name);
            searchClearButton->removeListener (this);
            searchClearButton->addListener (this);
            searchClearButton->setAlwaysOnTop (true);
            addAndMakeVisible (*searchClearButton);
            hideClearWhenEmpty = widget->getBoolAttribute ("hideWhenEmpty", false);
            updateSearchClearButton (false);
        }
        else if (name == "emptyListText")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            auto font = record.font;
            if (record.fontSize > 0.0f)
                font.setHeight (record.fontSize);
            setEmptyListText (record.text, font, record.fontColor, juce::Justification (record.textJustify),
                              record.bounds);
            applyEmptyListText();
        }
    }

    if (sideMargin > 0)
    {
        const auto frame = searchFrame.bounds.toNearestInt();
        if (searchField != nullptr)
        {
            fieldLeftOffset = searchField->getX() - frame.getX();
            fieldRightOffset = frame.getRight() - searchField->getRight();
        }
        if (searchClearButton != nullptr)
            clearButtonOffset = frame.getRight() - searchClearButton->getX();
    }
}

void K3BrowserList::paint (juce::Graphics& g)
{
    BrowserListComponent::paint (g);
    paintBox (g, searchFrame);
}

void K3BrowserList::resized()
{
    const auto width = getWidth();

    if (listControl != nullptr)
    {
        const auto hadScrollBar = listControl->getViewport().isVerticalScrollBarShown();
        const auto y = listControl->getY();
        listControl->setBounds (listControl->getX(), y, width, juce::jmax (0, getHeight() - y));
        if (listControl->getViewport().isVerticalScrollBarShown() != hadScrollBar)
            listControl->positionCells();
    }

    if (sideMargin > 0)
    {
        auto& frame = searchFrame.bounds;
        const auto right = (float) juce::jmax (width - sideMargin, sideMargin);
        frame.setX ((float) sideMargin);
        frame.setRight (right);

        if (searchField != nullptr)
        {
            const auto x = sideMargin + fieldLeftOffset;
            const auto fieldRight = juce::jmax ((int) right - fieldRightOffset, x);
            searchField->setBounds (x, searchField->getY(), fieldRight - x, searchField->getHeight());
            searchField->setEditorBounds (searchField->getEditorBounds().withWidth (fieldRight - x));
        }
        if (searchClearButton != nullptr)
            searchClearButton->setTopLeftPosition ((int) right - clearButtonOffset, searchClearButton->getY());
    }

    repaint();
}
