#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// The common part of every singleton holder: a registry of all holders, so
// that a test process can start a fresh "run" after the application object of
// the previous test is gone.
class SingletonHolderBase
{
public:
    SingletonHolderBase (const SingletonHolderBase&) = delete;
    SingletonHolderBase& operator= (const SingletonHolderBase&) = delete;

    // Tests only. A holder never re-creates an instance that was deleted; a
    // test process that builds one application object per test calls this
    // before each, so that every holder without a live instance may create one
    // again. Returns false when some holder still has a live instance (that
    // holder is left as it is).
    static bool beginNewRunForTesting();

protected:
    SingletonHolderBase();
    ~SingletonHolderBase();

private:
    // Clears the created-once flag when no instance lives; false otherwise.
    virtual bool forgetCreation() = 0;
};

// Holds the one instance of a long-lived manager.
//
// - get() creates the instance the first time it is asked for, under the
//   holder's lock, and publishes it only after its constructor returned.
// - An instance is created at most once per run: after deleteInstance(), and
//   for a call made from inside the instance's own constructor, get() returns
//   nullptr and creates nothing.
// - A live instance is read without locking (the pointer is atomic).
// - The holder never deletes its instance by itself: the singleton container
//   decides when, through deleteInstance().
template <typename Type>
class SingletonHolder final : public SingletonHolderBase
{
public:
    SingletonHolder() = default;

    Type* get()
    {
        if (auto* live = instance.load (std::memory_order_acquire))
            return live;

        const juce::ScopedLock sl (lock);

        if (auto* live = instance.load (std::memory_order_acquire))
            return live;

        if (createdOnce)
            return nullptr;

        createdOnce = true;

        if (alreadyInside)
            return nullptr;

        alreadyInside = true;
        auto* made = new Type();
        instance.exchange (made, std::memory_order_acq_rel);
        alreadyInside = false;
        return made;
    }

    // The instance when it lives, else nullptr; never creates one.
    Type* getWithoutCreating() const noexcept { return instance.load (std::memory_order_acquire); }

    void deleteInstance()
    {
        const juce::ScopedLock sl (lock);
        delete instance.exchange (nullptr, std::memory_order_acq_rel);
    }

    bool wasCreated() const
    {
        const juce::ScopedLock sl (lock);
        return createdOnce;
    }

private:
    bool forgetCreation() override
    {
        const juce::ScopedLock sl (lock);
        if (instance.load() != nullptr)
            return false;
        createdOnce = false;
        alreadyInside = false;
        return true;
    }

    juce::CriticalSection lock;
    std::atomic<Type*> instance { nullptr };
    bool createdOnce = false;
    bool alreadyInside = false;
};

// Declares the singleton access of a class inside its declaration:
// getInstance(), getInstanceWithoutCreating(), deleteInstance() and the holder.
#define TARQON_DECLARE_SINGLETON(Class)                                             \
public:                                                                             \
    static Class* getInstance()                    { return singletonHolder.get(); } \
    static Class* getInstanceWithoutCreating() noexcept                             \
    {                                                                               \
        return singletonHolder.getWithoutCreating();                                \
    }                                                                               \
    static void deleteInstance()                   { singletonHolder.deleteInstance(); } \
    static SingletonHolder<Class>& getSingletonHolder() noexcept { return singletonHolder; } \
                                                                                    \
private:                                                                            \
    static SingletonHolder<Class> singletonHolder;

// Defines the holder of a class, in its .cpp file (a static object, ready
// before the program's entry point runs).
#define TARQON_IMPLEMENT_SINGLETON(Class) SingletonHolder<Class> Class::singletonHolder;
