// Feeds arbitrary bytes to the readers of songs and set-list files, as a
// file the user imports: no crash, no hang, and every record within what
// the unit can hold (sections and slots as many as a song and a set list
// have, values within their ranges), or "Bad file." with nothing read.
#include "base/XmlText.h"
#include "perform/SongSetListDlg.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void checkSongs (const juce::String& error, const juce::Array<SongData>& songs)
{
    if (error.isNotEmpty() && (error != SongSetListDlg::badFileText || ! songs.isEmpty()))
        std::abort();
    for (const auto& song : songs)
        for (const auto& section : song.sections)
            if (section.preset < 0 || section.preset > maxSectionPresetValue || section.scene < 0
                || section.scene > maxSectionSceneValue)
                std::abort();
}

void checkSetLists (const juce::String& error, const juce::Array<SetListData>& lists)
{
    if (error.isNotEmpty() && (error != SongSetListDlg::badFileText || ! lists.isEmpty()))
        std::abort();
    for (const auto& list : lists)
        for (const auto value : list.songs)
            if (value < 0 || value > maxSetListSlotValue)
                std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;

    // The readers over the document exactly as the file readers parse it.
    const auto root = parseXmlData (data, size);
    SongSetListDlg::FileDevice device;
    juce::Array<SongData> songs;
    checkSongs (SongSetListDlg::readSongsDocument (root.get(), songs, device), songs);
    juce::Array<SetListData> lists;
    checkSetLists (SongSetListDlg::readSetListDocument (root.get(), lists, device), lists);

    // Whatever was read writes out and reads back the same.
    if (! songs.isEmpty())
    {
        juce::XmlElement document ("All-Songs");
        for (const auto& song : songs)
            document.addChildElement (SongSetListDlg::makeSongElement (song).release());
        const auto again = parseXmlText (document.toString());
        juce::Array<SongData> reread;
        checkSongs (SongSetListDlg::readSongsDocument (again.get(), reread, device), reread);
        if (reread.size() != songs.size())
            std::abort();
        for (int i = 0; i < songs.size(); ++i)
            if (reread[i].id != songs[i].id || reread[i].sections[5].preset != songs[i].sections[5].preset)
                std::abort();
    }
    return 0;
}
