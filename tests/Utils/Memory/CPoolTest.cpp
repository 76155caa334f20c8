/*
 * Checks the block pool together with the counted pointers that hand objects back to it. Objects
 * come from Alloc and return either through Dealloc or when the last RefCntPtr lets go. The static
 * live counters of the helper classes show when constructors and destructors really ran, so each
 * test has to leave its counter at 0 for the next one.
 */
#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Memory;

namespace {

struct Counted : CRefPoolable
{
    Counted() { ++live; }
    ~Counted() override { --live; }
    int value = 7;
    static inline int live = 0;
};

// A pooled class whose counted base is not at the start of the object.
struct Listener
{
    virtual ~Listener() = default;
    double padding = 0;
};
// Listener comes first and has a virtual table and a double, so the CRefPoolable part lies at an
// offset. Its address is not the slot's address, and a release through the counted base has to
// find the whole object again.
struct Mixed : Listener, CRefPoolable
{
    Mixed() { ++live; }
    ~Mixed() override { --live; }
    static inline int live = 0;
};

} // namespace

TEST(CPoolTest, FreedSlotsComeBackFirstFreedFirst)
{
    CPool<Counted, 8> pool;
    std::vector<Counted*> objects;
    for (int i = 0; i < 8; ++i)
        objects.push_back(pool.Alloc());
    // Slots of a fresh block go out in index order.
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(reinterpret_cast<char*>(objects[i]) - reinterpret_cast<char*>(objects[i - 1]),
                  static_cast<std::ptrdiff_t>(sizeof(CPool<Counted, 8>::obj_t)));
    // Freed out of index order on purpose: getting 5, 1, 6 back shows a queue, neither a stack nor
    // a search for the lowest free slot.
    pool.Dealloc(objects[5]);
    pool.Dealloc(objects[1]);
    pool.Dealloc(objects[6]);
    EXPECT_EQ(Counted::live, 5);
    EXPECT_EQ(pool.Alloc(), objects[5]);
    EXPECT_EQ(pool.Alloc(), objects[1]);
    EXPECT_EQ(pool.Alloc(), objects[6]);
    EXPECT_EQ(pool.BlockCount(), 1u);
    // Full again: the next object needs a second block.
    Counted* extra = pool.Alloc();
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.CurrentCapacity(), 16u);
    EXPECT_EQ(extra->value, 7);
    pool.Dealloc(extra);
    for (Counted* object : objects)
        pool.Dealloc(object);
    EXPECT_EQ(Counted::live, 0);
    // Every slot is free: the second block's slots follow the first block's in the list.
    std::vector<Counted*> again;
    // Sixteen objects fit without a third block only if every slot was returned.
    for (int i = 0; i < 16; ++i)
        again.push_back(pool.Alloc());
    EXPECT_EQ(pool.BlockCount(), 2u);
    for (Counted* object : again)
        pool.Dealloc(object);
}

TEST(CPoolTest, ForeignAddressesAreIgnored)
{
    CPool<Counted, 4> pool;
    CPool<Counted, 4> other;
    Counted* mine = pool.Alloc();
    Counted* theirs = other.Alloc();
    // Three objects are alive here: one from each pool and one on the stack. Releasing the two
    // foreign ones through pool must not run their destructors, so the count stays 3. At the end
    // only the stack object is left.
    Counted onStack;
    pool.Dealloc(theirs);
    pool.Dealloc(&onStack);
    EXPECT_EQ(Counted::live, 3);
    other.Dealloc(theirs);
    pool.Dealloc(mine);
    EXPECT_EQ(Counted::live, 1);
}

TEST(CPoolTest, CountedPointerReturnsObjectToItsPool)
{
    CPool<Counted, 4> pool;
    Counted* first = pool.Alloc();
    {
        RefCntPtr<Counted> a(first);
        RefCntPtr<Counted> b = a;
        // Self-assignment must not drop the count on the way. Then b is moved into c, so a and c
        // hold the object and the count is 2. After a.Reset() c alone keeps it alive until the
        // scope ends.
        b = b;
        RefCntPtr<Counted> c(std::move(b));
        EXPECT_EQ(first->mRefCount, 2);
        a.Reset();
        EXPECT_EQ(Counted::live, 1);
    }
    EXPECT_EQ(Counted::live, 0);
    // The same slot after the three untouched ones.
    for (int i = 0; i < 3; ++i)
        pool.Alloc();
    EXPECT_EQ(pool.Alloc(), first);
}

TEST(CPoolTest, PooledObjectWithAnotherBaseFirstGoesBackWhole)
{
    CPool<Mixed, 2> pool;
    Mixed* object = pool.Alloc();
    // Makes sure the layout really has the offset; without it the test would prove nothing.
    ASSERT_NE(static_cast<void*>(static_cast<CRefPoolable*>(object)), static_cast<void*>(object));
    {
        RefCntPtr<Mixed> held(object);
    }
    EXPECT_EQ(Mixed::live, 0);
    // This takes the block's untouched slot, so the next Alloc has to return the released one.
    Mixed* second = pool.Alloc();
    EXPECT_EQ(pool.Alloc(), object);
    EXPECT_EQ(pool.BlockCount(), 1u);
    pool.Dealloc(object);
    pool.Dealloc(second);
}

TEST(CPoolTest, UnpooledObjectIsDeletedAndConversionsCount)
{
    RefCntPtr<CRefPoolable> base;
    {
        RefCntPtr<Counted> derived(new Counted);
        // The converted pointer shares the object's own count, so it reads 2. When derived goes,
        // base still keeps the object alive, and clearing base deletes it, as it came from new and
        // not from a pool.
        base = RefCntPtr<CRefPoolable>(derived);
        EXPECT_EQ(derived->mRefCount, 2);
    }
    EXPECT_EQ(Counted::live, 1);
    base = nullptr;
    EXPECT_EQ(Counted::live, 0);
}
