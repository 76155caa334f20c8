// The checks stay on in every build: these tests exist to stop the program when the memory code is broken.
#undef NDEBUG

#include "Utils/Memory/MemoryTests.h"

#include "Utils/Check.h"
#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdio>
#include <vector>

namespace Memory {
namespace Tests {

namespace {

// Holds all 50 objects of PoolEvenOddRelease in one block, while the largest round of PoolGrowth
// needs five.
constexpr unsigned BIG_BLOCK = 1024;
// Small enough for a handful of objects to fill a block, which the growth and reuse tests depend
// on.
constexpr unsigned SMALL_BLOCK = 4;

// A pooled, counted object that keeps a census of live objects and of how often each was destroyed.
class PoolTest : public CRefPoolable
{
public:
    PoolTest() : mId(NewId()) { ++msLive; }
    // The copy takes an id of its own, so its destruction is counted apart from the original's.
    PoolTest(const PoolTest& other) : CRefPoolable(other), mId(NewId()) { ++msLive; }
    ~PoolTest() override
    {
        --msLive;
        ++msDestroyed[mId];
    }

    // The id is the index of a fresh zero in msDestroyed, so the destructor can count without a
    // lookup.
    static int NewId()
    {
        msDestroyed.push_back(0);
        return static_cast<int>(msDestroyed.size()) - 1;
    }

    int mId;
    // Shared by all the tests: one that left an object alive would upset the counts checked by
    // those after it.
    static inline int msLive = 0;
    static inline std::vector<int> msDestroyed;
};

class SPFoo : public CSafePtrable<SPFoo>
{
};

void Begin(const char* name)
{
    // Written before the test does its work, so that when a check stops the program the last name
    // printed is the failing test's.
    fprintf(stderr, "running %s...\n", name);
}

void Passed()
{
    fprintf(stderr, "passed!\n");
}

// Frees indices 0, 2, 4 and so on before 1, 3, 5, so the slots come back in another order than
// they were handed out.
template <unsigned N> void AllocEvenOdd(CPool<PoolTest, N>& pool, int count)
{
    std::vector<PoolTest*> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(pool.Alloc());
    for (int i = 0; i < count; i += 2)
        pool.Dealloc(objects[i]);
    for (int i = 1; i < count; i += 2)
        pool.Dealloc(objects[i]);
}

void PoolSingleObject()
{
    Begin("PoolSingleObject");
    CPool<PoolTest, BIG_BLOCK> pool;
    PoolTest* object = pool.Alloc();
    BRANNOC_CHECK(PoolTest::msLive == 1);
    // Alloc has bound the object to this pool, but no RefCntPtr has counted it yet; that is why it
    // is given back by hand.
    BRANNOC_CHECK(object->mPool == &pool && object->mRefCount == 0);
    pool.Dealloc(object);
    BRANNOC_CHECK(PoolTest::msLive == 0);
    Passed();
}

void PoolEvenOddRelease()
{
    Begin("PoolEvenOddRelease");
    CPool<PoolTest, BIG_BLOCK> pool;
    for (int pass = 0; pass < 3; ++pass)
        AllocEvenOdd(pool, 50);
    BRANNOC_CHECK(PoolTest::msLive == 0);
    BRANNOC_CHECK(pool.BlockCount() == 1);
    Passed();
}

void PoolSmallBlocks()
{
    Begin("PoolSmallBlocks");
    CPool<PoolTest, SMALL_BLOCK> pool;
    std::vector<PoolTest*> objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(pool.Alloc());
    // Ten objects in blocks of four need three blocks, the last one half full.
    BRANNOC_CHECK(pool.BlockCount() == 3);
    for (PoolTest* object : objects)
        pool.Dealloc(object);
    BRANNOC_CHECK(PoolTest::msLive == 0);
    Passed();
}

void PoolGrowth()
{
    Begin("PoolGrowth");
    CPool<PoolTest, BIG_BLOCK> pool;
    // The rounds allocate 15000 objects in all but hold at most 5000 at once. Five blocks give
    // 5120 slots, so the capacity check holds only if later rounds reuse the slots freed by
    // earlier ones.
    for (int count = 1000; count <= 5000; count += 1000)
        AllocEvenOdd(pool, count);
    BRANNOC_CHECK(PoolTest::msLive == 0);
    BRANNOC_CHECK(pool.CurrentCapacity() == 5 * BIG_BLOCK);
    Passed();
}

void RefCntPtrDeletesOnce()
{
    Begin("RefCntPtrDeletesOnce");
    // NewId uses up an id itself, so the next object made gets the one after it.
    const int first = PoolTest::NewId() + 1;
    {
        std::vector<RefCntPtr<PoolTest>> held;
        for (int i = 0; i < 20; ++i)
            held.push_back(RefCntPtr<PoolTest>(new PoolTest));
        RefCntPtr<PoolTest> lone(new PoolTest);
        // Copying the vector raises each of the 20 counts to 2 and clearing it brings them back to
        // 1, so nothing may be destroyed yet: 20 held and one lone object make 21.
        std::vector<RefCntPtr<PoolTest>> copies = held;
        copies.clear();
        BRANNOC_CHECK(PoolTest::msLive == 21);
        // Null pointers are copied and assigned too, since Retain and Drop must both skip a null
        // target.
        RefCntPtr<PoolTest> null1(nullptr);
        RefCntPtr<PoolTest> null2 = null1;
        null1 = null2;
    }
    BRANNOC_CHECK(PoolTest::msLive == 0);
    for (int id = first; id < first + 21; ++id)
        BRANNOC_CHECK(PoolTest::msDestroyed[id] == 1);
    Passed();
}

void RefCntPtrCopiedObject()
{
    Begin("RefCntPtrCopiedObject");
    RefCntPtr<PoolTest> original(new PoolTest);
    // The original's count is already 1 here. Had the copy inherited it, this pointer would raise
    // it to 2 and the copy would outlive its last holder.
    RefCntPtr<PoolTest> copy(new PoolTest(*original));
    BRANNOC_CHECK(original->mRefCount == 1 && copy->mRefCount == 1 && copy->mPool == nullptr);
    // The ids are saved now because the objects are gone by the time the destruction counts are
    // read.
    const int originalId = original->mId;
    const int copyId = copy->mId;
    original.Reset();
    BRANNOC_CHECK(PoolTest::msLive == 1);
    copy.Reset();
    BRANNOC_CHECK(PoolTest::msLive == 0);
    BRANNOC_CHECK(PoolTest::msDestroyed[originalId] == 1 && PoolTest::msDestroyed[copyId] == 1);
    Passed();
}

void RefCntPtrReturnsToPool()
{
    Begin("RefCntPtrReturnsToPool");
    CPool<PoolTest, SMALL_BLOCK> pool;
    PoolTest* a = pool.Alloc();
    PoolTest* b = pool.Alloc();
    {
        // At the end of this scope the count falls from 1 to 0, and Release hands the object to
        // the pool instead of deleting it.
        RefCntPtr<PoolTest> held(a);
    }
    BRANNOC_CHECK(PoolTest::msLive == 1);
    // The freed slot joined the tail: the untouched slots 2 and 3 come first.
    PoolTest* c = pool.Alloc();
    PoolTest* d = pool.Alloc();
    PoolTest* e = pool.Alloc();
    BRANNOC_CHECK(c != a && d != a && e == a);
    BRANNOC_CHECK(pool.BlockCount() == 1);
    // These were never held by a RefCntPtr, so they go back by hand. The pointer a is left out
    // because e is the same slot, which would otherwise be freed twice.
    for (PoolTest* object : {b, c, d, e})
        pool.Dealloc(object);
    Passed();
}

void PoolReuseWhenFull()
{
    Begin("PoolReuseWhenFull");
    CPool<PoolTest, SMALL_BLOCK> pool;
    std::vector<PoolTest*> objects;
    for (unsigned i = 0; i < SMALL_BLOCK; ++i)
        objects.push_back(pool.Alloc());
    // With all four slots taken, this is the only free one, so the next Alloc must return it
    // rather than add a block. The entry in objects then points to a live object again, and the
    // last loop frees it once.
    pool.Dealloc(objects[2]);
    PoolTest* again = pool.Alloc();
    BRANNOC_CHECK(again == objects[2]);
    BRANNOC_CHECK(pool.BlockCount() == 1);
    for (PoolTest* object : objects)
        pool.Dealloc(object);
    BRANNOC_CHECK(PoolTest::msLive == 0);
    Passed();
}

void SafePtrNullAfterDelete()
{
    Begin("SafePtrNullAfterDelete");
    SPFoo* first = new SPFoo;
    CSafePtr<SPFoo> pointer(first);
    BRANNOC_CHECK(pointer.Get() == first);
    delete first;
    BRANNOC_CHECK(!pointer);
    SPFoo* second = new SPFoo;
    // A pointer nulled by its target's death is a ring of one and can join a new target like a
    // fresh one.
    pointer = second;
    BRANNOC_CHECK(pointer.Get() == second);
    delete second;
    BRANNOC_CHECK(!pointer);
    Passed();
}

void SafePtrManyPointers()
{
    Begin("SafePtrManyPointers");
    SPFoo* target = new SPFoo;
    // As the vector grows it copies its elements, so pointers keep joining and leaving the ring
    // while it is in use.
    std::vector<CSafePtr<SPFoo>> pointers;
    for (int i = 0; i < 10; ++i)
        pointers.push_back(CSafePtr<SPFoo>(target));
    delete target;
    for (const CSafePtr<SPFoo>& pointer : pointers)
        BRANNOC_CHECK(!pointer && pointer.IsAlone());
    Passed();
}

// The parameter is a ring member of its own beside the caller's pointer, and the delete must null
// both.
void DeleteThrough(CSafePtr<SPFoo> pointer)
{
    delete pointer.Get();
    BRANNOC_CHECK(!pointer);
}

void SafePtrByValue()
{
    Begin("SafePtrByValue");
    CSafePtr<SPFoo> pointer(new SPFoo);
    DeleteThrough(pointer);
    BRANNOC_CHECK(!pointer);
    Passed();
}

void SafePtrNoPointers()
{
    Begin("SafePtrNoPointers");
    // With no pointer ever joined, the root is alone and the destructor has no ring to walk.
    delete new SPFoo;
    Passed();
}

void SafePtrOutlivesTarget()
{
    Begin("SafePtrOutlivesTarget");
    SPFoo* target = new SPFoo;
    CSafePtr<SPFoo> keeper(target);
    {
        CSafePtr<SPFoo> outliving(target);
        CSafePtr<SPFoo> copy = outliving;
        // The target dies before two of its pointers do. Their own destructors run later and must
        // touch only themselves, not the root that went with the target.
        delete target;
        BRANNOC_CHECK(!outliving && !copy && outliving.IsAlone() && copy.IsAlone());
    }
    BRANNOC_CHECK(!keeper && keeper.IsAlone());
    // Declared after keeper, so it is destroyed first and nulls keeper before keeper leaves its
    // ring.
    SPFoo other;
    keeper = &other;
    BRANNOC_CHECK(keeper.Get() == &other);
    Passed();
}

} // namespace

void RunAll()
{
    PoolSingleObject();
    PoolEvenOddRelease();
    PoolSmallBlocks();
    PoolGrowth();
    RefCntPtrDeletesOnce();
    RefCntPtrCopiedObject();
    RefCntPtrReturnsToPool();
    PoolReuseWhenFull();
    SafePtrNullAfterDelete();
    SafePtrManyPointers();
    SafePtrByValue();
    SafePtrNoPointers();
    SafePtrOutlivesTarget();
}

} // namespace Tests
} // namespace Memory
