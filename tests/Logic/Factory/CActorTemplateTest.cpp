// Actor templates loaded through the resource registry's template factory, and the actors they create: one
// blend fraction per actor for every range, ranges written backwards run the other way, kinds checked exactly.

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CBestiary.h"
#include "Logic/CEnemy.h"
#include "Logic/CGameRules.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Factory/CEnemyTemplate.h"
#include "Logic/Factory/CNPCTemplate.h"
#include "Map/PhysicalCategory.h"
#include "ResourceManager/CResourceManager.h"
#include "Logic/WorldFixture.h"
#include "Utils/CXml.h"

#include <gtest/gtest.h>

namespace {

const std::string DIR = "tests/fixtures/Logic/templates/";

class ActorTemplateTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        World::Rules().SetArcadeMode(false);
        mResources = System::Resource::CResourceManager::GetSingleton();
    }

    System::Resource::CResourceManager* mResources = nullptr;
};

// Where value lies between min and max, 0 to 1.
float FractionOf(float value, float min, float max)
{
    return (value - min) / (max - min);
}

TEST_F(ActorTemplateTest, TemplatesLoadByKindAndCreateBlendedActors)
{
    const struct
    {
        const char* mFile;
        const char* mType;
        int mCategory;
        // Each range of the file: its ends after loading, and how the created actor shows it.
        float mXP[2], mMaxHP[2], mRadius[2];
    } cases[] = {
        {"wolf.xml", "CEnemyTemplate", PHYSICAL_MONSTER, {10.f, 30.f}, {50.f, 150.f}, {0.3f, 0.5f}},
        // Written backwards: kept as written, each actor lying the same way along every range.
        {"backwards.xml", "CEnemyTemplate", PHYSICAL_MONSTER, {40.f, 20.f}, {90.f, 30.f}, {0.5f, 0.25f}},
        {"hermit.xml", "CNPCTemplate", PHYSICAL_NPC, {0.f, 0.f}, {80.f, 80.f}, {0.4f, 0.4f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFile);
        CPhysicalTemplate* physicalTemplate = mResources->GetPhysicalTemplate(DIR + c.mFile);
        ASSERT_NE(physicalTemplate, nullptr);
        EXPECT_EQ(physicalTemplate->GetType(), c.mType);
        EXPECT_EQ(physicalTemplate->mFileName, DIR + c.mFile);
        auto* actorTemplate = dynamic_cast<CActorTemplate*>(physicalTemplate);
        ASSERT_NE(actorTemplate, nullptr);
        EXPECT_FLOAT_EQ(actorTemplate->mXPMin, c.mXP[0]);
        EXPECT_FLOAT_EQ(actorTemplate->mXPMax, c.mXP[1]);
        EXPECT_FLOAT_EQ(actorTemplate->mMinStats.mBase[Aspects::maxhp], c.mMaxHP[0]);
        EXPECT_FLOAT_EQ(actorTemplate->mMaxStats.mBase[Aspects::maxhp], c.mMaxHP[1]);

        for (int i = 0; i < 5; ++i) {
            auto* actor = dynamic_cast<CActor*>(physicalTemplate->Create(L""));
            ASSERT_NE(actor, nullptr);
            EXPECT_EQ(actor->GetCategory(), c.mCategory);
            EXPECT_EQ(actor->mTemplate, physicalTemplate);
            const float hp = actor->mStats.mBase[Aspects::maxhp];
            EXPECT_FLOAT_EQ(actor->mStats.mHP, hp);
            if (c.mMaxHP[1] == c.mMaxHP[0]) {
                EXPECT_FLOAT_EQ(hp, c.mMaxHP[0]);
                EXPECT_FLOAT_EQ(actor->GetCircleRadius(), c.mRadius[0]);
                continue;
            }
            // The same fraction for every range of this actor.
            const float t = FractionOf(hp, c.mMaxHP[0], c.mMaxHP[1]);
            EXPECT_GE(t, 0.f);
            EXPECT_LT(t, 1.f);
            EXPECT_NEAR(FractionOf(actor->GetXPValue(), c.mXP[0], c.mXP[1]), t, 1e-4f);
            EXPECT_NEAR(FractionOf(actor->GetCircleRadius(), c.mRadius[0], c.mRadius[1]), t, 1e-4f);
        }
    }
}

TEST_F(ActorTemplateTest, EnemyTemplateGivesSchemeColourGenreAndBestiaryTexts)
{
    auto* wolf = dynamic_cast<CEnemyTemplate*>(mResources->GetPhysicalTemplate(DIR + "wolf.xml"));
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->mBestiaryName, "$MONSTER_WOLF");
    EXPECT_EQ(wolf->mBestiaryDesc, "A grey wolf.");
    EXPECT_FALSE(wolf->CoreMapObject());
    auto* enemy = dynamic_cast<CEnemy*>(wolf->Create(L"wolf1"));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetUniqueId(), L"wolf1");
    EXPECT_EQ(enemy->GetGenre(), L"wilk szary");
    ASSERT_NE(enemy->GetAI()->GetScheme(), nullptr);
    EXPECT_EQ(enemy->GetAI()->GetScheme(), CAISchemeManager::GetSingleton()->GetScheme(L"melee-chaser"));
    // It sleeps until a player comes within its notice radius.
    EXPECT_FLOAT_EQ(enemy->GetAI()->mData.mNoticeRadius, 6.f);
    EXPECT_FALSE(enemy->GetAI()->mData.mAwake);
    float r, g, b, a;
    enemy->GetColor(&r, &g, &b, &a);
    EXPECT_FLOAT_EQ(g, 0.75f);
    EXPECT_FLOAT_EQ(enemy->GetShadowOffset(), CPhysicalTemplate::DEFAULT_SHADOW_OFFSET);
    // Strength 10 at both ends shows once.
    EXPECT_NE(wolf->GetStatsWString().find(L":  10\n"), std::wstring::npos) << wolf->GetStatsWString();

    // Killed, it enters its kind in the bestiary.
    EXPECT_FALSE(CBestiary::GetSingleton()->IsMonsterEnabled(DIR + "wolf.xml"));
    enemy->Kill();
    EXPECT_TRUE(CBestiary::GetSingleton()->IsMonsterEnabled(DIR + "wolf.xml"));

    // An unregistered scheme leaves the enemy on the one it was built with.
    auto* backwards = mResources->GetPhysicalTemplate(DIR + "backwards.xml");
    ASSERT_NE(backwards, nullptr);
    auto* other = dynamic_cast<CEnemy*>(backwards->Create(L""));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetAI()->GetScheme(), nullptr);
    // A radius below 0 is no radius: it notices players anywhere.
    EXPECT_FLOAT_EQ(other->GetAI()->mData.mNoticeRadius, 0.f);
}

TEST_F(ActorTemplateTest, NonPlayerCharactersGetTheirOwnDialogLists)
{
    auto* hermit = dynamic_cast<CNPCTemplate*>(mResources->GetPhysicalTemplate(DIR + "hermit.xml"));
    ASSERT_NE(hermit, nullptr);
    EXPECT_TRUE(hermit->CoreMapObject());
    auto* first = dynamic_cast<CNPC*>(hermit->Create(L"hermit"));
    auto* second = dynamic_cast<CNPC*>(hermit->Create(L"hermit"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetUniqueId(), L"hermit");
    const std::vector<std::string> files{"data/dialogs/hermit-1.xml", "data/dialogs/hermit-2.xml"};
    EXPECT_EQ(first->mDialogs.mDialogFiles, files);
    EXPECT_EQ(second->mDialogs.mDialogFiles, files);
    EXPECT_GE(first->GetShadowOffset(), 0.1f);
    EXPECT_LE(first->GetShadowOffset(), 0.2f);
}

TEST_F(ActorTemplateTest, KindsAreCheckedExactly)
{
    // The wrong kind's loader refuses the file; a type with a capital letter is no kind at all.
    CXml hermit(DIR + "hermit.xml", "root");
    CEnemyTemplate enemy;
    EXPECT_FALSE(enemy.Load(hermit));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mResources->GetPhysicalTemplate(DIR + "capital.xml"), nullptr);
    EXPECT_EQ(mResources->GetPhysicalTemplate(DIR + "no-such-file.xml"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: Resource " + DIR + "capital.xml not found\n"), std::string::npos) << err;
    EXPECT_NE(err.find("ERROR: Resource " + DIR + "no-such-file.xml not found\n"), std::string::npos) << err;
}

TEST_F(ActorTemplateTest, ArcadeModeDoublesManaAndHalvesItsRegeneration)
{
    CXml xml(DIR + "wolf.xml", "root");
    CEnemyTemplate monster;
    ASSERT_TRUE(monster.Load(xml));
    monster.mMinStats.SetBaseAspect(Aspects::maxmana, 100.f);
    monster.mMaxStats.SetBaseAspect(Aspects::maxmana, 200.f);
    monster.mMinStats.SetBaseAspect(Aspects::manaregen, 2.f);
    monster.mMaxStats.SetBaseAspect(Aspects::manaregen, 4.f);
    World::Rules().SetArcadeMode(true);
    CEnemy enemy;
    monster.Fill(&enemy, 0.5f);
    World::Rules().SetArcadeMode(false);
    EXPECT_FLOAT_EQ(enemy.mStats.mBase[Aspects::maxmana], 300.f);
    EXPECT_FLOAT_EQ(enemy.mStats.mBase[Aspects::manaregen], 1.5f);
    EXPECT_FLOAT_EQ(enemy.mStats.mMana, 300.f);
    // The template's own records stay as they were.
    EXPECT_FLOAT_EQ(monster.mMaxStats.mBase[Aspects::maxmana], 200.f);
}

} // namespace
