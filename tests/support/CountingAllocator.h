#pragma once

namespace testsupport
{
// Counts the heap allocations (operator new in all its forms) that the
// current thread makes while the object lives. The test program replaces the
// global allocation functions for this (support/CountingAllocator.cpp); they
// allocate exactly as the library's own do. In a sanitized build the
// sanitizer keeps its own allocation functions and nothing is counted:
// isAvailable() then says so.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    int getCount() const noexcept { return count; }

    static bool isAvailable() noexcept;

private:
    int count = 0;
    int* previous = nullptr;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};
}
