#pragma once

#include "platform/BoundedFileRead.h"

#include "controls/ChoicePlaces.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3ComponentComm.h"
#include "device/link/IdentificationMessages.h"
#include "editor/EditHold.h"
#include "perform/SetListTable.h"
#include "perform/SongSetListData.h"
#include "perform/SongSetListThread.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <memory>
#include <vector>

class PanelHost;
class PickerWindow;
class QVLControlField;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLLine;
class QVLPaintedButton;
class QVLProgressBar;
class K3SkinManager;
class TarqonReadout;

// The panel in which the user edits the unit's songs and set lists. It
// covers the whole main content and shows, from left to right, the set-list
// area (chooser, name, the 32 slots of the current set list), the songs
// table with its search box, a help picture, and the sections of the
// selected song (name, preset and scene of each of six).
//
// It keeps the names of all songs and set lists, the slots of the current
// set list and the six sections of the selected song, and reads them anew
// from the unit when the Global block's change counter moves (the main
// window's tick calls refreshFromDevice). Edits are written at once and read
// back; longer work (clearing, copying, import and export) runs as a job of
// SongSetListThread, observed on the tick.
//
// Songs file (".qvl-songs"):
//   <All-Songs version="1" deviceId deviceMajor deviceMinor>
//     <Song id name> with six <Section name preset scene/> ...
// Set-list file (".qvl-setlist"):
//   <Setlists version="1" deviceId deviceMajor deviceMinor>
//     <Setlist id name> with 32 <SongId id/> ...
// Both are UTF-8 XML; numbers are decimal text. Readers take the first six
// sections or 32 slots of a record (missing ones keep their defaults) and
// skip elements of other names; a section preset outside 0 to 1024, a scene
// outside 0 to 8 and a slot outside 0 to 128 read as 0, as a missing
// attribute does. The device attributes are read but compared with nothing.
class SongSetListDlg : public juce::Component,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ChangeListener,
                       public juce::DragAndDropContainer,
                       public QVLResizableComponent,
                       public K3ComponentComm,
                       public SetListTable::Listener,
                       public K3DropDownCtrl::PopupListener
{
public:
    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 932;
    static constexpr int presetInfoCount = 1024;
    static constexpr int presetInfoBytes = 640;
    static constexpr uint32_t presetInfoCommand = 104;
    static constexpr int queueLimit = 20;
    static constexpr int sectionRowSpacing = 58;

    // The 95 printable ASCII characters, which names may hold.
    static const juce::String printableAscii;

    // The songs table's model: 128 names as last received, narrowed by the
    // search text (matched with regard to case).
    class SongsModel : public juce::TableListBoxModel
    {
    public:
        std::array<juce::String, songCount> names;
        juce::Font font;
        juce::Font boldFont;
        juce::Colour textColour { 0xff000000 };
        SongSetListDlg* owner = nullptr;
        juce::String filter;
        juce::Array<int> filtered;

        void setFilter (const juce::String& text);
        int rowToSong (int row) const;
        int rowCount() const noexcept { return filter.isEmpty() ? songCount : filtered.size(); }

        int getNumRows() override;
        void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
        void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
        void cellClicked (int row, int column, const juce::MouseEvent& event) override;
        void selectedRowsChanged (int lastRowSelected) override;
        juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    };

    // What the dialog knows of one preset's scenes: the first 640 bytes of
    // the unit's preset-information reply (default scene at byte 8, eight
    // 32-byte scene names from byte 48), valid while loaded is set; the hold
    // keeps a request from being repeated within 3000 ms.
    struct PresetSceneInfo
    {
        EditHold hold;
        bool loaded = false;
        std::array<uint8_t, presetInfoBytes> payload {};

        int defaultScene() const noexcept;
        juce::String sceneName (int scene) const; // scene 1 to 8
    };
    // The device attributes of a file: model number and firmware version.
    struct FileDevice
    {
        int deviceId = 0;
        int deviceMajor = 0;
        int deviceMinor = 0;
    };

    static constexpr const char* songsExtension = ".qvl-songs";
    static constexpr const char* setListExtension = ".qvl-setlist";
    static constexpr const char* badFileText = "Bad file.";
    // No songs or set list file comes near this size: a larger one is
    // refused unread, with the limit named.
    static constexpr FileLimit fileLimit { 16 * 1024 * 1024, "any songs or set list file" };
    static constexpr const char* createErrorText = "Unable to create file.";

    // Takes the settings store and the device manager of the application,
    // builds the layout from the skin and watches the Global block's change
    // counter.
    SongSetListDlg();
    // Stops a running job first.
    ~SongSetListDlg() override;

    //==============================================================================
    // Readers and writers; each answers an error text, empty on success.

    // Fills songList from the file ("Bad file." for a path that is no
    // file or a document that does not parse, the list then empty; the
    // refusal for a file larger than fileLimit).
    juce::String readSongsFile (const juce::File& path, FileDevice& device);
    // Writes songList, with the device attributes of deviceInfo.
    juce::String writeSongsFile (const juce::File& path);
    juce::String readSetListFile (const juce::File& path, FileDevice& device);
    juce::String writeSetListFile (const juce::File& path);

    // One "Song" element and back.
    static void readSongElement (const juce::XmlElement& element, SongData& song);
    static std::unique_ptr<juce::XmlElement> makeSongElement (const SongData& song);

    // The readers over a parsed document (null: it did not parse), for the
    // file readers above and for checks of outside input.
    static juce::String readSongsDocument (const juce::XmlElement* root, juce::Array<SongData>& list, FileDevice& device);
    static juce::String readSetListDocument (const juce::XmlElement* root, juce::Array<SetListData>& list,
                                             FileDevice& device);

    //==============================================================================
    // File commands (message thread).

    // Asks for a songs file, reads it, asks before overwriting and starts the
    // song import job (14) when no job exists.
    void importSongs();
    // The same for a set-list file: one set list goes into the current set
    // list, more into set lists 1 to 4 (job 4); a file without set lists
    // asks nothing and writes nothing.
    void importSetLists();
    // After a song export: asks where to save songList and writes it.
    void saveExportedSongs();
    // After a set-list export: asks where to save setListList and writes it.
    void saveExportedSetLists();

    // The unit's current set list (0 to 3) as last received, the one a
    // single imported set list goes into.
    int getCurrentSetList() const noexcept;
    void setCurrentSetList (int setList) noexcept;

    //==============================================================================
    // Opening and closing, and the main window's tick.

    // Opens the dialog for a unit of the model.
    void show (uint8_t model);
    void close();
    // Every tick: the reads the change counter asks for, the displays, the
    // job, the exports' save dialogs and the replies.
    void refreshFromDevice();
    // Fills the six preset drop-downs from the device manager's names.
    void rebuildLists();
    // Writes the selected song into the section widgets.
    void updateSongView();
    // Observes the job thread: controls, progress bar, results.
    void pollJob();
    // Whether a job that writes to the unit runs (any but the exports and
    // the reading of a song).
    bool isWriteJobRunning() const;
    // Every tick without the unit: a running job is told to end at once;
    // what it read is dropped (no save dialog for a half-read export, no
    // failure count later), and one message says the job was abandoned.
    // The ended job is collected here.
    void connectionLost();
    // The connection is about to end by the person's choice (a pause, the
    // device list, a quit): a running job is told to end at once and its
    // results and failures are dropped, with no message (the one who ended
    // the connection logs what the job left unwritten).
    void stopWriteJob();
    // The message shown when the unit goes away during a job.
    static juce::String abandonedJobText (int job);

    //==============================================================================
    // Commands.
    void selectSetList (int setList);
    void showSetListMenu();
    void showSetListChooser();
    void showSongsMenu();
    void showSongMenu();
    void showSectionMenu (int section);
    void showSlotMenu();
    void deleteSelectedSlot();
    void deleteSlot (int list, int row);
    void pickSongForSlot();
    void auditionSection (int section);
    void fillSceneList (int section);
    void applyFilter();
    // The song of the selected row through the search filter; -1 for none.
    int getSelectedSong() const;
    // The selected row of the songs table becomes the current song.
    void songSelectionChanged();
    // The song-number box: row (number - 1), within 0 to 127.
    void selectSongNumber (const juce::String& text);

    //==============================================================================
    // Component, listeners and the communication mixin.
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;
    void parameterValueReceived (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;
    bool setRefused (uint16_t effectId, uint16_t paramId, uint32_t status) override;
    void handleReply (SysExRequest* request) override;
    void songDropped (int zone, int row) override;
    void setListRowMoved (int zone, int fromRow, int toRow) override;
    void dropDownAboutToOpen (K3DropDownCtrl& dropDown) override;

    //==============================================================================
    // What the main content and tests look at.
    juce::Component* findWidget (const juce::String& name) const;
    SetListTable* getSetListTable() const noexcept { return setListTable.get(); }
    juce::TableListBox* getSongsTable() const noexcept { return songsTable.get(); }
    SongsModel& getSongsModel() noexcept { return songsModel; }
    QVLProgressBar* getProgressBar() const noexcept { return progressBar.get(); }
    PickerWindow* getSongPicker() const noexcept { return songPicker.get(); }
    juce::TextEditor* getSearchBox() const noexcept { return editSearch.get(); }
    QVLPaintedButton* getSetListButton (int index) const;
    QVLPaintedButton* getSectionButton (int section) const;
    K3DropDownCtrl* getPresetDropDown (int section) const;
    K3DropDownCtrl* getSceneDropDown (int section) const;
    QVLLabelComponent* getSectionLabel (const juce::String& name, int section) const;
    bool areControlsEnabled() const noexcept { return controlsEnabled; }
    const PresetSceneInfo& getPresetInfo (int preset) const { return presetInfo[(size_t) preset]; }
    int getCurrentSong() const noexcept { return currentSongHold.currentValue; }
    int32_t getSlotValue (int slot) const { return slotHolds[(size_t) slot].currentValue; }
    int32_t getSectionPreset (int section) const { return sectionPresetHolds[(size_t) section].currentValue; }
    int32_t getSectionScene (int section) const { return sectionSceneHolds[(size_t) section].currentValue; }
    const juce::String& getSongName (int song) const { return songNameHolds[(size_t) song].text; }
    const juce::String& getSetListName (int list) const { return setListNameHolds[(size_t) list].text; }
    bool isSongClipboardFull() const noexcept { return songClipboardFull; }
    bool isSetListClipboardFull() const noexcept { return setListClipboardFull; }
    // Names the songs or set lists a job could not read whole.
    static juce::String unreadItemsText (int job, const juce::Array<int>& unread);

    //==============================================================================
    // The unit's firmware record and model byte as they were when the
    // dialog opened: the files' device attributes, and every job thread is
    // built with it.
    FirmwareVersion deviceInfo;
    // The running or ended job, or none; the dialog starts no other job
    // while one exists.
    std::unique_ptr<SongSetListThread> jobThread;
    juce::Array<SongData> songList;
    juce::Array<SetListData> setListList;
    // The job was abandoned when the unit went away: it ends without results.
    bool jobAbandoned = false;
    bool songClipboardFull = false;
    SongData songClipboard;
    bool setListClipboardFull = false;
    int setListClipboardSource = 0;
    std::array<int32_t, setListSlotCount> setListClipboard {};
    uint32_t lastRefresh = 0;

private:
    struct SectionRow
    {
        std::unique_ptr<QVLPaintedButton> button;
        std::unique_ptr<QVLLabelComponent> arrow;
        std::unique_ptr<QVLLabelComponent> name;
        std::unique_ptr<QVLLabelComponent> presetTag;
        std::unique_ptr<QVLLabelComponent> sceneTag;
        std::unique_ptr<K3DropDownCtrl> preset;
        std::unique_ptr<K3DropDownCtrl> scene;
        std::unique_ptr<QVLLabelComponent> presetName;
        std::unique_ptr<QVLLabelComponent> sceneName;
    };

    // Layout.
    void buildFromSkin();
    void buildSetListWidget (const juce::XmlElement& widget);
    void buildSongsWidget (const juce::XmlElement& widget);
    void buildSectionsWidget (const juce::XmlElement& widget);
    void buildTables();
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget, juce::Point<int> offset);
    std::unique_ptr<QVLLabelComponent> makeArrow (const juce::XmlElement& widget, juce::Point<int> offset);
    void makeEditable (QVLLabelComponent& label, int maximumLength, const juce::String& characters);
    FieldPlaceOwner songNamePlace { [] { return connectionChoicePlace (juce::String ("the song name field")); } };
    // The sections' preset and scene drop-downs write the song's own values,
    // which belong to the unit, not to the preset it plays.
    FieldPlaceOwner setListNamePlace { [] { return connectionChoicePlace (juce::String ("the set list name field")); } };
    FieldPlaceOwner sectionPlace { [] { return connectionChoicePlace (juce::String ("the song section's drop-down")); } };
    void addNamed (const juce::String& name, juce::Component* component, bool visible = true);
    void mouseDownOnArrow (juce::Component* arrow);
    void labelEdited (QVLLabelComponent* label);
    void setControlsEnabled (bool enabled);
    PanelHost* findHost() const;
    PickerWindow* findSharedPicker() const;

    // Jobs and writes.
    SongSetListThread* startJob();
    void writeValue (int paramId, int32_t value);
    void writeName (int firstParamId, const juce::String& name);
    void writeSlots (const std::array<int32_t, setListSlotCount>& slots, int from, int to);
    // The same into the set list given (one a menu took when it opened).
    void writeSlots (int list, const std::array<int32_t, setListSlotCount>& slots, int from, int to);
    // After a menu, question or chooser opened at place: true while the unit
    // that was there (or none) still is, else the user is told once. The
    // songs and set lists are the unit's whole memory, not the preset shown,
    // so only its going (or coming) drops the answer.
    static bool unitStayed (const UnitPlace& place);
    // The same for a prompt about the set list shown when it opened (list):
    // also false, and told once, when the dialog shows another set list now
    // (the unit chose it meanwhile).
    bool setListStayed (const UnitPlace& place, int list);
    std::array<int32_t, setListSlotCount> currentSlots() const;
    // The slots from..to (clamped) whose value no reply of the unit has given
    // for the set list shown; an edit that writes values taken from them does
    // nothing and names them (tellUnreadSlots).
    juce::Array<int> unreadSlots (int from, int to) const;
    bool slotsRead (int from, int to, const juce::String& outcome);
    bool slotsRead (const juce::Array<int>& unread, const juce::String& outcome);
    // "Slot 3 of set list 1", "Slots 3 and 4 of set list 1".
    juce::String slotsText (const juce::Array<int>& slots) const;
    void requestPresetInfo (int preset);
    void showJobFailure (const juce::String& reason);
    // The preset-information payload of a reply (at most 640 bytes copied,
    // the rest zero).
    void storePresetInfo (const uint8_t* payload, int length);
    void setSlotText (int slot, int32_t value);

    // The file helpers of the file commands.
    juce::File chooseExportFile (const juce::String& title, const juce::String& baseName, const juce::String& extension);
    // Asks for the file to import from the MRU_DIR_IMPORT folder, or
    // juce::File() when cancelled.
    juce::File chooseImportFile (const juce::String& title, const juce::String& pattern);
    juce::String writeDocument (const juce::XmlElement& root, const juce::File& path) const;
    void addDeviceAttributes (juce::XmlElement& root) const;

    K3SkinManager* skin = nullptr;
    juce::Rectangle<int> panelBounds { 13, 6, 1255, 920 };
    bool controlsEnabled = true;

    // The cache.
    EditHold sceneFallbackHold;
    EditHold currentSetListHold;
    std::array<EditHold, setListCount> setListNameHolds;
    std::array<EditHold, setListSlotCount> slotHolds;
    // The set list whose slots slotHolds were last asked for (-1: none). A
    // slot is read once a reply for that set list gave its value.
    int slotHoldsList = -1;
    // The dialog's own writes the unit refused since the last tick: the
    // slots of the set list shown, and whether any other song value.
    juce::Array<int> refusedSlots;
    bool otherWriteRefused = false;
    void tellRefusedWrites();
    std::array<EditHold, songCount> songNameHolds;
    EditHold currentSongHold;
    std::array<EditHold, songSectionCount> sectionNameHolds;
    std::array<EditHold, songSectionCount> sectionPresetHolds;
    std::array<EditHold, songSectionCount> sectionSceneHolds;
    std::vector<PresetSceneInfo> presetInfo;

    // Widgets, in the order they are read.
    juce::OwnedArray<juce::Component> ownedWidgets; // labels, fields and lines without a role of their own
    std::vector<std::pair<juce::String, juce::Component*>> named;
    std::unique_ptr<juce::Drawable> helpText;
    std::unique_ptr<QVLDrawableButton> helpTextLink;
    std::unique_ptr<QVLDrawableButton> btnClose;
    std::unique_ptr<QVLProgressBar> progressBar;
    juce::Font setListFont;
    juce::Colour setListTextColour { 0xff000000 };
    std::unique_ptr<QVLLabelComponent> setListTitleArrow;
    std::unique_ptr<TarqonReadout> editNumber;
    std::unique_ptr<QVLLabelComponent> numberArrow;
    std::unique_ptr<TarqonReadout> editName;
    std::array<std::unique_ptr<QVLPaintedButton>, setListCount> setListButtons;
    std::unique_ptr<QVLLabelComponent> songsTitleArrow;
    std::unique_ptr<juce::TextEditor> editSearch;
    std::unique_ptr<QVLDrawableButton> btnSearchClear;
    std::unique_ptr<QVLLabelComponent> headerArrow;
    std::unique_ptr<QVLLabelComponent> editSongNum;
    std::unique_ptr<QVLLabelComponent> editSongName;
    std::array<SectionRow, songSectionCount> sections;
    juce::OwnedArray<QVLLabelComponent> slotLabels;
    std::unique_ptr<SetListTable> setListTable;
    SongsModel songsModel;
    std::unique_ptr<juce::TableListBox> songsTable;
    std::unique_ptr<juce::LookAndFeel_V4> songsLook;
    std::unique_ptr<PickerWindow> songPicker;
    // The set list and slot the open song picker was opened for, and the
    // unit then.
    int pickerSetList = -1, pickerSlot = -1;
    std::unique_ptr<UnitPlace> pickerPlace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongSetListDlg)
};
