#pragma once

// The moves of the unit that the prompt walks make while a prompt is open,
// shared by the block editor's walks, the panels' walks and the named walks
// of other files. The check of the walks
// (BoundPromptWalks.EveryBoundPromptIsWalkedUnderEveryMove) crosses every
// bound prompt with every move marked crossed here: a move added to this
// list must be walked (or its exemption written) for every prompt.

#include "controls/BoundPrompts.h"

#include <cstddef>
#include <optional>

namespace testsupport
{
enum class Move
{
    preset,           // to a preset without the block the prompt is about
    presetCopy,       // to another preset holding the same blocks
    scene,            // to another scene, the block on another channel there
    channel,          // the block switched to another channel at the unit, the scene kept
    layout,           // the player chooses another foot-controller layout at the unit
    unplug,           // the unit goes away
    replug,           // the unit goes away and is plugged in again: another connection
    sceneSameChannel  // to another scene that keeps the block on its channel
};

struct MoveEntry
{
    Move move;
    const char* key;
    // Whether every prompt needs a row (or a written exemption) under it.
    // The one move not crossed is the twin of a crossed one whose place
    // holds: its rows show an answer going through, beside the scene rows.
    bool crossed;
};

inline constexpr MoveEntry promptMoves[] = {
    { Move::preset, "preset", true },
    { Move::presetCopy, "presetCopy", true },
    { Move::scene, "scene", true },
    { Move::channel, "channel", true },
    { Move::layout, "layout", true },
    { Move::unplug, "unplug", true },
    { Move::replug, "replug", true },
    { Move::sceneSameChannel, "sceneSameChannel", false },
};

inline constexpr std::size_t promptMoveCount = sizeof (promptMoves) / sizeof (promptMoves[0]);

constexpr bool promptMovesInOrder()
{
    for (std::size_t i = 0; i < promptMoveCount; ++i)
        if (static_cast<std::size_t> (promptMoves[i].move) != i)
            return false;
    return promptMoveCount == static_cast<std::size_t> (Move::sceneSameChannel) + 1;
}
static_assert (promptMovesInOrder(), "promptMoves lists every Move once, in the enumeration's order");

constexpr const MoveEntry& entryOf (Move move)
{
    return promptMoves[static_cast<std::size_t> (move)];
}

// One row of a walk: the prompt left open, and the move made under it (none
// for a row whose happening is not a move of the unit: another block chosen,
// a library load, the unit's set list changed...).
struct PromptWalkRow
{
    BoundPrompt prompt;
    std::optional<Move> move;
};
} // namespace testsupport
