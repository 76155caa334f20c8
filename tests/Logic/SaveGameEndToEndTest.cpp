// A game saved and loaded again in the real game under Xvfb, through the menus' save and load services: two
// players with experience and levels, unspent skill points and abilities bought from their trees, a quest advanced with
// its flag and a quest item, a boss waiting, monsters that walked about, a difficulty and a score. After a new game in
// between, loading gives back the same world, players and story, compared by a dump of the state; the thumbnail lies
// beside the save.

#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "GUI/CButton.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Logic/CLogic.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/PhysicalCategory.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/EAspect.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "MessageShown.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "Rendering/CCamera.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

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

    // The tree code and node code of an owned tree node, "?" when the node is in none of the player's trees.
    static std::string NodeName(const CPlayer& player, const SAbilityNode* node)
    {
        for (size_t t = 0; node && t < player.mAbilityTrees->size() && t < player.mAbiCodes->size(); ++t)
            if (const CAbilityTree* tree = (*player.mAbilityTrees)[t])
                for (const SAbilityNode& candidate : tree->mNodes)
                    if (&candidate == node)
                        return (*player.mAbiCodes)[t] + " " + candidate.mCode;
        return "?";
    }

    // Each ability the player owns with its level and whether its trigger is the active one, sorted.
    static std::vector<std::string> OwnedAbilities(CPlayer& player)
    {
        std::vector<std::string> owned;
        if (!player.mAbilityTrees || !player.mAbiCodes)
            return owned;
        for (const SAbilityInstance& instance : player.GetAbilities())
            owned.push_back("  ability " + NodeName(player, instance.mNode) + " level " +
                            std::to_string(instance.mLevel) + " trigger " + (instance.mTriggerEnabled ? "on" : "off"));
        std::sort(owned.begin(), owned.end());
        return owned;
    }

    // Everything a loaded game must give back, one fact a line.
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
            if (CPlayer* player = players->GetPlayerByNumber(n)) {
                facts.push_back("player " + std::to_string(n) + " " + StringUtils::ToUTF8(player->GetUniqueId()) +
                                " xp " + Fixed(player->GetXP()) + " level " + std::to_string(player->GetLevel()) +
                                " points " + std::to_string(player->mSkillPoints) + " at " +
                                Fixed(player->GetPosition().x) + " " + Fixed(player->GetPosition().y));
                const std::vector<std::string> owned = OwnedAbilities(*player);
                facts.insert(facts.end(), owned.begin(), owned.end());
            }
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
    // Skill points spent on both players' trees, some left over; levels above one and a node bought from nothing.
    Run(L"add-skill-points player0 6");
    Run(L"add-skill-points player1 5");
    for (const wchar_t* line : {L"buy-ability player0 fire firearrow", L"buy-ability player0 fire fireball",
                                L"buy-ability player0 fire fireball", L"buy-ability player0 support meditation",
                                L"buy-ability player1 electricity icearrow",
                                L"buy-ability player1 electricity icearrow", L"buy-ability player1 support healself"})
        Run(line);
    // Where nodes share a trigger, the one made active is the last bought of them.
    for (int n = 0; n < 2; ++n) {
        CPlayer* player = players->GetPlayerByNumber(n);
        for (size_t t = 0; t < player->mAbilityTrees->size(); ++t)
            if (const CAbilityTree* tree = (*player->mAbilityTrees)[t])
                for (const SAbilityNode& node : tree->mNodes)
                    if (node.mSharedTrigger)
                        Run(L"set-active-ability " + std::to_wstring(n) + L" " +
                            StringUtils::ReinterpretFromUTF8((*player->mAbiCodes)[t]) + L" " +
                            StringUtils::ReinterpretFromUTF8(node.mCode));
    }
    // The monsters walk about for a second.
    Steps(40);
    ASSERT_EQ(mLogic->GetState(), L"playing");
    ASSERT_GE(players->GetPlayerByNumber(0)->GetLevel(), 2);
    Run(L"capture-screen");

    GUI::SMenuServices& services = mLogic->GetMenuScreens()->GetServices();
    const std::string save = CGameOptions::GetSingleton()->GetUserDir() + "/game1.save";
    const std::string thumbnail = CGameOptions::GetSingleton()->GetUserDir() + "/game1.jpg";
    const std::string saved = Dump();
    // Mana and facing as they are; the hit points are not kept, since a load heals.
    float mana[2] = {};
    int facing[2] = {};
    for (int n = 0; n < 2; ++n) {
        CPlayer* player = players->GetPlayerByNumber(n);
        mana[n] = player->GetStats()->mMana;
        facing[n] = player->GetRotation();
    }
    ASSERT_TRUE(services.mSaveGameTo(save));
    ASSERT_TRUE(boost::filesystem::exists(thumbnail));
    EXPECT_GT(boost::filesystem::file_size(thumbnail), 0u);
    EXPECT_NE(saved.find("greyfang-slain"), std::string::npos);
    EXPECT_NE(saved.find("hermit-key"), std::string::npos);
    EXPECT_NE(saved.find("set-boss goblin-chief"), std::string::npos);
    EXPECT_NE(saved.find("ability fire fireball level 2 trigger on"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ability electricity icearrow level 2"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ability support healself level 2"), std::string::npos) << saved;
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
    // The load runs behind the loading screen in the loop's next passes; the automatic save keeps what it held.
    const std::string autoSave = CGameOptions::GetSingleton()->GetUserDir() + "/game.save";
    const std::string autoSaved = TestSupport::ReadFile(autoSave);
    ASSERT_TRUE(services.mLoadGame(save, -1));
    const GUI::CWindow* loading = mLogic->GetMenuScreens()->GetScreenWindow(L"loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(Dump(), saved) << "the click itself loads nothing";
    ASSERT_TRUE(WaitFor([&] { return loading->GetVisible(); }));
    ASSERT_TRUE(WaitFor([&] { return Dump() == saved; }));
    ASSERT_TRUE(WaitFor([&] { return !mGame->IsLoadingScheduled(); }));
    EXPECT_EQ(Dump(), saved);
    EXPECT_EQ(TestSupport::ReadFile(autoSave), autoSaved);
    EXPECT_FALSE(mGame->IsPaused());
    for (int n = 0; n < 2; ++n) {
        CPlayer* player = players->GetPlayerByNumber(n);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetStats()->mHP, player->GetStats()->GetCurrAspects()[Aspects::maxhp]) << n;
        EXPECT_NEAR(player->GetStats()->mMana, mana[n], 1e-3f * mana[n] + 1e-3f) << n;
        EXPECT_EQ(player->GetRotation(), ((facing[n] % 360) + 360) % 360) << n;
    }

    // The loaded game plays on, each player facing where he did.
    Steps(10);
    EXPECT_EQ(mLogic->GetState(), L"playing");
    for (int n = 0; n < 2; ++n)
        EXPECT_EQ(players->GetPlayerByNumber(n)->GetRotation(), ((facing[n] % 360) + 360) % 360) << n;
    EXPECT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
}

// The game played through its menus, on a map of the game's folder loaded by its path ("./NAME", as the generator's
// hint says), saved to a slot and loaded again; and a save whose map is gone, which must leave the game played.
class SaveMapEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void TearDown() override
    {
        if (!mMapFile.empty())
            boost::filesystem::remove(mMapFile);
        RealLoopTest::TearDown();
    }

    static CPlayer* Hero() { return CPlayerManager::GetSingleton()->GetPlayerByNumber(0); }
    static bool Visible(const GUI::CGUIObject* widget) { return widget && widget->GetVisible(); }
    GUI::CWindow* Screen(const wchar_t* name) const { return mLogic->GetMenuScreens()->GetScreenWindow(name); }
    static std::string CurrentMap()
    {
        const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
        return map ? map->GetFilename() : std::string("none");
    }
    // Whether the view shows the hero, away from its edges.
    static bool HeroOnScreen()
    {
        const CPlayer* hero = Hero();
        const Rect<float> view = CCamera::GetSingleton()->GetViewRectInGame();
        const Vector2<float> p = hero ? hero->GetPosition() : Vector2<float>();
        return hero && p.x > view.Left + 1.f && p.x < view.Right - 1.f && p.y > view.Top + 1.f &&
               p.y < view.Bottom - 1.f;
    }
    // Escape, the pause menu's button, and the slot screen it opens.
    void OpenSlotsFromPause(const char* button)
    {
        Key(KeyCodes::ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return Visible(Screen(L"pause-menu")); }));
        Click(Screen(L"pause-menu")->FindObject(button));
        ASSERT_TRUE(WaitFor([&] { return Visible(Screen(L"save-screen")); }));
    }
    // Saves to the first slot through the pause menu; the slot's file.
    std::string SaveToFirstSlot()
    {
        OpenSlotsFromPause("save-game-button");
        Click(Screen(L"save-screen")->FindObject("save-slot0-button"));
        EXPECT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
        return CGameOptions::GetSingleton()->GetUserDir() + "/game0.save";
    }
    // On the open load screen, the first slot that is not the automatic save, pressed, then "Load".
    void LoadFirstSlot()
    {
        GUI::CGUIObject* slot = nullptr;
        const std::wstring autosave = CLocalizator::GetSingleton()->GetText("MENU_AUTOSAVE");
        for (int n = 0; n < 8 && !slot; ++n) {
            auto* button = dynamic_cast<GUI::CButton*>(
                Screen(L"save-screen")->FindObject("save-slot" + std::to_string(n) + "-button"));
            if (button && Visible(button) && button->GetText() != autosave)
                slot = button;
        }
        ASSERT_NE(slot, nullptr);
        Click(slot);
        Click(Screen(L"save-screen")->FindObject("load-button"));
    }
    // A generated map in the game's folder, loaded the way the generator's answer says; its file name.
    void PlayOnGeneratedMap()
    {
        const std::string name = "brannoc-saved-map-" + std::to_string(getpid()) + ".xml";
        mMapFile = name;
        const std::wstring wide = StringUtils::WidenBytes(name);
        const std::wstring answer = TestSupport::RunLine(L"generate-random-map " + wide + L" meadow 24 24 20");
        const std::wstring hint = L"Load it with: load-map ./" + wide + L" entry";
        EXPECT_NE(answer.find(hint), std::wstring::npos) << StringUtils::ConvertToString(answer);
        TestSupport::RunLine(hint.substr(hint.find(L"load-map")));
        ASSERT_TRUE(WaitFor([&] {
            return CurrentMap() == name && mLogic->GetState() == L"playing" && !TestSupport::LoadingScreenUp();
        }));
    }

    std::string mMapFile;
};

TEST_F(SaveMapEndToEnd, ASaveOnAMapLoadedByItsPathLoadsThatMapBack)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NO_FATAL_FAILURE(PlayOnGeneratedMap());
    // A few steps away from the entry, where the save keeps him.
    const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(keys, nullptr);
    Hold(keys->mBinds.at("MoveUp"));
    Steps(12);
    Hold(-1);
    Steps(4);
    ASSERT_NE(Hero(), nullptr);
    const Vector2<float> spot = Hero()->GetPosition();
    const std::string save = SaveToFirstSlot();
    EXPECT_NE(TestSupport::ReadFile(save).find("preload-map ./" + mMapFile + " entry false\n"), std::string::npos)
        << TestSupport::ReadFile(save);

    // Another game, then the save from the pause menu's load screen.
    TestSupport::RunLine(L"start-new-game new-game");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing" && CurrentMap() != mMapFile; }));
    TestSupport::SkipOpening();
    Steps(4);
    ASSERT_NO_FATAL_FAILURE(OpenSlotsFromPause("load-game-button"));
    ASSERT_NO_FATAL_FAILURE(LoadFirstSlot());
    ASSERT_TRUE(WaitFor([&] {
        return mLogic->GetState() == L"playing" && CurrentMap() == mMapFile && !mGame->IsLoadingScheduled() &&
               !TestSupport::LoadingScreenUp();
    }));
    Steps(2);
    ASSERT_NE(Hero(), nullptr);
    EXPECT_NEAR(Hero()->GetPosition().x, spot.x, 0.1f);
    EXPECT_NEAR(Hero()->GetPosition().y, spot.y, 0.1f);
    EXPECT_TRUE(HeroOnScreen());
    Shot("saved-map-loaded");
}

TEST_F(SaveMapEndToEnd, ASaveWhoseMapIsGoneLeavesTheGameBeingPlayed)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    const std::string save = SaveToFirstSlot();
    // The slot's map line names a map that is not there (a generated map deleted since).
    std::string text = TestSupport::ReadFile(save);
    const size_t line = text.find("preload-map ");
    ASSERT_NE(line, std::string::npos);
    const std::string gone = "./brannoc-gone-map-" + std::to_string(getpid()) + ".xml";
    text.replace(line, text.find('\n', line) - line, "preload-map " + gone + " entry false");
    TestSupport::WriteFile(save, text);

    const std::string map = CurrentMap();
    Steps(4);
    ASSERT_NE(Hero(), nullptr);
    const Vector2<float> spot = Hero()->GetPosition();
    ASSERT_NO_FATAL_FAILURE(OpenSlotsFromPause("load-game-button"));
    ASSERT_NO_FATAL_FAILURE(LoadFirstSlot());
    const std::wstring said =
        CLocalizator::GetSingleton()->GetTextf("MSG_SAVE_MAP_NOT_LOADED", StringUtils::WidenBytes(gone));
    const auto printed = [&] {
        for (const std::wstring& out : CConsole::GetSingleton()->GetOutputLines())
            if (out.find(said) != std::wstring::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return printed() && !mGame->IsLoadingScheduled() && !TestSupport::LoadingScreenUp(); }));
    EXPECT_TRUE(TestSupport::MessageShown(said));
    // Back from the load screen to the game, which is as it was.
    EXPECT_NE(mLogic->GetState(), L"main-menu");
    for (int i = 0; i < 3 && mLogic->GetState() != L"playing"; ++i)
        Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    EXPECT_EQ(CurrentMap(), map);
    ASSERT_NE(Hero(), nullptr);
    EXPECT_NEAR(Hero()->GetPosition().x, spot.x, 0.1f);
    EXPECT_NEAR(Hero()->GetPosition().y, spot.y, 0.1f);
    EXPECT_TRUE(HeroOnScreen());
    Shot("gone-map-refused");
}

} // namespace
