#pragma once

#include <gtest/gtest.h>

#include "modelsvc/client/Client.h"
#include "sim/SimModelService.h"
#include "support/TestSupport.h"

#include <map>
#include <memory>
#include <optional>

namespace testsupport
{
// What arrived at one callback: how often, whether always on the message
// thread, and the last result.
template <typename Value>
struct Delivery
{
    int calls = 0;
    bool onMessageThread = true;
    std::optional<t3k::Result<Value>> result;

    t3k::Client::Callback<Value> callback (const std::shared_ptr<Delivery>& self)
    {
        return [self] (const t3k::Result<Value>& r) {
            ++self->calls;
            self->onMessageThread = self->onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            self->result = r;
        };
    }
};

template <typename Value>
std::shared_ptr<Delivery<Value>> makeDelivery()
{
    return std::make_shared<Delivery<Value>>();
}

// The service settings that point the client at a simulated model service,
// with the model cache in the given folder.
inline t3k::ServiceConfig simulatedServiceConfig (const SimModelService& service, const juce::File& root)
{
    t3k::ServiceConfig config;
    config.apiBase = service.getBaseUrl();
    config.webUrl = service.getBaseUrl();
    config.clientId = "simulated-client";
    config.modelCacheFolder = root.getChildFile ("model-cache");
    return config;
}

// The request group the tests send a client's requests in: one per client,
// kept for the test program's run (a client made later at the same address
// binds it afresh).
inline t3k::RequestGroup& groupFor (const t3k::Client& client)
{
    static t3k::RequestOwner owner;
    static std::map<const t3k::Client*, std::unique_ptr<t3k::RequestGroup>> groups;
    auto& group = groups[&client];
    if (group == nullptr)
        group = std::make_unique<t3k::RequestGroup> (owner, "test");
    return *group;
}

// Runs the message loop until everything posted before this call has run.
inline void drainMessages()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

// Starts an operation, waits for its result and checks that it came once, on
// the message thread.
template <typename Value, typename Start>
t3k::Result<Value> awaitResult (Start&& start, int deadlineMs = 15000)
{
    auto delivery = makeDelivery<Value>();
    start (delivery->callback (delivery));
    EXPECT_TRUE (pumpUntil ([&] { return delivery->calls > 0; }, deadlineMs));
    drainMessages();
    EXPECT_EQ (delivery->calls, 1);
    EXPECT_TRUE (delivery->onMessageThread);
    return delivery->result.value_or (t3k::Result<Value>::failure (-1, "no result arrived"));
}

// A client signed in to a simulated model service, with its model cache in
// the temporary HOME.
class ModelServiceTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        service = std::make_unique<SimModelService>();
        ASSERT_TRUE (service->getServer().isRunning());
        config = testsupport::simulatedServiceConfig (*service, root());
        pinned = std::make_unique<t3k::ScopedServiceConfig> (config);
        client = std::make_unique<t3k::Client>();
        token = service->issueToken();
        client->setTokens ({ token, "refresh", 0 });
    }

    void TearDown() override
    {
        client.reset();
        drainMessages();
        pinned.reset();
        service.reset();
        TempHomeTest::TearDown();
    }

    SimWebServer& server() { return service->getServer(); }
    juce::String bearer() const { return "Bearer " + token; }

    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::unique_ptr<t3k::ScopedServiceConfig> pinned;
    std::unique_ptr<t3k::Client> client;
    juce::String token;
};
}
