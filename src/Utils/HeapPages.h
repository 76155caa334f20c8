#pragma once
// Backs the memory a long load takes with huge pages where the system allows it (Linux with glibc's malloc and
// transparent huge pages on "madvise"). A map of a million tiles touches over a gigabyte of fresh heap; in 4 KiB
// pages that is some 300 000 page faults, which on a virtual machine cost more than the load's own work. While a
// load runs the heap grows in large steps, and every step is offered to the kernel for 2 MiB pages, so the same
// memory takes a few hundred faults. Elsewhere, or with another allocator (the sanitizers'), it does nothing.
//
// LoadProgress calls it: BeginLoad and EndLoad around the outermost load, Advise from its ticks. A single block
// too large for the heap (the collision grid of a large map: 16 MB) comes from CLargeAllocator instead.

#include <cstddef>
#include <new>

namespace HeapPages {

// Blocks of at least this many bytes are mapped on their own and offered for huge pages.
constexpr size_t LARGE_BLOCK = size_t{4} << 20;

// Memory for one block: mapped on its own when large, from operator new otherwise; Release takes the same size.
void* Obtain(size_t bytes);
void Release(void* block, size_t bytes);

// For containers of one large block that a load fills at once.
template <class T> struct CLargeAllocator
{
    using value_type = T;

    CLargeAllocator() = default;
    template <class U> CLargeAllocator(const CLargeAllocator<U>&) noexcept {}

    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(Obtain(n * sizeof(T)));
    }
    void deallocate(T* block, size_t n) noexcept { Release(block, n * sizeof(T)); }

    template <class U> bool operator==(const CLargeAllocator<U>&) const noexcept { return true; }
};

// The heap grows by large steps from now on.
void BeginLoad();
// Offers the heap grown since the last call to the kernel for huge pages. Cheap when the heap did not grow.
void Advise();
// The heap grows by the allocator's usual steps again; what was offered stays so.
void EndLoad();
// Gives the heap's free pages back to the system. A long load frees much of what it used on the way (a large map's
// file and its parsed document: hundreds of megabytes) in the middle of the heap, where the allocator keeps it.
// LoadProgress calls it after a long load; it walks the heap, so not after every short one.
void Trim();

} // namespace HeapPages
