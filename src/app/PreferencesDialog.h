#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/BoxProperties.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <memory>
#include <vector>

class MidiProcessing;
class PreferencesCategory;
class PrefsGeneralContent;
class QVLDrawableButton;
class QVLLabelComponent;
class SkinManager;
class Tier3DeviceManager;

// The preferences dialog: no window of its own but a child of the main
// content that covers it, dims it and draws a panel in its middle with a
// title band, a description line, the list of categories on the left and
// the page of the selected category on the right.
//
// The main content makes it once, hidden; the first show builds the
// categories and pages from the skin ("PreferencesDialog" and one section
// per page) and selects the first. Pages write the settings store directly,
// so closing applies or cancels nothing. While an operation that rereads the
// unit's lists runs, every page is disabled; at its end the pages are
// enabled and reloaded.
//
// Categories have fixed indexes (below); a category whose page or skin
// section is missing is left out, its place in the list staying empty.
//
// Message thread only; the change code is nevertheless guarded by a lock.
class PreferencesDialog : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ChangeBroadcaster,
                          public juce::Button::Listener,
                          public QVLResizableComponent
{
public:
    // The categories by their fixed index.
    enum Category
    {
        general = 0,
        workspace = 1,
        refresh = 2,
        options = 3,
        cabinetImport = 4,
        numCategories = 5
    };

    // What other panels must apply after a setting changed (the panels read
    // it through PanelHost::getPreferenceChange).
    enum ChangeCode
    {
        knobMode = PanelHost::knobMode,
        knobRingBrightness = PanelHost::knobRingBrightness,
        mouseWheelMode = PanelHost::mouseWheelMode
    };

    // Geometry in the main content's coordinates.
    static constexpr int dialogWidth = 1280;
    static constexpr int dialogHeight = 932;
    static const juce::Rectangle<int> panelArea;
    static const juce::Rectangle<int> contentArea;
    static const juce::Rectangle<int> pageArea;
    static constexpr int titleBandHeight = 36;

    // The colours the dialog paints itself with.
    static constexpr juce::uint32 dimColour = 0x7f000000;
    static constexpr juce::uint32 panelColour = 0xffcccccc;
    static constexpr juce::uint32 contentColour = 0xffededed;

    // Takes the device manager and the skin from the application's container;
    // builds nothing.
    PreferencesDialog();
    ~PreferencesDialog() override;

    // The skin section of each category's page, by fixed index.
    static const char* getSectionName (int category);

    // Builds the fixed widgets and the pages; only once.
    void buildFromSkin();
    // Builds and selects the first category while there are no categories.
    void ensureBuilt();

    // Closes the main content's open panels, builds on first use, reloads
    // every page, refreshes the connection state, and shows the dialog with
    // the keyboard focus. The category selected before stays selected.
    void showDialog();
    // Hides the dialog (when visible); nothing else changes.
    void closeDialog();

    // Selects the entry (its label selected, its page the only one shown);
    // nothing for an index outside the list.
    void selectCategory (int index);
    // Selects the next (down) or previous entry, wrapping at both ends; with
    // none selected, from index 0.
    void stepCategory (bool down);
    // The entry whose label is selected; -1 for none.
    int getSelectedCategory() const;

    // The General page refreshes its port check marks; the Refresh page is
    // enabled exactly when both MIDI ports count as open.
    void refreshConnectionState();

    // Stores the code and tells the listeners (posted).
    void setChangeCode (int code);
    int getChangeCode() const;

    void setAllPagesEnabled (bool enabled);
    void reloadAllPages();

    // Whether a MIDI port counts as open for the pages: open, or released
    // for a pause of communication. False without a transport.
    static bool isPortCountedOpen (const MidiProcessing* transport, bool input);

    //==========================================================================
    // The categories and widgets (tests and the main content look at them).
    int getNumCategories() const noexcept { return (int) categories.size(); }
    PreferencesCategory* getPage (int entry) const;
    QVLLabelComponent* getCategoryLabel (int entry) const;
    // The page of a fixed category index; nullptr when it is left out.
    PreferencesCategory* findPage (Category category) const;
    PrefsGeneralContent* getGeneralPage() const;
    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    QVLLabelComponent* getDescriptionLabel() const noexcept { return descriptionLabel.get(); }
    QVLDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }

    //==========================================================================
    void applyScale (bool applyTransform) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

protected:
    // Makes the General page; a subclass may supply another one.
    virtual std::unique_ptr<PreferencesCategory> createGeneralPage (const juce::String& name, PreferencesDialog* owner);
    // Makes the page of a fixed category index; nullptr for a category this
    // build has no page for.
    virtual std::unique_ptr<PreferencesCategory> createPage (int category, const juce::String& name);

private:
    struct Entry
    {
        std::unique_ptr<QVLLabelComponent> label;
        std::unique_ptr<PreferencesCategory> page;
        int category = 0; // the fixed index
    };

    void readDialogWidgets (const juce::XmlElement& section);
    std::unique_ptr<QVLLabelComponent> makeCategoryLabel (const juce::String& name, int category);
    void handleDeviceEvent (int event);

    Tier3DeviceManager* deviceManager = nullptr;
    MidiProcessing* transport = nullptr;
    const SkinManager* skin = nullptr;

    juce::CriticalSection lock;
    int changeCode = 0;

    std::vector<Entry> categories;
    BoxProperties categoryBox;
    LabelProperties categoryLabelTemplate;
    ShapeSlotProperties closeSlot;
    std::unique_ptr<QVLDrawableButton> closeButton;
    std::unique_ptr<QVLLabelComponent> titleLabel;
    std::unique_ptr<QVLLabelComponent> descriptionLabel;
    bool built = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesDialog)
};
