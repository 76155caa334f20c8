/*
 * Compiles small XML effect texts with CEffectManager and checks the flat node array that results,
 * the messages on stderr and the text written back. A test passes its XML to the fixture's Load,
 * gets the offset of the root node and reads parameters and nested effects at known distances
 * behind it. Nodes and tags carry over from one Load to the next within a test, so offsets are
 * counted from the returned one and a later effect can name the tag of an earlier one. The last
 * test drives the guard against endless jumps directly.
 */
#include "Logic/Effects/CBulletEmitter.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CSummoner.h"
#include "Logic/Effects/CTargetChooser.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace EffectTypes;

// The tests rely on this layout: an effect's own node comes first, its parameters follow in a
// fixed order, then its nested effects. mEnd is the offset of the last node inside the effect, not
// one past it. A list and a sound put a count before their entries.
class CEffectManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::Cleaner();
        mManager = CEffectManager::GetSingleton();
    }

    // Compiles the root element of the text; the offset of the effect, or -1 when it failed. The messages go to
    // mMessages.
    int Load(const std::string& text)
    {
        const std::string path = TestSupport::MakeTempDir() + "/effect.xml";
        TestSupport::WriteFile(path, text);
        CXml xml(path, "effect");
        // Capturing starts after the document is read, so mMessages holds what LoadEffect writes.
        // The next Load overwrites it, so a test has to check the messages before loading again.
        testing::internal::CaptureStderr();
        // The unique_ptr deletes the handle at the end of this function, but the nodes stay in the
        // manager, so the returned offset can still be used.
        std::unique_ptr<CEffectHandle> handle(mManager->LoadEffect(xml, xml.GetRootNode()));
        mMessages = testing::internal::GetCapturedStderr();
        // This holds after failed loads too: no object waiting to be loaded may carry over into
        // the next Load.
        EXPECT_TRUE(mManager->mDeferredObjects.empty());
        return handle ? handle->GetOffset() : -1;
    }

    // at() throws for an offset past the end, and also for -1, which becomes a huge unsigned
    // index, so a failed Load used as an offset does not read stray memory.
    const SEffectNode& Node(int index) const { return mManager->mNodes.at(index); }

    CEffectManager* mManager = nullptr;
    std::string mMessages;
};

TEST_F(CEffectManagerTest, TimedDamageCompilesToItsNodes)
{
    const int k = Load("<effect type=\"timed\"><time value=\"5\"/>"
                       "<effect type=\"damage\"><amount value=\"10\"/><damage-type value=\"fire\"/></effect></effect>");
    ASSERT_GE(k, 0) << mMessages;
    // Five nodes in all: timed at k, its time, damage at k + 2, its amount, and its damage type at
    // k + 4. Both effects end at k + 4, because the damage is the last thing inside the timed
    // effect.
    EXPECT_EQ(mManager->mNodes.size(), static_cast<size_t>(k + 5));
    EXPECT_EQ(Node(k).mValue, timed);
    EXPECT_EQ(Node(k).mEnd, k + 4);
    EXPECT_EQ(Node(k + 1).mComputed.Evaluate(nullptr), 5.f);
    EXPECT_EQ(Node(k + 2).mValue, damage);
    EXPECT_EQ(Node(k + 2).mEnd, k + 4);
    EXPECT_EQ(Node(k + 3).mComputed.Evaluate(nullptr), 10.f);
    EXPECT_EQ(Node(k + 4).mValue, 1);
    // The lookup gives a pointer into mNodes itself, not a copy. For a parameter that damage does
    // not have, and for offset -1, it gives null, so a caller has to test the result.
    EXPECT_EQ(mManager->GetParamNode(k + 2, amountParam), &mManager->mNodes[k + 3]);
    EXPECT_EQ(mManager->GetParamNode(k + 2, effectParam), nullptr);
    EXPECT_EQ(mManager->GetParamNode(-1, amountParam), nullptr);
}

TEST_F(CEffectManagerTest, ParametersAreReadByKind)
{
    // From k the nodes are ray, area, filter, offset-x, one more parameter that the text leaves
    // out, and the list at k + 5. A missing parameter still takes up its node, which keeps the
    // distances fixed.
    const int k = Load("<effect type=\"ray\"><area calc=\"lvl+1\"/><filter value=\"missing-category\"/>"
                       "<offset-x value=\"2\"/><effect type=\"list\">"
                       "<effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"0.5\"/></effect>"
                       "<effect type=\"heal\"><amount value=\"3\"/><show-amount/></effect>"
                       "<effect type=\"sound\"><name value=\"a.ogg\"/><name value=\"b.ogg\"/><name value=\"c\"/>"
                       "</effect><effect type=\"inject\"><tree value=\"fire\"/><code value=\"bolt\"/></effect>"
                       "<effect type=\"retarget\"><target-chooser/><effect type=\"stun\"/></effect>"
                       "</effect></effect>");
    ASSERT_GE(k, 0) << mMessages;
    ASSERT_NE(Node(k + 1).mComputed.mExpression, nullptr);
    EXPECT_EQ(Node(k + 2).mValue, 0) << "an unknown filter adds nothing";
    EXPECT_EQ(Node(k + 4).mComputed.Evaluate(nullptr), 0.f) << "a missing element reads 0";
    const int list = k + 5;
    // The qualifier is needed because the local offset named list hides the effect type of the
    // same name.
    EXPECT_EQ(Node(list).mValue, EffectTypes::list);
    EXPECT_EQ(Node(list + 1).mValue, 5);
    EXPECT_EQ(Node(list + 3).mValue, Aspects::speed);
    const int heal = list + 5;
    EXPECT_EQ(Node(heal + 2).mValue, 1) << "show-amount is there";
    const int sound = heal + 3;
    // A sound has one node per name, so its length follows from this count: three names at sound +
    // 2 to sound + 4, and the next effect at sound + 5.
    EXPECT_EQ(Node(sound + 1).mValue, 3);
    EXPECT_EQ(Node(sound).mEnd, sound + 4);
    EXPECT_EQ(*Node(sound + 4).mText, "c");
    const int inject = sound + 5;
    EXPECT_EQ(*Node(inject + 1).mText, "fire");
    EXPECT_EQ(*Node(inject + 2).mText, "bolt");
    EXPECT_EQ(*Node(inject + 3).mText, "") << "a missing name reads empty";
    const int retarget = inject + 4;
    ASSERT_NE(Node(retarget + 1).mTargetChooser, nullptr);
    EXPECT_TRUE(Node(retarget + 1).mTargetChooser->mLoaded);
    EXPECT_EQ(Node(retarget + 2).mValue, stun);
    // The stun inside the retarget is the last node of the list and of the ray around it, so both
    // end at the same offset.
    EXPECT_EQ(Node(list).mEnd, retarget + 2);
    EXPECT_EQ(Node(k).mEnd, retarget + 2);
}

TEST_F(CEffectManagerTest, EmptyAndUnknownEffects)
{
    // An effect without a type is accepted silently as a single node that ends at itself, unlike a
    // failed load, which gives -1.
    const int none = Load("<effect/>");
    ASSERT_GE(none, 0);
    EXPECT_EQ(mMessages, "");
    EXPECT_EQ(Node(none).mValue, noEffect);
    EXPECT_EQ(Node(none).mEnd, none);

    const int list = Load("<effect type=\"list\"/>");
    EXPECT_EQ(Node(list + 1).mValue, 0);
    EXPECT_EQ(Node(list).mEnd, list + 1);

    // Type names are case-sensitive, so "Damage" is unknown. The load still succeeds, with one
    // node; the array size shows that the amount inside was not compiled.
    const int unknown = Load("<effect type=\"Damage\"><amount value=\"1\"/></effect>");
    ASSERT_GE(unknown, 0);
    EXPECT_NE(mMessages.find("WARNING: unknown effect type: Damage, in file: "), std::string::npos) << mMessages;
    EXPECT_EQ(mManager->mNodes.size(), static_cast<size_t>(unknown + 1));
}

TEST_F(CEffectManagerTest, MissingNestedEffectsFailTheLoad)
{
    EXPECT_EQ(Load("<effect type=\"chance\"><chance value=\"1\"/></effect>"), -1);
    EXPECT_NE(mMessages.find("WARNING: Failed to find sub-effect for chance, in "), std::string::npos) << mMessages;
    EXPECT_NE(mMessages.find("WARNING: Effect parsing aborted\n"), std::string::npos);

    // The third child is counted but not compiled; the emitter of the first is never loaded.
    const size_t before = mManager->mNodes.size();
    EXPECT_EQ(Load("<effect type=\"list\"><effect type=\"bullet\"><emitter/></effect>"
                   "<effect type=\"delayed\"/><effect type=\"stun\"/></effect>"),
              -1);
    EXPECT_NE(mMessages.find("WARNING: Failed to parse sub-effects for list effect in "), std::string::npos);
    // After a successful load this node holds the number of children, 5 in the ray test above;
    // after an aborted one it still reads 0.
    EXPECT_EQ(Node(before + 1).mValue, 0);
    // The nodes of a failed load stay in the array, which is why they can be examined here. From
    // before on they are the list, its count, the bullet and its emitter.
    const auto* emitter = dynamic_cast<const CBulletEmitter*>(Node(before + 3).mDeferred.get());
    ASSERT_NE(emitter, nullptr);
    EXPECT_FALSE(emitter->IsLoaded());
    for (size_t i = before; i < mManager->mNodes.size(); ++i)
        EXPECT_NE(Node(static_cast<int>(i)).mValue == stun && i > before + 3, true) << "stun compiled";
}

TEST_F(CEffectManagerTest, DeferredObjectsLoadOnceTheEffectIsCompiled)
{
    const int k = Load("<effect type=\"list\"><effect type=\"bullet\"><emitter speed=\"3\"/></effect>"
                       "<effect type=\"summon\"/></effect>");
    ASSERT_GE(k, 0) << mMessages;
    EXPECT_TRUE(dynamic_cast<const CBulletEmitter*>(Node(k + 3).mDeferred.get())->IsLoaded());
    EXPECT_NE(Node(k + 5).mDeferred, nullptr);
    EXPECT_EQ(Node(k).mEnd, k + 5);
}

// A bullet or summon effect without its element loads its object's defaults, never the file's root: a root that
// holds such an effect again made the loading recurse until the stack ran out.
TEST_F(CEffectManagerTest, AnEmitterOrSummonerWithoutItsElementLoadsItsDefaults)
{
    const int k = Load("<effect type=\"list\"><effect type=\"bullet\"><effect type=\"bullet\"/></effect>"
                       "<effect type=\"summon\"/><ttl value=\"7\"/></effect>");
    ASSERT_GE(k, 0) << mMessages;
    const CBulletEmitter* emitter = nullptr;
    const CSummoner* summoner = nullptr;
    // The objects are searched by type, so the test does not depend on where they land. The loop
    // includes mEnd because that is the last node of the list.
    for (int i = k; i <= Node(k).mEnd; ++i) {
        if (const auto* e = dynamic_cast<const CBulletEmitter*>(Node(i).mDeferred.get()))
            emitter = e;
        if (const auto* s = dynamic_cast<const CSummoner*>(Node(i).mDeferred.get()))
            summoner = s;
    }
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->IsLoaded());
    // The bullet has another effect inside it but no emitter element. The null hit effect shows
    // that the emitter took nothing from the effects around it.
    EXPECT_EQ(emitter->GetHitEffect(), nullptr);
    EXPECT_NE(summoner, nullptr);
}

TEST_F(CEffectManagerTest, TagsAndJumps)
{
    const int first = Load("<effect type=\"stun\" tag=\"hit\"/>");
    // This load has to come between the two effects tagged "hit": the jump is resolved to an
    // offset while it is compiled, so moving the tag later changes mTags but not the node at jump
    // + 1.
    const int jump = Load("<effect type=\"jump\"><name value=\"hit\"/></effect>");
    const int second = Load("<effect type=\"annihilate\" tag=\"hit\"/>");
    EXPECT_EQ(Node(jump + 1).mValue, first) << "a jump keeps the tag's effect of its time";
    EXPECT_EQ(mManager->mTags.at("hit"), second);

    const int loop =
        Load("<effect type=\"delayed\" tag=\"loop\"><time value=\"1\"/><effect type=\"jump\"><name value=\"loop\"/>"
             "</effect></effect>");
    ASSERT_GE(loop, 0);
    EXPECT_EQ(mMessages, "");
    // The nodes are delayed, time, jump and target. The inner jump can find "loop" only because
    // the tag is entered before the nested effects are compiled.
    EXPECT_EQ(Node(loop + 3).mValue, loop);

    const int unknown = Load("<effect type=\"jump\"><name value=\"nowhere\"/></effect>");
    // An unknown tag does not fail the load; the jump is kept with NO_TARGET, and the warning is
    // the sign of it.
    ASSERT_GE(unknown, 0);
    EXPECT_EQ(Node(unknown + 1).mValue, SEffectNode::NO_TARGET);
    EXPECT_NE(mMessages.find("WARNING: can't find tag \"nowhere\"in "), std::string::npos);

    // Without a delay in between, the jump would run its enclosing effect again at once, without end.
    const int spin = Load("<effect type=\"timed\" tag=\"spin\"><time value=\"1\"/><effect type=\"list\">"
                          "<effect type=\"jump\"><name value=\"spin\"/></effect></effect></effect>");
    ASSERT_GE(spin, 0);
    // The nodes are timed, time, list, count, jump and target. Neither the timed effect nor the
    // list puts off its child, so the jump is refused while the rest of the effect stays usable.
    EXPECT_EQ(Node(spin + 5).mValue, SEffectNode::NO_TARGET);
    EXPECT_NE(mMessages.find("without end"), std::string::npos) << mMessages;
}

TEST_F(CEffectManagerTest, ConsoleEffectsAreWrittenBackAndReadTheSame)
{
    const int k = Load("<effect type=\"console\"><text>\n\tspawn a\n\tsay \"x &amp; &lt;y&gt;\"\n\tquit\n</text>"
                       "</effect>");
    ASSERT_GE(k, 0) << mMessages;
    // The text has four line breaks and so five pieces, counting the empty ones next to the tags;
    // the node holds 5 although there are three commands.
    EXPECT_EQ(Node(k + 1).mValue, 5);
    EXPECT_EQ(Node(k).mEnd, k + 2);
    std::ostringstream out;
    // The last argument is an indent, and the lines get one tab more than its value: 1 gives two
    // tabs here, and -1 further down gives none.
    mManager->Serialize(k, out, 1);
    const std::string written = out.str();
    EXPECT_EQ(written, "[\n\t\tspawn a\n\t\tsay &quot;x &amp; &lt;y&gt;&quot;\n\t\tquit\n\t\t]");

    std::ostringstream throughHandle;
    CEffectHandle(k).Serialize(throughHandle, 1);
    EXPECT_EQ(throughHandle.str(), written);

    // Read back and written again, the text stays the same.
    const int again = Load("<effect type=\"console\"><text>" + written + "</text></effect>");
    std::ostringstream twice;
    // The text read back already has a bracket on its first and last line. The equal output shows
    // that brackets and tabs do not pile up with each round, and that escaped characters are not
    // escaped twice.
    mManager->Serialize(again, twice, 1);
    EXPECT_EQ(twice.str(), written);

    // Commands on the lines of the tags are kept.
    const int tight = Load("<effect type=\"console\"><text>first\nsecond</text></effect>");
    std::ostringstream kept;
    mManager->Serialize(tight, kept, -1);
    EXPECT_EQ(kept.str(), "[\nfirst\nsecond\n]");

    const int damage = Load("<effect type=\"damage\"><amount value=\"1\"/></effect>");
    std::ostringstream comment;
    mManager->Serialize(damage, comment, 0);
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(comment.str().rfind("\t<!--", 0), 0u);
    EXPECT_EQ(comment.str().back(), '\n');
}

TEST_F(CEffectManagerTest, LoopsAcrossEffectsAreRefusedWhereTheyClose)
{
    // "inject" names its tag at run time, so two effects can run each other: the one loaded second closes the loop.
    const int a = Load("<effect type=\"list\" tag=\"a\"><effect type=\"damage\"/>"
                       "<effect type=\"inject\"><tree value=\"t\"/><code value=\"c\"/><name value=\"b\"/></effect>"
                       "</effect>");
    // Tag "b" does not exist yet, and an inject is silent about that, whereas a jump to an unknown
    // tag warns at once.
    EXPECT_EQ(mMessages, "");
    const int b = Load("<effect type=\"inject\" tag=\"b\"><tree value=\"t\"/><code value=\"c\"/>"
                       "<name value=\"a\"/></effect>");
    ASSERT_GE(b, 0);
    EXPECT_NE(mMessages.find("WARNING: inject to tag \"a\" in "), std::string::npos) << mMessages;
    EXPECT_EQ(Node(b + 3).mValue, SEffectNode::NO_TARGET);
    // a + 8 is the inject's name node: list, count, damage with its two parameter nodes, inject,
    // tree, code, name. Its 0 differs from the NO_TARGET that marks a refused one.
    EXPECT_EQ(Node(a + 8).mValue, 0) << "the effect loaded first is left as it was";

    // A jump closing a loop through an inject, and an effect injecting itself.
    const int c = Load("<effect type=\"list\"><effect type=\"inject\" tag=\"f\"><tree value=\"t\"/>"
                       "<code value=\"c\"/><name value=\"g\"/></effect></effect>");
    const int g = Load("<effect type=\"chance\" tag=\"g\"><chance value=\"1\"/>"
                       "<effect type=\"jump\"><name value=\"f\"/></effect></effect>");
    EXPECT_NE(mMessages.find("WARNING: jump to tag \"f\" in "), std::string::npos) << mMessages;
    // The tag "f" is known, so the jump could be resolved. It is refused because f injects "g" and
    // a chance runs its nested effect in the same step, which would lead straight back here.
    EXPECT_EQ(Node(g + 3).mValue, SEffectNode::NO_TARGET);
    EXPECT_EQ(Node(c + 5).mValue, 0);
    const int self = Load("<effect type=\"inject\" tag=\"self\"><tree value=\"t\"/><code value=\"c\"/>"
                          "<name value=\"self\"/></effect>");
    EXPECT_EQ(Node(self + 3).mValue, SEffectNode::NO_TARGET);

    // Through a wrapper that runs its effect in a later step, the effects only repeat.
    const struct
    {
        const char* mWrapper;
        const char* mInner;
    } later[] = {
        {"delayed", "<time value=\"1\"/>"},
        {"recastable", "<time value=\"4\"/><recast value=\"1\"/>"},
        {"area", "<area value=\"2\"/><filter value=\"hostiles\"/>"},
    };
    for (const auto& wrapper : later) {
        const std::string tag = std::string("w-") + wrapper.mWrapper;
        Load("<effect type=\"" + std::string(wrapper.mWrapper) + "\" tag=\"" + tag + "\">" + wrapper.mInner +
             "<effect type=\"inject\"><tree value=\"t\"/><code value=\"c\"/><name value=\"back-" + tag +
             "\"/></effect></effect>");
        // The jump back is loaded second and closes the loop, so it is the one that would be
        // refused. Empty messages and a stored target show that it was accepted.
        const int back = Load("<effect type=\"jump\" tag=\"back-" + tag + "\"><name value=\"" + tag + "\"/></effect>");
        EXPECT_EQ(mMessages, "") << wrapper.mWrapper;
        EXPECT_EQ(Node(back + 1).mValue, mManager->mTags.at(tag)) << wrapper.mWrapper;
    }
}

TEST_F(CEffectManagerTest, AFailedEffectGivesItsTagsBack)
{
    const int stun = Load("<effect type=\"stun\" tag=\"x\"/>");
    // The list takes over tag "x" and its heal adds "y" before the timed effect fails for want of
    // a nested effect. Undoing this means giving "x" back to the stun, not just erasing it.
    EXPECT_EQ(Load("<effect type=\"list\" tag=\"x\"><effect type=\"heal\" tag=\"y\"/>"
                   "<effect type=\"timed\"/></effect>"),
              -1);
    EXPECT_EQ(mManager->mTags.at("x"), stun);
    EXPECT_EQ(mManager->mTags.count("y"), 0u);
    const int jump = Load("<effect type=\"jump\"><name value=\"x\"/></effect>");
    EXPECT_EQ(Node(jump + 1).mValue, stun);

    // Why: what a failed parse appended was never compiled. Had a list tagged inside it kept its tag, a jump or an
    // inject to it would walk its children by ends never written (0) and run whatever nodes lie at the start of the
    // array as its second child.
    const size_t at = mManager->mNodes.size();
    EXPECT_EQ(Load("<effect type=\"list\"><effect type=\"list\" tag=\"inner\"><effect type=\"stun\"/>"
                   "<effect type=\"annihilate\"/></effect><effect type=\"timed\"/></effect>"),
              -1);
    EXPECT_EQ(Node(int(at) + 4).mEnd, 0) << "the inner list's first child";
    EXPECT_EQ(mManager->mTags.count("inner"), 0u);
}

TEST_F(CEffectManagerTest, JumpGuardStopsALoopAtItsDepth)
{
    // The guards are held by pointer so that they stay open after their loop pass and can be
    // closed one at a time.
    std::vector<std::unique_ptr<CEffectManager::CJumpGuard>> open;
    testing::internal::CaptureStderr();
    for (int i = 0; i < CEffectManager::MAX_JUMP_DEPTH; ++i) {
        open.push_back(std::make_unique<CEffectManager::CJumpGuard>(*mManager, 40));
        ASSERT_TRUE(open.back()->IsAllowed()) << i;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // One warning, and every other branch of the loop is cut off as well until the outermost guard closes.
    testing::internal::CaptureStderr();
    {
        CEffectManager::CJumpGuard deeper(*mManager, 40);
        EXPECT_FALSE(deeper.IsAllowed());
    }
    open.pop_back();
    {
        // With one guard popped, 63 are open, which is below the limit, and the offset is a
        // different one. The branch is refused all the same, because the cut-off lasts until the
        // depth is back at 0.
        CEffectManager::CJumpGuard branch(*mManager, 41);
        EXPECT_FALSE(branch.IsAllowed());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: effects run by jump or inject are nested 64 deep at offset 40; the rest of this loop is not "
              "run\n");
    open.clear();
    EXPECT_EQ(mManager->GetJumpDepth(), 0);
    CEffectManager::CJumpGuard next(*mManager, 40);
    EXPECT_TRUE(next.IsAllowed());
}

} // namespace
