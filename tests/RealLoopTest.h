#pragma once
// The fixture of the end-to-end tests that drive the real game in this process through its own main loop, as a
// player would: events go in through the game's event source, frames can be kept as shots, and every wait is on
// the game's state with a generous limit of steps. Set-up starts the game with its start-up script and the
// logic's commands, as the game's entry point does, then seeds the world's random generator with a fixed seed.
// Shots are kept in the test temporary directory as "brannoc-" + mShotPrefix + name + ".png" for a look by eye.

#include "Platform/Event.h"

#include <SFML/Graphics/Image.hpp>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

class CGame;
class CLogic;

namespace GUI {
class CGUIObject;
}

namespace TestSupport {

class RealLoopTest : public ::testing::Test
{
protected:
    // Logic steps of 25 ms; the longest wait is a minute of game time.
    static constexpr int STEP_LIMIT = 2400;
    // The seed of the game's random generator once the game has started.
    static constexpr unsigned TEST_SEED = 1;

    void SetUp() override;

    // Steps the game until the condition holds or the limit runs out; whether it holds.
    bool WaitFor(const std::function<bool()>& condition);
    void Steps(int count);
    // The next drawn frame, also saved under the name.
    sf::Image Shot(const std::string& name);
    void Send(Platform::Event::EventType type, int code);
    // Holds that key alone down, as a player walking or turning does: the key held before is let go; -1 lets go.
    void Hold(int key);
    // A key pressed and released, then steps enough for it to count once.
    void Key(int code, int steps = 10);
    // A left click in the middle of a widget, in window pixels.
    void Click(GUI::CGUIObject* widget);
    // The left button pressed in the middle of one widget, the pointer moved over to the middle of the other in a
    // few steps, and released there: a drag and drop as a player makes it.
    void Drag(GUI::CGUIObject* from, GUI::CGUIObject* to);
    // The middle of a widget in window pixels, from its layout at the configured resolution.
    std::pair<int, int> WindowPoint(const GUI::CGUIObject* widget);
    // The number of widgets in the tree, the root included.
    static size_t WidgetCount();
    // The key player 0's key map binds to ability key 0 to 3, -1 for none.
    static int AbilityKey(int index);
    // Enters a sequence of ability keys as a player would: each held for a couple of steps, the next one soon
    // after, well within the pause a sequence allows.
    void Enter(const std::vector<int>& sequence);
    // Takes the fire arrow a new game puts on player 0's first slot off it: the first ability key then begins a
    // sequence again instead of casting the slot at once.
    void EmptyFirstSlot();
    // From the main menu, a new game by its console script ("new-game", "new-game-hs", ...) with the opening
    // skipped; a fatal failure when it does not start (callers wrap it in ASSERT_NO_FATAL_FAILURE).
    void StartNewGame(const std::wstring& script = L"new-game");

    CGame* mGame = nullptr;
    CLogic* mLogic = nullptr;
    std::deque<Platform::Event> mEvents;
    int mHeldKey = -1;
    std::string mShotPrefix;
    // Set before SetUp: the game opens on this map as "--quick-load-map" makes it, instead of the main menu.
    std::string mQuickLoadMap;
    bool mWantShot = false;
    sf::Image mShot;
};

} // namespace TestSupport
