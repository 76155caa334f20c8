#include "Editor/CRegionResource.h"

#include "Editor/EditorPreview.h"
#include "Map/CMap.h"
#include "Map/CRegionDescriptor.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"

namespace {
// Half the side of the preview's square at scale 1: a square of side √2 times the scale around the cursor.
constexpr float HALF_SIDE = 0.5f * 1.4142135f;
// About one step: the outline is drawn anew each step.
constexpr float OUTLINE_LIFETIME = 0.05f;
} // namespace

void CRegionResource::ConfigureButton(GUI::CButton*)
{
    // No palette page lists the region entry: it has no button to dress.
}

void CRegionResource::UpdateDisplayable(CDisplayable*, Vector2<float> position, float, float scale, bool)
{
    const float h = HALF_SIDE * scale;
    CPrimitivesDrawer::GetSingleton()->DrawRect(mStyle, Vector2<float>(position.x - h, position.y - h),
                                                Vector2<float>(position.x + h, position.y + h), OUTLINE_LIFETIME);
}

bool CRegionResource::Place(Vector2<float> position, float, float scale, bool)
{
    Map::CMap* map = EditorPreview::CurrentMap();
    if (!map || !map->Contains(position))
        return false;
    // Unnamed, it takes "region" and its running id; the map gives a name it already holds a free one instead, so
    // names stay unique in the file.
    return map->AddRegion(new Map::CRegionDescriptor("", position, scale), true) != nullptr;
}
