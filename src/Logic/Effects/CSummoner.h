#pragma once
// Summons the actors of a "summon" effect around the actor the effect runs on: it looks for free spots on a square
// grid of cells, one template radius wide, that grows ring by ring up to 4 tiles from the summoning actor, scatters
// the new actors at random over the free cells and registers them with the summoning actor's summon container,
// which first removes what this summoner summoned there before. Created by the effect compiler, which defers its
// load until the enclosing effect is compiled; read-only afterwards.

#include "Logic/Effects/CComputedValue.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/IDefferedLoadable.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Vector2.h"

#include <vector>

class CActor;
class CPhysical;
class CPhysicalTemplate;

class CSummoner : public IDefferedLoadable
{
public:
    // The largest ring searched, in tiles.
    static constexpr int MAX_RING = 4;
    // Cells are never smaller: a tiny template radius would make a grid of millions of cells.
    static constexpr float MIN_CELL_SIZE = 0.1f;
    // No summoning makes more actors.
    static constexpr int MAX_SUMMONS = 256;
    // What blocks a cell: players, monsters, characters, lairs, walls, doors and obstacles.
    static constexpr int OBSTACLE_MASK = 2414;

    CSummoner() = default;

    // Reads "ttl", "min-radius", "count" and "template" from the children of the element (the root for null).
    void Load(CXml& xml, CXml::Node* node) override;

    // Summons around the target; the number of actors summoned.
    int Summon(CPhysical* target, Memory::RefCntPtr<CExecutionContext> context);
    // Marks each cell of the grid of side radius / cellSize + 1 around the centre free (inside the ring from
    // minRadius to radius and not under an obstacle's circle) or taken; the number of free cells.
    int FillGrid(Vector2<float> centre, const std::vector<CPhysical*>& obstacles, std::vector<bool>& grid,
                 float cellSize, float radius, float minRadius);
    // A new anonymous actor of the template at the position; empty without a template.
    Memory::CSafePtr<CActor> CreateSummoned(Vector2<float> position);

    // An actor template (MakesActors), or null.
    CPhysicalTemplate* mTemplate = nullptr;
    CComputedValue mMinRadius;
    CComputedValue mCount;
    CComputedValue mTtl;

    bool mLoaded = false;

private:
    std::vector<CPhysical*> mObstacles;
};
