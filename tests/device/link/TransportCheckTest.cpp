// The transport's listener of the tests (support/TransportCheck.h) finds, at
// run time, every request sent without the job or gesture it belongs to and
// every refusal or missing answer that nobody counted or told: here it is
// shown failing for each, and quiet for a request that carries its owner and
// whose outcome landed.

#include "TransportFixture.h"
#include "support/TransportCheck.h"

#include <mutex>

namespace transportchecktest
{
namespace
{
class TransportCheckTest : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        previous = transportcheck::swapReporter ([this] (const juce::String& fault) {
            const std::lock_guard<std::mutex> lock (faultsLock);
            faults.add (fault);
        });
    }

    void TearDown() override
    {
        transportcheck::swapReporter (previous);
        TransportFixture::TearDown();
    }

    juce::StringArray reported()
    {
        const std::lock_guard<std::mutex> lock (faultsLock);
        return faults;
    }

    // One firmware request, sent with the owner given (none: a raw send),
    // answered as the unit answers it, then let go by its owner.
    void sendAndLetGo (const RequestOwner& owner, bool landed)
    {
        auto request = makeRequest (firmwareRequestFrame(), 200);
        request->setOwner (owner);
        ASSERT_TRUE (transport->enqueue (request.get()));
        ASSERT_TRUE (waitEnded (*request));
        if (landed)
            request->markRefusalLanded();
    }

    transportcheck::Reporter previous;
    std::mutex faultsLock;
    juce::StringArray faults;
};

const RequestOwner aJob = RequestOwner::job ("Reading the firmware version");
}

TEST_F (TransportCheckTest, ARequestSentWithoutItsJobOrGestureFails)
{
    sendAndLetGo ({}, true);
    const auto faults = reported();
    ASSERT_EQ (faults.size(), 1) << faults.joinIntoString ("\n");
    EXPECT_TRUE (faults[0].contains ("was sent without the job or gesture it belongs to")) << faults[0];
}

TEST_F (TransportCheckTest, ARefusalNobodyCountedFails)
{
    unit->setForcedFunctionStatus (0x08, 5);
    sendAndLetGo (aJob, false);
    unit->setForcedFunctionStatus (0x08, -1);
    const auto faults = reported();
    ASSERT_EQ (faults.size(), 1) << faults.joinIntoString ("\n");
    EXPECT_TRUE (faults[0].contains ("the unit refused")) << faults[0];
    EXPECT_TRUE (faults[0].contains ("Reading the firmware version")) << faults[0];
    EXPECT_TRUE (faults[0].contains ("nobody counted or told it")) << faults[0];
}

TEST_F (TransportCheckTest, AMissingAnswerNobodyCountedFails)
{
    unit->setSilentFunction (0x08, true);
    sendAndLetGo (aJob, false);
    unit->setSilentFunction (0x08, false);
    const auto faults = reported();
    ASSERT_EQ (faults.size(), 1) << faults.joinIntoString ("\n");
    EXPECT_TRUE (faults[0].contains ("did not answer")) << faults[0];
}

TEST_F (TransportCheckTest, ARefusalThatLandedAndAnAnsweredRequestPass)
{
    unit->setForcedFunctionStatus (0x08, 5);
    sendAndLetGo (aJob, true);
    unit->setForcedFunctionStatus (0x08, -1);
    // The plain path: answered with status 0, nothing to land.
    sendAndLetGo (aJob, false);
    EXPECT_TRUE (reported().isEmpty()) << reported().joinIntoString ("\n");
}
}
