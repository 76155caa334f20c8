#pragma once
// The template of hooks, invisible objects that carry a permanent effect, created by the registry's template factory
// for the "type" "hook"; the registry owns it.

#include "Logic/Factory/CPhysicalTemplate.h"

class CHookTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CHookTemplate"; }
    void Drop() override { delete this; }
};
