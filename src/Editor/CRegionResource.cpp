#include "Editor/CRegionResource.h"

#include "Editor/EditorPreview.h"
#include "GUI/CButton.h"
#include "GUI/Localization/CLocalizator.h"
#include "Map/CMap.h"
#include "Map/CRegionDescriptor.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"

namespace {
// Half the side of the outline square at scale 1: the square a region placed here is triggered in, outlined as
// the placed region is.
constexpr float HALF_SIDE = 0.5f;
// About one step: the outline is drawn anew each step.
constexpr float OUTLINE_LIFETIME = 0.05f;
} // namespace

void CRegionResource::ConfigureButton(GUI::CButton* button)
{
    button->SetImage(EditorPreview::ENTRY_PLATE, EditorPreview::ENTRY_PLATE_HOVER, "");
    button->SetText(CLocalizator::GetSingleton()->GetText("EDITOR_REGION"));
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
    // Named after the regions the map holds, not after those made in this run: names stay unique in the file.
    return map->AddRegion(new Map::CRegionDescriptor(map->FreeRegionName(), position, scale), true) != nullptr;
}
