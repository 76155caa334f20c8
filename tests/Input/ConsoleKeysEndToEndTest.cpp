// The console in a game, in the real game in this process under Xvfb with the keys fed through the game's own event
// source: a line typed at the console belongs to the console, whatever keys it is made of. Ability letters typed
// there cast nothing once the console is closed, leave no half sequence behind, and the next sequence typed in
// play casts. A line with a quoted argument is typed as a US keyboard types it (Shift and the quote key) and runs;
// Up and Down put recalled lines in place of the typed one.

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "CGame.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerController.h"
#include "Logic/CPlayerManager.h"
#include "Map/PhysicalCategory.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "UnknownCommands.h"

#include <gtest/gtest.h>

namespace {

class ConsoleKeysEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "console-keys-";
        RealLoopTest::SetUp();
    }

    static size_t Bullets()
    {
        size_t count = 0;
        for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (physical->GetCategory() & PHYSICAL_BULLET)
                ++count;
        return count;
    }
};

TEST_F(ConsoleKeysEndToEnd, AbilityLettersTypedAtTheConsoleCastNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    EmptyFirstSlot();
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    CCommands::GetSingleton()->ParseCommand(L"set-ability player0 data/player/firearrow.xml ab");
    Steps(5);
    const int first = AbilityKey(0);
    const int second = AbilityKey(1);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    CPlayerController* controller = player->GetController();
    ASSERT_NE(controller, nullptr);
    const int lastResult = controller->GetLastResult();
    ASSERT_EQ(Bullets(), 0u);

    testing::internal::CaptureStderr();
    Key(KeyCodes::F11);
    const bool opened = WaitFor([&] { return mGame->IsConsoleOpen(); });
    // The letters of the fire arrow's sequence, twice over, and a line run with them.
    for (int key : {first, second, first, second})
        Key(key, 2);
    {
        // The letters name no command: the console refuses the line.
        const TestSupport::UnknownCommandsExpected refused;
        Key(KeyCodes::RETURN, 2);
    }
    Shot("typed");
    Key(KeyCodes::F11);
    const bool closed = WaitFor([&] { return !mGame->IsConsoleOpen(); });
    Steps(40);
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(closed);

    // The console had the letters.
    std::wstring typed = L"]";
    for (int key : {first, second, first, second})
        typed += static_cast<wchar_t>(key);
    EXPECT_NE(TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines()).find(typed), std::wstring::npos);
    // Play had none of them.
    EXPECT_EQ(Bullets(), 0u);
    EXPECT_EQ(controller->GetLastResult(), lastResult);
    EXPECT_TRUE(controller->GetSequence().empty());
    EXPECT_EQ(printed.find("Sequence not found"), std::string::npos) << printed;

    // The first sequence typed in play casts.
    Enter({0, 1});
    EXPECT_EQ(controller->GetLastResult(), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_TRUE(WaitFor([&] { return Bullets() > 0; }));
    Shot("cast");
}

// Each character as a US keyboard types it: the key (with Shift where it needs it) and the text the window library
// reports after it.
void TypeAsOnAUsKeyboard(std::deque<Platform::Event>& events, const std::wstring& text)
{
    for (const wchar_t c : text)
        for (int code = 0; code < 330; ++code)
            for (const bool shift : {false, true})
                if (TestSupport::UsKeyboardText(code, shift) == static_cast<unsigned>(c)) {
                    Platform::Event e;
                    e.Type = Platform::Event::KeyPressed;
                    e.Key.Code = code;
                    e.Key.Shift = shift;
                    events.push_back(e);
                    Platform::Event typed;
                    typed.Type = Platform::Event::TextEntered;
                    typed.Text = static_cast<unsigned>(c);
                    events.push_back(typed);
                    e.Type = Platform::Event::KeyReleased;
                    events.push_back(e);
                    code = 330;
                    break;
                }
}

TEST_F(ConsoleKeysEndToEnd, AQuotedArgumentIsTypedAndRecalledLinesReplaceTheInput)
{
    CConsole* console = CConsole::GetSingleton();
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return mGame->IsConsoleOpen(); }));
    TypeAsOnAUsKeyboard(mEvents, L"echo \"two words\" one");
    Steps(5);
    EXPECT_EQ(console->GetInputLine(), L"echo \"two words\" one");
    Key(KeyCodes::RETURN, 2);
    const auto& lines = console->GetOutputLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], L"]echo \"two words\" one");
    // The quoted words came to the command as one argument.
    EXPECT_EQ(lines.back(), L"two words one ");

    Key(KeyCodes::UP, 2);
    EXPECT_EQ(console->GetInputLine(), L"echo \"two words\" one");
    // Down on the newest entry stays there and shows it again.
    Key(KeyCodes::DOWN, 2);
    EXPECT_EQ(console->GetInputLine(), L"echo \"two words\" one");
    Key(KeyCodes::RETURN, 2);
    // Text typed and then a recalled entry: the entry takes the line's place, nothing is glued to it.
    TypeAsOnAUsKeyboard(mEvents, L"echo new");
    Steps(5);
    EXPECT_EQ(console->GetInputLine(), L"echo new");
    Key(KeyCodes::UP, 2);
    EXPECT_EQ(console->GetInputLine(), L"echo \"two words\" one");
    Key(KeyCodes::F11);
    EXPECT_TRUE(WaitFor([&] { return !mGame->IsConsoleOpen(); }));
}

} // namespace
