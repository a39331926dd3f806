// The block editor's commands of the command target.
#include "app/Tier3CommandTarget.h"

#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "editor/K3EffectEditorContent.h"

void Tier3CommandTarget::stepEditorPage (bool forward)
{
    auto* content = mainWindow != nullptr ? mainWindow->getContent() : nullptr;
    if (auto* editor = content != nullptr ? content->getEffectEditor() : nullptr)
        editor->stepPage (forward);
}
