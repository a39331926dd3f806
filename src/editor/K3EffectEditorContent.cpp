#include "editor/K3EffectEditorContent.h"

#include "base/GlobalConfiguration.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectPage.h"
#include "model/K3EffectLayoutManager.h"

namespace
{
constexpr uint8_t tarqonModel = 16;

bool atLeast (uint32_t major, uint32_t minor, uint32_t wantMajor, uint32_t wantMinor) noexcept
{
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}
} // namespace

K3EffectEditorContent::K3EffectEditorContent (PanelHost* mainWindow) : EffectEditorContent (mainWindow) {}

K3EffectEditorContent::~K3EffectEditorContent()
{
    pendingRefreshIds.clear();
}

uint16_t K3EffectEditorContent::typeParamFor (int type, int selector, uint32_t major, uint32_t minor,
                                              uint8_t model) noexcept
{
    if (selector == -1)
        return noParam;

    switch (type)
    {
        case BlockType::cab:
            return model == tarqonModel && major >= 22 ? (uint16_t) selector : noParam;
        case BlockType::multiDelay:
            return atLeast (major, minor, 17, 1) ? (uint16_t) 114 : (uint16_t) selector;
        case BlockType::plexDelay:
            return atLeast (major, minor, 17, 1) ? (uint16_t) 90 : (uint16_t) selector;
        case BlockType::megaTap:
            return atLeast (major, minor, 17, 1) ? (uint16_t) selector : noParam;
        case BlockType::gateExpander:
            return atLeast (major, minor, 12, 0) ? (uint16_t) selector : noParam;
        default:
            return (uint16_t) selector;
    }
}

void K3EffectEditorContent::selectBlock (uint16_t fxId, bool requestNow)
{
    const auto firmware = readFirmware();

    if (fxId == effectId)
    {
        if (fxId != 0 && requestNow)
            requestBlockUpdates();
        repaint();
        return;
    }

    // A value being typed goes to the block it was typed for.
    commitOpenValueEditors();

    effectId = fxId;
    blockType = getBlockTypeOfEffect (fxId);
    typeParamId = noParam;
    variantParamId = noParam;
    channel = -1;
    layout = layoutManager != nullptr ? layoutManager->findLayoutForType (blockType) : nullptr;

    if (fxId != 0 && ! isShuntId (fxId))
    {
        const auto* info = getBlockTypeInfo (blockType);
        const int selector = info != nullptr ? info->variantParam : -1;
        if (selector != -1)
        {
            variantParamId = (uint16_t) selector;
            typeParamId = typeParamFor (blockType, selector, firmware.major, firmware.minor, firmware.model);
        }
    }
    collectVariantControllingParams();

    getUndoManager().clearUndoHistory();
    // The cabinet picker showed the previous block's bank and slot.
    endCabPicker();

    showBlock (fxId);
    fillLibraryDropdown();
    hidePageTabs();
    closeOpenPopups();
    pageDrawn = false;
    variant = nullptr;
    page = nullptr;
    builtPage = nullptr;

    if (fxId != 0)
    {
        updateChannelButtons();
        selectVariant();
        if (blockType == BlockType::cab && configuration != nullptr && configuration->refreshScratchpads
            && deviceManager != nullptr)
            deviceManager->queueRefreshCabinetNames (true);
        if (requestNow)
            requestBlockUpdates();
    }
    else
    {
        updateChannelButtons();
    }

    repaint();
}

void K3EffectEditorContent::getPageTabName (const EffectPage& tabPage, juce::String& out) const
{
    EffectEditorContent::getPageTabName (tabPage, out);
    const auto firmware = readFirmware();
    if (blockType == BlockType::amp && tabPage.pageNumber == 0 && atLeast (firmware.major, firmware.minor, 19, 2))
        out = "Tone";
}
