#pragma once
// The template of walls, created by the registry's template factory for the "type" "wall"; the registry owns it.

#include "Logic/Factory/CPhysicalTemplate.h"

class CWallTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CWallTemplate"; }
    void Drop() override { delete this; }
};
