#pragma once
// A destructible obstacle of the map (crates, barrels): it blocks movement, takes damage through its statistics
// and, once killed, plays its death animation once and is removed after it; bullets fly through it while it dies.
// Obstacles never move. Made by the obstacle template, which blends its statistics and gives the death animation;
// the physical manager owns it.

#include "Logic/CPhysical.h"
#include "Logic/Stats/CStats.h"

struct SAnimation;

class CObstacle : public CPhysical
{
public:
    explicit CObstacle(const std::wstring& id = L"");

    void Update(float dt) override;
    void Kill() override;
    CStats* GetStats() override { return &mStats; }

    bool IsDying() const { return mDying; }
    void SetDeathAnimation(SAnimation* animation) { mDeathAnimation = animation; }

private:
    bool mDying = false;
    float mDyingTime = 0.f;
    CStats mStats;
    SAnimation* mDeathAnimation = nullptr;
};
