// The commands the routing grid's gestures invoke: a row or column move
// from a selector drag, the bypass of the double-clicked block, the block
// information labels and the grid's keyboard focus.
#include "app/Tier3CommandTarget.h"

#include "app/MainContentComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "grid/ControlUnitContent.h"
#include "grid/GridUnitContent.h"
#include "model/EffectIdentifiers.h"

bool Tier3CommandTarget::moveGridBlocks (int packedCommandId)
{
    if (deviceManager == nullptr)
        return false;
    const auto packed = (uint32_t) packedCommandId;
    const int position = (int) ((packed >> 16) & 0xff);
    const int distance = (int) ((packed >> 24) & 0xf);
    const int kind = (int) ((packed >> 28) & 0xf);
    return deviceManager->queueMoveBlock (position, kind, distance);
}

void Tier3CommandTarget::setBypass (int state, bool allScenes)
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    if (deviceManager == nullptr || grid == nullptr)
        return;
    const auto blockId = grid->getSelectedEffectId();
    if (blockId != 0 && isBypassableEffect (blockId, (uint8_t) deviceManager->getModelId()))
        deviceManager->queueBypassBlock (blockId, state, allScenes);
}

void Tier3CommandTarget::toggleBlockInformation()
{
    if (auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr)
        grid->setBlockInfoMode (! grid->isBlockInfoMode());
}

void Tier3CommandTarget::moveFocusToGrid()
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    if (grid == nullptr || mainContent->getOpenDialog() != nullptr)
        return;
    // A field of the strip being edited would keep the keys the grid wants.
    if (auto* strip = mainContent->getControlStrip())
        strip->closeEditors();
    grid->setGridFocusMode (true);
}
