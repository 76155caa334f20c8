// Target choosers (the cone, the count, dead bodies, the emitter never its own target, ground points) and
// summoners with their containers (ring placement on a grid with obstacles, tiny template radii, batches replaced
// and removed with the summoner).

#include "Logic/Effects/CSummonContainer.h"
#include "Logic/Effects/CSummoner.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CTargetChooser.h"
#include "Logic/Effects/IEffectConsole.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Utils/StringUtils.h"
#include "Logic/Factory/CActorTemplate.h"
#include "ResourceManager/CResourceManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

namespace {

class TargetChooserTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mEmitter = Make(L"emitter", 0.f, 0.f);
        // Ahead 2, 45 degrees off at 1.41, on the left 3, behind 1, at the emitter's own position, and a dead one
        // ahead at 1.
        mAhead = Make(L"ahead", 0.f, -2.f);
        mDiagonal = Make(L"diagonal", 1.f, -1.f);
        mLeft = Make(L"left", -3.f, 0.f);
        mBehind = Make(L"behind", 0.f, 1.f);
        mOnTop = Make(L"ontop", 0.f, 0.f);
        mDead = Make(L"dead", 0.f, -1.f);
        mDead->MarkForDelete();
    }

    CPhysical* Make(const std::wstring& id, float x, float y)
    {
        CPhysical* physical = mPhysicals->CreatePhysical(id);
        physical->SetPosition(Vector2<float>(x, y), true);
        return physical;
    }

    std::vector<CPhysical*> Choose(CTargetChooser& chooser)
    {
        std::vector<CPhysical*> out;
        chooser.ChooseFromList(mEmitter, {mBehind, mLeft, mEmitter, mDead, mOnTop, mDiagonal, mAhead}, out, mEmitter,
                               nullptr);
        return out;
    }

    CPhysical* mEmitter = nullptr;
    CPhysical* mAhead = nullptr;
    CPhysical* mDiagonal = nullptr;
    CPhysical* mLeft = nullptr;
    CPhysical* mBehind = nullptr;
    CPhysical* mOnTop = nullptr;
    CPhysical* mDead = nullptr;
};

TEST_F(TargetChooserTest, ConeCountAndDeadBodiesTable)
{
    const struct
    {
        float mAngle;
        float mCount;
        int mDeadBodies;
        std::vector<std::wstring> mExpected;
    } cases[] = {
        {0.f, 10.f, 0, {L"ahead"}},
        // Pi is taken as 3.1415: 45 degrees off deviates by 45.001, a right angle by 90.003.
        {45.f, 10.f, 0, {L"ahead"}},
        {46.f, 10.f, 0, {L"diagonal", L"ahead"}},
        {90.f, 10.f, 0, {L"diagonal", L"ahead"}},
        {91.f, 10.f, 0, {L"ontop", L"diagonal", L"ahead", L"left"}},
        {180.f, 10.f, 0, {L"ontop", L"diagonal", L"ahead", L"left"}},
        {360.f, 10.f, 0, {L"ontop", L"behind", L"diagonal", L"ahead", L"left"}},
        {360.f, 2.9f, 0, {L"ontop", L"behind"}},
        {360.f, 0.f, 0, {}},
        {360.f, -3.f, 0, {}},
        {360.f, 10.f, 1, {L"dead"}},
        {0.f, 10.f, 1, {L"dead"}},
    };
    for (const auto& c : cases) {
        CTargetChooser chooser;
        chooser.mAngle = CComputedValue(c.mAngle, 0, 0.f, 0.f);
        chooser.mCount = CComputedValue(c.mCount, 0, 0.f, 0.f);
        chooser.mDeadBodies = c.mDeadBodies;
        std::vector<std::wstring> ids;
        for (CPhysical* chosen : Choose(chooser))
            ids.push_back(chosen->GetUniqueId());
        EXPECT_EQ(ids, c.mExpected) << "angle " << c.mAngle << " count " << c.mCount << " dead " << c.mDeadBodies;
    }
}

TEST_F(TargetChooserTest, GroundPointsLieInFrontWithinTheRange)
{
    CTargetChooser chooser;
    chooser.mAngle = CComputedValue(60.f, 0, 0.f, 0.f);
    chooser.mRange = CComputedValue(4.f, 0, 0.f, 0.f);
    mEmitter->SetRotation(90);
    bool found = true;
    EXPECT_EQ(chooser.ChoosePos(nullptr, nullptr, found), Vector2<float>(0.f, 0.f));
    EXPECT_FALSE(found);
    for (int i = 0; i < 200; ++i) {
        const Vector2<float> point = chooser.ChoosePos(mEmitter, nullptr, found);
        ASSERT_TRUE(found);
        const float distance = std::sqrt(point.x * point.x + point.y * point.y);
        EXPECT_LE(distance, 4.f * 0.95f + 1e-4f);
        if (distance > 0.01f) {
            // Within 0.45 of the angle around the facing (left on screen), give or take the whole-degree cut.
            EXPECT_LE(std::fabs(AngleBetween(RotationToVector(90.f), point)), 27.f + 1.f) << point.x << "," << point.y;
        }
    }
}

TEST_F(TargetChooserTest, LoadReadsItsElementsWithTheirDefaults)
{
    const std::string path = TestSupport::MakeTempDir() + "/chooser.xml";
    TestSupport::WriteFile(path, "<target-chooser><filter value=\"monster\"/><range value=\"6\"/><count/>"
                                 "<aim-at-ground value=\"1\"/></target-chooser>");
    CXml xml(path, "target-chooser");
    CTargetChooser chooser;
    EXPECT_EQ(chooser.mCount.Evaluate(nullptr), 1.f);
    chooser.Load(xml, nullptr);
    EXPECT_NE(chooser.mFilter, 0);
    EXPECT_EQ(chooser.mRange.Evaluate(nullptr), 6.f);
    EXPECT_EQ(chooser.mAngle.Evaluate(nullptr), 0.f);
    EXPECT_EQ(chooser.mCount.Evaluate(nullptr), 0.f) << "an element without a value counts 0";
    EXPECT_EQ(chooser.mAimAtGround, 1);
    EXPECT_EQ(chooser.mDeadBodies, 0);
}

// The words of each console line the effects ran, each word that names a variable replaced by its value as the
// game's interpreter replaces it: the world hands the line to a runner of this test instead.
std::vector<std::vector<std::wstring>> hits;

struct SRecordHits : IEffectConsole
{
    bool RunConsoleLines(const std::vector<std::wstring>& lines, const Variables& variables) override
    {
        for (const std::wstring& line : lines) {
            std::vector<std::wstring> words;
            std::wistringstream in(line);
            for (std::wstring word; in >> word;) {
                const auto found = variables.find(word);
                words.push_back(found == variables.end() ? word : found->second);
            }
            hits.push_back(words);
        }
        return true;
    }
};

class RetargetTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        IEffectConsole::Install(&mRecorder);
    }
    void TearDown() override
    {
        IEffectConsole::Install(nullptr);
        WorldFixture::TearDown();
    }
    SRecordHits mRecorder;
};

TEST_F(RetargetTest, TargetsInRangeFirstThenGroundPointsForTheMissingOnes)
{
    ASSERT_TRUE(LoadMap("tests/fixtures/maps/small-a.xml"));
    auto make = [&](const wchar_t* id, int category, Vector2<float> at) {
        CActor* actor = mPhysicals->CreateActor(id);
        actor->SetCategory(category);
        actor->SetPosition(at, true);
        return actor;
    };
    CActor* caster = make(L"caster", PHYSICAL_MONSTER, {5.f, 5.f});
    make(L"ahead", PHYSICAL_MONSTER, {5.f, 3.f});
    make(L"behind", PHYSICAL_MONSTER, {5.f, 7.f});
    make(L"far", PHYSICAL_MONSTER, {5.f, -4.f});
    make(L"friend", PHYSICAL_PLAYER, {5.5f, 3.f});
    mMaps->GetSceneManager()->UpdateScene();

    const std::string path = TestSupport::MakeTempDir() + "/retarget.xml";
    TestSupport::WriteFile(path, "<effect type=\"retarget\"><target-chooser><filter value=\"monster\"/>"
                                 "<range value=\"5\"/><angle value=\"90\"/><count value=\"3\"/>"
                                 "<aim-at-ground value=\"1\"/></target-chooser>"
                                 "<effect type=\"console\"><text>record-hit $THIS $X $Y</text></effect></effect>");
    CXml xml(path, "effect");
    std::unique_ptr<CEffectHandle> handle(CEffectManager::GetSingleton()->LoadEffect(xml, xml.GetRootNode()));
    ASSERT_NE(handle, nullptr);
    hits.clear();
    Memory::RefCntPtr<CEffectSource> source(new CEffectSource(CEffectSource::KIND_ACTOR, caster));
    CEffectManager::GetSingleton()->Apply(caster, handle->GetOffset(), std::nanf(""), source,
                                          Memory::RefCntPtr<CExecutionContext>(), Memory::RefCntPtr<CFocusObject>());
    // The one monster in the cone and in range, never the caster itself; then two points on the ground ahead.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], (std::vector<std::wstring>{L"record-hit", L"ahead", L"5", L"3"}));
    for (std::size_t i = 1; i < hits.size(); ++i) {
        ASSERT_EQ(hits[i].size(), 4u);
        EXPECT_EQ(hits[i][1], L"$THIS");
        const float x = StringUtils::Parse<float>(hits[i][2]);
        const float y = StringUtils::Parse<float>(hits[i][3]);
        EXPECT_LE(std::hypot(x - 5.f, y - 5.f), 5.f * 0.95f + 1e-3f);
        EXPECT_LE(y, 5.f + 1e-3f) << "in front of the caster";
    }
}

using SummonerTest = WorldFixture;

TEST_F(SummonerTest, GridCellsAreFreeInsideTheRingAndOutsideObstacles)
{
    CSummoner summoner;
    std::vector<bool> grid;
    // Ring 1 around (10, 10) with cells of 1: four cells 0.707 from the centre; the target's own circle (0.5)
    // covers none of them.
    CPhysical* target = mPhysicals->CreatePhysical(L"target");
    target->SetPosition(Vector2<float>(10.f, 10.f), true);
    EXPECT_EQ(summoner.FillGrid(target->GetPosition(), {target}, grid, 1.f, 1.f, 0.f), 4);
    EXPECT_EQ(grid, std::vector<bool>(4, true));
    // An obstacle whose circle holds the centre of cell (10.5, 9.5) takes it; one exactly touching the centre of
    // (9.5, 10.5) with its edge does not.
    CPhysical* rock = mPhysicals->CreatePhysical(L"rock");
    rock->SetPosition(Vector2<float>(10.75f, 9.5f), true);
    rock->SetBoundingCircle(0.3f);
    CPhysical* post = mPhysicals->CreatePhysical(L"post");
    post->SetPosition(Vector2<float>(9.5f, 11.f), true);
    post->SetBoundingCircle(0.5f);
    EXPECT_EQ(summoner.FillGrid(target->GetPosition(), {target, rock, post}, grid, 1.f, 1.f, 0.f), 3);
    EXPECT_EQ(grid, (std::vector<bool>{true, false, true, true}));
    // Ring 2 with a minimum radius of 1.5: every cell of the 3 x 3 grid (0, 1 and 1.41 away) is too near; with a
    // minimum of 1 all but the centre are free.
    EXPECT_EQ(summoner.FillGrid(Vector2<float>(), {}, grid, 1.f, 2.f, 1.5f), 0);
    EXPECT_EQ(summoner.FillGrid(Vector2<float>(), {}, grid, 1.f, 2.5f, 1.f), 8);
    // Cells no smaller than a tenth of a tile, and none at all for a size that is not positive.
    EXPECT_LE(summoner.FillGrid(Vector2<float>(), {}, grid, 1e-9f, 4.f, 0.f), 41 * 41);
    EXPECT_EQ(grid.size(), 41u * 41u);
    EXPECT_EQ(summoner.FillGrid(Vector2<float>(), {}, grid, 0.f, 4.f, 0.f), 0);
    EXPECT_EQ(summoner.FillGrid(Vector2<float>(), {}, grid, std::nanf(""), 4.f, 0.f), 0);
}

TEST_F(SummonerTest, BatchesAreReplacedBySummonerAndGoWithTheirSummoner)
{
    CSummoner first;
    CSummoner second;
    CActor* caster = mPhysicals->CreateActor(L"caster");
    ASSERT_EQ(caster->mSummonContainer, &caster->mSummons);
    auto make = [&](const wchar_t* id) { return Memory::CSafePtr<CActor>(mPhysicals->CreateActor(id)); };
    Memory::CSafePtr<CActor> a = make(L"a"), b = make(L"b"), c = make(L"c"), d = make(L"d");

    caster->mSummons.RegisteredSummoned({a, b}, &first, 5.f);
    caster->mSummons.RegisteredSummoned({c}, &second, 5.f);
    EXPECT_EQ(caster->mSummons.mSummoned.size(), 3u);
    // The same summoner again, even with nobody new: its earlier batch goes, the other's stays.
    caster->mSummons.RegisteredSummoned({}, &first, 5.f);
    EXPECT_TRUE(a.Get()->IsMarkedForDelete());
    EXPECT_TRUE(b.Get()->IsMarkedForDelete());
    EXPECT_FALSE(c.Get()->IsMarkedForDelete());
    ASSERT_EQ(caster->mSummons.mSummoned.size(), 1u);
    EXPECT_EQ(caster->mSummons.mSummoned[0].mSummoner, &second);

    testing::internal::CaptureStderr();
    caster->mSummons.RegisteredSummoned({d}, nullptr, 5.f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("summoner is NULL"), std::string::npos);
    EXPECT_EQ(caster->mSummons.mSummoned.size(), 1u);

    {
        // A summon destroyed first reads null and is not touched when its summoner goes.
        CSummonContainer container(nullptr);
        std::unique_ptr<CActor> gone(new CActor(L""));
        container.RegisteredSummoned({Memory::CSafePtr<CActor>(gone.get()), d}, &first, 1.f);
        gone.reset();
        EXPECT_EQ(container.mSummoned[0].mActor.Get(), nullptr);
    }
    EXPECT_TRUE(d.Get()->IsMarkedForDelete()) << "summons go with the container's actor";
}

TEST_F(SummonerTest, SummoningWithoutATemplateStillReplacesTheBatch)
{
    CSummoner summoner;
    summoner.mCount = CComputedValue(2.f, 0, 0.f, 0.f);
    summoner.mMinRadius = CComputedValue(0.f, 0, 0.f, 0.f);
    CActor* caster = mPhysicals->CreateActor(L"caster");
    Memory::CSafePtr<CActor> old(mPhysicals->CreateActor(L"old"));
    caster->mSummons.RegisteredSummoned({old}, &summoner, 1.f);
    EXPECT_EQ(summoner.Summon(caster, nullptr), 0);
    EXPECT_TRUE(old.Get()->IsMarkedForDelete());
    EXPECT_TRUE(caster->mSummons.mSummoned.empty());
}

TEST_F(SummonerTest, SummonsTakeRandomCellsOfTheFirstRingThatFitsAndReplaceTheLastBatch)
{
    auto* wisp = dynamic_cast<CActorTemplate*>(
        System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate("data/physicals/npc/wisp.xml"));
    ASSERT_NE(wisp, nullptr);
    // Cells of one tile: ring 1 around (10, 10) is the 2 x 2 grid of the four cells next to the centre.
    wisp->mRadiusMax = 1.f;
    CSummoner summoner;
    summoner.mTemplate = wisp;
    summoner.mCount = CComputedValue(2.f, 0, 0.f, 0.f);
    summoner.mMinRadius = CComputedValue(0.f, 0, 0.f, 0.f);
    summoner.mTtl = CComputedValue(30.f, 0, 0.f, 0.f);
    CActor* caster = mPhysicals->CreateActor(L"caster");
    caster->SetPosition(Vector2<float>(10.f, 10.f), true);
    const std::vector<Vector2<float>> cells = {{9.5f, 9.5f}, {10.5f, 9.5f}, {9.5f, 10.5f}, {10.5f, 10.5f}};

    ASSERT_EQ(summoner.Summon(caster, nullptr), 2);
    std::vector<Memory::CSafePtr<CActor>> first;
    for (const CSummonContainer::SSummonedActor& entry : caster->mSummons.mSummoned) {
        ASSERT_NE(entry.mActor.Get(), nullptr);
        EXPECT_NE(std::find(cells.begin(), cells.end(), entry.mActor.Get()->GetPosition()), cells.end());
        EXPECT_EQ(entry.mActor.Get()->GetUniqueId(), L"");
        EXPECT_EQ(entry.mTtl, 30.f);
        first.push_back(entry.mActor);
    }
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0].Get()->GetPosition(), first[1].Get()->GetPosition());

    // More than any ring holds: every free cell of the last grid (ring 4, half a cell off) gets one.
    summoner.mCount = CComputedValue(100.f, 0, 0.f, 0.f);
    EXPECT_EQ(summoner.Summon(caster, nullptr), 25);
    EXPECT_TRUE(first[0].Get()->IsMarkedForDelete());
    EXPECT_TRUE(first[1].Get()->IsMarkedForDelete());
    EXPECT_EQ(caster->mSummons.mSummoned.size(), 25u);
}

} // namespace
