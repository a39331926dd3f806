#include "support/CountingAllocator.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define TARQON_COUNTING_ALLOCATOR 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define TARQON_COUNTING_ALLOCATOR 0
 #endif
#endif
#ifndef TARQON_COUNTING_ALLOCATOR
 #define TARQON_COUNTING_ALLOCATOR 1
#endif

namespace
{
// The counter of the current thread's innermost ScopedAllocationCounter.
thread_local int* activeAllocationCounter = nullptr;
}

namespace testsupport
{
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : previous (activeAllocationCounter)
{
    activeAllocationCounter = &count;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    activeAllocationCounter = previous;
}

bool ScopedAllocationCounter::isAvailable() noexcept
{
    return TARQON_COUNTING_ALLOCATOR != 0;
}
}

#if TARQON_COUNTING_ALLOCATOR
// The global allocation functions: malloc and free as the library's own,
// plus the count. Every form is replaced, so that each allocation is freed by
// its own family.
namespace
{
void* countedAllocate (std::size_t size) noexcept
{
    if (activeAllocationCounter != nullptr)
        ++*activeAllocationCounter;
    return std::malloc (size == 0 ? 1 : size);
}

void* countedAllocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    if (activeAllocationCounter != nullptr)
        ++*activeAllocationCounter;
    auto align = static_cast<std::size_t> (alignment);
    if (align < sizeof (void*))
        align = sizeof (void*);
    void* p = nullptr;
    if (posix_memalign (&p, align, size == 0 ? 1 : size) != 0)
        return nullptr;
    return p;
}

void* countedAllocateOrThrow (std::size_t size)
{
    if (auto* p = countedAllocate (size))
        return p;
    throw std::bad_alloc();
}

void* countedAllocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = countedAllocateAligned (size, alignment))
        return p;
    throw std::bad_alloc();
}
}

void* operator new (std::size_t size) { return countedAllocateOrThrow (size); }
void* operator new[] (std::size_t size) { return countedAllocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return countedAllocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return countedAllocateAlignedOrThrow (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return countedAllocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return countedAllocateAligned (size, alignment); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
#endif
