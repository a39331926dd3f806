#include <gtest/gtest.h>

#include "NamTestFiles.h"
#include "irnam/nam/NamModelConverter.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cmath>
#include "support/TestPaths.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace nammodelconvertertest
{
using namespace namtest;

namespace
{
struct Converted
{
    bool ok = false;
    int code = -1;
    std::unique_ptr<NamModelRecord> record = std::make_unique<NamModelRecord>();
};

Converted convert (const std::string& json)
{
    Converted c;
    c.ok = convertNamModel (juce::String::fromUTF8 (json.c_str()), *c.record, &c.code);
    return c;
}

Converted convert (const NamFile& file)
{
    return convert (toJson (file));
}

// The canonical weight stream of leaf networks, written here by hand: the
// "nam-content-v1" name and a zero byte, then per leaf its weight count as a
// 64-bit little-endian number and its weights as little-endian floats.
juce::String expectedContentHash (const std::vector<std::vector<double>>& leaves)
{
    std::vector<uint8_t> bytes;
    for (char c : std::string ("nam-content-v1"))
        bytes.push_back (static_cast<uint8_t> (c));
    bytes.push_back (0);
    for (auto& leaf : leaves)
    {
        const uint64_t n = leaf.size();
        for (int b = 0; b < 8; ++b)
            bytes.push_back (static_cast<uint8_t> (n >> (8 * b)));
        for (double d : leaf)
        {
            float f = static_cast<float> (d);
            if (f == 0.0f)
                f = 0.0f;
            const uint32_t bits = bitsOf (f);
            for (int b = 0; b < 4; ++b)
                bytes.push_back (static_cast<uint8_t> (bits >> (8 * b)));
        }
    }
    const juce::SHA256 digest (bytes.data(), bytes.size());
    return "nam-content-v1:" + digest.toHexString();
}

std::vector<double> leafWeights (int seed, int count)
{
    std::vector<double> w;
    for (int i = 0; i < count; ++i)
        w.push_back (weightValue (seed, i));
    return w;
}

std::vector<uint8_t> hashBytes (const juce::String& hex)
{
    std::vector<uint8_t> b;
    for (int i = 0; i < 64; i += 2)
        b.push_back (static_cast<uint8_t> (hex.substring (i, i + 2).getHexValue32()));
    return b;
}

std::vector<uint8_t> storedHash (const NamModelRecord& r)
{
    return std::vector<uint8_t> (r.info.weightsHash, r.info.weightsHash + 32);
}

const std::vector<uint8_t> zeroHash (32, 0);

const NamModelRecord& defaultRecord()
{
    static const auto r = std::make_unique<NamModelRecord>();
    return *r;
}
}

TEST (NamModelRecord, DefaultStateIsZeroTextsAndNotGivenNumbers)
{
    const auto& r = defaultRecord();
    EXPECT_EQ (text (r.info.name), "");
    EXPECT_EQ (storedHash (r), zeroHash);
    for (float f : { r.info.loudness, r.info.gain, r.info.inputLevelDbu, r.info.outputLevelDbu })
        EXPECT_EQ (bitsOf (f), 2143289344u);
    for (float f : r.ampControls)
        EXPECT_EQ (bitsOf (f), 2143289344u);
    EXPECT_EQ (r.smallModelWeights[0], 0.0f);
    EXPECT_EQ (r.largeModelWeights[NamModelRecord::largeWeightCount - 1], 0.0f);
    EXPECT_EQ (r.valid, 0);
}

TEST (NamModelConverter, TwoSubModelsConvertIntoEveryField)
{
    const auto c = convert (typicalFile());
    ASSERT_TRUE (c.ok);
    EXPECT_EQ (c.code, 0);
    const auto& r = *c.record;
    EXPECT_EQ (r.valid, 1);

    EXPECT_EQ (text (r.info.name), "Plexi Crunch");
    EXPECT_EQ (text (r.info.modeledBy), "Ana Ruiz");
    EXPECT_EQ (text (r.info.gearMake), "Marlow");
    EXPECT_EQ (text (r.info.gearModel), "JT-50 Lead");
    EXPECT_EQ (text (r.info.gearType), "amp");
    EXPECT_EQ (text (r.info.toneType), "crunch");
    EXPECT_EQ (text (r.info.trainer), "NAM Trainer 0.10");
    EXPECT_EQ (r.info.loudness, -18.25f);
    EXPECT_EQ (r.info.gain, 0.62f);
    EXPECT_EQ (r.info.inputLevelDbu, 12.5f);
    EXPECT_EQ (r.info.outputLevelDbu, -3.75f);
    const float controls[] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.0f, 1.0f };
    for (int i = 0; i < NamModelRecord::ampControlCount; ++i)
        EXPECT_EQ (r.ampControls[i], controls[i]) << namAmpControlKeys[i];

    // The small table from the sub-model with max_value 0.5 (seed 1), the
    // large one from 1.0 (seed 2), each value rounded to float.
    for (int i = 0; i < NamModelRecord::smallWeightCount; ++i)
        ASSERT_EQ (r.smallModelWeights[i], static_cast<float> (weightValue (1, i))) << i;
    for (int i = 0; i < NamModelRecord::largeWeightCount; ++i)
        ASSERT_EQ (r.largeModelWeights[i], static_cast<float> (weightValue (2, i))) << i;

    // No "weights_hash": the content hash of both networks, by ascending
    // max_value, takes its place.
    EXPECT_EQ (storedHash (r), hashBytes (expectedContentHash ({ leafWeights (1, 1900), leafWeights (2, 12200) }).fromFirstOccurrenceOf (":", false, false)));
}

TEST (NamModelConverter, OneSubModelFillsBothTables)
{
    NamFile file = typicalFile();
    file.subModels = { { std::string ("1"), 12146, 7, "WaveNet", {} } };
    const auto c = convert (file);
    ASSERT_TRUE (c.ok);
    for (int i = 0; i < NamModelRecord::smallWeightCount; ++i)
        ASSERT_EQ (c.record->smallModelWeights[i], static_cast<float> (weightValue (7, i)));
    EXPECT_EQ (c.record->largeModelWeights[NamModelRecord::largeWeightCount - 1], static_cast<float> (weightValue (7, 12145)));
}

TEST (NamModelConverter, EqualMaxValuesTakeTheFirstAsSmallAndTheLastAsLarge)
{
    NamFile file = typicalFile();
    file.subModels = { { std::string ("0.5"), 12146, 1, "WaveNet", {} },
                       { std::string ("0.5"), 12146, 2, "WaveNet", {} },
                       { std::nullopt, 12146, 3, "WaveNet", {} }, // absent counts as 0
                       { std::string ("0"), 12146, 4, "WaveNet", {} } };
    const auto c = convert (file);
    ASSERT_TRUE (c.ok);
    EXPECT_EQ (c.record->smallModelWeights[5], static_cast<float> (weightValue (3, 5)));
    EXPECT_EQ (c.record->largeModelWeights[5], static_cast<float> (weightValue (2, 5)));
    // The content hash refuses the missing max_value (and the duplicates), so the stored hash stays zero.
    EXPECT_EQ (storedHash (*c.record), zeroHash);

    file.subModels.resize (2);
    const auto d = convert (file);
    ASSERT_TRUE (d.ok);
    EXPECT_EQ (d.record->smallModelWeights[5], static_cast<float> (weightValue (1, 5)));
    EXPECT_EQ (d.record->largeModelWeights[5], static_cast<float> (weightValue (2, 5)));
    EXPECT_EQ (storedHash (*d.record), zeroHash);
}

TEST (NamModelConverter, RefusedFilesLeaveTheRecordInItsDefaultState)
{
    struct Case { const char* what; std::function<void (NamFile&)> change; int code; };
    const Case cases[] = {
        { "another architecture", [] (NamFile& f) { f.architecture = "WaveNet"; }, 2 },
        { "the container in other letter case", [] (NamFile& f) { f.architecture = "slimmablecontainer"; }, 2 },
        { "no architecture", [] (NamFile& f) { f.architecture.reset(); }, 1 },
        { "empty architecture", [] (NamFile& f) { f.architecture = ""; }, 1 },
        { "no sub-models", [] (NamFile& f) { f.subModels.clear(); }, 1 },
        { "only sub-model of 5000 weights", [] (NamFile& f) { f.subModels = { { std::string ("1"), 5000, 1, "WaveNet", {} } }; }, 1 },
        { "small table one short", [] (NamFile& f) { f.subModels[1].weightCount = 1870; }, 1 },
        { "large table one short", [] (NamFile& f) { f.subModels[0].weightCount = 12145; }, 1 },
        { "no metadata", [] (NamFile& f) { f.metadata.reset(); }, 1 },
        { "loudness null", [] (NamFile& f) { (*f.metadata)["loudness"] = "null"; }, 1 },
        { "no gain", [] (NamFile& f) { f.metadata->erase ("gain"); }, 1 },
        { "NaN weight", [] (NamFile& f) { f.subModels[0].weightOverrides[10] = "NaN"; }, 1 },
        { "weight beyond the float range", [] (NamFile& f) { f.subModels[0].weightOverrides[12000] = "1e39"; }, 1 },
        { "negative weight beyond the float range", [] (NamFile& f) { f.subModels[1].weightOverrides[3] = "-3.5e38"; }, 1 },
        { "weight beyond the double range", [] (NamFile& f) { f.subModels[1].weightOverrides[3] = "1e400"; }, 1 },
        { "weight text reading as NaN", [] (NamFile& f) { f.subModels[1].weightOverrides[3] = "\"nan\""; }, 1 },
        { "negative integer weight beyond 64 bits", [] (NamFile& f) { f.subModels[1].weightOverrides[9] = "-1000000000000000000000000"; }, 1 },
        { "integer weight beyond 64 bits", [] (NamFile& f) { f.subModels[0].weightOverrides[0] = "18446744073709551616"; }, 1 },
        { "weight text beyond the double range", [] (NamFile& f) { f.subModels[0].weightOverrides[0] = "\"1e9999999999\""; }, 1 },
        { "huge loudness", [] (NamFile& f) { (*f.metadata)["loudness"] = "1e39"; }, 1 },
        { "huge amp control", [] (NamFile& f) { (*f.metadata)["sens"] = "-1e300"; }, 1 },
        { "input level text reading as infinity", [] (NamFile& f) { (*f.metadata)["input_level_dbu"] = "\"inf\""; }, 1 },
    };
    for (auto& c : cases)
    {
        NamFile file = typicalFile();
        c.change (file);
        const auto result = convert (file);
        EXPECT_FALSE (result.ok) << c.what;
        EXPECT_EQ (result.code, c.code) << c.what;
        EXPECT_EQ (recordBytes (*result.record), recordBytes (defaultRecord())) << c.what;
    }
}

TEST (NamModelConverter, TextsThatAreNoModelFileAreRefused)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += '[';
    const std::string texts[] = { "", "not json", "[1, 2, 3]", "\"SlimmableContainer\"", "{\"architecture\": \"SlimmableContainer\"",
                                  "{\"architecture\": \"SlimmableContainer\", \"config\": {\"submodels\": {}}}", deep,
                                  "[-[000000000000000000]", "[1e3366666666" };
    for (auto& t : texts)
    {
        const auto c = convert (t);
        EXPECT_FALSE (c.ok) << t.substr (0, 60);
        EXPECT_EQ (c.code, 1) << t.substr (0, 60);
    }

    // Only strict JSON is read: nothing may follow the document.
    const auto trailing = convert (toJson (typicalFile()) + " x");
    EXPECT_FALSE (trailing.ok);
    EXPECT_EQ (trailing.code, 1);

    // A record that held a model before is reset too.
    auto record = std::make_unique<NamModelRecord>();
    ASSERT_TRUE (convertNamModel (toJson (typicalFile()), *record, nullptr));
    EXPECT_FALSE (convertNamModel ("{}", *record, nullptr));
    EXPECT_EQ (recordBytes (*record), recordBytes (defaultRecord()));
}

TEST (NamModelConverter, LongNumbersWithinWhatTheParserHolds)
{
    NamFile file = typicalFile();
    file.subModels[0].weightOverrides[0] = "-100000000000000000";     // 18 digits
    file.subModels[0].weightOverrides[4] = "1000000000000000000";     // 19 digits
    file.subModels[0].weightOverrides[5] = "18446744073709551615";    // the largest 64-bit integer
    file.subModels[0].weightOverrides[1] = "0.12345678901234567890123"; // a long fraction
    file.subModels[0].weightOverrides[2] = "12345678901234567.5e-16";   // 17 digits before the point
    file.subModels[0].weightOverrides[3] = "2.5E+0000000000000000001";  // a long exponent
    (*file.metadata)["trainer"] = quoted ("run 12345678901234567890123");
    const auto c = convert (file);
    ASSERT_TRUE (c.ok) << c.code;
    EXPECT_EQ (c.record->largeModelWeights[0], -1.0e17f);
    EXPECT_EQ (c.record->largeModelWeights[1], 0.12345678901234567890123f);
    EXPECT_EQ (c.record->largeModelWeights[2], 1.23456789012345675f);
    EXPECT_EQ (c.record->largeModelWeights[3], 25.0f);
    EXPECT_EQ (c.record->largeModelWeights[4], 1.0e18f);
    EXPECT_EQ (c.record->largeModelWeights[5], 18446744073709551615.0f);
    EXPECT_EQ (text (c.record->info.trainer), "run 12345678901234567890123");
}

TEST (NamModelConverter, ReadsOptionalMetadataAsTheJsonValueModelDoes)
{
    NamFile file = typicalFile();
    auto& m = *file.metadata;
    m["name"] = quoted ("An extremely long model name of forty ch");
    m["gear_make"] = quoted ("Caf\\u00e9 Amps");
    m["modeled_by"] = "42";
    m["tone_type"] = "null";
    m["gear_model"] = quoted ("");
    m.erase ("trainer");
    m["gain"] = quoted ("0.25"); // a number as text still reads as a number
    m["output_level_dbu"] = "null";
    m.erase ("drive2");
    m["weights"] = "[1, 2]";
    const auto c = convert (file);
    ASSERT_TRUE (c.ok);
    const auto& r = *c.record;
    EXPECT_EQ (text (r.info.name), "An extremely long model name of");
    EXPECT_EQ (text (r.info.gearMake), "Caf? Amps");
    EXPECT_EQ (text (r.info.modeledBy), "42");
    EXPECT_EQ (text (r.info.toneType), "");
    EXPECT_EQ (text (r.info.gearModel), "");
    EXPECT_EQ (text (r.info.trainer), "");
    EXPECT_EQ (r.info.gain, 0.25f);
    EXPECT_EQ (bitsOf (r.info.outputLevelDbu), NamModelRecord::notGivenBits);
    EXPECT_EQ (bitsOf (r.ampControls[1]), NamModelRecord::notGivenBits);
    EXPECT_EQ (r.ampControls[0], 0.1f);
}

TEST (NamModelConverter, DeviceNamesAreSevenBitAndAtMost31Characters)
{
    struct Case { juce::String in; std::string out; };
    const Case cases[] = {
        { "Lead", "Lead" },
        { juce::String::repeatedString ("x", 40), std::string (31, 'x') },
        { juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"), "Gr??e ?" },
        { "", "" },
    };
    for (auto& c : cases)
    {
        char field[32];
        std::memset (field, 'z', sizeof (field));
        toDeviceNamName (c.in, field);
        EXPECT_EQ (text (field), c.out);
        for (size_t i = c.out.size(); i < sizeof (field); ++i)
            EXPECT_EQ (field[i], 0);
    }
}

TEST (NamModelConverter, WeightsHashTextsAcceptedAndRefused)
{
    const juce::String digits = "00112233445566778899aabbccddeeffFFEEDDCCBBAA99887766554433221100";
    const std::vector<uint8_t> digest = hashBytes (digits.toLowerCase());
    struct Case { juce::String text; bool ok; };
    const Case cases[] = {
        { digits, true },
        { "sha256:" + digits, true },
        { ":" + digits, true },
        { "a:b:" + digits, false }, // only what follows the first ':' counts
        { digits.dropLastCharacters (1), false },
        { digits + "0", false },
        { digits.replaceSection (10, 1, "g"), false },
        { "sha256:" + digits.replaceSection (0, 1, " "), false },
        { "", false },
    };
    for (auto& c : cases)
    {
        uint8_t out[32];
        std::memset (out, 0xEE, sizeof (out));
        EXPECT_EQ (parseWeightsHash (c.text, out), c.ok) << c.text;
        EXPECT_EQ (std::vector<uint8_t> (out, out + 32), c.ok ? digest : std::vector<uint8_t> (32, 0xEE)) << c.text;
    }

    // In a file: a valid hash is stored, a malformed one gives way to the content hash.
    NamFile file = typicalFile();
    (*file.metadata)["weights_hash"] = quoted (("sha256:" + digits).toStdString());
    EXPECT_EQ (storedHash (*convert (file).record), digest);
    (*file.metadata)["weights_hash"] = quoted (digits.dropLastCharacters (1).toStdString());
    EXPECT_EQ (storedHash (*convert (file).record), storedHash (*convert (typicalFile()).record));
    EXPECT_NE (storedHash (*convert (typicalFile()).record), zeroHash);
}

TEST (NamModelConverter, ContentHashTreatsNegativeZeroAsZero)
{
    NamFile positive = typicalFile();
    positive.subModels[0].weightOverrides[4] = "0.0";
    positive.subModels[1].weightOverrides[0] = "0";
    NamFile negative = positive;
    negative.subModels[0].weightOverrides[4] = "-0.0";
    negative.subModels[1].weightOverrides[0] = "-0";

    const auto p = convert (positive);
    const auto n = convert (negative);
    ASSERT_TRUE (p.ok && n.ok);
    EXPECT_EQ (storedHash (*p.record), storedHash (*n.record));
    EXPECT_NE (storedHash (*p.record), zeroHash);
}

TEST (NamModelConverter, WeightWrittenAsTextConvertsButCannotBeHashed)
{
    NamFile file = typicalFile();
    file.subModels[1].weightOverrides[7] = quoted ("0.375");
    const auto c = convert (file);
    ASSERT_TRUE (c.ok);
    EXPECT_EQ (c.record->smallModelWeights[7], 0.375f);
    EXPECT_EQ (storedHash (*c.record), zeroHash);
}

TEST (NamModelConverter, ContentHashOfNestedModels)
{
    const auto parse = [] (const std::string& json) { return juce::String (json); };

    const auto leafA = std::string ("{\"architecture\": \"LSTM\", \"weights\": [1.5, -2, 0.1]}");
    const auto leafB = std::string ("{\"architecture\": \"WaveNet\", \"weights\": [3]}");
    const auto sequence = "{\"architecture\": \"Sequential\", \"config\": {\"models\": [" + leafB + ", " + leafA + "]}}";
    const auto container = "{\"architecture\": \"SlimmableContainer\", \"config\": {\"submodels\": ["
                           "{\"max_value\": 2, \"model\": " + leafA + "}, {\"max_value\": 0.5, \"model\": " + sequence + "}]}}";

    EXPECT_EQ (computeNamContentHash (parse (container)),
               expectedContentHash ({ { 3.0 }, { 1.5, -2.0, 0.1 }, { 1.5, -2.0, 0.1 } }));
    EXPECT_EQ (computeNamContentHash (parse (leafA)), expectedContentHash ({ { 1.5, -2.0, 0.1 } }));

    const std::string unhashable[] = {
        "[1, 2]",
        "{\"weights\": []}",
        "{\"weights\": [1, true]}",
        "{\"weights\": [1, 1e39]}",
        "{\"architecture\": \"Sequential\", \"config\": {\"models\": []}}",
        "{\"architecture\": \"Sequential\", \"config\": {\"models\": [" + leafA + ", 5]}}",
        "{\"architecture\": \"SlimmableContainer\", \"config\": {\"submodels\": []}}",
        "{\"architecture\": \"SlimmableContainer\", \"config\": {\"submodels\": [{\"max_value\": \"1\", \"model\": " + leafA + "}]}}",
        "{\"architecture\": \"SlimmableContainer\", \"config\": {\"submodels\": [{\"max_value\": 1, \"model\": " + leafA
            + "}, {\"max_value\": 1.0, \"model\": " + leafB + "}]}}",
        "{\"architecture\": \"SlimmableContainer\", \"config\": {\"submodels\": [{\"max_value\": 1, \"model\": {\"weights\": []}}]}}",
    };
    for (auto& json : unhashable)
        EXPECT_EQ (computeNamContentHash (parse (json)), juce::String()) << json;
    EXPECT_EQ (computeNamContentHash (juce::String()), juce::String());
    EXPECT_EQ (computeNamContentHash ("not json"), juce::String());
}

TEST (NamModelConverter, NotNamA2MessageNamesTheFile)
{
    EXPECT_EQ (notNamA2Message ("C:\\Models\\Clean Twin.nam"), "\"Clean Twin.nam\" is not a NAM A2 model.\nOnly NAM A2 files are accepted.");
    EXPECT_EQ (notNamA2Message ("/home/ana/models/lead.nam"), "\"lead.nam\" is not a NAM A2 model.\nOnly NAM A2 files are accepted.");
    EXPECT_EQ (notNamA2Message ("plain.nam"), "\"plain.nam\" is not a NAM A2 model.\nOnly NAM A2 files are accepted.");
}

// Real files written by the NAM trainer, when the shared test data is beside
// the project: single networks are NAM models of another kind; the container
// sample has no top-level metadata and sub-models too small for the unit.
TEST (NamModelConverter, TrainerFilesOfOtherKindsAreRefused)
{
    const auto folder = juce::File (TARQON_SOURCE_DIR).getSiblingFile ("shared").getChildFile ("data/nam");
    if (! folder.isDirectory())
        GTEST_SKIP() << "no shared NAM test data beside the project";

    struct Case { const char* file; int code; };
    for (auto& c : { Case { "wavenet.nam", 2 }, Case { "lstm.nam", 2 }, Case { "wavenet_a2_max.nam", 2 }, Case { "slimmable_container.nam", 1 } })
    {
        auto record = std::make_unique<NamModelRecord>();
        int code = -1;
        EXPECT_FALSE (convertNamModel (folder.getChildFile (c.file).loadFileAsString(), *record, &code)) << c.file;
        EXPECT_EQ (code, c.code) << c.file;
    }

    // The container's three sub-models have distinct max_values and plain
    // weight arrays, so its content hash exists.
    const auto container = folder.getChildFile ("slimmable_container.nam").loadFileAsString();
    EXPECT_TRUE (computeNamContentHash (container).startsWith ("nam-content-v1:"));
    EXPECT_EQ (computeNamContentHash (container).length(), 15 + 64);
}
} // namespace nammodelconvertertest
