#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CEnemy.h"
#include "Logic/CLair.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalRegistry.h"
#include "Logic/CPlayer.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/MapObjects/CHook.h"
#include "Logic/MapObjects/CItem.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Logic/MapObjects/CWall.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Map/CSceneNode.h"
#include "Logic/WorldFixture.h"
#include "Logic/Quests/DeathLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Destroying it destroys another physical by id, as a quest's console line would.
class CChainPhysical : public CPhysical
{
public:
    using CPhysical::CPhysical;
    ~CChainPhysical() override
    {
        if (mRegistry) {
            mRegistry->DestroyPhysical(mVictim);
            // A step asked for from inside a destruction waits for the registry's own next step.
            mRegistry->DeleteMarked();
        }
    }
    CPhysicalRegistry* mRegistry = nullptr;
    std::wstring mVictim;
};

// Creates another named physical from its constructor, as a lair makes its detector.
class CParentPhysical : public CPhysical
{
public:
    CParentPhysical(const std::wstring& id) : CPhysical(id) { msRegistry->Create<CPhysical>(id); }
    static inline CPhysicalRegistry* msRegistry = nullptr;
};

TEST(CPhysicalRegistryTest, TakenEmptyAndBadIdsFollowTheIdRules)
{
    CPhysicalRegistry registry;
    CPhysical* box = registry.Create<CPhysical>(L"box");
    CPhysical* second = registry.Create<CPhysical>(L"box");
    CPhysical* anonymous = registry.Create<CPhysical>(L"");
    EXPECT_EQ(box->GetUniqueId(), L"box");
    EXPECT_EQ(second->GetUniqueId(), L"physical0");
    EXPECT_EQ(anonymous->GetUniqueId(), L"");
    EXPECT_EQ(registry.GetNamedPhysicals().size(), 2u);
    EXPECT_EQ(registry.GetPhysicalById(L"box"), box);
    EXPECT_EQ(registry.GetPhysicalById(L""), nullptr);
    EXPECT_EQ(registry.GetPhysicalById(L"nobody"), nullptr);
    EXPECT_EQ(registry.GetNamedPhysicals().size(), 2u);

    // Ids become words of console lines: anything that is not one word gets a generated id, with a warning.
    for (const wchar_t* bad : {L"two words", L"quo\"te", L"[block", L"end]", L"tab\there", L"line\n", L"\x7f",
                               L"no\u00a0break", L"wide\u3000space"}) {
        testing::internal::CaptureStderr();
        CPhysical* p = registry.Create<CPhysical>(bad);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(p->GetUniqueId().rfind(L"physical", 0), 0u) << p->GetUniqueId();
        EXPECT_NE(err.find("WARNING"), std::string::npos);
        EXPECT_EQ(registry.GetPhysicalById(p->GetUniqueId()), p);
    }
    EXPECT_TRUE(CPhysicalRegistry::IsValidId(L"żółw-3_x.y"));
}

TEST(CPhysicalRegistryTest, GeneratedIdsSkipTakenNumbersAndConsumeThem)
{
    CPhysicalRegistry registry;
    registry.Create<CPhysical>(L"physical0");
    EXPECT_EQ(registry.Create<CPhysical>(L"physical0")->GetUniqueId(), L"physical1");
    EXPECT_EQ(registry.Create<CPhysical>(L"physical0")->GetUniqueId(), L"physical2");
    // A destroyed id is free again for its name, but generated numbers are never handed out twice.
    registry.DestroyPhysical(L"physical1");
    EXPECT_EQ(registry.Create<CPhysical>(L"physical1")->GetUniqueId(), L"physical1");
    EXPECT_EQ(registry.Create<CPhysical>(L"physical0")->GetUniqueId(), L"physical3");
}

TEST(CPhysicalRegistryTest, ANameIsReservedWhileItsPhysicalIsBuilt)
{
    CPhysicalRegistry registry;
    CParentPhysical::msRegistry = &registry;
    CParentPhysical* lair = registry.Create<CParentPhysical>(L"lair");
    ASSERT_EQ(registry.GetPhysicals().size(), 2u);
    // The inner one is listed first and could not take the outer one's name.
    EXPECT_EQ(registry.GetPhysicals()[0]->GetUniqueId(), L"physical0");
    EXPECT_EQ(registry.GetPhysicals()[1], lair);
    EXPECT_EQ(registry.GetPhysicalById(L"lair"), lair);
}

TEST(CPhysicalRegistryTest, DestroyingMovesTheLastPhysicalIntoTheGap)
{
    CPhysicalRegistry registry;
    CPhysical* a = registry.Create<CPhysical>(L"a");
    CPhysical* b = registry.Create<CPhysical>(L"b");
    CPhysical* c = registry.Create<CPhysical>(L"c");
    CPhysical* d = registry.Create<CPhysical>(L"d");
    registry.DestroyPhysical(b);
    EXPECT_EQ(registry.GetPhysicals(), (std::vector<CPhysical*>{a, d, c}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(registry.GetPhysicals()[i]->GetManagerIndex(), i);
    EXPECT_EQ(registry.GetPhysicalById(L"b"), nullptr);
    registry.DestroyPhysical(L"c");
    EXPECT_EQ(registry.GetPhysicals(), (std::vector<CPhysical*>{a, d}));
    registry.DestroyPhysical(L"c");
    CPhysical loose;
    registry.DestroyPhysical(&loose);
    registry.DestroyPhysical(static_cast<CPhysical*>(nullptr));
    EXPECT_EQ(registry.GetPhysicals().size(), 2u);
}

TEST(CPhysicalRegistryTest, MarkedPhysicalsGoAtTheNextStepOnce)
{
    CPhysicalRegistry registry;
    CPhysical* a = registry.Create<CPhysical>(L"a");
    CPhysical* b = registry.Create<CPhysical>(L"b");
    b->MarkForDelete();
    b->MarkForDelete();
    EXPECT_EQ(registry.GetPhysicals().size(), 2u);
    registry.DeleteMarked();
    EXPECT_EQ(registry.GetPhysicals(), (std::vector<CPhysical*>{a}));
    registry.DeleteMarked();
    EXPECT_EQ(registry.GetPhysicals(), (std::vector<CPhysical*>{a}));

    registry.Clear(false);
    EXPECT_EQ(registry.GetPhysicals().size(), 1u);
    EXPECT_TRUE(a->IsDead());
    registry.Clear(true);
    EXPECT_TRUE(registry.GetPhysicals().empty());
    EXPECT_TRUE(registry.GetNamedPhysicals().empty());
    registry.Clear(true);
}

// Marks itself and asks for a step while it is built, before the registry lists it.
class CStillbornPhysical : public CPhysical
{
public:
    CStillbornPhysical(const std::wstring& id) : CPhysical(id)
    {
        MarkForDelete();
        msRegistry->DeleteMarked();
    }
    static inline CPhysicalRegistry* msRegistry = nullptr;
};

// The step looks at no physical while none was marked, yet misses none: one marked after a step that found nothing,
// one marked while a step deleted another, one that came marked into the list.
TEST(CPhysicalRegistryTest, AStepAfterOneThatFoundNothingStillDeletesWhatIsMarkedSince)
{
    CPhysicalRegistry registry;
    CPhysical* a = registry.Create<CPhysical>(L"a");
    CChainPhysical* chain = registry.Create<CChainPhysical>(L"chain");
    CPhysical* victim = registry.Create<CPhysical>(L"victim");
    chain->mRegistry = &registry;
    chain->mVictim = L"victim";
    registry.DeleteMarked();
    registry.DeleteMarked();
    EXPECT_EQ(registry.GetPhysicals().size(), 3u);
    chain->MarkForDelete();
    registry.DeleteMarked();
    EXPECT_EQ(registry.GetPhysicals(), (std::vector<CPhysical*>{a, victim}));
    registry.DeleteMarked();
    EXPECT_EQ(registry.GetPhysicals(), (std::vector<CPhysical*>{a}));

    CStillbornPhysical::msRegistry = &registry;
    registry.Create<CStillbornPhysical>(L"stillborn");
    EXPECT_EQ(registry.GetPhysicals().size(), 2u);
    registry.DeleteMarked();
    EXPECT_EQ(registry.GetPhysicals(), (std::vector<CPhysical*>{a}));
}

// What the world's step sets aside keeps out of it wherever the list moves it, a new physical is visited, and one
// set aside is visited again once it moves or is given a speed.
TEST(CPhysicalRegistryTest, WhatTheStepSetsAsideStaysAsideUntilItMoves)
{
    CPhysicalRegistry registry;
    std::vector<CPhysical*> made;
    for (int i = 0; i < 130; ++i)
        made.push_back(registry.Create<CPhysical>(L""));
    const auto visited = [&registry] {
        std::vector<size_t> places;
        for (size_t i = registry.NextToStep(0); i < registry.GetPhysicals().size(); i = registry.NextToStep(i + 1))
            places.push_back(i);
        return places;
    };
    for (int i = 0; i < 130; ++i)
        if (i != 1 && i != 129)
            registry.SetAside(made[i]);
    EXPECT_EQ(visited(), (std::vector<size_t>{1, 129}));
    // The last, visited, fills the gap of the first; then one set aside fills another gap.
    registry.DestroyPhysical(made[0]);
    EXPECT_EQ(visited(), (std::vector<size_t>{0, 1}));
    registry.DestroyPhysical(made[2]);
    EXPECT_EQ(made[128]->GetManagerIndex(), 2);
    CPhysical* fresh = registry.Create<CPhysical>(L"");
    EXPECT_EQ(fresh->GetManagerIndex(), 128);
    EXPECT_EQ(visited(), (std::vector<size_t>{0, 1, 128}));
    // Jumping where it stands and a push to the same place are no move.
    made[5]->SetPosition(made[5]->GetPosition(), true);
    made[6]->PushTo(made[6]->GetPosition());
    EXPECT_EQ(visited(), (std::vector<size_t>{0, 1, 128}));
    made[64]->SetVelocity({1.f, 0.f});
    made[100]->SetPosition({2.f, 2.f}, true);
    made[120]->PushTo({3.f, 0.f});
    EXPECT_EQ(visited(), (std::vector<size_t>{0, 1, 64, 100, 120, 128}));
}

TEST(CPhysicalRegistryTest, ADestructionThatDestroysAnotherWaitsForTheNextStep)
{
    CPhysicalRegistry registry;
    auto* first = registry.Create<CChainPhysical>(L"first");
    CPhysical* victim = registry.Create<CPhysical>(L"victim");
    Memory::CSafePtr<CPhysical> watch(victim);
    first->mRegistry = &registry;
    first->mVictim = L"victim";

    first->MarkForDelete();
    registry.DeleteMarked();
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_TRUE(victim->IsDead());
    EXPECT_EQ(registry.GetPhysicalById(L"victim"), victim);
    registry.DeleteMarked();
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_TRUE(registry.GetPhysicals().empty());

    // An immediate destruction outside a pass is a pass of its own for what its destructor asks.
    auto* second = registry.Create<CChainPhysical>(L"second");
    CPhysical* other = registry.Create<CPhysical>(L"other");
    second->mRegistry = &registry;
    second->mVictim = L"other";
    registry.DestroyPhysical(second);
    EXPECT_EQ(registry.GetPhysicals(), (std::vector<CPhysical*>{other}));
    EXPECT_TRUE(other->IsDead());
}

TEST(CPhysicalRegistryTest, InsideAPassDestructionAndClearOnlyMark)
{
    CPhysicalRegistry registry;
    CPhysical* a = registry.Create<CPhysical>(L"a");
    CPhysical* b = registry.Create<CPhysical>(L"b");
    {
        CPhysicalRegistry::SPass updating(registry);
        registry.DestroyPhysical(a);
        registry.DestroyPhysical(L"b");
        registry.Clear(true);
        registry.DeleteMarked();
        EXPECT_EQ(registry.GetPhysicals().size(), 2u);
        EXPECT_EQ(registry.GetPhysicalById(L"b"), b);
        EXPECT_TRUE(a->IsDead());
    }
    registry.DeleteMarked();
    EXPECT_TRUE(registry.GetPhysicals().empty());
}

TEST(CPhysicalRegistryTest, ClearRunsAgainForWhatTheDestructionsMarked)
{
    CPhysicalRegistry registry;
    auto* summoner = registry.Create<CChainPhysical>(L"summoner");
    summoner->mRegistry = &registry;
    summoner->mVictim = L"summon";
    registry.Create<CPhysical>(L"summon");
    registry.Clear(true);
    EXPECT_TRUE(registry.GetPhysicals().empty());
}

TEST(CPhysicalRegistryTest, NewPhysicalsAreFiledAndLeaveTheSceneWhenDestroyed)
{
    CQuadTreeSceneManager scene;
    scene.Initialize(Vector2<int>(32, 32));
    CPhysicalRegistry registry(&scene);
    CPhysical* p = registry.Create<CPhysical>(L"p");
    // Filed at (0, 0) with category 0: its rectangle reaches outside the map, so the root holds it.
    EXPECT_EQ(p->GetSceneNode()->mCellId, 0);
    int visible = 0, total = 0;
    scene.SceneStats(visible, total);
    EXPECT_EQ(total, 1);
    registry.DestroyPhysical(p);
    scene.SceneStats(visible, total);
    EXPECT_EQ(total, 0);
    EXPECT_TRUE(scene.GetQuadTreeNodes()[0].mOtherPhysicals.empty());
}

TEST(CPhysicalRegistryTest, DestructionTellsTheQuestsByIdThenByGenreButClearingTheWorldDoesNot)
{
    TestSupport::Cleaner();
    std::vector<std::wstring> log;
    Quests::CQuestManager::GetSingleton()->AddQuest(std::make_unique<TestSupport::CDeathLog>(&log));
    CPhysicalRegistry registry;
    CPhysical* named = registry.Create<CPhysical>(L"boss");
    named->SetGenre(L"troll");
    registry.Create<CPhysical>(L"")->MarkForDelete();
    registry.Create<CPhysical>(L"")->SetGenre(L"rat");
    registry.GetPhysicals().back()->MarkForDelete();
    registry.DestroyPhysical(named);
    registry.DeleteMarked();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"id:boss", L"genre:troll", L"genre:rat"}));

    // A new game clears the old world after resetting the story: the old world's wolves are not slain in it.
    log.clear();
    registry.Create<CPhysical>(L"greyfang")->SetGenre(L"wolf");
    registry.Create<CPhysical>(L"")->SetGenre(L"slime");
    registry.Clear(true);
    EXPECT_TRUE(registry.GetPhysicals().empty());
    EXPECT_TRUE(log.empty());
}

using CPhysicalManagerTest = WorldFixture;

TEST_F(CPhysicalManagerTest, StepsOnlyWhileInputIsSuspended)
{
    const struct
    {
        EPauseVariant mVariant;
        bool mSteps;
    } cases[] = {{PV_PAUSED, false},
                 {PV_CONSOLE, false},
                 {PV_INPUT_SUSPENDED, true},
                 {PV_PAUSE_MENU, false},
                 {PV_LOADING, false}};
    for (const auto& c : cases)
        EXPECT_EQ(mPhysicals->FramesDuringPause(c.mVariant), c.mSteps) << c.mVariant;
}

template <typename T> bool IsExactly(CPhysical* physical)
{
    return typeid(*physical) == typeid(T);
}

// Each kind's entry makes an object of exactly its class, named and listed like any other physical.
TEST_F(CPhysicalManagerTest, EachKindIsMadeAsItsOwnClassUnderItsId)
{
    using M = CPhysicalManager;
    const struct
    {
        const wchar_t* mId;
        CPhysical* (*mMake)(M&, const std::wstring&);
        bool (*mIs)(CPhysical*);
    } cases[] = {
        {L"actor", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateActor(id); }, IsExactly<CActor>},
        {L"bullet", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateBullet(id); }, IsExactly<CBullet>},
        {L"detector", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateDetector(id); },
         IsExactly<CDetector>},
        {L"door", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateDoor(id); }, IsExactly<CDoor>},
        {L"enemy", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateEnemy(id); }, IsExactly<CEnemy>},
        {L"hook", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateHook(id); }, IsExactly<CHook>},
        {L"item", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateItem(id); }, IsExactly<CItem>},
        {L"lair", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateLair(id); }, IsExactly<CLair>},
        {L"npc", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateNPC(id); }, IsExactly<CNPC>},
        {L"obstacle", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateObstacle(id); },
         IsExactly<CObstacle>},
        {L"plain", [](M& m, const std::wstring& id) { return m.CreatePhysical(id); }, IsExactly<CPhysical>},
        {L"player", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreatePlayer(id); }, IsExactly<CPlayer>},
        {L"region", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateRegion(id); },
         IsExactly<CDynamicRegion>},
        {L"wall", [](M& m, const std::wstring& id) -> CPhysical* { return m.CreateWall(id); }, IsExactly<CWall>},
    };
    for (const auto& c : cases) {
        CPhysical* made = c.mMake(*mPhysicals, c.mId);
        ASSERT_NE(made, nullptr) << c.mId;
        EXPECT_TRUE(c.mIs(made)) << c.mId;
        EXPECT_EQ(mPhysicals->GetPhysicalById(c.mId), made) << c.mId;
        // A taken id is replaced by a generated one, as for every physical.
        CPhysical* again = c.mMake(*mPhysicals, c.mId);
        EXPECT_NE(again->GetUniqueId(), c.mId) << c.mId;
        EXPECT_EQ(mPhysicals->GetPhysicalById(again->GetUniqueId()), again) << c.mId;
    }
    mPhysicals->Clear(true);
}

// The game's loop asks the same question: marked physicals stay while it is paused and go while only input is held.
TEST(CPhysicalManagerGameTest, TheLoopDeletesMarkedPhysicalsOnlyWhileInputIsSuspended)
{
    TestSupport::HeadlessGame();
    CPhysicalManager* manager = CPhysicalManager::GetSingleton();
    CPhysical* marked = manager->CreatePhysical(L"marked");
    marked->MarkForDelete();
    CGame* game = CGame::GetSingleton();
    game->SetPaused(true);
    ASSERT_EQ(game->GetPauseVariant(), PV_PAUSED);
    game->MainLoopStep(0.03f);
    EXPECT_EQ(manager->GetPhysicalById(L"marked"), marked);
    game->SetPaused(false);
    game->SetInputSuspended(true);
    ASSERT_EQ(game->GetPauseVariant(), PV_INPUT_SUSPENDED);
    game->MainLoopStep(0.03f);
    EXPECT_EQ(manager->GetPhysicalById(L"marked"), nullptr);
}

} // namespace
