#pragma once
// A wall piece: a still rectangle of the map that blocks movement and paths. Made anonymous by its template
// (CWallTemplate) when the map spawns its objects; the physical manager owns it. What walls do beyond standing
// comes with the map objects.

#include "Logic/CPhysical.h"

class CWall : public CPhysical
{
public:
    explicit CWall(const std::wstring& id = L"") : CPhysical(id) {}
};
