/*
 * Previews a decoration picture at the cursor and puts it on the current map. The editor prepares
 * the preview when the entry is chosen, refreshes it each frame while the cursor is over the
 * workspace, and places on a click with the same rotation, scale and layer choice.
 */
#include "Editor/CDoodahResource.h"

#include "Editor/EditorPreview.h"
#include "Map/CMap.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/TileSize.h"
#include "Rendering/ZLayers.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

void CDoodahResource::PrepareDisplayable(CDisplayable* preview)
{
    preview->SetStaticImage(mFile, -1, 0.f);
}

// When no image is found for the file, the preview keeps its previous scale.
void CDoodahResource::UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float rotation, float scale,
                                        bool foreground)
{
    preview->SetPosition(position.x, position.y);
    preview->SetRotation(rotation);
    // As a placed decoration is drawn: the picture's own size times the scale.
    if (System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(mFile))
        preview->SetScale(static_cast<float>(image->GetWidth()) * scale / TILE_SIZE,
                          static_cast<float>(image->GetHeight()) * scale / TILE_SIZE);
    // One layer above where it will lie.
    EditorPreview::SetLayer(preview,
                            (foreground ? ZLayers::FOREGROUND_DECORATIONS : ZLayers::BACKGROUND_DECORATIONS) - 1);
}

bool CDoodahResource::Place(Vector2<float> position, float rotation, float scale, bool foreground)
{
    Map::CMap* map = EditorPreview::CurrentMap();
    // A refusal adds nothing to the map, and the editor goes on carrying a picked-up decoration.
    if (!map || !map->Contains(position))
        return false;
    map->AddDoodah(mFile, position.x, position.y, foreground ? Map::CMap::FOREGROUND : Map::CMap::BACKGROUND, rotation,
                   scale, true);
    return true;
}
