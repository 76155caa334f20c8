// The input handler: how the actions bound in a player's key map reach the player controller each step, the
// mouse look, the ability-key table with and without key hold, the mouse caster and the console.

#include "Console/CConsole.h"
#include "GUI/CMouseCaster.h"
#include "Input/CBindManager.h"
#include "Input/CInputHandler.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Platform/IWorldView.h"
#include "Rendering/CCamera.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

using System::Input::CBindManager;

// Every action the handler reads, each on a slot of its own.
const char* const ACTIONS[] = {"MoveUp",    "MoveDown",     "TurnRight",   "TurnLeft",    "MoveRight",    "MoveLeft",
                               "MoveUpAbs", "MoveRightAbs", "MoveDownAbs", "MoveLeftAbs", "QuickAttack",  "Slot-0",
                               "Slot-1",    "Slot-2",       "AbiX-0",      "AbiX-1",      "AbiX-2",       "AbiX-3",
                               "Abi-0",     "Abi-1",        "Abi-2",       "Abi-3",       "SpecialAttack"};

class InputHandlerTest : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mHandler = CInputHandler::GetSingleton();
        CBindManager::AddBindManager(L"test", 0);
        mKeys = CBindManager::GetActualBindManager(0);
        int slot = 0;
        for (const char* action : ACTIONS) {
            mKeys->Add(action, slot, 0.f, false);
            mSlots[action] = slot++;
        }
        mPlayer = new CPlayer;
        CPlayerManager::GetSingleton()->RegisterPlayer(mPlayer, 0);
        mController = mPlayer->GetController();
    }

    // The state the action's slot has in this step; every other slot is up.
    void Step(std::map<std::string, int> states = {})
    {
        for (const auto& [action, slot] : mSlots)
            mKeys->GetKey(slot)->mState = CBindManager::KS_UP;
        for (const auto& [action, state] : states)
            mKeys->GetKey(mSlots.at(action))->mState = state;
        mHandler->FrameStarted(0.025f);
    }

    CInputHandler* mHandler = nullptr;
    CBindManager* mKeys = nullptr;
    std::map<std::string, int> mSlots;
    CPlayer* mPlayer = nullptr;
    CPlayerController* mController = nullptr;
};

constexpr int PRESSED = CBindManager::KS_PRESSED;
constexpr int HELD = CBindManager::KS_HELD;
constexpr int RELEASED = CBindManager::KS_RELEASED;

using InputHandlerConsoleTest = TestSupport::EngineTest;
using InputHandlerPauseTest = TestSupport::EngineTest;
using InputHandlerPlayersTest = TestSupport::EngineTest;

TEST_F(InputHandlerTest, MovementActionsSetTheControllersInput)
{
    const struct
    {
        std::map<std::string, int> mStates;
        unsigned mMoveFlags;
        int mTurn;
        float mAbsoluteX, mAbsoluteY;
    } cases[] = {
        {{{"MoveUp", PRESSED}}, CPlayerController::MOVE_FORWARD, 0, 0.f, 0.f},
        {{{"MoveDown", HELD}}, CPlayerController::MOVE_BACKWARD, 0, 0.f, 0.f},
        // Both walking keys stop walking.
        {{{"MoveUp", HELD}, {"MoveDown", HELD}}, 0, 0, 0.f, 0.f},
        // A key just released is not down.
        {{{"MoveUp", RELEASED}}, 0, 0, 0.f, 0.f},
        {{{"MoveRight", HELD}, {"TurnLeft", HELD}},
         CPlayerController::STRAFE_RIGHT,
         CPlayerController::TURN_LEFT,
         0.f,
         0.f},
        {{{"MoveLeft", PRESSED}, {"TurnRight", HELD}},
         CPlayerController::STRAFE_LEFT,
         CPlayerController::TURN_RIGHT,
         0.f,
         0.f},
        {{{"MoveUpAbs", HELD}, {"MoveRightAbs", HELD}}, 0, 0, 1.f, -1.f},
        {{{"MoveDownAbs", PRESSED}, {"MoveLeftAbs", HELD}}, 0, 0, -1.f, 1.f},
    };
    for (const auto& c : cases) {
        mPlayer->SetVelocity(Vector2<float>(1.f, 1.f));
        Step(c.mStates);
        EXPECT_EQ(mController->GetMoveFlags(), c.mMoveFlags);
        EXPECT_EQ(mController->GetTurnDirection(), c.mTurn);
        EXPECT_FLOAT_EQ(mController->GetAbsoluteDirection().x, c.mAbsoluteX);
        EXPECT_FLOAT_EQ(mController->GetAbsoluteDirection().y, c.mAbsoluteY);
        EXPECT_EQ(mController->MovesAbsolute(), c.mAbsoluteX != 0.f || c.mAbsoluteY != 0.f);
        EXPECT_EQ(mPlayer->GetVelocity(), Vector2<float>(0.f, 0.f));
    }
}

TEST_F(InputHandlerTest, AbilityKeysReachTheControllerWithTheirKindAndIndex)
{
    const struct
    {
        const char* mAction;
        KeyActionTypes::e mKind;
        int mIndex;
    } cases[] = {
        {"QuickAttack", KeyActionTypes::Sequence, 0},
        {"Slot-0", KeyActionTypes::Slot, 0},
        {"Slot-2", KeyActionTypes::Slot, 2},
        {"AbiX-1", KeyActionTypes::SeparateAbility, 1},
        {"AbiX-3", KeyActionTypes::SeparateAbility, 3},
        {"Abi-2", KeyActionTypes::Sequence, 2},
        {"Abi-3", KeyActionTypes::Sequence, 3},
    };
    for (const auto& c : cases) {
        mController->ClearSequence();
        Step({{c.mAction, PRESSED}});
        EXPECT_EQ(mController->GetSequence(), std::vector<int>{c.mIndex}) << c.mAction;
        EXPECT_EQ(mController->GetKeyType(), c.mKind) << c.mAction;
    }
    // Both in one step: two keys 0 of kind 3, in table order.
    mController->ClearSequence();
    Step({{"Abi-0", PRESSED}, {"QuickAttack", PRESSED}});
    EXPECT_EQ(mController->GetSequence(), (std::vector<int>{0, 0}));

    // One key bound to the separate key and the sequence key of the same letter is pressed once, as the first.
    mKeys->Add("Abi-1", mSlots.at("AbiX-1"), 0.f, false);
    mController->ClearSequence();
    Step({{"AbiX-1", PRESSED}});
    EXPECT_EQ(mController->GetSequence(), std::vector<int>{1});
    EXPECT_EQ(mController->GetKeyType(), KeyActionTypes::SeparateAbility);
}

// The handler is made before the key maps (by the options, as here), yet the loop steps the key maps first: a key
// pressed between two steps reaches the controller in the very next step, not one step late.
TEST_F(InputHandlerTest, KeyMapsStepBeforeTheHandler)
{
    std::vector<IFrameListener*> order;
    for (IFrameListener* listener : TestSupport::HeadlessEngine().GetFrameListeners())
        order.push_back(listener);
    const auto at = [&](IFrameListener* listener) { return std::find(order.begin(), order.end(), listener); };
    ASSERT_NE(at(mKeys), order.end());
    ASSERT_NE(at(mHandler), order.end());
    EXPECT_LT(at(mKeys), at(mHandler));

    Platform::KeyEvent key;
    key.Code = mSlots.at("Abi-2");
    mKeys->KeyPressed(key);
    TestSupport::HeadlessEngine().Step(TestSupport::STEP);
    EXPECT_EQ(mController->GetSequence(), std::vector<int>{2});
    mKeys->KeyReleased(key);
    TestSupport::HeadlessEngine().Step(TestSupport::STEP);
    EXPECT_EQ(mController->GetSequence(), std::vector<int>{2});
}

TEST_F(InputHandlerTest, HeldKeysAreSentOnlyWhileTheControllerAllowsHolding)
{
    // Not allowed: ten steps of one key down give one fresh key.
    Step({{"Abi-1", PRESSED}});
    for (int i = 0; i < 9; ++i)
        Step({{"Abi-1", HELD}});
    EXPECT_EQ(mController->GetSequence(), std::vector<int>{1});

    // Allowed (a channelled ability held on key 1): the first step sends the key fresh, the nine others as held.
    CAbility channel;
    mController->ClearSequence();
    mController->HoldChanneled(&channel, 1);
    int heldSteps = 0;
    for (int i = 0; i < 10; ++i) {
        mController->SetIdleTime(1.f);
        Step({{"Abi-1", i == 0 ? PRESSED : HELD}});
        heldSteps += mController->GetIdleTime() == 0.f ? 1 : 0;
    }
    EXPECT_EQ(heldSteps, 9);
    EXPECT_EQ(mController->GetFocusAbility(), &channel);
}

TEST_F(InputHandlerTest, MouseLookTurnsThePlayerToFaceTheCursor)
{
    const Vector2<float> player(5.f, 5.f);
    const Vector2<float> corner(0.f, 0.f);
    const struct
    {
        Vector2<float> mCursor;
        float mAngle;
    } cases[] = {
        {{320.f, 100.f}, 0.f},      {{100.f, 320.f}, 90.003f}, {{320.f, 500.f}, 180.005f},
        {{500.f, 320.f}, -90.003f}, {{320.f, 320.f}, 90.003f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CInputHandler::MouseLookAngle(c.mCursor, 1.f, corner, player), c.mAngle, 0.01f)
            << c.mCursor.x << ", " << c.mCursor.y;
    // Zoom and the view's corner: the cursor at (100, 0) with zoom 2 from the corner (200, 320) is straight left.
    EXPECT_NEAR(CInputHandler::MouseLookAngle({100.f, 0.f}, 2.f, {200.f, 320.f}, player), 90.003f, 0.01f);

    // In play, the open caster's saved cursor stands for the cursor.
    mKeys->SetMouseLook(true);
    auto* caster = new CMouseCaster;
    mKeys->mMouseCaster = caster;
    caster->mState = CMouseCaster::STATE_CASTING;
    CCamera* camera = CCamera::GetSingleton();
    mPlayer->SetPosition(Vector2<float>(3.f, 2.f));
    const Vector2<float> playerPixels = mPlayer->GetPosition() * 64.f;
    const Vector2<float> below =
        (playerPixels + Vector2<float>(0.f, 100.f) - camera->GetViewTopLeft()) * camera->GetZoom();
    caster->mSavedCursor = sf::Vector2i(int(below.x), int(below.y));
    Step();
    EXPECT_TRUE(mController->IsMouseLook());
    EXPECT_NEAR(mController->GetTrueRot(), 180.005f, 0.5f);
}

TEST_F(InputHandlerTest, MouseCasterKeysAndTheSpecialAttack)
{
    auto* caster = new CMouseCaster;
    mKeys->mMouseCaster = caster;

    Step({{"SpecialAttack", PRESSED}});
    EXPECT_EQ(caster->GetState(), CMouseCaster::STATE_CASTING);

    // A newly hovered key counts once; staying on it sends nothing more while holding is not allowed.
    caster->mCurrentKey = 2;
    Step({{"SpecialAttack", HELD}});
    EXPECT_EQ(mController->GetSequence(), std::vector<int>{2});
    EXPECT_EQ(mController->GetKeyType(), KeyActionTypes::Sequence);
    caster->mPreviousKey = 2;
    Step({{"SpecialAttack", HELD}});
    EXPECT_EQ(mController->GetSequence(), std::vector<int>{2});

    // A performed ability lets the ring go.
    mController->NoteAbilityPerformed();
    Step({{"SpecialAttack", HELD}});
    EXPECT_EQ(caster->GetState(), CMouseCaster::STATE_FOCUSED);

    Step({{"SpecialAttack", RELEASED}});
    EXPECT_EQ(caster->GetState(), CMouseCaster::STATE_IDLE);
    EXPECT_EQ(caster->GetCurrentKey(), -1);
}

TEST_F(InputHandlerTest, WithoutACasterTheSpecialAttackIsIgnored)
{
    Step({{"SpecialAttack", PRESSED}});
    Step({{"SpecialAttack", RELEASED}});
    EXPECT_TRUE(mController->GetSequence().empty());
}

TEST_F(InputHandlerTest, SwitchControlsReachesPlayerZero)
{
    mHandler->SwitchControls();
    EXPECT_TRUE(mController->AreControlsSwitched());
    mHandler->SwitchControls();
    EXPECT_FALSE(mController->AreControlsSwitched());
}

// The engine alone, with no world installed: the handler finds no player to drive, though one stands in the world.
TEST_F(InputHandlerTest, WithoutAWorldNoPlayerIsDriven)
{
    IWorldView::Install(nullptr);
    mPlayer->SetVelocity(Vector2<float>(1.f, 0.f));
    Step({{"MoveUp", HELD}, {"Abi-0", PRESSED}});
    mHandler->SwitchControls();
    EXPECT_EQ(mPlayer->GetVelocity(), Vector2<float>(1.f, 0.f));
    EXPECT_EQ(mController->GetMoveFlags(), 0u);
    EXPECT_TRUE(mController->GetSequence().empty());
    EXPECT_FALSE(mController->AreControlsSwitched());
}

// Before anyone asks for the console: one that is shown.
class ShownConsole : public CConsole
{
public:
    ShownConsole() { mVisible = true; }
};

TEST_F(InputHandlerConsoleTest, VisibleConsoleStopsTheFirstPlayerAndReadsNothing)
{
    new ShownConsole;
    CBindManager::AddBindManager(L"first", 0);
    CBindManager::AddBindManager(L"second", 1);
    for (unsigned p = 0; p < 2; ++p) {
        CBindManager* keys = CBindManager::GetActualBindManager(p);
        keys->Add("MoveUp", 0, 0.f, false);
        keys->Add("Abi-0", 1, 0.f, false);
        keys->GetKey(0)->mState = CBindManager::KS_HELD;
        keys->GetKey(1)->mState = CBindManager::KS_PRESSED;
    }
    auto* first = new CPlayer;
    auto* second = new CPlayer;
    CPlayerManager::GetSingleton()->RegisterPlayer(second, 1);
    CPlayerManager::GetSingleton()->RegisterPlayer(first, 0);
    first->SetVelocity(Vector2<float>(1.f, 0.f));
    second->SetVelocity(Vector2<float>(1.f, 0.f));
    CInputHandler::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(first->GetVelocity(), Vector2<float>(0.f, 0.f));
    EXPECT_EQ(second->GetVelocity(), Vector2<float>(1.f, 0.f));
    EXPECT_EQ(first->GetController()->GetMoveFlags(), 0u);
    EXPECT_TRUE(first->GetController()->GetSequence().empty());
    EXPECT_TRUE(second->GetController()->GetSequence().empty());
}

TEST_F(InputHandlerPlayersTest, PlayersFoundByNumberUntilTheyGo)
{
    CPlayerManager* players = CPlayerManager::GetSingleton();
    auto first = std::make_unique<CPlayer>();
    auto second = std::make_unique<CPlayer>();
    players->RegisterPlayer(first.get(), 1);
    players->RegisterPlayer(second.get(), 1);
    // Registering under a taken number replaces the player.
    EXPECT_EQ(players->GetPlayerByNumber(1), second.get());
    EXPECT_EQ(first->mNumber, -1);
    EXPECT_EQ(players->GetPlayerCount(), 1u);
    second.reset();
    EXPECT_EQ(players->GetPlayerByNumber(1), nullptr);
    EXPECT_EQ(players->GetPlayerCount(), 0u);
    // Nothing to step for a player that has gone.
    CInputHandler::GetSingleton()->FrameStarted(0.025f);
}

TEST_F(InputHandlerPauseTest, NeverStepsDuringAPause)
{
    for (EPauseVariant variant : {PV_PAUSED, PV_CONSOLE, PV_INPUT_SUSPENDED, PV_PAUSE_MENU, PV_LOADING})
        EXPECT_FALSE(CInputHandler::GetSingleton()->FramesDuringPause(variant));
}

} // namespace
