#pragma once
// A map: one level of square tiles with its objects, decorations and regions, read from an XML file under
// "data/maps". A resource owned by the registry (CResourceManager::GetMap); the map manager makes one current
// and drops the maps it keeps when it goes. Until map files are read, none loads.

#include "ResourceManager/IResource.h"

namespace Map {

class CMap : public IResource
{
public:
    std::string GetType() override { return "CMap"; }
    bool Load(std::map<std::string, std::string>&) override { return false; }
    void Drop() override { delete this; }
};

} // namespace Map
