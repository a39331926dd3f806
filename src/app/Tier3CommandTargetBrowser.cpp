// The memory manager's Browser commands: the browser pane's operations on
// the manager, its audition help and scratchpads, and the IR import
// settings; and the Browser menu built from their tables.
#include "app/Tier3CommandTarget.h"

#include "app/CommandTables.h"
#include "app/MainContentComponent.h"
#include "base/GlobalConfiguration.h"
#include "manager/TarqonManageDialog.h"

std::unique_ptr<juce::PopupMenu> Tier3CommandTarget::buildBrowserMenu (bool cabTable)
{
    return createMenuFromTable (cabTable ? cabBrowserMenuTable : presetBrowserMenuTable, getCommandManager(), {});
}

void Tier3CommandTarget::performBrowserCommand (int command)
{
    auto* manager = mainContent != nullptr ? mainContent->getManageDialog() : nullptr;
    if (manager == nullptr)
        return;
    const bool visible = manager->isVisible();

    switch (command)
    {
        case 2200: if (visible) manager->toggleBrowserPane(); break;
        case 2201: manager->openBrowserFolder ({}); break;
        case 2202: manager->browseForBrowserFiles(); break;
        case 2203: manager->saveBrowserSelectionAsSysEx(); break;
        case 2224: manager->revealBrowserSelection(); break;

        case 2211:
            if (visible)
                manager->setBrowserFilterMode (manager->getBrowserFilterMode() == 1 ? 0 : 1);
            break;
        case 2207: if (visible) manager->markBrowserFavorites (1); break;
        case 2208: if (visible) manager->markBrowserFavorites (0); break;
        case 2209: if (visible) manager->markBrowserFavorites (2); break;
        case 2210: if (visible) manager->clearBrowserFavorites(); break;

        case 2204: if (visible) manager->selectBrowserItems (1); break;
        case 2205: if (visible) manager->selectBrowserItems (0); break;
        case 2206: if (visible) manager->selectBrowserItems (-1); break;
        case 2216: if (visible) manager->resetBrowser (true); break;
        case 2215: if (visible) manager->resetBrowser (false); break;

        case 2221: manager->sortBrowser (1); break;
        case 2222: manager->sortBrowser (2); break;
        case 2230: manager->sortBrowser (3); break;
        case 2231: manager->sortBrowser (4); break;

        case 2212:
            // On only from off, and only where the tab can audition.
            if (visible)
                manager->setAutoAudition (! manager->getAutoAudition());
            break;

        case 2214: manager->showAuditionHelp(); break;

        case 2217: case 2218: case 2219: case 2220:
            manager->setAuditionScratchpad (command - 2217);
            break;
        case 2497: case 2498: case 2499: case 2500: case 2501: case 2502:
        case 2503: case 2504: case 2505: case 2506: case 2507: case 2508:
            manager->setAuditionScratchpad (command - 2493);
            break;

        // The IR import options are settings; the manager reads them when it
        // converts files.
        case 2225: case 2226: case 2227:
            if (configuration != nullptr)
                configuration->irProcessingMode = command - 2224;
            break;
        case 2228: case 2229:
            if (configuration != nullptr)
                configuration->irOutputFormat = command - 2227;
            break;
        case 2232: case 2233: case 2234:
            if (configuration != nullptr)
                configuration->wavImportFormat = command - 2231;
            break;

        default:
            break;
    }
}
