#pragma once

#include "modelsvc/client/ServiceRecords.h"

#include <cstddef>
#include <optional>
#include <vector>

// Readers of the model service's JSON replies (simdjson; JUCE's JSON reader
// never sees outside text).
//
// Each reader takes one reply body and gives its record, or nothing when the
// body is not JSON, is larger than maxJsonBytes, nests deeper than
// maxJsonDepth, or is not of the reply's shape (an object, or for tone lists
// an object or an array). Inside a reply every field is optional: a missing,
// null or wrong-typed field leaves the record's default; elements of a list
// that are not objects are skipped.
namespace t3k::replies
{
constexpr size_t maxJsonBytes = 16 * 1024 * 1024;
constexpr int maxJsonDepth = 64;

std::optional<User> readUser (const void* data, size_t size);
std::optional<Tone> readTone (const void* data, size_t size);
std::optional<ToneDownload> readToneDownload (const void* data, size_t size);
std::optional<Page<Tone>> readTonePage (const void* data, size_t size);
std::optional<Page<Model>> readModelPage (const void* data, size_t size);
std::optional<Page<Taxonomy>> readTaxonomyPage (const void* data, size_t size);
std::optional<Page<PublicUser>> readPublicUserPage (const void* data, size_t size);
// The tones of {"data": [...]} or of a bare array.
std::optional<std::vector<Tone>> readToneList (const void* data, size_t size);

// The "message" text of an error reply; empty when there is none.
juce::String readErrorMessage (const void* data, size_t size);

// The whole reply as a var, built by our own walker (objects become
// DynamicObjects, arrays var arrays, integers int64, other numbers doubles);
// a void var when the body is not JSON or exceeds the caps.
juce::var readAsVar (const void* data, size_t size);
}
