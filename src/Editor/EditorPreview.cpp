/*
 * Looks up the current map and moves the preview between layers.
 */
#include "Editor/EditorPreview.h"

#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"

namespace EditorPreview {

Map::CMap* CurrentMap()
{
    return Map::CMapManager::GetSingleton()->GetCurrentMap();
}

void SetLayer(CDisplayable* preview, int z)
{
    // Registers again only on a change of layer, as tile entries ask every update.
    if (preview && preview->GetZIndex() != z)
        CDrawableManager::GetSingleton()->RegisterDrawable(preview, z);
}

} // namespace EditorPreview
