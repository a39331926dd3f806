#include <gtest/gtest.h>

#include "base/ServiceRegistry.h"
#include "device/link/DeviceLock.h"

#include <memory>

// The layers below the shell find the managers through the registry that is
// alive; the application object is such a registry (tests/app covers it).
TEST (ServiceRegistry, AnswersTheContainersMembersWhileItLivesAndNothingAfter)
{
    EXPECT_EQ (ServiceRegistry::getInstance(), nullptr);
    SingletonContainer container;
    {
        ServiceRegistry registry (&container);
        ASSERT_EQ (ServiceRegistry::getInstance(), &registry);
        EXPECT_EQ (registry.getDeviceManager(), nullptr);

        // Members are read at each call: a manager made after the registry
        // (as at start-up) is found.
        DeviceLock lock;
        container.deviceLock = &lock;
        EXPECT_EQ (ServiceRegistry::getInstance()->getDeviceLock(), &lock);
        EXPECT_EQ (ServiceRegistry::getInstance()->getPanelCommands(), nullptr);
        container.deviceLock = nullptr;
    }
    EXPECT_EQ (ServiceRegistry::getInstance(), nullptr);

    ServiceRegistry empty (nullptr);
    EXPECT_EQ (empty.getConfiguration(), nullptr);
    EXPECT_EQ (empty.getMidiProcessing(), nullptr);
}

TEST (ServiceRegistry, AnOlderRegistryGoingAwayLeavesTheNewerOneRegistered)
{
    SingletonContainer first, second;
    auto older = std::make_unique<ServiceRegistry> (&first);
    ServiceRegistry newer (&second);
    ASSERT_EQ (ServiceRegistry::getInstance(), &newer);
    older.reset();
    EXPECT_EQ (ServiceRegistry::getInstance(), &newer);
}
