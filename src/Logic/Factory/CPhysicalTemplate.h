#pragma once
// Base of the object templates: the XML files under "data/physicals", "data/player" and "data/items" from which
// world objects are created. The resource registry's template factory picks the kind from the root's "type",
// builds it empty and loads it; the registry owns it and map loading, the drop manager and the console reach it
// through CResourceManager::GetPhysicalTemplate. Until the kinds read their files, no template loads.
//
// For objects placed on a map the template also reads the placement's own parameters from the map file
// (ReadParam), applies them to each object made from it (Parametrise) and writes them back (SerializeParam).

#include "ResourceManager/IResource.h"
#include "Utils/CXml.h"

#include <ostream>
#include <string>

class CPhysical;
class CTemplateParam;

class CPhysicalTemplate : public IResource
{
public:
    // Opens the file named by "name" with the root element "root" and reads it with Load(CXml&).
    bool Load(std::map<std::string, std::string>& params) override;

    // The kind's reading of the file; true when the template was read.
    virtual bool Load(CXml& xml);

    // A new object of the kind; null when the kind makes none.
    virtual CPhysical* Create(std::wstring id);
    // Whether objects of the kind belong to the map itself and are made even when a saved game re-creates the rest.
    virtual bool CoreMapObject() const { return false; }
    // Only walls show an image of their own choosing; the editor shows invisible walls with it.
    virtual void SetImageFilename(const std::string&) {}

    // Reads the placement's parameters from its "obj" element into record (a new one when null) and returns it.
    virtual CTemplateParam* ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record);
    // Applies the placement's parameters to an object just made from it; nothing for a null record.
    virtual void Parametrise(CPhysical* object, CTemplateParam* record);
    // Writes the parameters as the children of an "obj" element, each line indented by indent + 1 tabs.
    virtual void SerializeParam(std::ostream& out, CTemplateParam* record, int indent);

    // The path the template was loaded from, as given in "name".
    std::string mFileName;
};
