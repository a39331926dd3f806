#include "modelsvc/client/PreviewPlayer.h"

namespace t3k::audio
{
PreviewPlayer& PreviewPlayer::getInstance()
{
    // Left to the end of the process: the rows may outlive any owner.
    static PreviewPlayer* const instance = new PreviewPlayer();
    return *instance;
}

void PreviewPlayer::play (const juce::String& modelKey, ChainLoader chainLoader)
{
    requestedKey = modelKey;
    statusText = unavailableText;
    statusKey = modelKey;
    chainLoader = nullptr;
    sendChangeMessage();
}

void PreviewPlayer::stop()
{
    currentKey.clear();
    loadingKey.clear();
    playing = false;
    progress = 0.0;
    positionSeconds = 0.0;
    sendChangeMessage();
}
}
