#pragma once

#include "app/SingletonHolder.h"
#include "app/TarqonEditApplication.h"

#include <memory>

// The program's application object for a benchmark: constructed (its
// container creates the managers and loads the settings) with fresh
// singletons, but not started; JUCE's application factory is left as it was.
inline std::unique_ptr<TarqonEditApplication> makeBenchApplication()
{
    struct NoApplication
    {
        static juce::JUCEApplicationBase* create() { return nullptr; }
    };
    SingletonHolderBase::beginNewRunForTesting();
    const auto previous = juce::JUCEApplicationBase::createInstance;
    juce::JUCEApplicationBase::createInstance = &NoApplication::create;
    auto app = std::make_unique<TarqonEditApplication>();
    juce::JUCEApplicationBase::createInstance = previous;
    return app;
}
