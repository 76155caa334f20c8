#pragma once
// The template of obstacles ("type" "obstacle"): crates, barrels and the like, which block the way and break.
// Statistics range from a minimum to a maximum record, blended with one fraction per obstacle together with its
// radius and scale, so the sturdiest crate is also the largest; a standing animation, a death animation played once
// when it breaks, and a colour. Obstacles are made only when a map spawns all its objects. Created by the
// registry's template factory, which owns it.

#include "Logic/CPhysicalTemplate.h"
#include "Logic/Factory/SLazyAnimation.h"
#include "Logic/Stats/CStats.h"

class CObstacleTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CObstacleTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    CPhysical* Create(std::wstring id) override;
    void PrepareEditorPreviewer(CDisplayable* preview) override;

    // Looked up when the first obstacle is made.
    SLazyAnimation mDefaultAnimation;
    SLazyAnimation mDeathAnimation;
    // No owner physical.
    CStats mMinStats;
    CStats mMaxStats;
};
