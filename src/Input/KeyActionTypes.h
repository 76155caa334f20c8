#pragma once
// The kinds of ability key the input handler (and the mouse caster through it) hands to the player controller.
// Ability key indices 0 to 3 are the letters a to d of ability trigger texts.

namespace KeyActionTypes {

enum e
{
    // No key taken yet.
    None = 0,
    // "AbiX-0" to "AbiX-3": one key, one ability; a single key is never a quick slot.
    SeparateAbility = 1,
    // "Slot-0" to "Slot-2": fires a quick slot and replaces any pending sequence.
    Slot = 2,
    // "Abi-0" to "Abi-3", "QuickAttack" and the mouse caster's keys: builds sequences.
    Sequence = 3,
};

} // namespace KeyActionTypes
