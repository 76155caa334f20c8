// The in-game screens read the world through the view the composition root installs: a player's HUD follows the real
// player while the root's view stands, and hides, without failing, while none is installed.

#include "Console/CConsole.h"
#include "GUI/CGameScreens.h"
#include "GUI/CGUIObject.h"
#include "GUI/CHud.h"
#include "GUI/CProgressBar.h"
#include "GUI/CTextArea.h"
#include "GUI/IGameScreenWorld.h"
#include "GUI/Localization/CLocalizator.h"
#include "GameServices.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/CStats.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <map>

TEST(GameScreenWorldTest, TheHudReadsTheRealPlayerOnlyThroughTheRootsView)
{
    // The game flow made by hand, as the tests without the root's Build make it; the test program installed the
    // root's view as it started.
    TestSupport::HeadlessGame();
    CConsole::GetSingleton();
    RegisterLogicCommands();
    TestSupport::HostWorld();
    TestSupport::RunLine(L"start-new-game new-game");
    TestSupport::SkipOpening();
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    CStats* stats = player->GetStats();
    stats->mHP = stats->mCurrent[Aspects::maxhp] / 4.f;
    GUI::CHud* hud = CLogic::GetSingleton()->GetGameScreens()->GetHud(0);
    ASSERT_NE(hud->mHpBar, nullptr) << "the HUD was built for the player the view read";
    auto refresh = [hud] {
        hud->Show();
        hud->Update(0.f);
    };

    refresh();
    EXPECT_TRUE(hud->mWindow->GetVisible());
    EXPECT_FLOAT_EQ(hud->mHpBar->mValue, 0.25f);

    // Without a view the screens see no player: the HUD hides, and one built now has only its window.
    GUI::IGameScreenWorld::Install(nullptr);
    stats->mHP = stats->mCurrent[Aspects::maxhp] / 2.f;
    refresh();
    EXPECT_FALSE(hud->mWindow->GetVisible());
    EXPECT_FLOAT_EQ(hud->mHpBar->mValue, 0.25f);
    GUI::CHud empty;
    empty.Init(0);
    ASSERT_NE(empty.mWindow, nullptr);
    EXPECT_EQ(empty.mHpBar, nullptr);

    GameServices::InstallInterfaces(&CCommands::MakeInterpreter);
    refresh();
    EXPECT_TRUE(hud->mWindow->GetVisible());
    EXPECT_FLOAT_EQ(hud->mHpBar->mValue, 0.5f);
}

// The control help lists the key sequences a player types: a passive ability and one made for others are owned, yet
// never typed, and the world's view marks them so from the abilities' own class.
TEST(GameScreenWorldTest, TheControlHelpListsNoPassiveOrExportAbilityAmongTheTypedOnes)
{
    TestSupport::HeadlessGame();
    // The abilities' names are the locale's.
    CLocalizator::GetSingleton()->LoadLanguage("en");
    CConsole::GetSingleton();
    RegisterLogicCommands();
    TestSupport::HostWorld();
    TestSupport::RunLine(L"start-new-game new-game");
    TestSupport::SkipOpening();
    const struct
    {
        const wchar_t* mFile;
        std::string mTrigger;
        bool mUntyped;
    } given[] = {
        {L"data/player/ignite.xml", "abc", true},     // passive
        {L"data/player/acidcircus.xml", "abd", true}, // export
        {L"data/player/fireball.xml", "abb", false},
    };
    for (const auto& g : given)
        TestSupport::RunLine(std::wstring(L"set-ability player0 ") + g.mFile + L" " +
                             std::wstring(g.mTrigger.begin(), g.mTrigger.end()));
    GUI::SHelpAbilities abilities;
    ASSERT_TRUE(GUI::IGameScreenWorld::Get().ReadAbilities(0, abilities));
    std::map<std::string, GUI::SHelpAbility> byTrigger;
    for (const GUI::SHelpAbility& ability : abilities.mOwned)
        byTrigger[ability.mTrigger] = ability;

    GUI::CGameScreens* screens = CLogic::GetSingleton()->GetGameScreens();
    screens->Show(L"controls0");
    auto* typed = dynamic_cast<GUI::CTextArea*>(screens->GetControls(0)->FindObject("abilities-txt-left"));
    ASSERT_NE(typed, nullptr);
    for (const auto& g : given) {
        SCOPED_TRACE(g.mTrigger);
        ASSERT_EQ(byTrigger.count(g.mTrigger), 1u);
        const GUI::SHelpAbility& ability = byTrigger[g.mTrigger];
        EXPECT_EQ(ability.mPassive, g.mUntyped);
        ASSERT_FALSE(ability.mName.empty());
        EXPECT_EQ(typed->GetText().find(ability.mName) == std::wstring::npos, g.mUntyped) << typed->GetText();
    }
}
