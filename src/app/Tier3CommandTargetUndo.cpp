// Undo and redo: the commands step the history of the editing panel that
// holds the keyboard focus.
#include "app/Tier3CommandTarget.h"

#include "app/MainContentComponent.h"
#include "widgets/UndoManagerClient.h"

void Tier3CommandTarget::undoOrRedo (bool redo)
{
    auto* client = mainContent != nullptr ? mainContent->getFocusedUndoClient() : nullptr;
    if (client == nullptr)
        return;
    if (redo)
        client->getUndoManager().redo();
    else
        client->getUndoManager().undo();
}
