#pragma once
// The template of doors, created by the registry's template factory for the "type" "door"; the registry owns it.

#include "Logic/Factory/CPhysicalTemplate.h"

class CDoorTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CDoorTemplate"; }
    void Drop() override { delete this; }
};
