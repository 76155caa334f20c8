#pragma once
// A player's character: an actor steered by its own player controller, which the player creates and owns. The
// player manager registers it under its player number; the camera follows the mean position of the registered
// players, and the input handler feeds each player's controller. Experience, levels, ability trees and death come
// with the world model.

#include "Logic/CActor.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CAbilityTree;
class CPinnedAbilityBatch;
class CPlayerController;
struct SAbilityNode;

class CPlayer : public CActor
{
public:
    explicit CPlayer(const std::wstring& id = L"");
    // Tells its subscribers it goes, so that the player manager drops it and nobody finds it afterwards; a player
    // that died switches the game to "death".
    ~CPlayer() override;

    // Who lists players (the player manager) subscribes when it is made and is told as each player goes, so that a
    // player never asks who lists it. A subscriber that goes first unsubscribes with the number it was given.
    static std::size_t SubscribeGone(std::function<void(CPlayer*)> subscriber);
    static void UnsubscribeGone(std::size_t subscription);

    // Rebuilds the controller's key sequences when the abilities changed, runs the controller, then the actor;
    // in god mode hit points and mana then come back.
    void Update(float dt) override;

    CPlayerController* GetController();

    // Adds experience (NaN counts as none; the total stays within 0 and the experience no level asks for) and
    // levels up while the total exceeds what the next level of the level table requires. With ignoreSkillPoints
    // the levels come without messages and points, with silent without the level-up sound.
    void XPGained(float xp, bool ignoreSkillPoints, bool silent);
    // One level up: base level + 1, base maxhp + 5; the message with the new level and the level's skill points
    // unless ignoreSkillPoints; the "level-up" sound unless silent.
    void NextLevel(bool ignoreSkillPoints, bool silent);
    float GetXP() const { return mXP; }
    int GetLevel() const;
    // The experience total the next level asks for, and the one the current level asked for.
    float XPRequired() const;
    float XPPreviouslyRequired() const;

    // God mode: no death, and 20 hit points and 20 mana back every second.
    void SetGodMode(bool god) { mGodMode = god; }
    bool IsGodMode() const { return mGodMode; }
    // Nothing in god mode. Otherwise the actor's death, then a thumbnail and the automatic save, and god mode for
    // every player so that nobody else dies while the game ends.
    void Kill() override;
    bool IsDead() const { return mDead; }

    int mSkillPoints = 0;

    // Why a level of a tree node can or cannot be bought (CanBuyAbilityLevel, TryBuyAbilityLevel).
    enum EBuyResult
    {
        BUY_OK = 0,
        BUY_NO_SKILL_POINTS = 1,
        BUY_LEVEL_TOO_LOW = 2,
        BUY_MAX_LEVEL = 3,
        BUY_PREREQUISITE = 4,
        BUY_NOT_FOR_SALE = 5,
    };

    // Binds the template's trees and their codes once (both given, of equal length, nothing bound before; else
    // the program stops). Outside the special game mode every node's start levels are granted for free; then the
    // pinned batch is built.
    void BindAbilityTrees(const std::vector<CAbilityTree*>* trees, const std::vector<std::string>* codes);
    // The index of the tree with that code, -1 when none.
    int FindAbilityTree(const std::string& code) const;
    // The index of the node with that code in the tree, -1 when none or for a tree outside the list.
    int FindAbilityInTree(int tree, const std::string& code) const;
    // One level more of the node: the owned instance made from it rises, or the node's ability is added at level
    // 1 (and made the active one of a shared key sequence). Indices outside the trees change nothing.
    void AdvanceAbilityLevel(int tree, int node);
    void AddAbilityFromTree(const SAbilityNode* node);
    // For a shared-trigger node: of the owned abilities with the node's key sequence, only the one made from this
    // node stays enabled. Anything else changes nothing.
    void EnableTriggerInAbility(int tree, int node);
    // Whether every (node, level) pair of the same tree is owned at least at that level.
    bool CheckPreqs(int tree, const std::vector<std::pair<int, int>>& reqs) const;
    // An EBuyResult: the first reason that fails, in the order max level, not for sale, skill points, player
    // level, prerequisites. A node outside the trees, or whose ability did not load, is not for sale.
    int CanBuyAbilityLevel(int tree, int node) const;
    // Spends a skill point and raises the level when CanBuyAbilityLevel allows; its answer in every case.
    int TryBuyAbilityLevel(int tree, int node);
    // " (" + the unmet prerequisites as "name [level]" joined by ", " + ")".
    std::wstring GetUnboughtPrequisitivesString(int tree, int node) const;
    // The index of the first owned instance made from the node, -1 when none.
    int FindOwnedInstance(const SAbilityNode* node) const;
    // The node of a bound tree, or null for indices outside them.
    const SAbilityNode* GetTreeNode(int tree, int node) const;

    CPinnedAbilityBatch* GetPinnedAbilityBatch() override { return mPinnedAbilities.get(); }

    // The player's ability trees and the code of each, parallel lists owned by the player template; bound once,
    // null before.
    const std::vector<CAbilityTree*>* mAbilityTrees = nullptr;
    const std::vector<std::string>* mAbiCodes = nullptr;

    // Written by the player manager: 0 or 1 while registered, -1 otherwise.
    int mNumber = -1;
    // The images of the heads-up display by slot, copied from the player's template.
    std::array<std::string, 19> mHudImages;

private:
    bool IsPlayer() const override { return true; }

    std::unique_ptr<CPinnedAbilityBatch> mPinnedAbilities;
    float mXP = 0.f;
    bool mGodMode = false;
    bool mDead = false;
};
