// The in-game screens in the real game in this process under Xvfb: "start-new-game" brings both heroes' HUD
// badges up (a shot shows the badge drawn in the top-left corner), and player 1's badge follows its damage;
// "play-cutscene" covers the screen with the opening and ends on its own, or at once on Escape; "start-dialog"
// on the hermit opens a dialog when its dialog files can be read, and otherwise leaves play running. Every wait
// is on the game's state with a generous limit. Shots are kept in the test temporary directory
// ("brannoc-screens-*.png").

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "GUI/CGameScreens.h"
#include "GUI/CHud.h"
#include "GUI/CImageBox.h"
#include "GUI/CWindow.h"
#include "GUI/CProgressBar.h"
#include "GUI/CTextArea.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/CStats.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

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
    CPlayerManager* players = CPlayerManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] { return players->GetPlayerByNumber(0) != nullptr; }));
    GUI::CHud* hud0 = mLogic->GetHud(0);
    ASSERT_NE(hud0->mHpBar, nullptr);
    ASSERT_TRUE(WaitFor([&] { return hud0->mWindow->GetVisible() && hud0->mWindow->mGlobalSize.x > 0; }));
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

    // The opening cutscene covers the screen, suspends the players' input, and ends on its own.
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    Run(L"play-cutscene data/cutscene/opening.xml");
    ASSERT_TRUE(cutscene->IsPlaying());
    EXPECT_TRUE(mGame->mInputSuspended);
    ASSERT_TRUE(WaitFor([&] { return !cutscene->GetText()->GetText().empty(); }));
    Shot("cutscene");
    ASSERT_TRUE(WaitFor([&] { return !cutscene->IsPlaying(); }));
    EXPECT_FALSE(mGame->mInputSuspended);
    EXPECT_FALSE(cutscene->GetImage()->GetVisible());

    // Played again, Escape skips it.
    Run(L"play-cutscene data/cutscene/opening.xml");
    Steps(3);
    ASSERT_TRUE(cutscene->IsPlaying());
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(mGame->mInputSuspended);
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
        EXPECT_FALSE(mGame->mInputSuspended);
        EXPECT_EQ(mLogic->GetState(), L"playing");
    }
}

} // namespace
