#pragma once
// What a key map and the input handler drive of a mouse caster, the ring of key buttons shown around the cursor
// while the player holds "SpecialAttack". The ring is widgets of the GUI, which lies above the input: the GUI's
// CMouseCaster implements this, the control-scheme code and the key-binding screen make it and hand it to a key map
// (CBindManager::mMouseCaster), which owns it. The input handler opens, closes and focuses the ring and reads the
// hovered keys once per step of each player.

#include <SFML/System/Vector2.hpp>

class IMouseCaster
{
public:
    enum EState
    {
        STATE_CASTING = 0,
        STATE_FOCUSED = 1,
        STATE_IDLE = 2,
    };

    virtual ~IMouseCaster() = default;

    // Opens the ring around the cursor, remembering where the cursor was.
    virtual void Cast() = 0;
    // Closes the ring and forgets the hovered keys; the cursor goes back when the ring was open.
    virtual void Stop() = 0;
    // Closes the ring after an ability was performed, keeping the last hovered key.
    virtual void Focus() = 0;
    // Once per step of the key map that owns it: shows or hides the ring and reads the hovered key.
    virtual void Update() = 0;

    virtual int GetState() const = 0;
    // The index of the hovered key, or -1; and that of the step before.
    virtual int GetCurrentKey() const = 0;
    virtual int GetPreviousKey() const = 0;
    // Where the cursor was when the ring opened, in window pixels.
    virtual const sf::Vector2i& GetSavedCursor() const = 0;
};
