#pragma once
// The template of bullets ("type" "bullet"): the look and the size range of a projectile. Create makes an
// anonymous bullet of one blended size, showing one of the template's images (none: the bullet is not drawn) and
// its animation; the bullet emitter that fires it gives it its flight, its effects and its damage. The damage range
// and the effect names of the file are kept for tools and nothing else. Created by the registry's template factory,
// which owns it.

#include "Logic/CPhysicalTemplate.h"
#include "Logic/Factory/SLazyAnimation.h"

#include <string>
#include <vector>

class CBulletTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CBulletTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    // Always anonymous, whatever the id.
    CPhysical* Create(std::wstring id) override;

    float mDamageMin = 0.f, mDamageMax = 0.f;
    // Looked up when the first bullet is made.
    SLazyAnimation mAnimation;
    std::vector<std::string> mImages;
    std::vector<std::string> mEffects;
    std::vector<std::string> mDestroyEffects;
};
