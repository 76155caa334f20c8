/*
 * Reads an ability's limits through one table and tests them against a caster and a player. Load
 * gives an absent or non-finite limit the value that switches its test off. UseAbility then checks
 * melee reach, distance, angle and hit points in that order and refuses at the first that fails.
 */
#include "Logic/Abilities/CAIAbilityHint.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CActor.h"
#include "Utils/AIGeometry.h"
#include "Utils/Maths.h"
#include "Utils/Check.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float NO_LIMIT = -1.f;
constexpr float NO_LOWER_BOUND = 1.f;
constexpr float NO_UPPER_BOUND = 0.f;
// The degrees of the angle test are those the game has always used: a player right behind is a hair past 180.
constexpr float HALF_TURN_RADIANS = 3.1415f;

struct SLimit
{
    const char* element;
    float CAIAbilityHint::*field;
    float absent;
    bool clamped;
};

const SLimit LIMITS[] = {
    {"player-distance", &CAIAbilityHint::mPlayerDistance, NO_LIMIT, false},
    {"player-angle", &CAIAbilityHint::mPlayerAngle, NO_LIMIT, false},
    {"hp-less", &CAIAbilityHint::mHpLess, NO_LOWER_BOUND, true},
    {"hp-more", &CAIAbilityHint::mHpMore, NO_UPPER_BOUND, true},
};

} // namespace

void CAIAbilityHint::Load(CXml& xml, CXml::Node* node)
{
    for (const SLimit& limit : LIMITS) {
        CXml::Node* child = xml.GetChild(node, limit.element);
        float value = child ? xml.GetFloat(child, "", 0.f) : limit.absent;
        // Must come before the clamp: std::clamp hands NaN back unchanged, and an infinite value
        // would turn into a real bound.
        if (!std::isfinite(value))
            value = limit.absent;
        if (limit.clamped)
            value = std::clamp(value, 0.f, 1.f);
        this->*limit.field = value;
    }
}

bool CAIAbilityHint::UseAbility(CActor* caster, CActor* player) const
{
    BRANNOC_CHECK(mAbility != nullptr);
    if (mAbility->GetClass() == CAbility::CLASS_MELEE) {
        CAbilityPerformer* performer = caster->GetAbilityPerformer();
        // The melee range is evaluated with the performer's context for this ability's slot.
        const int slot = performer->FindAbilityIndex(mAbility);
        if (!mAbility->InMeleeRange(caster, player, performer->GetContext(slot)))
            return false;
    }
    const Vector2f d = player->GetPosition() - caster->GetPosition();
    if (mPlayerDistance >= 0.f && AIGeometry::Length(d) > mPlayerDistance)
        return false;
    if (mPlayerAngle >= 0.f) {
        const Vector2f facing = AIGeometry::Unit(RotationToVector(float(caster->GetRotation())));
        const float cosine = std::clamp(AIGeometry::Dot(facing, AIGeometry::Unit(d)), -1.f, 1.f);
        // Dividing by 3.1415 gives about 180.005 for a player right behind, so a limit of exactly
        // 180 still refuses that player.
        const float angle = std::acos(cosine) * 180.f / HALF_TURN_RADIANS;
        if (angle > mPlayerAngle)
            return false;
    }
    if (mHpLess >= NO_LOWER_BOUND && mHpMore <= NO_UPPER_BOUND)
        return true;
    const float maxHp = caster->mStats.mBase[Aspects::maxhp];
    // A base maximum of 0 counts as no hit points left, which avoids the division.
    const float fraction = maxHp > 0.f ? caster->mStats.mHP / maxHp : 0.f;
    // Despite its name, mHpLess is the lower bound: with 0.2 here and mHpMore at 0.5, 30 of 100
    // hit points pass, 10 fail this test and 60 fail the next.
    if (mHpLess < NO_LOWER_BOUND && mHpLess > fraction)
        return false;
    if (mHpMore > NO_UPPER_BOUND && fraction > mHpMore)
        return false;
    return true;
}
