// The firmware catalogue: a feed of 200 products read for the model listed
// last (its release notes fetched too), and a 16 MB firmware file downloaded
// into memory by the download thread, both over the scripted web (nothing
// leaves the process). Targets: the feed under 20 ms, the download under
// 200 ms.
#include <benchmark/benchmark.h>

#include "platform/WebAccess.h"
#include "updater/catalogue/FirmwareFeed.h"
#include "updater/catalogue/QVLFirmwareUpdateDownloadThread.h"

#include <atomic>

namespace
{
juce::String feedOf200Products()
{
    juce::String feed ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss>\n");
    for (int i = 0; i < 200; ++i)
    {
        const auto model = juce::String (i == 199 ? 16 : 1000 + i);
        feed << "  <PRODUCT modelID=\"" << model << "\" name=\"Product " << i << "\">\n"
             << "    <VERSION major=\"" << (20 + i % 15) << "\" revision=\"" << (i % 100) << "\" compatibility=\"true\" eol=\"false\" encrypted=\"false\">\n"
             << "      <FIRMWARE url=\"https://quorvel.example.com/firmware/" << model << "/firmware.zip\" isZip=\"true\">\n"
             << "        <zipAsset name=\"Main\" filename=\"main.syx\" description=\"The main firmware\" releaseNotes=\"notes.pdf\"/>\n"
             << "        <zipAsset name=\"Cabs\" filename=\"cabs.syx\" description=\"Factory cabinets\" releaseNotes=\"\"/>\n"
             << "      </FIRMWARE>\n"
             << "      <RELEASENOTES url=\"https://quorvel.example.com/notes/" << model << ".txt\"/>\n"
             << "      <FACTORYPRESETS url=\"https://quorvel.example.com/presets/" << model << ".syx\"/>\n"
             << "    </VERSION>\n"
             << "  </PRODUCT>\n";
    }
    return feed + "</rss>\n";
}

void BM_FirmwareFeed200Products (benchmark::State& state)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedOf200Products()));
    web.script ("https://quorvel.example.com/notes/16.txt",
                ScriptedWebAccess::Answer::text (juce::String::repeatedString ("- A fix to the delay's tail.\n", 100)));

    for (auto _ : state)
    {
        FirmwareReleaseInfo record;
        const bool found = parseFirmwareFeed (16, record, 0);
        benchmark::DoNotOptimize (found);
        if (! found || record.productName != "Product 199")
            state.SkipWithError ("the release was not found");
    }
}
BENCHMARK (BM_FirmwareFeed200Products)->Unit (benchmark::kMillisecond);

void BM_FirmwareDownload16MB (benchmark::State& state)
{
    const juce::String url ("https://quorvel.example.com/firmware/16/firmware.syx");
    juce::MemoryBlock file (16 * 1024 * 1024);
    juce::Random random (16);
    for (size_t i = 0; i < file.getSize(); i += 4)
        *reinterpret_cast<juce::int32*> (static_cast<char*> (file.getData()) + i) = random.nextInt();

    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    web.script (url, ScriptedWebAccess::Answer::bytes (file));

    for (auto _ : state)
    {
        std::atomic<double> progress { 0.0 };
        QVLFirmwareUpdateDownloadThread thread (juce::URL (url), &progress);
        thread.startThread();
        thread.waitForThreadToExit (-1);
        if (thread.getResult() != 1 || thread.getData().getSize() != file.getSize())
            state.SkipWithError ("the download did not complete");
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (file.getSize()));
}
BENCHMARK (BM_FirmwareDownload16MB)->Unit (benchmark::kMillisecond);
}
