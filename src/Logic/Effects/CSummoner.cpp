/*
 * Places new actors on free grid cells around a target. Summon evaluates the computed values, then
 * tries growing rings, each with a grid centred on the target and one shifted by half a cell,
 * until FillGrid reports enough free cells. It shuffles those cells, creates actors on the first
 * ones and hands the result to the target's container. The cell size and grid side must be worked
 * out the same way in FillGrid and Summon, since cells travel between them as plain indices.
 */
#include "Logic/Effects/CSummoner.h"

#include "Logic/Effects/CSummonContainer.h"
#include "Logic/CActor.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CComputedValueFactory.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CRandomGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

// A min-radius this large lies beyond MAX_RING, so Summon would try no ring and create nothing; a
// count this large is cut to MAX_SUMMONS.
constexpr float DEFAULT_VALUE = 10000.f;

// Casting an out-of-range float to int is undefined, so the value is clamped first; infinities and
// NaN give 0, and 3.9 gives 3.
int Truncated(float value)
{
    return std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e6f, 1e6f)) : 0;
}

} // namespace

void CSummoner::Load(CXml& xml, CXml::Node* node)
{
    mLoaded = true;
    if (!node)
        node = xml.GetRootNode();
    if (!node)
        return;
    mTtl = CComputedValueFactory::Parse(xml, node->first_node("ttl"), DEFAULT_VALUE);
    mMinRadius = CComputedValueFactory::Parse(xml, node->first_node("min-radius"), DEFAULT_VALUE);
    mCount = CComputedValueFactory::Parse(xml, node->first_node("count"), DEFAULT_VALUE);
    mTemplate = nullptr;
    if (CXml::Node* element = node->first_node("template")) {
        const std::string file = xml.GetString(element, "value");
        CPhysicalTemplate* found =
            file.empty() ? nullptr : System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(file);
        if (found && found->MakesActors())
            mTemplate = found;
    }
}

// Cells are stored row by row and judged by their centres. With cellSize 0.5 and radius 1 the side
// is 3 and the centres lie at -0.5, 0 and 0.5 on each axis; a minRadius of 0.6 then leaves the
// four corner cells, at distance 0.71, if no obstacle covers them.
int CSummoner::FillGrid(Vector2<float> centre, const std::vector<CPhysical*>& obstacles, std::vector<bool>& grid,
                        float cellSize, float radius, float minRadius)
{
    grid.clear();
    // Written as a negation so that a NaN cell size is refused along with zero and negative ones.
    if (!(cellSize > 0.f) || !std::isfinite(radius) || radius < 0.f)
        return 0;
    cellSize = std::max(cellSize, MIN_CELL_SIZE);
    // The cap keeps side * side at 1e8 or less, within the range of int.
    const int side = static_cast<int>(std::min(radius / cellSize + 1.f, 1e4f));
    if (side <= 0)
        return 0;
    const float corner = -side * cellSize * 0.5f;
    int free = 0;
    for (int i = 0; i < side * side; ++i) {
        const Vector2<float> offset(corner + (float(i % side) + 0.5f) * cellSize,
                                    corner + (float(i / side) + 0.5f) * cellSize);
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        bool isFree = minRadius <= distance && distance <= radius;
        for (std::size_t o = 0; isFree && o < obstacles.size(); ++o) {
            const Vector2<float> d = obstacles[o]->GetPosition() - (centre + offset);
            if (std::sqrt(d.x * d.x + d.y * d.y) < obstacles[o]->GetCircleRadius())
                isFree = false;
        }
        grid.push_back(isFree);
        free += isFree ? 1 : 0;
    }
    return free;
}

Memory::CSafePtr<CActor> CSummoner::CreateSummoned(Vector2<float> position)
{
    if (!mTemplate)
        return Memory::CSafePtr<CActor>();
    CActor* actor = dynamic_cast<CActor*>(mTemplate->Create(L""));
    if (!actor)
        return Memory::CSafePtr<CActor>();
    actor->SetPosition(position, false);
    return Memory::CSafePtr<CActor>(actor);
}

int CSummoner::Summon(CPhysical* target, Memory::RefCntPtr<CExecutionContext> context)
{
    if (!target)
        return 0;
    // Zero or less is met by the first grid tried and creates nothing, yet the earlier summons are
    // still replaced at the end.
    const int wanted = std::clamp(Truncated(mCount.Evaluate(context)), -1, MAX_SUMMONS);
    const float ttl = mTtl.Evaluate(context);
    const float minRadius = mMinRadius.Evaluate(context);
    // Without a template the cell size is 0 and FillGrid finds nothing. The minimum is applied
    // here as well as in FillGrid, so that both derive the same side.
    float cell = mTemplate ? mTemplate->mRadiusMax : 0.f;
    if (cell > 0.f)
        cell = std::max(cell, MIN_CELL_SIZE);

    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    std::vector<bool> grid;
    Vector2<float> gridCentre = target->GetPosition();
    int ring = 0;
    int free = -1;
    for (int r = 1; r <= MAX_RING; ++r) {
        // A minRadius of 2.5 starts the search at ring 3; above 4 no ring is tried and free stays
        // -1.
        if (float(r) < minRadius)
            continue;
        mObstacles.clear();
        if (scene)
            scene->GetPhysicalsInRadius(target->GetPosition(), float(r), OBSTACLE_MASK, mObstacles);
        ring = r;
        gridCentre = target->GetPosition();
        free = FillGrid(gridCentre, mObstacles, grid, cell, float(r), minRadius);
        if (free >= wanted)
            break;
        // Shifting by half a cell may fit between obstacles that block the first grid. When no
        // grid has enough room, the last one tried is used and fewer actors appear.
        gridCentre = target->GetPosition() + Vector2<float>(cell / 2.f, cell / 2.f);
        free = FillGrid(gridCentre, mObstacles, grid, cell, float(r), minRadius);
        if (free >= wanted)
            break;
    }

    std::vector<Memory::CSafePtr<CActor>> created;
    if (free > 0 && wanted > 0) {
        // Reached with free above 0, which implies a positive cell size. The side must equal
        // FillGrid's, or the indices would decode to other positions.
        const int side = static_cast<int>(float(ring) / cell + 1.f);
        std::vector<int> cells;
        for (std::size_t i = 0; i < grid.size(); ++i)
            if (grid[i])
                cells.push_back(static_cast<int>(i));
        CRandomGenerator& random = CWorld::Get().Random();
        // A Fisher-Yates shuffle, so that taking the first cells gives a random choice without
        // repeats.
        for (std::size_t i = 1; i < cells.size(); ++i)
            std::swap(cells[i], cells[random.Index(i + 1)]);
        const std::size_t count = std::min<std::size_t>(std::size_t(wanted), cells.size());
        const float corner = -side * cell / 2.f;
        for (std::size_t i = 0; i < count; ++i) {
            const int s = cells[i];
            // The inverse of FillGrid's numbering: with side 3 and cell 0.5, index 5 is column 2,
            // row 1, at offset (0.5, 0) from the grid centre.
            const Vector2<float> position = gridCentre + Vector2<float>(corner + (float(s % side) + 0.5f) * cell,
                                                                        corner + (float(s / side) + 0.5f) * cell);
            Memory::CSafePtr<CActor> actor = CreateSummoned(position);
            if (actor.Get())
                created.push_back(actor);
        }
    }
    // Registered even when nothing was created, which removes this summoner's earlier actors. It
    // happens after the search, so those actors are still in place while the grid is filled.
    if (target->mSummonContainer)
        target->mSummonContainer->RegisteredSummoned(created, this, ttl);
    return static_cast<int>(created.size());
}
