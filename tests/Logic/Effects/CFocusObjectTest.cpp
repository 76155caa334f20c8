/*
 * Checks that a focus token, once invalidated, reads as invalid through each pointer sharing it,
 * and that its pool slot comes back valid when it is reused.
 */
#include "Logic/Effects/CFocusObject.h"

#include <gtest/gtest.h>

namespace {

TEST(CFocusObjectTest, TokensStayInvalidAndGoBackToTheirPool)
{
    Memory::RefCntPtr<CFocusObject> focus = CFocusObject::Alloc();
    Memory::RefCntPtr<CFocusObject> kept = focus;
    EXPECT_TRUE(focus->IsValid());
    EXPECT_EQ(CFocusObject::InstancesCount, 1);
    focus->Invalidate();
    EXPECT_FALSE(kept->IsValid());

    // The raw address holds no reference; after the resets it is only compared, never followed.
    CFocusObject* slot = focus.Get();
    focus.Reset();
    kept.Reset();
    EXPECT_EQ(CFocusObject::InstancesCount, 0);
    // A new token never starts out invalid, even in a reused slot.
    for (unsigned i = 0; i < CFocusObject::Pool::BlockSize(); ++i) {
        Memory::RefCntPtr<CFocusObject> next = CFocusObject::Alloc();
        EXPECT_TRUE(next->IsValid());
        if (next.Get() == slot)
            return;
    }
    ADD_FAILURE() << "the released slot was never handed out again";
}

} // namespace
