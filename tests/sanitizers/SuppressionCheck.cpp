// Reaches, on purpose, each fault inside JUCE that a suppression file of this
// folder names, so that CTest can show the sanitizer reporting it without the
// suppressions and staying silent with them: a pattern that does not match
// (a misspelt name, a stack the symbolizer cannot read) would otherwise
// suppress nothing without a word. Uses JUCE only, never the project's code.
//
// Usage: tarqon_suppression_check CASE, one of the cases below. Prints
// "reached: CASE" once the faulting call has returned.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstring>

namespace
{
// asan.supp, juce_EdgeTable.cpp: a table whose last line holds as many edges
// as a line has room for, clipped by a region that is not one rectangle.
// The copy of that line's remaining edges into the scratch line after it
// overlaps the scratch line by one int.
void edgeTableOverlap()
{
    juce::RectangleList<int> teeth;
    for (int i = 0; i < 16; ++i) // 16 rectangles: 32 edges, a full line
        teeth.add ({ i * 4, 0, 2, 3 });
    juce::EdgeTable table (teeth);

    juce::RectangleList<int> bars;
    bars.add ({ 1, 0, 20, 3 });
    bars.add ({ 30, 0, 20, 3 });
    table.clipToEdgeTable (juce::EdgeTable (bars));

    // Keeps the table's use visible to the optimiser.
    std::printf ("edges: %d\n", table.getMaximumBounds().getWidth());
}

// ubsan.supp, juce_MemoryBlock.cpp: assigning an empty block copies zero
// bytes from a null pointer; every copy of a URL without a request body does
// it (HyperlinkButton::setURL).
void emptyMemoryBlockCopy()
{
    juce::URL address ("https://quorvel.example.com/");
    const juce::URL empty;
    address = empty;
    std::printf ("address: '%s'\n", address.toString (false).toRawUTF8());
}

// ubsan.supp, juce_MemoryBlock.cpp: comparing two empty blocks compares zero
// bytes at null pointers.
void emptyMemoryBlockCompare()
{
    const juce::MemoryBlock first, second;
    std::printf ("equal: %d\n", first == second ? 1 : 0);
}

// ubsan.supp, juce_AudioChannelSet.cpp: a WAV file in the extensible format
// whose channel mask names fewer channels than the file has gets the rest as
// discrete channels, numbered on past the last value of the channel type.
void wavChannelLayout()
{
    juce::MemoryOutputStream wav;
    const auto word = [&wav] (const char* text) { wav.write (text, 4); };
    word ("RIFF");
    wav.writeInt (4 + 8 + 40 + 8);
    word ("WAVE");
    word ("fmt ");
    wav.writeInt (40);
    wav.writeShort ((short) 0xfffe); // extensible
    wav.writeShort (200);            // channels
    wav.writeInt (44100);
    wav.writeInt (44100 * 200 * 2);
    wav.writeShort (200 * 2);
    wav.writeShort (16);
    wav.writeShort (22);             // size of the extension
    wav.writeShort (16);             // valid bits
    wav.writeInt (0);                // channel mask: none named
    const juce::uint8 pcm[16] = { 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
    wav.write (pcm, sizeof (pcm));
    word ("data");
    wav.writeInt (0);

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (wav.getMemoryBlock(), true), true));
    std::printf ("channels: %d\n", reader != nullptr ? (int) reader->numChannels : 0);
}

// tsan.supp, juce_ThreadWithProgressWindow.cpp: the window's thread sets the
// progress, as JUCE documents, while the bar's timer reads it on the message
// thread. Needs a display: the bar's timer runs while the window shows.
void progressWindowRace()
{
    struct Counting : juce::ThreadWithProgressWindow
    {
        Counting() : juce::ThreadWithProgressWindow ("Counting", true, false) {}
        void run() override
        {
            for (int step = 0; ! threadShouldExit(); ++step)
            {
                setProgress ((step % 100) / 100.0);
                wait (2);
            }
        }
    };

    // JUCE installs its X error handlers (which log and go on, rather than
    // end the process) only in a standalone program; the window counts as one.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI gui;
    {
        Counting window;
        window.launchThread();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (600);
        window.stopThread (5000);
    }
    std::printf ("progress window closed\n");
}
}

int main (int argc, char** argv)
{
    const char* name = argc > 1 ? argv[1] : "";
    if (std::strcmp (name, "edge-table") == 0)
        edgeTableOverlap();
    else if (std::strcmp (name, "memory-block") == 0)
        emptyMemoryBlockCopy();
    else if (std::strcmp (name, "memory-block-compare") == 0)
        emptyMemoryBlockCompare();
    else if (std::strcmp (name, "wav-channel-layout") == 0)
        wavChannelLayout();
    else if (std::strcmp (name, "progress-window") == 0)
        progressWindowRace();
    else
    {
        std::fprintf (stderr, "usage: tarqon_suppression_check edge-table|memory-block|memory-block-compare|wav-channel-layout|progress-window\n");
        return 2;
    }
    std::printf ("reached: %s\n", name);
    return 0;
}
