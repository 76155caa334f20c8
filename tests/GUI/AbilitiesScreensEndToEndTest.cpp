// The abilities windows and the ability bar in the real game in this process under Xvfb: player 0's "Abilities"
// key opens its window with the bar, the close button and Escape close it and play goes on; opening and closing
// it again and again leaves the widget tree as large as it was; an ability put on a slot, by "set-slot-ability"
// by a drag from another slot or by a drag from the tree after a click bought it, is cast with the slot key once the
// window has closed. Every wait is on the game's state with a generous limit. Shots are kept in the test temporary
// directory ("brannoc-abiscreens-*.png").

#include "Commands/CCommands.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CGameScreens.h"
#include "GUI/CHud.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CLogic.h"
#include "Rendering/CHudSprite.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class AbilitiesScreensEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "abiscreens-";
        RealLoopTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartNewGame());
        mPlayer = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
        ASSERT_NE(mPlayer, nullptr);
        // The world runs on while the window is open: the hero must outlive the monsters' visits.
        Run(L"god-mode on");
        mScreens = mLogic->GetGameScreens();
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
        ASSERT_NE(keys, nullptr);
        const auto abilities = keys->mBinds.find("Abilities");
        ASSERT_NE(abilities, keys->mBinds.end());
        mAbilitiesKey = abilities->second;
    }

    void Run(const std::wstring& line) { CCommands::GetSingleton()->ParseCommand(line); }

    void Open()
    {
        Key(mAbilitiesKey, 4);
        ASSERT_TRUE(mScreens->IsShown(L"abilities0"));
    }

    bool Closed() const
    {
        return !mScreens->IsShown(L"abilities0") && !mScreens->GetAbilities(0)->GetVisible() &&
               !mScreens->GetAbiBar(0)->GetWindow()->GetVisible() && !mGame->IsInputSuspended() &&
               mLogic->GetState() == L"playing" && mScreens->IsShown(L"hud");
    }

    // The close button of the tab on show.
    GUI::CGUIObject* CloseButton()
    {
        GUI::CGUIObject* tab = mScreens->GetAbilities(0)->FindObject(
            std::string(mScreens->GetActiveAbilityScreen(0).begin(), mScreens->GetActiveAbilityScreen(0).end()));
        return tab ? tab->FindObject("close-button") : nullptr;
    }

    int OwnedIndex(const std::string& icon)
    {
        const std::vector<SAbilityInstance>& owned = mPlayer->GetAbilities();
        for (size_t i = 0; i < owned.size(); ++i)
            if (owned[i].mAbility && owned[i].mAbility->GetIcon() == icon)
                return static_cast<int>(i);
        return -1;
    }

    // Player 0 casts with the slot key: its ability performer leaves its idle state.
    bool CastsWithSlotKey0()
    {
        CAbilityPerformer* performer = mPlayer->GetAbilityPerformer();
        if (!WaitFor([&] { return performer->GetState() == 0; }))
            return false;
        // Past the fire arrow's cooldown (0.3 s), which does not run while a window holds the world.
        Steps(20);
        Enter({0});
        return WaitFor([&] { return performer->GetState() != 0; });
    }

    CPlayer* mPlayer = nullptr;
    GUI::CGameScreens* mScreens = nullptr;
    int mAbilitiesKey = -1;
};

TEST_F(AbilitiesScreensEndToEnd, TheAbilitiesKeyOpensTheWindowAndCloseOrEscapeCloseIt)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    GUI::CGUIObject* window = mScreens->GetAbilities(0);
    EXPECT_TRUE(window->GetVisible());
    EXPECT_TRUE(window->FindObject("abilities-fire")->GetVisible());
    EXPECT_FALSE(window->FindObject("abilities-support")->GetVisible());
    EXPECT_TRUE(mScreens->GetAbiBar(0)->GetWindow()->GetVisible());
    EXPECT_FALSE(mScreens->GetAbiBar(1)->GetWindow()->GetVisible());
    EXPECT_FALSE(mScreens->GetHud(0)->mWindow->GetVisible());
    EXPECT_TRUE(GUI::CRoot::GetSingleton()->GetCursor()->GetVisible());
    EXPECT_TRUE(mGame->IsInputSuspended());
    Steps(3);
    // The window covers the world with the picture of the tree shown.
    auto* background = dynamic_cast<GUI::CWindow*>(window)->GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->GetVisible());
    Shot("open");

    // The close button acts as Escape: the window and the bar go, the HUD comes back, no pause menu.
    Click(CloseButton());
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(mScreens->GetHud(0)->mWindow->GetVisible());

    // A tab chosen stays chosen for the next opening; Escape closes the window too.
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(mScreens->GetAbilities(0)->FindObject("abilities-fire")->FindObject("tree-switcher2"));
    EXPECT_TRUE(window->FindObject("abilities-support")->GetVisible());
    EXPECT_FALSE(window->FindObject("abilities-fire")->GetVisible());
    Key(KeyCodes::ESCAPE, 4);
    EXPECT_TRUE(Closed());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(window->FindObject("abilities-support")->GetVisible());
    Shot("support-tab");
    Key(mAbilitiesKey, 4);
    EXPECT_TRUE(Closed());
}

TEST_F(AbilitiesScreensEndToEnd, OpeningAndClosingAgainAndAgainLeavesTheWidgetCountFlat)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Key(mAbilitiesKey, 2);
    ASSERT_TRUE(Closed());
    // On-screen messages of the story come and go with time, not with the window: they are not counted.
    CMessageSystem::GetSingleton()->Clear();
    const size_t widgets = WidgetCount();
    for (int i = 0; i < 200; ++i) {
        Key(mAbilitiesKey, 2);
        ASSERT_TRUE(mScreens->IsShown(L"abilities0")) << i;
        Key(mAbilitiesKey, 2);
        ASSERT_TRUE(Closed()) << i;
    }
    CMessageSystem::GetSingleton()->Clear();
    EXPECT_EQ(WidgetCount(), widgets);
}

TEST_F(AbilitiesScreensEndToEnd, ASlotAbilityIsCastWithItsKeyOnceTheWindowCloses)
{
    const int arrow = OwnedIndex("data/player/icons/firearrow.png");
    ASSERT_GE(arrow, 0) << "the fire tree gives its arrow from the start";
    CPlayerController* controller = mPlayer->GetController();

    // Put on a slot by the console: cast at once with the slot key.
    Run(L"set-slot-ability 0 0 fire firearrow");
    EXPECT_EQ(controller->GetQuickSlot(0), arrow);
    EXPECT_TRUE(CastsWithSlotKey0());

    // Dragged from slot 2 to slot 0 in the window: the controller hears of it when the window closes.
    Run(L"set-slot-ability 0 0 fire firearrow");
    Run(L"set-slot-ability 0 2 fire firearrow");
    Run(L"set-slot-ability 0 0 fire flaming-hands");
    GUI::CAbiSlotsBar* bar = mScreens->GetAbiBar(0);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NE(bar->GetSelectedAbility(2), nullptr);
    CAbility* dragged = bar->GetSelectedAbility(2);
    Steps(3);
    Drag(bar->GetSlot(2), bar->GetSlot(0));
    EXPECT_EQ(bar->GetSelectedAbility(0), dragged);
    EXPECT_NE(bar->GetSlot(0)->GetIcon(), nullptr);
    EXPECT_EQ(controller->GetQuickSlot(2), arrow) << "the controller waits for the window to close";
    Shot("dragged");
    Key(KeyCodes::ESCAPE, 4);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(controller->GetQuickSlot(0), arrow);
    // Flaming hands went to slot 2 in the swap, and the player does not own them.
    EXPECT_EQ(controller->GetQuickSlot(2), -1);
    EXPECT_TRUE(CastsWithSlotKey0());
}

TEST_F(AbilitiesScreensEndToEnd, ANodeBoughtByAClickAndDraggedOntoTheBarIsCastWithTheSlotKey)
{
    const std::string icon = "data/player/icons/firearrow.png";
    const int arrow = OwnedIndex(icon);
    ASSERT_GE(arrow, 0);
    CPlayerController* controller = mPlayer->GetController();
    // The new game's arrow taken off the first slot, so that the drag is what fills it.
    mScreens->GetAbiBar(0)->SetSlotAbility(0, nullptr);
    ASSERT_EQ(controller->GetQuickSlot(0), -1);
    Run(L"add-skill-points player0 1");
    const int level = mPlayer->GetAbilities()[static_cast<size_t>(arrow)].mLevel;

    ASSERT_NO_FATAL_FAILURE(Open());
    auto* tree = dynamic_cast<GUI::CAbilityTreeDisplayer*>(
        mScreens->GetAbilities(0)->FindObject("abilities-fire")->FindObject("abilities"));
    ASSERT_NE(tree, nullptr);
    const auto holder = [&]() -> GUI::CButton* {
        for (const auto& record : tree->GetRecords())
            if (record.mNode.mView.mIcon == icon)
                return record.mHolderButton;
        return nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return holder() != nullptr; }));

    // A click on the holder buys the next level; the tree rebuilds in the next frame.
    Click(holder());
    ASSERT_TRUE(WaitFor([&] { return mPlayer->GetAbilities()[static_cast<size_t>(arrow)].mLevel == level + 1; }));
    EXPECT_EQ(mPlayer->mSkillPoints, 0);
    ASSERT_TRUE(WaitFor([&] { return holder() != nullptr && holder()->IsDraggable(); }));

    // Dragged onto the first slot: the bar shows it, the controller hears of it when the window closes.
    GUI::CAbiSlotsBar* bar = mScreens->GetAbiBar(0);
    Drag(holder(), bar->GetSlot(0));
    ASSERT_NE(bar->GetSelectedAbility(0), nullptr);
    EXPECT_EQ(bar->GetSelectedAbility(0), mPlayer->GetAbilities()[static_cast<size_t>(arrow)].mAbility);
    EXPECT_EQ(controller->GetQuickSlot(0), -1);
    Shot("tree-dragged");
    Click(CloseButton());
    ASSERT_TRUE(WaitFor([&] { return Closed(); }));
    EXPECT_EQ(controller->GetQuickSlot(0), arrow);
    EXPECT_TRUE(CastsWithSlotKey0());
}

} // namespace
