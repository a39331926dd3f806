#include "modelsvc/client/PreviewPlayer.h"

#include <atomic>

namespace t3k::audio
{
namespace
{
std::atomic<PreviewPlayer*> madePlayer { nullptr };
}

PreviewPlayer& PreviewPlayer::getInstance()
{
    // Left to the end of the process: the rows may outlive any owner.
    static PreviewPlayer* const instance = [] {
        auto* p = new PreviewPlayer();
        madePlayer = p;
        return p;
    }();
    return *instance;
}

PreviewPlayer* PreviewPlayer::findInstance() noexcept
{
    return madePlayer.load();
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
