#pragma once
// What the map asks of the world that lives on it. The map lies below the world's rules: it reads and writes its
// file, files and queries the scene index and builds the collision grid, but the objects it places, the
// parameters, conditions and effects its file holds for them, and what a switch does to the players, the monsters
// and the bosses belong to the world (src/Logic). The world implements this interface (Logic/MapWorld.cpp) and the
// game's composition root installs it when the program starts (GameServices::InstallInterfaces), before any map is
// read, so the map names none of the world's classes: it passes their pointers on, declared only.
//
// Each call is made once per object, map, switch or editing step, never for each tile or scene entry.

#include "Utils/CXml.h"

#include <ostream>
#include <string>

class CCollisionMap;
class CCondition;
class CDynamicRegion;
class CEffectHandle;
class CPhysical;
class CPhysicalTemplate;
class CQuadTreeSceneManager;
class CTemplateParam;

namespace Map {

class CMapObjectDescriptor;
class CRegionDescriptor;

class IMapWorld
{
public:
    // The installed world; a map is never read before it is installed.
    static IMapWorld& Get() { return *msWorld; }
    // The world lives until the program ends.
    static void Install(IMapWorld* world) { msWorld = world; }

    // --- The scene and the switch
    // Whether the world is in a pass over its physicals, during which a switch must wait.
    virtual bool InPass() const = 0;
    // Deletes at once the physicals marked for deletion (the scene was just emptied).
    virtual void DeleteMarked() = 0;
    // Each map traces its own bosses: the old map's fight and traces end as it is left.
    virtual void ForgetBosses() = 0;
    // Blocks the grid's cells under the path-blocking physicals of the current map.
    virtual void BlockPaths(CCollisionMap& grid) = 0;
    // Files the players (who outlive maps) in a new map's scene index.
    virtual void FilePlayers(CQuadTreeSceneManager& scene) = 0;
    // Places the players on the named trigger region of the current map, facing its way.
    virtual void MovePlayersToRegion(const std::string& region) = 0;
    virtual int PlayerCount() const = 0;
    // Whether the map editor has the screen (it steers the view and keeps its own screen).
    virtual bool IsEditing() const = 0;
    // The compass forgets the old map's exit (and hides until it finds the new one's).
    virtual void ResetCompass() = 0;
    // The game's screen over a map just entered.
    virtual void ShowHud() = 0;

    // --- The objects a map places
    // The live object of a placement, through its template; null when the template makes none.
    virtual CPhysical* SpawnObject(const CMapObjectDescriptor& object) = 0;
    // Whether the template's objects are made even when a map is entered without its other objects.
    virtual bool IsCoreObject(const CPhysicalTemplate* kind) const = 0;
    // The file the template was read from, which the map file names.
    virtual const std::string& TemplateFile(const CPhysicalTemplate* kind) const = 0;
    // The parameters of a placement, read from its "obj" element by its template; written back the same way.
    virtual CTemplateParam* ReadObjectParams(CPhysicalTemplate* kind, CXml& xml, CXml::Node* element) = 0;
    virtual void WriteObjectParams(std::ostream& out, CPhysicalTemplate* kind, CTemplateParam* params, int indent) = 0;
    virtual void DropObjectParams(CTemplateParam* params) = 0;
    // Shows or hides the invisible walls of the current map (the editor shows them).
    virtual void ShowInvisibleWalls(bool show) = 0;

    // --- The regions of a map
    // The live trigger region of the descriptor, outlined when asked (the editor's new regions are).
    virtual CDynamicRegion* SpawnRegion(CRegionDescriptor& region, bool outlined) = 0;
    // The descriptor's last live region lets go of the condition, which is about to change or go.
    virtual void ReleaseCondition(CRegionDescriptor& region) = 0;
    // Every live region of the descriptor lets go of its condition and effect and is marked for deletion.
    virtual void RemoveLiveRegions(int descriptorId) = 0;
    virtual CCondition* ReadCondition(CXml& xml, CXml::Node* element) = 0;
    virtual void WriteCondition(std::ostream& out, CCondition* condition, int indent) = 0;
    virtual void DropCondition(CCondition* condition) = 0;
    virtual CEffectHandle* ReadEffect(CXml& xml, CXml::Node* element) = 0;
    // Writes the effect as the element it was read from, when only a console effect can be written back in full.
    virtual void WriteEffect(std::ostream& out, const char* element, CEffectHandle* effect, int indent) = 0;
    // Whether the effect is a console effect, the one kind WriteEffect writes back in full.
    virtual bool IsConsoleEffect(const CEffectHandle* effect) const = 0;
    virtual void DropEffect(CEffectHandle* effect) = 0;
    // Whether an effect element's "type" names an effect this game knows.
    virtual bool IsEffectType(const std::wstring& name) const = 0;

protected:
    ~IMapWorld() = default;

private:
    static inline IMapWorld* msWorld = nullptr;
};

} // namespace Map
