#pragma once
// The template of a player, created by the registry's template factory for the "type" "player"; the registry owns it.

#include "Logic/Factory/CActorTemplate.h"

class CPlayerTemplate : public CActorTemplate
{
public:
    std::string GetType() override { return "CPlayerTemplate"; }
    void Drop() override { delete this; }
};
