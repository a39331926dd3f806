#include <gtest/gtest.h>

#include "model/EffectIdentifiers.h"
#include "model/ParamNameTables.h"
#include "sim/SimBlockCatalogue.h"

TEST (SimBlockCatalogue, AgreesWithTheModelTables)
{
    const auto& catalogue = SimBlockCatalogue::get();
    EXPECT_TRUE (catalogue.getUnresolvedNames().isEmpty()) << catalogue.getUnresolvedNames().joinIntoString (", ").toStdString();
    EXPECT_GE (catalogue.getTypes().size(), 12u);

    for (const auto& type : catalogue.getTypes())
    {
        SCOPED_TRACE (type.displayName.toStdString());
        const auto* info = getBlockTypeInfo (type.type);
        ASSERT_NE (info, nullptr);
        EXPECT_EQ (type.paramCount, info->paramCount);
        EXPECT_EQ (type.channelCount, std::max (1, info->channelCount));
        ASSERT_FALSE (type.effectIds.empty());
        for (auto id : type.effectIds)
        {
            EXPECT_EQ (getBlockTypeOfEffect (id), type.type);
            EXPECT_TRUE (isEffectInstanceSupported (id));
        }
        // A parameter's name is the one its type's table gives its id.
        for (const auto& def : type.params)
        {
            if (! def.name().startsWith ("PARAM_"))
            {
                EXPECT_EQ (getParamIdByName (type.type, def.name()), def.id) << def.name();
            }
        }
        // The bypass parameter, where the type has one, is an on/off switch.
        if (type.bypassParam >= 0)
        {
            EXPECT_EQ (type.params[static_cast<size_t> (type.bypassParam)].kind, SimParamKind::onOff);
        }
    }

    for (int required : { BlockType::amp, BlockType::cab, BlockType::drive, BlockType::delay, BlockType::reverb,
                          BlockType::chorus, BlockType::compressor, BlockType::firstInput, BlockType::firstOutput,
                          BlockType::global, BlockType::controllers })
        EXPECT_NE (catalogue.findType (required), nullptr) << required;
}

TEST (SimBlockCatalogue, ValuesConvertBetweenWordsPlainValuesAndTexts)
{
    const auto* type = SimBlockCatalogue::get().findParam (58, getParamIdByName (BlockType::amp, "DISTORT_TYPE"));
    ASSERT_NE (type, nullptr);
    EXPECT_EQ (type->displayText (type->wordFromPlain (3.4f)), "US Clean");
    EXPECT_EQ (type->plainFromWord (type->wordFromNormalised (1.0f)), 7.0f);
    EXPECT_EQ (type->wordFromPlain (99.0f), type->wordFromPlain (7.0f)); // clamped
    EXPECT_EQ (type->wordFromNormalised (std::nanf ("")), 0);

    const auto* level = SimBlockCatalogue::get().findParam (58, getParamIdByName (BlockType::amp, "DISTORT_LEVEL"));
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->displayText (level->defaultWord()), "0.0 dB");
    EXPECT_EQ (level->displayText (level->wordFromNormalised (0.0f)), "-80.0 dB");

    const auto record = type->definitionRecord();
    ASSERT_EQ (record.size(), 36u);
    EXPECT_EQ (record[4], 0x10); // kind 1 in bits 4 to 7
    EXPECT_EQ (record[33] & 0x80, 0x80);
}
