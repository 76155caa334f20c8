#pragma once
// A trigger region: a named square of the map, made by the map's region descriptor each time the map becomes
// current, that can lead to another map (its target map and the entry region there), carries a condition and an
// effect run on entering, and gives players placed in it their facing. The physical manager owns it; the
// descriptor keeps the condition and the effect. Entering and leaving come with the map objects; the console
// can outline it ("show-region").

#include "Logic/CPhysical.h"

#include <string>

class CCondition;
class CEffectHandle;

class CDynamicRegion : public CPhysical
{
public:
    // How long one step's outline stays: about one step.
    static constexpr float OUTLINE_LIFETIME = 0.05f;

    explicit CDynamicRegion(const std::wstring& id = L"");

    // Outlines the region while asked to ("show-region").
    void Update(float dt) override;

    const std::string& GetNextMap() const { return mNextMap; }
    const std::string& GetNextMapRegion() const { return mNextMapRegion; }
    void SetNextMap(const std::string& map, const std::string& region)
    {
        mNextMap = map;
        mNextMapRegion = region;
    }
    // Not owned: the region descriptor keeps them.
    void SetCondition(CCondition* condition) { mCondition = condition; }
    CCondition* GetCondition() const { return mCondition; }
    void SetEffectOnEnter(CEffectHandle* effect) { mEffectOnEnter = effect; }
    CEffectHandle* GetEffectOnEnter() const { return mEffectOnEnter; }
    // Facing of players placed here, degrees.
    float mRotation = 0.f;
    // The id of the region descriptor that made it.
    int mDescriptorId = -1;
    // Outlined every step while set ("show-region").
    bool mDrawDebug = false;

private:
    std::string mNextMap;
    std::string mNextMapRegion;
    CCondition* mCondition = nullptr;
    CEffectHandle* mEffectOnEnter = nullptr;
};
