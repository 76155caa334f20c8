// The ability-tree widget on the real game in this process under Xvfb, reading player 0's fire tree through the
// view of the world the game installs: the records follow the player's nodes, start levels show as owned, and a click
// on a holder the player can buy spends a skill point and shows the new level after the rebuild. The shot is kept in
// the test temporary directory ("brannoc-tree-hooks-fire.png").

#include "Commands/CCommands.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class AbilityTreeHooksEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "tree-hooks-";
        RealLoopTest::SetUp();
    }
};

TEST_F(AbilityTreeHooksEndToEnd, WidgetReadsThePlayersTreeAndBuysByClick)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    CCommands* commands = CCommands::GetSingleton();
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    commands->ParseCommand(L"add-skill-points player0 3");
    const int points = player->mSkillPoints;

    // A window over the game, as a tab of the abilities screen would hold the tree.
    GUI::CWindow* window = GUI::CRoot::GetSingleton()->CreateWindow("tree-test", true, 12);
    window->SetPosition(5.f, 5.f, 90.f, 80.f, GUI::UNIT_PERCENT);
    GUI::CWindow* tab = window->CreateWindow("abilities-fire");
    tab->SetPosition(0.f, 0.f, 100.f, 100.f, GUI::UNIT_PERCENT);
    GUI::CAbilityTreeDisplayer* tree = tab->CreateAbilityTreeDisplayer("abilities", 0, "fire");
    tree->SetPosition(5.f, 8.f, 90.f, 90.f, GUI::UNIT_PERCENT);
    tree->SetHolderImage("data/GUI/abilities_scroll_empty.png", 0.f);
    tree->SetDependencyLineImage("data/GUI/abilities-dependency-line.png");
    tree->mBoughtImage = "data/GUI/abilities_scroll_bought.png";
    tree->mPotentialImage = "data/GUI/abilities_scroll_potential.png";
    tree->mNeedsRebuild = true;
    ASSERT_TRUE(WaitFor([&] { return !tree->GetRecords().empty(); }));

    const int fire = player->FindAbilityTree("fire");
    ASSERT_GE(fire, 0);
    const CAbilityTree* fireTree = (*player->mAbilityTrees)[static_cast<size_t>(fire)];
    ASSERT_EQ(tree->GetRecords().size(), fireTree->mNodes.size());
    size_t buyable = fireTree->mNodes.size();
    for (size_t i = 0; i < fireTree->mNodes.size(); ++i) {
        const auto& record = tree->GetRecords()[i];
        EXPECT_EQ(record.mNode.mAbility, fireTree->mNodes[i].mAbility) << i;
        int t = -1, n = -1;
        record.GetAbilityAddress(t, n);
        EXPECT_EQ(t, fire);
        EXPECT_EQ(n, static_cast<int>(i));
        const int owned = player->FindOwnedInstance(&fireTree->mNodes[i]);
        EXPECT_EQ(record.mLevel, owned >= 0 ? player->GetAbilities()[static_cast<size_t>(owned)].mLevel : 0) << i;
        if (buyable == fireTree->mNodes.size() && owned < 0 &&
            player->CanBuyAbilityLevel(fire, static_cast<int>(i)) == 0)
            buyable = i;
    }
    ASSERT_LT(buyable, fireTree->mNodes.size());

    Click(tree->GetRecords()[buyable].mHolderButton);
    ASSERT_TRUE(WaitFor([&] { return tree->GetRecords()[buyable].mLevel == 1; }));
    EXPECT_EQ(player->mSkillPoints, points - 1);
    EXPECT_GE(player->FindOwnedInstance(&fireTree->mNodes[buyable]), 0);
    EXPECT_EQ(tree->GetRecords()[buyable].mLevelLabel->GetText(), L"[1]");
    Shot("fire");
    window->Remove();
}

} // namespace
