#include "irnam/nam/NamModelConverter.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "base/Utf8Text.h"

#include <juce_cryptography/juce_cryptography.h>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace
{
namespace dom = simdjson::dom;

const char* const containerArchitecture = "SlimmableContainer";
const char* const sequenceArchitecture = "Sequential";
const char* const contentHashName = "nam-content-v1";

//==============================================================================
// Reading the parsed document. A value that is not there (a missing key, a
// key of something that is no object) reads as JSON null. An object read by
// key gives the value of the key's last occurrence.
struct Value
{
    Value() = default;
    explicit Value (const dom::element& e) : element (e), present (true) {}

    dom::element_type type() const { return present ? element.type() : dom::element_type::NULL_VALUE; }

    dom::element element;
    bool present = false;
};

Value fieldOf (const Value& node, std::string_view key)
{
    dom::object object;
    if (node.type() != dom::element_type::OBJECT || node.element.get_object().get (object) != simdjson::SUCCESS)
        return {};

    Value found;
    for (const auto field : object)
        if (field.key == key)
            found = Value (field.value);
    return found;
}

// The elements of an array value; false when it is no array.
bool elementsOf (const Value& value, std::vector<Value>& out)
{
    dom::array array;
    if (value.type() != dom::element_type::ARRAY || value.element.get_array().get (array) != simdjson::SUCCESS)
        return false;
    out.clear();
    out.reserve (array.size());
    for (const auto element : array)
        out.emplace_back (element);
    return true;
}

// Present and not null.
bool hasValue (const Value& node, std::string_view key)
{
    return fieldOf (node, key).type() != dom::element_type::NULL_VALUE;
}

bool isJsonNumber (const Value& v)
{
    const auto type = v.type();
    return type == dom::element_type::INT64 || type == dom::element_type::UINT64 || type == dom::element_type::DOUBLE;
}

bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool startsWithWord (std::string_view text, const char* word) noexcept
{
    const auto length = std::strlen (word);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if ((text[i] | 0x20) != word[i])
            return false;
    return true;
}

// A number written as text: the number at its start, "nan" and "inf" as
// themselves, 0 for a text without a number; a number out of range reads as
// NaN, so that it is refused.
double numberOfText (std::string_view text)
{
    const auto value = parseSkinDouble (decodeUtf8Text (text.data(), text.size()),
                                        std::numeric_limits<double>::quiet_NaN());
    if (! std::isnan (value))
        return value;

    size_t i = 0;
    while (i < text.size() && isBlank (text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const auto rest = text.substr (i);

    if (startsWithWord (rest, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (startsWithWord (rest, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    const bool startsWithNumber = ! rest.empty()
                                  && ((rest[0] >= '0' && rest[0] <= '9')
                                      || (rest[0] == '.' && rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9'));
    return startsWithNumber ? std::numeric_limits<double>::quiet_NaN() : 0.0;
}

// Any value as a number: numbers as they are, texts as numberOfText reads
// them, true 1 and false 0, anything else 0.
double numberOf (const Value& value)
{
    const auto& v = value.element;
    switch (value.type())
    {
        case dom::element_type::INT64: return static_cast<double> (int64_t (v));
        case dom::element_type::UINT64: return static_cast<double> (uint64_t (v));
        case dom::element_type::DOUBLE: return double (v);
        case dom::element_type::BOOL: return bool (v) ? 1.0 : 0.0;
        case dom::element_type::STRING: return numberOfText (std::string_view (v));
        default: return 0.0;
    }
}

// Any value as text: texts as they are, numbers and booleans as juce::var
// writes them, anything else empty.
juce::String textOf (const Value& value)
{
    const auto& v = value.element;
    switch (value.type())
    {
        case dom::element_type::STRING:
        {
            const auto text = std::string_view (v);
            return decodeUtf8Text (text.data(), text.size());
        }
        case dom::element_type::INT64: return juce::String (static_cast<juce::int64> (int64_t (v)));
        case dom::element_type::UINT64: return juce::String (static_cast<juce::uint64> (uint64_t (v)));
        case dom::element_type::DOUBLE: return juce::var (double (v)).toString();
        case dom::element_type::BOOL: return juce::var (bool (v)).toString();
        default: return {};
    }
}

// The value as a float; false when it is not finite as a double or not
// finite once rounded to float.
bool toFiniteFloat (double d, float& out) noexcept
{
    if (! std::isfinite (d))
        return false;
    const float f = static_cast<float> (d);
    if (! std::isfinite (f))
        return false;
    out = f;
    return true;
}

bool copyWeights (const Value& weights, float* dest, int count)
{
    std::vector<Value> elements;
    if (! elementsOf (weights, elements) || elements.size() < static_cast<size_t> (count))
        return false;
    for (int i = 0; i < count; ++i)
        if (! toFiniteFloat (numberOf (elements[static_cast<size_t> (i)]), dest[i]))
            return false;
    return true;
}

// Reads an optional number into the field; a present value that is not a
// finite float refuses the model.
bool readOptionalNumber (const Value& metadata, const char* key, float& field)
{
    const auto value = fieldOf (metadata, key);
    if (value.type() == dom::element_type::NULL_VALUE)
        return true;
    return toFiniteFloat (numberOf (value), field);
}

bool readMetadata (const Value& metadata, QVL_NAM::NAM_METADATA& info, float (&ampControls)[NamModelRecord::ampControlCount])
{
    struct TextField { const char* key; char (&field)[QVL_NAM::namTextSize]; };
    const TextField texts[] = {
        { "name", info.name },         { "modeled_by", info.modeledBy }, { "gear_make", info.gearMake },
        { "gear_model", info.gearModel }, { "gear_type", info.gearType }, { "tone_type", info.toneType },
        { "trainer", info.trainer },
    };
    for (auto& t : texts)
    {
        const auto text = textOf (fieldOf (metadata, t.key));
        if (text.isNotEmpty())
            toDeviceNamName (text, t.field);
    }

    struct NumberField { const char* key; float& field; };
    const NumberField numbers[] = {
        { "loudness", info.loudness }, { "gain", info.gain },
        { "input_level_dbu", info.inputLevelDbu }, { "output_level_dbu", info.outputLevelDbu },
    };
    for (auto& n : numbers)
        if (! readOptionalNumber (metadata, n.key, n.field))
            return false;

    for (int i = 0; i < NamModelRecord::ampControlCount; ++i)
        if (! readOptionalNumber (metadata, namAmpControlKeys[i], ampControls[i]))
            return false;
    return true;
}

//==============================================================================
// The canonical weight stream of one node: containers by ascending
// "max_value", sequences in order, other networks as their weight count
// (64-bit little-endian) and weights (32-bit little-endian floats, -0 as +0).
bool writeNamContent (const Value& node, juce::OutputStream& stream)
{
    if (node.type() != dom::element_type::OBJECT)
        return false;

    const auto architecture = textOf (fieldOf (node, "architecture"));

    if (architecture == containerArchitecture)
    {
        std::vector<Value> submodels;
        if (! elementsOf (fieldOf (fieldOf (node, "config"), "submodels"), submodels) || submodels.empty())
            return false;

        std::vector<std::pair<double, Value>> order;
        order.reserve (submodels.size());
        for (const auto& element : submodels)
        {
            const auto maxValue = fieldOf (element, "max_value");
            if (element.type() != dom::element_type::OBJECT || ! isJsonNumber (maxValue))
                return false;
            order.emplace_back (numberOf (maxValue), element);
        }
        std::stable_sort (order.begin(), order.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 1; i < order.size(); ++i)
            if (order[i].first == order[i - 1].first)
                return false;

        for (auto& entry : order)
            if (! writeNamContent (fieldOf (entry.second, "model"), stream))
                return false;
        return true;
    }

    if (architecture == sequenceArchitecture)
    {
        std::vector<Value> models;
        if (! elementsOf (fieldOf (fieldOf (node, "config"), "models"), models) || models.empty())
            return false;
        for (const auto& element : models)
            if (! writeNamContent (element, stream))
                return false;
        return true;
    }

    std::vector<Value> weights;
    if (! elementsOf (fieldOf (node, "weights"), weights) || weights.empty())
        return false;
    if (! stream.writeInt64 (static_cast<juce::int64> (weights.size())))
        return false;
    for (const auto& w : weights)
    {
        float f = 0.0f;
        if (! isJsonNumber (w) || ! toFiniteFloat (numberOf (w), f))
            return false;
        if (f == 0.0f)
            f = 0.0f; // -0 is written as +0
        if (! stream.writeFloat (f))
            return false;
    }
    return true;
}

juce::String contentHashOf (const Value& model)
{
    juce::MemoryOutputStream stream;
    stream.write (contentHashName, std::strlen (contentHashName) + 1); // the name and its zero byte
    if (! writeNamContent (model, stream))
        return {};

    const juce::SHA256 digest (stream.getData(), stream.getDataSize());
    return juce::String (contentHashName) + ":" + digest.toHexString().toLowerCase();
}

// The document of the text; false when it is not JSON (or nests too deep).
bool parseJson (dom::parser& parser, const juce::String& jsonText, Value& root)
{
    dom::element element;
    if (parser.parse (jsonText.toRawUTF8(), jsonText.getNumBytesAsUTF8()).get (element) != simdjson::SUCCESS)
        return false;
    root = Value (element);
    return true;
}

bool convert (const juce::String& jsonText, NamModelRecord& out, int& code)
{
    code = NamConversion::notValidModel;

    dom::parser parser;
    Value root;
    if (! parseJson (parser, jsonText, root))
        return false;

    const auto architecture = textOf (fieldOf (root, "architecture"));
    if (architecture != containerArchitecture)
    {
        if (architecture.isNotEmpty())
            code = NamConversion::otherArchitecture;
        return false;
    }

    std::vector<Value> submodels;
    if (! elementsOf (fieldOf (fieldOf (root, "config"), "submodels"), submodels) || submodels.empty())
        return false;

    // Smallest "max_value": the first of equals; largest: the last of equals.
    // A missing or null value counts as 0.
    size_t small = 0, large = 0;
    double smallest = 0.0, largest = 0.0;
    for (size_t i = 0; i < submodels.size(); ++i)
    {
        const double value = numberOf (fieldOf (submodels[i], "max_value"));
        if (i == 0 || value < smallest)
        {
            smallest = value;
            small = i;
        }
        if (i == 0 || value >= largest)
        {
            largest = value;
            large = i;
        }
    }

    const auto smallWeights = fieldOf (fieldOf (submodels[small], "model"), "weights");
    const auto largeWeights = fieldOf (fieldOf (submodels[large], "model"), "weights");

    const auto metadata = fieldOf (root, "metadata");
    if (! hasValue (metadata, "loudness") || ! hasValue (metadata, "gain"))
        return false;

    if (! copyWeights (smallWeights, out.smallModelWeights, NamModelRecord::smallWeightCount)
        || ! copyWeights (largeWeights, out.largeModelWeights, NamModelRecord::largeWeightCount))
        return false;

    if (! readMetadata (metadata, out.info, out.ampControls))
        return false;

    if (! parseWeightsHash (textOf (fieldOf (metadata, "weights_hash")), out.info.weightsHash))
        parseWeightsHash (contentHashOf (root), out.info.weightsHash);

    out.valid = 1;
    code = NamConversion::converted;
    return true;
}
}

bool convertNamModel (const juce::String& jsonText, NamModelRecord& out, int* resultCode)
{
    out.reset();
    int code = NamConversion::notValidModel;
    const bool ok = convert (jsonText, out, code);
    if (! ok)
        out.reset();
    if (resultCode != nullptr)
        *resultCode = code;
    return ok;
}

bool parseWeightsHash (const juce::String& text, uint8_t (&out)[32])
{
    const int colon = text.indexOfChar (':');
    const auto digits = colon >= 0 ? text.substring (colon + 1) : text;
    if (digits.length() != 64)
        return false;

    uint8_t bytes[32];
    auto p = digits.getCharPointer();
    for (int i = 0; i < 32; ++i)
    {
        const int high = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());
        const int low = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<uint8_t> ((high << 4) | low);
    }
    std::memcpy (out, bytes, sizeof (bytes));
    return true;
}

juce::String computeNamContentHash (const juce::String& jsonText)
{
    dom::parser parser;
    Value root;
    if (! parseJson (parser, jsonText, root))
        return {};
    return contentHashOf (root);
}

juce::String notNamA2Message (const juce::String& path)
{
    const int cut = std::max (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const auto fileName = path.substring (cut + 1);
    return "\"" + fileName + "\" is not a NAM A2 model.\nOnly NAM A2 files are accepted.";
}

juce::String namFileTooLargeMessage (const juce::File& file)
{
    return fileTooLargeText (file, NamConversion::fileLimit.bytes, NamConversion::fileLimit.largerThanAny);
}

FileRead readNamModelFile (const juce::File& file, juce::String& text)
{
    return readTextFileWithin (file, NamConversion::fileLimit, text);
}
