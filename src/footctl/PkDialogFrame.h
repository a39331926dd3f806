#pragma once

#include "device/engine/K3ComponentComm.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class EditorControl;
class K3ControlManager;
class K3DropDownCtrl;
class K3EffectLayoutManager;
class PageLayout;
class PickerWindow;
class QVLDrawableButton;
class QVLEffectParam;
class QVLLabelComponent;
class SkinManager;
struct ParamControlProperties;

// What the foot-controller dialogs share: none of them is a window of its
// own. Each is a child of the main content that covers all of it (1280 x 932
// at design size), dims it and draws a panel centred on it, with a title bar
// (the panel's top 28 pixels) and a close button; its controls sit on the
// panel and are bound to parameters of the unit.
//
// The frame reads the dialog's skin section ("width", "height", the
// "btnClose" and "labelTitle" widgets; a dialog adds its own widgets by
// name), paints the overlay and the panel, turns Escape, the close button
// and a press outside the panel into a close request (refused while a
// control's value editor is open, unless the dialog says otherwise), gates
// the dialog's periodic refresh on the page interval of r x 100 ms, turns
// its controls' change events into parameter messages and shows the unit's
// value replies and modifier states on the control whose binding they name,
// effect and parameter both.
//
// Message thread only.
class PkDialogFrame : public juce::Component,
                      public juce::Button::Listener,
                      public juce::ChangeListener,
                      public QVLResizableComponent,
                      public K3ComponentComm,
                      public ChoicePlaceOwner
{
public:
    // A value typed or chosen in the dialog's fields acts on the unit's
    // foot-controller settings as a whole: on the unit connected when the
    // field opened (a dialog whose fields follow more says so itself).
    ChoicePlace takeChoicePlace (const juce::Component& control) override;

    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 932;
    static constexpr int titleHeight = 28;
    static constexpr uint16_t noParam = 0xFFFF;
    static constexpr uint16_t footControllerEffect = 199;
    static constexpr uint16_t presetPkEffect = 200;
    // The settings' refresh interval the dialogs use: r x 100 ms.
    static constexpr size_t refreshIntervalIndex = 2;

    ~PkDialogFrame() override;

    // Hides the dialog; the dialogs drop what they built.
    virtual void close();
    // Closes unless the dialog refuses (refusesClose); false then.
    bool requestClose();
    // One tick of the main window: while visible and the interval has
    // passed, the dialog's refresh work; then always the replies.
    void refresh();

    //==========================================================================
    // What the shell and tests look at.
    juce::Rectangle<int> getPanelBounds() const noexcept { return panel; }
    juce::Rectangle<int> getInnerBounds() const noexcept { return inner; }
    QVLDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    const juce::Array<QVLEffectParam*>& getControls() const noexcept { return controls; }
    // The first control bound to the parameter of the effect, or null.
    QVLEffectParam* findControl (uint16_t effectId, uint16_t paramId) const;
    uint32_t getLastRefreshTime() const noexcept { return lastRefreshTime; }
    uint8_t getModelByte() const noexcept { return codec.getModel(); }
    // Whether a control's value editor is open (the close requests wait).
    bool hasBusyControl() const;
    // Whether a request the dialog sent is on its way or its reply not yet
    // taken (each tick takes the replies that are in).
    bool hasRequestsOnTheirWay() const noexcept { return ! pending.isEmpty(); }

    //==========================================================================
    // Component, listeners and the communication mixin.
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;

    // Shows the reply on the control bound to its effect and parameter.
    void parameterValueReceived (ParamValue& value) override;
    // The modifier state of the control bound to the effect (first
    // argument) and parameter (second argument): on when the value is not 0.
    void command57Received (uint32_t firstArg, uint32_t secondArg, uint32_t value) override;

protected:
    // sectionName: the dialog's skin section. defaultWidth, defaultHeight:
    // the panel size used when the section's own is absent or 0.
    PkDialogFrame (const juce::String& sectionName, const juce::String& ownerWords, int defaultWidth, int defaultHeight);

    // Reads the skin section; called by the dialog's constructor, so that
    // buildSkinWidget reaches the dialog's own.
    void buildFromSkin();
    // A widget of the section whose name the frame does not know; true when
    // the dialog built it.
    virtual bool buildSkinWidget (const juce::String& name, const juce::XmlElement& element);
    // The dialog's section of the skin document, or null.
    const juce::XmlElement* findSkinSection() const;
    // A drop-down made from the properties and placed at the element's
    // "bounds" position moved by the inner origin, with the properties'
    // size; its binding takes the element's "label" as parameter name. It
    // gets the dialog's scale and a focus outline, the dialog listens to
    // it, and it is kept (owned) among the controls and shown. Null when
    // none could be made.
    K3DropDownCtrl* addSkinDropDown (const ParamControlProperties& properties, const juce::XmlElement& element);
    // Takes a drop-down addSkinDropDown made off the dialog and deletes it.
    void removeSkinDropDown (K3DropDownCtrl* dropDown);

    // The dialog's refresh work behind the gate.
    virtual void refreshWork() = 0;
    // Whether a close request is refused: by default while a control is
    // busy.
    virtual bool refusesClose() const { return hasBusyControl(); }

    // Builds the controls of the Foot Controller block's layout variant:
    // the first page 0 whose firmware range holds (major, minor), its
    // controls that hold it too, through the control factory with the Foot
    // Controller as the page's effect and the content's list picker. The
    // change counters are emptied first and hold the controls' effects
    // after. Without the layout, the variant, a page or its page layout
    // nothing is built.
    void buildControlsFromLayout (const juce::String& variantName, uint32_t major, uint32_t minor);
    // Removes and deletes every control built, and empties the list.
    void clearControls();
    // Numbers the controls for focus 1, 2, 3 ... and focuses the first that
    // is not a label, while the dialog is showing.
    void focusFirstControl();
    // Shows the dialog in front of the content with the keyboard focus.
    void showInFront();

    // One refresh pass over the controls: asks each bound control that
    // needs it (requestValue), then marks the counters seen and polls them.
    void requestControlValues();
    virtual void requestValue (QVLEffectParam& control);

    // The integer a drop-down selects from a value reply: the unit reports
    // the foot-controller blocks' values as plain numbers, every other
    // value as a position the reply's integer already resolves.
    static int32_t integerOf (const ParamValue& value);

    PickerWindow* findSharedPicker() const;

    SkinManager* skin = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;
    K3ControlManager* controlManager = nullptr;

    juce::String sectionName;
    juce::Rectangle<int> panel;
    juce::Rectangle<int> inner;
    int defaultWidth = 0;
    int defaultHeight = 0;
    uint32_t lastRefreshTime = 0;

    std::unique_ptr<QVLLabelComponent> titleLabel;
    std::unique_ptr<QVLDrawableButton> closeButton;
    juce::OwnedArray<juce::Component> ownedControls; // the components of `controls`
    juce::Array<QVLEffectParam*> controls;

private:
    void addControl (const EditorControl& entry, const PageLayout* pageLayout, PickerWindow* picker);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PkDialogFrame)
};
