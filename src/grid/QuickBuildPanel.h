#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/BlockSortPosition.h"
#include "grid/BlockProperties.h"
#include "widgets/BoxProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ImageDepot;
class K3BlockComponent;
class K3GlobalConfiguration;
class PanelHost;
class QVLLabelComponent;
class SkinManager;
class Tier3DeviceManager;

// Quick build: below the routing grid, in place of the block editor (0, 522,
// 1280 x 410), one button for every block instance the connected unit
// offers, inputs and outputs first by id, the others by name. The user builds
// a preset by dragging buttons onto empty grid cells ("Quick Block" drags,
// which the grid's cells insert). While the panel shows, each check greys out
// and disables the blocks the preset cannot take any more: those already in
// it and those the unit refuses beside the blocks present.
//
// The main content makes it once, hidden; command 2405 "Quick Build" shows
// it (refreshBlocks) and hides it. Its look is the skin element
// "QuickBuildPanel". Message thread only.
class QuickBuildPanel : public juce::Component,
                        public QVLResizableComponent
{
public:
    static constexpr int numRows = 6;
    static constexpr int numColumns = 18;
    static constexpr int numButtons = numRows * numColumns;
    static constexpr const char* dragDescription = "Quick Block";

    // What the panel works with; each may be null.
    struct Services
    {
        Tier3DeviceManager* deviceManager = nullptr;
        K3GlobalConfiguration* settings = nullptr;
        ImageDepot* imageDepot = nullptr;
        const SkinManager* skin = nullptr;
    };
    // The services of the application's container.
    static Services getApplicationServices();

    explicit QuickBuildPanel (const Services& services, PanelHost* window = nullptr);
    ~QuickBuildPanel() override;

    // Fills the buttons from the unit's block list, in order; the buttons
    // beyond the list are emptied and disabled. Then shows the panel with the
    // keyboard focus.
    void refreshBlocks();
    // Gives up the keyboard focus and hides the panel.
    void hidePanel();
    // One tick of the main window while connected: at the r x 100 ms refresh
    // interval (never while it is 0), the availability of every filled
    // button follows the preset.
    void refreshFromDevice();

    // The block list anew: every effect id 37..209 that the unit offers,
    // with its name, kept sorted by findBlockSortPosition.
    void collectBlocks();
    const std::vector<BlockSortEntry>& getBlockList() const noexcept { return blocks; }

    // The instance index a button's record carries: the id's position
    // within its block type (Amp 2 is 1; a shunt counts from 1024); 0 for
    // an id whose type is unknown.
    static int instanceIndexOf (uint16_t effectId) noexcept;

    // The bounds of the button at row 0..5, column 0..17; false outside.
    bool getCellBounds (int row, int column, juce::Rectangle<int>& out) const;

    // Buttons row by row (null outside 0..107), and the two labels.
    K3BlockComponent* getButton (int index) const noexcept;
    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    QVLLabelComponent* getDescriptionLabel() const noexcept { return descriptionLabel.get(); }
    juce::Point<int> getSpacing() const noexcept { return { blockSpacingX, blockSpacingY }; }
    juce::Rectangle<int> getFirstCellBounds() const noexcept { return firstCell; }
    const BoxProperties& getFieldBox() const noexcept { return fieldGrid; }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void applyScale (bool applyTransform) override;

private:
    void buildFromSkin();
    void createBlockButtons();

    Services services;
    PanelHost* window = nullptr;
    uint32_t lastCheck = 0;
    int blockSpacingX = 0;
    int blockSpacingY = 0;
    juce::Rectangle<int> firstCell;
    std::vector<BlockSortEntry> blocks;
    BlockProperties blockProperties;
    BoxProperties fieldGrid;
    std::array<std::unique_ptr<K3BlockComponent>, numButtons> buttons;
    std::unique_ptr<QVLLabelComponent> titleLabel;
    std::unique_ptr<QVLLabelComponent> descriptionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickBuildPanel)
};
