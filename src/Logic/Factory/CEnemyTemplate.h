#pragma once
// The template of monsters ("type" "enemy"): the actor part, the AI schemes of which each new enemy takes one at
// random, how near a player must come to wake it, and the name and description the bestiary shows. Created by the
// registry's template factory, which owns it; maps, lairs, the console and saved games create enemies through it.

#include "Logic/Factory/CActorTemplate.h"

class CEnemyTemplate : public CActorTemplate
{
public:
    std::string GetType() override { return "CEnemyTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    CPhysical* Create(std::wstring id) override;
    bool CoreMapObject() const override { return false; }

    std::vector<std::wstring> mAISchemes;
    // "notice" "radius": how near a player must come before a new enemy first notices one; 0 for any distance.
    float mNoticeRadius = 0.f;
    // "$" keys of the locale or UTF-8 texts.
    std::string mBestiaryName;
    std::string mBestiaryDesc;
};
