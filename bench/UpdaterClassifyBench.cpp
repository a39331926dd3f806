// The updater's classification of a 16 MB firmware file: a 0x7D header,
// data messages of about 1 KB and a footer, all of model 16. The splitting
// into messages must stay linear; the file is expected to take well under
// 50 ms.
#include <benchmark/benchmark.h>

#include "device/link/SysExMessage.h"
#include "updater/device/TarqonIIIDevice.h"

#include <vector>

namespace
{
juce::MemoryBlock makeFirmwareFile (size_t totalBytes)
{
    juce::MemoryBlock file;
    file.ensureSize (totalBytes + 4096);
    file.setSize (0);

    std::vector<uint8_t> payload (1030);
    juce::MidiMessage m;
    auto append = [&] (uint8_t function, size_t size) {
        buildSysExMessage (m, function, payload.data(), static_cast<uint32_t> (size), 16);
        file.append (m.getRawData(), static_cast<size_t> (m.getRawDataSize()));
    };

    append (0x7D, 16);
    for (uint32_t n = 0; file.getSize() < totalBytes; ++n)
    {
        for (size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<uint8_t> ((i * 13 + n * 7) & 0x7F);
        append (0x7E, payload.size());
    }
    append (0x7F, 8);
    return file;
}
}

static void BM_UpdaterClassifyFirmware16MB (benchmark::State& state)
{
    const auto file = makeFirmwareFile (16u << 20);
    TarqonIIIDevice device;
    FirmwareVersion version;
    version.major = 33;
    version.model = 16;
    DeviceInfo info;
    info.presetCount = 1024;
    device.setDeviceInfo (16, version, info);

    juce::String message;
    for (auto _ : state)
        benchmark::DoNotOptimize (device.classifyFile (file, message));
    if (device.getFileType() != syxFirmware)
        state.SkipWithError ("not classified as firmware");
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (file.getSize()));
}
BENCHMARK (BM_UpdaterClassifyFirmware16MB)->Unit (benchmark::kMillisecond);
