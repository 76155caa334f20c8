#pragma once
// Turns the players' bound actions into play. Once per logic step it asks each player's current key map
// (System::Input::CBindManager) for the state of every action and drives the player's input (IPlayerInput, the
// world's player controller, found through the engine's view of the world, Platform/IWorldView.h): walking, turning,
// strafing, movement in screen directions, facing the mouse cursor, ability keys of every kind and the radial mouse
// caster. It keeps no state of its own: that lives in the key maps, controllers and casters.
//
// A singleton created by the options or by CGame::Run, whichever comes first. A frame listener with the default
// pause policy, so it never steps during a pause; it also reads no actions while the console is visible.

#include "Input/KeyActionTypes.h"
#include "Platform/IFrameListener.h"
#include "Rendering/TileSize.h"
#include "Utils/CSingleton.h"
#include "Utils/Vector2.h"

class CInputHandler : public CSingleton<CInputHandler>, public IFrameListener
{
public:
    // One row of the ability-key table, sent in this order.
    struct SAbilityKey
    {
        const char* mAction;
        KeyActionTypes::e mKind;
        int mIndex;
    };
    static const SAbilityKey AbilityKeys[12];

    CInputHandler();
    ~CInputHandler() override;

    // The options loader calls this once it has made the handler; the key maps it reads are built by the control
    // schemes, so there is nothing to prepare here.
    void InitControlSets() {}

    // Reverses player 0's turning keys while walking backwards, or puts them back.
    void SwitchControls();

    void FrameStarted(float) override;

    // The facing (degrees, 0 up, counter-clockwise) that looks from the player (tiles) at the cursor (window
    // pixels), seen through the camera's zoom and view corner (world pixels).
    static float MouseLookAngle(const Vector2<float>& cursor, float zoom, const Vector2<float>& viewTopLeft,
                                const Vector2<float>& player);
};
