#pragma once

#include "library/BundleDialogFrame.h"
#include "library/PresetBundle.h"
#include "library/PresetFileReaders.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Tier3GlobalConfiguration;
class ImageDepot;
class K3DeviceManager;
class PickerWindow;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;
class TextStore;
class Tier3ControlManager;

// The dialog that unpacks a preset bundle into the unit. Opening or dropping
// a ".qvlBundle" reads the file (readBundleMap) and, for a bundle the unit can
// take, hands it here (refreshItemList). The dialog adapts the bundle to the
// connected unit (its user banks, full-resolution bank and NAM slots) and
// lists the preset, each distinct cabinet IR file and each distinct NAM model
// file as one row of its item table. The user picks each row's SAVE TO
// location with the shared list picker, with Auto Pick or with Use Current;
// Import hands the picked items to the device manager's "Import Preset
// Bundle" operation, whose end closes the dialog.
//
// Built once by the main content, hidden, over the whole content; the skin
// section "PresetCabBundleImport" is read in the constructor.
//
// Message thread only. The import works on the device manager's copy of the
// bundle; the dialog's working copy is its model's.
class PresetCabBundleImport : public juce::Component,
                              public juce::Button::Listener,
                              public QVLResizableComponent,
                              public juce::ChangeListener,
                              public PresetBundleReader
{
public:
    struct Services
    {
        SkinManager* skin = nullptr;
        K3DeviceManager* deviceManager = nullptr;
        Tier3GlobalConfiguration* settings = nullptr;
        ImageDepot* imageDepot = nullptr;
        TextStore* texts = nullptr;
        Tier3ControlManager* controlManager = nullptr;
    };
    static Services getApplicationServices();

    static constexpr const char* sectionName = "PresetCabBundleImport";
    static constexpr int titleBarHeight = 28;
    static constexpr juce::uint32 emptyItemColour = 0xff666666;

    // One row of the item table: the preset (row 0, both indexes -1), one
    // distinct cabinet file or one distinct NAM model file.
    struct BundleRow
    {
        int32_t cabIndex = -1;
        int32_t namIndex = -1;
        // The later items of the same kind that carry the same file.
        juce::Array<int32_t> sameFile;
        bool picked = false;
    };

    // The table model: it holds the dialog's working copy of the bundle,
    // paints the rows and lets the user choose each row's location in the
    // shared list picker. Locations: the preset's zero-based number, a
    // cabinet's bank kind x 1024 + slot, a NAM model's zero-based slot.
    class BundleModel : public juce::TableListBoxModel,
                        public juce::ChangeListener
    {
    public:
        explicit BundleModel (PresetCabBundleImport& owner);
        ~BundleModel() override;

        // The preset row, then one row per distinct cabinet file in order of
        // first appearance, then one per distinct NAM model file; none
        // picked.
        void buildRows();
        // Every row's picked flag, importPreset and every importItem.
        void setAllPicked (bool picked);
        // Picks the row at the location: the preset, or the row's item and
        // every item of the same file.
        void setRowTarget (int row, int value);
        int countPickedRows() const;
        BundleRow getRow (int index) const;

        // Whether cabinet data is full-resolution: the maker's header with
        // function 0x5A, or no header and 65536 at byte 64.
        static bool isPlenaraCabData (const juce::MemoryBlock& data);

        PresetBundle& getBundle() noexcept { return bundle; }
        const PresetBundle& getBundle() const noexcept { return bundle; }
        void setPicker (PickerWindow* picker) noexcept { sharedPicker = picker; }
        PickerWindow* getPicker() const noexcept { return sharedPicker; }
        bool isPickerOpen() const noexcept { return pickerOpen; }
        int getPickRow() const noexcept { return pickRow; }

        // The texts of a cell as painted (columns 1, 2, 4 and 5).
        juce::String getCellText (int row, int column) const;

        int getNumRows() override;
        void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
        void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
        void cellClicked (int row, int column, const juce::MouseEvent& event) override;
        void cellDoubleClicked (int row, int column, const juce::MouseEvent& event) override;
        void returnKeyPressed (int row) override;
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;

        // The look, from the skin's "tableModel".
        juce::Colour rowColourEven { 0xff2a2b30 };
        juce::Colour rowColourOdd { 0xff26272c };
        juce::Colour rowColourSelected { 0xff2d5f94 };
        juce::Colour pickLockedBackground { 0xff4a4d55 };
        juce::Colour pickLockedText { 0xff8c8c8c };
        juce::Colour pickUnlockedBackground { 0xff4fa3ff };
        juce::Colour pickUnlockedText { 0xff1e1f23 };
        juce::Colour textColour { 0xffe4e4e4 };
        juce::Font font { 14.0f };

    private:
        const BundleItem* cabItemOf (const BundleRow& row) const;
        const BundleNamItem* namItemOf (const BundleRow& row) const;
        void openPresetPicker();
        void openCabPicker (const BundleRow& row);
        void openNamPicker (const BundleRow& row);

        PresetCabBundleImport& owner;
        PresetBundle bundle;
        juce::Array<BundleRow> rows;
        PickerWindow* sharedPicker = nullptr;
        bool pickerOpen = false;
        int pickRow = 0;

        JUCE_DECLARE_NON_COPYABLE (BundleModel)
    };

    explicit PresetCabBundleImport (const Services& services);
    ~PresetCabBundleImport() override;

    // Adapts a copy of the bundle (an empty one for null) to the connected
    // unit, lists it with nothing picked and shows the dialog.
    void refreshItemList (const PresetBundle* bundle);
    // Hides the dialog; it and its model stop listening to the device
    // manager.
    void closeDialog();
    // The first free preset location, cabinet slots and NAM slots.
    void autoPick();
    // After the user confirms: every row picked at its current location.
    void useCurrentLocations();
    // Asks when rows are unpicked, then hands the bundle to the device
    // manager and queues "Import Preset Bundle"; nothing while it runs.
    void importBundle();
    // On the main window's tick while visible: "LOCATIONS SELECTED: %d" and
    // Import's enabled state, at the value refresh interval.
    void updateSelectionCount();

    // The bundle reader of the command target: the file's bundle, and the
    // dialog for it.
    bool readBundleMap (PresetBundle& bundle, const juce::File& bundleFile, juce::String& error) override;
    void refreshItemList (const PresetBundle& bundle) override { refreshItemList (&bundle); }

    //==========================================================================
    // What the skin gave and what the dialog shows (tests look at them).
    BundleModel& getModel() noexcept { return model; }
    juce::TableListBox* getTable() const noexcept { return itemTable.get(); }
    const BundleDialogFrame& getFrame() const noexcept { return frame; }
    QVLLabelComponent* getLabel (const juce::String& name) const;
    QVLPaintedButton* getButton (const juce::String& name) const;
    QVLDrawableButton* getCloseButton() const noexcept { return btnClose.get(); }
    const Services& getServices() const noexcept { return services; }
    // The unit's facts, as the last refreshItemList found them.
    bool hasNamPlayer() const noexcept { return namPlayer; }
    int getNamSlotCount() const noexcept { return namSlotCount; }
    int getEmptyDropIndex() const noexcept { return emptyDropIndex; }

    //==========================================================================
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    void readSkin();
    void readTableModel (const juce::XmlElement& widget);
    QVLLabelComponent* makeLabel (const juce::XmlElement& widget, juce::Rectangle<int> bounds);
    void makeButton (const juce::XmlElement& widget);
    void listenToDeviceManager (bool listen);
    void autoPickCabSlots (bool fullResolution);
    void autoPickNamSlots();
    void onImportEnded();

    Services services;
    BundleDialogFrame frame;
    juce::String descriptionText;
    juce::String descriptionTextNam;

    std::unique_ptr<QVLDrawableButton> btnClose;
    juce::OwnedArray<QVLLabelComponent> labels;
    juce::OwnedArray<QVLPaintedButton> buttons;
    std::unique_ptr<juce::TableListBox> itemTable;
    BundleModel model;

    bool namPlayer = false;
    int namSlotCount = 0;
    int emptyDropIndex = 0;
    bool listening = false;
    uint32_t lastCountUpdate = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCabBundleImport)
};
