// The game-flow commands: each line's words against the call it makes or the message it prints.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Feeds console lines one after another to a single headless game and checks, after each, the text
// printed and the state reached. The rows share that game, so their order matters: a line starts
// from whatever the rows before it left, as when the bare "set-logic-state" still finds the state
// "playing" that "start-new-game" set. Each row goes through TestSupport::RunLine, then its
// printed text is compared, then its own check looks at the game, the logic or the GUI tree.
TEST(GameFlowCommandsTest, WordsGiveTheirCallOrTheirMessage)
{
    CGame* game = TestSupport::HeadlessGame();
    CConsole::GetSingleton();
    RegisterLogicCommands();
    CLogic* logic = CLogic::GetSingleton();
    // The opening cutscene a new game plays holds the input: the logic hears of it as the game hands it over.
    logic->Attach({.mConsole = CConsole::GetSingleton(), .mCutscene = GUI::CCutscenePlayer::GetSingleton()});
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // A cursor object missing from the GUI tree counts as hidden, so the row that expects it shown
    // fails instead of dereferencing null.
    const auto cursorShown = [] {
        GUI::CGUIObject* cursor = GUI::CRoot::GetSingleton()->FindObject("cursor");
        return cursor && cursor->GetVisible();
    };
    const struct
    {
        std::wstring mLine;
        // What the console shows, lines joined by "|"; empty for a silent line, "*" for what the scripts print.
        std::wstring mPrinted;
        // Runs after the line and reads the state it left; rows that are only about the message
        // have an empty body.
        std::function<void()> mCheck;
    } cases[] = {
        {L"pause", L"", [&] { EXPECT_TRUE(game->IsPaused()); }},
        {L"unpause", L"", [&] { EXPECT_FALSE(game->IsPaused()); }},
        {L"freeze", L"", [&] { EXPECT_TRUE(game->IsInputSuspended()); }},
        // Starting a game lifts both flags; only its opening cutscene holds the input again.
        {L"pause", L"", [&] { EXPECT_TRUE(game->IsPaused()); }},
        {L"start-new-game", L"*",
         [&] {
             // The rows before left both the pause and the freeze on, so false here shows that the
             // new game lifted the pause.
             EXPECT_FALSE(game->IsPaused());
             EXPECT_TRUE(game->IsInputSuspended());
             // If the cutscene went on holding the input, the "freeze" row that follows would pass
             // whether or not the command did anything.
             TestSupport::SkipOpening();
             EXPECT_FALSE(game->IsInputSuspended());
         }},
        {L"freeze", L"", [&] { EXPECT_TRUE(game->IsInputSuspended()); }},
        {L"unfreeze", L"", [&] { EXPECT_FALSE(game->IsInputSuspended()); }},
        {L"set-logic-state", L"deprecated, prosze nie uzywac|usage: set-logic-state <statename>",
         [&] { EXPECT_EQ(logic->GetState(), L"playing"); }},
        {L"set-logic-state editor", L"deprecated, prosze nie uzywac", [&] { EXPECT_EQ(logic->GetState(), L"editor"); }},
        {L"set-logic-state playing", L"deprecated, prosze nie uzywac",
         [&] {
             EXPECT_EQ(logic->GetState(), L"playing");
             // The state was "editor" one row earlier; coming back must also bring up the HUD,
             // which the state's name alone would not show.
             EXPECT_TRUE(logic->GetGameScreens()->IsShown(L"hud"));
         }},
        {L"clear-logic", L"",
         [&] {
             // The objects go, but the state stays "playing": clearing the world is not leaving
             // the game.
             EXPECT_TRUE(physicals->GetPhysicals().empty());
             EXPECT_EQ(logic->GetState(), L"playing");
         }},
        {L"gui-show-menu", L"usage: gui-show-menu menu-name", [] {}},
        {L"gui-show-menu pause-menu", L"",
         [&] {
             EXPECT_EQ(logic->GetMenuScreens()->GetScreenStack().back(), L"pause-menu");
             EXPECT_TRUE(game->IsPaused());
         }},
        {L"exit-to-main-menu", L"",
         [&] {
             EXPECT_EQ(logic->GetState(), L"main-menu");
             EXPECT_EQ(logic->GetMenuScreens()->GetScreenStack().back(), L"main-menu");
         }},
        {L"show-gui", L"", [] { EXPECT_NE(GUI::CRoot::msSingleton, nullptr); }},
        {L"show-cursor 1", L"", [&] { EXPECT_TRUE(cursorShown()); }},
        {L"show-cursor false", L"", [] {}},
        {L"show-cursor TRUE", L"usage: show-cursor true(1)/false(0)", [] {}},
        {L"show-cursor", L"usage: show-cursor true(1)/false(0)", [] {}},
        {L"show-loadingscreen yes", L"usage: show-loadingscreen true(1)/false(0)", [] {}},
        {L"show-loadingscreen", L"usage: show-loadingscreen true(1)/false(0)", [] {}},
        {L"show-loadingscreen true", L"",
         [] {
             GUI::CGUIObject* screen = GUI::CRoot::GetSingleton()->FindObject("ls-bkg");
             // A failed ASSERT returns from this lambda only, so the loop still runs the rows
             // below.
             ASSERT_NE(screen, nullptr);
             EXPECT_TRUE(screen->GetVisible());
         }},
        {L"show-loadingscreen 0", L"",
         [] { EXPECT_FALSE(GUI::CRoot::GetSingleton()->FindObject("ls-bkg")->GetVisible()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.mLine));
        const std::wstring printed = TestSupport::RunLine(c.mLine);
        // The rest must match whole, not in part: the bare "set-logic-state" needs its warning and
        // its usage, in that order, with nothing added.
        if (c.mPrinted != L"*") {
            EXPECT_EQ(printed, c.mPrinted);
        }
        c.mCheck();
    }
}

} // namespace
