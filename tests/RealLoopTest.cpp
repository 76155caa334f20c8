/*
 * Feeds input to the running game through a queue and moves the game on step by step. Send, Click
 * and Drag append events to mEvents, and they reach the game only when a later main loop step asks
 * the event source installed in SetUp, which hands them out from the front. Shot works in a
 * similar way: it raises mWantShot, and the hook that runs before a frame is shown fills mShot and
 * lowers the flag again. SetUp has to run first, since the stepping methods use mGame unchecked.
 */
#include "RealLoopTest.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CGUIObject.h"
#include "GUI/CGameScreens.h"
#include "GUI/CRoot.h"
#include "Input/CBindManager.h"
#include "Logic/CLogic.h"
#include "Logic/CWorld.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem.hpp>

namespace TestSupport {

void RealLoopTest::SetUp()
{
    Cleaner();
    mGame = CGame::GetSingleton();
    ASSERT_NE(mGame->GetRenderWindow(), nullptr);
    // Both callbacks capture this fixture, so the game may step only while the fixture is alive.
    // Returning false tells the game that no event is waiting.
    mGame->SetEventSource([this](Platform::Event& e) {
        if (mEvents.empty())
            return false;
        e = mEvents.front();
        mEvents.pop_front();
        return true;
    });
    mGame->SetBeforeDisplay([this] {
        if (!mWantShot)
            return;
        // The frame is copied before it is displayed, because the content of the back buffer is
        // not guaranteed once the buffers have been swapped.
        sf::RenderWindow* window = mGame->GetRenderWindow();
        sf::Texture capture;
        capture.create(window->getSize().x, window->getSize().y);
        capture.update(*window);
        mShot = capture.copyToImage();
        mWantShot = false;
    });
    if (!mQuickLoadMap.empty())
        mGame->SetQuickLoadMap(mQuickLoadMap);
    mGame->Start();
    // The game seeds its random generator from the clock; a test plays the same way in every run (a test that
    // wants a seed of its own sets it later).
    CWorld::Get().Random().Seed(TEST_SEED);
    mLogic = CLogic::GetSingleton();
}

bool RealLoopTest::WaitFor(const std::function<bool()>& condition)
{
    // The condition is tested before each step, so one that already holds costs no step. A game
    // that stops running ends the wait early, and the last test after the loop still counts what
    // the final step changed.
    for (int i = 0; i < STEP_LIMIT && mGame->IsRunning(); ++i) {
        if (condition())
            return true;
        mGame->MainLoopStep(CGame::STEP * 1.2f);
    }
    return condition();
}

void RealLoopTest::Steps(int count)
{
    for (int i = 0; i < count; ++i)
        mGame->MainLoopStep(CGame::STEP * 1.2f);
}

sf::Image RealLoopTest::Shot(const std::string& name)
{
    mWantShot = true;
    Steps(1);
    mShot.saveToFile(boost::filesystem::temp_directory_path().string() + "/brannoc-" + mShotPrefix + name + ".png");
    return mShot;
}

// Only queues: a step must follow before the game sees anything. A key that types queues two
// events when pressed, the key and then its character, and one when released.
void RealLoopTest::Send(Platform::Event::EventType type, int code)
{
    Platform::Event e;
    e.Type = type;
    e.Key.Code = code;
    mEvents.push_back(e);
    // The window library follows a key that types with the character it typed.
    if (type == Platform::Event::KeyPressed)
        if (const unsigned text = UsKeyboardText(code)) {
            Platform::Event typed;
            typed.Type = Platform::Event::TextEntered;
            typed.Text = text;
            mEvents.push_back(typed);
        }
}

void RealLoopTest::Key(int code, int steps)
{
    Send(Platform::Event::KeyPressed, code);
    Send(Platform::Event::KeyReleased, code);
    Steps(steps);
}

std::pair<int, int> RealLoopTest::WindowPoint(const GUI::CGUIObject* widget)
{
    // The layout is in configured screen units, so the middle is scaled to the window's real size.
    // A widget at x 100 and 50 wide, on an 800 wide screen in a 1600 wide window, gives (100 + 25)
    // * 1600 / 800 = 250.
    const sf::Vector2u size = mGame->GetRenderWindow()->getSize();
    const CGameOptions* options = CGameOptions::GetSingleton();
    const int x = static_cast<int>((widget->GetGlobalPosition().x + widget->GetGlobalSize().x / 2) * size.x /
                                   options->GetScreenWidth());
    const int y = static_cast<int>((widget->GetGlobalPosition().y + widget->GetGlobalSize().y / 2) * size.y /
                                   options->GetScreenHeight());
    return {x, y};
}

void RealLoopTest::Drag(GUI::CGUIObject* from, GUI::CGUIObject* to)
{
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // The points are read after these steps, so they come from the layout as it stands then; both
    // are fixed before the drag begins.
    Steps(2);
    const auto [fromX, fromY] = WindowPoint(from);
    const auto [toX, toY] = WindowPoint(to);
    Platform::Event e;
    e.Type = Platform::Event::MouseMoved;
    e.MouseMove = {fromX, fromY};
    mEvents.push_back(e);
    e.Type = Platform::Event::MouseButtonPressed;
    e.MouseButton = {0, fromX, fromY};
    mEvents.push_back(e);
    Steps(2);
    constexpr int MOVES = 5;
    for (int i = 1; i <= MOVES; ++i) {
        e.Type = Platform::Event::MouseMoved;
        // Multiplying before dividing makes the last move land exactly on the target: from 100 to
        // 107 the points are 101, 102, 104, 105 and 107.
        e.MouseMove = {fromX + (toX - fromX) * i / MOVES, fromY + (toY - fromY) * i / MOVES};
        mEvents.push_back(e);
        Steps(1);
    }
    e.Type = Platform::Event::MouseButtonReleased;
    e.MouseButton = {0, toX, toY};
    mEvents.push_back(e);
    Steps(4);
}

size_t RealLoopTest::WidgetCount()
{
    // Walks the tree with a stack of its own instead of recursion; each widget is counted once,
    // when it is taken off.
    std::vector<const GUI::CGUIObject*> open{GUI::CRoot::GetSingleton()};
    size_t count = 0;
    while (!open.empty()) {
        const GUI::CGUIObject* widget = open.back();
        open.pop_back();
        ++count;
        for (const GUI::CGUIObject* child : widget->GetChildren())
            open.push_back(child);
    }
    return count;
}

void RealLoopTest::Click(GUI::CGUIObject* widget)
{
    ASSERT_NE(widget, nullptr);
    Steps(2);
    const auto [x, y] = WindowPoint(widget);
    Platform::Event e;
    e.Type = Platform::Event::MouseMoved;
    e.MouseMove = {x, y};
    mEvents.push_back(e);
    e.Type = Platform::Event::MouseButtonPressed;
    e.MouseButton = {0, x, y};
    mEvents.push_back(e);
    // The button and the point are still those of the press, so only the type changes.
    e.Type = Platform::Event::MouseButtonReleased;
    mEvents.push_back(e);
    Steps(12);
}

int RealLoopTest::AbilityKey(int index)
{
    const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
    if (!keys)
        return -1;
    const auto bound = keys->mBinds.find("Abi-" + std::to_string(index));
    return bound == keys->mBinds.end() ? -1 : bound->second;
}

void RealLoopTest::Hold(int key)
{
    if (key == mHeldKey)
        return;
    // The old key is released before the new one is pressed, so the game never sees two held keys
    // from here. Asking for the key already held queues nothing.
    if (mHeldKey >= 0)
        Send(Platform::Event::KeyReleased, mHeldKey);
    if (key >= 0)
        Send(Platform::Event::KeyPressed, key);
    mHeldKey = key;
}

void RealLoopTest::Enter(const std::vector<int>& sequence)
{
    for (int index : sequence) {
        const int key = AbilityKey(index);
        ASSERT_GE(key, 0) << "no key for ability key " << index;
        Send(Platform::Event::KeyPressed, key);
        Steps(2);
        Send(Platform::Event::KeyReleased, key);
        Steps(3);
    }
}

void RealLoopTest::EmptyFirstSlot()
{
    if (GUI::CAbiSlotsBar* bar = mLogic->GetGameScreens()->GetAbiBar(0))
        bar->SetSlotAbility(0, nullptr);
}

void RealLoopTest::StartNewGame(const std::wstring& script)
{
    // Each failed wait returns from here at once, so the command is given only in the main menu
    // and the opening is skipped only once the game is playing.
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    CCommands::GetSingleton()->ParseCommand(L"start-new-game " + script);
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    SkipOpening();
}

} // namespace TestSupport
