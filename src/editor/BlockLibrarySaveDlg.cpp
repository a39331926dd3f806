#include "editor/BlockLibrarySaveDlg.h"

#include "library/BlockLibraryAccess.h"
#include "skin/SkinManager.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/TextFieldAndSplitterFactories.h"

namespace blocklibrarysavedlg
{
constexpr int titleHeight = 28;
// The part of the inner area painted again with square corners, so that the
// panel's lower edge alone keeps rounded corners.
constexpr int squaredTop = 100;
constexpr float cornerSize = 6.0f;

const juce::Colour dimColour { 0x7f000000 };
const juce::Colour panelColour { 0xff444444 };
const juce::Colour innerColour { 0xff2d2d2d };

struct ModeName
{
    int mode;
    const char* text;
};

const ModeName modeNames[] = {
    { BlockLibrarySaveDlg::modeSave, "Save" },
    { BlockLibrarySaveDlg::modeSaveAs, "Save As" },
    { BlockLibrarySaveDlg::modeRename, "Rename" },
};
}

BlockLibrarySaveDlg::BlockLibrarySaveDlg (SkinManager* skinManager, BlockLibraryAccess* blockLibrary)
    : skin (skinManager), library (blockLibrary)
{
    setName ("BlockLibrarySaveDlg");
    setBounds (0, 0, contentWidth, contentHeight);
    setSkinBounds (0, 0, contentWidth, contentHeight);
    setWantsKeyboardFocus (true);
    buildFromSkin();
}

BlockLibrarySaveDlg::~BlockLibrarySaveDlg()
{
    for (juce::Button* button : { static_cast<juce::Button*> (closeButton.get()),
                                  static_cast<juce::Button*> (saveButton.get()),
                                  static_cast<juce::Button*> (cancelButton.get()),
                                  static_cast<juce::Button*> (entireBlockCheck.get()),
                                  static_cast<juce::Button*> (currentChannelCheck.get()) })
        if (button != nullptr)
            button->removeListener (this);
}

const juce::String& BlockLibrarySaveDlg::getNameCharacters()
{
    static const juce::String characters (" 0123456789"
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "abcdefghijklmnopqrstuvwxyz"
                                          "~!@#$%^&*()_+-=`{}|[]\\\";:<>?./',");
    return characters;
}

juce::String BlockLibrarySaveDlg::getModeName (int modeNumber)
{
    for (const auto& entry : blocklibrarysavedlg::modeNames)
        if (entry.mode == modeNumber)
            return entry.text;
    return {};
}

//==============================================================================
void BlockLibrarySaveDlg::buildFromSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("BlockLibraryNameDialog") : nullptr;
    if (section == nullptr)
        return;

    const auto corner = panel.getPosition();
    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnClose" && closeButton == nullptr)
        {
            DrawableButtonProperties record;
            readDrawableButtonProperties (skin, widget, record);
            record.bounds.translate (corner.x, corner.y);
            closeButton = createQVLDrawableButton (record);
            if (closeButton != nullptr)
            {
                closeButton->setName (name);
                closeButton->setWantsKeyboardFocus (false);
                closeButton->addListener (this);
                addAndMakeVisible (*closeButton);
            }
        }
        else if (name == "labelTitle" && titleLabel == nullptr)
        {
            titleLabel = makeLabel (*widget, true);
        }
        else if (name == "labelDescription" && descriptionLabel == nullptr)
        {
            descriptionLabel = makeLabel (*widget, false);
        }
        else if (name == "slotSaveButton" || name == "slotCancelButton")
        {
            auto& slot = name == "slotSaveButton" ? saveSlot : cancelSlot;
            readShapeSlotProperties (widget, slot);
            slot.bounds.translate ((float) corner.x, (float) corner.y);
            (name == "slotSaveButton" ? hasSaveSlot : hasCancelSlot) = true;
        }
        else if (name == "btnSave" && saveButton == nullptr)
        {
            saveButton = makeButton (*widget);
        }
        else if (name == "btnCancel" && cancelButton == nullptr)
        {
            cancelButton = makeButton (*widget);
        }
        else if (name == "editBox" && nameEditor == nullptr)
        {
            nameEditor = createTextEditorFromSkin (skin, widget, name);
            if (nameEditor != nullptr)
            {
                nameEditor->setBounds (nameEditor->getBounds().translated (corner.x, corner.y));
                nameEditor->setInputRestrictions (maxNameLength, getNameCharacters());
                nameEditor->setSelectAllWhenFocused (false);
                addAndMakeVisible (*nameEditor);
            }
        }
        else if (name == "checkEntireBlock" && entireBlockCheck == nullptr)
        {
            entireBlockCheck = makeCheckBox (*widget, false);
        }
        else if (name == "checkCurrentChannel" && currentChannelCheck == nullptr)
        {
            currentChannelCheck = makeCheckBox (*widget, true);
        }
        else if (name == "labelChannelSvg" && channelIcon == nullptr)
        {
            channelIcon = makeLabel (*widget, false);
        }
        else if (name == "labelBlockSvg" && blockIcon == nullptr)
        {
            blockIcon = makeLabel (*widget, false);
        }
    }
}

std::unique_ptr<QVLLabelComponent> BlockLibrarySaveDlg::makeLabel (const juce::XmlElement& widget, bool titleBounds)
{
    LabelProperties record;
    readLabelProperties (skin, &widget, record);
    if (titleBounds)
        record.bounds = { panel.getX(), panel.getY(), panel.getWidth(), blocklibrarysavedlg::titleHeight };
    else
        record.bounds.translate (panel.getX(), panel.getY());
    auto label = createQVLLabel (record);
    if (label != nullptr)
    {
        label->setName (widget.getStringAttribute ("name"));
        label->setWantsKeyboardFocus (false);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    return label;
}

std::unique_ptr<QVLCheckBox> BlockLibrarySaveDlg::makeCheckBox (const juce::XmlElement& widget, bool ticked)
{
    CheckBoxProperties record;
    readCheckBoxProperties (skin, &widget, record);
    record.bounds.translate (panel.getX(), panel.getY());
    auto checkBox = createQVLCheckBox (record);
    if (checkBox != nullptr)
    {
        checkBox->setName (widget.getStringAttribute ("name"));
        checkBox->setRadioGroupId (radioGroup, juce::dontSendNotification);
        addAndMakeVisible (*checkBox);
        checkBox->setToggleState (ticked, juce::dontSendNotification);
        checkBox->addListener (this);
    }
    return checkBox;
}

std::unique_ptr<QVLPaintedButton> BlockLibrarySaveDlg::makeButton (const juce::XmlElement& widget)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skin, &widget, record);
    record.bounds.translate (panel.getX(), panel.getY());
    auto button = createQVLPaintedButton (record);
    if (button != nullptr)
    {
        button->setName (widget.getStringAttribute ("name"));
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    return button;
}

//==============================================================================
void BlockLibrarySaveDlg::setup (Listener* newListener, int newMode, const juce::Uuid& entryUuid,
                                 const juce::String& name)
{
    listener = newListener;
    uuid = entryUuid;
    mode = newMode;

    if (titleLabel != nullptr)
        titleLabel->setText ("Library: " + getModeName (mode), juce::dontSendNotification);

    juce::String shownName = name;
    if (! uuid.isNull() && name.isEmpty())
    {
        auto* entry = library != nullptr ? library->findByUuid (uuid) : nullptr;
        shownName = entry != nullptr ? entry->name : juce::String();
    }

    if (nameEditor != nullptr)
    {
        nameEditor->setText (shownName, false);
        nameEditor->setCaretPosition (nameEditor->getTotalNumChars());
        nameEditor->setHighlightedRegion ({ nameEditor->getTotalNumChars(), nameEditor->getTotalNumChars() });
    }

    // Every opening starts with the current channel chosen.
    if (currentChannelCheck != nullptr)
        currentChannelCheck->setToggleState (true, juce::dontSendNotification);
    const bool channelChoice = mode != modeRename;
    for (juce::Component* part : { static_cast<juce::Component*> (entireBlockCheck.get()),
                                   static_cast<juce::Component*> (currentChannelCheck.get()),
                                   static_cast<juce::Component*> (channelIcon.get()),
                                   static_cast<juce::Component*> (blockIcon.get()) })
        if (part != nullptr)
            part->setVisible (channelChoice);

    setVisible (true);
    toFront (true);
    if (nameEditor != nullptr)
        nameEditor->grabKeyboardFocus();
    else
        grabKeyboardFocus();
}

void BlockLibrarySaveDlg::hide()
{
    setVisible (false);
    listener = nullptr;
}

void BlockLibrarySaveDlg::refocusName()
{
    if (nameEditor == nullptr)
        return;
    const int end = nameEditor->getTotalNumChars();
    nameEditor->grabKeyboardFocus();
    nameEditor->setCaretPosition (end);
    nameEditor->setHighlightedRegion ({ end, end });
}

void BlockLibrarySaveDlg::focusName()
{
    if (nameEditor == nullptr)
        return;
    const int end = nameEditor->getTotalNumChars();
    nameEditor->grabKeyboardFocus();
    // From the start, so that the caret ends after the name as the
    // selection's far end.
    nameEditor->setCaretPosition (0);
    nameEditor->setHighlightedRegion ({ 0, end });
}

juce::String BlockLibrarySaveDlg::getName() const
{
    return nameEditor != nullptr ? nameEditor->getText() : juce::String();
}

bool BlockLibrarySaveDlg::isCurrentChannelChosen() const
{
    return currentChannelCheck != nullptr && currentChannelCheck->getToggleState();
}

//==============================================================================
void BlockLibrarySaveDlg::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    using namespace blocklibrarysavedlg;
    g.fillAll (dimColour);
    g.setColour (panelColour);
    g.fillRoundedRectangle (panel.toFloat(), cornerSize);
    g.setColour (innerColour);
    g.fillRoundedRectangle (inner.toFloat(), cornerSize);
    g.fillRect (inner.withHeight (juce::jmin (squaredTop, inner.getHeight())));

    if (hasSaveSlot)
        paintShapeSlot (g, saveSlot);
    if (hasCancelSlot)
        paintShapeSlot (g, cancelSlot);
}

bool BlockLibrarySaveDlg::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        if (listener != nullptr)
            listener->saveRequested();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        if (listener != nullptr)
            listener->saveCancelled();
        return true;
    }
    return false;
}

void BlockLibrarySaveDlg::buttonClicked (juce::Button* button)
{
    if (listener == nullptr)
        return;
    if (button == closeButton.get() || button == cancelButton.get())
        listener->saveCancelled();
    else if (button == saveButton.get())
        listener->saveRequested();
}

void BlockLibrarySaveDlg::changeListenerCallback (juce::ChangeBroadcaster*) {}

void BlockLibrarySaveDlg::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
