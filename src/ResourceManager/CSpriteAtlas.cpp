/*
 * Packs images into large textures shelf by shelf: blocks go left to right, and a full shelf
 * starts another below it. Add sizes the block with its border, has Place reserve room, uploads
 * the pixels and answers where the image itself begins. Place looks only at the last page, so
 * earlier pages get no more blocks.
 */
#include "ResourceManager/CSpriteAtlas.h"

#include <algorithm>
#include <cstdio>

namespace System::Resource {

CSpriteAtlas& CSpriteAtlas::GetShared()
{
    // Never destroyed, see the header; reachable through this pointer to the end.
    static CSpriteAtlas* shared = new CSpriteAtlas;
    return *shared;
}

bool CSpriteAtlas::Place(unsigned width, unsigned height, SPage*& page, unsigned& x, unsigned& y)
{
    page = mPages.empty() ? nullptr : mPages.back().get();
    if (page && page->mShelfFilled + width > PAGE_SIZE) {
        // Next shelf.
        page->mShelfTop += page->mShelfHeight;
        page->mShelfHeight = 0;
        page->mShelfFilled = 0;
    }
    // Tested with this block's height even on a shelf already begun: at top 1500 a block 600 high
    // would end at 2100, past 2048, and opens a page.
    if (!page || page->mShelfTop + height > PAGE_SIZE) {
        auto fresh = std::make_unique<SPage>();
        if (sf::Texture::getMaximumSize() < PAGE_SIZE || !fresh->mTexture.create(PAGE_SIZE, PAGE_SIZE))
            return false;
        fresh->mTexture.setSmooth(true);
        page = fresh.get();
        mPages.push_back(std::move(fresh));
    }
    x = page->mShelfFilled;
    y = page->mShelfTop;
    page->mShelfFilled += width;
    // The tallest block sets where the next shelf starts, so shelves cannot overlap.
    page->mShelfHeight = std::max(page->mShelfHeight, height);
    return true;
}

CSpriteAtlas::SPlace CSpriteAtlas::Add(const sf::Image& pixels)
{
    const unsigned width = pixels.getSize().x;
    const unsigned height = pixels.getSize().y;
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
        return SPlace();
    const unsigned outerWidth = width + 2 * BORDER;
    const unsigned outerHeight = height + 2 * BORDER;
    SPage* page = nullptr;
    unsigned x = 0;
    unsigned y = 0;
    if (!Place(outerWidth, outerHeight, page, x, y))
        return SPlace();

    // The image with its edge pixels repeated outwards.
    const sf::Uint8* source = pixels.getPixelsPtr();
    mScratch.resize(size_t(outerWidth) * outerHeight * 4);
    for (unsigned row = 0; row < outerHeight; ++row) {
        // Raised to BORDER before subtracting, since unsigned values would wrap: for height 10,
        // rows 0 to 2 read source row 0 and rows 11 to 13 read row 9.
        const unsigned sy = std::min(std::max(row, BORDER) - BORDER, height - 1);
        for (unsigned column = 0; column < outerWidth; ++column) {
            const unsigned sx = std::min(std::max(column, BORDER) - BORDER, width - 1);
            const sf::Uint8* from = source + (size_t(sy) * width + sx) * 4;
            std::copy(from, from + 4, mScratch.data() + (size_t(row) * outerWidth + column) * 4);
        }
    }
    page->mTexture.update(mScratch.data(), outerWidth, outerHeight, x, y);

    SPlace place;
    place.mOpaque = true;
    const size_t bytes = size_t(width) * height * 4;
    for (size_t alpha = 3; alpha < bytes && place.mOpaque; alpha += 4)
        place.mOpaque = source[alpha] == 255;
    // Stays valid as mPages grows: the vector moves its pointers, not the pages.
    place.mPage = &page->mTexture;
    place.mLeft = static_cast<int>(x + BORDER);
    place.mTop = static_cast<int>(y + BORDER);
    return place;
}

} // namespace System::Resource
