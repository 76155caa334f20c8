/*
 * Checks how an animation set turns class names into slot numbers and slots into animations. The
 * names come from a parsed XML file, while the animations themselves are looked up in the shared
 * CAnimationManager when a slot is first asked for. The manager is therefore given its test
 * animations before the set is used, and captured error output shows how often a look-up was made.
 */
#include "Rendering/Animations/CAnimSet.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/Animations/SAnimation.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "Utils/CXml.h"

#include <gtest/gtest.h>
#include <sstream>

using AnimSet = TestSupport::EngineTest;

TEST_F(AnimSet, ParseAnimClass)
{
    // Names that are not known words are read as a leading number and moved up by 5, past the five
    // slots a new set has: "2" gives 7 and "3abc" gives 8. A result of -1 is ambiguous, as both
    // the unknown "Move" and the number "-6" give it.
    const struct
    {
        const char* name;
        int expected;
    } cases[] = {{"default", 0}, {"move", 1}, {"strafe", 4}, {"0", 5},
                 {"2", 7},       {"3abc", 8}, {" 1", 6},     {"Move", -1},
                 {"", -1},       {"-1", 4},   {"-6", -1},    {"x1", -1},
                 {"+2", 7},      {"-7", -2},  {"-40", -35},  {"-2147483648", -2147483643}};
    for (const auto& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(CAnimSet::ParseAnimClass(name), c.expected) << c.name;
    }
    // A class so far out would make every set naming it allocate that many slots.
    std::string huge = "99999999999";
    testing::internal::CaptureStderr();
    EXPECT_EQ(CAnimSet::ParseAnimClass(huge), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("out of range"), std::string::npos);
    // One below the smallest 32-bit int, which the table above still accepts.
    std::string deep = "-2147483649";
    testing::internal::CaptureStderr();
    EXPECT_EQ(CAnimSet::ParseAnimClass(deep), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("out of range"), std::string::npos);
}

TEST_F(AnimSet, ParsesAnimElementsAndResolvesLazilyOnce)
{
    testing::internal::CaptureStderr();
    CAnimationManager* manager = CAnimationManager::GetSingleton();
    std::istringstream anims("t-set-idle-later\n{\n0.1 \"x.png\" 0 0 1 1 0 0 0 0 0\n}\n"
                             "t-set-extra\n{\n0.1 \"y.png\" 0 0 1 1 0 0 0 0 0\n}\n");
    manager->ReadFromStream(anims);
    testing::internal::GetCapturedStderr();

    CXml xml(BRANNOC_FIXTURES "/rendering/animset.xml", "root");
    CAnimSet set;
    EXPECT_EQ(set.GetSlotCount(), 5u);
    testing::internal::CaptureStderr();
    set.Parse(xml, nullptr);
    testing::internal::GetCapturedStderr();
    // Slot 6 is the highest one named, so the set grows to seven slots and the unnamed slot 5 in
    // between has an empty name, not a null one.
    ASSERT_EQ(set.GetSlotCount(), 7u);
    EXPECT_EQ(*set.GetAnimName(0), "t-set-idle-later");
    EXPECT_EQ(*set.GetAnimName(5), "");
    EXPECT_EQ(*set.GetAnimName(6), "t-set-extra");
    EXPECT_EQ(set.GetAnimName(7), nullptr);
    EXPECT_EQ(set.GetAnim(6), manager->GetAnimation("t-set-extra"));

    // The missing animation is asked for twice but warned about once, so the failed look-up is
    // remembered. An empty name and slots out of range give null without a word.
    testing::internal::CaptureStderr();
    EXPECT_EQ(set.GetAnim(3), nullptr);
    EXPECT_EQ(set.GetAnim(3), nullptr);
    EXPECT_EQ(set.GetAnim(5), nullptr);
    EXPECT_EQ(set.GetAnim(-1), nullptr);
    EXPECT_EQ(set.GetAnim(7), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: CAnimationManager::CreateAnimationState - unable to find `t-set-missing' animation in "
              "mAnimations map\n");
    EXPECT_EQ(set.GetSlotCount(), 7u);

    // A slot given an animation directly answers it without a look-up.
    SAnimation direct;
    direct.name = "never-looked-up";
    // Slots -1 and 9 lie outside the seven, and setting them neither fails nor makes the set grow.
    set.SetAnimation(2, &direct);
    set.SetAnimation(-1, &direct);
    set.SetAnimation(9, static_cast<SAnimation*>(nullptr));
    EXPECT_EQ(set.GetAnim(2), &direct);
    EXPECT_EQ(*set.GetAnimName(2), "never-looked-up");
    EXPECT_EQ(set.GetSlotCount(), 7u);
}
