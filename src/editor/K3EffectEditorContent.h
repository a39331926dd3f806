#pragma once

#include "editor/EffectEditorContent.h"

// The device layer of the block editor: which parameter the type drop-down
// shows and which selects the layout's variant, by block type and firmware,
// and the Amp block's first tab title.
class K3EffectEditorContent : public EffectEditorContent
{
public:
    explicit K3EffectEditorContent (MainAppWindow* mainWindow);
    ~K3EffectEditorContent() override;

    void selectBlock (uint16_t effectId, bool requestNow) override;
    void getPageTabName (const EffectPage& page, juce::String& out) const override;

    // The type drop-down's parameter for a block type whose selector
    // parameter is selector (-1: none), on the given firmware and model;
    // 0xFFFF for none.
    static uint16_t typeParamFor (int blockType, int selector, uint32_t major, uint32_t minor, uint8_t model) noexcept;

    // Effect ids whose blocks are asked for again after the next replies.
    const juce::Array<int16_t>& getPendingRefreshIds() const noexcept { return pendingRefreshIds; }

protected:
    juce::Array<int16_t> pendingRefreshIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3EffectEditorContent)
};
