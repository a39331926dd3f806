#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::JUCEApplicationBase* createNoApplication() { return nullptr; }
}

int main (int argc, char** argv)
{
    // JUCE installs its X error handlers (which log and go on, instead of the
    // default handler that ends the process) only in a standalone program.
    // Benchmarks that open real windows count as one; the factory itself is
    // never called.
    juce::JUCEApplicationBase::createInstance = &createNoApplication;

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
