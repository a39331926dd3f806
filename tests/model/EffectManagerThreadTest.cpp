// The definition job fills definitions on its worker thread while pages read
// value texts on the message thread. Run under ThreadSanitizer
// (./scripts/build tsan tarqon_tests) this shows any unguarded access.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "model/K3EffectManager.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace effectmanagerthreadtest
{
namespace
{
constexpr uint16_t amp1 = 58, reverb1 = 66;
constexpr int numParams = 1000;

std::vector<uint8_t> reply (float maximum)
{
    std::vector<uint8_t> bytes (32, 0);
    uint32_t bits;
    std::memcpy (&bits, &maximum, sizeof (bits));
    for (int i = 0; i < 4; ++i)
        bytes[12 + static_cast<size_t> (i)] = static_cast<uint8_t> (bits >> (8 * i));
    bytes[4] = 0x20;
    return bytes;
}
}

TEST (EffectManagerThreads, DefinitionJobFillsWhilePagesReadValueTexts)
{
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());

    K3EffectManager manager;

    // The page's view of the current preset: values without display texts,
    // so that reading them takes the texts from the definitions.
    for (uint16_t p = 0; p < 40; ++p)
    {
        ParamValue v;
        v.effectId = reverb1;
        v.paramId = p;
        v.valueIndex = 1;
        manager.storeParamValue (0, v);
    }

    std::atomic<bool> done { false }, readerRunning { false };
    std::thread job ([&]
    {
        while (! readerRunning.load())
            std::this_thread::yield();

        // Two rounds, as two readings of the definitions would do: each
        // starts by clearing what is held.
        for (int round = 0; round < 2; ++round)
        {
            manager.clearBlockTypeDefinitions();
            for (uint16_t p = 0; p < numParams; ++p)
            {
                const auto bytes = reply (static_cast<float> (p));
                manager.parseParamDefinitionReply (amp1, p, bytes.data(), 32);
                manager.parseParamDefinitionReply (reverb1, p, bytes.data(), 32);
                manager.addParamValueString (reverb1, p, "Zero");
                manager.addParamValueString (reverb1, p, "One " + juce::String (p));
                manager.addCabParamValueNumber (0, 0xFFF0, p);
                ParamValue v;
                v.effectId = amp1;
                v.paramId = p;
                v.displayText = juce::String (p);
                manager.storeParamValue (p % 4, v);
            }
        }
        done = true;
    });

    while (! done.load())
    {
        for (uint16_t p = 0; p < 40; ++p)
        {
            ParamValue value;
            manager.getParamValue (reverb1, p, 0, value);

            juce::String text;
            manager.getValueStringOf (reverb1, p, 0, text);
            if (auto d = manager.findParamDefinition (amp1, p))
            {
                const auto fields = d->getFields();
                EXPECT_TRUE (fields.maximum == 0.0f || fields.maximum == static_cast<float> (p));
                d->getValueStringCount();
            }
            manager.getParamValue (amp1, p, p % 4, value);
        }
        manager.hasChangedDefinitions();
        manager.getTotalDefinitionCount();
        readerRunning = true;
    }
    job.join();

    // When the job is over, every text is there.
    for (uint16_t p = 0; p < 40; ++p)
    {
        ParamValue value;
        ASSERT_TRUE (manager.getParamValue (reverb1, p, 0, value));
        EXPECT_EQ (value.displayText, "One " + juce::String (p));
    }
    EXPECT_EQ (manager.getTotalDefinitionCount(), 2 * numParams + 1);
}
} // namespace effectmanagerthreadtest
