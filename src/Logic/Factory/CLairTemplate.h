#pragma once
// The template of lairs, the places monsters spawn from, created by the registry's template factory for the "type"
// "lair"; the registry owns it.

#include "Logic/Factory/CActorTemplate.h"

class CLairTemplate : public CActorTemplate
{
public:
    std::string GetType() override { return "CLairTemplate"; }
    void Drop() override { delete this; }
};
