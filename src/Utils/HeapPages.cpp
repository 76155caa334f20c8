#include "Utils/HeapPages.h"

// Names the C library (__GLIBC__) before the test below.
#include <cstddef>

// The sanitizers bring an allocator of their own, which watches only its own memory and grows no heap: with them
// every block comes from operator new and a load leaves the heap alone.
#if defined(__SANITIZE_ADDRESS__)
#define BRANNOC_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRANNOC_SANITIZED 1
#endif
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(BRANNOC_SANITIZED)
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define BRANNOC_HEAP_PAGES 1
#endif

namespace HeapPages {

#ifdef BRANNOC_HEAP_PAGES

namespace {

// How much more than asked the heap grows at once during a load: a whole number of huge pages, and enough that
// the faults before the next Advise stay few.
constexpr size_t LOAD_TOP_PAD = size_t{64} << 20;
// glibc's own step.
constexpr size_t USUAL_TOP_PAD = size_t{128} << 10;

char* advisedEnd = nullptr;

char* HeapEnd()
{
    void* end = sbrk(0);
    return end == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(end);
}

} // namespace

void BeginLoad()
{
    mallopt(M_TOP_PAD, static_cast<int>(LOAD_TOP_PAD));
    advisedEnd = HeapEnd();
}

void Advise()
{
    char* end = HeapEnd();
    if (!end || !advisedEnd || end <= advisedEnd) {
        // A heap that shrank is offered again from its new end as it grows.
        if (end && advisedEnd && end < advisedEnd)
            advisedEnd = end;
        return;
    }
    // madvise wants the start on a page; the length is rounded up by the kernel.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    char* from = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(advisedEnd) & ~(page - 1));
    madvise(from, static_cast<size_t>(end - from), MADV_HUGEPAGE);
    advisedEnd = end;
}

void EndLoad()
{
    Advise();
    mallopt(M_TOP_PAD, static_cast<int>(USUAL_TOP_PAD));
    advisedEnd = nullptr;
}

void Trim()
{
    malloc_trim(0);
}

#else

void BeginLoad() {}
void Advise() {}
void EndLoad() {}
void Trim() {}

#endif

#ifdef BRANNOC_HEAP_PAGES

void* Obtain(size_t bytes)
{
    if (bytes < LARGE_BLOCK)
        return ::operator new(bytes);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void Release(void* block, size_t bytes)
{
    if (!block)
        return;
    if (bytes < LARGE_BLOCK)
        ::operator delete(block);
    else
        munmap(block, bytes);
}

#else

void* Obtain(size_t bytes)
{
    return ::operator new(bytes);
}

void Release(void* block, size_t)
{
    ::operator delete(block);
}

#endif

} // namespace HeapPages
