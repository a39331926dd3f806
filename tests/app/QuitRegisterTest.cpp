// Every kind of write of the quit's register is asked about by a quit case
// for both answers: a kind added to the register without its cases fails
// here, named.

#include "support/QuitRegisterRows.h"
#include "support/RegisteredCases.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::isRegisteredCase;

TEST (QuitRegister, EveryKindOfTheRegisterHasATableRow)
{
    std::vector<testsupport::QuitRegisterRow> rows;
    for (const auto& part : { testsupport::engineQuitRows(), testsupport::managerQuitRows(),
                              testsupport::songsQuitRows(), testsupport::updaterQuitRows(),
                              testsupport::namInstallQuitRows() })
        rows.insert (rows.end(), part.begin(), part.end());
    for (const auto& row : rows)
        EXPECT_TRUE (isRegisteredCase (row.testName)) << row.testName << " is not a registered case";

    for (const auto kind : MainAppWindow::runningWriteKinds)
        for (const bool stopAndQuit : { false, true })
        {
            bool found = false;
            for (const auto& row : rows)
                found = found || (row.kind == kind && row.stopAndQuit == stopAndQuit && isRegisteredCase (row.testName));
            EXPECT_TRUE (found) << MainAppWindow::getRunningWriteKindName (kind) << " has no quit case answering "
                                << (stopAndQuit ? "Stop and Quit" : "Keep Running");
        }
}
