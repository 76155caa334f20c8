#pragma once
// The statistics of an object a designer tunes: the base values of its aspects (set by templates, level-ups and
// console commands), the current values (base values after the running "modify" effects), and the live hit
// points and mana. Held by value in actors and obstacles, whose pictures, bounding circle and velocity follow the
// current scale, radius and speed; object templates hold two without owner, the minimum and the maximum, and
// blend them into each object they create. Plain record: callers read the fields directly.

#include "Logic/Stats/CAspectBatch.h"

#include <string>

class CPhysical;
class CXml;

class CStats
{
public:
    explicit CStats(CPhysical* owner = nullptr) : mOwner(owner) {}

    const CAspectBatch& GetCurrAspects() const { return mCurrent; }

    // Clamped to the current maxhp; below 0 (strictly) it becomes 0 and the owner is killed.
    void SetHP(float value);
    void DoDamage(float amount) { SetHP(mHP - amount); }
    // Only when the amount is strictly less than what is there.
    bool TryDrainHealth(float amount);
    void DrainMana(float amount);
    bool TryDrainMana(float amount);
    void RestoreMana(float amount);

    // Sets a current value with what follows from it (pictures, bounding circle, speed cap, hp and mana caps).
    void SetCurrAspect(EAspect aspect, float value);
    // Sets a base value; the current value follows, through the owner's running effects when it has any.
    void SetBaseAspect(EAspect aspect, float value);

    // This record's base values, hit points and mana: min's blended towards max by f (0 to 1).
    void LerpContent(const CStats* min, const CStats* max, float f);
    // The base values from the root's aspect elements, the attribute naming the record ("min" or "max"); hit
    // points and mana then fill up.
    void Load(CXml& xml, const std::string& attribute);

    // Not owned; null for a template's record.
    CPhysical* mOwner = nullptr;
    CAspectBatch mCurrent;
    CAspectBatch mBase;
    float mHP = 100.f;
    float mMana = 100.f;
};
