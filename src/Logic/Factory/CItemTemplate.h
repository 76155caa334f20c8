#pragma once
// The template of items, created by the registry's template factory for the "type" "item"; the registry owns it.

#include "Logic/Factory/CPhysicalTemplate.h"

class CItemTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CItemTemplate"; }
    void Drop() override { delete this; }
};
