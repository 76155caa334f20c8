// The in-game screens' commands: each line's words against the call it makes or the message it prints.

#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "Logic/CPhysicalManager.h"
#include "TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs console lines for cutscenes and dialogs in table order and compares the whole printed text,
// then, where a row has one, a check of the player's or the dialog window's state. The order
// matters: the row with the missing file needs the cutscene that the row before it started.
TEST(ScreenCommandsTest, WordsGiveTheirCallOrTheirMessage)
{
    TestSupport::HeadlessGame();
    RegisterLogicCommands();
    CPhysicalManager::GetSingleton()->CreatePhysical(L"box");
    auto playing = [] { return GUI::CCutscenePlayer::GetSingleton()->IsPlaying(); };
    const struct
    {
        std::wstring mLine;
        std::wstring mPrinted;
        // Optional, unlike the text: nullptr gives an empty std::function, which the loop tests
        // before calling. The dialog check accepts both a displayer that was never created and one
        // that is closed.
        std::function<bool()> mCheck;
    } cases[] = {
        {L"play-cutscene", L"usage: play-cutscene cutscene-path", [&] { return !playing(); }},
        {L"play-cutscene data/cutscene/opening.xml", L"", playing},
        // A file that is no cutscene stops the running one.
        {L"play-cutscene data/cutscene/missing.xml", L"", [&] { return !playing(); }},
        {L"start-dialog", L"Usage: start-dialog npc-id", nullptr},
        {L"start-dialog nobody", L"nobody doesn't exist, or it is not a NPC", nullptr},
        {L"start-dialog box", L"box doesn't exist, or it is not a NPC",
         [] { return !GUI::CDialogDisplayer::msSingleton || !GUI::CDialogDisplayer::msSingleton->IsOpen(); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestSupport::RunLine(c.mLine), c.mPrinted) << c.mLine;
        if (c.mCheck) {
            EXPECT_TRUE(c.mCheck()) << c.mLine;
        }
    }
}

} // namespace
