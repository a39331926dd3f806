#pragma once

#include "model/EffectManager.h"

#include <gtest/gtest.h>

namespace testsupport
{
// Every definition of the two effect managers equal, field by field, value
// string by value string and number by number, in the same order.
inline void expectSameDefinitions (const EffectManager& expected, const EffectManager& actual)
{
    ASSERT_EQ (actual.getBlockTypes(), expected.getBlockTypes());
    for (const auto type : expected.getBlockTypes())
    {
        const auto a = expected.getDefinitionsOfType (type);
        const auto b = actual.getDefinitionsOfType (type);
        ASSERT_EQ (b.size(), a.size()) << "block type " << type;
        for (int i = 0; i < a.size(); ++i)
        {
            SCOPED_TRACE (juce::String (type) + "/" + juce::String (a[i]->getParamId()));
            const auto fa = a[i]->getFields(), fb = b[i]->getFields();
            EXPECT_EQ (b[i]->getParamId(), a[i]->getParamId());
            EXPECT_EQ (fb.typeWord, fa.typeWord);
            EXPECT_EQ (fb.minimum, fa.minimum);
            EXPECT_EQ (fb.maximum, fa.maximum);
            EXPECT_EQ (fb.displayScale, fa.displayScale);
            EXPECT_EQ (fb.fifthValue, fa.fifthValue);
            EXPECT_EQ (fb.flags, fa.flags);
            EXPECT_EQ (b[i]->getValueStrings(), a[i]->getValueStrings());
            EXPECT_EQ (b[i]->getNumbers(), a[i]->getNumbers());
        }
    }
}
}
