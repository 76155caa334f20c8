#pragma once
// Base of the object templates: the XML files under "data/physicals", "data/player" and "data/items" from which
// world objects are created. The resource registry picks the kind from the root's "type" (the world registers one
// kind a type, Logic/WorldResourceKinds.cpp), builds it empty and loads it; the registry owns it and map
// loading, lairs, the drop manager and the console reach it through CResourceManager::GetPhysicalTemplate. A
// template must outlive the objects made from it.
//
// Create makes one object, drawing one fraction t in [0, 1) per object and blending every range of the template
// with it: (1 - t) × minimum + t × maximum. For objects placed on a map, ReadParam reads the placement's
// parameters (CTemplateParam), Parametrise applies them to each object created from it and SerializeParam writes
// them back into the map file. The base part knows the scale, radius and shadow-offset ranges, the colour, the
// genre and the parameter "perm-effect".

#include "ResourceManager/IResource.h"
#include "Utils/CXml.h"

#include <memory>
#include <ostream>
#include <string>

class CDisplayable;
class CPhysical;
class CTemplateParam;

class CPhysicalTemplate : public IResource
{
public:
    // What "shadow-offset" is without its element.
    static constexpr float DEFAULT_SHADOW_OFFSET = 0.05f;

    // Opens the file named by "name" with the root element "root" and reads it with Load(CXml&); a document
    // handed over with AdoptDocument is read instead of the file.
    bool Load(std::map<std::string, std::string>& params) override;
    // The factory has read the file to learn its kind: the next Load reads that document, not the file again.
    void AdoptDocument(std::unique_ptr<CXml> xml) override { mAdopted = std::move(xml); }

    // The kind's reading of the file; true when the template was read. The base part reads the common elements
    // and never fails.
    virtual bool Load(CXml& xml);

    // A new object of the kind, or null; an empty id makes an anonymous object.
    virtual CPhysical* Create(std::wstring id);
    // Shows the template in the editor's palette.
    virtual void PrepareEditorPreviewer(CDisplayable*) {}
    // Gives the kind the one picture it shows; only walls have a list of pictures to replace, the other kinds
    // ignore it. The editor lends invisible walls a picture for the preview this way.
    virtual void SetImageFilename(const std::string&) {}
    // Whether objects of the kind belong to the map itself (made again when a map is entered without a respawn).
    virtual bool CoreMapObject() const { return false; }
    // Whether the kind makes actors (the actor templates and those built on them): what a summoner may summon.
    virtual bool MakesActors() const { return false; }

    // Reads the placement's parameters from its "obj" element into record (a new one when null) and returns it.
    virtual CTemplateParam* ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record);
    // Applies the placement's parameters to an object made from it; nothing for a null record.
    virtual void Parametrise(CPhysical* object, CTemplateParam* record);
    // Writes the placement's parameters inside its "obj" element.
    virtual void SerializeParam(std::ostream& out, CTemplateParam* record, int indent);

    // One fraction in [0, 1) for a new object, from the world's generator.
    static float DrawFraction();
    static float Lerp(float min, float max, float t) { return (1.f - t) * min + t * max; }
    // A "min"/"max" pair of the child (or of the root when it has no such child); a pair whose maximum is below
    // its minimum is kept as written, a value that is not a finite number is the default, with a warning.
    void ReadRange(CXml& xml, const std::string& child, float def, float& min, float& max) const;

    // The path the template was loaded from, as given in "name": its identity in maps, saves and the bestiary.
    std::string mFileName;
    float mScaleMin = 0.f, mScaleMax = 0.f;
    float mRadiusMin = 0.f, mRadiusMax = 0.f;
    float mShadowOffsetMin = DEFAULT_SHADOW_OFFSET, mShadowOffsetMax = DEFAULT_SHADOW_OFFSET;
    // r, g, b, a from 0 to 1; only the kinds with a "color" element read it.
    float mColor[4] = {1.f, 1.f, 1.f, 1.f};
    std::wstring mGenre;

private:
    std::unique_ptr<CXml> mAdopted;
};
