#include "controls/K3BlockComponent.h"
#include "controls/MenuCommandGuard.h"

#include "base/ServiceRegistry.h"
#include "widgets/PanelHost.h"
#include "device/engine/K3DeviceManager.h"
#include "library/BlockLibraryAccess.h"
#include "model/EffectIdentifiers.h"
#include "platform/UserPrompts.h"
#include "skin/ImageDepot.h"

#include <cstring>

namespace
{
// The block's short name: up to 8 characters, ended by a 0 byte; only
// printable ASCII is shown, other bytes come from the unit as they are.
juce::String readShortName (const GridCellState& s)
{
    const auto bytes = s.getShortName();
    juce::String name;
    for (size_t i = 0; i < bytes.size; ++i)
    {
        const auto c = bytes[i];
        if (c == 0)
            break;
        name += juce::String::charToString ((juce::juce_wchar) (c >= 0x20 && c < 0x7f ? c : '?'));
    }
    return name;
}
}

//==============================================================================
GlobalBlockLabel::GlobalBlockLabel (juce::Rectangle<int> bounds, const juce::Font& font, juce::Colour textColour,
                                    juce::Colour innerColour, juce::Colour outerColour)
    : juce::Label ("GlobalBlockLabel"), inner (innerColour), outer (outerColour)
{
    setBounds (bounds);
    setFont (font);
    setColour (juce::Label::textColourId, textColour);
    setJustificationType (juce::Justification::centredBottom);
    setInterceptsMouseClicks (false, false);
    setBorderSize ({});
}

void GlobalBlockLabel::paint (juce::Graphics& g)
{
    const float s = (float) std::min (getWidth(), getHeight());
    const float x0 = (float) getWidth() * 0.5f - s * 0.5f;
    g.setColour (outer);
    g.fillEllipse (x0, 0.0f, s, s);
    g.setColour (inner);
    const float innerSize = std::max (0.0f, s - 2.0f);
    g.fillEllipse (x0 + 1.0f, 1.0f, innerSize, innerSize);
    juce::Label::paint (g);
}

//==============================================================================
namespace
{
PanelCommands* panelCommands()
{
    auto* services = ServiceRegistry::getInstance();
    return services != nullptr ? services->getPanelCommands() : nullptr;
}
}

bool BlockCellActions::insertBlock (int effectId)
{
    if (auto* target = panelCommands())
        return target->insertBlock (effectId);
    return false;
}

void BlockCellActions::recallLibraryEntry (int entryId)
{
    if (auto* target = panelCommands())
        target->recallLibraryEntry (entryId);
}

juce::ApplicationCommandManager* BlockCellActions::getCommandManager()
{
    if (auto* target = panelCommands())
        return target->getCommandManager();
    return nullptr;
}

void BlockCellActions::appendLibraryItems (juce::PopupMenu& menu)
{
    auto* target = panelCommands();
    if (target == nullptr)
        return;
    auto library = target->buildLibraryMenu();
    auto insert = target->buildInsertMenu();
    if (library == nullptr && insert == nullptr)
        return;
    menu.addSeparator();
    if (library != nullptr)
        menu.addSubMenu ("Library", *library);
    if (insert != nullptr)
        menu.addSubMenu ("Insert", *insert);
}

BlockCellActions& BlockCellActions::getDefault()
{
    static BlockCellActions actions;
    return actions;
}

//==============================================================================
namespace
{
const MenuRecord contextMenuTable[] = {
    { kSubMenuBegin, "Edit", "", "", false, false },
    { 1200, "Cut Block", "", "", true, false },
    { 1201, "Copy Block", "", "", true, false },
    { 1202, "Paste Block", "", "", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1203, "Delete Block", "", "", true, false },
    { 1208, "Reset Current Channel", "", "", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1205, "Disconnect All", "", "", true, false },
    { kSubMenuEnd, "", "", "", false, false },
    { kSubMenuBegin, "Move", "", "", false, false },
    { 1210, "Move Entire Row Up", "", "", true, false },
    { 1211, "Move Entire Row Down", "", "", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1212, "Move Entire Column Left", "", "", true, false },
    { 1213, "Move Entire Column Right", "", "", true, false },
    { kSubMenuEnd, "", "", "", false, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1206, "Bypass/Engage", "", "", true, false },
    { kSubMenuBegin, "Channel", "", "", false, false },
    { 2408, "Channel A", "", "", true, false },
    { 2409, "Channel B", "", "", true, false },
    { 2410, "Channel C", "", "", true, false },
    { 2411, "Channel D", "", "", true, false },
    { 2412, "Channel E", "", "", true, false },
    { 2413, "Channel F", "", "", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1207, "Next Channel", "", "", true, false },
    { kSubMenuEnd, "", "", "", false, false },
    { kTableEnd, "", "", "", false, false },
};

bool isIoBlock (uint16_t id) noexcept
{
    return id >= 37 && id <= 45;
}
}

//==============================================================================
K3BlockComponent::K3BlockComponent (int rowIn, int columnIn, juce::Rectangle<int> bounds, ImageDepot* depot)
    : BlockComponent (rowIn, columnIn, bounds, depot),
      actions (&BlockCellActions::getDefault())
{
    if (auto* services = ServiceRegistry::getInstance())
    {
        deviceManager = services->getDeviceManager();
        blockLibrary = services->getBlockLibraryAccess();
    }
    engaged = true;
    updateAccessibleTitle();
}

K3BlockComponent::~K3BlockComponent() = default;

void K3BlockComponent::setActions (BlockCellActions* actionsIn) noexcept
{
    actions = actionsIn != nullptr ? actionsIn : &BlockCellActions::getDefault();
}

//==============================================================================
void K3BlockComponent::setBlockState (const GridCellState& newState)
{
    if (std::memcmp (newState.bytes.data(), state.bytes.data(), GridCellState::size) == 0)
        return;

    state = newState;
    const auto id = (uint16_t) (state.getEffectId() & 0xffff);
    setEffect (id);

    if (isShuntId (id))
    {
        setEngaged (true, stateValid);
        setChannel (0);
    }
    else
    {
        setEngaged (state.getBypassed() == 0, stateValid);
        setChannel (state.getChannel());
    }

    updateGlobalBlockLabel();
    updateAccessibleTitle();
    repaint();
}

void K3BlockComponent::clearBlockState()
{
    state = {};
    normalOverlay.reset();
    bypassedOverlay.reset();
    if (effectId != 0)
        setEffect (0);
    setEngaged (true, true);
    setChannel (0);
    updateGlobalBlockLabel();
    repaint();
}

void K3BlockComponent::setEffect (uint16_t id)
{
    if (id == effectId)
        return;

    normalOverlay.reset();
    bypassedOverlay.reset();
    if (imageDepot != nullptr)
    {
        if (auto* set = dynamic_cast<K3BLOCK_IMAGES*> (imageDepot->findImageSet (id)))
        {
            if (auto* overlay = set->getNormalOverlay())
                normalOverlay = overlay->createCopy();
            if (auto* overlay = set->getBypassedOverlay())
                bypassedOverlay = overlay->createCopy();
        }
    }
    effectId = id;
    updateAccessibleTitle();
    repaint();
}

void K3BlockComponent::setLabelMode (int mode)
{
    if (mode == labelMode)
        return;
    labelMode = mode;
    updateGlobalBlockLabel();
    repaint();
}

void K3BlockComponent::updateGlobalBlockLabel()
{
    const auto number = state.getGlobalBlock();
    const bool shown = labelMode == 0 && number > 0;
    if (label != nullptr)
    {
        label->setText (juce::String::formatted ("%d", number), juce::dontSendNotification);
        label->setVisible (shown);
    }
    setTooltip (shown ? globalBlockTooltip : "");
}

void K3BlockComponent::createGlobalBlockLabel (juce::Rectangle<int> bounds, const juce::Font& font,
                                               juce::Colour textColour, juce::Colour innerColour,
                                               juce::Colour outerColour)
{
    if (label != nullptr)
        removeChildComponent (label.get());
    label = std::make_unique<GlobalBlockLabel> (bounds, font, textColour, innerColour, outerColour);
    addAndMakeVisible (*label);
    updateGlobalBlockLabel();
}

//==============================================================================
const BlockProperties& K3BlockComponent::currentProperties() const noexcept
{
    return effectId != 0 ? effectProperties : emptyProperties;
}

bool K3BlockComponent::isEffectOrIoId() const noexcept
{
    return effectId != 0 && ! isShuntId (effectId);
}

void K3BlockComponent::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = currentProperties();
    const auto w = (float) getWidth(), h = (float) getHeight();

    const BlockProperties::Border* border = &p.normal;
    if (down || getToggleState() || rowColumnHighlight)
        border = &p.down;
    else if (highlighted || dragOver || targetMark)
        border = &p.over;
    else if (isShuntId (effectId))
        border = &p.bypassed;
    else if (engaged || effectId == 0)
        border = &p.normal;
    else
        border = &p.bypassed;

    g.setColour (p.fillColour);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, p.borderRadius);

    if (imageDepot != nullptr)
    {
        if (auto* set = imageDepot->findImageSet (effectId))
        {
            const auto& image = engaged ? set->normalBackground : set->bypassedBackground;
            if (image.isValid())
            {
                g.setOpacity (dimmed ? dimmedOpacity : normalOpacity);
                g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
                g.setOpacity (1.0f);
            }
        }
    }

    if (border->width > 0.0f)
    {
        const auto inset = border->width * 0.5f;
        g.setColour (border->colour);
        g.drawRoundedRectangle (inset, inset, std::max (0.0f, w - border->width), std::max (0.0f, h - border->width),
                                p.borderRadius, border->width);
    }

    if (showsInformation())
    {
        paintInformation (g, p);
        return;
    }

    const juce::Rectangle<float> area (0.0f, 0.0f, w, h);
    // The block's abbreviation sits in the middle of its overlay, where the
    // instance number's band (the upper half) reaches into it: with the
    // number shown, the abbreviation moves down by an eighth of the cell so
    // that each keeps its own row. The bypass mark stays where it is.
    const auto labelArea = showsInstanceNumber() ? area.translated (0.0f, h / 8.0f) : area;
    if (! engaged)
    {
        if (normalOverlay != nullptr)
            normalOverlay->drawWithin (g, labelArea, juce::RectanglePlacement::stretchToFit, 0.5f);
        if (stateValid && bypassedOverlay != nullptr)
            bypassedOverlay->drawWithin (g, area, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    else if (normalOverlay != nullptr)
    {
        normalOverlay->drawWithin (g, labelArea, juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    if (showsInstanceNumber())
        paintInstanceNumber (g, p);
}

bool K3BlockComponent::showsInformation() const noexcept
{
    return labelMode == 2 && ! isShuntId (effectId) && state.hasInformation();
}

bool K3BlockComponent::showsInstanceNumber() const noexcept
{
    return labelMode == 1 && isEffectOrIoId() && ! isIoBlock (effectId);
}

juce::StringArray K3BlockComponent::getLabelTexts() const
{
    if (showsInformation())
    {
        auto first = readShortName (state);
        if (effectId != 0 && ! isIoBlock (effectId))
            first << " " << (state.getInstanceIndex() + 1);

        juce::String second;
        if (state.getChannelCount() > 1)
            second << juce::String::charToString (
                (juce::juce_wchar) ('A' + state.getChannel()));
        const auto global = state.getGlobalBlock();
        if (global > 0)
            second << juce::String::formatted (" (G%d)", global);
        return { first, second };
    }
    if (showsInstanceNumber())
        return { juce::String (state.getInstanceIndex() + 1) };
    return {};
}

void K3BlockComponent::paintInformation (juce::Graphics& g, const BlockProperties& p)
{
    const auto bw = juce::roundToInt (p.normal.width);
    const auto w = getWidth(), h = getHeight();
    const auto texts = getLabelTexts();

    if (p.hasFont)
    {
        g.setFont (p.font);
        g.setColour (p.fontColour);
    }
    else
    {
        g.setColour (juce::Colours::white);
    }
    g.drawFittedText (texts[0], 0, 2 * bw, w, h / 2 - bw, juce::Justification::centred, 1);
    if (texts[1].isNotEmpty())
        g.drawFittedText (texts[1], 0, h / 2, w, h / 2 - bw, juce::Justification::centred, 1);
}

void K3BlockComponent::paintInstanceNumber (juce::Graphics& g, const BlockProperties& p)
{
    const auto m = juce::roundToInt (p.getLargestBorderWidth());
    auto colour = juce::Colours::white;
    if (p.hasFont)
    {
        g.setFont (p.font);
        colour = p.fontColour;
    }
    if (! engaged)
        colour = colour.withAlpha ((juce::uint8) 0x7a);
    g.setColour (colour);
    g.drawFittedText (getLabelTexts()[0], 0, 2 * m, getWidth(), getHeight() / 2 - m, juce::Justification::centred, 1);
}

//==============================================================================
void K3BlockComponent::mouseUp (const juce::MouseEvent& event)
{
    BlockComponent::mouseUp (event);
    if (dragCursorState != 0)
        setMouseCursor (juce::MouseCursor::NormalCursor);
    dragCursorState = 0;
}

void K3BlockComponent::onDragStart()
{
    if (listener != nullptr)
        listener->setDragHoverEffectId (0);
}

void K3BlockComponent::onDragEnter (const SourceDetails&)
{
    if (listener != nullptr)
        listener->setDragHoverEffectId (effectId);
}

void K3BlockComponent::onDragExit (const SourceDetails&)
{
    if (listener != nullptr)
        listener->setDragHoverEffectId (0);
}

void K3BlockComponent::updateDragCursor()
{
    const auto hover = listener != nullptr ? listener->getDragHoverEffectId() : (uint16_t) 0;
    const bool move = hover == 0 || juce::ModifierKeys::currentModifiers.isCtrlDown();
    const int wanted = move ? 1 : 3;
    if (wanted == dragCursorState)
        return;
    dragCursorState = wanted;
    if (imageDepot != nullptr)
        if (auto* cursor = imageDepot->getCursor (move ? ImageDepot::Cursor::move : ImageDepot::Cursor::swap))
            setMouseCursor (*cursor);
}

bool K3BlockComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return ! isFromThisCell (details) && acceptsDescription (details.description.toString());
}

void K3BlockComponent::setDragOverMark (bool on)
{
    setFlagAndRepaint (*this, dragOver, on);
}

void K3BlockComponent::itemDropped (const SourceDetails& details)
{
    if (isFromThisCell (details))
        return;

    const auto description = details.description.toString();
    if (description == "Grid Block")
        dropGridBlock (details);
    else if (description == "Quick Block")
    {
        if (auto* source = dynamic_cast<BlockComponent*> (details.sourceComponent.get()))
        {
            if (listener != nullptr)
                listener->selectCell (row, column, false);
            actions->insertBlock (source->getEffectId());
        }
    }

    dragOver = false;
    repaint();
}

void K3BlockComponent::dropGridBlock (const SourceDetails& details)
{
    auto* source = dynamic_cast<BlockComponent*> (details.sourceComponent.get());
    if (source == nullptr)
        return;

    const auto from = source->getCellPosition();
    const int rs = from.row, cs = from.column;
    const bool inGrid = juce::isPositiveAndBelow (rs, 6) && juce::isPositiveAndBelow (cs, 14);
    const int g = inGrid ? rs + cs * 6 : 255;
    const int m = row + column * 6;
    const int d = source->getEffectId();
    const auto hover = listener != nullptr ? listener->getDragHoverEffectId() : (uint16_t) 0;
    const bool ctrl = juce::ModifierKeys::currentModifiers.isCtrlDown();

    if (hover == 0 || ctrl)
    {
        if (deviceManager != nullptr)
        {
            if (effectId != 0)
                deviceManager->queueSwapBlocks (d, g, m, 1);
            else if (row == rs)
                deviceManager->queueMoveBlock (g, column >= cs ? 1 : 0, std::abs (column - cs));
            else if (column == cs)
                deviceManager->queueMoveBlock (g, row >= rs ? 3 : 2, std::abs (row - rs));
            else
                deviceManager->queueSwapBlocks (d, g, m, 1);
        }
        if (listener != nullptr)
            listener->selectCell (row, column, true);
    }
    else if (deviceManager != nullptr)
    {
        deviceManager->queueSwapBlocks (d, g, m, 0);
    }
}

//==============================================================================
bool K3BlockComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && stateValid && blockLibrary != nullptr;
}

void K3BlockComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    setDragOverMark (true);
}

void K3BlockComponent::fileDragMove (const juce::StringArray&, int, int)
{
    setDragOverMark (true);
}

void K3BlockComponent::fileDragExit (const juce::StringArray&)
{
    setDragOverMark (false);
}

void K3BlockComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // A path from outside must be a whole path: JUCE would take a relative
    // one against the working folder.
    if (files.size() == 1 && blockLibrary != nullptr && juce::File::isAbsolutePath (files[0]))
    {
        int result = 0;
        juce::String text;
        const auto entryId = blockLibrary->readBlockFile (juce::File (files[0]), result, text);
        if (result != 0)
        {
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, blockFileBoxTitle, text);
        }
        else
        {
            if (auto* entry = blockLibrary->findByEntryId (entryId))
            {
                if (listener != nullptr)
                {
                    if (entry->blockType == BlockType::controllers)
                        listener->selectBlock ((uint16_t) getFirstEffectIdOfType (BlockType::controllers), false);
                    else
                        listener->selectCell (row, column, false);
                }
            }
            actions->recallLibraryEntry (entryId);
        }
    }
    dragOver = false;
    repaint();
}

//==============================================================================
const MenuRecord* K3BlockComponent::getContextMenuTable() noexcept
{
    return contextMenuTable;
}

std::unique_ptr<juce::PopupMenu> K3BlockComponent::buildContextMenu()
{
    auto menu = std::make_unique<juce::PopupMenu>();
    buildMenuFromTable (menu.get(), contextMenuTable, actions->getCommandManager(), {});
    actions->appendLibraryItems (*menu);
    return menu;
}

void K3BlockComponent::showContextMenu()
{
    if (! isEnabled() || getParentComponent() == nullptr || ! getParentComponent()->isShowing())
        return;

    const auto menu = buildContextMenu();
    // The menu acts on this cell's block: its cut, copy, delete, moves and
    // inserts on the block in the preset shown now, its bypass on the block
    // in the scene shown now, its channel and library items on the channel
    // the block plays in that scene. A choice whose place is gone (another
    // preset, another scene, for the channel items another channel, or the
    // cell holds another block) is dropped and the user told.
    const auto openedFor = getEffectId();
    const PromptPlace place (applicationDeviceManager(), BoundPrompt::gridCellMenu, PlaceWidth::connection, openedFor);
    juce::Component::SafePointer<K3BlockComponent> safeThis (this);
    const auto sameBlock = [safeThis, openedFor] { return safeThis != nullptr && safeThis->getEffectId() == openedFor; };
    MenuCommandGuard::holdPlace (place, PlaceWidth::channel, sameBlock);
    const auto result = UserPrompts::get().showMenu (*menu, juce::PopupMenu::Options().withTargetComponent (this));
    MenuCommandGuard::releaseAfterPostedCommands();
    if (result == 0 || ! MenuCommandGuard::allowsCommand (result & 0xffff))
        return;
    const int command = result & 0xffff;
    const int argument = (int) (((uint32_t) result >> 16) & 0xffff);
    if (command == 2000)
        actions->insertBlock (argument);
    else if (command == 2002)
        actions->recallLibraryEntry (argument);
}
