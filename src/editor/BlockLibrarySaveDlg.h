#pragma once

#include "widgets/BoxProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class BlockLibraryAccess;
class QVLCheckBox;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;

// The name under which a block goes into the block library, or the new name
// of a library entry.
//
// The main content makes one, hidden, over the whole content (1280 x 932):
// it dims the content and draws a small panel at 402, 347 (477 x 238) with
// a title, a description, the name field, the choice between the entire
// block and its current channel, and Save and Cancel. The block editor page
// and the performance panel open it with setup and hear the outcome through
// their Listener; the dialog stores nothing in the library itself. The
// listener decides when it closes: a refused name keeps it open
// (refocusName puts the caret back after the name).
//
// Message thread only.
class BlockLibrarySaveDlg : public juce::Component,
                            public juce::Button::Listener,
                            public juce::ChangeListener,
                            public QVLResizableComponent
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Save, or Return: the listener reads the dialog through its accessors.
        virtual void saveRequested() = 0;
        // Cancel, the close button, or Escape.
        virtual void saveCancelled() = 0;
    };

    enum Mode
    {
        modeSave = 1,
        modeSaveAs = 2,
        modeRename = 3
    };

    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 932;
    static constexpr int maxNameLength = 31;
    static constexpr int radioGroup = 100;

    // The skin it reads, and the library whose entry names setup shows (both
    // may be null).
    BlockLibrarySaveDlg (SkinManager* skinManager, BlockLibraryAccess* library);
    ~BlockLibrarySaveDlg() override;

    // Fills the title ("Library: " and the mode's name), the name (the given
    // one; with a uuid and an empty name, that entry's name), ticks "current
    // channel", hides the channel choice for Rename, then shows the dialog
    // with the keyboard focus in the name.
    void setup (Listener* newListener, int newMode, const juce::Uuid& entryUuid, const juce::String& name);
    // Hides the dialog and forgets the listener.
    void hide();
    // The keyboard focus back in the name, the caret after its last character.
    void refocusName();
    // The keyboard focus back in the name, the whole name selected, so that
    // typing replaces it.
    void focusName();

    int getMode() const noexcept { return mode; }
    juce::String getName() const;
    const juce::Uuid& getUuid() const noexcept { return uuid; }
    // The "current channel" check box's state; false without one.
    bool isCurrentChannelChosen() const;
    Listener* getListener() const noexcept { return listener; }

    // The characters a name may hold (the same as preset and scene names).
    static const juce::String& getNameCharacters();
    // The title of the mode; empty for another number.
    static juce::String getModeName (int modeNumber);

    //==========================================================================
    // What tests and other panels look at (null when the skin lacks them).
    juce::Rectangle<int> getPanelBounds() const noexcept { return panel; }
    juce::Rectangle<int> getInnerBounds() const noexcept { return inner; }
    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    QVLLabelComponent* getDescriptionLabel() const noexcept { return descriptionLabel.get(); }
    QVLDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    QVLPaintedButton* getSaveButton() const noexcept { return saveButton.get(); }
    QVLPaintedButton* getCancelButton() const noexcept { return cancelButton.get(); }
    juce::TextEditor* getNameEditor() const noexcept { return nameEditor.get(); }
    QVLCheckBox* getEntireBlockCheckBox() const noexcept { return entireBlockCheck.get(); }
    QVLCheckBox* getCurrentChannelCheckBox() const noexcept { return currentChannelCheck.get(); }
    QVLLabelComponent* getChannelIcon() const noexcept { return channelIcon.get(); }
    QVLLabelComponent* getBlockIcon() const noexcept { return blockIcon.get(); }

    //==========================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;

protected:
    virtual void buildFromSkin();

private:
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget, bool titleBounds);
    std::unique_ptr<QVLCheckBox> makeCheckBox (const juce::XmlElement& widget, bool ticked);
    std::unique_ptr<QVLPaintedButton> makeButton (const juce::XmlElement& widget);

    SkinManager* skin = nullptr;
    BlockLibraryAccess* library = nullptr;
    Listener* listener = nullptr;
    int mode = modeSave;
    juce::Uuid uuid { juce::Uuid::null() };

    juce::Rectangle<int> panel { 402, 347, 477, 238 };
    juce::Rectangle<int> inner { 403, 374, 475, 210 };

    std::unique_ptr<QVLDrawableButton> closeButton;
    std::unique_ptr<QVLLabelComponent> titleLabel;
    std::unique_ptr<QVLLabelComponent> descriptionLabel;
    std::unique_ptr<QVLPaintedButton> saveButton;
    std::unique_ptr<QVLPaintedButton> cancelButton;
    ShapeSlotProperties saveSlot;
    ShapeSlotProperties cancelSlot;
    bool hasSaveSlot = false;
    bool hasCancelSlot = false;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<QVLCheckBox> entireBlockCheck;
    std::unique_ptr<QVLCheckBox> currentChannelCheck;
    std::unique_ptr<QVLLabelComponent> channelIcon;
    std::unique_ptr<QVLLabelComponent> blockIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockLibrarySaveDlg)
};
