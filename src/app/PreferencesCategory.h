#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/QVLResizableComponent.h"

#include <cstdint>
#include <functional>
#include <memory>

class K3GlobalConfiguration;
class PreferencesDialog;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;

// One page of the preferences dialog. The dialog makes each page once, the
// first time it is shown, places it in its page area and shows the page of
// the selected category only. A page writes every change straight into the
// settings store: nothing is applied or undone when the dialog closes.
//
// A page built from its skin section keeps one component per "Widget" it
// knows; a widget the skin leaves out leaves its member empty, and every
// operation on it is skipped.
//
// Message thread only.
class PreferencesCategory : public juce::Component,
                            public QVLResizableComponent
{
public:
    PreferencesCategory (const juce::String& categoryName, PreferencesDialog* owner);
    ~PreferencesCategory() override;

    // Reads the page's values from the settings (and texts) into its controls.
    virtual void loadValues() = 0;
    // Enables or disables the page's active controls (not its labels).
    virtual void setControlsEnabled (bool enabled) = 0;

    // The standard scale of a skinned panel: the page records its design
    // bounds and scales itself when asked, and passes the scale and the same
    // request on to its children that carry the scaling mixin.
    void applyScale (bool applyTransform) override;

    const juce::String& getCategoryName() const noexcept { return categoryName; }
    PreferencesDialog* getOwner() const noexcept { return owner; }

    //==========================================================================
    // The choice button: a drop-down image button that shows the text of a
    // setting's current choice and offers the choices in a popup menu. Each
    // setting has its table of rows, ended by a row with id -1; the id is
    // what the setting stores.
    struct ChoiceRow
    {
        int32_t id;
        const char* text;
    };

    // The text of the row with the id; nullptr when no row has it.
    static const char* findChoiceText (const ChoiceRow* table, int id);

    // Shows the text of the row whose id equals the value; the button keeps
    // its text when no row matches.
    static void showChoice (QVLDrawableButton* button, const ChoiceRow* table, int value);

    // Offers the table's rows in a popup menu attached to the button and
    // returns the chosen id, after giving its text to the button; 0 when the
    // menu was dismissed, or without a button or settings store (no menu is
    // shown then).
    static int showChoiceMenu (QVLDrawableButton* button, const ChoiceRow* table, K3GlobalConfiguration* settings);

    // The text a choice or port button shows (its caption).
    static juce::String getButtonText (const QVLDrawableButton* button);

protected:
    // Calls the function for each "Widget" of the skin section, in document
    // order, with its name; nothing without the skin or the section.
    static void forEachWidget (const SkinManager* skin, const char* sectionName,
                               const std::function<void (const juce::String&, const juce::XmlElement&)>& visit);

    // Helpers for building a page from its skin section: a label with the
    // skin's text, a notes label (its text in the "string" attribute), a
    // drop-down or image button. Each is shown and added to the page; null
    // without a skin.
    std::unique_ptr<QVLLabelComponent> addLabel (const SkinManager* skin, const juce::XmlElement& widget);
    std::unique_ptr<QVLLabelComponent> addNotes (const SkinManager* skin, const juce::XmlElement& widget);
    std::unique_ptr<QVLDrawableButton> addButton (const SkinManager* skin, const juce::XmlElement& widget,
                                                  juce::Button::Listener* listener);
    // A painted button named after its widget, wanting keyboard focus, the
    // listener told of its change broadcasts (a click is event code 2).
    std::unique_ptr<QVLPaintedButton> addPaintedButton (const SkinManager* skin, const juce::XmlElement& widget,
                                                        juce::ChangeListener* listener);

    // Enables or disables a button, dimming it while disabled; nothing for null.
    static void enableControl (juce::Component* control, bool enabled);

private:
    PreferencesDialog* owner = nullptr;
    juce::String categoryName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesCategory)
};
