/*
 * Paints one tile picture on whole cells: preview and placement both floor the position, so the
 * cell shown is the cell painted, and rotation and scale are ignored.
 */
#include "Editor/CTileResource.h"

#include "Editor/EditorPreview.h"
#include "Map/CMap.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/ZLayers.h"

#include <cmath>

void CTileResource::PrepareDisplayable(CDisplayable* preview)
{
    preview->SetStaticImage(mFile, -1, 0.f);
    preview->SetScale(1.f, 1.f);
}

void CTileResource::UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float, float, bool)
{
    // Floor plus a half is the cell's centre: 3.7 gives 3.5, and -0.2 gives -0.5, where a plain
    // cast would give 0.5.
    preview->SetPosition(std::floor(position.x) + 0.5f, std::floor(position.y) + 0.5f);
    preview->SetRotation(0.f);
    preview->SetScale(1.f, 1.f);
    EditorPreview::SetLayer(preview, ZLayers::TILES);
}

bool CTileResource::Place(Vector2<float> position, float, float, bool)
{
    Map::CMap* map = EditorPreview::CurrentMap();
    if (!map || !map->Contains(position))
        return false;
    const std::string code = map->GetOrCreateTileCode(mFile);
    if (code == Map::CMap::NO_CODE)
        return false;
    return map->SetTile(static_cast<int>(std::floor(position.x)), static_cast<int>(std::floor(position.y)), code);
}
