#pragma once

// A long table of parameterised cases run as several CTest tests, one part of
// the table each: CTest runs a suite per test, and one suite of a few hundred
// cases on a connected application would hold up a loaded machine's test
// phase alone. Each part is instantiated under a prefix of its own.

#include <gtest/gtest.h>

#include <cstddef>

namespace testsupport
{
// The cases of part `part` (from 0) of `parts` equal parts of the table.
template <typename Case, std::size_t count>
auto tablePart (const Case (&table)[count], std::size_t part, std::size_t parts)
{
    return ::testing::ValuesIn (table + count * part / parts, table + count * (part + 1) / parts);
}

// The case's own name (its table's `name`) for a test's name.
template <typename Case>
std::string caseNameOf (const ::testing::TestParamInfo<Case>& info)
{
    return std::string (info.param.name);
}
} // namespace testsupport
