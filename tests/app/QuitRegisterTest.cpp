// Every kind of write of the quit's register is asked about by a quit case
// for both answers: a kind added to the register without its cases fails
// here, named.

#include "support/QuitRegisterRows.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Whether a case of that full name ("Suite.Case") is registered.
bool isRegisteredCase (const std::string& fullName)
{
    const auto& tests = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i)
    {
        const auto& suite = *tests.GetTestSuite (i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            if (std::string (suite.name()) + "." + suite.GetTestInfo (j)->name() == fullName)
                return true;
    }
    return false;
}
} // namespace

TEST (QuitRegister, EveryKindOfTheRegisterHasATableRow)
{
    std::vector<testsupport::QuitRegisterRow> rows;
    for (const auto& part : { testsupport::engineQuitRows(), testsupport::managerQuitRows(),
                              testsupport::songsQuitRows(), testsupport::updaterQuitRows() })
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
