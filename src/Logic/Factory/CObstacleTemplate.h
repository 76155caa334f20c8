#pragma once
// The template of obstacles, created by the registry's template factory for the "type" "obstacle"; the registry owns
// it.

#include "Logic/Factory/CPhysicalTemplate.h"

class CObstacleTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CObstacleTemplate"; }
    void Drop() override { delete this; }
};
