#pragma once
// Common part of the templates of actors: enemies, non-player characters, players and lairs. Abstract; the
// registry owns the concrete kinds.

#include "Logic/Factory/CPhysicalTemplate.h"

class CActorTemplate : public CPhysicalTemplate
{
public:
    std::string GetType() override { return "CActorTemplate"; }
};
