#include "sim/SimNamStore.h"
#include "sim/SimUnitState.h"

#include <cstring>
#include <limits>

bool SimNamStore::exists (int bank, int slot, const SimIdentity& identity) noexcept
{
    const int count = identity.namSlotCount();
    if (count <= 0)
        return false;
    if (bank == 0)
        return slot >= 0 && slot < count;
    return bank == scratchBank && slot == 0;
}

bool SimNamStore::read (int bank, int slot, const SimIdentity& identity, std::vector<uint32_t>& words) const
{
    if (! exists (bank, slot, identity))
        return false;
    const auto it = images.find (key (bank, slot));
    if (it != images.end())
        words = it->second;
    else
        words.assign (imageWords, 0);
    return true;
}

bool SimNamStore::write (int bank, int slot, const SimIdentity& identity, const std::vector<uint32_t>& words)
{
    if (! exists (bank, slot, identity) || words.size() != static_cast<size_t> (imageWords))
        return false;
    images[key (bank, slot)] = words;
    return true;
}

void SimNamStore::setRefusal (int bank, int slot, uint8_t status)
{
    if (status == 0)
        refusals.erase (key (bank, slot));
    else
        refusals[key (bank, slot)] = status;
}

uint8_t SimNamStore::getRefusal (int bank, int slot) const
{
    const auto it = refusals.find (key (bank, slot));
    return it != refusals.end() ? it->second : 0;
}

std::vector<uint8_t> SimNamStore::infoOf (const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> info (infoSize, 0);
    if (words.size() < static_cast<size_t> (imageWords) || (words[7] & 0xFF000000u) != formatMarker)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        for (int i = 0; i < 4; ++i)
            std::memcpy (info.data() + 256 + 4 * i, &nan, sizeof nan);
        // The unit names a slot without a model "<EMPTY>".
        static const char emptyName[] = "<EMPTY>";
        std::memcpy (info.data(), emptyName, sizeof emptyName - 1);
        return info;
    }
    for (size_t w = 0; w < infoSize / 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            info[4 * w + b] = static_cast<uint8_t> (words[w] >> (8 * b));
    info[31] = 0; // the marker
    return info;
}

namespace
{
void putText (std::vector<uint32_t>& words, int firstWord, const juce::String& text)
{
    const auto ascii = text.toStdString();
    for (size_t i = 0; i < ascii.size() && i < 31; ++i)
        words[(size_t) firstWord + i / 4] |= (uint32_t) (static_cast<uint8_t> (ascii[i]) & 0x7F) << (8 * (i % 4));
}

uint32_t bitsOf (float value)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}
}

std::vector<uint32_t> SimNamStore::makeImage (const SimNamModel& model)
{
    std::vector<uint32_t> words (imageWords, 0);
    const juce::String* texts[] = { &model.name, &model.modeledBy, &model.gearMake, &model.gearModel,
                                    &model.gearType, &model.toneType, &model.trainer };
    for (int t = 0; t < 7; ++t)
        putText (words, 8 * t, *texts[t]);
    words[7] |= formatMarker;
    for (int i = 0; i < 8; ++i)
        words[(size_t) (56 + i)] = (uint32_t) (model.seed * 2654435761u + (uint32_t) i);
    words[64] = bitsOf (model.loudness);
    words[65] = bitsOf (model.gain);
    words[66] = bitsOf (model.inputLevelDbu);
    words[67] = bitsOf (model.outputLevelDbu);
    // The weights of both networks and the ten amp controls.
    for (int w = 68; w < 14095; ++w)
        words[(size_t) w] = bitsOf ((float) (((w * 37 + model.seed * 101) % 4001) - 2000) / 1000.0f);
    return words;
}

std::vector<SimNamModel> SimNamStore::demoModels()
{
    std::vector<SimNamModel> models;
    const auto add = [&models] (const char* name, const char* make, const char* gearModel, const char* type,
                                const char* tone, float inputDbu) {
        SimNamModel m;
        m.name = name;
        m.modeledBy = "Quorvel Lab";
        m.gearMake = make;
        m.gearModel = gearModel;
        m.gearType = type;
        m.toneType = tone;
        m.trainer = "sim-trainer 1.0";
        m.inputLevelDbu = inputDbu;
        m.seed = (int) models.size() + 1;
        models.push_back (m);
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    add ("Bright Head", "Harrow", "Lead 50", "amp", "crunch", 0.0f);
    add ("Small Combo", "Kestrel", "K-12", "amp-cab", "clean", none);
    add ("Boost Into Stack", "Various", "Pedal + Head + 4x12", "Amp_Pedal_Cab", "hi_gain", 12.5f);
    add ("Studio Rig", "Various", "Live Room", "full rig", "crunch", none);
    add ("Green Overdrive", "Larkspur", "OD-1", "pedal", "overdrive", none);
    add ("Tube Preamp", "Harrow", "Pre-2", "preamp", "clean", none);
    add ("Mystery Box", "Unknown", "Prototype", "rack unit", "fuzz", none);
    add ("Loud Head", "Kestrel", "Head 30", "AMP", "clean", none);
    add ("Untyped Capture", "", "", "", "", none);
    return models;
}

bool SimNamStore::seedDemoModels (const SimIdentity& identity)
{
    const auto models = demoModels();
    for (size_t i = 0; i < models.size(); ++i)
        if (! write (0, (int) i, identity, makeImage (models[i])))
            return false;
    return true;
}
