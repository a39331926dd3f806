#pragma once

#include <juce_events/juce_events.h>

#include "modelsvc/client/ServiceRecords.h"

#include <functional>

namespace t3k::audio
{
// What a preview would play; this build has no previews, so it holds nothing.
struct PreviewChain
{
};

// The model preview player of the model rows. This build plays no previews:
// every request is answered with a fixed status text. The rows listen to the
// process-wide instance for their whole life and read its state fields.
class PreviewPlayer : public juce::ChangeBroadcaster
{
public:
    using ChainCallback = std::function<void (const Result<PreviewChain>&)>;
    using ChainLoader = std::function<void (ChainCallback)>;

    static constexpr const char* unavailableText = "Previews are not available in this build.";

    // The process-wide player, made on first use and kept until the process
    // ends. Message thread only.
    static PreviewPlayer& getInstance();
    // The process-wide player when one was made, else nullptr; makes none.
    static PreviewPlayer* findInstance() noexcept;

    // Records the key as the requested one and sets the status text to
    // unavailableText for that key; the chain loader is dropped without
    // being called. The change message goes out asynchronously.
    void play (const juce::String& modelKey, ChainLoader chainLoader);
    // Ends the current preview: empties the current and loading keys, sets
    // the position and the progress to 0, and sends a change message.
    void stop();

    juce::String requestedKey;
    juce::String currentKey;     // the model loaded in the player
    juce::String loadingKey;
    juce::String statusText;
    juce::String statusKey;      // the key the status text belongs to
    bool playing = false;
    double progress = 0.0;       // 0 to 1
    double positionSeconds = 0.0;
};
}
