#pragma once

#include "base/SingletonContainer.h"

// Creates every long-lived manager of the device, in one fixed order, when the
// application object is constructed, and destroys them in another fixed order
// when it is deleted. The orders are load-bearing: some managers take earlier
// ones in their constructors (through the application object), and the MIDI
// transport and the device lock must outlive everything that may use them.
//
// A manager whose subsystem does not exist yet, or whose holder returns null,
// leaves its member null; later members are still made.
class K3SingletonContainer : public SingletonContainer
{
public:
    // Makes the managers in getCreationOrder(), then loads the settings once.
    K3SingletonContainer();
    // Destroys the managers in getDestructionOrder().
    ~K3SingletonContainer() override;

    using Order = std::array<Member, numMembers>;
    static const Order& getCreationOrder() noexcept;
    static const Order& getDestructionOrder() noexcept;

    // Sees the container at work (tests check the orders with it). Called on
    // the thread that constructs and destroys the container.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        // After a member's step: made tells whether the member now holds a manager.
        virtual void memberCreated (Member member, bool made) = 0;
        // After the settings were loaded at the end of construction.
        virtual void settingsLoaded() {}
        // After a member's step: hadOne tells whether a manager was destroyed.
        virtual void memberDestroyed (Member member, bool hadOne) = 0;
    };
    // Installs an observer (not owned); nullptr removes it.
    static void setObserver (Observer* observer) noexcept;

private:
    void create (Member member);
    void destroy (Member member);
};
