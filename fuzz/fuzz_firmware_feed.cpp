// Arbitrary feed and notes text through parseFirmwareFeed over the scripted
// web: the input up to its first zero byte is the feed, the rest the text
// served at the notes and end-of-life notes addresses. Feeds that name other
// addresses get no answer from them.
#include "platform/WebAccess.h"
#include "updater/catalogue/FirmwareFeed.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static ScriptedWebAccess web;
    static const bool installed = [] {
        WebAccess::setInstance (&web);
        return true;
    }();
    (void) installed;

    const auto* zero = static_cast<const uint8_t*> (std::memchr (data, 0, size));
    const auto feedSize = zero != nullptr ? static_cast<size_t> (zero - data) : size;
    const auto notesStart = zero != nullptr ? feedSize + 1 : size;

    web.clear();
    ScriptedWebAccess::Answer feed;
    feed.body.append (data, feedSize);
    web.script (FirmwareSite::feedUrl(), feed);
    ScriptedWebAccess::Answer notes;
    notes.body.append (data + notesStart, size - notesStart);
    web.script ("https://quorvel.example.com/notes.txt", notes);
    web.script ("https://quorvel.example.com/eol.txt", notes);

    FirmwareReleaseInfo record;
    for (const uint16_t model : { uint16_t (16), uint16_t (0) })
        parseFirmwareFeed (model, record, 0);
    return 0;
}
