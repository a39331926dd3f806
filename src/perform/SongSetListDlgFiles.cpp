#include "perform/SongSetListDlg.h"

#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "base/XmlText.h"
#include "widgets/ExportFile.h"

// The song and set-list files: readers, writers and the records they carry.
namespace
{
constexpr int songFileVersion = 1;

// An attribute as a whole number within 0 to maximum; 0 when it is missing,
// has no number, or lies outside (a value the unit could not hold).
int32_t songFileValueInRange (const juce::XmlElement& element, juce::StringRef name, int32_t maximum)
{
    const int value = getSkinInt (element, name, 0);
    return value >= 0 && value <= maximum ? value : 0;
}

void readSongFileDevice (const juce::XmlElement& root, SongSetListDlg::FileDevice& device)
{
    device.deviceId = getSkinInt (root, "deviceId", 0);
    device.deviceMajor = getSkinInt (root, "deviceMajor", 0);
    device.deviceMinor = getSkinInt (root, "deviceMinor", 0);
    // "version" is read by no one: every version so far is 1.
}
}

//==============================================================================
void SongSetListDlg::readSongElement (const juce::XmlElement& element, SongData& song)
{
    song = SongData();
    song.id = getSkinInt (element, "id", 0);
    song.name = element.getStringAttribute ("name");

    int section = 0;
    for (auto* child : element.getChildWithTagNameIterator ("Section"))
    {
        if (section >= songSectionCount)
            break;
        auto& target = song.sections[static_cast<size_t> (section++)];
        target.name = child->getStringAttribute ("name");
        target.preset = songFileValueInRange (*child, "preset", maxSectionPresetValue);
        target.scene = songFileValueInRange (*child, "scene", maxSectionSceneValue);
    }
}

std::unique_ptr<juce::XmlElement> SongSetListDlg::makeSongElement (const SongData& song)
{
    auto element = std::make_unique<juce::XmlElement> ("Song");
    element->setAttribute ("id", song.id);
    element->setAttribute ("name", song.name);
    for (const auto& section : song.sections)
    {
        auto* child = element->createNewChildElement ("Section");
        child->setAttribute ("name", section.name);
        child->setAttribute ("preset", section.preset);
        child->setAttribute ("scene", section.scene);
    }
    return element;
}

juce::String SongSetListDlg::readSongsDocument (const juce::XmlElement* root, juce::Array<SongData>& list,
                                                FileDevice& device)
{
    list.clearQuick();
    if (root == nullptr)
        return badFileText;

    readSongFileDevice (*root, device);
    for (auto* child : root->getChildWithTagNameIterator ("Song"))
    {
        SongData song;
        readSongElement (*child, song);
        list.add (song);
    }
    return {};
}

juce::String SongSetListDlg::readSetListDocument (const juce::XmlElement* root, juce::Array<SetListData>& list,
                                                  FileDevice& device)
{
    list.clearQuick();
    if (root == nullptr)
        return badFileText;

    readSongFileDevice (*root, device);
    for (auto* child : root->getChildWithTagNameIterator ("Setlist"))
    {
        SetListData setList;
        setList.id = getSkinInt (*child, "id", 0);
        setList.name = child->getStringAttribute ("name");

        int slot = 0;
        for (auto* songId : child->getChildWithTagNameIterator ("SongId"))
        {
            if (slot >= setListSlotCount)
                break;
            setList.songs[static_cast<size_t> (slot++)] = songFileValueInRange (*songId, "id", maxSetListSlotValue);
        }
        list.add (setList);
    }
    return {};
}

//==============================================================================
juce::String SongSetListDlg::readSongsFile (const juce::File& path, FileDevice& device)
{
    songList.clearQuick();
    if (path == juce::File() || ! path.existsAsFile())
        return badFileText;

    FileRead read;
    const auto root = parseXmlFile (path, fileLimit, &read);
    if (read.wasTooLarge())
        return read.error;
    return readSongsDocument (root.get(), songList, device);
}

juce::String SongSetListDlg::readSetListFile (const juce::File& path, FileDevice& device)
{
    setListList.clearQuick();
    if (path == juce::File() || ! path.existsAsFile())
        return badFileText;

    FileRead read;
    const auto root = parseXmlFile (path, fileLimit, &read);
    if (read.wasTooLarge())
        return read.error;
    return readSetListDocument (root.get(), setListList, device);
}

void SongSetListDlg::addDeviceAttributes (juce::XmlElement& root) const
{
    root.setAttribute ("version", songFileVersion);
    root.setAttribute ("deviceId", static_cast<int> (deviceInfo.model));
    root.setAttribute ("deviceMajor", static_cast<int> (deviceInfo.major));
    root.setAttribute ("deviceMinor", static_cast<int> (deviceInfo.minor));
}

juce::String SongSetListDlg::writeDocument (const juce::XmlElement& root, const juce::File& path) const
{
    if (path == juce::File() || path.isDirectory())
        return createErrorText;

    // The framework's default form: the UTF-8 declaration, lines wrapped at
    // 60 characters, CR LF line ends.
    const auto text = root.toString (juce::XmlElement::TextFormat());
    const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    juce::String error;
    return exportfile::writeAtomically (path, bytes, error) ? juce::String() : juce::String (createErrorText);
}

juce::String SongSetListDlg::writeSongsFile (const juce::File& path)
{
    juce::XmlElement root ("All-Songs");
    addDeviceAttributes (root);
    for (const auto& song : songList)
        root.addChildElement (makeSongElement (song).release());
    return writeDocument (root, path);
}

juce::String SongSetListDlg::writeSetListFile (const juce::File& path)
{
    juce::XmlElement root ("Setlists");
    addDeviceAttributes (root);
    for (const auto& setList : setListList)
    {
        auto* element = root.createNewChildElement ("Setlist");
        element->setAttribute ("id", setList.id);
        element->setAttribute ("name", setList.name);
        for (const auto slotValue : setList.songs)
            element->createNewChildElement ("SongId")->setAttribute ("id", slotValue);
    }
    return writeDocument (root, path);
}
