/*
 * Keeps hit points, mana and the base and current aspect values of one owner, or of a bare record
 * without one. A base change either goes straight to the current value or, with an owner, asks the
 * owner to recalculate it. Storing a current value then updates what depends on it: the owner's
 * size, bounding circle and velocity, or the hit points and mana under a lowered maximum.
 */
#include "Logic/Stats/CStats.h"

#include "Logic/CPhysical.h"
#include "Rendering/CDisplayable.h"
#include "Utils/CXml.h"

#include <algorithm>
#include "Utils/Check.h"
#include <cmath>

namespace {

// Mass divides knock-back: it is never stored as 0 or less.
constexpr float MIN_MASS = 1e-7f;

} // namespace

void CStats::SetHP(float value)
{
    mHP = value;
    if (mHP > mCurrent[Aspects::maxhp]) {
        mHP = mCurrent[Aspects::maxhp];
        return;
    }
    // Only a value below 0 kills; exactly 0 is just stored. The 0 is in place before Kill runs, so
    // code called from there does not see a negative value.
    if (mHP < 0.f) {
        mHP = 0.f;
        if (mOwner)
            mOwner->Kill();
    }
}

bool CStats::TryDrainHealth(float amount)
{
    // The amount must be strictly less than what is left: with 10 hit points, 9 passes and 10 is
    // refused. Written as a negation, the test also refuses a NaN.
    if (!(amount < mHP))
        return false;
    SetHP(mHP - amount);
    return true;
}

void CStats::DrainMana(float amount)
{
    // Takes whatever is there: draining 50 from 30 leaves 0, where TryDrainMana would refuse and
    // take nothing.
    mMana = std::max(mMana - amount, 0.f);
}

bool CStats::TryDrainMana(float amount)
{
    if (!(amount < mMana))
        return false;
    mMana -= amount;
    return true;
}

void CStats::RestoreMana(float amount)
{
    mMana = std::min(mMana + amount, mCurrent[Aspects::maxmana]);
}

void CStats::SetCurrAspect(EAspect aspect, float value)
{
    mCurrent.Set(aspect, value);
    switch (aspect) {
    case Aspects::scale:
        if (mOwner) {
            if (CDisplayable* displayable = mOwner->GetDisplayable())
                displayable->SetScale(value);
            if (CDisplayable* shadow = mOwner->GetShadow())
                shadow->SetScale(value);
        }
        break;
    case Aspects::radius:
        if (mOwner)
            mOwner->SetBoundingCircle(value);
        break;
    case Aspects::mass:
        // Replaces the value stored above, so the change counter can move twice in one call.
        if (value <= 0.f)
            mCurrent.Set(aspect, MIN_MASS);
        break;
    case Aspects::speed:
        if (mOwner) {
            const Vector2<float> velocity = mOwner->GetVelocity();
            const float length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
            // Only slows the owner, keeping its direction: velocity (6, 8) has length 10, so a new
            // speed of 5 makes it (3, 4).
            if (length > value)
                mOwner->SetVelocity(velocity * (value / length));
        }
        break;
    case Aspects::maxhp:
        // Set directly, not through SetHP, so lowering the maximum never calls Kill; raising it
        // does not heal.
        if (mHP > value)
            mHP = value;
        break;
    case Aspects::maxmana:
        if (mMana > value)
            mMana = value;
        break;
    default:
        break;
    }
}

void CStats::SetBaseAspect(EAspect aspect, float value)
{
    mBase.Set(aspect, value);
    if (!mOwner)
        SetCurrAspect(aspect, value);
    else
        mOwner->RecalculateModifier(aspect);
}

void CStats::LerpContent(const CStats* min, const CStats* max, float f)
{
    // The templates hand both records and a fraction drawn from 0 to 1: anything else is a fault of the code.
    BRANNOC_CHECK(min != nullptr);
    BRANNOC_CHECK(max != nullptr);
    BRANNOC_CHECK(f <= 1.0f && f >= 0.0f);
    for (int i = 1; i < Aspects::aspectCount; ++i) {
        // Slot i belongs to bit i - 1: slot 3 is aspect value 4. Slot 0 means no aspect and is
        // skipped.
        const EAspect aspect = static_cast<EAspect>(1 << (i - 1));
        SetBaseAspect(aspect, (1.f - f) * min->mBase[aspect] + f * max->mBase[aspect]);
    }
    // Comes after the loop, because setting maxhp or maxmana there can cut the old amounts down.
    mHP = (1.f - f) * min->mHP + f * max->mHP;
    mMana = (1.f - f) * min->mMana + f * max->mMana;
}

void CStats::Load(CXml& xml, const std::string& attribute)
{
    for (int i = 1; i < Aspects::aspectCount; ++i) {
        const EAspect aspect = static_cast<EAspect>(1 << (i - 1));
        const std::wstring wide = Aspects::aspectNames[i];
        // Each wide character is cut to one char, so element names have to be plain ASCII.
        const std::string name(wide.begin(), wide.end());
        // A null node would read the root itself: an aspect without its element is 0.
        CXml::Node* node = xml.GetChild(nullptr, name);
        SetBaseAspect(aspect, node ? xml.GetFloat(node, attribute, 0.f) : 0.f);
    }
    // The maxima are known only after the loop, so hit points and mana are filled last.
    SetHP(mCurrent[Aspects::maxhp]);
    mMana = std::max(mCurrent[Aspects::maxmana], 0.f);
}
