#pragma once
// Base of the object templates: the XML files under "data/physicals", "data/player" and "data/items" from which
// world objects are created. The resource registry's template factory picks the kind from the root's "type",
// builds it empty and loads it; the registry owns it and map loading, the drop manager and the console reach it
// through CResourceManager::GetPhysicalTemplate. Until the kinds read their files, no template loads.

#include "ResourceManager/IResource.h"

class CXml;

class CPhysicalTemplate : public IResource
{
public:
    // Opens the file named by "name" with the root element "root" and reads it with Load(CXml&).
    bool Load(std::map<std::string, std::string>& params) override;

    // The kind's reading of the file; true when the template was read.
    virtual bool Load(CXml& xml);

    // The path the template was loaded from, as given in "name".
    std::string mFileName;
};
