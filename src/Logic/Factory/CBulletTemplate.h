#pragma once
// The template of bullets, created by the registry's template factory for the "type" "bullet"; the registry owns it.

#include "Logic/Factory/CPhysicalTemplate.h"

class CBulletTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CBulletTemplate"; }
    void Drop() override { delete this; }
};
