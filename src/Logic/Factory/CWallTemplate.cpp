/*
 * Makes walls that take their size, colour and a random image from the template. The same size
 * sets both the collision rectangle and the picture's scale, so what is seen matches what blocks.
 * An empty image list is valid and gives walls that block without being drawn.
 */
#include "Logic/Factory/CWallTemplate.h"

#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Logic/IGameHost.h"
#include "Logic/MapObjects/CWall.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/ZLayers.h"
#include "Utils/CRandomGenerator.h"

bool CWallTemplate::Load(CXml& xml)
{
    if (!xml.GetRootNode() || !CPhysicalTemplate::Load(xml))
        return false;
    if (xml.GetString(xml.GetRootNode(), "type") != "wall")
        return false;
    // Loading again replaces the earlier images instead of adding to them.
    mImages.clear();
    for (CXml::Node* image = xml.GetChild(nullptr, "image"); image; image = xml.GetSibl(image, "image"))
        mImages.push_back(xml.GetString(image, "filename"));
    const char* const channels[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
        mColor[i] = xml.GetFloat("color", channels[i], 1.f);
    mSize = Vector2<float>(xml.GetFloat("size", "x", 1.f), xml.GetFloat("size", "y", 1.f));
    return true;
}

// The id is ignored and an empty one passed on, as walls carry no name.
CPhysical* CWallTemplate::Create(std::wstring)
{
    CWall* wall = CPhysicalManager::GetSingleton()->CreateWall(L"");
    wall->mTemplate = this;
    wall->SetCategory(PHYSICAL_WALL);
    wall->SetBoundingRect(mSize);
    wall->SetColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    // In the editor a wall lies over the decorations, where it can be seen and picked, as its preview does.
    wall->SetZIndex(World::IGameHost::Get().IsEditing() ? EDITOR_Z_INDEX : ZLayers::WALLS);
    // Leaves before the image draw, because there is no index to pick from an empty list. The
    // rectangle is already set, so the wall still has its extent.
    if (mImages.empty()) {
        wall->mHasDisplayable = false;
        return wall;
    }
    wall->SetImage(mImages[CWorld::Get().Random().Index(mImages.size())]);
    if (CDisplayable* displayable = wall->GetDisplayable())
        displayable->SetScale(mSize.x, mSize.y);
    return wall;
}

void CWallTemplate::PrepareEditorPreviewer(CDisplayable* preview)
{
    if (!preview || mImages.empty())
        return;
    // Takes the first image rather than a random one, so the preview looks the same each time and
    // uses up no random number.
    preview->SetStaticImage(mImages.front(), -1, 0.f);
    preview->SetScale(mSize.x, mSize.y);
    CDrawableManager::GetSingleton()->RegisterDrawable(preview, EDITOR_Z_INDEX);
}

// Affects the walls made afterwards; an empty name makes those invisible.
void CWallTemplate::SetImageFilename(const std::string& image)
{
    mImages.clear();
    if (!image.empty())
        mImages.push_back(image);
}
