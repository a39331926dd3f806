#include <gtest/gtest.h>

#include "device/engine/K3DeviceManager.h"
#include "device/engine/StepNames.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace stepnamestest
{
TEST (StepNames, NamedCodesGiveTheirTextOthersThePlaceholder)
{
    struct Case { int code; const char* name; };
    const Case cases[] = {
        { 0, "begin communications" },   { 1, "complete communications" }, { 6, "query_device_version" },
        { 42, "effect_insert" },         { 66, "pk_swap_switch" },          { 67, "pp_clear_switch" },
        { 73, "clear_editor_refresh" },
        { 4, "4 <no user-readable text>" },   { 15, "15 <no user-readable text>" },
        { 25, "25 <no user-readable text>" }, { 74, "74 <no user-readable text>" },
        { -1, "-1 <no user-readable text>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getStepName (c.code), juce::String (c.name)) << c.code;
}

TEST (StepNames, TheTimeoutAlertNamesOperationAndStep)
{
    EXPECT_EQ (buildTimeoutAlertText ("Query device version", 6),
               "Communication time-out:\n\nUnable to complete the following communication request: "
               "Query device version : query_device_version\n\n"
               "Please check the selected ports in the Settings / Preferences dialog and try again.");
    EXPECT_EQ (buildTimeoutAlertText ("", 4),
               "Communication time-out:\n\nUnable to complete the following communication request: "
               "<no user-readable name> : 4 <no user-readable text>\n\n"
               "Please check the selected ports in the Settings / Preferences dialog and try again.");
}

namespace
{
class EventTest : public testsupport::TempHomeTest
{
};
}

TEST_F (EventTest, ThePendingEventIsOneRecordTakenOnce)
{
    testsupport::TestApplication app;
    auto* manager = app->getDeviceManager();
    ASSERT_NE (manager, nullptr);

    EXPECT_FALSE (manager->hasPendingEvent());
    EXPECT_FALSE (manager->takePendingEvent());

    manager->postEvent (2, 1, 0);
    manager->postEvent (1, 0, 0);                 // overwrites the undelivered one
    EXPECT_TRUE (manager->hasPendingEvent());
    uint8_t p1 = 9, p2 = 9;
    EXPECT_EQ (manager->getEvent (&p1, &p2), 1);
    EXPECT_EQ (p1, 0);
    EXPECT_EQ (p2, 0);

    EXPECT_TRUE (manager->takePendingEvent());
    EXPECT_FALSE (manager->takePendingEvent());
    EXPECT_FALSE (manager->hasPendingEvent());

    // The record stays readable after delivery; each parameter is optional.
    manager->postEvent (57, 1, 1);
    EXPECT_EQ (manager->getEvent (nullptr, &p2), 57);
    EXPECT_EQ (p2, 1);
}
} // namespace stepnamestest
