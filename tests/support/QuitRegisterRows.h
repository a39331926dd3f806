#pragma once

// The quit's cases for each kind of write of its register
// (MainAppWindow::runningWriteKinds): each file of quit cases gives the
// cases it holds, by kind and by answer, so that the check of the register
// (QuitRegister.EveryKindOfTheRegisterHasATableRow) sees every case wherever
// it is.

#include "app/MainAppWindow.h"

#include <vector>

namespace testsupport
{
// One case that starts a write of the kind against the simulated unit, asks
// to quit and gives the answer: Keep Running (named by the question, still
// running after it, completed on the unit) or Stop and Quit (stopped, its
// own text logged). The case's full name is "Suite.Case".
struct QuitRegisterRow
{
    MainAppWindow::RunningWriteKind kind;
    bool stopAndQuit;
    const char* testName;
};

// Whether the quit's register holds a write of that kind under that name
// now: the cases check it as they start each write.
inline bool registerHolds (const MainAppWindow& window, MainAppWindow::RunningWriteKind kind, const juce::String& name)
{
    for (const auto& write : window.findRunningWrites())
        if (write.kind == kind && write.name == name)
            return true;
    return false;
}

// The operations of the engine's table marked as writing (tests/app/QuitTest.cpp).
std::vector<QuitRegisterRow> engineQuitRows();
// The memory manager's writing work (tests/manager/ManageDialogSaveTest.cpp).
std::vector<QuitRegisterRow> managerQuitRows();
// The songs dialog's writing jobs (tests/perform/SongSetListDlgTest.cpp).
std::vector<QuitRegisterRow> songsQuitRows();
// The firmware updater's send and backup (tests/app/UpdaterLaunchTest.cpp).
std::vector<QuitRegisterRow> updaterQuitRows();
// The NAM model installer's run (tests/irnam/nam/NamModelInstallerTest.cpp).
std::vector<QuitRegisterRow> namInstallQuitRows();
} // namespace testsupport
