#pragma once
// What the in-game screens read of the world and ask of the game, as plain records and one interface. The screens
// live in the engine and cannot see players, bosses, maps, quests or the game object: the game implements
// IGameScreenWorld (src/GameScreenWorld.h) and the composition root installs it (GameServices::InstallInterfaces)
// before the screens are made; the HUDs, the compass, the boss bar, the ability bars and windows, the control help, the
// cutscene player and the dialog display ask it through Get(). Until something is installed, and in tests that make
// only the screens, Get() answers the null world below: no player, no boss, no map, no flag defined, no quest item
// held; an action does nothing. Tests install fakes derived from the null world.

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
    // The graph this view was read from; handed back to DialogClosed, never dereferenced here.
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
    // The names of the abilities on the ability-bar slots, as the screens' own bar holds them; empty for an empty
    // slot.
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

class IGameScreenWorld
{
public:
    virtual ~IGameScreenWorld() = default;

    // The installed world, or the null world while none is.
    static IGameScreenWorld& Get();
    // Installs the world the screens read from now on; null puts the null world back. The world must outlive its
    // installation.
    static void Install(IGameScreenWorld* world);

    // Players, by number; false when there is none.
    virtual bool ReadPlayer(unsigned player, SHudPlayerState& state) = 0;
    // Player 0's position in tiles.
    virtual bool ReadPlayer0Position(Vector2<float>& tiles) = 0;
    // A player's abilities for the control help; false when there is no such player.
    virtual bool ReadAbilities(unsigned player, SHelpAbilities& abilities) = 0;
    // The abilities screens. A player's bound tree by its code; false without the player or the tree.
    virtual bool ReadAbilityTree(unsigned player, const std::string& code, SAbilityTreeView& tree) = 0;
    // The player's answers about a node of tree index `tree`: whether a level can be bought (0 yes, 1 no skill
    // points, 2 player level too low, 3 maximum level, 4 prerequisites not met, 5 not for sale; -1 without the
    // player), buying one, and the prerequisites still missing.
    virtual int CanBuyAbilityLevel(unsigned player, int tree, int node) = 0;
    virtual int TryBuyAbilityLevel(unsigned player, int tree, int node) = 0;
    virtual std::wstring UnboughtPrerequisites(unsigned player, int tree, int node) = 0;
    // The level of the first owned ability instance that came from the node; -1 when none is owned.
    virtual int OwnedNodeLevel(unsigned player, int tree, int node) = 0;
    // The number of registered players.
    virtual unsigned PlayerCount() = 0;
    // Writes a player's slot table: each slot gets the index of the first owned instance of its ability, -1
    // for an empty slot or an ability the player does not own; false without the player.
    virtual bool SetSlotAbilities(unsigned player, const std::array<CAbility*, 3>& slots) = 0;
    // What an ability shows (for a slot's icon); false for null.
    virtual bool ReadAbility(const CAbility* ability, SAbilityView& view) = 0;
    // The boss of the running fight; false when none runs.
    virtual bool ReadBoss(SBossState& boss) = 0;
    // The current map (an identity, never dereferenced; null without a map) and its exit in tiles.
    virtual const void* ReadMap(Vector2<float>& exitTiles) = 0;
    // The camera centre in world pixels.
    virtual Vector2<float> ReadCamera() = 0;

    // Registers a screen that runs every step and hears keys (the cutscene player, the dialog display).
    virtual void AddListeners(IFrameListener* frames, IKeyListener* keys) = 0;
    // The game's input-suspended flag.
    virtual void SetInputSuspended(bool suspended) = 0;
    // A cutscene ended (played out, skipped or stopped): the view goes back to the players.
    virtual void CutsceneEnded() = 0;
    // A sound of the resource registry, played at the world's origin.
    virtual void PlaySound(const std::string& name) = 0;

    // Quests and quest items, for dialogs.
    virtual bool FlagDefined(const std::wstring& flag) = 0;
    virtual bool HasItem(const std::wstring& id) = 0;
    virtual void GiveItem(const std::wstring& id, const std::wstring& name) = 0;
    virtual void TakeItem(const std::wstring& id) = 0;
    virtual void StatementShown(const std::wstring& uniqueId) = 0;
    virtual void DialogClosed(void* source) = 0;

    // What the close buttons of the overlays do: an Escape key press to the game flow.
    virtual void ReturnToGame() = 0;
    // What the game-over window's exit button does: back to the main menu once the death has run its course.
    virtual void CheckRestart() = 0;
};

// The world of a game not yet running: nothing there, nothing happens. Fakes derive from it and answer only what
// their test asks.
class CNullGameScreenWorld : public IGameScreenWorld
{
public:
    bool ReadPlayer(unsigned, SHudPlayerState&) override { return false; }
    bool ReadPlayer0Position(Vector2<float>&) override { return false; }
    bool ReadAbilities(unsigned, SHelpAbilities&) override { return false; }
    bool ReadAbilityTree(unsigned, const std::string&, SAbilityTreeView&) override { return false; }
    int CanBuyAbilityLevel(unsigned, int, int) override { return -1; }
    int TryBuyAbilityLevel(unsigned, int, int) override { return -1; }
    std::wstring UnboughtPrerequisites(unsigned, int, int) override { return std::wstring(); }
    int OwnedNodeLevel(unsigned, int, int) override { return -1; }
    unsigned PlayerCount() override { return 0; }
    bool SetSlotAbilities(unsigned, const std::array<CAbility*, 3>&) override { return false; }
    bool ReadAbility(const CAbility*, SAbilityView&) override { return false; }
    bool ReadBoss(SBossState&) override { return false; }
    const void* ReadMap(Vector2<float>&) override { return nullptr; }
    Vector2<float> ReadCamera() override { return Vector2<float>{}; }
    void AddListeners(IFrameListener*, IKeyListener*) override {}
    void SetInputSuspended(bool) override {}
    void CutsceneEnded() override {}
    void PlaySound(const std::string&) override {}
    bool FlagDefined(const std::wstring&) override { return false; }
    bool HasItem(const std::wstring&) override { return false; }
    void GiveItem(const std::wstring&, const std::wstring&) override {}
    void TakeItem(const std::wstring&) override {}
    void StatementShown(const std::wstring&) override {}
    void DialogClosed(void*) override {}
    void ReturnToGame() override {}
    void CheckRestart() override {}
};

} // namespace GUI
