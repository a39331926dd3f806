#pragma once

// Writes ".nam" model files for tests: a container of sub-models with
// weights that differ per sub-model and position, and metadata given as raw
// JSON value texts so that tests can put anything there.

#include "irnam/nam/NamModelRecord.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace namtest
{
struct SubModel
{
    std::optional<std::string> maxValue; // raw JSON; absent when empty
    int weightCount = 0;
    int seed = 0;
    std::string architecture = "WaveNet";
    std::map<int, std::string> weightOverrides; // position -> raw JSON value
};

struct NamFile
{
    std::optional<std::string> architecture = std::string ("SlimmableContainer");
    std::vector<SubModel> subModels;
    std::optional<std::map<std::string, std::string>> metadata; // key -> raw JSON value
};

// A weight value that is not exactly a float, so that rounding shows.
inline double weightValue (int seed, int i)
{
    return static_cast<double> ((i * 37 + seed * 101) % 4001 - 2000) / 1000.0 + seed * 1.0e-4;
}

inline std::string number (double d)
{
    char text[40];
    std::snprintf (text, sizeof (text), "%.17g", d);
    return text;
}

inline std::string quoted (const std::string& s)
{
    return "\"" + s + "\"";
}

inline std::string toJson (const NamFile& file)
{
    std::string json = "{\"version\": \"0.7.0\"";
    if (file.architecture)
        json += ", \"architecture\": " + quoted (*file.architecture);
    json += ", \"config\": {\"submodels\": [";
    for (size_t s = 0; s < file.subModels.size(); ++s)
    {
        const auto& sub = file.subModels[s];
        json += s == 0 ? "{" : ", {";
        if (sub.maxValue)
            json += "\"max_value\": " + *sub.maxValue + ", ";
        json += "\"model\": {\"version\": \"0.5.4\", \"architecture\": " + quoted (sub.architecture)
                + ", \"config\": {\"layers\": []}, \"weights\": [";
        for (int i = 0; i < sub.weightCount; ++i)
        {
            if (i > 0)
                json += ", ";
            const auto o = sub.weightOverrides.find (i);
            json += o != sub.weightOverrides.end() ? o->second : number (weightValue (sub.seed, i));
        }
        json += "], \"sample_rate\": 48000}}";
    }
    json += "]}";
    if (file.metadata)
    {
        json += ", \"metadata\": {";
        bool first = true;
        for (auto& [key, value] : *file.metadata)
        {
            json += (first ? "" : ", ") + quoted (key) + ": " + value;
            first = false;
        }
        json += "}";
    }
    json += ", \"weights\": [], \"sample_rate\": 48000}";
    return json;
}

inline std::map<std::string, std::string> fullMetadata()
{
    return {
        { "name", quoted ("Plexi Crunch") },   { "modeled_by", quoted ("Ana Ruiz") },
        { "gear_make", quoted ("Marlow") },    { "gear_model", quoted ("JT-50 Lead") },
        { "gear_type", quoted ("amp") },       { "tone_type", quoted ("crunch") },
        { "trainer", quoted ("NAM Trainer 0.10") },
        { "loudness", "-18.25" },              { "gain", "0.62" },
        { "input_level_dbu", "12.5" },         { "output_level_dbu", "-3.75" },
        { "drive1", "0.1" }, { "drive2", "0.2" }, { "bass", "0.3" },     { "mid", "0.4" },    { "treble", "0.5" },
        { "depth", "0.6" },  { "presence", "0.7" }, { "master", "0.8" }, { "bright", "0" },   { "sens", "1" },
        { "date", "{\"year\": 2025, \"month\": 3}" },
    };
}

// Two sub-models, the large one first in the array, both longer than the
// record takes, with full metadata and no weights hash.
inline NamFile typicalFile()
{
    NamFile file;
    file.subModels.push_back ({ std::string ("1.0"), 12200, 2, "WaveNet", {} });
    file.subModels.push_back ({ std::string ("0.5"), 1900, 1, "WaveNet", {} });
    file.metadata = fullMetadata();
    return file;
}

inline std::vector<uint8_t> recordBytes (const NamModelRecord& r)
{
    const auto* p = reinterpret_cast<const uint8_t*> (&r);
    return std::vector<uint8_t> (p, p + sizeof (r));
}

inline std::string text (const char (&field)[QVL_NAM::namTextSize])
{
    return std::string (field, strnlen (field, sizeof (field)));
}

inline uint32_t bitsOf (float f)
{
    uint32_t b;
    std::memcpy (&b, &f, 4);
    return b;
}
}
