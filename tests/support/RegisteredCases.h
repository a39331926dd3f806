#pragma once

// Whether the test program holds a case, for the checks that a list of the
// code (bound prompts, the quit's kinds of write) is covered by named cases.

#include <gtest/gtest.h>

#include <string>

namespace testsupport
{
// Whether a case of that full name ("Suite.Case") is registered.
inline bool isRegisteredCase (const std::string& fullName)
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
} // namespace testsupport
