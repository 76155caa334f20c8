/*
 * Tests a single physical built without a registry, the text form of category filters, and the
 * dispatcher that reports a death. The filter tests pair parser and serialiser: tables fix chosen
 * masks and texts, then a sweep sends each mask through both. The dispatcher test registers one
 * recording function for two logs and checks order and removal. Warnings are read by capturing
 * stderr, so each capture is ended before the next begins.
 */
#include "Logic/CCallbackDispatcher.h"
#include "Logic/CPhysical.h"
#include "Map/PhysicalCategory.h"
#include "Map/CSceneNode.h"

#include <gtest/gtest.h>

namespace {

TEST(CPhysicalTest, NewPhysicalHasTheDefaults)
{
    CPhysical physical(L"box");
    float r, g, b, a;
    physical.GetColor(&r, &g, &b, &a);
    EXPECT_EQ(physical.GetUniqueId(), L"box");
    EXPECT_EQ(physical.GetCategory(), 0);
    EXPECT_EQ((std::vector<float>{r, g, b, a}), (std::vector<float>{1.f, 1.f, 1.f, 1.f}));
    EXPECT_FLOAT_EQ(physical.GetCircleRadius(), 0.5f);
    EXPECT_EQ(physical.GetRectSize(), Vector2<float>(1.f, 1.f));
    EXPECT_FLOAT_EQ(physical.GetShadowOffset(), 0.1f);
    EXPECT_EQ(physical.GetZIndex(), 50);
    // No registry made this physical, so it has no place in a list; the indices in a list start at
    // 0.
    EXPECT_EQ(physical.GetManagerIndex(), -1);
    EXPECT_EQ(physical.GetDisplayable(), nullptr);
    ASSERT_NE(physical.GetSceneNode(), nullptr);
    EXPECT_EQ(physical.GetSceneNode()->mPhysical, &physical);
    EXPECT_FALSE(physical.IsDead());
    physical.Kill();
    EXPECT_TRUE(physical.IsDead());
}

TEST(CPhysicalTest, ShapesKeepBothValues)
{
    CPhysical physical;
    // The radius that goes with a rectangle is half its diagonal: 3 by 4 has a diagonal of 5,
    // hence 2.5. The other way round, a circle of radius 2 gets the square around it, 4 by 4.
    physical.SetBoundingRect(Vector2<float>(3.f, 4.f));
    EXPECT_EQ(physical.GetCollisionShape(), CPhysical::SHAPE_RECT);
    EXPECT_FLOAT_EQ(physical.GetCircleRadius(), 2.5f);
    physical.SetBoundingCircle(2.f);
    EXPECT_EQ(physical.GetCollisionShape(), CPhysical::SHAPE_CIRCLE);
    EXPECT_EQ(physical.GetRectSize(), Vector2<float>(4.f, 4.f));
}

TEST(CPhysicalTest, UpdateMovesByVelocityAndJumpsMoveTheOldPositionToo)
{
    CPhysical physical;
    physical.SetPosition(Vector2<float>(1.f, 1.f), true);
    EXPECT_EQ(physical.GetOldPosition(), Vector2<float>(1.f, 1.f));
    physical.SetVelocity(Vector2<float>(2.f, 0.f));
    // Velocity times time: 2 * 0.5 adds 1 to x, while the old position keeps the place before the
    // step.
    physical.Update(0.5f);
    EXPECT_EQ(physical.GetOldPosition(), Vector2<float>(1.f, 1.f));
    EXPECT_EQ(physical.GetPosition(), Vector2<float>(2.f, 1.f));
    physical.SetPosition(Vector2<float>(5.f, 5.f));
    EXPECT_EQ(physical.GetOldPosition(), Vector2<float>(1.f, 1.f));
}

TEST(CPhysicalTest, ZIndexBeforeAnyDisplayableIsOnlyStored)
{
    CPhysical physical;
    physical.SetZIndex(70);
    EXPECT_EQ(physical.GetZIndex(), 70);
    EXPECT_EQ(physical.GetDisplayable(), nullptr);
}

TEST(CPhysicalTest, ConsoleCategoryNamesAreTheSixOnly)
{
    const struct
    {
        const wchar_t* mName;
        int mExpected;
    } cases[] = {
        {L"detector", 1}, {L"player", 2},    {L"monster", 4}, {L"bullet", 16},  {L"lair", 32},
        {L"item", 128},   {L"npc", 64},      {L"wall", 64},   {L"door", 64},    {L"trap", 64},
        {L"region", 64},  {L"obstacle", 64}, {L"hook", 64},   {L"Monster", 64},
    };
    for (const auto& c : cases) {
        CPhysical physical(L"p");
        // 64 is the value that must survive: a rejected name leaves the category as it was, so an
        // expected 64 in the table means refused with a warning. Matching is case-sensitive, hence
        // the refused Monster.
        physical.SetCategory(64);
        testing::internal::CaptureStderr();
        physical.SetCategory(std::wstring(c.mName));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(physical.GetCategory(), c.mExpected) << c.mName;
        EXPECT_EQ(err.find("unrecognised physical category") != std::string::npos, c.mExpected == 64) << c.mName;
    }
}

TEST(PhysicalFilterTest, ParsesNamesAndFilters)
{
    // The bits of the listed names are joined. A space belongs to the name after the comma, so "
    // npc" is unknown and only monster counts. Empty text gives 0 with a warning, none gives 0
    // silently.
    const struct
    {
        const char* mText;
        int mMask;
        int mWarnings;
    } cases[] = {
        {"actors,bullet", 0x3e, 0}, {"monster,foo", 4, 1},      {"", 0, 1},          {"static", 0x11d0, 0},
        {"nonmoving", 0x11e0, 0},   {"monster, npc", 4, 1},     {"none", 0, 0},      {"pathblocker,hook", 0x1940, 0},
        {"hostiles", 0x24, 0},      {"destructible", 0x82e, 0}, {"moving", 0x1f, 0}, {"friendly,trap,region", 0x60a, 0},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ParsePhysicalFilter(c.mText), c.mMask) << c.mText;
        const std::string err = testing::internal::GetCapturedStderr();
        size_t warnings = 0;
        for (size_t at = err.find("WARNING: unrecognised physical filter"); at != std::string::npos;
             at = err.find("WARNING: unrecognised physical filter", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, static_cast<size_t>(c.mWarnings)) << c.mText;
    }
    testing::internal::CaptureStderr();
    ParsePhysicalFilter("monster,foo");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unrecognised physical filter: foo\n"), std::string::npos);
}

TEST(PhysicalFilterTest, SerialisesNamedFiltersFirst)
{
    // A group such as hostiles is written when all its bits are there, and what is left follows:
    // 0x2e is hostiles 0x24 plus friendly 0x0a. 0x1f comes out in pieces although the parser also
    // knows it as moving.
    const struct
    {
        int mMask;
        const char* mText;
    } cases[] = {
        {0, ""},
        {0x24, "hostiles"},
        {0x2c, "hostiles,npc"},
        {0x2e, "hostiles,friendly"},
        {0x1f, "friendly,detector,monster,bullet"},
        {0x11d0, "static"},
        {0x82e, "hostiles,friendly,obstacle"},
        {4, "monster"},
        {0x940, "pathblocker"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerializePhysicalFilter(c.mMask), c.mText) << c.mMask;
}

TEST(PhysicalFilterTest, EveryMaskSurvivesTheRoundTripAndNamesOnlyItsOwnBits)
{
    for (int mask = 0; mask < (1 << physCategoryCount); ++mask) {
        const std::string text = SerializePhysicalFilter(mask);
        testing::internal::CaptureStderr();
        // Mask 0 serialises to empty text, which the parser would answer with a warning, so it is
        // handled apart. Equality with the mask also proves that no group name brought in an extra
        // bit.
        const int parsed = text.empty() ? 0 : ParsePhysicalFilter(text);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(parsed, mask) << text;
    }
}

struct SCallbackLog
{
    std::vector<std::pair<int, CPhysical*>> mCalls;
};

// Reads the number through data when the dispatch runs, not at registration, so the ints passed in
// must still be alive then.
void Record(CPhysical* dying, void* callee, void* data)
{
    static_cast<SCallbackLog*>(callee)->mCalls.emplace_back(*static_cast<int*>(data), dying);
}

TEST(CCallbackDispatcherTest, DispatchRunsInOrderAndUnregisterRemovesEveryEntryOfTheCallee)
{
    CPhysical owner;
    CCallbackDispatcher dispatcher(&owner);
    dispatcher.Dispatch();
    SCallbackLog first, second;
    int one = 1, two = 2, three = 3;
    dispatcher.RegisterEventDeath(Record, &first, &one);
    dispatcher.RegisterEventDeath(Record, &second, &two);
    dispatcher.RegisterEventDeath(Record, &second, &three);
    dispatcher.RegisterEventDeath(Record, &first, &three);
    dispatcher.Dispatch();
    EXPECT_EQ(first.mCalls, (std::vector<std::pair<int, CPhysical*>>{{1, &owner}, {3, &owner}}));
    EXPECT_EQ(second.mCalls, (std::vector<std::pair<int, CPhysical*>>{{2, &owner}, {3, &owner}}));
    // Removal goes by callee, not by data: both entries of second go, while the entry of first
    // that shares &three stays, and the two left keep their order.
    dispatcher.UnregisterCallee(&second);
    ASSERT_EQ(dispatcher.GetFunctions().size(), 2u);
    EXPECT_EQ(dispatcher.GetFunctions()[0].mData, &one);
    EXPECT_EQ(dispatcher.GetFunctions()[1].mData, &three);
}

} // namespace
