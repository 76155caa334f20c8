/*
 * Checks pointers that turn null when their target is destroyed. Pointers to one target are linked
 * in a ring, so each copy, assignment or destruction has to relink it, and the tests delete
 * targets after such changes to see who notices.
 */
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Memory/CSafePtrable.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Memory;

namespace {
struct Target : CSafePtrable<Target>
{
    int hp = 10;
};
} // namespace

TEST(CSafePtrTest, PointersInGrowingContainersAllTurnNull)
{
    Target* target = new Target;
    std::vector<CSafePtr<Target>> pointers;
    // Growth copies the pointers around; every copy must stay in the ring.
    for (int i = 0; i < 100; ++i)
        pointers.push_back(target);
    // Erasing from the front assigns the later pointers down over the earlier ones and destroys
    // the last 50, so both ways of leaving the ring are used.
    pointers.erase(pointers.begin(), pointers.begin() + 50);
    for (const auto& pointer : pointers)
        EXPECT_EQ(pointer->hp, 10);
    delete target;
    for (const auto& pointer : pointers) {
        EXPECT_FALSE(pointer);
        EXPECT_TRUE(pointer.IsAlone());
    }
}

TEST(CSafePtrTest, CopyOfATargetIsNotWatchedByTheOriginalsPointers)
{
    Target original;
    CSafePtr<Target> pointer(&original);
    {
        // Neither copying nor assigning a target may take over the original's ring. Otherwise
        // pointer would turn null when copy and assigned are destroyed at the end of this scope.
        Target copy(original);
        Target assigned;
        assigned = original;
        CSafePtr<Target> toCopy(&copy);
    }
    EXPECT_EQ(pointer.Get(), &original);
}

TEST(CSafePtrTest, AssigningMovesBetweenRings)
{
    Target* a = new Target;
    Target* b = new Target;
    CSafePtr<Target> p(a);
    CSafePtr<Target> q(b);
    p = p;
    EXPECT_EQ(p.Get(), a);
    p = q;
    EXPECT_EQ(p.Get(), b);
    // After p = q nothing points to a any more, so its deletion must leave p alone.
    delete a;
    EXPECT_EQ(p.Get(), b);
    CSafePtr<Target> r;
    r = p;
    delete b;
    EXPECT_FALSE(p);
    EXPECT_FALSE(q);
    EXPECT_FALSE(r);
    CSafePtr<Target> null;
    CSafePtr<Target> nullCopy(null);
    EXPECT_TRUE(nullCopy.IsAlone());
}
