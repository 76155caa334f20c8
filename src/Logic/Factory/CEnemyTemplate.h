#pragma once
// The template of monsters, created by the registry's template factory for the "type" "enemy"; the registry owns it.

#include "Logic/Factory/CActorTemplate.h"

class CEnemyTemplate : public CActorTemplate
{
public:
    std::string GetType() override { return "CEnemyTemplate"; }
    void Drop() override { delete this; }
};
