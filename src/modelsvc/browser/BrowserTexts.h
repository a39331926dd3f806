#pragma once

#include "modelsvc/client/ServiceRecords.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

// The browser's texts made from the service's records: dates and ages,
// grouped numbers, and the optional metadata keys of tones and models.
namespace t3b
{
// Milliseconds since 1970 of a date ("2024-03-05", read as midnight UTC) or
// a date and time ("2024-03-05T10:20:30.5Z", "... 10:20+02:00"; without a
// zone the time is UTC); 0 for text under 10 characters or anything else.
int64_t parseIsoDate (const juce::String& text);

// How long ago the tone was published: "today", "3d", "2w", "5mo", "1y";
// empty when its date cannot be read. The clock is the program clock's wall
// clock.
juce::String ageText (const t3k::Tone& tone);

// The first 10 characters of the tone's published date, or empty.
juce::String dateText (const t3k::Tone& tone);

// "-1,234,567": groups of three digits from the right.
juce::String formatThousands (int64_t value);

// The first of the keys the object holds with a value that is neither void
// nor an empty text; a void var when there is none or the root is not an
// object.
juce::var jsonField (const juce::var& object, std::initializer_list<const char*> keys);

// Optional metadata of a model's record (-1, -1.0, empty or unknown when
// absent).
double esrLite (const t3k::Model& model);
double esrFull (const t3k::Model& model);
juce::String trainingLogUrl (const t3k::Model& model);
std::optional<bool> isCalibrated (const t3k::Model& model);
int trainingEpochs (const t3k::Model& model);
juce::String captureType (const t3k::Model& model);

// Optional metadata of a tone's record.
juce::String videoUrl (const t3k::Tone& tone);
int capturesCount (const t3k::Tone& tone);
}
