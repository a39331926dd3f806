// Feeds arbitrary bytes to the preset exchange's reply reader and, as a
// downloaded file, to the file check (for a preset item and an IR item whose
// SHA-256 matches the bytes, so that the check reaches the SysEx reading).
// The names of the items read must always give one file name inside a folder.
#include "online/PresetExchangeReplies.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    PresetExchangePage page;
    if (presetexchange::readItemsPage (data, size, page))
    {
        if ((int) page.items.size() > presetexchange::maxItemsPerPage || page.total < 0)
            std::abort();
        const juce::File folder ("/exchange");
        for (const auto& item : page.items)
            if (folder.getChildFile (presetexchange::fileNameFor (item)).getParentDirectory() != folder)
                std::abort();
    }

    const juce::MemoryBlock bytes (data, size);
    const juce::Array<int> family { 16, 17, 18 };
    for (const char* kind : { "preset", "ir" })
    {
        PresetExchangeItem item;
        item.kind = kind;
        item.model = size > 4 ? data[4] : 16;
        item.sha256 = presetexchange::sha256Hex (bytes);
        const auto error = presetexchange::checkDownloadedFile (item, bytes, family);
        if (error.isEmpty() && (size == 0 || size > presetexchange::maxFileBytes || data[0] != 0xF0))
            std::abort();
    }
    return 0;
}
