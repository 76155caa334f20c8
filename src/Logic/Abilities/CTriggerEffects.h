#pragma once
// The feedback a player gets while entering an ability key sequence: for a sequence of keys (indices 0 to 3,
// the letters a to d of trigger texts) a sound, a logical effect on the player and a readying animation. A trie
// over the four keys, made by the player template and shared by the players made from it; the player controller
// looks up every sequence entered so far. Read from a file whose root has the "type" "trigger-effects": each
// "sequence" child with its "trigger" attribute and optional "sound", "effect" and "anim" children. A trigger with
// a letter outside a to d is refused with a warning.

#include "Logic/Effects/CEffectHandle.h"

#include <memory>
#include <string>
#include <vector>

class CAnimSet;
class CEffectHandle;
struct SAnimation;

namespace System::Resource {
class CSound;
}

class CTriggerEffects
{
public:
    static constexpr int AbilityKeyCount = 4;

    struct STriggerEffect
    {
        System::Resource::CSound* mSound = nullptr;
        CEffectHandle* mEffect = nullptr;
        SAnimation* mAnimation = nullptr;
    };

    class CTriggerKeyMap
    {
    public:
        class Node
        {
        public:
            Node() = default;
            ~Node();
            Node(const Node&) = delete;
            Node& operator=(const Node&) = delete;

            // Follows (creating) one child per letter from the position on and copies the entry there.
            void Add(std::string& trigger, int position, STriggerEffect* entry);
            // Null as soon as a child is missing, else the entry of the node reached.
            STriggerEffect* Find(const std::vector<int>& keys, int position);

            Node* mChildren[AbilityKeyCount] = {};
            STriggerEffect mEntry;
        };

        Node mRoot;
    };

    CTriggerEffects() = default;
    // Reads the file; animation names are looked up in the given set, which may be null. A file that cannot be
    // read or has another type leaves the table empty, with a warning.
    CTriggerEffects(const std::string& path, CAnimSet* animations);
    CTriggerEffects(const CTriggerEffects&) = delete;
    CTriggerEffects& operator=(const CTriggerEffects&) = delete;

    // The entry of that sequence; null when no sequence begins with it. A trigger outside a to d is not entered.
    STriggerEffect* Find(const std::vector<int>& keys);
    // False, with a warning, for an empty trigger or one with a letter outside a to d.
    bool Add(std::string trigger, const STriggerEffect& entry);

    CTriggerKeyMap mKeyMap;

private:
    // The effects read from the file, whichever node took them (or none, for a refused trigger); freed with the
    // table.
    std::vector<std::unique_ptr<CEffectHandle>> mLoadedEffects;
};
