#pragma once
// Base of every resource the registry (System::Resource::CResourceManager) owns: images, atlases, fonts, sounds,
// music, object templates, abilities and maps. The registry builds a resource with its default constructor, sets
// its group id and calls Load once; it destroys it through Drop, since some kinds must run their own clean-up
// before they go. Effect handles share this interface without ever being held by the registry.

#include "Utils/CXml.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class IResource
{
public:
    virtual ~IResource() = default;

    // The kind's type name, e.g. "sf::Image" or "CEnemyTemplate"; the editor's palettes filter by it.
    virtual std::string GetType() = 0;

    // Reads the resource named by the "name" parameter; the kind's own keys ride in the same map. True when loaded.
    virtual bool Load(std::map<std::string, std::string>& params) = 0;

    // Hands over the resource's file, already read, before Load: a kind that reads that document keeps it instead of
    // reading the file again; the others let it go.
    virtual void AdoptDocument(std::unique_ptr<CXml> xml) { xml.reset(); }

    // Destroys the object; every kind deletes itself.
    virtual void Drop() = 0;

    // The group id of the load call; nothing reads it back.
    int64_t mGid = 0;

    // Only images record their name (their warnings print it).
    std::string mName;
};
