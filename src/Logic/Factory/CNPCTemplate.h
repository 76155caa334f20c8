#pragma once
// The template of non-player characters, created by the registry's template factory for the "type" "npc"; the registry
// owns it.

#include "Logic/Factory/CActorTemplate.h"

class CNPCTemplate : public CActorTemplate
{
public:
    std::string GetType() override { return "CNPCTemplate"; }
    void Drop() override { delete this; }
};
