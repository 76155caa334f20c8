#pragma once
// What the in-game screens read of the world and ask of the game, as plain records and hooks. The screens live
// in the engine and cannot see players, bosses, maps, quests or the game object; the game sets these hooks once
// at start-up (main.cpp), and tests set fakes. An unset hook reads as "nothing there": no player, no boss, no
// map, no flag defined, no quest item held; an unset action does nothing.

#include "Utils/Vector2.h"

#include <array>
#include <string>
#include <vector>

class CAbility;
class IFrameListener;
class IKeyListener;

namespace GUI {

// One player as the HUD shows it.
struct SHudPlayerState
{
    static constexpr unsigned IMAGE_COUNT = 19;

    float mHP = 0.f;
    float mMaxHP = 0.f;
    float mMana = 0.f;
    float mMaxMana = 0.f;
    float mXP = 0.f;
    // The experience the current level asked for and the one the next level asks for.
    float mXPPreviouslyRequired = 0.f;
    float mXPRequired = 0.f;
    int mSkillPoints = 0;
    int mLevel = 0;
    // The ability keys being typed (0 to 3), the last sequence performed, the time since the last key.
    std::vector<int> mSequence;
    std::vector<int> mLastSequence;
    float mIdleTime = 0.f;
    // The ability performer: 0 idle, 1 casting, 2 delaying, 3 readying.
    int mPerformerState = 0;
    // The controller's last perform result: 1 when the ability needed more mana than there was.
    int mLastResult = 0;
    // circle1, bg, avatar0..4, circle2, circle3, hp, mana, mana-flared, xp, fg, fg-flared, seq-q..seq-r.
    std::array<std::string, IMAGE_COUNT> mImages;
};

// The enemy of the running boss fight.
struct SBossState
{
    // Tells one boss from the next; never dereferenced.
    const void* mIdentity = nullptr;
    std::wstring mId;
    float mHP = 0.f;
    float mMaxHP = 0.f;
};

// One node of an open dialog. Node 0 is the start node; children index into the dialog's node list.
struct SDialogNodeView
{
    // "npc", "player", "option", or anything else for a silent node.
    std::string mType;
    std::wstring mUniqueId;
    std::wstring mRequiredFlag;
    std::wstring mForbiddenFlag;
    std::wstring mItemId;
    std::wstring mItemName;
    std::wstring mText;
    std::vector<std::string> mParameters;
    std::vector<unsigned> mChildren;
};

// A dialog graph as the dialog display walks it; the game fills it from the character's dialog files when the
// dialog opens and hears when it closes, through mSource.
struct SDialogView
{
    std::vector<SDialogNodeView> mNodes;
    // The graph this view was read from; handed back to msDialogClosed, never dereferenced here.
    void* mSource = nullptr;
};

// One ability a player owns, as the control help lists it.
struct SHelpAbility
{
    std::wstring mName;
    // The key sequence over the letters a to d ("ab": ability key 0, then 1).
    std::string mTrigger;
    // Passive abilities (and those made for others) are never typed.
    bool mPassive = false;
};

// What the control help shows of a player's abilities.
struct SHelpAbilities
{
    static constexpr unsigned SLOTS = 3;
    // The owned abilities, in the player's order.
    std::vector<SHelpAbility> mOwned;
    // The names of the abilities on the ability-bar slots; empty for an empty slot.
    std::array<std::wstring, SLOTS> mSlots;
};

// An ability as the abilities screens show it.
struct SAbilityView
{
    std::wstring mName;
    std::wstring mDescription;
    // The key sequence over the letters a to d ("ab": ability key 0, then 1).
    std::string mTrigger;
    std::string mIcon;
    std::string mUnavailableIcon;
    // 0 none, 1 melee, 2 bullet, 3 self, 4 passive, 5 export.
    int mClass = 0;
};

// One node of a player's ability tree.
struct SAbilityNodeView
{
    // The node's ability: an identity for the slots, never dereferenced by the screens; null when it did not load.
    CAbility* mAbility = nullptr;
    SAbilityView mView;
    int mReqLevel = 0;
    // The nodes it needs (index into the tree's nodes) and the level each must have.
    std::vector<std::pair<int, int>> mReqs;
    // -1 when the file gives none.
    int mRow = -1;
};

// One of a player's bound ability trees.
struct SAbilityTreeView
{
    // The tree's index in the player's list of bound trees.
    int mIndex = -1;
    std::wstring mBackground;
    int mRowCount = 0;
    std::vector<SAbilityNodeView> mNodes;
};

struct SGameScreenHooks
{
    // Players, by number; false when there is none.
    static inline bool (*msReadPlayer)(unsigned player, SHudPlayerState& state) = nullptr;
    // Player 0's position in tiles.
    static inline bool (*msReadPlayer0Position)(Vector2<float>& tiles) = nullptr;
    // A player's abilities for the control help; false when there is no such player.
    static inline bool (*msReadAbilities)(unsigned player, SHelpAbilities& abilities) = nullptr;
    // The abilities screens. A player's bound tree by its code; false without the player or the tree.
    static inline bool (*msReadAbilityTree)(unsigned player, const std::string& code, SAbilityTreeView& tree) = nullptr;
    // The player's answers about a node of tree index `tree`: whether a level can be bought (0 yes, 1 no skill
    // points, 2 player level too low, 3 maximum level, 4 prerequisites not met, 5 not for sale; -1 without the
    // player), buying one, and the prerequisites still missing.
    static inline int (*msCanBuyAbilityLevel)(unsigned player, int tree, int node) = nullptr;
    static inline int (*msTryBuyAbilityLevel)(unsigned player, int tree, int node) = nullptr;
    static inline std::wstring (*msUnboughtPrerequisites)(unsigned player, int tree, int node) = nullptr;
    // The level of the first owned ability instance that came from the node; -1 when none is owned.
    static inline int (*msOwnedNodeLevel)(unsigned player, int tree, int node) = nullptr;
    // The number of registered players.
    static inline unsigned (*msPlayerCount)() = nullptr;
    // Writes a player's slot table: each slot gets the index of the first owned instance of its ability, -1
    // for an empty slot or an ability the player does not own; false without the player.
    static inline bool (*msSetSlotAbilities)(unsigned player, const std::array<CAbility*, 3>& slots) = nullptr;
    // What an ability shows (for a slot's icon); false for null.
    static inline bool (*msReadAbility)(const CAbility* ability, SAbilityView& view) = nullptr;
    // The boss of the running fight; false when none runs.
    static inline bool (*msReadBoss)(SBossState& boss) = nullptr;
    // The current map (an identity, never dereferenced; null without a map) and its exit in tiles.
    static inline const void* (*msReadMap)(Vector2<float>& exitTiles) = nullptr;
    // The camera centre in world pixels.
    static inline Vector2<float> (*msReadCamera)() = nullptr;

    // Registers a screen that runs every step and hears keys (the cutscene player, the dialog display).
    static inline void (*msAddListeners)(IFrameListener* frames, IKeyListener* keys) = nullptr;
    // The game's input-suspended flag.
    static inline void (*msSetInputSuspended)(bool suspended) = nullptr;
    // A cutscene ended (played out, skipped or stopped): the view goes back to the players.
    static inline void (*msCutsceneEnded)() = nullptr;
    // A sound of the resource registry, played at the world's origin.
    static inline void (*msPlaySound)(const std::string& name) = nullptr;

    // Quests and quest items, for dialogs.
    static inline bool (*msFlagDefined)(const std::wstring& flag) = nullptr;
    static inline bool (*msHasItem)(const std::wstring& id) = nullptr;
    static inline void (*msGiveItem)(const std::wstring& id, const std::wstring& name) = nullptr;
    static inline void (*msTakeItem)(const std::wstring& id) = nullptr;
    static inline void (*msStatementShown)(const std::wstring& uniqueId) = nullptr;
    static inline void (*msDialogClosed)(void* source) = nullptr;
};

} // namespace GUI
