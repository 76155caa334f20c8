// Bullet emitters' keys and spreads, and the trigger-effect table read from its file.

#include "Logic/Effects/CBulletEmitter.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CBullet.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks bullet emitters and trigger tables by feeding them small XML bodies and comparing what
// comes out. LoadEmitter wraps its body in an "emitter" root in a fresh temporary file, so a test
// names just the child elements it cares about and an empty body shows the defaults; the spread
// and speed tests skip the file and set the emitter directly. TriggerEffectsTest does the same for
// whole tables, then follows key sequences with Find. Warnings are read from stderr, so a capture
// has to start before the load that prints them and be collected once afterwards.
std::unique_ptr<CBulletEmitter> LoadEmitter(const std::string& body)
{
    const std::string path = TestSupport::MakeTempDir() + "/emitter.xml";
    TestSupport::WriteFile(path, "<emitter>" + body + "</emitter>");
    CXml xml(path, "emitter");
    auto emitter = std::make_unique<CBulletEmitter>();
    emitter->Load(xml, nullptr);
    return emitter;
}

using BulletEmitterTest = WorldFixture;

TEST_F(BulletEmitterTest, KeysAndTheirDefaults)
{
    const std::unique_ptr<CBulletEmitter> loaded = LoadEmitter("");
    const CBulletEmitter& plain = *loaded;
    EXPECT_FLOAT_EQ(plain.GetTtl().Evaluate({}), 10000.f);
    EXPECT_FLOAT_EQ(plain.GetRange().Evaluate({}), 10000.f);
    EXPECT_FLOAT_EQ(plain.GetSpeedValue().Evaluate({}), 1.f);
    EXPECT_FLOAT_EQ(plain.GetWidth().Evaluate({}), 1.f);
    EXPECT_FLOAT_EQ(plain.GetCount().Evaluate({}), 1.f);
    EXPECT_EQ(plain.GetHitFilter(), CBullet::DEFAULT_HIT_MASK);
    EXPECT_EQ(plain.GetSpreadType(), CBulletEmitter::SPREAD_NONE);
    EXPECT_FLOAT_EQ(plain.GetTurningSpeed().Evaluate({}), 0.f);

    // The capture starts before the load because the unknown spread word is reported while the
    // file is read.
    testing::internal::CaptureStderr();
    const std::unique_ptr<CBulletEmitter> loadedOdd =
        LoadEmitter("<spread-type value=\"fan\"/><filter value=\"player\"/>"
                    "<extra-offset value=\"0.5\"/><explode-on-fade value=\"1\"/>"
                    "<speed value=\"4\"/><bullet-angular-speed value=\"90\"/>");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to parse bullet emitter spread type: fan"),
              std::string::npos);
    const CBulletEmitter& odd = *loadedOdd;
    // An unknown spread word falls back to the default and does not stop the load: the filter,
    // offset, fade and speed elements that follow it still take effect below.
    EXPECT_EQ(odd.GetSpreadType(), CBulletEmitter::SPREAD_NONE);
    EXPECT_EQ(odd.GetHitFilter(), 2);
    EXPECT_FLOAT_EQ(odd.GetExtraOffset(), 0.5f);
    EXPECT_TRUE(odd.ExplodesOnFade());
    EXPECT_EQ(odd.GetBulletAngularSpeed(), 90);
    EXPECT_FLOAT_EQ(odd.GetSpeedValue().Evaluate({}), 4.f);
}

TEST_F(BulletEmitterTest, SpreadAngles)
{
    // Equal spreads start half the width to the left and advance in whole degrees. Width 100 with
    // 4 bullets steps by 100 / 3 = 33, giving -50, -17, 16, 49, wrapped to 310, 343, 16, 49; a
    // lone bullet sits on the left edge, 10 - 20 = 350. A single spread ignores the count and
    // returns its angle unwrapped, as -30 and 400 show.
    const struct
    {
        int mType;
        int mAngle, mWidth, mCount;
        std::vector<int> mAngles;
    } cases[] = {
        {CBulletEmitter::SPREAD_EQUAL, 0, 90, 4, {315, 345, 15, 45}},
        {CBulletEmitter::SPREAD_EQUAL, 0, 100, 4, {310, 343, 16, 49}},
        {CBulletEmitter::SPREAD_EQUAL, 10, 40, 1, {350}},
        {CBulletEmitter::SPREAD_EQUAL, 0, 40, 0, {}},
        {CBulletEmitter::SPREAD_SHOTGUN, 0, 40, -3, {}},
        {CBulletEmitter::SPREAD_SINGLE, -30, 90, 5, {-30}},
        {CBulletEmitter::SPREAD_SINGLE, 400, 0, 1, {400}},
        // No spread named: one bullet without width flies straight; one with width is random; more are equal.
        {CBulletEmitter::SPREAD_NONE, 370, 0, 1, {370}},
        {CBulletEmitter::SPREAD_NONE, 370, 1, 1, {10}},
        {CBulletEmitter::SPREAD_NONE, 90, 20, 3, {80, 90, 100}},
    };
    for (const auto& c : cases) {
        CBulletEmitter emitter;
        emitter.SetSpread(c.mType);
        EXPECT_EQ(emitter.SpreadAngles(c.mAngle, c.mWidth, c.mCount), c.mAngles)
            << c.mType << " " << c.mAngle << " " << c.mWidth << " " << c.mCount;
    }

    // Random angles cannot be pinned, so their bounds are checked: width 30 around 0 means -15 up
    // to but not including 15, or 345 to 359 and 0 to 14 once wrapped. A negative width must give
    // the same fan as its positive one.
    CBulletEmitter random;
    for (const int type : {CBulletEmitter::SPREAD_RANDOM, CBulletEmitter::SPREAD_SHOTGUN}) {
        random.SetSpread(type);
        for (const int width : {30, -30}) {
            const std::vector<int> angles = random.SpreadAngles(0, width, 50);
            // A random spread yields one angle although 50 are asked for; a shotgun spread yields
            // the full 50.
            ASSERT_EQ(angles.size(), type == CBulletEmitter::SPREAD_RANDOM ? 1u : 50u);
            for (int angle : angles)
                EXPECT_TRUE(angle >= 345 || angle < 15) << angle;
        }
    }
}

TEST_F(BulletEmitterTest, CountsFromDataAreCapped)
{
    CBulletEmitter emitter;
    for (const int type : {CBulletEmitter::SPREAD_EQUAL, CBulletEmitter::SPREAD_SHOTGUN}) {
        emitter.SetSpread(type);
        // Captured anew for both types, so that the warning of one cannot stand in for a silent
        // cap in the other.
        testing::internal::CaptureStderr();
        EXPECT_EQ(emitter.SpreadAngles(0, 360, 5000000).size(), size_t(CBulletEmitter::MAX_BULLETS_PER_SHOT));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING"), std::string::npos);
    }
}

TEST_F(BulletEmitterTest, SpeedVariesWithinHalfTheFuzziness)
{
    CBulletEmitter emitter;
    // Speed 10 with fuzziness 0.5 varies by a quarter either way: 10 * 0.75 = 7.5 up to 10 * 1.25
    // = 12.5.
    emitter.SetSpeed(CComputedValue(10.f, 0, 0.f, 0.f), CComputedValue(0.5f, 0, 0.f, 0.f));
    // Start values outside the possible range, so the first draw replaces both.
    float low = 100.f, high = 0.f;
    for (int i = 0; i < 2000; ++i) {
        const float speed = emitter.GetSpeed({});
        low = std::min(low, speed);
        high = std::max(high, speed);
    }
    EXPECT_GE(low, 7.5f);
    EXPECT_LT(high, 12.5f);
    // The draws must also come near both ends; a constant speed of 10 would pass the two outer
    // bounds alone.
    EXPECT_LT(low, 8.f);
    EXPECT_GT(high, 12.f);
}

class TriggerEffectsTest : public WorldFixture
{
protected:
    // The root's type is a parameter so that a test can offer the table a file of another kind.
    std::unique_ptr<CTriggerEffects> Read(const std::string& body, const std::string& type = "trigger-effects")
    {
        const std::string path = TestSupport::MakeTempDir() + "/triggers.xml";
        TestSupport::WriteFile(path, "<root type=\"" + type + "\">" + body + "</root>");
        return std::make_unique<CTriggerEffects>(path, nullptr);
    }
    // The amount just makes the effects differ in the file; the tests compare effect handles and
    // their offsets, not damage.
    static std::string Effect(int amount)
    {
        return "<effect type=\"damage\"><amount value=\"" + std::to_string(amount) + "\"/></effect>";
    }
};

TEST_F(TriggerEffectsTest, SequencesFormATrieOverTheFourKeys)
{
    testing::internal::CaptureStderr();
    auto table = Read("<sequence trigger=\"a\">" + Effect(1) + "</sequence>" + "<sequence trigger=\"ab\">" + Effect(2) +
                      "</sequence>" + "<sequence trigger=\"cdb\">" + Effect(3) + "</sequence>" +
                      "<sequence trigger=\"cdb\">" + Effect(4) + "</sequence>" + "<sequence trigger=\"ae\">" +
                      Effect(5) + "</sequence>" + "<sequence>" + Effect(6) + "</sequence>");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"ae\""), std::string::npos) << "a letter past d is refused with a warning";

    // Gives null both for a sequence without an entry and for an entry without an effect, so the
    // tests call Find directly where the two must be told apart.
    auto effectOf = [&](const std::vector<int>& keys) {
        CTriggerEffects::STriggerEffect* entry = table->Find(keys);
        return entry ? entry->mEffect : nullptr;
    };
    // Letters a to d become keys 0 to 3, so "ab" is looked up as {0, 1} and "cdb" as {2, 3, 1}.
    CTriggerEffects::STriggerEffect* a = table->Find({0});
    CTriggerEffects::STriggerEffect* ab = table->Find({0, 1});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(a->mEffect, nullptr);
    ASSERT_NE(ab->mEffect, nullptr);
    EXPECT_NE(a->mEffect, ab->mEffect);
    EXPECT_EQ(table->Find({0, 1, 2}), nullptr);
    // The refused "ae" leaves no entry behind, not even one for its valid first letter followed by
    // key 4.
    EXPECT_EQ(table->Find({0, 4}), nullptr);

    ASSERT_NE(table->Find({2, 3}), nullptr) << "a prefix of a longer sequence has an entry";
    EXPECT_EQ(effectOf({2, 3}), nullptr);
    const CEffectHandle* later = effectOf({2, 3, 1});
    ASSERT_NE(later, nullptr);
    EXPECT_GT(later->GetOffset(), ab->mEffect->GetOffset()) << "the later of two same triggers wins";

    // The empty key list finds the root of the trie. The sequence without a trigger attribute must
    // not hang its effect there.
    ASSERT_NE(table->Find({}), nullptr);
    EXPECT_EQ(effectOf({}), nullptr);
}

TEST_F(TriggerEffectsTest, AnotherTypeLeavesTheTableEmpty)
{
    testing::internal::CaptureStderr();
    auto table = Read("<sequence trigger=\"a\">" + Effect(1) + "</sequence>", "ability");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("as \"trigger-effects\", but its \"ability\". ABORTING"),
              std::string::npos);
    // The file does hold a sequence "a", so a null here shows that loading stopped before the
    // sequences were read.
    EXPECT_EQ(table->Find({0}), nullptr);
}

} // namespace
