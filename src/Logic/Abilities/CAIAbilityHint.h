#pragma once
// When a computer-controlled caster finds an ability worth using: the limits of an ability file's "ai-hint"
// element (greatest distance to the player, greatest angle off the caster's facing, the band of the caster's
// hit points). The ability that reads the element owns its hint; the AI controller asks it each time it considers
// the ability against a player.

#include "Utils/CXml.h"

class CAbility;
class CActor;

class CAIAbilityHint
{
public:
    explicit CAIAbilityHint(CAbility* ability) : mAbility(ability) {}

    // Reads the limits from the element's children; a missing child sets no limit.
    void Load(CXml& xml, CXml::Node* node);
    // Whether the caster should use the ability against the player now.
    bool UseAbility(CActor* caster, CActor* player) const;

    CAbility* mAbility;
    // Tiles; negative: no limit.
    float mPlayerDistance = 0.f;
    // Degrees; negative: no limit.
    float mPlayerAngle = 0.f;
    // Fractions of the base maximum hit points: not used below the lower bound (1: no bound) or above the upper
    // one (0: no bound).
    float mHpLess = 0.f;
    float mHpMore = 0.f;
};
