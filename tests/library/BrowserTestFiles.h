#pragma once

// The files a browser scan reads, built for tests: presets of several models,
// banks and bundles, standard, full-resolution and empty cabs, .ir files,
// WAVs of any channel count, .nam models and NAM dumps. Each builder returns
// the bytes, so tests can compare an item's data with what was written.

#include "device/link/FrameTestBytes.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "irnam/IrTestFiles.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrFile.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "irnam/nam/NamTestFiles.h"
#include "library/PresetTranslator.h"
#include "support/PresetImages.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace browsertest
{
inline juce::MemoryBlock presetDump (uint8_t model, const std::string& name)
{
    if (model >= 16)
    {
        presetimages::Preset preset (model);
        preset.name = name;
        return presetimages::dumpOf (presetimages::imageOf (preset), model);
    }
    // Older models: the name in the low bytes of words 2 to 33.
    const auto words = PresetTranslator::imageSizeOfModel (model) / 2;
    std::vector<uint16_t> w (words, 0);
    for (size_t i = 0; i < name.size() && i < 32; ++i)
        w[(size_t) PresetTranslator::oldNameFirstWord + i] = (uint8_t) name[i];
    PresetImage image;
    image.words = frametest::words16 (w);
    juce::Array<juce::MidiMessage> frames;
    buildPresetDumpFrames (image, frames, model);
    return frametest::concatenate (frames);
}

inline juce::MemoryBlock irBlock (uint8_t marker, const juce::String& name)
{
    const int words = DeviceIrFormat::wordsForMarker (marker);
    std::vector<double> samples ((size_t) (words - 8));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin (0.01 * (double) i) * std::exp (-0.001 * (double) i);
    juce::MemoryBlock block;
    buildDeviceIrBlock (samples.data(), samples.size(), marker, name, words, block);
    return block;
}

inline FirmwareVersion unitOfModel (uint8_t model)
{
    FirmwareVersion v;
    v.model = model;
    v.major = 24;
    return v;
}

inline juce::MemoryBlock userCab (const juce::String& name, int slot = 1, uint8_t model = 16)
{
    juce::MemoryBlock dump;
    buildUserCabSysEx (irBlock (DeviceIrFormat::standard, name), 2, slot, unitOfModel (model), nullptr, dump);
    return dump;
}

inline juce::MemoryBlock emptyUserCab (int slot = 1)
{
    auto block = irBlock (DeviceIrFormat::standard, "unused");
    static_cast<uint8_t*> (block.getData())[0] = 0xFF;
    static_cast<uint8_t*> (block.getData())[1] = 0xFF;
    juce::MemoryBlock dump;
    buildUserCabSysEx (block, 2, slot, unitOfModel (16), nullptr, dump);
    return dump;
}

inline juce::MemoryBlock plenaraCab (const juce::String& name)
{
    juce::MemoryBlock dump;
    buildHighResCabSysEx (irBlock (DeviceIrFormat::plenara, name), 16, 6, 1, dump);
    return dump;
}

inline juce::MemoryBlock irFile (const juce::String& name, int samples)
{
    std::vector<double> s ((size_t) samples);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = std::exp (-0.002 * (double) i) * ((i % 7) / 7.0 - 0.5);
    juce::MemoryBlock image;
    buildIrFileImage (s.data(), s.size(), name, image);
    return image;
}

inline juce::MemoryBlock wav (int channels)
{
    return irtest::makeWav (channels, 48000, 64, [] (int c, int f) { return (float) ((c + 1) * f) / 1000.0f; });
}

// The text of a .nam file; an empty name leaves the model without one.
inline std::string namText (const std::string& name)
{
    auto file = namtest::typicalFile();
    file.metadata->erase ("name");
    if (! name.empty())
        (*file.metadata)["name"] = namtest::quoted (name);
    return namtest::toJson (file);
}

// One model's dump for (bank, slot) of a model-16 unit, named so.
inline juce::MemoryBlock namDump (const std::string& name, int slot)
{
    auto record = std::make_unique<NamModelRecord>();
    convertNamModel (juce::String (namText (name)), *record, nullptr);
    juce::OwnedArray<juce::MidiMessage> packets;
    packNamModelSysEx (*record, 0, slot, 16, packets);
    juce::MemoryBlock dump;
    for (auto* m : packets)
        dump.append (m->getRawData(), (size_t) m->getRawDataSize());
    return dump;
}

// The 0x46 message that opens a preset bundle file.
inline juce::MemoryBlock fileCheck()
{
    const auto bytes = frametest::rawFrame (16, 0x46, { 0x0F, 0x01 });
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

inline juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock all;
    for (auto& p : parts)
        all.append (p.getData(), p.getSize());
    return all;
}

inline bool write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithData (bytes.getData(), bytes.getSize());
}

inline bool write (const juce::File& file, const std::string& text)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithText (juce::String (text));
}
}
