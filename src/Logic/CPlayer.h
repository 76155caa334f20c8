#pragma once
// A player's character: an actor steered by its own player controller, which the player creates and owns. The
// player manager registers it under its player number; the camera follows the mean position of the registered
// players, and the input handler feeds each player's controller. Experience, levels, ability trees and death come
// with the world model.

#include "Logic/CActor.h"

#include <array>
#include <string>
#include <vector>

class CAbilityTree;
class CPlayerController;

class CPlayer : public CActor
{
public:
    CPlayer();
    // Leaves the player manager, so that nobody finds the player after it has gone; a player that died switches
    // the game to "death".
    ~CPlayer() override;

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

    float mXP = 0.f;
    bool mGodMode = false;
    bool mDead = false;
};
