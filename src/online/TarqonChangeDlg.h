#pragma once

#include "device/link/IdentificationMessages.h"
#include "online/PresetExchangeClient.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PickerWindow;
class QVLLabelComponent;
class QVLPaginationComponent;
class QVLPaintedButton;
class QVLWindowSplitter;
class QvlScrollableListCtrl;
class SkinManager;
class TarqonChangeDetailsComponent;

// The preset exchange window's dialog: search the maker's exchange for
// presets and IRs and bring a chosen preset into the unit.
//
// Left to right and top to bottom: the search field with the Presets and IRs
// toggles; the results list, the splitter and the chosen item's details
// (TarqonChangeDetailsComponent); the status line with the page bar; the
// message line and the buttons "Load", "Store to Slot..." and
// "Save to File...". Every file is downloaded again for the action that
// needs it and checked before it is used (presetexchange::checkDownloadedFile).
// "Load" hands the checked file, written to a temporary file, to the import
// path (PanelCommands::openFile). "Store to Slot..." lets the user pick a
// slot among the unit's cached names, asks before it overwrites it, and
// sends the converted, readdressed dump (the device operations below).
// "Save to File..." writes the checked bytes where the user chose, through
// a temporary sibling. IRs offer only "Save to File..."; items of a model
// outside the accepted list show, but cannot be loaded or stored.
//
// Built from the skin section "TarqonChangeDlg" (design size 1100 x 720).
//
// Message thread only.
class TarqonChangeDlg : public juce::Component,
                        public QVLResizableComponent,
                        public juce::ChangeListener,
                        public juce::Button::Listener,
                        public juce::TextEditor::Listener
{
public:
    static constexpr int designWidth = 1100;
    static constexpr int designHeight = 720;
    static constexpr const char* title = "Tarqon-Change";

    explicit TarqonChangeDlg (SkinManager* skin);
    ~TarqonChangeDlg() override;

    void setAcceptedModels (const juce::Array<int>& models);
    const juce::Array<int>& getAcceptedModels() const noexcept { return acceptedModels; }

    // Takes the unit's identity, its preset count and the preset-number
    // offset, makes a client for the exchange's address and searches page 1.
    virtual void openForDevice (const FirmwareVersion& firmware, const DeviceInfo& info, int presetNumberOffset);

    // Closes the slot picker and drops the client (the exchange in flight
    // with it).
    void closeDialog();

    // Searches the text of the search field in the kind of the toggles.
    void search (int page);
    // Shows a search's result as the client delivers it: the items in the
    // list, the pages in the bar, or the reason in the list area.
    void showResults (const PresetExchangeClient::SearchResult& result, int page);
    void selectItem (int index);
    void loadSelected();
    void storeSelected();
    void saveSelected();

    //==========================================================================
    const std::vector<PresetExchangeItem>& getItems() const noexcept { return items; }
    const PresetExchangeItem* getSelectedItem() const;
    bool isAccepted (const PresetExchangeItem& item) const { return acceptedModels.contains (item.model); }
    bool isBusy() const noexcept { return busy; }
    bool isSearching() const noexcept { return searching; }
    int getCurrentPage() const noexcept { return currentPage; }
    int getPresetNumberOffset() const noexcept { return numberOffset; }
    const juce::String& getListMessage() const noexcept { return listMessage; }
    juce::String getStatusText() const;
    juce::String getMessageText() const;

    juce::TextEditor* getSearchField() const noexcept { return searchField.get(); }
    QVLPaintedButton* getPresetsToggle() const noexcept { return presetsToggle.get(); }
    QVLPaintedButton* getIrsToggle() const noexcept { return irsToggle.get(); }
    QVLPaintedButton* getSearchButton() const noexcept { return searchButton.get(); }
    QVLPaintedButton* getLoadButton() const noexcept { return loadButton.get(); }
    QVLPaintedButton* getStoreButton() const noexcept { return storeButton.get(); }
    QVLPaintedButton* getSaveButton() const noexcept { return saveButton.get(); }
    QvlScrollableListCtrl* getList() const noexcept { return list.get(); }
    QVLPaginationComponent* getPagination() const noexcept { return pagination.get(); }
    QVLWindowSplitter* getSplitter() const noexcept { return splitter.get(); }
    TarqonChangeDetailsComponent* getDetails() const noexcept { return details.get(); }
    PickerWindow* getPicker() const noexcept { return picker.get(); }
    PresetExchangeClient* getClient() const noexcept { return client.get(); }
    // The dialog's request groups, by the kinds of request each carries.
    std::vector<PresetExchangeClient::NamedGroup> getRequestGroups()
    {
        return { { "search, page", &searchGroup }, { "load, store", &loadGroup }, { "save to file", &fileGroup } };
    }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

protected:
    // The device side, which the unit's own dialog supplies. The names of
    // the unit's slots (false: none known).
    virtual bool readSlotNames (juce::StringArray& names);
    // Converts the dump for the unit, addresses it to the slot and queues
    // it; the reason when it could not, else empty.
    virtual juce::String storeDumpToSlot (int slot, juce::MemoryBlock dump);
    // The import path's file opening; false when the file was not taken.
    virtual bool openFileForImport (const juce::File& file);

    FirmwareVersion deviceFirmware;
    DeviceInfo deviceInfo;

private:
    void readSkin (SkinManager* skin);
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget);
    std::unique_ptr<QVLPaintedButton> makeButton (const juce::XmlElement& widget);
    void makeList (const juce::XmlElement& widget);
    void layoutPanes();
    void setKind (bool irs);
    void refillList();
    void showSelectedDetails();
    void updateButtons();
    void setMessage (const juce::String& text, bool error);
    void refuse (const juce::String& text);
    juce::String modelText (int model) const;
    // Downloads and checks the item, then runs the action with the bytes.
    void withCheckedFile (const PresetExchangeItem& item, const juce::String& activity,
                          std::function<void (const juce::MemoryBlock&)> action);
    // The same through the client of saves to files.
    void withCheckedFile (PresetExchangeClient& via, const PresetExchangeItem& item, const juce::String& activity,
                          std::function<void (const juce::MemoryBlock&)> action);
    void openSlotPicker (const PresetExchangeItem& item);
    void slotPicked (int slot);

    SkinManager* skin = nullptr;
    juce::Array<int> acceptedModels { 16, 17, 18 };
    int numberOffset = 0;
    std::unique_ptr<PresetExchangeClient> client;
    // Saves to files need no unit: their downloads go through a client of
    // their own, which closing the dialog (as the unit going does) keeps.
    std::unique_ptr<PresetExchangeClient> fileClient;
    // The search (and its pages), the Load and the saves each in a group of
    // their own: a new search cancels the last one still on its way.
    PresetExchangeClient::Group searchGroup, loadGroup, fileGroup;

    std::vector<PresetExchangeItem> items;
    int selectedIndex = -1;
    int currentPage = 1;
    int searchSerial = 0;
    bool searching = false;
    bool busy = false;
    bool showIrs = false;
    juce::String listMessage;
    bool listMessageIsError = false;

    // The item and slot names while the slot picker is open.
    PresetExchangeItem pendingStore;
    juce::StringArray slotNames, slotLabels;

    juce::Colour backgroundColour { 0xff1e1f23 };
    juce::Colour titleBarColour { 0xff2a2b30 };
    juce::Colour lineColour { 0xff4a4d55 };
    juce::Colour messageColour { 0xff8c8c8c };
    juce::Colour errorColour { 0xffe05050 };
    juce::Colour unavailableColour { 0xff5a5d66 };
    int titleBarHeight = 52;
    juce::Font listMessageFont;
    juce::Colour listMessageColour { 0xff8c8c8c };

    std::unique_ptr<QVLLabelComponent> titleLabel, deviceLabel, statusLabel, messageLabel;
    std::unique_ptr<juce::TextEditor> searchField;
    std::unique_ptr<QVLPaintedButton> searchButton, presetsToggle, irsToggle, loadButton, storeButton, saveButton;
    std::unique_ptr<QvlScrollableListCtrl> list;
    std::unique_ptr<QVLWindowSplitter> splitter;
    std::unique_ptr<TarqonChangeDetailsComponent> details;
    std::unique_ptr<QVLPaginationComponent> pagination;
    std::unique_ptr<PickerWindow> picker;
    juce::Rectangle<int> listArea;   // the list's skin bounds: its top and the panes' width

    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarqonChangeDlg)
};

//==============================================================================
// The dialog for this unit: the slot names from the device manager's cache,
// the store through its conversion, readdressing and paste operation, and
// the import through the command target's openFile.
class K3TarqonChangeDlg : public TarqonChangeDlg
{
public:
    using TarqonChangeDlg::TarqonChangeDlg;

    void openForDevice (const FirmwareVersion& firmware, const DeviceInfo& info, int presetNumberOffset) override;

protected:
    bool readSlotNames (juce::StringArray& names) override;
    juce::String storeDumpToSlot (int slot, juce::MemoryBlock dump) override;
    bool openFileForImport (const juce::File& file) override;
};
