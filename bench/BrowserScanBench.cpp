#include <benchmark/benchmark.h>

#include "device/link/PresetDumpMessages.h"
#include "library/BrowserWorkerThread.h"

#include <functional>
#include <vector>

// The browser's folder scan over 10,000 small files on a warm file cache:
// small preset dumps for the preset list, short mono WAVs for the user cab
// list, spread over ten sub-folders. The target is under 2 s per scan.
namespace browserscanbench
{
constexpr int fileCount = 10000;

juce::MemoryBlock smallPreset (int n)
{
    PresetImage image;
    std::vector<uint16_t> words (64, 0);
    words[1] = 0xAA55;
    const auto name = "Bench " + juce::String (n);
    for (int i = 0; i < name.length(); ++i)
        reinterpret_cast<uint8_t*> (words.data())[8 + i] = (uint8_t) name[i];
    image.words = juce::MemoryBlock (words.data(), words.size() * 2);
    juce::Array<juce::MidiMessage> frames;
    buildPresetDumpFrames (image, frames, 16);
    juce::MemoryBlock dump;
    for (auto& f : frames)
        dump.append (f.getRawData(), (size_t) f.getRawDataSize());
    return dump;
}

juce::MemoryBlock monoWav()
{
    juce::MemoryOutputStream out;
    const int frames = 32;
    out.write ("RIFF", 4);
    out.writeInt (36 + frames * 2);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (1);
    out.writeInt (48000);
    out.writeInt (96000);
    out.writeShort (2);
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt (frames * 2);
    for (int i = 0; i < frames; ++i)
        out.writeShort ((short) (i * 100));
    return out.getMemoryBlock();
}

// A folder of the files, made once per run of the benchmark program.
juce::File makeTree (const juce::String& name, const std::function<juce::MemoryBlock (int)>& bytes,
                     const juce::String& extension)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("tarqon-bench-" + name + "-" + juce::String (juce::Time::currentTimeMillis()));
    for (int i = 0; i < 10; ++i)
        root.getChildFile ("sub" + juce::String (i)).createDirectory();
    for (int i = 0; i < fileCount; ++i)
        root.getChildFile ("sub" + juce::String (i % 10)).getChildFile ("f" + juce::String (i) + extension)
            .replaceWithData (bytes (i).getData(), bytes (i).getSize());
    return root;
}

struct Trees
{
    Trees()
        : presets (makeTree ("presets", smallPreset, ".syx")),
          wavs (makeTree ("wavs", [w = monoWav()] (int) { return w; }, ".wav"))
    {
    }
    ~Trees()
    {
        presets.deleteRecursively();
        wavs.deleteRecursively();
    }
    juce::File presets, wavs;
};

Trees& trees()
{
    static Trees t;
    return t;
}

void runScan (benchmark::State& state, const juce::File& root, int listKind)
{
    int found = 0;
    for (auto _ : state)
    {
        BrowserWorkerThread worker;
        TargetUnitInfo unit;
        unit.modelId = 16;
        worker.setTargetUnit (unit);
        worker.setListKind (listKind);
        worker.setScanRequest ({ root.getFullPathName() }, true, true);
        worker.startThread();
        worker.waitForThreadToExit (-1);
        juce::OwnedArray<BROWSER_DATA> items;
        worker.takeItems (items);
        found = items.size();
    }
    state.counters["items"] = found;
    state.counters["files/s"] = benchmark::Counter ((double) fileCount * (double) state.iterations(),
                                                    benchmark::Counter::kIsRate);
}

void BM_BrowserScanSmallPresets (benchmark::State& state)
{
    runScan (state, trees().presets, BrowserWorkerThread::presetList);
}
BENCHMARK (BM_BrowserScanSmallPresets)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);

void BM_BrowserScanSmallWavs (benchmark::State& state)
{
    runScan (state, trees().wavs, BrowserWorkerThread::userCabList);
}
BENCHMARK (BM_BrowserScanSmallWavs)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
}
