// The drop table: read from drop lists and kept by level, filled once until "clear-items", the items of a kill's
// level chosen and dropped by rate and bonus, and the special game mode's ability drops. Also the console commands that
// fill and empty the table.

#include "Commands/CCommands.h"
#include "Commands/ItemCommands.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Factory/CItemTemplate.h"
#include "Logic/Items/CDropManager.h"
#include "Logic/MapObjects/CItem.h"
#include "Logic/WorldFixture.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"
#include "Utils/VarnelUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace {

const std::string DIR = "tests/fixtures/Logic/objects/";

// Over a world (the world fixture) or, for the item commands, the game.
template <typename Base> class DropFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        mDrops = CDropManager::GetSingleton();
        mDrops->Clear();
        CDropManager::msDropBonus = 0.f;
    }
    void TearDown() override
    {
        VarnelUtils::isGameInQuellanMode = false;
        Base::TearDown();
    }

    std::vector<unsigned> Levels() const
    {
        std::vector<unsigned> levels;
        for (const CItemTemplate* item : mDrops->GetTable())
            levels.push_back(item->mItem.mLevel);
        return levels;
    }

    CDropManager* mDrops = nullptr;
};

using DropManagerTest = DropFixture<WorldFixture>;

// "load-items" and "clear-items" run in the game's command interpreter.
class GameWithItemCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CLogic::GetSingleton();
        CCommands::GetSingleton()->RegisterCommands(ItemCommands);
    }
};
using ItemCommandsTest = DropFixture<GameWithItemCommands>;

TEST_F(DropManagerTest, TableIsSortedByLevelAndFilledOnceUntilCleared)
{
    testing::internal::CaptureStderr();
    ASSERT_TRUE(mDrops->LoadItems(DIR + "drops-levels.xml"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Levels(), (std::vector<unsigned>{1, 5, 12}));
    EXPECT_NE(log.find("loaded 3 items (skipped 0 items)"), std::string::npos) << log;
    // The opening line is left open for the count: no line break of its own.
    EXPECT_NE(log.find("loading items data from tests/fixtures/Logic/objects/drops-levels.xml ..."), std::string::npos)
        << log;
    EXPECT_EQ(log.find("drops-levels.xml ...\n"), std::string::npos) << log;

    // A second list changes nothing until the table is cleared.
    EXPECT_TRUE(mDrops->LoadItems(DIR + "drops-mixed.xml"));
    EXPECT_EQ(Levels(), (std::vector<unsigned>{1, 5, 12}));
    mDrops->Clear();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(mDrops->LoadItems(DIR + "drops-mixed.xml"));
    const std::string mixed = testing::internal::GetCapturedStderr();
    // A missing file and an enemy template are skipped; a level written as -1 ranks above every other.
    EXPECT_NE(mixed.find("can't locate item file (tests/fixtures/Logic/objects/no-such-item.xml)"), std::string::npos)
        << mixed;
    EXPECT_NE(mixed.find("can't locate item file (tests/fixtures/Logic/templates/wolf.xml)"), std::string::npos);
    EXPECT_NE(mixed.find("loaded 2 items (skipped 2 items)"), std::string::npos) << mixed;
    EXPECT_EQ(Levels(), (std::vector<unsigned>{0, UINT32_MAX}));

    // Not a drop list: false, and the table stays empty.
    mDrops->Clear();
    EXPECT_FALSE(mDrops->LoadItems(DIR + "lair.xml"));
    EXPECT_FALSE(mDrops->LoadItems(DIR + "no-such-list.xml"));
    EXPECT_TRUE(mDrops->GetTable().empty());
}

TEST_F(DropManagerTest, KillChoosesAmongItemsOfItsLevel)
{
    ASSERT_TRUE(mDrops->LoadItems(DIR + "drops-levels.xml"));
    const struct
    {
        unsigned mLevel;
        std::set<unsigned> mPossible;
    } cases[] = {{10, {1, 5}}, {12, {1, 5, 12}}, {0, {1}}, {1, {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLevel);
        std::set<unsigned> seen;
        for (int kill = 0; kill < 40; ++kill) {
            // Every rate here is 1.2: every kill drops.
            auto* item = dynamic_cast<CItem*>(mDrops->DropItemAt(Vector2<float>(2.f, 3.f), c.mLevel));
            ASSERT_NE(item, nullptr);
            ASSERT_NE(item->mItemData, nullptr);
            EXPECT_EQ(c.mPossible.count(item->mItemData->mLevel), 1u) << item->mItemData->mLevel;
            EXPECT_EQ(item->GetPosition(), Vector2<float>(2.f, 3.f));
            EXPECT_TRUE(item->GetUniqueId().empty());
            seen.insert(item->mItemData->mLevel);
        }
        EXPECT_EQ(seen, c.mPossible);
    }
}

TEST_F(DropManagerTest, RateAndGrowingBonusDecideTheDrop)
{
    ASSERT_TRUE(mDrops->LoadItems(DIR + "drops-rate0.xml"));
    // Rate 0: a kill drops when the bonus beats u × 1.1 for a fraction u drawn anew; a miss adds 0.002, a drop
    // spends it all. So a kill without a bonus never drops, and one comes at the latest once the misses have
    // brought the bonus to 1.1 (550 misses).
    float bonus = 0.f;
    int drops = 0, misses = 0, longestRun = 0;
    for (int kill = 0; kill < 3000; ++kill) {
        const bool dropped = mDrops->DropItemAt(Vector2<float>(0.f, 0.f), 10) != nullptr;
        if (bonus == 0.f) {
            ASSERT_FALSE(dropped) << "kill " << kill;
        }
        bonus = dropped ? 0.f : bonus + 0.002f;
        ASSERT_FLOAT_EQ(CDropManager::msDropBonus, bonus) << "kill " << kill;
        misses = dropped ? 0 : misses + 1;
        longestRun = std::max(longestRun, misses);
        drops += dropped ? 1 : 0;
    }
    EXPECT_LE(longestRun, 550);
    // The chance grows by 0.002 / 1.1 a miss, so a drop comes after some 30 misses on average: about a hundred
    // drops in 3000 kills.
    EXPECT_GT(drops, 60);
    EXPECT_LT(drops, 140);
    // A bonus of 1.1 makes the next kill drop for certain.
    CDropManager::msDropBonus = 1.1f;
    EXPECT_NE(mDrops->DropItemAt(Vector2<float>(0.f, 0.f), 10), nullptr);
    EXPECT_FLOAT_EQ(CDropManager::msDropBonus, 0.f);

    // An empty table drops nothing and leaves the bonus alone.
    mDrops->Clear();
    CDropManager::msDropBonus = 0.5f;
    EXPECT_EQ(mDrops->DropItemAt(Vector2<float>(0.f, 0.f), 10), nullptr);
    EXPECT_FLOAT_EQ(CDropManager::msDropBonus, 0.5f);
}

TEST_F(DropManagerTest, SpecialModeDropsTheTopItemWithAnAbilityLine)
{
    ASSERT_TRUE(mDrops->LoadItems(DIR + "drops-levels.xml"));
    VarnelUtils::isGameInQuellanMode = true;
    CDropManager::msDropBonus = 0.25f;
    int drops = 0;
    for (int kill = 0; kill < 300; ++kill) {
        auto* item = dynamic_cast<CItem*>(mDrops->DropItemAt(Vector2<float>(1.f, 1.f), 1));
        // The bonus has no part in it.
        EXPECT_FLOAT_EQ(CDropManager::msDropBonus, 0.25f);
        if (!item)
            continue;
        ++drops;
        EXPECT_EQ(item->mItemData->mLevel, 12u);
        const std::wstring& line = item->mCommand;
        const std::wstring prefix = L"set-ability player0 data/player/";
        ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
        const size_t blank = line.rfind(L' ');
        const std::wstring file = line.substr(prefix.size(), blank - prefix.size());
        bool known = false;
        for (const char* ability : CDropManager::SPECIAL_ABILITIES)
            known = known || file == std::wstring(ability, ability + std::strlen(ability));
        EXPECT_TRUE(known) << line;
        const std::wstring letter = line.substr(blank + 1);
        EXPECT_TRUE(letter == L"a" || letter == L"b" || letter == L"c" || letter == L"d") << line;
    }
    EXPECT_GT(drops, 5);
    EXPECT_LT(drops, 40);
    EXPECT_FLOAT_EQ(CDropManager::msDropBonus, 0.25f);
}

// Eight abilities of the list are masteries or passives in our data: taught on the key of a player's only attack,
// one would leave nothing to cast. A draught draws among the others only, and every one of them can come.
TEST_F(DropManagerTest, EveryAbilityADraughtTeachesCanBeCast)
{
    const std::vector<std::string> castable = CDropManager::CastableSpecialAbilities();
    for (const char* passive : {"acidcircus.xml", "frostnova.xml", "magicstorm.xml", "wrath.xml", "icecircle.xml",
                                "ignite.xml", "invisibility.xml", "quickshot.xml"})
        EXPECT_EQ(std::count(castable.begin(), castable.end(), passive), 0) << passive;
    EXPECT_EQ(castable.size(), std::size(CDropManager::SPECIAL_ABILITIES) - 8);

    ASSERT_TRUE(mDrops->LoadItems(DIR + "drops-levels.xml"));
    VarnelUtils::isGameInQuellanMode = true;
    const std::wstring prefix = L"set-ability player0 data/player/";
    std::set<std::string> taught;
    for (int kill = 0; kill < 4000; ++kill) {
        auto* item = dynamic_cast<CItem*>(mDrops->DropItemAt(Vector2<float>(1.f, 1.f), 1));
        if (!item)
            continue;
        const std::wstring& line = item->mCommand;
        ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << StringUtils::ConvertToString(line);
        const std::wstring file = line.substr(prefix.size(), line.rfind(L' ') - prefix.size());
        taught.insert(StringUtils::ConvertToString(file));
    }
    for (const std::string& file : taught) {
        const CAbility* ability =
            System::Resource::CResourceManager::GetSingleton()->GetAbility(CDropManager::ABILITY_FOLDER + file);
        ASSERT_NE(ability, nullptr) << file;
        EXPECT_TRUE(ability->IsCastable()) << file;
    }
    EXPECT_EQ(taught, std::set<std::string>(castable.begin(), castable.end()));
}

TEST_F(ItemCommandsTest, ItemCommandsFillAndEmptyTheTable)
{
    EXPECT_EQ(TestSupport::RunLine(L"load-items"), L"Usage: load-items <filename.xml>");
    // The console wraps the long line; it is compared whole.
    std::wstring failed = TestSupport::RunLine(L"load-items tests/fixtures/Logic/objects/lair.xml");
    failed.erase(std::remove(failed.begin(), failed.end(), L'|'), failed.end());
    EXPECT_EQ(failed, L"Failed to load items configuration from tests/fixtures/Logic/objects/lair.xml file");
    EXPECT_EQ(TestSupport::RunLine(L"load-items tests/fixtures/Logic/objects/drops-levels.xml"), L"");
    EXPECT_EQ(mDrops->GetTable().size(), 3u);
    // The second list is ignored silently until the table is cleared.
    EXPECT_EQ(TestSupport::RunLine(L"load-items tests/fixtures/Logic/objects/drops-rate0.xml"), L"");
    EXPECT_EQ(mDrops->GetTable().size(), 3u);
    EXPECT_EQ(TestSupport::RunLine(L"clear-items"), L"");
    EXPECT_TRUE(mDrops->GetTable().empty());
    TestSupport::RunLine(L"load-items tests/fixtures/Logic/objects/drops-rate0.xml");
    EXPECT_EQ(Levels(), (std::vector<unsigned>{0}));
}

} // namespace
