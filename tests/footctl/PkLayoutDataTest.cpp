#include <gtest/gtest.h>

#include "footctl/PkLayoutData.h"

TEST (PkLayoutData, DefaultsHoldNoDataAndNoOverride)
{
    PkLayoutData layout;
    EXPECT_FALSE (layout.valid);
    EXPECT_TRUE (layout.name.isEmpty());
    for (const auto& sw : layout.switches)
    {
        EXPECT_EQ (sw.perPresetOverride, -1);
        EXPECT_FALSE (sw.tap.valid);
        EXPECT_FALSE (sw.hold.valid);
        EXPECT_EQ (sw.tap.params[5], 0);
        EXPECT_EQ (sw.hold.views[3], 0);
    }
}
