#pragma once

#include "device/link/IdentificationMessages.h"
#include "perform/SongSetListData.h"
#include "perform/SongSetListThread.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class K3GlobalConfiguration;
class K3DeviceManager;

// The panel in which the user edits the unit's songs and set lists. What is
// here so far: the song and set-list lists that the files fill and that the
// transfer jobs read, the readers and writers of the two file formats, and
// the four file commands.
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
class SongSetListDlg : public juce::Component
{
public:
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
    static constexpr const char* createErrorText = "Unable to create file.";

    // Takes the settings store and the device manager of the application.
    SongSetListDlg();
    // Stops a running job first.
    ~SongSetListDlg() override;

    //==============================================================================
    // Readers and writers; each answers an error text, empty on success.

    // Fills songList from the file ("Bad file." for a path that is no
    // file or a document that does not parse, the list then empty).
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

    // The unit's current set list (0 to 3), the one a single imported set
    // list goes into.
    int getCurrentSetList() const noexcept { return currentSetList; }
    void setCurrentSetList (int setList) noexcept { currentSetList = isSetListNumber (setList) ? setList : 0; }

    //==============================================================================
    K3GlobalConfiguration* settings = nullptr;
    K3DeviceManager* deviceManager = nullptr;
    // The unit's firmware record and model byte as they were when the
    // dialog opened: the files' device attributes, and every job thread is
    // built with it.
    FirmwareVersion deviceInfo;
    // The running or ended job, or none; the dialog starts no other job
    // while one exists.
    std::unique_ptr<SongSetListThread> jobThread;
    juce::Array<SongData> songList;
    juce::Array<SetListData> setListList;

private:
    // Asks for the file to save under the MRU_DIRECTORY folder, proposing
    // the base name with the date and time; the chosen file with the
    // extension appended when it lacks it, or juce::File() when cancelled.
    juce::File chooseExportFile (const juce::String& title, const juce::String& baseName, const juce::String& extension);
    // Asks for the file to import from the MRU_DIR_IMPORT folder, or
    // juce::File() when cancelled.
    juce::File chooseImportFile (const juce::String& title, const juce::String& pattern);
    juce::String writeDocument (const juce::XmlElement& root, const juce::File& path) const;
    void addDeviceAttributes (juce::XmlElement& root) const;

    int currentSetList = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongSetListDlg)
};
