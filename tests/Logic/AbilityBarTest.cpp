// The ability bars with the real game flow and players, without a window: "set-slot-ability" line by line (its
// messages, and the bar and the controller's slot table after it), the slot table's -1 for an ability the player
// does not own, a new game emptying both bars and putting the fire arrow on its heroes' first slots, a saved game
// bringing its bar back, and a new key map having the abilities windows' trees rebuild.

#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CGameScreens.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <array>

namespace {

class AbilityBarGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CConsole::GetSingleton();
        RegisterLogicCommands();
        mLogic = CLogic::GetSingleton();
        mPlayers = CPlayerManager::GetSingleton();
        mDir = TestSupport::MakeTempDir();
        Run(L"start-new-game new-game");
        ASSERT_NE(Player(), nullptr);
    }

    void TearDown() override { boost::filesystem::remove_all(mDir); }

    std::wstring Run(const std::wstring& line) { return TestSupport::RunLine(line); }
    CPlayer* Player() { return mPlayers->GetPlayerByNumber(0); }
    GUI::CAbiSlotsBar* Bar(unsigned player = 0) { return mLogic->GetGameScreens()->GetAbiBar(player); }
    std::array<int, CPlayerController::QuickSlotCount> Table()
    {
        const CPlayerController* controller = Player()->GetController();
        return {controller->GetQuickSlot(0), controller->GetQuickSlot(1), controller->GetQuickSlot(2)};
    }

    // The ability of a node of player 0's tree, and the index of the first owned instance of it (-1: not owned).
    CAbility* Ability(const std::string& tree, const std::string& code)
    {
        const int t = Player()->FindAbilityTree(tree);
        const SAbilityNode* node = Player()->GetTreeNode(t, Player()->FindAbilityInTree(t, code));
        return node ? node->mAbility : nullptr;
    }
    int OwnedIndex(CAbility* ability)
    {
        const std::vector<SAbilityInstance>& owned = Player()->GetAbilities();
        for (size_t i = 0; i < owned.size(); ++i)
            if (owned[i].mAbility == ability)
                return static_cast<int>(i);
        return -1;
    }

    CLogic* mLogic = nullptr;
    CPlayerManager* mPlayers = nullptr;
    std::string mDir;
};

TEST_F(AbilityBarGameTest, SetSlotAbilityLineByLine)
{
    CAbility* arrow = Ability("fire", "firearrow");
    CAbility* fireball = Ability("fire", "fireball");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(fireball, nullptr);
    ASSERT_GE(OwnedIndex(arrow), 0) << "the fire tree gives its arrow from the start";
    ASSERT_EQ(OwnedIndex(fireball), -1);
    const struct
    {
        const wchar_t* mLine;
        const wchar_t* mPrinted;
    } lines[] = {
        {L"set-slot-ability 0 0 fire", L"usage: set-slot-ability player-number slot-number tree ability"},
        {L"set-slot-ability 1 0 fire firearrow", L"Invalid player number!"},
        {L"set-slot-ability one 0 fire firearrow", L"Invalid player number!"},
        {L"set-slot-ability 0 3 fire firearrow", L"Invalid slot number!"},
        {L"set-slot-ability 0 -1 fire firearrow", L"Invalid slot number!"},
        {L"set-slot-ability 0 0 water firearrow", L"Invalid tree name!"},
        {L"set-slot-ability 0 0 fire frostbite", L"Invalid ability code!"},
    };
    // A bad line leaves the bar as the new game filled it: the fire arrow on the first slot.
    for (const auto& l : lines) {
        EXPECT_EQ(Run(l.mLine), l.mPrinted) << l.mLine;
        for (unsigned slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(Bar()->GetSelectedAbility(slot), slot == 0 ? arrow : nullptr) << l.mLine;
            EXPECT_EQ(Table()[slot], slot == 0 ? OwnedIndex(arrow) : -1) << l.mLine;
        }
    }
    // The controller takes the slot at once; an ability not owned sits on the bar, but its slot casts nothing.
    EXPECT_EQ(Run(L"set-slot-ability 0 2 fire firearrow"), L"");
    EXPECT_EQ(Run(L"set-slot-ability 0 1 fire fireball"), L"");
    EXPECT_EQ(Bar()->GetSelectedAbility(2), arrow);
    EXPECT_EQ(Bar()->GetSelectedAbility(1), fireball);
    EXPECT_EQ(Table()[2], OwnedIndex(arrow));
    EXPECT_EQ(Table()[1], -1);
    EXPECT_EQ(Table()[0], OwnedIndex(arrow));
    // Once owned, the next hand-over finds it.
    Run(L"force-buy-ability player0 fire fireball");
    Bar()->UpdatePlayerData();
    EXPECT_EQ(Table()[1], OwnedIndex(fireball));
}

// A new game empties both bars of the game before, and its script puts the fire arrow, which the tutorial teaches
// to cast from the bar, on the first slot of each of its heroes: the first slot key and Space cast it at once.
TEST_F(AbilityBarGameTest, ANewGameStartsWithTheFireArrowOnEachHerosFirstSlot)
{
    CAbility* arrow = Ability("fire", "firearrow");
    Run(L"set-slot-ability 0 1 support healself");
    // A bar whose player is gone keeps its slots until the next game starts.
    Bar(1)->SetSlotAbility(2, Ability("support", "healself"));
    Run(L"start-new-game new-game");
    for (unsigned slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Bar(0)->GetSelectedAbility(slot), slot == 0 ? arrow : nullptr) << slot;
        EXPECT_EQ(Bar(1)->GetSelectedAbility(slot), nullptr) << slot;
        EXPECT_EQ(Table()[slot], slot == 0 ? OwnedIndex(arrow) : -1) << slot;
    }
    ASSERT_GE(Table()[0], 0);

    Run(L"start-new-game new-game-hs");
    for (unsigned player = 0; player < 2; ++player) {
        SCOPED_TRACE(player);
        CPlayer* hero = mPlayers->GetPlayerByNumber(static_cast<int>(player));
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(Bar(player)->GetSelectedAbility(0), arrow);
        const int slot = hero->GetController()->GetQuickSlot(0);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(hero->GetAbilities()[static_cast<size_t>(slot)].mAbility, arrow);
    }
}

TEST_F(AbilityBarGameTest, SavedGameBringsItsBarBack)
{
    // Slot 0 emptied of the new game's arrow: the filled slots after it are saved all the same.
    Bar()->SetSlotAbility(0, nullptr);
    Run(L"set-slot-ability 0 1 support healself");
    Run(L"set-slot-ability 0 2 fire firearrow");
    CAbility* heal = Ability("support", "healself");
    CAbility* arrow = Ability("fire", "firearrow");
    const std::string path = mDir + "/game1.save";
    ASSERT_TRUE(mLogic->TrySaveGame(path, false, true));
    const std::string saved = TestSupport::ReadFile(path);
    EXPECT_NE(saved.find("set-slot-ability 0 1 support healself\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("set-slot-ability 0 2 fire firearrow\n"), std::string::npos) << saved;

    Run(L"start-new-game new-game");
    Run(L"set-slot-ability 0 0 fire firearrow");
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_EQ(printed.find(L"refused"), std::wstring::npos) << printed;
    EXPECT_EQ(Bar()->GetSelectedAbility(0), nullptr) << "nothing of the game before stays on the bar";
    EXPECT_EQ(Bar()->GetSelectedAbility(1), heal);
    EXPECT_EQ(Bar()->GetSelectedAbility(2), arrow);
    EXPECT_EQ(Table()[0], -1);
    EXPECT_EQ(Table()[1], OwnedIndex(heal));
    EXPECT_EQ(Table()[2], OwnedIndex(arrow));
    EXPECT_GE(Table()[1], 0);

    // Saved again, the same lines come out.
    const std::string again = mDir + "/game2.save";
    ASSERT_TRUE(mLogic->TrySaveGame(again, false, true));
    const std::string resaved = TestSupport::ReadFile(again);
    EXPECT_NE(resaved.find("set-slot-ability 0 1 support healself\n"), std::string::npos) << resaved;
    EXPECT_NE(resaved.find("set-slot-ability 0 2 fire firearrow\n"), std::string::npos) << resaved;
}

TEST_F(AbilityBarGameTest, ANewKeyMapHasTheTreesRebuild)
{
    using System::Input::CBindManager;
    GUI::CGUIObject* window = mLogic->GetGameScreens()->GetAbilities(0);
    ASSERT_NE(window, nullptr);
    std::vector<GUI::CAbilityTreeDisplayer*> trees;
    for (const char* tab : {"abilities-fire", "abilities-electricity", "abilities-support", "abilities-special"}) {
        GUI::CGUIObject* tabWindow = window->FindObject(tab);
        ASSERT_NE(tabWindow, nullptr) << tab;
        auto* tree = dynamic_cast<GUI::CAbilityTreeDisplayer*>(tabWindow->FindObject("abilities"));
        ASSERT_NE(tree, nullptr) << tab;
        tree->mNeedsRebuild = false;
        trees.push_back(tree);
    }
    CBindManager::AddBindManager(L"rebuild-keys", 0);
    CBindManager::SetActualBindManager(L"rebuild-keys", 0);
    for (GUI::CAbilityTreeDisplayer* tree : trees)
        EXPECT_TRUE(tree->mNeedsRebuild) << tree->GetTreeCode();
}

} // namespace
