#include "library/PresetTranslatorTier3.h"

#include "device/link/Checksums.h"
#include "device/link/IdentificationMessages.h"
#include "library/HuffmanCoder.h"
#include "library/PresetTranslationTables.h"
#include "model/BlockChoiceLists.h"
#include "model/BlockIdList.h"
#include "model/EffectIdentifiers.h"
#include "model/ModelBlockTypes.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int fixedObjectLimit = 37;   // effect ids below it are the fixed objects
constexpr int headWords = 2 + 128;     // the 32-bit value and the 128 words
constexpr int recordHeadWords = 23;    // effect id, 20 words, n, c
constexpr int recordCarriedWords = 20;
constexpr uint16_t unsetWord = 0xFFFE;

bool isTranslatable (uint8_t model) noexcept { return model >= 16 && model <= 18; }
bool isSmallModel (uint8_t model) noexcept { return model == 20 || model == 21; }
bool isNewModel (uint8_t model) noexcept { return isTranslatable (model) || isSmallModel (model); }

uint16_t readWord (const uint8_t* bytes, size_t index) noexcept
{
    return static_cast<uint16_t> (bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

void writeWord (uint8_t* bytes, size_t index, uint16_t value) noexcept
{
    bytes[2 * index] = static_cast<uint8_t> (value & 0xFF);
    bytes[2 * index + 1] = static_cast<uint8_t> (value >> 8);
}

//==============================================================================
// Columns of the value tables: four columns (16, 17, 18, 20-21) or two
// (16-18, 20-21).
int valueColumn (const ValueTable& table, uint8_t model) noexcept
{
    if (table.columns == 4)
    {
        switch (model)
        {
            case 16: return 0;
            case 17: return 1;
            case 18: return 2;
            case 20: case 21: return 3;
            default: return -1;
        }
    }
    return isTranslatable (model) ? 0 : isSmallModel (model) ? 1 : -1;
}

// Searches the value in one column and gives the other column's cell of the
// first matching row; false when no row matches or the model has no such value.
bool lookUpValue (const ValueTable& table, int fromColumn, int toColumn, int value, int& result) noexcept
{
    if (fromColumn < 0 || toColumn < 0)
        return false;
    for (int r = 0; r < table.rows; ++r)
    {
        if (table.cell (r, fromColumn) == value)
        {
            const int cell = table.cell (r, toColumn);
            if (cell < 0)
                return false;
            result = cell;
            return true;
        }
    }
    return false;
}

bool lookUpValue (const ValueTable& table, uint8_t from, uint8_t to, int value, int& result) noexcept
{
    return lookUpValue (table, valueColumn (table, from), valueColumn (table, to), value, result);
}

//==============================================================================
const ParamMap* findParamMap (int blockType) noexcept
{
    for (auto* map = paramMaps; map->blockType != -1; ++map)
        if (map->blockType == blockType)
            return map;
    return nullptr;
}

int mapColumn (const ParamMap& map, uint8_t model, int version) noexcept
{
    switch (map.columns)
    {
        case 4:
            switch (model)
            {
                case 16: return 0;
                case 17: return 1;
                case 18: return 2;
                case 20: case 21: return 3;
                default: return -1;
            }
        case 6:
            switch (model)
            {
                case 16: return 0;
                case 17: return 1;
                case 18: return version <= 297 ? 2 : 3;
                case 20: return 4;
                case 21: return 5;
                default: return -1;
            }
        default:
            return isTranslatable (model) ? 0 : isSmallModel (model) ? 1 : -1;
    }
}

const FormatVersionTable* findFormatTable (uint8_t model) noexcept
{
    for (auto* table = formatVersionTables; table->model != -1; ++table)
        if (table->model == model)
            return table;
    return nullptr;
}

int correspondenceColumn (uint8_t model) noexcept
{
    switch (model)
    {
        case 16: return 0;
        case 17: return 1;
        case 18: return 2;
        case 20: case 21: return 3;
        default: return -1;
    }
}

// The version step: the source below its side's threshold, the target at or
// above its own (325 for model 18, 324 for the others).
bool crossesVersionStep (uint8_t source, uint8_t target, int sourceVersion, int targetVersion) noexcept
{
    const auto threshold = [] (uint8_t model) { return model == 18 ? 325 : 324; };
    return sourceVersion < threshold (source) && targetVersion >= threshold (target);
}

//==============================================================================
// One channel's fix-ups: p is a source parameter id; its target id is where
// the fix-up acts.
class ChannelFixer
{
public:
    ChannelFixer (uint8_t t, uint8_t s, int vt, int vs, int blockType, int n, const uint16_t* source,
                  uint16_t* target, int targetCount) noexcept
        : T (t), S (s), vT (vt), vS (vs), type (blockType), n (n), source (source), target (target),
          targetCount (targetCount) {}

    int targetIdOf (int sourceParam) const noexcept
    {
        if (sourceParam < 0 || sourceParam >= n)
            return -1;
        const int j = mapParamId (T, S, vT, vS, type, sourceParam);
        return j < targetCount ? j : -1;
    }

    bool has (int targetId) const noexcept { return targetId >= 0 && targetId < targetCount; }
    uint16_t get (int targetId) const noexcept { return has (targetId) ? target[targetId] : 0; }
    void set (int targetId, uint16_t value) noexcept
    {
        if (has (targetId))
            target[targetId] = value;
    }
    uint16_t sourceWord (int i) const noexcept { return i >= 0 && i < n ? source[i] : 0; }

    // The target value of source parameter p through a value table; 0 when
    // no row matches. False when p has no target.
    bool throughTable (int p, const ValueTable& table)
    {
        const int j = targetIdOf (p);
        if (j < 0)
            return false;
        int value = 0;
        if (! lookUpValue (table, S, T, get (j), value))
            value = 0;
        set (j, static_cast<uint16_t> (value));
        return true;
    }

    const uint8_t T, S;
    const int vT, vS, type, n;
    const uint16_t* source;
    uint16_t* target;
    const int targetCount;
};

void fixModifier (ChannelFixer& f, const BlockIdList* blocks)
{
    const int source = f.targetIdOf (0);
    const int effect = f.targetIdOf (8);
    const int param = f.targetIdOf (9);
    const auto clearModifier = [&]
    {
        f.set (source, 0);
        f.set (effect, 0);
        f.set (param, 0);
    };

    bool cleared = false;
    int mappedSource = 0;
    if (source >= 0 && ! lookUpValue (valueTableModifier, f.S, f.T, f.get (source), mappedSource))
    {
        clearModifier();
        cleared = true;
    }
    else if (source >= 0)
    {
        f.set (source, static_cast<uint16_t> (mappedSource));
    }

    if (! cleared)
    {
        const uint16_t modulated = f.get (effect);
        const int modulatedType = getBlockTypeOfEffect (modulated);
        if (modulated != 0 && mappedSource == 0)
            cleared = true;
        else if (modulated != 0 && blocks != nullptr && modulatedType >= 7 && modulatedType <= 55
                 && ! blocks->contains (modulated))
            cleared = true;
        else if (modulated != 0)
        {
            if (modulatedType == BlockType::amp || modulatedType == BlockType::reverb
                || modulatedType == BlockType::delay || modulatedType == BlockType::namPlayer)
            {
                const int mapped = mapParamId (f.T, f.S, f.vT, f.vS, modulatedType, f.get (param));
                if (mapped < 0)
                    cleared = true;
                else
                    f.set (param, static_cast<uint16_t> (mapped));
            }
            if (! cleared && f.get (param) >= getParamCountOfEffect (f.T, modulated))
                cleared = true;
        }
        if (cleared)
            clearModifier();
    }

    if (f.T == 16 && (f.S == 17 || f.S == 18 || isSmallModel (f.S)))
    {
        f.set (21, unsetWord);
        f.set (22, unsetWord);
    }
}

void renumberCab (ChannelFixer& f, const int16_t* table, int entries)
{
    for (int p = 85; p <= 88; ++p)
    {
        const int j = f.targetIdOf (p);
        const int value = f.get (j);
        if (j >= 0 && value < entries)
            f.set (j, static_cast<uint16_t> (table[value]));
    }
}

void fixCab (ChannelFixer& f)
{
    for (int j = 0; j < 4; ++j)
    {
        if (! f.has (j))
            continue;
        int value = 0;
        if (! lookUpValue (valueTableCab, f.S, f.T, f.get (j), value))
            value = 0;
        f.set (j, static_cast<uint16_t> (value));
    }

    if (f.S == 16 && f.vS >= 295 && (f.T == 17 || f.T == 18))
    {
        for (int p : { 16, 17 })
        {
            const int j = f.targetIdOf (p);
            if (j >= 0)
                f.set (j, static_cast<uint16_t> (juce::jmin<int> (f.get (j), 6553) * 10));
        }
        f.set (f.targetIdOf (70), 0);
        f.set (f.targetIdOf (71), 0);
    }
    if ((f.S == 17 || f.S == 18) && f.T == 16)
    {
        if (f.vT > 294)
            for (int p : { 16, 17 })
            {
                const int j = f.targetIdOf (p);
                if (j >= 0)
                    f.set (j, static_cast<uint16_t> (f.get (j) / 10));
            }
        f.set (f.targetIdOf (70), 0);
        f.set (f.targetIdOf (71), 0);
        f.set (26, 1);
        f.set (27, 1);
    }
    if (isTranslatable (f.S) && isTranslatable (f.T))
    {
        if (f.vS < 315 && f.vT > 314)
            renumberCab (f, cabRenumbering39, 39);
        if (f.vS < 320 && f.vT > 319)
            renumberCab (f, cabRenumbering43, 43);
    }
    if (f.T == 17 && f.vT >= 318 && f.vT <= 321 && (f.S == 16 || f.S == 18) && f.vS == 319)
    {
        for (int p = 85; p <= 88; ++p)
        {
            const int j = f.targetIdOf (p);
            const int value = f.get (j);
            if (j < 0)
                continue;
            if (value == 13)
                f.set (j, 0);
            else if (value > 13)
                f.set (j, static_cast<uint16_t> (value - 1));
        }
    }
}

void fixDelay (ChannelFixer& f)
{
    if ((f.S == 16 || f.S == 18) && f.T == 17 && f.vT <= 265)
    {
        for (int p : { f.S == 16 ? 2 : 12, f.S == 16 ? 26 : 30 })
        {
            const int j = f.targetIdOf (p);
            if (j < 0)
                continue;
            const auto value = static_cast<int16_t> (f.get (j));
            f.set (j, value < 0 ? static_cast<uint16_t> (0xFFFF) : static_cast<uint16_t> (value * 2));
        }
    }
    if (f.S == 17 && f.vS <= 265 && ((f.T == 16 && f.vT >= 281) || f.T == 18))
    {
        for (int p : { 8, 26 })
        {
            const int j = f.targetIdOf (p);
            if (j >= 0)
                f.set (j, static_cast<uint16_t> (static_cast<int16_t> (f.get (j)) / 2));
        }
    }
}

void fixAmp (ChannelFixer& f)
{
    const int unsetParam = f.T == 16 ? 139 : f.T == 17 ? 141 : f.T == 18 ? 144 : f.T == 21 ? 145 : -1;
    if (unsetParam >= 0 && f.has (unsetParam) && f.get (unsetParam) == 0)
        f.set (unsetParam, unsetWord);

    if (crossesVersionStep (f.S, f.T, f.vS, f.vT))
    {
        // The pair of target parameters: when the first is 50, the second becomes 25.
        const int u = f.T == 16 ? 0 : f.T == 17 ? 6 : f.T == 18 ? 10 : -1;
        const int v = f.T == 16 ? 68 : f.T == 17 ? 70 : f.T == 18 ? 74 : -1;
        if (u >= 0 && f.has (u) && f.get (u) == 50)
            f.set (v, 25);
    }
}

void fixPresetPk (ChannelFixer& f)
{
    uint32_t sourceMajor = 0, sourceMinor = 0, targetMajor = 0, targetMinor = 0;
    getFirmwareOfFormatVersion (f.S, f.vS, sourceMajor, sourceMinor);
    getFirmwareOfFormatVersion (f.T, f.vT, targetMajor, targetMinor);

    const auto listOf = [] (uint8_t model, uint32_t major, uint32_t minor, bool reduced) {
        return getBlockChoiceListOfModel (model, major, minor, reduced);
    };

    for (int half = 0; half < 2; ++half)
    {
        for (int i = 0; i < 25; ++i)
        {
            const int kindWord = half * 216 + i;
            const int indexWord = half * 216 + 72 + 6 * i;
            const int variantWord = half * 216 + 24 + i;
            if (! f.has (kindWord) || f.get (kindWord) != 4)
                continue;

            // The list the switch's function takes, as the switch pages and
            // layout files read it.
            const bool reduced = takesReducedBlockChoiceList (f.get (variantWord));
            const auto from = listOf (f.S, sourceMajor, sourceMinor, reduced);
            const auto to = listOf (f.T, targetMajor, targetMinor, reduced);
            const int index = f.get (indexWord);
            int newIndex = -1;
            if (f.has (indexWord) && from.entries != nullptr && index < from.length && from.entries[index] != 0)
                for (int k = 0; k < to.length && newIndex < 0; ++k)
                    if (to.entries[k] == from.entries[index])
                        newIndex = k;

            if (newIndex < 0)
                f.set (kindWord, 0);
            else
                f.set (indexWord, static_cast<uint16_t> (newIndex));
        }
    }
}

void fixPerformance (ChannelFixer& f)
{
    for (int j = 0; j < 10; ++j)
    {
        if (f.get (j) == 0)
            continue;
        const uint16_t effect = f.get (10 + j);
        const int mapped = mapParamId (f.T, f.S, f.vT, f.vS, getBlockTypeOfEffect (effect), f.get (20 + j));
        if (isEffectSupportedOnModel (f.T, effect) && mapped >= 0)
        {
            f.set (20 + j, static_cast<uint16_t> (mapped));
        }
        else
        {
            f.set (j, 0);
            f.set (10 + j, 0);
            f.set (20 + j, 0);
        }
    }
}

void applyFixUps (ChannelFixer& f, const BlockIdList* blocks)
{
    const bool fromTranslatable = isTranslatable (f.S);
    const bool toTranslatable = isTranslatable (f.T);
    switch (f.type)
    {
        case BlockType::controllers:
        {
            const int p = f.S == 16 ? 158 : (f.S == 17 || f.S == 18) ? 110 : -1;
            const int j = f.targetIdOf (p);
            if (j >= 0 && j < f.n)
                f.throughTable (p, valueTableControllers);
            break;
        }
        case BlockType::modifier:
            fixModifier (f, blocks);
            break;
        case BlockType::compressor:
            if (fromTranslatable)
                f.throughTable (10, valueTableCompressorAndGate);
            if ((f.T == 17 && f.vT < 318) || (f.S == 17 && f.vS < 318))
                f.throughTable (5, valueTableCompressor);
            break;
        case BlockType::amp:
            fixAmp (f);
            break;
        case BlockType::cab:
            fixCab (f);
            break;
        case BlockType::reverb:
            if (f.T == 17)
                f.set (f.targetIdOf (43), 0);
            break;
        case BlockType::delay:
            fixDelay (f);
            break;
        case BlockType::multiDelay:
        case BlockType::pitch:
        {
            const ValueTable& table = f.type == BlockType::multiDelay ? valueTableMultiDelay : valueTablePitch;
            const int toSmall = f.type == BlockType::multiDelay ? 114 : 0;
            const int fromSmall = f.type == BlockType::multiDelay ? 118 : 10;
            int value = 0;
            if (fromTranslatable && f.T == 20)
                f.set (f.targetIdOf (toSmall), lookUpValue (table, 0, 1, f.sourceWord (toSmall), value) ? (uint16_t) value : 0);
            else if (f.S == 20 && toTranslatable)
                f.set (f.targetIdOf (fromSmall), lookUpValue (table, 1, 0, f.sourceWord (fromSmall), value) ? (uint16_t) value : 0);
            if (f.type == BlockType::pitch && fromTranslatable && toTranslatable && f.vS < 323 && f.vT >= 323)
            {
                const int j = f.targetIdOf (57);
                if (j >= 0)
                    f.set (j, rescaleParamValue (f.get (j), 10.0f, 2000.0f, 0.005f, 100.0f));
            }
            break;
        }
        case BlockType::drive:
        {
            int value = 0;
            if (fromTranslatable && f.T == 20)
            {
                int variant = 0;
                const int type = f.sourceWord (0);
                if (lookUpValue (valueTableDrive, 0, 1, type, value))
                {
                    f.set (10, static_cast<uint16_t> (value));
                    f.set (46, lookUpValue (valueTableDriveVariant, 0, 2, type, variant) ? (uint16_t) variant : 0);
                }
                else
                {
                    f.set (10, 0);
                    f.set (46, 0);
                }
            }
            else if (f.S == 20 && toTranslatable)
            {
                f.set (f.targetIdOf (10), lookUpValue (valueTableDrive, 1, 0, f.sourceWord (10), value) ? (uint16_t) value : 0);
            }
            break;
        }
        case BlockType::gateExpander:
            f.throughTable (5, valueTableCompressorAndGate);
            if (crossesVersionStep (f.S, f.T, f.vS, f.vT))
            {
                const int j = f.targetIdOf (1);
                if (j >= 0)
                    f.set (j, rescaleParamValue (f.get (j), 1000.0f, 0.001f, 10000.0f, 10000.0f));
            }
            break;
        case BlockType::multiplexer:
            f.throughTable (0, valueTableMultiplexer);
            break;
        case BlockType::presetPk:
            fixPresetPk (f);
            break;
        case BlockType::performance:
            fixPerformance (f);
            break;
        default:
            if (f.type >= BlockType::firstInput && f.type <= BlockType::lastInput
                && crossesVersionStep (f.S, f.T, f.vS, f.vT))
            {
                const int j = f.targetIdOf (3);
                if (j >= 0)
                    f.set (j, rescaleParamValue (f.get (j), 100.0f, 0.001f, 10000.0f, 1000.0f));
            }
            break;
    }
}

//==============================================================================
// The decoded source body as a run of words read in order, never past its end.
class BodyReader
{
public:
    BodyReader (const std::vector<uint16_t>& words, size_t start) noexcept : words (words), position (start) {}

    bool has (size_t count) const noexcept { return position <= words.size() && count <= words.size() - position; }
    uint16_t next() noexcept { return words[position++]; }
    const uint16_t* here() const noexcept { return words.data() + position; }
    void skip (size_t count) noexcept { position += count; }
    size_t getPosition() const noexcept { return position; }

private:
    const std::vector<uint16_t>& words;
    size_t position;
};

// Decodes the body of an image of the model into words; false when word 36
// is beyond the body work buffer, word 37 beyond the image after byte 76, the
// body too short for its grid, or the code corrupt.
bool decodeBody (const uint8_t* image, uint8_t model, std::vector<uint16_t>& body)
{
    const size_t bodyBytes = readWord (image, PresetTranslatorTier3::bodyBytesWord);
    const size_t codedBytes = readWord (image, PresetTranslatorTier3::codedBytesWord);
    const size_t imageBytes = PresetModel::imageBytes (model);
    const size_t headWordsOfModel = static_cast<size_t> (headWords + 2 * PresetModel::gridCells (model));

    if (bodyBytes > 2 * static_cast<size_t> (PresetModel::bodyLimitWords (model))
        || codedBytes > imageBytes - PresetTranslatorTier3::bodyOffset)
        return false;

    if (codedBytes == 0)
    {
        // No body: an empty grid and no records.
        body.assign (headWordsOfModel + 1, 0);
        return true;
    }
    if (bodyBytes / 2 < headWordsOfModel)
        return false;

    std::vector<uint8_t> bytes (bodyBytes, 0);
    if (! huffmanDecode (image + PresetTranslatorTier3::bodyOffset, codedBytes, bytes.data(),
                         static_cast<uint32_t> (codedBytes), bodyBytes))
        return false;
    body.resize (bodyBytes / 2);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = readWord (bytes.data(), i);
    return true;
}

bool imageIsSound (const juce::MemoryBlock& image, uint8_t model)
{
    const size_t size = PresetModel::imageBytes (model);
    if (size == 0 || image.getSize() < size)
        return false;
    const auto* bytes = static_cast<const uint8_t*> (image.getData());
    return PresetTranslatorTier3::imageCrc (bytes, size) == readWord (bytes, PresetTranslatorTier3::crcWord);
}
} // namespace

//==============================================================================
namespace PresetModel
{
size_t imageBytes (uint8_t model) noexcept
{
    return isNewModel (model) ? PresetTranslator::imageSizeOfModel (model) : 0;
}

int bodyLimitWords (uint8_t model) noexcept
{
    switch (model)
    {
        case 16: return 32768;
        case 17: return 8192;
        case 18: return 16384;
        case 20: case 21: return 4096;
        default: return 0;
    }
}

int gridCells (uint8_t model) noexcept
{
    switch (model)
    {
        case 16: case 18: return 84;
        case 17: return 48;
        case 20: case 21: return 4;
        default: return 0;
    }
}

int gridRows (uint8_t model) noexcept
{
    return model == 16 || model == 18 ? 6 : model == 17 ? 4 : 0;
}

int blockSpaceStart (uint8_t model) noexcept
{
    switch (model)
    {
        case 16: case 18: return 1103;
        case 17: return 1031;
        case 20: case 21: return 943;
        default: return 0;
    }
}
}

//==============================================================================
uint16_t PresetTranslatorTier3::imageCrc (const uint8_t* image, size_t size) noexcept
{
    if (image == nullptr || size < 6)
        return 0;
    static const uint8_t zeros[2] = { 0, 0 };
    uint16_t crc = crc16Ccitt (readWord (image, markWord), image, 4);
    crc = crc16Ccitt (crc, zeros, 2);
    return crc16Ccitt (crc, image + 6, static_cast<int> (size - 6));
}

PresetTranslatorTier3::PresetTranslatorTier3 (const juce::File& folder)
    : logFolder (folder), newGrid (std::make_unique<BlockIdList>())
{
}

PresetTranslatorTier3::~PresetTranslatorTier3() = default;

void PresetTranslatorTier3::logMessage (const juce::String& line)
{
    if (logFolder == juce::File())
        return;
    // Opened on the run's first message: the logger cuts the file to its last
    // 128 KiB and writes its start banner then, so a run that logs nothing
    // leaves the file as it was.
    if (logger == nullptr)
        logger = std::make_unique<juce::FileLogger> (logFolder.getChildFile ("preset_translator.log"), juce::String());
    logger->logMessage (line);
}

bool PresetTranslatorTier3::convertTo (uint8_t target)
{
    if (isTranslatable (target))
    {
        output.reset();
        if (translatePreset (*this, sourceModel, target))
            return true;
        output.reset();
        return false;
    }
    if (isSmallModel (target))
    {
        output.reset();
        if (! isSmallModel (sourceModel))
            return fail (wrongModel, allWords);
        if (! image.isEmpty())
            output = image;
        targetModel = sourceModel;
        return true;
    }
    return PresetTranslator::convertTo (target);
}

bool PresetTranslatorTier3::makeEmptyPreset (uint8_t model)
{
    if (! isNewModel (model))
        return PresetTranslator::makeEmptyPreset (model);
    image.setSize (imageSizeOfModel (model));
    image.fillWith (0xFF);
    sourceModel = model;
    return true;
}

bool PresetTranslatorTier3::listGridCells (juce::Array<uint32_t>& cells)
{
    const uint8_t model = sourceModel;
    if (! isNewModel (model))
        return false;
    if (! imageIsSound (image, model))
        return true;

    std::vector<uint16_t> body;
    if (! decodeBody (static_cast<const uint8_t*> (image.getData()), model, body))
        return true;

    const int cellCount = PresetModel::gridCells (model);
    if (isTranslatable (model))
    {
        for (int c = 0; c < cellCount; ++c)
            cells.add (static_cast<uint32_t> (body[(size_t) (headWords + 2 * c)])
                       | (static_cast<uint32_t> (body[(size_t) (headWords + 2 * c + 1)]) << 16));
        return true;
    }

    // Models 20 and 21: the block records (7 header words, then word 5 x
    // word 6 values each) up to the record of effect 206, whose words 15 to
    // 18 are the four cells.
    BodyReader reader (body, static_cast<size_t> (headWords + 2 * cellCount));
    constexpr size_t smallRecordHead = 7;
    while (reader.has (smallRecordHead))
    {
        const uint16_t* record = reader.here();
        if (record[0] == 0)
            break;
        if (record[0] == EffectId::firstNamPlayer)
        {
            if (reader.has (19))
                for (int w = 15; w <= 18; ++w)
                    cells.add (record[w]);
            break;
        }
        const size_t values = static_cast<size_t> (record[5]) * record[6];
        if (! reader.has (smallRecordHead + values))
            break;
        reader.skip (smallRecordHead + values);
    }
    return true;
}

//==============================================================================
int getPresetFormatVersion (uint32_t major, uint32_t minor, uint8_t model) noexcept
{
    const auto* table = findFormatTable (model);
    if (table == nullptr)
        return 0;
    const uint32_t firmware = (major & ~0x40u) * 100 + minor;
    int version = 0;
    for (int r = 0; r < table->rowCount; ++r)
    {
        const auto& row = table->rows[r];
        if (firmware >= static_cast<uint32_t> (row.major * 100 + row.minor))
            version = row.formatVersion;
    }
    return version;
}

int getTargetFormatVersion (uint8_t source, uint8_t target, int sourceVersion) noexcept
{
    const int from = correspondenceColumn (source);
    const int to = correspondenceColumn (target);
    int version = -1;
    if (from >= 0 && to >= 0)
        for (const auto& row : formatVersionCorrespondence)
            if (row[from] <= sourceVersion)
                version = juce::jmax (version, static_cast<int> (row[to]));
    if (version >= 0)
        return version;
    return target == 17 ? 326 : 327;
}

void getFirmwareOfFormatVersion (uint8_t model, int formatVersion, uint32_t& major, uint32_t& minor) noexcept
{
    major = model == 16 ? 33 : 13;
    minor = 0;
    const auto* table = findFormatTable (model);
    if (table == nullptr)
        return;
    for (int r = 0; r < table->rowCount; ++r)
    {
        const auto& row = table->rows[r];
        if (row.formatVersion == formatVersion || (row.formatVersion > formatVersion && r > 0))
        {
            const auto& chosen = row.formatVersion == formatVersion ? row : table->rows[r - 1];
            major = static_cast<uint32_t> (chosen.major);
            minor = static_cast<uint32_t> (chosen.minor);
            return;
        }
        if (row.formatVersion > formatVersion)
            return;
    }
}

int mapParamId (uint8_t target, uint8_t source, int targetVersion, int sourceVersion, int blockType,
                int sourceParamId) noexcept
{
    const auto* map = findParamMap (blockType);
    if (map == nullptr)
        return sourceParamId;
    const int from = mapColumn (*map, source, sourceVersion);
    const int to = mapColumn (*map, target, targetVersion);
    if (from < 0 || to < 0)
        return -1;
    if (from == to)
        return sourceParamId;
    if (from == 0)
        // The model-16 column is the row number.
        return sourceParamId >= 0 && sourceParamId < map->rows ? map->cell (sourceParamId, to) : -1;
    for (int r = 0; r < map->rows; ++r)
        if (map->cell (r, from) == sourceParamId)
            return map->cell (r, to);
    return -1;
}

int getChannelCountOfEffect (uint8_t model, uint16_t effectId) noexcept
{
    if (model != 16 && ! isTranslatable (model) && ! isSmallModel (model))
        return 0;
    const auto* info = getBlockTypeInfoOnModel (model, getBlockTypeOfEffectOnModel (model, effectId));
    return info != nullptr ? info->channelCount : 0;
}

int getParamCountOfEffect (uint8_t model, uint16_t effectId) noexcept
{
    const auto* info = getBlockTypeInfoOnModel (model, getBlockTypeOfEffectOnModel (model, effectId));
    return info != nullptr ? info->paramCount : 0;
}

bool isEffectSupportedOnModel (uint8_t model, uint16_t effectId) noexcept
{
    if (model == 16)
        return isEffectInstanceSupported (effectId);
    if (! isTranslatable (model) && ! isSmallModel (model))
        return false;
    const int type = getBlockTypeOfEffectOnModel (model, effectId);
    const auto* info = getBlockTypeInfoOnModel (model, type);
    const int first = getFirstEffectIdOfTypeOnModel (model, type);
    if (info == nullptr || first < 0 || effectId < first)
        return false;
    return static_cast<int> (effectId) - first < info->maxInstances;
}

uint16_t rescaleParamValue (uint16_t value, float k, float j, float h, float i) noexcept
{
    if (value > 65534)
        return value;
    const float x = static_cast<float> (value) / 65534.0f;
    const float scaled = 65534.0f * std::log10 (std::pow (k, x) * j * h) / std::log10 (i) + 0.5f;
    if (! (scaled > 0.0f))
        return 0;
    if (scaled >= 65535.0f)
        return 65535;
    return static_cast<uint16_t> (scaled);
}

void translateChannelParams (PresetTranslatorTier3*, uint8_t targetModel, uint8_t sourceModel, int targetVersion,
                             int sourceVersion, uint16_t effectId, int n, const uint16_t* source, uint16_t* target,
                             int targetCount, const BlockIdList* blocks)
{
    if (source == nullptr || target == nullptr || n <= 0 || targetCount <= 0)
        return;
    const int type = getBlockTypeOfEffect (effectId);
    for (int i = 0; i < n; ++i)
    {
        const int j = mapParamId (targetModel, sourceModel, targetVersion, sourceVersion, type, i);
        if (j >= 0 && j < targetCount)
            target[j] = source[i];
    }
    ChannelFixer fixer (targetModel, sourceModel, targetVersion, sourceVersion, type, n, source, target, targetCount);
    applyFixUps (fixer, blocks);
}

//==============================================================================
bool translatePreset (PresetTranslatorTier3& t, uint8_t S, uint8_t T)
{
    auto& work = t.work;
    auto& grid = *t.newGrid;
    grid.clear();
    work = PresetTranslatorTier3::Work();

    if (! isTranslatable (T) || ! isNewModel (S))
        return false;
    if (S == T)
    {
        t.output = t.image;
        t.targetModel = T;
        return ! t.output.isEmpty();
    }
    // Models 20 and 21 are not translated up: no caller asks for it.
    if (! isTranslatable (S))
        return false;

    // 2. The source must be whole and sealed.
    if (! imageIsSound (t.image, S))
        return false;
    const auto* source = static_cast<const uint8_t*> (t.image.getData());
    for (int w = 0; w < 3; ++w)
        work.sourceHeader[w] = readWord (source, (size_t) w);

    // 3. The target's format version.
    work.sourceVersion = work.sourceHeader[0];
    work.targetVersion = getTargetFormatVersion (S, T, work.sourceVersion);
    const int vS = work.sourceVersion, vT = work.targetVersion;

    // 4. The report's first line.
    std::memcpy (work.name, source + PresetTranslator::newNameOffset, PresetTranslatorTier3::nameBytes);
    juce::String name;
    for (size_t i = 0; i < PresetTranslatorTier3::nameBytes && work.name[i] != 0; ++i)
        name += juce::String::charToString (static_cast<juce::juce_wchar> (work.name[i]));
    const char* modelName = findDeviceModelName (S);
    t.logMessage ("Translating " + juce::String (modelName != nullptr ? modelName : "") + " preset: " + name.trim());

    // 5. The source body.
    if (! decodeBody (source, S, work.body))
        return false;
    const int sourceCells = PresetModel::gridCells (S);
    const int targetCells = PresetModel::gridCells (T);
    const auto cellId = [&] (int c) { return work.body[(size_t) (headWords + 2 * c)]; };
    const auto cellRouting = [&] (int c) { return work.body[(size_t) (headWords + 2 * c + 1)]; };

    // 6. The space the fixed objects take.
    const auto cost = [T] (uint16_t id) { return getChannelCountOfEffect (T, id) * getParamCountOfEffect (T, id); };
    const int limit = PresetModel::bodyLimitWords (T);
    int spaceUsed = PresetModel::blockSpaceStart (T) + cost (EffectId::control) + cost (EffectId::presetPk)
                    + cost (EffectId::performance) + 32 * cost (EffectId::firstModifier);

    // 7. The new grid.
    for (int c = 0; c < targetCells; ++c)
        grid.add ({});

    const auto instanceName = [] (uint16_t id)
    {
        juce::String text;
        getEffectInstanceName (id, text);
        return text;
    };
    const auto freeShunt = [&grid]
    {
        const int id = grid.findFreeShuntId (nullptr);
        return static_cast<uint16_t> (id < 0 ? 0 : id);
    };
    // The id a source cell takes in the new grid: 0 for an empty cell, a new
    // shunt for a shunt, an unsupported block or (with the space check) one
    // that does not fit; dropped (false) instead of a shunt when dropping.
    const auto carry = [&] (uint16_t id, bool spaceCheck, bool dropInstead, uint16_t& result)
    {
        result = 0;
        if (id == 0)
            return ! dropInstead;
        if (isShuntId (id))
        {
            if (dropInstead)
                return false;
            result = freeShunt();
            return true;
        }
        if (! isEffectSupportedOnModel (T, id))
        {
            t.logMessage ("- Removing " + instanceName (id) + ": not compatible with device.");
            if (dropInstead)
                return false;
            result = freeShunt();
            return true;
        }
        if (spaceCheck)
        {
            const int needed = recordHeadWords + cost (id);
            if (spaceUsed + needed >= limit)
            {
                t.logMessage ("- Removing " + instanceName (id) + ": effect exceeds parameter space.");
                if (dropInstead)
                    return false;
                result = freeShunt();
                return true;
            }
            spaceUsed += needed;
        }
        result = id;
        return true;
    };

    const int sourceRows = PresetModel::gridRows (S);
    const int targetRows = PresetModel::gridRows (T);
    uint16_t newId = 0;
    if (T == 17)
    {
        // 16 or 18 to 17: the cells of the smaller grid's area stay where
        // they are; then the other blocks take the first empty cells.
        for (int c = 0; c < sourceCells; ++c)
        {
            const int column = c / sourceRows, row = c % sourceRows;
            if (row < 4 && column < 12 && carry (cellId (c), true, false, newId))
            {
                grid.setEffectId (column * targetRows + row, newId);
                grid.setSecondValue (column * targetRows + row, cellRouting (c));
            }
        }
        for (int c = 0; c < sourceCells; ++c)
        {
            const int column = c / sourceRows, row = c % sourceRows;
            if (row < 4 && column < 12)
                continue;
            const uint16_t id = cellId (c);
            if (id == 0 || isShuntId (id))
                continue;
            const int empty = grid.findFirstEmpty();
            if (empty < 0)
            {
                // Dropped as every other block that does not make it: logged.
                t.logMessage ("- Removing " + instanceName (id) + ": no empty cell in the grid.");
                continue;
            }
            if (carry (id, true, true, newId))
                grid.setEffectId (empty, newId);
        }
    }
    else if (S == 17)
    {
        // 17 to 16 or 18: the 12 x 4 grid widens to 14 x 6.
        for (int c = 0; c < sourceCells; ++c)
        {
            const int column = c / sourceRows, row = c % sourceRows;
            if (carry (cellId (c), false, false, newId))
            {
                grid.setEffectId (column * targetRows + row, newId);
                grid.setSecondValue (column * targetRows + row, cellRouting (c));
            }
        }
    }
    else
    {
        // 16 and 18: cell for cell; the space check only into model 18.
        for (int c = 0; c < sourceCells; ++c)
            if (carry (cellId (c), T == 18, false, newId))
            {
                grid.setEffectId (c, newId);
                grid.setSecondValue (c, cellRouting (c));
            }
    }

    // 8. The new body.
    auto& out = work.newBody;
    out.assign (work.body.begin(), work.body.begin() + headWords);
    for (int c = 0; c < targetCells; ++c)
    {
        out.push_back (grid.getEffectId (c));
        out.push_back (grid.getSecondValue (c));
    }

    BodyReader reader (work.body, static_cast<size_t> (headWords + 2 * sourceCells));
    std::vector<uint16_t> run;
    for (;;)
    {
        if (! reader.has (1))
            return false;
        const uint16_t id = reader.next();
        if (id == 0)
            break;
        if (! reader.has (recordCarriedWords + 2))
            return false;
        const uint16_t* carried = reader.here();
        reader.skip (recordCarriedWords);
        const int n = reader.next();
        const int channels = reader.next();
        const size_t values = static_cast<size_t> (n) * static_cast<size_t> (channels);
        if (! reader.has (values))
            return false;
        const uint16_t* sourceValues = reader.here();
        reader.skip (values);

        const bool keep = id < fixedObjectLimit
                          || ((id == EffectId::footController || id == EffectId::presetPk || id == EffectId::performance)
                              && isEffectSupportedOnModel (T, id))
                          || grid.contains (id);
        if (! keep)
            continue;

        const int type = getBlockTypeOfEffect (id);
        int m = 0;
        for (int i = 0; i < n; ++i)
            m = juce::jmax (m, mapParamId (T, S, vT, vS, type, i) + 1);

        const size_t recordWords = static_cast<size_t> (recordHeadWords) + static_cast<size_t> (m) * channels;
        if (out.size() + recordWords + 1 > static_cast<size_t> (limit))
            return false;

        out.push_back (id);
        out.insert (out.end(), carried, carried + recordCarriedWords);
        out.push_back (static_cast<uint16_t> (m));
        out.push_back (static_cast<uint16_t> (channels));
        for (int ch = 0; ch < channels; ++ch)
        {
            run.assign (static_cast<size_t> (m), 0);
            translateChannelParams (&t, T, S, vT, vS, id, n, sourceValues + static_cast<size_t> (ch) * n, run.data(),
                                    m, &grid);
            out.insert (out.end(), run.begin(), run.end());
        }
    }
    out.push_back (0);

    // 9. The output image.
    const size_t bodyBytes = out.size() * 2;
    const size_t imageBytes = PresetModel::imageBytes (T);
    if (bodyBytes > 0xFFFF)
        return false;
    std::vector<uint8_t> plain (bodyBytes);
    for (size_t i = 0; i < out.size(); ++i)
        writeWord (plain.data(), i, out[i]);

    juce::MemoryBlock result (imageBytes, true);
    auto* target = static_cast<uint8_t*> (result.getData());
    const int32_t coded = huffmanEncode (plain.data(), plain.size(), target + PresetTranslatorTier3::bodyOffset,
                                         imageBytes - PresetTranslatorTier3::bodyOffset);
    if (coded <= 0)
        return false;
    writeWord (target, PresetTranslatorTier3::bodyBytesWord, static_cast<uint16_t> (bodyBytes));
    writeWord (target, PresetTranslatorTier3::codedBytesWord, static_cast<uint16_t> (coded));
    writeWord (target, PresetTranslatorTier3::formatVersionWord, static_cast<uint16_t> (vT));
    writeWord (target, PresetTranslatorTier3::markWord, work.sourceHeader[1]);
    std::memcpy (target + PresetTranslator::newNameOffset, work.name, PresetTranslatorTier3::nameBytes);
    writeWord (target, PresetTranslatorTier3::crcWord, PresetTranslatorTier3::imageCrc (target, imageBytes));

    t.output.swapWith (result);
    t.targetModel = T;
    return true;
}
