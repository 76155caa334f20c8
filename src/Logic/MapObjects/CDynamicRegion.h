#pragma once
// A trigger region: a named square of the map, made by the map's region descriptor each time the map becomes
// current, that can lead to another map (its target map and the entry region there), carries a condition and an
// effect run on entering, and gives players placed in it their facing. The physical manager owns it; the
// descriptor keeps the condition and the effect; conditions of the kind "region-triggered" hold it weakly.
//
// The collision pass calls Trigger for every player touching it, every step: while its condition holds, a map exit
// schedules the switch (the map manager makes it after the running pass, never under it), any other region
// performs its effect on enter where it lies, and either stays "triggered" for half a second. Monsters do nothing
// to it. The console can outline it ("show-region"), and the editor outlines
// the regions it places and the one its cursor points at; the outline is the square the players trigger it in.

#include "Logic/CPhysical.h"
#include "Logic/Conditions/IRegionTriggers.h"
#include "Utils/Memory/CSafePtrable.h"

#include <string>

class CCondition;
class CEffectHandle;
class CPlayer;

class CDynamicRegion : public CPhysical, public Memory::CSafePtrable<CDynamicRegion>
{
public:
    // How long one step's outline stays: about one step.
    static constexpr float OUTLINE_LIFETIME = 0.05f;
    // How long a region stays triggered after the last touch that counted.
    static constexpr float TRIGGER_TIME = 0.5f;

    explicit CDynamicRegion(const std::wstring& id = L"");
    // Lets go of its condition: unregistered and reset, not deleted.
    ~CDynamicRegion() override;

    // Outlines the region while asked to and runs the trigger timer down.
    void Update(float dt) override;
    // The outline alone, also while the world's logic is held (the map editor).
    void StepLooks(float dt) override;
    // A player touches the region; the player itself is not used.
    void Trigger(CPlayer* player);
    // Touched within the last half second, and its condition (when it has one) holds now.
    bool IsTriggered();
    float GetTriggerTimer() const { return mTriggerTimer; }

    const std::string& GetNextMap() const { return mNextMap; }
    const std::string& GetNextMapRegion() const { return mNextMapRegion; }
    void SetNextMap(const std::string& map, const std::string& region)
    {
        mNextMap = map;
        mNextMapRegion = region;
    }
    // Not owned: the region descriptor keeps them. Taking a condition registers it and clears what it remembered
    // (a "once" region fires again on a new visit to its map); the condition let go of is unregistered and reset.
    void SetCondition(CCondition* condition);
    CCondition* GetCondition() const { return mCondition; }
    CDynamicRegion* SetEffectOnEnter(CEffectHandle* effect)
    {
        mEffectOnEnter = effect;
        return this;
    }
    // Facing of players placed here, degrees.
    float mRotation = 0.f;
    // The id of the region descriptor that made it.
    int mDescriptorId = -1;
    // Outlined every step while set ("show-region", a region placed in the editor).
    bool mDrawDebug = false;
    // Outlined in the highlight's colour while set, whatever mDrawDebug says: what an erasing click in the editor
    // would take.
    bool mEditorHighlight = false;

private:
    std::string mNextMap;
    std::string mNextMapRegion;
    CCondition* mCondition = nullptr;
    CEffectHandle* mEffectOnEnter = nullptr;
    float mTriggerTimer = 0.f;
};

// What a condition on a region asks of the regions: whether the physical is a trigger region and triggered. The
// composition root installs one for the conditions (IRegionTriggers::Install).
class CTriggerRegions final : public IRegionTriggers
{
public:
    bool IsTriggered(CPhysical* physical) override;
};
