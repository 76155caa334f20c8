// Player templates through the registry's template factory: the display image slots, the required "hud", the
// game's two heroes, and players that start at the first level whatever the file says.

#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CPlayer.h"
#include "Logic/Factory/CPlayerTemplate.h"
#include "Map/PhysicalCategory.h"
#include "ResourceManager/CResourceManager.h"
#include "Logic/WorldFixture.h"
#include "Utils/VarnelUtils.h"

#include <gtest/gtest.h>

namespace {

const std::string DIR = "tests/fixtures/Logic/players/";

class PlayerTemplateTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mResources = System::Resource::CResourceManager::GetSingleton();
    }

    // Gives null both when the file fails to load and when it holds another kind of template, so
    // callers check before use. It takes the full path, because the heroes' files lie outside DIR.
    CPlayerTemplate* Get(const std::string& file)
    {
        return dynamic_cast<CPlayerTemplate*>(mResources->GetPhysicalTemplate(file));
    }

    System::Resource::CResourceManager* mResources = nullptr;
};

TEST_F(PlayerTemplateTest, DisplaySlotsFollowTheirElements)
{
    CPlayerTemplate* slots = Get(DIR + "hud-slots.xml");
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->GetType(), "CPlayerTemplate");
    EXPECT_TRUE(slots->CoreMapObject());
    // The strings start empty, so comparing whole arrays also proves that no image landed in a
    // slot the file does not name.
    std::array<std::string, CPlayerTemplate::HUD_IMAGE_COUNT> expected;
    expected[15] = "second.png"; // named twice: the later one stays
    expected[14] = "fg-flared.png";
    EXPECT_EQ(slots->mHudImages, expected);

    // A "hud" element without images is accepted and leaves every slot empty; only a missing
    // element makes the load fail.
    CPlayerTemplate* empty = Get(DIR + "empty-hud.xml");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->mHudImages, (std::array<std::string, CPlayerTemplate::HUD_IMAGE_COUNT>{}));

    // Two messages are expected for one bad file, the missing element and the resource that could
    // not be had.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Get(DIR + "no-hud.xml"), nullptr);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("ERROR: didn't find <hud> in player xml"), std::string::npos) << output;
    EXPECT_NE(output.find("ERROR: Resource " + DIR + "no-hud.xml not found"), std::string::npos) << output;
}

TEST_F(PlayerTemplateTest, PlayersStartAtTheFirstLevelWithTheirDisplayImages)
{
    CPlayerTemplate* slots = Get(DIR + "hud-slots.xml");
    ASSERT_NE(slots, nullptr);
    auto* player = dynamic_cast<CPlayer*>(slots->Create(L"hero"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetCategory(), PHYSICAL_PLAYER);
    EXPECT_EQ(player->GetLevel(), 1);
    EXPECT_FLOAT_EQ(player->mStats.mBase[Aspects::maxhp], 100.f);
    // The slots of this same file are pinned in the test above, so equality with the template is
    // enough here.
    EXPECT_EQ(player->mHudImages, slots->mHudImages);
}

// Each player owns copies of the template's abilities, the special mode's fire arrow first; an entry whose file did
// not load is left out.
TEST_F(PlayerTemplateTest, PlayersOwnCopiesOfTheTemplatesAbilities)
{
    CPlayerTemplate* kind = Get(DIR + "own-abilities.xml");
    ASSERT_NE(kind, nullptr);
    // The template keeps the entry that failed to load, so it counts 2 where a player gets 1.
    ASSERT_EQ(kind->mAbilities.size(), 2u);
    CAbility* fireball = kind->mAbilities[0].mAbility;
    ASSERT_NE(fireball, nullptr);
    auto* first = dynamic_cast<CPlayer*>(kind->Create(L"first"));
    auto* second = dynamic_cast<CPlayer*>(kind->Create(L"second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (CPlayer* player : {first, second}) {
        ASSERT_EQ(player->GetAbilities().size(), 1u);
        // The ability object itself is shared by template and players; what each player owns is
        // the list entry with its level.
        EXPECT_EQ(player->GetAbilities()[0].mAbility, fireball);
    }
    // Raising one player's level must leave the template alone as well: had its entry risen too,
    // the sum on the next line would be one too high.
    first->GetAbilityPerformer()->AdvanceAbilityLevel(0);
    EXPECT_EQ(first->GetAbilities()[0].mLevel, kind->mAbilities[0].mLevel + 1);
    EXPECT_EQ(second->GetAbilities()[0].mLevel, kind->mAbilities[0].mLevel);

    // The flag is global and matters while the player is created. It is put back before any
    // assertion, since a failing ASSERT leaves the test at once and would keep the mode on for
    // later tests.
    VarnelUtils::isGameInQuellanMode = true;
    auto* special = dynamic_cast<CPlayer*>(kind->Create(L"special"));
    VarnelUtils::isGameInQuellanMode = false;
    ASSERT_NE(special, nullptr);
    CAbility* arrow = mResources->GetAbility("data/player/firearrow.xml");
    ASSERT_NE(arrow, nullptr);
    // The arrow takes index 0 and moves the template's own abilities up by one, so the fireball is
    // now at 1.
    ASSERT_EQ(special->GetAbilities().size(), 2u);
    EXPECT_EQ(special->GetAbilities()[0].mAbility, arrow);
    EXPECT_EQ(special->GetAbilities()[1].mAbility, fireball);
    EXPECT_EQ(arrow->GetTrigger(), "a");
}

TEST_F(PlayerTemplateTest, TheGameHasTwoDistinctHeroes)
{
    // These are the game's real data files, not fixtures, so editing a hero can break this test.
    CPlayerTemplate* heroes[2] = {Get("data/player/player0.xml"), Get("data/player/player1.xml")};
    for (CPlayerTemplate* hero : heroes) {
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(hero->GetDefaultAnimSet(), nullptr);
        // Unlike the fixtures, a real hero must fill every image slot.
        for (const std::string& image : hero->mHudImages)
            EXPECT_FALSE(image.empty());
    }
    // The heroes must differ in genre, in the lower end of their health range and in the image of
    // slot 2.
    EXPECT_NE(heroes[0]->mGenre, heroes[1]->mGenre);
    EXPECT_NE(heroes[0]->mMinStats.mBase[Aspects::maxhp], heroes[1]->mMinStats.mBase[Aspects::maxhp]);
    EXPECT_NE(heroes[0]->mHudImages[2], heroes[1]->mHudImages[2]);
}

} // namespace
