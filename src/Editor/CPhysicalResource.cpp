/*
 * Previews one object template under the cursor and places it on the current map.
 * PrepareDisplayable sets what depends on the template alone (scale, colour, layer, picture), so
 * UpdateDisplayable has only to move and turn the preview. Both UpdateDisplayable and Place force
 * an invisible wall's rotation to 0, so what lands on the map matches what was previewed.
 */
#include "Editor/CPhysicalResource.h"

#include "Editor/EditorPreview.h"
#include "GUI/CButton.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/Factory/CWallTemplate.h"
#include "Map/CMap.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/ZLayers.h"
#include "Utils/StringUtils.h"

std::wstring CPhysicalResource::Caption(const std::string& file)
{
    const size_t slash = file.find_last_of('/');
    std::string leaf = slash == std::string::npos ? file : file.substr(slash + 1);
    // Cut at the first dot, so "door.old.xml" gives "door"; a name without a dot stays whole.
    leaf = leaf.substr(0, leaf.find('.'));
    std::wstring caption;
    size_t start = 0;
    // For "old-door" (length 8) the dash at 3 yields "old" and start becomes 4; no dash follows,
    // so the leaf's end closes "door" and start 9 ends the loop. Empty words between doubled
    // dashes add no line.
    while (start <= leaf.size()) {
        const size_t dash = std::min(leaf.find('-', start), leaf.size());
        if (dash > start)
            caption += StringUtils::WidenBytes(leaf.substr(start, dash - start)) + L"\n";
        start = dash + 1;
    }
    return caption;
}

bool CPhysicalResource::IsInvisibleWall() const
{
    return mTemplate && mTemplate->mFileName.find(INVISIBLE_WALL) != std::string::npos;
}

void CPhysicalResource::ConfigureButton(GUI::CButton* button)
{
    // A caption and no image: the page's parchment shows through.
    button->SetText(Caption(mFile));
}

void CPhysicalResource::PrepareDisplayable(CDisplayable* preview)
{
    if (mTemplate) {
        // A minimum scale of zero or less previews at 1.
        preview->SetScale(mTemplate->mScaleMin > 0.f ? mTemplate->mScaleMin : 1.f);
        preview->SetColor(mTemplate->mColor[0], mTemplate->mColor[1], mTemplate->mColor[2], mTemplate->mColor[3]);
    } else {
        preview->SetScale(1.f);
        preview->SetColor(1.f, 1.f, 1.f, 1.f);
    }
    EditorPreview::SetLayer(preview, ZLayers::PHYSICALS);
    if (!mTemplate)
        return;
    if (!IsInvisibleWall()) {
        mTemplate->PrepareEditorPreviewer(preview);
        return;
    }
    // An invisible wall has no picture of its own: the template is lent one for the preview and given its own
    // pictures back at once, or every invisible wall made later, in play too, would show it.
    auto* wall = dynamic_cast<CWallTemplate*>(mTemplate);
    const std::vector<std::string> own = wall ? wall->GetImages() : std::vector<std::string>();
    mTemplate->SetImageFilename(INVISIBLE_WALL_IMAGE);
    mTemplate->PrepareEditorPreviewer(preview);
    if (wall)
        wall->SetImages(own);
}

void CPhysicalResource::UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float rotation, float, bool)
{
    preview->SetPosition(position.x, position.y);
    preview->SetRotation(IsInvisibleWall() ? 0.f : rotation);
}

bool CPhysicalResource::Place(Vector2<float> position, float rotation, float, bool)
{
    Map::CMap* map = EditorPreview::CurrentMap();
    if (!map || !mTemplate || !map->Contains(position))
        return false;
    // Asked only once the position has passed, so that a click outside the map adds no code to it.
    const std::string code = map->GetOrCreateMapObjectCode(mTemplate);
    if (code == Map::CMap::NO_CODE)
        return false;
    return map->AddMapObject(code, position.x, position.y, IsInvisibleWall() ? 0.f : rotation, true, "") != nullptr;
}
