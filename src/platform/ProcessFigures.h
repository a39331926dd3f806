#pragma once

#include <juce_core/juce_core.h>

// Figures of the running process, for start-up and memory measurements.
namespace ProcessFigures
{
// Milliseconds since the process was started (by the system's record of its
// start, so program loading is included); -1 when unknown.
double getMillisecondsSinceStart();

// The resident memory in KiB; -1 when unknown.
juce::int64 getResidentKiB();

// One line with both figures: "<event> ms=<milliseconds> rss_kib=<KiB>".
juce::String describe (const juce::String& event);
}
