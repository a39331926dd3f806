// Writes the seed inputs of the fuzz targets that start from what the
// program and the simulated unit write: requests the editor sends, the
// simulated unit's replies and dumps, cab dumps and .ir files as the
// converter builds them, WAV files, the colour-assignment file, the stored
// recent-presets list, the skin's own sections, and the byte forms of the
// targets whose input drives a harness (each form of reply they take).
//
//   tarqon_fuzz_seeds FOLDER    writes FOLDER/<target>/<seed> (fuzz/corpus)
//
// Built on demand (`cmake --build build/Release --target tarqon_fuzz_seeds`);
// the seeds are committed, so the replay in CTest needs nothing of it. Run it
// again when a format changes, and keep what fails among the seeds.
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "device/engine/MostRecentPresetList.h"
#include "base/NameIdIndex.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrFile.h"
#include "library/PresetTranslator.h"
#include "sim/SimulatedUnit.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

juce::File outputRoot;
int written = 0;

void put (const char* target, const char* name, const void* data, size_t size)
{
    const auto file = outputRoot.getChildFile (target).getChildFile (name);
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (data, size))
    {
        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
        std::exit (1);
    }
    std::printf ("%s/%s (%zu bytes)\n", target, name, size);
    ++written;
}

void put (const char* target, const char* name, const juce::MemoryBlock& data)
{
    put (target, name, data.getData(), data.getSize());
}

void put (const char* target, const char* name, const Bytes& data)
{
    put (target, name, data.data(), data.size());
}

void put (const char* target, const char* name, const juce::String& text)
{
    put (target, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void append (Bytes& out, const juce::MidiMessage& m)
{
    const auto* d = m.getRawData();
    out.insert (out.end(), d, d + m.getRawDataSize());
}

void append (Bytes& out, const std::vector<juce::MidiMessage>& frames)
{
    for (const auto& f : frames)
        append (out, f);
}

// The writer of the harnesses' byte forms (fuzzapp::ByteReader's reading).
struct ByteWriter
{
    Bytes bytes;
    void byte (uint8_t b) { bytes.push_back (b); }
    void word (uint32_t w)
    {
        for (int k = 0; k < 4; ++k)
            bytes.push_back ((uint8_t) (w >> (8 * k)));
    }
    void real (float f)
    {
        uint32_t w = 0;
        std::memcpy (&w, &f, sizeof (w));
        word (w);
    }
    void text (const char* t)
    {
        byte ((uint8_t) std::strlen (t));
        for (const char* c = t; *c != 0; ++c)
            byte ((uint8_t) *c);
    }
};

// A device IR block of a decaying tone.
juce::MemoryBlock irBlock (uint8_t marker, const juce::String& name)
{
    const int words = DeviceIrFormat::wordsForMarker (marker);
    std::vector<double> samples ((size_t) (words - 8));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.7 * std::sin (0.03 * (double) i) * std::exp (-0.004 * (double) i);
    juce::MemoryBlock block;
    buildDeviceIrBlock (samples.data(), samples.size(), marker, name, words, block);
    return block;
}

FirmwareVersion unit16()
{
    FirmwareVersion v;
    v.model = 16;
    v.major = 24;
    return v;
}

juce::MemoryBlock userCabDump (const juce::String& name, int slot)
{
    juce::MemoryBlock dump;
    buildUserCabSysEx (irBlock (DeviceIrFormat::standard, name), 2, slot, unit16(), nullptr, dump);
    return dump;
}

juce::MemoryBlock irFileImage (const juce::String& name, int samples, bool processed)
{
    std::vector<double> s ((size_t) samples);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = std::exp (-0.01 * (double) i) * std::cos (0.2 * (double) i);
    juce::MemoryBlock image;
    buildIrFileImage (s.data(), s.size(), name, image);
    if (processed)
        static_cast<uint8_t*> (image.getData())[IrFileLayout::flagsOffset] |= IrFileLayout::processedFlag;
    return image;
}

// A WAV file as JUCE's writer writes it.
juce::MemoryBlock wavFile (int channels, double rate, int frames, int bits)
{
    juce::MemoryBlock bytes;
    {
        auto* stream = new juce::MemoryOutputStream (bytes, false);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream, rate, (unsigned int) channels, bits, {}, 0));
        if (writer == nullptr)
        {
            delete stream;
            std::exit (1);
        }
        juce::AudioBuffer<float> buffer (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, (float) (std::exp (-0.05 * i) * (c == 0 ? 0.8 : -0.5)));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }
    return bytes;
}

// The same file with its RIFF size left 0, as writers that stream leave it.
juce::MemoryBlock withRiffSizeZero (juce::MemoryBlock wav)
{
    std::memset (static_cast<char*> (wav.getData()) + 4, 0, 4);
    return wav;
}

struct Unit
{
    Unit()
    {
        SimulatedUnit::Options options;
        options.plugIn = false;
        unit = std::make_unique<SimulatedUnit> (devices, options);
    }

    std::vector<juce::MidiMessage> ask (const juce::MidiMessage& request) { return unit->respondTo (request); }

    VirtualMidiDevices devices;
    std::unique_ptr<SimulatedUnit> unit;
};

// The requests the editor sends when it connects and reads a preset, a
// parameter and a cab.
std::vector<juce::MidiMessage> editorRequests()
{
    std::vector<juce::MidiMessage> requests;
    juce::MidiMessage m;
    if (buildQueryModelId (m))
        requests.push_back (m);
    if (buildGetFirmwareVersion (m, 16))
        requests.push_back (m);
    if (buildGetDeviceInfo (m, 16))
        requests.push_back (m);
    SysExRequest preset (3000);
    if (buildGetPresetDump (preset, PresetLocation { 0, 2, 0 }, 16))
        requests.push_back (preset.message);
    DeviceMessageCodec codec;
    codec.setModel (16);
    if (codec.buildGetParameterValue (m, 58, 1))
        requests.push_back (m);
    if (codec.buildGetBlockString (m, 62, 1, 0))
        requests.push_back (m);
    if (codec.buildGetCurrentScene (m))
        requests.push_back (m);
    if (codec.buildCommand81 (m))
        requests.push_back (m);
    SysExRequest cab (3000);
    if (buildGetCab (cab, 3, 16))
        requests.push_back (cab.message);
    return requests;
}

Bytes presetDumpOfUnit (Unit& unit, int slot)
{
    SysExRequest request (3000);
    buildGetPresetDump (request, PresetLocation { 0, slot, 0 }, 16);
    Bytes dump;
    append (dump, unit.ask (request.message));
    return dump;
}

// A preset dump of an older model (a few KB, where the unit's own are
// 49 KB): the name in the low bytes of words 2 to 33, as those models keep
// it, built into frames as the program sends them.
Bytes olderModelPresetDump (uint8_t model, const char* name)
{
    std::vector<uint8_t> words (PresetTranslator::imageSizeOfModel (model), 0);
    for (size_t i = 0; name[i] != 0 && i < 32; ++i)
        words[2 * ((size_t) PresetTranslator::oldNameFirstWord + i)] = (uint8_t) name[i];
    for (size_t i = 80; i < words.size(); i += 7)
        words[i] = (uint8_t) (i % 100);
    PresetImage image;
    image.words = juce::MemoryBlock (words.data(), words.size());
    juce::Array<juce::MidiMessage> frames;
    if (! buildPresetDumpFrames (image, frames, model))
        std::exit (1);
    Bytes dump;
    for (const auto& f : frames)
        append (dump, f);
    return dump;
}

// The first frame of a dump: its header.
Bytes headerFrameOf (const Bytes& dump)
{
    const auto end = std::find (dump.begin(), dump.end(), (uint8_t) 0xF7);
    return Bytes (dump.begin(), end == dump.end() ? end : end + 1);
}

void deviceSeeds()
{
    Unit unit;
    const auto requests = editorRequests();

    // The simulated unit: the editor's requests as they are, and again with
    // the checksums the target fixes up.
    for (const uint8_t flags : { uint8_t (0), uint8_t (1) })
    {
        Bytes input { flags };
        for (const auto& r : requests)
            append (input, r);
        put ("fuzz_simulated_unit", flags == 0 ? "editor-requests.bin" : "editor-requests-fixed-up.bin", input);
    }

    // The unit's replies to them (its dumps, 10 and 49 KB, left out): a
    // SysEx stream of the other kinds.
    Bytes replies;
    for (const auto& r : requests)
    {
        const auto function = r.getRawDataSize() > 5 ? r.getRawData()[5] : 0;
        SysExRequest cabRequest (3000);
        buildGetCab (cabRequest, 3, 16);
        if (function != PresetDump::requestFunction && function != cabRequest.message.getRawData()[5])
            append (replies, unit.ask (r));
    }
    // The unit's own preset dumps are 49 KB: its header frame stands for
    // them, beside whole dumps of older models.
    const auto unitHeader = headerFrameOf (presetDumpOfUnit (unit, 2));
    const auto preset = olderModelPresetDump (3, "Seed Crunch");

    Bytes allKinds { 0xFF };
    allKinds.insert (allKinds.end(), replies.begin(), replies.end());
    put ("fuzz_sysex_buffer", "unit-replies-all-sysex.bin", allKinds);
    Bytes presetOnly { PresetDump::headerFunction };
    presetOnly.insert (presetOnly.end(), preset.begin(), preset.end());
    put ("fuzz_sysex_buffer", "preset-dump-by-function.bin", presetOnly);

    // .syx files: a preset as the unit dumps it, a cab as the converter
    // builds it, and a file of several (a preset, a cab, the identity).
    put ("fuzz_syx_file", "preset-of-model-3.syx", preset);
    put ("fuzz_syx_file", "user-cab.syx", userCabDump ("Seed Cab", 4));
    Bytes several = olderModelPresetDump (6, "Wide Lead");
    several.insert (several.end(), unitHeader.begin(), unitHeader.end());
    several.insert (several.end(), replies.begin(), replies.end());
    put ("fuzz_syx_file", "presets-and-replies.syx", several);

    // The preparation of a dump for the unit: a new location, then the dump.
    Bytes prep { 0, 7 };
    prep.insert (prep.end(), preset.begin(), preset.end());
    put ("fuzz_preset_dump_prep", "model-3-preset-to-slot-7.bin", prep);
    Bytes prepBank { 1, 0 };
    prepBank.insert (prepBank.end(), unitHeader.begin(), unitHeader.end());
    put ("fuzz_preset_dump_prep", "unit-preset-header-to-bank-1.bin", prepBank);

    // Envelope replies of the unit, raw (form bit 0 set), and the target's
    // own form: a value reply of a defined parameter, a string reply, an
    // error status.
    DeviceMessageCodec codec;
    codec.setModel (16);
    juce::MidiMessage m;
    if (codec.buildGetParameterValue (m, 58, 1))
    {
        for (const auto& reply : unit.ask (m))
        {
            Bytes raw { 1 };
            append (raw, reply);
            put ("fuzz_comm_replies", "unit-value-reply.bin", raw);
        }
    }
    if (codec.buildGetBlockString (m, 62, 1, 0))
    {
        for (const auto& reply : unit.ask (m))
        {
            Bytes raw { 1 };
            append (raw, reply);
            put ("fuzz_comm_replies", "unit-string-reply.bin", raw);
        }
    }
    {
        // Form: known parameter, command 9 (the first known), arguments,
        // value 0.5, no status, a short payload.
        ByteWriter w;
        w.byte (4);
        w.byte (0);
        w.word (4);
        w.word (1);
        w.real (0.5f);
        w.word (0);
        for (const char c : std::string ("Drive"))
            w.byte ((uint8_t) c);
        put ("fuzz_comm_replies", "described-value.bin", w.bytes);
        ByteWriter e;
        e.byte (6);
        e.byte (9);
        e.word (2);
        e.word (3);
        e.word (0);
        e.word (5);
        put ("fuzz_comm_replies", "described-error-status.bin", e.bytes);
    }

    // Cab dumps and .ir files for the readers of IR files.
    put ("fuzz_ir_files", "user-cab.syx", userCabDump ("Seed Cab", 2));
    put ("fuzz_ir_files", "short.ir", irFileImage ("Short Room", 64, false));
    put ("fuzz_ir_files", "processed.ir", irFileImage ("Done Room", 48, true));

    // Files dropped on the memory manager: byte 0 tab | extension << 2 |
    // several << 5, byte 1 the unit's model (index 0: model 16).
    const auto dropped = [] (const char* name, int tab, int extension, bool several, const Bytes& file, uint8_t model = 0) {
        Bytes input { (uint8_t) (tab | (extension << 2) | (several ? 0x20 : 0)), model };
        input.insert (input.end(), file.begin(), file.end());
        put ("fuzz_manage_import", name, input);
    };
    const auto bytesOf = [] (const juce::MemoryBlock& b) {
        const auto* d = static_cast<const uint8_t*> (b.getData());
        return Bytes (d, d + b.getSize());
    };
    dropped ("model-3-preset-syx-on-presets.bin", 0, 0, false, preset, 3);
    dropped ("cab-syx-on-cabs.bin", 1, 0, false, bytesOf (userCabDump ("Dropped Cab", 1)));
    dropped ("ir-on-cabs.bin", 1, 1, true, bytesOf (irFileImage ("Dropped IR", 128, false)));
    dropped ("wav-on-cabs.bin", 1, 2, false, bytesOf (wavFile (1, 48000.0, 96, 24)));
    dropped ("stereo-wav-on-full-res.bin", 2, 2, false, bytesOf (wavFile (2, 44100.0, 64, 16)));
    dropped ("wav-riff-size-0-on-cabs.bin", 1, 2, false, bytesOf (withRiffSizeZero (wavFile (1, 48000.0, 80, 32))));
}

void settingsSeeds()
{
    // The colour-assignment file.
    NameIdIndex index;
    index.addName (0, "Clean Sparkle", 3);
    index.addName (0, "Lead Boost", 3);
    index.addName (0, "Ambient Wash", 7);
    index.addName (1, "Oakline 2x12", 2);
    juce::MemoryBlock colours;
    index.writeTo (colours);
    put ("fuzz_name_id_index", "colour-assignments.dat", colours);
    NameIdIndex empty;
    juce::MemoryBlock none;
    empty.writeTo (none);
    put ("fuzz_name_id_index", "no-assignments.dat", none);

    // The stored recent-presets list.
    MostRecentPresetList recent;
    for (const int preset : { 12, 3, 511, 0, 3 })
        recent.add (preset);
    juce::String text;
    recent.toText (text);
    put ("fuzz_recent_presets", "four-presets.txt", text);
    MostRecentPresetList one;
    one.add (42);
    one.toText (text);
    put ("fuzz_recent_presets", "one-preset.txt", text);
}

void skinSeeds()
{
    const juce::File sourceRoot (TARQON_SOURCE_DIR);
    // The skin's own sections of the main window's panels, as the archive
    // holds them; the first with a message and a link, which the target
    // shows.
    const auto skin = juce::parseXML (sourceRoot.getChildFile ("resources/app/__components.xml"));
    if (skin == nullptr)
        std::exit (1);
    juce::String sections;
    for (const auto* tag : { "PauseCommunicationMode", "GenericDialog", "AlertWindowSkin", "PopupMenuSkin", "MenuBarSkin",
                             "TitlebarSkin", "TooltipSkin", "ScrollbarSkin", "TableHeaderSkin" })
        if (auto* section = skin->getChildByName (tag))
        {
            juce::XmlElement copy (*section);
            if (sections.isEmpty())
            {
                copy.setAttribute ("message", "Communication is paused.\nPress Resume to go on.");
                copy.setAttribute ("link", "https://quorvel.example.com/support");
            }
            sections << copy.toString (juce::XmlElement::TextFormat().withoutHeader()) << "\n";
        }
    put ("fuzz_main_window_skin", "window-sections.xml", sections);
    if (auto* dialog = skin->getChildByName ("GenericDialog"))
        put ("fuzz_main_window_skin", "generic-dialog.xml",
             dialog->toString (juce::XmlElement::TextFormat().withoutHeader()));
}

void harnessSeeds()
{
    // The performance control: each of its five records answered by each
    // command, then a known block's parameter and any other.
    {
        ByteWriter w;
        for (int record = 0; record < 5; ++record)
            for (int command = 0; command < 3; ++command)
            {
                // A pick whose bits choose the command (pick % 3), the record
                // ((pick >> 2) % 5) and an own record (bits 4-5 clear); bit 6
                // reads the value as a word, bit 7 as a float after it.
                int pick = 0;
                while (pick < 256 && (pick % 3 != command || (pick >> 2) % 5 != record || (pick & 0x30) != 0))
                    ++pick;
                if (pick == 256)
                    std::exit (1);
                const auto value = (uint32_t) (record == 0 ? 1 : record + 2);
                w.byte ((uint8_t) (record & 1));
                w.byte ((uint8_t) pick);
                if ((pick & 0x40) != 0)
                    w.word (value);
                else
                    w.byte ((uint8_t) value);
                if ((pick & 0x80) != 0)
                    w.real ((float) value);
                w.text (record == 3 ? "Gain" : record == 4 ? "Amp 1" : "");
            }
        // A known block's parameter (bits 4-5: 01), value 7 as a float.
        w.byte (0);
        w.byte (0x10 | 0x80);
        w.byte (0);
        w.byte (2);
        w.byte (0);
        w.real (7.0f);
        w.text ("7.0 dB");
        put ("fuzz_perform_replies", "records-then-known-block.bin", w.bytes);
    }

    // The block editor page: values for the shown controls, curve values
    // and data, a modifier state, block data, a cab slot text, analyser
    // points and an export status, on two pages.
    for (const uint8_t page : { uint8_t (0), uint8_t (5) })
    {
        ByteWriter w;
        w.byte (page);
        for (int kind = 0; kind < 3; ++kind)
        {
            w.byte (0);               // a value record
            w.word (1);               // the shown block
            w.word ((uint32_t) (1 + 4 * kind)); // a shown control
            w.real (0.25f * (float) kind);
            w.word ((uint32_t) kind);
            w.text ("4.50");
            w.byte ((uint8_t) kind);
        }
        w.byte (1);                   // curve values
        w.word (1);
        w.byte (2);
        w.word (3);
        w.byte (2);                   // curve data: 8 bytes, 6 words
        w.byte (2);
        for (int i = 0; i < 8; ++i)
            w.byte ((uint8_t) (i * 16));
        w.byte (2);
        w.word (1);
        w.byte (1);
        w.byte (3);                   // a modifier state
        w.word (1);
        w.word (1);
        w.word (1);
        w.byte (4);                   // block data: 6 words, 2 texts
        w.byte (2);
        for (int i = 0; i < 6; ++i)
            w.word ((uint32_t) i);
        w.byte (2);
        w.bytes.insert (w.bytes.end(), { 'C', 'l', 'e', 'a', 'n', ' ' });
        w.bytes.insert (w.bytes.end(), { 'C', 'r', 'u', 'n', 'c', 'h' });
        w.word (2);
        w.byte (1);
        w.word (3);
        w.word (1);
        w.byte (5);                   // a cab slot text
        w.text ("User 12");
        w.byte (6);                   // analyser points
        for (int i = 0; i < 128; ++i)
            w.real ((float) i / 128.0f);
        w.word (64);
        w.word (2);
        w.byte (7);                   // an export status, parameter info
        w.word (0);
        w.word (1);
        w.word (1);
        put ("fuzz_editor_replies", page == 0 ? "first-page-replies.bin" : "other-page-replies.bin", w.bytes);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER (fuzz/corpus)\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    outputRoot = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    deviceSeeds();
    settingsSeeds();
    skinSeeds();
    harnessSeeds();
    std::printf ("%d seeds written\n", written);
    return 0;
}
