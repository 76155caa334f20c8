/*
 * Carries each player's key-map state into that player's controller once per step. FrameStarted
 * first halts the controller, then hands over movement, facing, ability keys and the mouse caster,
 * in that order. Movement and ability actions are read through Check() on the current key map, so
 * a change of control scheme takes effect at the next step. The caster comes last because its
 * hovered key is sent like an ability key before the ring is opened or closed.
 */
#include "Input/CInputHandler.h"

#include "Input/CBindManager.h"
#include "Input/IMouseCaster.h"
#include "Input/IPlayerInput.h"
#include "Platform/IConsoleOutput.h"
#include "Platform/IGameLoop.h"
#include "Platform/IWorldView.h"
#include "Rendering/CCamera.h"
#include "Utils/Maths.h"
#include "Platform/StepOrder.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <algorithm>
#include <cstdio>
#include <vector>

using System::Input::CBindManager;

// Row order decides which action wins a shared key: with "AbiX-0" and "Abi-0" on one slot, the
// SeparateAbility row comes first and the Sequence row is skipped. "QuickAttack" and "Abi-0" both
// send Sequence 0.
const CInputHandler::SAbilityKey CInputHandler::AbilityKeys[12] = {
    {"QuickAttack", KeyActionTypes::Sequence, 0},
    {"Slot-0", KeyActionTypes::Slot, 0},
    {"Slot-1", KeyActionTypes::Slot, 1},
    {"Slot-2", KeyActionTypes::Slot, 2},
    {"AbiX-0", KeyActionTypes::SeparateAbility, 0},
    {"AbiX-1", KeyActionTypes::SeparateAbility, 1},
    {"AbiX-2", KeyActionTypes::SeparateAbility, 2},
    {"AbiX-3", KeyActionTypes::SeparateAbility, 3},
    {"Abi-0", KeyActionTypes::Sequence, 0},
    {"Abi-1", KeyActionTypes::Sequence, 1},
    {"Abi-2", KeyActionTypes::Sequence, 2},
    {"Abi-3", KeyActionTypes::Sequence, 3},
};

namespace {

// Key state bits of a key map (CBindManager::EKeyState): just pressed, held, just released.
constexpr unsigned DOWN = CBindManager::KS_PRESSED | CBindManager::KS_HELD;
constexpr unsigned FRESH_ONLY = CBindManager::KS_PRESSED;

} // namespace

CInputHandler::CInputHandler()
{
    fprintf(stderr, "CInputHandler::CInputHandler()\n");
    // When StepOrder::ByRoot() is true the handler does not register itself, so FrameStarted must
    // then be called from elsewhere.
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Input);
}

CInputHandler::~CInputHandler()
{
    fprintf(stderr, "CInputHandler::~CInputHandler()\n");
}

void CInputHandler::SwitchControls()
{
    if (IPlayerInput* controller = IWorldView::Get().PlayerInput(0))
        controller->SwitchControls();
}

float CInputHandler::MouseLookAngle(const Vector2<float>& cursor, float zoom, const Vector2<float>& viewTopLeft,
                                    const Vector2<float>& player)
{
    // Dividing by the zoom turns window pixels into world pixels: cursor x 200 at zoom 2 with the
    // view's left edge at 100 gives world x 200.
    const Vector2<float> world = viewTopLeft + cursor / zoom;
    const Vector2<float> p = player * TILE_SIZE;
    // x runs from cursor to player but y from player to cursor; mirroring just one axis reverses
    // the sense in which the angle grows.
    return AngleBetween(Maths::VectorUp(), Vector2<float>(p.x - world.x, world.y - p.y));
}

void CInputHandler::FrameStarted(float)
{
    const IWorldView& world = IWorldView::Get();
    for (int i = 0; size_t(i) < world.PlayerCount(); ++i) {
        IPlayerInput* controller = world.PlayerInput(i);
        if (!controller)
            continue;
        // Must precede the console test, so that a player reached while the console is open does
        // not keep the last step's movement.
        controller->HaltForInput();
        if (IConsoleOutput::Get().GetVisible())
            return;
        CBindManager* keys = CBindManager::GetActualBindManager(unsigned(i));
        if (!keys)
            continue;
        // DOWN is 1 | 2 = 3, so a press waiting for its sync group (32 + 8) does not count yet,
        // while a waiting release (32 + 2) still counts as down.
        auto down = [keys](const char* action) { return (keys->Check(action) & DOWN) != 0; };

        controller->SetWalking(down("MoveUp"), down("MoveDown"));
        controller->SetTurning(down("TurnRight"), down("TurnLeft"));
        controller->SetStrafing(down("MoveRight"), down("MoveLeft"));
        controller->SetWalkingAbsolute(down("MoveUpAbs"), down("MoveRightAbs"), down("MoveDownAbs"),
                                       down("MoveLeftAbs"));
        controller->SetMouseLook(keys->GetMouseLook());

        // Fetched anew each step because the key-binding screen may delete and replace it; it may
        // also be null.
        IMouseCaster* caster = keys->mMouseCaster;
        if (keys->GetMouseLook()) {
            // While the ring is open the cursor is over its keys: the player keeps facing where it was.
            bool haveCursor = false;
            Vector2<float> cursor;
            if (caster && caster->GetState() == IMouseCaster::STATE_CASTING) {
                cursor = Vector2<float>(float(caster->GetSavedCursor().x), float(caster->GetSavedCursor().y));
                haveCursor = true;
            } else if (sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow()) {
                const sf::Vector2i live = sf::Mouse::getPosition(*window);
                cursor = Vector2<float>(float(live.x), float(live.y));
                haveCursor = true;
            }
            if (haveCursor) {
                CCamera* camera = CCamera::GetSingleton();
                const float target =
                    MouseLookAngle(cursor, camera->GetZoom(), camera->GetViewTopLeft(), controller->GetInputPosition());
                // TurnInputBy takes a difference: facing 30 and target 90 give a turn of 60.
                controller->TurnInputBy(target - controller->GetInputFacing());
            }
        }

        const unsigned mask = controller->AllowKeyHold() ? DOWN : FRESH_ONLY;
        // One key is one ability key, in table order, whatever actions share it (a key for each ability and the
        // sequence key of the same letter often do): pressed twice over, it would make a sequence of two.
        std::vector<int> used;
        for (const SAbilityKey& key : AbilityKeys) {
            const unsigned state = keys->Check(key.mAction) & mask;
            if (!state)
                continue;
            const auto bound = keys->mBinds.find(key.mAction);
            const int slot = bound == keys->mBinds.end() ? -1 : bound->second;
            if (slot >= 0 && std::find(used.begin(), used.end(), slot) != used.end())
                continue;
            used.push_back(slot);
            controller->AbiKeyPressed(key.mKind, key.mIndex, (state & CBindManager::KS_HELD) != 0);
        }

        if (caster) {
            const int hovered = caster->GetCurrentKey();
            const bool hold = controller->AllowKeyHold();
            // Without key hold, a hovered key is sent only in the step the hover changes; with it,
            // only from the second step on the same key. Moving from -1 to 2 therefore sends 2 at
            // once, or one step later as held.
            if (hovered >= 0 && (hovered == caster->GetPreviousKey()) == hold)
                controller->AbiKeyPressed(KeyActionTypes::Sequence, hovered, hold);
            // Read after the hovered key is sent, since Stop() forgets that key. A press or
            // release of this step takes precedence over Focus().
            const unsigned special = keys->Check("SpecialAttack");
            if (special & CBindManager::KS_PRESSED)
                caster->Cast();
            else if (special & CBindManager::KS_RELEASED)
                caster->Stop();
            else if (controller->WasAbilityPerformed())
                caster->Focus();
        }
    }
}
