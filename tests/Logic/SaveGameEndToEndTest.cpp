// A game saved and loaded again in the real game under Xvfb, through the menus' save and load services: two
// players with experience and levels, a quest advanced with its flag and a quest item, a boss waiting, monsters
// that walked about, a difficulty and a score. After a new game in between, loading gives back the same world,
// players and story, compared by a dump of the state; the thumbnail lies beside the save.

#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "GUI/CMenuScreens.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Factory/CPhysicalTemplate.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// At the precision a save keeps (six significant digits), which survives the trip through the text.
std::string Fixed(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

class SaveGameEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void Run(const std::wstring& line) { CCommands::GetSingleton()->ParseCommand(line); }

    static bool HasCommand(const wchar_t* name)
    {
        for (const CCommands::SCommandPair& command : CCommands::GetSingleton()->mCommands)
            if (std::wstring(command.mName) == name)
                return true;
        return false;
    }

    // Everything a loaded game must give back, one fact a line. Unspent skill points come back through
    // "add-skill-points", counted once the players' commands have it.
    std::string Dump() const
    {
        std::vector<std::string> facts;
        facts.push_back("state " + StringUtils::ToUTF8(mLogic->GetState()));
        facts.push_back("score " + std::to_string(mLogic->GetScore()));
        facts.push_back("difficulty " + Fixed(mLogic->GetDifficultyFactor()));
        facts.push_back(std::string("arcade ") + (mLogic->IsArcadeMode() ? "on" : "off"));
        const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
        facts.push_back("map " + (map ? map->GetFilename() : std::string("none")));
        CPlayerManager* players = CPlayerManager::GetSingleton();
        facts.push_back("players " + std::to_string(players->GetPlayerCount()));
        for (int n = 0; n < 2; ++n)
            if (CPlayer* player = players->GetPlayerByNumber(n))
                facts.push_back("player " + std::to_string(n) + " " + StringUtils::ToUTF8(player->GetUniqueId()) +
                                " xp " + Fixed(player->GetXP()) + " level " + std::to_string(player->GetLevel()) +
                                (HasCommand(L"add-skill-points") ? " points " + std::to_string(player->mSkillPoints)
                                                                 : std::string()) +
                                " at " + Fixed(player->GetPosition().x) + " " + Fixed(player->GetPosition().y));
        facts.push_back("story\n" + Quests::CQuestManager::GetSingleton()->SerializeStory());
        facts.push_back("bosses\n" + CBossManager::GetSingleton()->SerializeLivingBosses());
        std::vector<std::string> objects;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals()) {
            const int category = physical->GetCategory();
            if (physical->IsDead() || !(category == PHYSICAL_MONSTER || category == PHYSICAL_LAIR ||
                                        category == PHYSICAL_OBSTACLE || category == PHYSICAL_ITEM))
                continue;
            objects.push_back((physical->mTemplate ? physical->mTemplate->mFileName : std::string("?")) + " " +
                              StringUtils::ToUTF8(physical->GetUniqueId()) + " " + Fixed(physical->GetPosition().x) +
                              " " + Fixed(physical->GetPosition().y) + " " + std::to_string(physical->GetRotation()));
        }
        std::sort(objects.begin(), objects.end());
        facts.insert(facts.end(), objects.begin(), objects.end());
        std::string text;
        for (const std::string& fact : facts)
            text += fact + "\n";
        return text;
    }
};

TEST_F(SaveGameEndToEnd, LoadedGameIsTheGameThatWasSaved)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    Run(L"start-new-game new-game-hs");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    CPlayerManager* players = CPlayerManager::GetSingleton();
    ASSERT_EQ(players->GetPlayerCount(), 2u);

    // Play into a state worth keeping.
    Run(L"add-xp 400");
    Run(L"set-difficulty-factor 1.5");
    Run(L"set-score 1234");
    Run(L"define-quest-flag greyfang-slain");
    Run(L"set-quest-progress data/plot/test-quest.xml 1");
    Run(L"add-quest-item hermit-key \"Hermit's key\"");
    Run(L"spawn-physical-rot data/physicals/monsters/goblin.xml goblin-chief 24 4 90");
    Run(L"set-boss goblin-chief melee-chaser 3");
    ASSERT_NE(CPhysicalManager::GetSingleton()->GetPhysicalById(L"goblin-chief"), nullptr);
    Run(L"set-physical-position player1 6.5 11.25");
    // The monsters walk about for a second.
    Steps(40);
    ASSERT_EQ(mLogic->GetState(), L"playing");
    ASSERT_GE(players->GetPlayerByNumber(0)->GetLevel(), 2);
    Run(L"capture-screen");

    GUI::SMenuServices& services = mLogic->GetMenuScreens()->mServices;
    const std::string save = CGameOptions::GetSingleton()->GetUserDir() + "/game1.save";
    const std::string thumbnail = CGameOptions::GetSingleton()->GetUserDir() + "/game1.jpg";
    const std::string saved = Dump();
    ASSERT_TRUE(services.mSaveGameTo(save));
    ASSERT_TRUE(boost::filesystem::exists(thumbnail));
    EXPECT_GT(boost::filesystem::file_size(thumbnail), 0u);
    EXPECT_NE(saved.find("greyfang-slain"), std::string::npos);
    EXPECT_NE(saved.find("hermit-key"), std::string::npos);
    EXPECT_NE(saved.find("set-boss goblin-chief"), std::string::npos);
    const std::string text = TestSupport::ReadFile(save);
    EXPECT_NE(text.find("add-skill-points player1 " + std::to_string(players->GetPlayerByNumber(1)->mSkillPoints)),
              std::string::npos)
        << text;

    // Another game in between, then the save.
    Run(L"start-new-game new-game");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    Steps(5);
    EXPECT_NE(Dump(), saved);
    ASSERT_TRUE(services.mCanLoadGame(save));
    ASSERT_TRUE(services.mLoadGame(save));
    EXPECT_EQ(Dump(), saved);
    EXPECT_FALSE(mGame->mPaused);
    for (int n = 0; n < 2; ++n) {
        CPlayer* player = players->GetPlayerByNumber(n);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetStats()->mHP, player->GetStats()->GetCurrAspects()[Aspects::maxhp]);
    }

    // The loaded game plays on.
    Steps(10);
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
}

} // namespace
