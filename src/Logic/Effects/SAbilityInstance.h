#pragma once
// One ability an actor owns: its level, whether it is bound to ability keys, the ability and the ability-tree
// node it came from. An actor's instances form a vector indexed by ability slot; the player controller builds its
// key-sequence trie from the enabled ones.

class CAbility;
struct SAbilityNode;

struct SAbilityInstance
{
    int mLevel = 0;
    // Only enabled instances get key sequences.
    bool mTriggerEnabled = true;
    // May be null.
    CAbility* mAbility = nullptr;
    // Null for abilities given by an object template.
    const SAbilityNode* mNode = nullptr;
};
