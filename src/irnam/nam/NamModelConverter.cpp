#include "irnam/nam/NamModelConverter.h"

#include <juce_cryptography/juce_cryptography.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
const juce::Identifier idArchitecture ("architecture");
const juce::Identifier idConfig ("config");
const juce::Identifier idSubmodels ("submodels");
const juce::Identifier idModels ("models");
const juce::Identifier idMaxValue ("max_value");
const juce::Identifier idModel ("model");
const juce::Identifier idWeights ("weights");
const juce::Identifier idMetadata ("metadata");
const juce::Identifier idLoudness ("loudness");
const juce::Identifier idGain ("gain");
const juce::Identifier idWeightsHash ("weights_hash");

const char* const containerArchitecture = "SlimmableContainer";
const char* const sequenceArchitecture = "Sequential";
const char* const contentHashName = "nam-content-v1";

// Whether the JSON parser can read the text safely: it recurses once per
// level of nesting, and it gathers the integer part of a number in a 64-bit
// integer that overflows past 18 digits (giving a wrong value). Counted
// outside strings (both quote characters, as the parser takes both).
bool isReadableJson (const juce::String& text)
{
    int depth = 0;
    int integerDigits = 0;
    juce::juce_wchar quote = 0;
    bool escaped = false;
    juce::juce_wchar previous = ' ', beforePrevious = ' ';
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[' || c == '{')
        {
            if (++depth > NamConversion::maxJsonDepth)
                return false;
        }
        else if (c == ']' || c == '}')
            depth = std::max (0, depth - 1);

        if (quote == 0 && c >= '0' && c <= '9')
        {
            // A digit run that does not follow a decimal point or an exponent
            // mark is the integer part of a number.
            const bool continues = previous >= '0' && previous <= '9';
            const bool fraction = previous == '.' || previous == 'e' || previous == 'E' || previous == '+'
                                  || (previous == '-' && (beforePrevious == 'e' || beforePrevious == 'E'));
            if (continues)
            {
                if (integerDigits > 0 && ++integerDigits > NamConversion::maxIntegerDigits)
                    return false;
            }
            else
            {
                integerDigits = fraction ? 0 : 1;
            }
        }
        else
        {
            integerDigits = 0;
        }
        beforePrevious = previous;
        previous = c;
    }
    return true;
}

bool isJsonNumber (const juce::var& v) noexcept
{
    return v.isInt() || v.isInt64() || v.isDouble();
}

// The value as a float; false when it is not finite as a double or not
// finite once rounded to float.
bool toFiniteFloat (const juce::var& v, float& out) noexcept
{
    const double d = static_cast<double> (v);
    if (! std::isfinite (d))
        return false;
    const float f = static_cast<float> (d);
    if (! std::isfinite (f))
        return false;
    out = f;
    return true;
}

bool hasValue (const juce::var& object, const juce::Identifier& key)
{
    auto* o = object.getDynamicObject();
    return o != nullptr && o->hasProperty (key) && ! o->getProperty (key).isVoid();
}

bool copyWeights (const juce::var& weights, float* dest, int count)
{
    const auto* array = weights.getArray();
    if (array == nullptr || array->size() < count)
        return false;
    for (int i = 0; i < count; ++i)
        if (! toFiniteFloat (array->getReference (i), dest[i]))
            return false;
    return true;
}

// Reads an optional number into the field; a present value that is not a
// finite float refuses the model.
bool readOptionalNumber (const juce::var& metadata, const juce::Identifier& key, float& field)
{
    if (! hasValue (metadata, key))
        return true;
    return toFiniteFloat (metadata.getDynamicObject()->getProperty (key), field);
}

bool readMetadata (const juce::var& metadata, QVL_NAM::NAM_METADATA& info, float (&ampControls)[NamModelRecord::ampControlCount])
{
    struct TextField { const char* key; char (&field)[QVL_NAM::namTextSize]; };
    const TextField texts[] = {
        { "name", info.name },         { "modeled_by", info.modeledBy }, { "gear_make", info.gearMake },
        { "gear_model", info.gearModel }, { "gear_type", info.gearType }, { "tone_type", info.toneType },
        { "trainer", info.trainer },
    };
    for (auto& t : texts)
    {
        const auto text = metadata.getProperty (juce::Identifier (t.key), {}).toString();
        if (text.isNotEmpty())
            toDeviceNamName (text, t.field);
    }

    struct NumberField { const char* key; float& field; };
    const NumberField numbers[] = {
        { "loudness", info.loudness }, { "gain", info.gain },
        { "input_level_dbu", info.inputLevelDbu }, { "output_level_dbu", info.outputLevelDbu },
    };
    for (auto& n : numbers)
        if (! readOptionalNumber (metadata, juce::Identifier (n.key), n.field))
            return false;

    for (int i = 0; i < NamModelRecord::ampControlCount; ++i)
        if (! readOptionalNumber (metadata, juce::Identifier (namAmpControlKeys[i]), ampControls[i]))
            return false;
    return true;
}

bool convert (const juce::String& jsonText, NamModelRecord& out, int& code)
{
    code = NamConversion::notValidModel;

    if (! isReadableJson (jsonText))
        return false;

    juce::var root;
    if (juce::JSON::parse (jsonText, root).failed())
        return false;

    const auto architecture = root.getProperty (idArchitecture, {}).toString();
    if (architecture != containerArchitecture)
    {
        if (architecture.isNotEmpty())
            code = NamConversion::otherArchitecture;
        return false;
    }

    const auto* submodels = root.getProperty (idConfig, {}).getProperty (idSubmodels, {}).getArray();
    if (submodels == nullptr || submodels->isEmpty())
        return false;

    // Smallest "max_value": the first of equals; largest: the last of equals.
    int small = 0, large = 0;
    double smallest = 0.0, largest = 0.0;
    for (int i = 0; i < submodels->size(); ++i)
    {
        const double value = static_cast<double> (submodels->getReference (i).getProperty (idMaxValue, 0));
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

    const auto& smallWeights = submodels->getReference (small).getProperty (idModel, {}).getProperty (idWeights, {});
    const auto& largeWeights = submodels->getReference (large).getProperty (idModel, {}).getProperty (idWeights, {});

    const auto metadata = root.getProperty (idMetadata, {});
    if (! hasValue (metadata, idLoudness) || ! hasValue (metadata, idGain))
        return false;

    if (! copyWeights (smallWeights, out.smallModelWeights, NamModelRecord::smallWeightCount)
        || ! copyWeights (largeWeights, out.largeModelWeights, NamModelRecord::largeWeightCount))
        return false;

    if (! readMetadata (metadata, out.info, out.ampControls))
        return false;

    if (! parseWeightsHash (metadata.getProperty (idWeightsHash, {}).toString(), out.info.weightsHash))
        parseWeightsHash (computeNamContentHash (root), out.info.weightsHash);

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

bool writeNamContent (const juce::var& node, juce::OutputStream& stream)
{
    if (! node.isObject() || node.getDynamicObject() == nullptr)
        return false;

    const auto architecture = node.getProperty (idArchitecture, {}).toString();

    if (architecture == containerArchitecture)
    {
        const auto* submodels = node.getProperty (idConfig, {}).getProperty (idSubmodels, {}).getArray();
        if (submodels == nullptr || submodels->isEmpty())
            return false;

        std::vector<std::pair<double, const juce::var*>> order;
        order.reserve (static_cast<size_t> (submodels->size()));
        for (auto& element : *submodels)
        {
            if (! element.isObject() || element.getDynamicObject() == nullptr)
                return false;
            const auto& maxValue = element.getDynamicObject()->getProperty (idMaxValue);
            if (! isJsonNumber (maxValue) || std::isnan (static_cast<double> (maxValue)))
                return false;
            order.emplace_back (static_cast<double> (maxValue), &element);
        }
        std::stable_sort (order.begin(), order.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 1; i < order.size(); ++i)
            if (order[i].first == order[i - 1].first)
                return false;

        for (auto& entry : order)
            if (! writeNamContent (entry.second->getProperty (idModel, {}), stream))
                return false;
        return true;
    }

    if (architecture == sequenceArchitecture)
    {
        const auto* models = node.getProperty (idConfig, {}).getProperty (idModels, {}).getArray();
        if (models == nullptr || models->isEmpty())
            return false;
        for (auto& element : *models)
            if (! writeNamContent (element, stream))
                return false;
        return true;
    }

    const auto* weights = node.getProperty (idWeights, {}).getArray();
    if (weights == nullptr || weights->isEmpty())
        return false;
    if (! stream.writeInt64 (static_cast<juce::int64> (weights->size())))
        return false;
    for (auto& w : *weights)
    {
        float f = 0.0f;
        if (! isJsonNumber (w) || ! toFiniteFloat (w, f))
            return false;
        if (f == 0.0f)
            f = 0.0f; // -0 is written as +0
        if (! stream.writeFloat (f))
            return false;
    }
    return true;
}

juce::String computeNamContentHash (const juce::var& model)
{
    juce::MemoryOutputStream stream;
    stream.write (contentHashName, std::strlen (contentHashName) + 1); // the name and its zero byte
    if (! writeNamContent (model, stream))
        return {};

    const juce::SHA256 digest (stream.getData(), stream.getDataSize());
    return juce::String (contentHashName) + ":" + digest.toHexString().toLowerCase();
}

juce::String notNamA2Message (const juce::String& path)
{
    const int cut = std::max (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const auto fileName = path.substring (cut + 1);
    return "\"" + fileName + "\" is not a NAM A2 model.\nOnly NAM A2 files are accepted.";
}
