// The real game in this process under Xvfb, driven through the game's event source as a player would: from the
// main menu the options screen opens, vertical sync is switched off and player 0's "forward" key is bound anew on
// the binding screen; saving writes both into the user's configuration and the key map, and the options screen
// shows them when it opens again. The bestiary, achievements and load screens open by name. Shots are kept in the
// test temporary directory ("brannoc-options-*.png") for a look by eye.

#include "CGameOptions.h"
#include "Commands/LogicCommands.h"
#include "GUI/CCheckBox.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Logic/CLogic.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem.hpp>
#include <deque>
#include <functional>

namespace {

class OptionsEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "options-";
        RealLoopTest::SetUp();
        mMenus = mLogic->GetMenuScreens();
    }

    bool Visible(GUI::CWindow* window) { return window && window->GetVisible(); }

    GUI::CMenuScreens* mMenus = nullptr;
    std::string mShotPath;
};

TEST_F(OptionsEndToEnd, OptionsAndABindingSavedFromTheMenusHold)
{
    using System::Input::CBindManager;
    ASSERT_TRUE(WaitFor([&] {
        return Visible(mMenus->GetScreenWindow(L"main-menu")) &&
               mMenus->GetScreenWindow(L"main-menu")->GetGlobalSize().x > 0;
    }));
    CGameOptions* options = CGameOptions::GetSingleton();
    const bool vsync = options->GetVSync();

    Click(mMenus->GetScreenWindow(L"main-menu")->FindObject("options-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"options")); }));
    Shot("options");
    auto* box = dynamic_cast<GUI::CCheckBox*>(mMenus->GetScreenWindow(L"options")->FindObject("vsync"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mChecked, vsync);
    Click(box);
    EXPECT_NE(box->mChecked, vsync);
    EXPECT_EQ(options->GetVSync(), vsync);

    // Player 0's "forward" gets the key I on the binding screen.
    Click(mMenus->GetScreenWindow(L"options")->FindObject("binding-btn0"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"binding-options0")); }));
    ASSERT_FALSE(mMenus->GetBindingRows(0).empty());
    GUI::CKeyReader* forward = nullptr;
    for (const auto& row : mMenus->GetBindingRows(0))
        if (row.action == "MoveUp" || (row.action == "MoveUpAbs" && !forward))
            forward = row.reader;
    ASSERT_NE(forward, nullptr);
    const std::string action =
        forward == mMenus->GetBindingRows(0)[0].reader ? mMenus->GetBindingRows(0)[0].action : "MoveUp";
    Click(forward);
    ASSERT_TRUE(WaitFor([&] { return forward->IsWaiting(); }));
    Key('i');
    EXPECT_EQ(forward->mKey, 'i');
    Shot("binding-options0");
    Click(mMenus->GetScreenWindow(L"binding-options0")->FindObject("save-options-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"options")); }));
    // The unsaved vertical sync survived the visit.
    EXPECT_NE(box->mChecked, vsync);
    Click(mMenus->GetScreenWindow(L"options")->FindObject("save-options-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"main-menu")); }));

    EXPECT_NE(options->GetVSync(), vsync);
    const std::wstring user = CLocalizator::GetSingleton()->GetText("CTRL_SET_USER");
    CBindManager* map = CBindManager::GetActualBindManager(0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetName(), user);
    EXPECT_EQ(map->mBinds[action], 'i');
    const std::string config = TestSupport::ReadFile(options->GetUserDir() + "/config.xml");
    EXPECT_NE(config.find(std::string("vsync=\"") + (vsync ? "0" : "1") + "\""), std::string::npos);

    // Opened again, the screen shows what was saved.
    Click(mMenus->GetScreenWindow(L"main-menu")->FindObject("options-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"options")); }));
    EXPECT_NE(box->mChecked, vsync);
    Click(mMenus->GetScreenWindow(L"options")->FindObject("exit-options-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"main-menu")); }));

    for (const std::wstring name : {L"bestiary", L"achievements", L"load-screen"}) {
        mMenus->Show(name);
        ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(name)); }));
        Shot(std::string(name.begin(), name.end()));
        mMenus->ShowPrevious();
    }
    mGame->Close();
}

} // namespace
