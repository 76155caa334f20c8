// The heroes' abilities as the game ships them, cast in the real game in this process under Xvfb through player
// 0's own ability performer: each mastery's level changes the figures of the spells it strengthens, and a seeded
// run of the campaign's abilities (the four trees and the monsters' own) acts with every logical effect type.
// Victims are goblins held still with plenty of hit points; every wait is on the game's state.

#include "Commands/CCommands.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CActor.h"
#include "Logic/CActorController.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerController.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/EffectTypes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Maths.h"
#include "Utils/StringUtils.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float PLENTY = 100000.f;

class AbilityDataEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "ability-data-";
        RealLoopTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartNewGame());
        mPlayer = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
        ASSERT_NE(mPlayer, nullptr);
        CPlayerManager::GetSingleton()->SetGodMode(true);
        mLogic->SetDifficultyFactor(1.f);
    }

    void Run(const std::wstring& line) { CCommands::GetSingleton()->ParseCommand(line); }

    // Raises the player's node to exactly that level, past every rule.
    void SetLevel(const std::string& tree, const std::string& code, int level)
    {
        const int t = mPlayer->FindAbilityTree(tree);
        const int n = mPlayer->FindAbilityInTree(t, code);
        ASSERT_GE(n, 0) << code;
        const int have = Level(t, n);
        ASSERT_LE(have, level) << code << " cannot go down";
        if (level > have)
            Run(L"force-buy-ability player0 " + StringUtils::WidenBytes(tree) + L" " + StringUtils::WidenBytes(code) +
                L" " + std::to_wstring(level - have));
        ASSERT_EQ(Level(t, n), level) << code;
    }

    int Level(int tree, int node)
    {
        const int owned = mPlayer->FindOwnedInstance(mPlayer->GetTreeNode(tree, node));
        return owned < 0 ? 0 : mPlayer->GetAbilities()[std::size_t(owned)].mLevel;
    }

    int Slot(const std::string& tree, const std::string& code)
    {
        const int t = mPlayer->FindAbilityTree(tree);
        return mPlayer->FindOwnedInstance(mPlayer->GetTreeNode(t, mPlayer->FindAbilityInTree(t, code)));
    }

    // A goblin at that offset from the player, held still, with plenty of hit points.
    CActor* Victim(const std::wstring& id, Vector2<float> offset)
    {
        const Vector2<float> at = mPlayer->GetPosition() + offset;
        Run(L"spawn-physical-rot data/physicals/monsters/goblin.xml " + id + L" " + std::to_wstring(at.x) + L" " +
            std::to_wstring(at.y) + L" 0");
        auto* victim = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(id));
        if (!victim)
            return nullptr;
        victim->Stun();
        victim->mStats.SetBaseAspect(Aspects::maxhp, PLENTY);
        // Each goblin draws its own resistances: none, so that casts compare.
        for (EAspect resist : {Aspects::physresist, Aspects::fireresist, Aspects::iceresist, Aspects::lightningresist,
                               Aspects::poisonresist})
            victim->mStats.SetBaseAspect(resist, 0.f);
        victim->mStats.SetHP(PLENTY);
        return victim;
    }

    void Face(Vector2<float> direction)
    {
        const int rotation = RotationFromVector(direction);
        mPlayer->SetRotation(rotation);
        mPlayer->GetController()->mTrueRot = static_cast<float>(rotation);
    }

    // Casts the slot once it is ready and the player idle, with mana to spare; the result of the cast.
    int Cast(int slot)
    {
        CAbilityPerformer* performer = mPlayer->GetAbilityPerformer();
        WaitFor([&] { return performer->GetSlotData(slot)->mCooldownLeft <= 0.f && performer->GetTimer() <= 0.f; });
        mPlayer->mStats.mMana = mPlayer->mStats.GetCurrAspects()[Aspects::maxmana];
        // Time already spent beyond any cast time: performed at the call.
        return performer->PerformAbility(slot, 10.f);
    }

    CPlayer* mPlayer = nullptr;
};

struct SMasteryCase
{
    const char* mTree;
    const char* mMastery;
    int mLevel;
    const char* mSpell;
    // What the spell's figure is and how the mastery's level changes it.
    const char* mFigure;
    std::function<float(float)> mExpected;
};

TEST_F(AbilityDataEndToEnd, EachMasterysLevelChangesItsSpellsFiguresInPlay)
{
    const Vector2<float> ahead(0.f, -1.f);
    // Hit points one victim in front loses to one cast, within a second.
    auto damage = [&](int slot, float distance) {
        CActor* victim = Victim(L"victim", ahead * distance);
        Face(ahead);
        Steps(2);
        EXPECT_EQ(Cast(slot), CAbilityPerformer::RESULT_PERFORMED);
        Steps(40);
        const float lost = PLENTY - victim->mStats.mHP;
        Run(L"destroy-physical victim");
        Steps(2);
        return lost;
    };
    // How many victims around, each a little farther beyond the burst's base reach, one cast touches.
    auto reached = [&](int slot) {
        const float offsets[] = {-0.3f, 0.3f, 0.7f, 1.3f};
        const Vector2<float> ways[] = {{1.f, 0.f}, {0.f, 1.f}, {-1.f, 0.f}, {0.f, -1.f}};
        std::vector<CActor*> victims;
        for (int i = 0; i < 4; ++i) {
            victims.push_back(Victim(L"victim" + std::to_wstring(i), {}));
            const float at = 2.5f + victims.back()->GetCircleRadius() + offsets[i];
            victims.back()->SetPosition(mPlayer->GetPosition() + ways[i] * at, true);
        }
        Steps(2);
        EXPECT_EQ(Cast(slot), CAbilityPerformer::RESULT_PERFORMED);
        Steps(10);
        float count = 0.f;
        for (int i = 0; i < 4; ++i) {
            count += victims[std::size_t(i)]->mStats.mHP < PLENTY ? 1.f : 0.f;
            Run(L"destroy-physical victim" + std::to_wstring(i));
        }
        Steps(2);
        return count;
    };
    // How often the victim in front loses hit points over eight seconds: the blow, then every tick of venom.
    auto drops = [&](int slot) {
        CActor* victim = Victim(L"victim", ahead);
        Face(ahead);
        Steps(2);
        EXPECT_EQ(Cast(slot), CAbilityPerformer::RESULT_PERFORMED);
        float count = 0.f;
        float last = victim->mStats.mHP;
        for (int step = 0; step < 320; ++step) {
            Steps(1);
            count += victim->mStats.mHP < last ? 1.f : 0.f;
            last = victim->mStats.mHP;
        }
        Run(L"destroy-physical victim");
        Steps(2);
        return count;
    };

    const SMasteryCase cases[] = {
        {"fire", "wrath", 3, "firecircle", "damage, +10% a level", [](float base) { return base * 1.3f; }},
        {"electricity", "magicstorm", 2, "lightning-strike", "damage, +15% a level",
         [](float base) { return base * 1.3f; }},
        {"electricity", "frostnova", 4, "freezebomb", "reach, +0.25 tiles a level",
         [](float base) { return base + 2.f; }},
        {"special", "acidcircus", 2, "poison", "venom ticks, +1 s a level", [](float base) { return base + 2.f; }},
    };
    for (const SMasteryCase& c : cases) {
        SCOPED_TRACE(std::string(c.mMastery) + " on " + c.mSpell + ": " + c.mFigure);
        ASSERT_NO_FATAL_FAILURE(SetLevel(c.mTree, c.mSpell, 1));
        const int slot = Slot(c.mTree, c.mSpell);
        ASSERT_GE(slot, 0);
        const std::string figure = c.mFigure;
        auto measure = [&] {
            if (figure.rfind("damage", 0) == 0)
                return damage(slot, std::string(c.mSpell) == "firecircle" ? 1.5f : 2.5f);
            return figure.rfind("reach", 0) == 0 ? reached(slot) : drops(slot);
        };
        const float base = measure();
        ASSERT_GT(base, 0.f);
        ASSERT_NO_FATAL_FAILURE(SetLevel(c.mTree, c.mMastery, c.mLevel));
        EXPECT_NEAR(measure(), c.mExpected(base), 0.01f * base);
    }
}

TEST_F(AbilityDataEndToEnd, ASeededRunOfTheCampaignsAbilitiesActsWithEveryEffectType)
{
    CWorld::Get().Random().Seed(45);
    CEffectManager* effects = CEffectManager::GetSingleton();
    // Every node of the four trees at level 3 (masteries included): level checks pass, masteries count.
    std::vector<int> slots;
    int hibernate = -1;
    for (const char* tree : {"fire", "electricity", "support", "special"}) {
        const int t = mPlayer->FindAbilityTree(tree);
        ASSERT_GE(t, 0);
        for (const SAbilityNode& node : (*mPlayer->mAbilityTrees)[std::size_t(t)]->mNodes) {
            ASSERT_NO_FATAL_FAILURE(SetLevel(tree, node.mCode, 3));
            const int cls = node.mAbility->GetClass();
            if (cls != CAbility::CLASS_MELEE && cls != CAbility::CLASS_BULLET && cls != CAbility::CLASS_SELF)
                continue;
            if (node.mCode == "hibernate")
                hibernate = Slot(tree, node.mCode);
            else
                slots.push_back(Slot(tree, node.mCode));
        }
    }
    ASSERT_GE(hibernate, 0);
    // The long sleep last, so that it holds nothing up.
    slots.push_back(hibernate);

    // A ball of lightning flying off alone, then the thunderclap over it: missiles in its reach vanish.
    const Vector2<float> east(1.f, 0.f);
    Face(Vector2<float>(0.f, -1.f));
    ASSERT_EQ(Cast(Slot("electricity", "ball-lightning")), CAbilityPerformer::RESULT_PERFORMED);
    ASSERT_EQ(Cast(Slot("support", "pushback")), CAbilityPerformer::RESULT_PERFORMED);

    // The monsters' own: a bat bites the player and the brood mother spits at it.
    const Vector2<float> at = mPlayer->GetPosition();
    Run(L"spawn-physical-rot data/physicals/monsters/bat.xml biter " + std::to_wstring(at.x) + L" " +
        std::to_wstring(at.y + 0.8f) + L" 0");
    Run(L"spawn-physical-rot data/physicals/monsters/broodmother.xml brood " + std::to_wstring(at.x) + L" " +
        std::to_wstring(at.y + 4.f) + L" 0");
    for (const wchar_t* id : {L"biter", L"brood"}) {
        auto* monster = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(id));
        ASSERT_NE(monster, nullptr);
        CAbilityPerformer* performer = monster->GetAbilityPerformer();
        for (int slot = 0; slot < static_cast<int>(monster->GetAbilities().size()); ++slot) {
            WaitFor([&] { return performer->GetTimer() <= 0.f; });
            performer->PerformAbility(slot, 0.f);
        }
    }

    // Goblins in a cluster east of the player, put back in place before every cast.
    const Vector2<float> spots[] = {{1.f, 0.f}, {2.f, 0.6f}, {2.f, -0.6f}, {2.8f, 0.f}};
    std::vector<CActor*> victims;
    for (const Vector2<float>& spot : spots)
        victims.push_back(Victim(L"victim" + std::to_wstring(victims.size()), spot));
    auto missing = [&] {
        std::string names;
        for (int type = EffectTypes::timed; type < EffectTypes::effectTypeCount; ++type)
            if (effects->GetActedCount(type) == 0) {
                names += ' ';
                names += StringUtils::NarrowBytes(effectName(static_cast<EffectTypes::EffectType>(type)));
            }
        return names;
    };
    for (int round = 0; round < 4 && !missing().empty(); ++round) {
        for (int slot : slots) {
            for (std::size_t i = 0; i < victims.size(); ++i)
                victims[i]->SetPosition(at + spots[i], true);
            mPlayer->SetPosition(at, true);
            Face(east);
            Cast(slot);
        }
        // The sleep and its waking.
        Steps(160);
    }
    EXPECT_EQ(missing(), "") << "types never acting in play";
}

} // namespace
