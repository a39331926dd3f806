#include "sim/SimPreset.h"

#include "model/EffectIdentifiers.h"
#include "sim/SimHuffman.h"

namespace
{
constexpr int nameByteOffset = 8;
constexpr int nameBytes = 32;
constexpr int bodyLengthWord = 36;
constexpr int packedLengthWord = 37;
constexpr int bodyStartWord = 38;
constexpr size_t bodyStartByte = bodyStartWord * 2;
constexpr int crcWord = 2;
constexpr int recordExtraWords = 20;
constexpr int sceneNameWords = 16;

uint8_t lowByte (uint16_t w) { return static_cast<uint8_t> (w & 0xFF); }
uint8_t highByte (uint16_t w) { return static_cast<uint8_t> (w >> 8); }

// Text as bytes into words (little-endian), at most maxChars 7-bit characters.
void putText (std::vector<uint16_t>& words, size_t firstWord, int wordCount, const juce::String& text, int maxChars)
{
    std::vector<uint8_t> bytes (static_cast<size_t> (wordCount * 2), 0);
    const int n = std::min (text.length(), maxChars);
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t> (i)] = static_cast<uint8_t> (text[i] & 0x7F);
    for (int i = 0; i < wordCount; ++i)
        words[firstWord + static_cast<size_t> (i)] = static_cast<uint16_t> (bytes[static_cast<size_t> (2 * i)]
                                                                            | (bytes[static_cast<size_t> (2 * i + 1)] << 8));
}

juce::String getText (const std::vector<uint16_t>& words, size_t firstWord, int wordCount, int maxChars)
{
    juce::String text;
    for (int i = 0; i < maxChars && i / 2 < wordCount; ++i)
    {
        const auto w = words[firstWord + static_cast<size_t> (i / 2)];
        const auto b = (i % 2) == 0 ? lowByte (w) : highByte (w);
        if (b == 0)
            break;
        text += juce::String::charToString (static_cast<juce::juce_wchar> (b < 0x80 ? b : ' '));
    }
    return text;
}

uint16_t imageCrc (const std::vector<uint16_t>& words)
{
    std::vector<uint8_t> bytes (words.size() * 2);
    for (size_t i = 0; i < words.size(); ++i)
    {
        const uint16_t w = i == static_cast<size_t> (crcWord) ? 0 : words[i];
        bytes[2 * i] = lowByte (w);
        bytes[2 * i + 1] = highByte (w);
    }
    return simCrc16 (SimPreset::imageMark, bytes.data(), bytes.size());
}
}

//==============================================================================
uint16_t simCrc16 (uint16_t initial, const uint8_t* bytes, size_t length) noexcept
{
    // One table entry per value of the byte shifted in (MSB first).
    static const auto table = []
    {
        std::array<uint16_t, 256> t {};
        for (int i = 0; i < 256; ++i)
        {
            auto crc = static_cast<uint16_t> (i << 8);
            for (int b = 0; b < 8; ++b)
                crc = (crc & 0x8000) != 0 ? static_cast<uint16_t> ((crc << 1) ^ 0x1021) : static_cast<uint16_t> (crc << 1);
            t[static_cast<size_t> (i)] = crc;
        }
        return t;
    }();

    uint16_t crc = initial;
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t> ((crc << 8) ^ table[static_cast<size_t> (((crc >> 8) ^ bytes[i]) & 0xFF)]);
    return crc;
}

//==============================================================================
SimBlock SimBlock::make (uint16_t effectId)
{
    SimBlock block;
    block.effectId = effectId;
    block.type = SimBlockCatalogue::get().findTypeOfEffect (effectId);
    block.resetToDefaults();
    return block;
}

uint16_t SimBlock::getWord (int channel, int paramId) const noexcept
{
    if (! juce::isPositiveAndBelow (channel, channelCount()) || ! juce::isPositiveAndBelow (paramId, paramCount()))
        return 0;
    return values[static_cast<size_t> (channel * paramCount() + paramId)];
}

void SimBlock::setWord (int channel, int paramId, uint16_t word) noexcept
{
    if (juce::isPositiveAndBelow (channel, channelCount()) && juce::isPositiveAndBelow (paramId, paramCount()))
        values[static_cast<size_t> (channel * paramCount() + paramId)] = word;
}

void SimBlock::resetToDefaults()
{
    values.clear();
    if (type == nullptr)
        return;
    values.reserve (static_cast<size_t> (channelCount() * paramCount()));
    for (int c = 0; c < channelCount(); ++c)
        for (const auto& def : type->params)
            values.push_back (def.defaultWord());
    bypassMask = 0;
    channelOfScene.fill (0);
}

//==============================================================================
SimBlock* SimPreset::findBlock (uint16_t effectId)
{
    auto it = blocks.find (effectId);
    return it != blocks.end() ? &it->second : nullptr;
}

const SimBlock* SimPreset::findBlock (uint16_t effectId) const
{
    auto it = blocks.find (effectId);
    return it != blocks.end() ? &it->second : nullptr;
}

int SimPreset::findCellOf (uint16_t effectId) const noexcept
{
    for (int i = 0; i < SimGrid::cells; ++i)
        if (grid[static_cast<size_t> (i)].blockId == effectId)
            return i;
    return -1;
}

void SimPreset::addPresetBlocks()
{
    for (const auto& type : SimBlockCatalogue::get().getTypes())
        if (type.home == SimBlockHome::preset)
            for (auto id : type.effectIds)
                blocks.emplace (id, SimBlock::make (id));
}

std::vector<uint16_t> SimPreset::getImage() const
{
    if (! imageValid)
    {
        image = buildImage();
        imageValid = true;
    }
    return image;
}

std::vector<uint16_t> SimPreset::buildImage() const
{
    std::vector<uint16_t> words (imageWords, 0);
    words[0] = formatVersion;
    words[1] = imageMark;
    putText (words, nameByteOffset / 2, nameBytes / 2, name, SimGrid::nameLength);

    std::vector<uint16_t> body { 0, 0 };
    for (const auto& sceneName : sceneNames)
    {
        std::vector<uint16_t> field (sceneNameWords, 0);
        putText (field, 0, sceneNameWords, sceneName, SimGrid::nameLength);
        body.insert (body.end(), field.begin(), field.end());
    }
    for (const auto& cell : grid)
    {
        body.push_back (cell.blockId);
        body.push_back (cell.inputMask);
    }

    // A Huffman code is never longer than the bytes it codes plus its tree
    // (at most 320 bytes), so a body that leaves room for the tree always
    // codes into the image.
    const size_t room = (static_cast<size_t> (imageWords) * 2 - bodyStartByte - 320) / 2 - 1;
    for (const auto& [id, block] : blocks)
    {
        const size_t recordSize = 1 + recordExtraWords + 2 + block.values.size();
        if (body.size() + recordSize > room)
            break;
        body.push_back (id);
        std::vector<uint16_t> extra (recordExtraWords, 0);
        extra[0] = block.bypassMask;
        for (size_t s = 0; s < block.channelOfScene.size(); ++s)
            extra[1 + s] = block.channelOfScene[s];
        body.insert (body.end(), extra.begin(), extra.end());
        body.push_back (static_cast<uint16_t> (block.paramCount()));
        body.push_back (static_cast<uint16_t> (block.channelCount()));
        body.insert (body.end(), block.values.begin(), block.values.end());
    }
    body.push_back (0);

    // The body is kept coded, as the unit keeps it: word 36 its length,
    // word 37 the length of its code, from byte 76 the code.
    std::vector<uint8_t> bytes (body.size() * 2);
    for (size_t i = 0; i < body.size(); ++i)
    {
        bytes[2 * i] = lowByte (body[i]);
        bytes[2 * i + 1] = highByte (body[i]);
    }
    auto coded = simHuffmanEncode (bytes);
    coded.resize ((coded.size() + 1) & ~static_cast<size_t> (1), 0);
    const size_t codeRoom = static_cast<size_t> (imageWords) * 2 - bodyStartByte;
    jassert (coded.size() <= codeRoom);
    coded.resize (std::min (coded.size(), codeRoom));
    for (size_t i = 0; i < coded.size() / 2; ++i)
        words[static_cast<size_t> (bodyStartWord) + i] = static_cast<uint16_t> (coded[2 * i] | (coded[2 * i + 1] << 8));
    words[bodyLengthWord] = static_cast<uint16_t> (bytes.size());
    words[packedLengthWord] = static_cast<uint16_t> (coded.size());
    words[crcWord] = imageCrc (words);
    return words;
}

bool SimPreset::parseImage (const std::vector<uint16_t>& words, SimPreset& out)
{
    if (words.size() != static_cast<size_t> (imageWords) || words[1] != imageMark || words[packedLengthWord] == 0
        || words[crcWord] != imageCrc (words))
        return false;

    // The body, decoded from its code.
    const size_t codedBytes = words[packedLengthWord];
    if (codedBytes > static_cast<size_t> (imageWords) * 2 - bodyStartByte)
        return false;
    std::vector<uint8_t> coded (codedBytes);
    for (size_t i = 0; i < codedBytes; ++i)
    {
        const auto w = words[static_cast<size_t> (bodyStartWord) + i / 2];
        coded[i] = (i % 2) == 0 ? lowByte (w) : highByte (w);
    }
    std::vector<uint8_t> bytes;
    if (! simHuffmanDecode (coded.data(), coded.size(), words[bodyLengthWord], bytes))
        return false;
    std::vector<uint16_t> bodyWordsKept (bytes.size() / 2);
    for (size_t i = 0; i < bodyWordsKept.size(); ++i)
        bodyWordsKept[i] = static_cast<uint16_t> (bytes[2 * i] | (bytes[2 * i + 1] << 8));
    const size_t bodyWords = bodyWordsKept.size();
    const auto* body = bodyWordsKept.data();
    size_t pos = 2;
    auto take = [&] (size_t n) { return pos + n <= bodyWords; };

    SimPreset p;
    p.name = getText (words, nameByteOffset / 2, nameBytes / 2, SimGrid::nameLength);

    if (! take (static_cast<size_t> (SimGrid::scenes * sceneNameWords + SimGrid::cells * 2)))
        return false;
    for (int s = 0; s < SimGrid::scenes; ++s, pos += sceneNameWords)
        p.sceneNames[static_cast<size_t> (s)] = getText (bodyWordsKept, pos, sceneNameWords, SimGrid::nameLength);
    for (auto& cell : p.grid)
    {
        cell.blockId = body[pos++];
        cell.inputMask = static_cast<uint16_t> (body[pos++] & 0x3F);
    }

    const auto& catalogue = SimBlockCatalogue::get();
    for (;;)
    {
        if (! take (1))
            return false;
        const uint16_t id = body[pos++];
        if (id == 0)
            break;
        const auto* type = catalogue.findTypeOfEffect (id);
        if (p.blocks.count (id) != 0 || ! take (recordExtraWords + 2))
            return false;
        const int n = body[pos + recordExtraWords];
        const int c = body[pos + recordExtraWords + 1];
        if (! take (static_cast<size_t> (recordExtraWords + 2 + n * c)))
            return false;
        // The records of fixed objects this unit keeps elsewhere (modifiers,
        // the Global block) are passed over.
        if (type == nullptr || ! type->inPreset())
        {
            if (id >= 37 || (type == nullptr && ! isShuntId (id) && getBlockTypeOfEffect (id) == 0))
                return false;
            pos += static_cast<size_t> (recordExtraWords + 2 + n * c);
            continue;
        }

        auto block = SimBlock::make (id);
        block.bypassMask = static_cast<uint8_t> (body[pos] & 0xFF);
        for (size_t s = 0; s < block.channelOfScene.size(); ++s)
            block.channelOfScene[s] = static_cast<uint8_t> (std::min<int> (body[pos + 1 + s], type->channelCount - 1));
        pos += recordExtraWords + 2;
        // A preset made for another model or firmware may carry fewer or more
        // parameters or channels than this unit's type: what both have is
        // taken, the rest keeps its default.
        for (int ch = 0; ch < std::min (c, type->channelCount); ++ch)
            for (int i = 0; i < std::min (n, type->paramCount); ++i)
                block.values[static_cast<size_t> (ch * type->paramCount + i)] = body[pos + static_cast<size_t> (ch * n + i)];
        pos += static_cast<size_t> (n * c);
        p.blocks.emplace (id, std::move (block));
    }

    // Every placed block must have its record and one cell (a shunt has no
    // record, only its cell); the Control and Performance blocks have none.
    std::map<uint16_t, int> placed;
    for (const auto& cell : p.grid)
    {
        if (cell.blockId == 0)
            continue;
        const auto* block = p.findBlock (cell.blockId);
        if ((! isShuntId (cell.blockId) && (block == nullptr || ! block->type->placeable())) || ++placed[cell.blockId] > 1)
            return false;
    }
    for (const auto& [id, block] : p.blocks)
        if (block.type->placeable() && p.findCellOf (id) < 0)
            return false;

    // An image without the blocks every preset holds outside the grid gets
    // them at their defaults.
    p.addPresetBlocks();

    out.name = p.name;
    out.sceneNames = p.sceneNames;
    out.grid = p.grid;
    out.blocks = std::move (p.blocks);
    return true;
}

void SimPreset::setImage (const std::vector<uint16_t>& words)
{
    if (! parseImage (words, *this))
    {
        name = (words.size() > 20 && words[1] == imageMark) ? getText (words, nameByteOffset / 2, nameBytes / 2, SimGrid::nameLength)
                                                            : juce::String();
        sceneNames.fill ({});
        grid.fill ({});
        blocks.clear();
        addPresetBlocks();
    }
    image = words;
    imageValid = true;
}
