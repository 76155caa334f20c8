#include "Map/CTileDrawer.h"

#include "Map/CTile.h"
#include "Rendering/CDisplayable.h"

namespace Map {

CTileDrawer::CTileDrawer() = default;

CTileDrawer::~CTileDrawer()
{
    Clear();
}

void CTileDrawer::Show(CTile* tile, float x, float y, const std::string& image, int index)
{
    if (mShown == mSlots.size()) {
        mSlots.emplace_back();
        mSlots.back().displayable = std::make_unique<CDisplayable>();
    }
    SSlot& slot = mSlots[mShown++];
    CDisplayable* displayable = slot.displayable.get();
    // The same calls as a displayable made for the tile alone, so the picture is the same.
    if (slot.image.empty() || slot.image != image || slot.index != index) {
        displayable->SetStaticImage(image, index, 0.f);
        displayable->SetScale(CTile::OVERLAP_SCALE);
        slot.image = image;
        slot.index = index;
    }
    displayable->SetPosition(x, y);
    displayable->SetCanDraw(true);
    slot.tile = tile;
    tile->mDisplayable = displayable;
}

void CTileDrawer::Clear()
{
    for (size_t i = 0; i < mShown; ++i) {
        SSlot& slot = mSlots[i];
        slot.displayable->SetCanDraw(false);
        if (slot.tile)
            slot.tile->mDisplayable = nullptr;
        slot.tile = nullptr;
    }
    mShown = 0;
}

void CTileDrawer::Hide(CTile* tile)
{
    if (!tile || !tile->mDisplayable)
        return;
    for (size_t i = 0; i < mShown; ++i) {
        SSlot& slot = mSlots[i];
        if (slot.tile == tile) {
            slot.displayable->SetCanDraw(false);
            slot.tile = nullptr;
        }
    }
    tile->mDisplayable = nullptr;
}

void CTileDrawer::Draw(sf::RenderWindow* window)
{
    for (size_t i = mDrawFrom; i < mShown; ++i)
        mSlots[i].displayable->Draw(window);
    mDrawFrom = 0;
}

bool CTileDrawer::AddToBatch(CSpriteBatch& batch, sf::RenderWindow& window)
{
    // A displayable that cannot join the batch, and every one after it, is drawn on its own by Draw, after the
    // drawable manager has drawn what is pending: the order stays row by row.
    for (mDrawFrom = 0; mDrawFrom < mShown; ++mDrawFrom) {
        CDisplayable* displayable = mSlots[mDrawFrom].displayable.get();
        if (displayable->GetVisible() && !displayable->AddToBatch(batch, window))
            return false;
    }
    mDrawFrom = 0;
    return true;
}

} // namespace Map
