#include "grid/QuickBuildPanel.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "controls/K3BlockComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "platform/ProgramClock.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/ResizableChildren.h"

namespace
{
constexpr int firstListedId = 37;   // Input 1
constexpr int lastListedId = 209;   // NAM Player 4
constexpr int buttonRadioGroup = 2;
const juce::Rectangle<int> panelBounds { 0, 522, 1280, 410 };
}

QuickBuildPanel::Services QuickBuildPanel::getApplicationServices()
{
    Services s;
    if (auto* services = ServiceRegistry::getInstance())
    {
        s.deviceManager = services->getDeviceManager();
        s.settings = services->getConfiguration();
        s.imageDepot = services->getImageDepot();
        s.skin = services->getSkinManager();
    }
    return s;
}

QuickBuildPanel::QuickBuildPanel (const Services& servicesIn, PanelHost* windowIn)
    : services (servicesIn), window (windowIn)
{
    setName ("QuickBuildPanel");
    buildFromSkin();
    setBounds (panelBounds);
    setSkinBounds (panelBounds.getX(), panelBounds.getY(), panelBounds.getWidth(), panelBounds.getHeight());
    createBlockButtons();
}

QuickBuildPanel::~QuickBuildPanel() = default;

//==============================================================================
void QuickBuildPanel::buildFromSkin()
{
    auto* root = services.skin != nullptr ? services.skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("QuickBuildPanel") : nullptr;
    if (section == nullptr)
        return;

    if (auto* grid = section->getChildByName ("Grid"))
    {
        blockSpacingX = getSkinInt (*grid, "blockSpacingX");
        blockSpacingY = getSkinInt (*grid, "blockSpacingY");
    }

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "fieldGrid")
        {
            readBoxProperties (widget, fieldGrid);
        }
        else if (name == "gridBlock")
        {
            firstCell = parseSkinRectangleInt (widget->getStringAttribute ("bounds"));
        }
        else if (name == "blockProperty")
        {
            readBlockProperties (services.skin, widget, blockProperties);
        }
        else if (name == "labelTitle" || name == "labelDescription")
        {
            LabelProperties record;
            readLabelProperties (services.skin, widget, record);
            auto label = createQVLLabel (record);
            if (label == nullptr)
                continue;
            label->setName (name);
            label->setEditable (false, false);
            label->setInterceptsMouseClicks (false, false);
            label->fitWidthToText();
            addAndMakeVisible (*label);
            (name == "labelTitle" ? titleLabel : descriptionLabel) = std::move (label);
        }
    }
}

void QuickBuildPanel::createBlockButtons()
{
    for (int row = 0; row < numRows; ++row)
    {
        for (int column = 0; column < numColumns; ++column)
        {
            juce::Rectangle<int> bounds;
            getCellBounds (row, column, bounds);
            auto button = std::make_unique<K3BlockComponent> (row, column, bounds, services.imageDepot);
            button->setDeviceManager (services.deviceManager);
            button->setBlockProperties (blockProperties, blockProperties);
            button->setClickingTogglesState (true);
            button->setRadioGroupId (buttonRadioGroup);
            button->setTriggeredOnMouseDown (true);
            button->disableContextMenu();
            button->setDragDescription (dragDescription);
            addAndMakeVisible (*button);
            buttons[(size_t) (row * numColumns + column)] = std::move (button);
        }
    }
}

bool QuickBuildPanel::getCellBounds (int row, int column, juce::Rectangle<int>& out) const
{
    if (! juce::isPositiveAndBelow (row, numRows) || ! juce::isPositiveAndBelow (column, numColumns))
        return false;
    out = { column * blockSpacingX + firstCell.getX(), row * blockSpacingY + firstCell.getY(), firstCell.getWidth(),
            firstCell.getHeight() };
    return true;
}

K3BlockComponent* QuickBuildPanel::getButton (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numButtons) ? buttons[(size_t) index].get() : nullptr;
}

//==============================================================================
void QuickBuildPanel::collectBlocks()
{
    blocks.clear();
    if (services.deviceManager == nullptr)
        return;

    for (int id = firstListedId; id <= lastListedId; ++id)
    {
        if (! services.deviceManager->isEffectAvailable ((uint16_t) id))
            continue;
        BlockSortEntry entry;
        entry.effectId = id;
        getEffectInstanceName ((uint16_t) id, entry.name);
        const int at = findBlockSortPosition (blocks.data(), entry, (int) blocks.size());
        blocks.insert (blocks.begin() + at, entry);
    }
}

int QuickBuildPanel::instanceIndexOf (uint16_t effectId) noexcept
{
    const int type = getBlockTypeOfEffect (effectId);
    if (type < 1 || type > BlockType::last)
        return 0;
    const int first = getFirstEffectIdOfType (type);
    return first >= 0 ? (int) effectId - first : 0;
}

void QuickBuildPanel::refreshBlocks()
{
    collectBlocks();

    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = *buttons[(size_t) i];
        if (i < (int) blocks.size())
        {
            const auto id = (uint16_t) blocks[(size_t) i].effectId;
            GridCellState state;
            state.setEffectId (id);
            state.setInstanceIndex (instanceIndexOf (id));
            state.setGlobalBlock (-1);
            button.setBlockState (state);
            button.setEngaged (true, false);
            button.setLabelMode (1);
            button.setEnabled (true);
        }
        else
        {
            // A shorter list than last time (another unit): the buttons past
            // its end must not offer the blocks they showed before.
            button.setToggleState (false, juce::dontSendNotification);
            button.clearBlockState();
            button.setEnabled (false);
        }
    }

    setVisible (true);
    setWantsKeyboardFocus (true);
    if (isShowing())
        grabKeyboardFocus();
}

void QuickBuildPanel::hidePanel()
{
    setWantsKeyboardFocus (false);
    setVisible (false);
}

void QuickBuildPanel::refreshFromDevice()
{
    const auto now = ProgramClock::reading();
    if (! isVisible() || services.deviceManager == nullptr)
        return;

    const int interval = services.settings != nullptr ? services.settings->refreshIntervals[2] : 0;
    if (interval == 0 || (int64_t) ProgramClock::elapsed (lastCheck, now) <= (int64_t) interval)
        return;
    lastCheck = now;

    juce::Array<GridCell> grid;
    services.deviceManager->getGridBlocks (grid);
    const auto inGrid = [&grid] (uint16_t id) {
        for (const auto& cell : grid)
            if (cell.blockId == id)
                return true;
        return false;
    };

    for (auto& button : buttons)
    {
        const auto id = button->getEffectId();
        if (id == 0)
            continue;
        const bool available = ! inGrid (id) && services.deviceManager->canPlaceBlockInstance (id, grid);
        // Engaged stands for available: an unavailable block is drawn like a
        // bypassed one without the bypass mark (the state is never valid).
        button->setEngaged (available, false);
        button->setEnabled (available);
    }
}

//==============================================================================
void QuickBuildPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2a2a));
    paintBox (g, fieldGrid);
}

void QuickBuildPanel::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    // The buttons and labels are drawn inside the panel's transform.
    for (auto& button : buttons)
        passScaleToChild (*this, button.get());
    passScaleToChild (*this, titleLabel.get());
    passScaleToChild (*this, descriptionLabel.get());
}
