#pragma once

#include "library/PresetConverter.h"
#include "library/PresetTranslator.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

class BlockIdList;

// The preset translator of the unit's own generation: model 16 and its
// siblings 17 and 18, and the small models 20 and 21. Their images begin with
// a format version word, the mark 0xAA55 and a CRC-16, and hold their body
// Huffman-coded from byte 76. Translating checks and decodes the source,
// rebuilds the routing grid for the target's grid, drops blocks the target
// lacks or has no parameter space for, renumbers shunts, carries every block's
// parameters through the per-block-type parameter maps and value fix-ups,
// stamps the target's format version, codes the body again and seals the
// image with its CRC. Each translation writes a short report to
// "preset_translator.log" in the folder given at construction.
//
// It is also the device engine's PresetConverter. Not thread-safe: its owner
// serialises every use.
class PresetTranslatorTier3 : public PresetTranslator, public PresetConverter
{
public:
    // logFolder: where the log goes; an empty path writes no log.
    explicit PresetTranslatorTier3 (const juce::File& logFolder = {});
    ~PresetTranslatorTier3() override;

    using PresetTranslator::loadSysEx;
    bool loadSysEx (const juce::MemoryBlock& dump, uint8_t model) override { return PresetTranslator::loadSysEx (dump, model); }
    bool buildSysEx (juce::MemoryBlock& out) override { return PresetTranslator::buildSysEx (out); }

    // Targets 16, 17 and 18 translate the loaded image (models 16 to 18; an
    // image of 20 or 21 is refused); 20 and 21 copy an image of 20 or 21
    // (the output keeps the source's model) and refuse others with 4/4; other
    // targets are the base class's. A failed translation leaves no output.
    bool convertTo (uint8_t targetModel) override;

    // Models 16 to 21 get their image size of 0xFF bytes.
    bool makeEmptyPreset (uint8_t model) override;

    // The loaded image's grid cells, each effect id | routing word << 16: 84
    // for models 16 and 18, 48 for 17; for 20 and 21 the four cells the
    // record of effect 206 holds (high halves 0). Nothing is listed for a
    // short image, a wrong CRC or a body that does not decode. True whenever
    // the model is one of the five.
    bool listGridCells (juce::Array<uint32_t>& cells) override;

    // Writes one line to the log, opening it on the run's first message.
    void logMessage (const juce::String& line);

    // The image layout shared by models 16 to 21.
    static constexpr int formatVersionWord = 0;
    static constexpr int markWord = 1;
    static constexpr int crcWord = 2;
    static constexpr int bodyBytesWord = 36;
    static constexpr int codedBytesWord = 37;
    static constexpr size_t bodyOffset = 76;
    static constexpr size_t nameBytes = 32; // bytes 8-39

    // CRC-16 over the image's first size bytes with word 2 taken as 0:
    // polynomial 0x1021, most significant bit first, initial value word 1.
    static uint16_t imageCrc (const uint8_t* image, size_t size) noexcept;

    // What a translation works on; reset by each translatePreset.
    struct Work
    {
        uint16_t sourceHeader[3] {};
        int targetVersion = 0;
        int sourceVersion = 0;
        std::vector<uint16_t> body;    // the decoded source body
        size_t readPosition = 0;
        uint8_t name[nameBytes] {};
        std::vector<uint16_t> newBody; // the target body being written
    };

private:
    friend bool translatePreset (PresetTranslatorTier3&, uint8_t, uint8_t);

    juce::File logFolder;
    std::unique_ptr<juce::FileLogger> logger;
    Work work;
    std::unique_ptr<BlockIdList> newGrid;
};

//==============================================================================
// Per-model constants of models 16 to 21; 0 for other models.
namespace PresetModel
{
size_t imageBytes (uint8_t model) noexcept;
int bodyLimitWords (uint8_t model) noexcept;   // half the body work buffer's bytes
int gridCells (uint8_t model) noexcept;        // 84, 48 or 4
int gridRows (uint8_t model) noexcept;         // 6, 4; 0 for 20 and 21
int blockSpaceStart (uint8_t model) noexcept;  // words before the first block
}

// Translates the translator's loaded image (of the source model) into its
// output for the target model. False, with no error code and no output, for
// a source shorter than its model's image, a wrong CRC, a body that does not
// decode or whose records run past it, a translated body beyond the target's
// body buffer, or a coded body that does not fit the target image.
bool translatePreset (PresetTranslatorTier3& translator, uint8_t sourceModel, uint8_t targetModel);

// Writes one channel's values (n source values) into the target run of
// targetCount values, through the block type's parameter map and its value
// fix-ups. blocks: the new grid (may be null), against which modifiers check
// the effect they modulate. translator may be null.
void translateChannelParams (PresetTranslatorTier3* translator, uint8_t targetModel, uint8_t sourceModel,
                             int targetVersion, int sourceVersion, uint16_t effectId, int n,
                             const uint16_t* source, uint16_t* target, int targetCount, const BlockIdList* blocks);

// The target parameter id of a source parameter id of the block type, or -1.
int mapParamId (uint8_t targetModel, uint8_t sourceModel, int targetVersion, int sourceVersion, int blockType,
                int sourceParamId) noexcept;

// The preset format version of a firmware (major with the beta bit 0x40
// cleared); 0 below the model's first row or for an unknown model.
int getPresetFormatVersion (uint32_t firmwareMajor, uint32_t firmwareMinor, uint8_t model) noexcept;

// The format version of the target that corresponds to a source format
// version: the highest of the correspondence rows whose source version is at
// most it; 327 (targets 16, 18) or 326 (17) when no row qualifies.
int getTargetFormatVersion (uint8_t sourceModel, uint8_t targetModel, int sourceVersion) noexcept;

// The firmware of a format version, read backwards from the firmware rows:
// the row of the version, else the row before the first larger one; 33.00
// (model 16) or 13.00 (17 and 18) when none.
void getFirmwareOfFormatVersion (uint8_t model, int formatVersion, uint32_t& major, uint32_t& minor) noexcept;

// The block type's channel and parameter counts on the model; 0 for an
// unknown id or model.
int getChannelCountOfEffect (uint8_t model, uint16_t effectId) noexcept;
int getParamCountOfEffect (uint8_t model, uint16_t effectId) noexcept;

// Whether the model has the effect instance: model 16 by its own rule; 17,
// 18, 20 and 21 when the instance number is below the type's instance count.
bool isEffectSupportedOnModel (uint8_t model, uint16_t effectId) noexcept;

// Rescales a value v in 0..65534 with (K, J, H, I):
// trunc (65534 log10 (K^(v/65534) J H) / log10 (I) + 0.5) in single
// precision, held to 0..65535. Values above 65534 stay.
uint16_t rescaleParamValue (uint16_t value, float k, float j, float h, float i) noexcept;
