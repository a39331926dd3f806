#pragma once

// A block library for tests: entries and block-file answers are scripted,
// every call that changes something is recorded.
//
//     testsupport::ScriptedBlockLibrary library;
//     library.addEntry (12, 2, "Sequence");              // entry 12 of block type 2
//     library.answerBlockFile (12);                       // the next file read gives entry 12
//     library.answerBlockFile (0, 5, "Wrong unit.");      // then a refusal with code 5
//     EXPECT_EQ (library.calls, juce::StringArray { "readBlockFile demo.blk" });

#include "library/BlockLibraryAccess.h"

#include <deque>

namespace testsupport
{
class ScriptedBlockLibrary : public BlockLibraryAccess
{
public:
    struct FileAnswer
    {
        uint16_t entryId = 0;
        int resultCode = 0;
        juce::String text;
    };

    BlockData& addEntry (uint16_t entryId, int32_t blockType, const juce::String& name)
    {
        auto* entry = entries.add (new BlockData (blockType));
        entry->entryId = entryId;
        entry->name = name;
        return *entry;
    }

    void answerBlockFile (uint16_t entryId, int resultCode = 0, const juce::String& text = {})
    {
        fileAnswers.push_back ({ entryId, resultCode, text });
    }

    BlockData* findByEntryId (uint16_t entryId) override
    {
        for (auto* entry : entries)
            if (entry->entryId == entryId)
                return entry;
        return nullptr;
    }

    BlockData* findByUuid (const juce::Uuid& uuid) override
    {
        for (auto* entry : entries)
            if (entry->uuid == uuid)
                return entry;
        return nullptr;
    }

    void getEntriesForType (int32_t blockType, juce::Array<BlockData*>& out) override
    {
        juce::Array<BlockData*> found;
        for (auto* entry : entries)
            if (entry->blockType == blockType)
                found.add (entry);
        std::stable_sort (found.begin(), found.end(), [] (auto* a, auto* b) { return a->name < b->name; });
        out.addArray (found);
    }

    void forEachEntry (const std::function<bool (BlockData&)>& visitor) override
    {
        for (auto* entry : entries)
            if (! visitor (*entry))
                return;
    }

    // Without a scripted answer the file is refused with code 1.
    uint16_t readBlockFile (const juce::File& file, int& resultCode, juce::String& text) override
    {
        calls.add ("readBlockFile " + file.getFileName());
        FileAnswer answer { 0, 1, "No answer scripted." };
        if (! fileAnswers.empty())
        {
            answer = fileAnswers.front();
            fileAnswers.pop_front();
        }
        resultCode = answer.resultCode;
        text = answer.text;
        return answer.entryId;
    }

    int getSelection (uint16_t effectId, int channel) override
    {
        for (const auto& s : selections)
            if (s.effectId == effectId && s.channel == channel)
                return s.entryId;
        return -1;
    }

    void setSelection (uint16_t effectId, int channel, uint16_t entryId) override
    {
        selections.removeIf ([&] (const Selection& s)
                             { return s.effectId == effectId && (channel < 0 || s.channel == channel || s.channel < 0); });
        selections.add ({ effectId, channel, entryId });
    }

    void clearSelection (uint16_t effectId) override
    {
        calls.add ("clearSelection " + juce::String (effectId));
        selections.removeIf ([&] (const Selection& s) { return s.effectId == effectId; });
    }

    void clearSelections() override
    {
        calls.add ("clearSelections");
        selections.clear();
    }

    void setDevice (uint16_t model, uint8_t major, uint8_t minor) override
    {
        identification = { (uint8_t) model, major, minor };
    }

    bool hasLoggedErrors() const override { return loggedErrors; }
    DeviceIdentification getDeviceIdentification() const override { return identification; }

    struct Selection
    {
        uint16_t effectId;
        int channel;
        uint16_t entryId;
    };

    juce::OwnedArray<BlockData> entries;
    std::deque<FileAnswer> fileAnswers;
    juce::Array<Selection> selections;
    juce::StringArray calls;
    bool loggedErrors = false;
    DeviceIdentification identification { 16, 9, 0 };
};
}
