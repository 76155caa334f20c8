// The in-game screens in the real game in this process under Xvfb: a new game opens on its cutscene (which ends
// on its own, or at once on Escape), then "start-new-game" brings both heroes' HUD badges up (a shot shows the
// badge drawn in the top-left corner), and player 1's badge follows its damage; talking to the hermit on the first
// map walks his dialog; Greyfang's bar shows while he lives; "Help" opens the key sheet, whose close button goes
// back to play; a death shows the game-over window, whose buttons open the load screen and go back to the main
// menu. Every wait is on the game's state with a generous limit. Shots are kept in the test temporary directory
// ("brannoc-screens-*.png").

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/CBossHud.h"
#include "GUI/CGameScreens.h"
#include "GUI/CSaveScreen.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "GUI/CHud.h"
#include "GUI/CImageBox.h"
#include "GUI/CWindow.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Logic/Stats/CStats.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem.hpp>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

class GameScreensEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "screens-";
        RealLoopTest::SetUp();
    }

    void Key(int code) { RealLoopTest::Key(code, 4); }

    void Run(const std::wstring& line) { CCommands::GetSingleton()->ParseCommand(line); }

    // A new game for one player, its opening skipped.
    void StartPlaying()
    {
        Run(L"start-new-game new-game");
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
        ASSERT_TRUE(GUI::CCutscenePlayer::GetSingleton()->IsPlaying());
        Key(KeyCodes::ESCAPE);
        ASSERT_FALSE(GUI::CCutscenePlayer::GetSingleton()->IsPlaying());
        ASSERT_NE(CPlayerManager::GetSingleton()->GetPlayerByNumber(0), nullptr);
    }

    // A new game, hero 0 set beside the hermit and talking to him, until his first line shows.
    void TalkToTheHermit(CPlayer*& player, GUI::CDialogDisplayer*& dialog)
    {
        ASSERT_NO_FATAL_FAILURE(StartPlaying());
        player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
        Run(L"set-physical-position " + player->GetUniqueId() + L" 15 14.5");
        Steps(2);
        player->GetController()->StartTalk();
        ASSERT_TRUE(WaitFor([&] {
            dialog = GUI::CDialogDisplayer::msSingleton;
            return dialog && dialog->GetState() == GUI::CDialogDisplayer::LINE_SHOWN;
        }));
    }

    // How many sampled pixels of a window-relative box are neither black nor the same colour as the first.
    static unsigned Colourful(const sf::Image& image, float left, float top, float right, float bottom)
    {
        const sf::Vector2u size = image.getSize();
        unsigned count = 0;
        for (unsigned y = unsigned(top * size.y); y < unsigned(bottom * size.y); y += 3)
            for (unsigned x = unsigned(left * size.x); x < unsigned(right * size.x); x += 3) {
                const sf::Color c = image.getPixel(x, y);
                count += (c.r > 60 && c.r > c.b + 30); // the red hood and the bronze rims of hero 0's badge
            }
        return count;
    }
};

TEST_F(GameScreensEndToEnd, HudCutsceneAndDialog)
{
    Run(L"start-new-game new-game-hs");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    // The opening covers the screen, suspends the players' input, and ends on its own.
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    ASSERT_TRUE(cutscene->IsPlaying());
    EXPECT_TRUE(mGame->IsInputSuspended());
    ASSERT_TRUE(WaitFor([&] { return !cutscene->GetText()->GetText().empty(); }));
    Shot("cutscene");
    ASSERT_TRUE(WaitFor([&] { return !cutscene->IsPlaying(); }));
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_FALSE(cutscene->GetImage()->GetVisible());
    CPlayerManager* players = CPlayerManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] { return players->GetPlayerByNumber(0) != nullptr; }));
    GUI::CHud* hud0 = mLogic->GetHud(0);
    ASSERT_NE(hud0->mHpBar, nullptr);
    ASSERT_TRUE(WaitFor([&] { return hud0->mWindow->GetVisible() && hud0->mWindow->GetGlobalSize().x > 0; }));
    Steps(5);
    const sf::Image hud = Shot("hud");
    EXPECT_GT(Colourful(hud, 0.f, 0.f, 0.2f, 0.25f), 50u);
    EXPECT_FLOAT_EQ(hud0->mHpBar->mValue, 1.f);

    // The HUD follows damage of each player that plays.
    for (unsigned n = 0; n < 2; ++n) {
        CPlayer* player = players->GetPlayerByNumber(static_cast<int>(n));
        if (!player)
            continue;
        GUI::CHud* hud = mLogic->GetHud(n);
        player->GetStats()->SetHP(player->GetStats()->mHP / 2.f);
        ASSERT_TRUE(WaitFor([&] { return hud->mHpBar->mValue < 0.6f; })) << n;
        EXPECT_TRUE(hud->mWindow->GetVisible());
    }
    Shot("hud-damaged");

    // Played again, Escape skips it.
    Run(L"play-cutscene data/cutscene/opening.xml");
    Steps(3);
    ASSERT_TRUE(cutscene->IsPlaying());
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_EQ(mLogic->GetState(), L"playing");

    // The hermit's dialog opens when its dialog files can be read; otherwise nothing opens and play goes on.
    Run(L"spawn-physical data/physicals/npc/hermit.xml hermit1 6 12");
    Run(L"start-dialog hermit1");
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::msSingleton;
    if (dialog && dialog->IsOpen()) {
        ASSERT_TRUE(WaitFor([&] { return dialog->GetState() >= GUI::CDialogDisplayer::LINE_SHOWN; }));
        Shot("dialog");
        Key(KeyCodes::ESCAPE);
        EXPECT_FALSE(dialog->IsOpen());
    } else {
        Steps(5);
        EXPECT_FALSE(mGame->IsInputSuspended());
        EXPECT_EQ(mLogic->GetState(), L"playing");
    }
}

TEST_F(GameScreensEndToEnd, TalkingToTheHermitWalksHisDialog)
{
    CPlayer* player = nullptr;
    GUI::CDialogDisplayer* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(TalkToTheHermit(player, dialog));
    CLocalizator* locale = CLocalizator::GetSingleton();
    EXPECT_EQ(dialog->GetStatement()->GetText(), locale->GetText("DLG_HERMIT_GREETING"));
    EXPECT_TRUE(mGame->IsInputSuspended());
    Shot("dialog");

    // Space moves on to the answers; Down and Up walk them; Return picks the first, which Odo answers.
    Key(KeyCodes::SPACE);
    ASSERT_TRUE(WaitFor([&] { return dialog->GetState() == GUI::CDialogDisplayer::CHOICES_SHOWN; }));
    ASSERT_EQ(dialog->GetChoiceWidgets().size(), 2u);
    Shot("dialog-choices");
    Key(KeyCodes::DOWN);
    EXPECT_EQ(dialog->GetSelected(), 1u);
    Key(KeyCodes::UP);
    EXPECT_EQ(dialog->GetSelected(), 0u);
    // The chosen answer is said, then Odo replies.
    Key(KeyCodes::RETURN);
    auto says = [&](const char* key) {
        return dialog->GetState() == GUI::CDialogDisplayer::LINE_SHOWN &&
               dialog->GetStatement()->GetText() == locale->GetText(key);
    };
    ASSERT_TRUE(WaitFor([&] { return says("DLG_HERMIT_ASK_WHO"); }));
    Key(KeyCodes::SPACE);
    ASSERT_TRUE(WaitFor([&] { return says("DLG_HERMIT_WHO"); }));
    Shot("dialog-reply");

    // His reply ends the dialog, and play goes on.
    Key(KeyCodes::SPACE);
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsOpen(); }));
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_EQ(mLogic->GetState(), L"playing");
}

// Keys typed at the shown console are its text: with a talk open, a typed line, its spaces, Return and the
// arrows leave the talk where it was, and Escape closes only the console; the talk goes on once it is closed.
TEST_F(GameScreensEndToEnd, KeysTypedAtTheConsoleLeaveAnOpenDialogWhereItWas)
{
    CPlayer* player = nullptr;
    GUI::CDialogDisplayer* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(TalkToTheHermit(player, dialog));
    CLocalizator* locale = CLocalizator::GetSingleton();
    const std::wstring greeting = locale->GetText("DLG_HERMIT_GREETING");
    ASSERT_EQ(dialog->GetStatement()->GetText(), greeting);
    CConsole* console = CConsole::GetSingleton();

    Key(KeyCodes::F11);
    ASSERT_TRUE(console->GetVisible());
    for (const char c : std::string("echo a b c"))
        RealLoopTest::Key(c == ' ' ? KeyCodes::SPACE : c, 1);
    Key(KeyCodes::RETURN);
    for (int code : {KeyCodes::UP, KeyCodes::DOWN, KeyCodes::SPACE, KeyCodes::RETURN})
        Key(code);
    EXPECT_NE(TestSupport::Joined(console->GetOutputLines()).find(L"a b c"), std::wstring::npos);
    EXPECT_EQ(dialog->GetState(), GUI::CDialogDisplayer::LINE_SHOWN);
    EXPECT_EQ(dialog->GetStatement()->GetText(), greeting);
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(console->GetVisible());
    EXPECT_TRUE(dialog->IsOpen()) << "Escape at the console closes the console only";
    EXPECT_EQ(dialog->GetStatement()->GetText(), greeting);
    EXPECT_EQ(mLogic->GetState(), L"playing");

    Key(KeyCodes::F11);
    ASSERT_TRUE(console->GetVisible());
    Key(KeyCodes::SPACE);
    Key(KeyCodes::F11);
    ASSERT_FALSE(console->GetVisible());
    EXPECT_EQ(dialog->GetState(), GUI::CDialogDisplayer::LINE_SHOWN);
    // Closed, the console hands the keys back: Space moves the talk on to the answers.
    Key(KeyCodes::SPACE);
    ASSERT_TRUE(WaitFor([&] { return dialog->GetState() == GUI::CDialogDisplayer::CHOICES_SHOWN; }));
    Key(KeyCodes::F11);
    Key(KeyCodes::DOWN);
    Key(KeyCodes::RETURN);
    Key(KeyCodes::F11);
    EXPECT_EQ(dialog->GetState(), GUI::CDialogDisplayer::CHOICES_SHOWN);
    EXPECT_EQ(dialog->GetSelected(), 0u);
}

TEST_F(GameScreensEndToEnd, GreyfangsBarShowsWhileHeLives)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    GUI::CBossHud* bar = mLogic->GetGameScreens()->GetBossHud();
    Steps(5);
    EXPECT_FALSE(bar->mWindow->GetVisible());
    // The fight starts as soon as a player comes within the radius: anywhere on the map.
    Run(L"set-boss wolf-greyfang melee-chaser 200");
    ASSERT_TRUE(WaitFor([&] { return bar->mWindow->GetVisible(); }));
    Steps(5);
    Shot("boss-bar");
    Run(L"kill-actor wolf-greyfang");
    ASSERT_TRUE(WaitFor([&] { return !bar->mWindow->GetVisible(); }));
}

// The compass shows on a map with an exit and goes when the next map has none, instead of staying on screen
// pointing at the corner; coming back, it shows again.
TEST_F(GameScreensEndToEnd, CompassGoesOnAMapWithoutAnExit)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    GUI::CGUIObject* compass = GUI::CRoot::GetSingleton()->FindObject("compass");
    ASSERT_NE(compass, nullptr);
    ASSERT_TRUE(WaitFor([&] { return compass->GetVisible(); })) << "the first meadow has an exit";

    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/no-exit.xml";
    const std::wstring wide = StringUtils::WidenBytes(path);
    Run(L"save-empty-map " + wide + L" 16 12");
    Run(L"load-map " + wide);
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] { return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename() == path; }));
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    Steps(10);
    EXPECT_FALSE(compass->GetVisible());
    Shot("no-exit");

    Run(L"load-map meadow-a.xml");
    ASSERT_TRUE(WaitFor([&] { return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename() != path; }));
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    EXPECT_TRUE(WaitFor([&] { return compass->GetVisible(); }));
    boost::filesystem::remove_all(dir);
}

TEST_F(GameScreensEndToEnd, HelpSheetAndItsCloseButton)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(keys, nullptr);
    const auto help = keys->mBinds.find("Help");
    ASSERT_NE(help, keys->mBinds.end());
    GUI::CGameScreens* screens = mLogic->GetGameScreens();

    Key(help->second);
    ASSERT_TRUE(screens->IsShown(L"controls0"));
    EXPECT_TRUE(screens->GetControls(0)->GetVisible());
    EXPECT_TRUE(mGame->IsInputSuspended());
    auto* text = dynamic_cast<GUI::CTextArea*>(screens->GetControls(0)->FindObject("controls-txt"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->GetText().empty());
    Steps(3);
    Shot("help");

    // The close button acts as Escape: play goes on, no pause menu.
    Click(screens->GetControls(0)->FindObject("close-button"));
    EXPECT_FALSE(screens->IsShown(L"controls0"));
    EXPECT_FALSE(screens->GetControls(0)->GetVisible());
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_EQ(mLogic->GetState(), L"playing");
}

TEST_F(GameScreensEndToEnd, DeathShowsTheGameOverWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    GUI::CGameScreens* screens = mLogic->GetGameScreens();
    Run(L"kill-actor " + CPlayerManager::GetSingleton()->GetPlayerByNumber(0)->GetUniqueId());
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"death-ready-to-restart"; }));
    GUI::CGUIObject* gameOver = screens->GetGameOver();
    ASSERT_TRUE(gameOver->GetVisible());
    Steps(3);
    Shot("game-over");

    // "Load" opens the load screen over it; leaving that comes back to the game over.
    GUI::CSaveScreen* load = screens->GetSaveScreen();
    Click(gameOver->FindObject("load-game-button"));
    EXPECT_TRUE(load->GetWindow()->GetVisible());
    EXPECT_FALSE(load->IsSaveMode());
    EXPECT_FALSE(gameOver->GetVisible());
    Shot("game-over-load");
    Click(load->GetWindow()->FindObject("save-screen-exit"));
    EXPECT_FALSE(load->GetWindow()->GetVisible());
    EXPECT_TRUE(gameOver->GetVisible());

    Click(gameOver->FindObject("exit-button"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    EXPECT_FALSE(gameOver->GetVisible());
}

// A talk holds the keys of play: the abilities, help and notes keys open nothing over or under its boxes while it
// runs, and open their windows again once it has ended.
TEST_F(GameScreensEndToEnd, NoWindowOpensDuringATalk)
{
    CPlayer* player = nullptr;
    GUI::CDialogDisplayer* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(TalkToTheHermit(player, dialog));
    const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(keys, nullptr);
    GUI::CGameScreens* screens = mLogic->GetGameScreens();
    for (const char* action : {"Abilities", "Help", "Notes"}) {
        const auto bound = keys->mBinds.find(action);
        ASSERT_NE(bound, keys->mBinds.end()) << action;
        Key(bound->second);
        EXPECT_EQ(mLogic->GetOpenOverlay(), L"") << action;
        EXPECT_FALSE(screens->IsShown(L"abilities0")) << action;
        EXPECT_TRUE(dialog->IsOpen()) << action;
    }
    dialog->ExitDialog();
    Steps(2);
    Key(keys->mBinds.find("Abilities")->second);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"abilities0");
    Key(KeyCodes::ESCAPE);
}

} // namespace
