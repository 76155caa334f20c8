#include "Map/CTile.h"

#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/ZLayers.h"

namespace Map {

CTile::~CTile()
{
    if (!mDisplayable)
        return;
    // The drawable manager never deletes what it draws; once it is gone nothing lists the displayable.
    if (CDrawableManager::msSingleton)
        CDrawableManager::msSingleton->DestroyDrawable(mDisplayable);
    else
        delete mDisplayable;
}

void CTile::InitializeTile(const std::string& image, int index)
{
    if (!mDisplayable)
        mDisplayable = CDrawableManager::GetSingleton()->CreateDisplayable(ZLayers::TILES);
    if (!mDisplayable)
        return;
    mDisplayable->SetStaticImage(image, index, 0.f);
    mDisplayable->SetPosition(mX, mY);
    mDisplayable->SetCanDraw(false);
    mDisplayable->SetScale(OVERLAP_SCALE);
}

void CTile::SetPosition(float x, float y)
{
    mX = x;
    mY = y;
    if (mDisplayable)
        mDisplayable->SetPosition(x, y);
}

void CTile::SetVisible(bool visible)
{
    if (mDisplayable)
        mDisplayable->SetCanDraw(visible);
}

} // namespace Map
