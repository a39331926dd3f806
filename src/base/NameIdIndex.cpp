#include "base/NameIdIndex.h"

namespace
{
constexpr juce::int32 userCabListKind = 11;
const char* const emptyCabSlotName = "EMPTY";

// Reads little-endian fields from [data, data + limit). A read that would run
// past the limit fails and leaves the position where it was.
class BoundedReader
{
public:
    BoundedReader (const juce::uint8* d, size_t lim) noexcept : data (d), limit (lim) {}

    size_t remaining() const noexcept { return limit - position; }

    bool readInt32 (juce::int32& value) noexcept
    {
        if (remaining() < 4)
            return false;
        value = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (data + position));
        position += 4;
        return true;
    }

    bool readUInt16 (juce::uint16& value) noexcept
    {
        if (remaining() < 2)
            return false;
        value = juce::ByteOrder::littleEndianShort (data + position);
        position += 2;
        return true;
    }

    const juce::uint8* take (size_t numBytes) noexcept
    {
        if (remaining() < numBytes)
            return nullptr;
        auto* p = data + position;
        position += numBytes;
        return p;
    }

private:
    const juce::uint8* data;
    size_t limit;
    size_t position = 0;
};

void appendInt32 (juce::MemoryBlock& out, juce::int32 value)
{
    const auto le = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (value));
    out.append (&le, 4);
}

void appendUInt16 (juce::MemoryBlock& out, juce::uint16 value)
{
    const auto le = juce::ByteOrder::swapIfBigEndian (value);
    out.append (&le, 2);
}

// True when the last byte of the data is the checksum of the bytes before it.
bool checksumMatches (const juce::MemoryBlock& data)
{
    if (data.getSize() == 0)
        return false;
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const auto last = data.getSize() - 1;
    return NameIdIndex::checksum (bytes, last) == bytes[last];
}

// One byte per character. A character above 255 has no byte of its own in
// this format; it is written as '?'.
void appendName (juce::MemoryBlock& out, const juce::String& name)
{
    const auto length = name.length();
    appendInt32 (out, static_cast<juce::int32> (length));
    juce::HeapBlock<juce::uint8> bytes (static_cast<size_t> (length));
    auto p = name.getCharPointer();
    for (int i = 0; i < length; ++i)
    {
        const auto c = p.getAndAdvance();
        bytes[i] = static_cast<juce::uint8> (c <= 0xFF ? c : '?');
    }
    out.append (bytes.get(), static_cast<size_t> (length));
}

// The characters up to the first 0 byte, each byte one character.
juce::String nameFromBytes (const juce::uint8* bytes, size_t count)
{
    size_t length = 0;
    while (length < count && bytes[length] != 0)
        ++length;

    juce::HeapBlock<juce::juce_wchar> wide (length + 1);
    for (size_t i = 0; i < length; ++i)
        wide[i] = static_cast<juce::juce_wchar> (bytes[i]);
    wide[length] = 0;
    return juce::String (juce::CharPointer_UTF32 (wide.get()));
}
}

//==============================================================================
NameIdEntry& NameIdList::findOrAddEntry (juce::int32 id)
{
    if (auto* entry = findEntry (id))
        return *entry;
    auto* entry = entries.add (new NameIdEntry());
    entry->id = id;
    return *entry;
}

void NameIdList::assign (juce::int32 id, const juce::String& name)
{
    if (id == 0)
    {
        removeName (name);
        return;
    }
    auto& entry = findOrAddEntry (id);
    removeName (name);
    entry.names.add (name);
}

bool NameIdList::removeName (const juce::String& name)
{
    for (auto* entry : entries)
    {
        const auto index = entry->names.indexOf (name, false);
        if (index >= 0)
        {
            entry->names.remove (index);
            return true;
        }
    }
    return false;
}

juce::int32 NameIdList::findIdByName (const juce::String& name) const
{
    for (auto* entry : entries)
        if (entry->names.contains (name, false))
            return entry->id;
    return 0;
}

NameIdEntry* NameIdList::findEntry (juce::int32 id) const
{
    for (auto* entry : entries)
        if (entry->id == id)
            return entry;
    return nullptr;
}

bool NameIdList::readFrom (const juce::MemoryBlock& block)
{
    if (! checksumMatches (block))
        return false;

    BoundedReader reader (static_cast<const juce::uint8*> (block.getData()), block.getSize() - 1);

    juce::int32 entryCount = 0;
    if (! reader.readInt32 (kind) || ! reader.readInt32 (entryCount) || entryCount < 0)
        return false;

    for (juce::int32 e = 0; e < entryCount; ++e)
    {
        juce::int32 id = 0, nameCount = 0;
        if (! reader.readInt32 (id) || ! reader.readInt32 (nameCount) || nameCount < 0)
            return false;

        // An entry is kept even without names, so that the index reads back
        // as it was written.
        NameIdEntry* entry = id != 0 ? &findOrAddEntry (id) : nullptr;

        for (juce::int32 n = 0; n < nameCount; ++n)
        {
            juce::int32 charCount = 0;
            if (! reader.readInt32 (charCount) || charCount < 0)
                return false;
            const auto* bytes = reader.take (static_cast<size_t> (charCount));
            if (bytes == nullptr)
                return false;

            const auto name = nameFromBytes (bytes, static_cast<size_t> (charCount));
            if (entry == nullptr)
            {
                removeName (name);
            }
            else if (! entry->names.contains (name, false))
            {
                removeName (name);
                entry->names.add (name);
            }
        }
    }
    return true;
}

void NameIdList::writeTo (juce::MemoryBlock& out) const
{
    juce::MemoryBlock block;
    appendInt32 (block, kind);
    appendInt32 (block, static_cast<juce::int32> (entries.size()));
    for (auto* entry : entries)
    {
        appendInt32 (block, entry->id);
        appendInt32 (block, static_cast<juce::int32> (entry->names.size()));
        for (auto& name : entry->names)
            appendName (block, name);
    }
    const auto sum = NameIdIndex::checksum (block.getData(), block.getSize());
    block.append (&sum, 1);
    out.append (block.getData(), block.getSize());
}

//==============================================================================
juce::uint8 NameIdIndex::checksum (const void* data, size_t numBytes) noexcept
{
    juce::uint8 sum = 0;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    for (size_t i = 0; i < numBytes; ++i)
        sum ^= bytes[i];
    return static_cast<juce::uint8> (sum & 0x7F);
}

NameIdList* NameIdIndex::findList (juce::int32 kind) const
{
    for (auto* list : lists)
        if (list->getKind() == kind)
            return list;
    return nullptr;
}

void NameIdIndex::addName (juce::int32 kind, const juce::String& name, juce::int32 id)
{
    if (name.isEmpty() || (kind == userCabListKind && name == emptyCabSlotName))
        return;

    auto* list = findList (kind);
    if (list == nullptr)
        list = lists.add (new NameIdList (kind));
    list->assign (id, name);
}

juce::int32 NameIdIndex::findIdByName (juce::int32 kind, const juce::String& name) const
{
    if (auto* list = findList (kind))
        return list->findIdByName (name);
    return 0;
}

bool NameIdIndex::changeId (juce::int32 kind, juce::int32 oldId, juce::int32 newId)
{
    if (auto* list = findList (kind))
    {
        if (auto* entry = list->findEntry (oldId))
        {
            entry->id = newId;
            return true;
        }
    }
    return false;
}

bool NameIdIndex::readFrom (const juce::MemoryBlock& data)
{
    clear();
    if (! checksumMatches (data))
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    BoundedReader reader (bytes, data.getSize() - 1);

    if (data.getSize() >= 3)
    {
        juce::uint16 storedVersion = 0;
        reader.readUInt16 (storedVersion);
        version = storedVersion;
    }

    // The list count is present only when it ends before the checksum byte.
    juce::int32 listCount = 0;
    if (! reader.readInt32 (listCount))
        listCount = 0;
    if (listCount < 0)
        return false;

    for (juce::int32 i = 0; i < listCount; ++i)
    {
        juce::int32 length = 0;
        if (! reader.readInt32 (length) || length < 0)
            return false;
        const auto* blockBytes = reader.take (static_cast<size_t> (length));
        if (blockBytes == nullptr)
            return false;

        auto list = std::make_unique<NameIdList> (0);
        if (! list->readFrom (juce::MemoryBlock (blockBytes, static_cast<size_t> (length))))
            return false; // a failing block leaves no list behind
        lists.add (list.release());
    }
    return true;
}

void NameIdIndex::writeTo (juce::MemoryBlock& out) const
{
    const auto start = out.getSize();
    appendUInt16 (out, static_cast<juce::uint16> (version));
    appendInt32 (out, static_cast<juce::int32> (lists.size()));
    for (auto* list : lists)
    {
        juce::MemoryBlock block;
        list->writeTo (block);
        appendInt32 (out, static_cast<juce::int32> (block.getSize()));
        out.append (block.getData(), block.getSize());
    }
    const auto sum = checksum (static_cast<const juce::uint8*> (out.getData()) + start, out.getSize() - start);
    out.append (&sum, 1);
}
