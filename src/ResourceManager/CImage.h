#pragma once
// An image resource: a picture read through the archive reader (mod directory, plain file, then "data.vfs") and
// kept as a smoothed texture for drawing, with the rectangles of its atlas when a ".atlas" file lies beside it.
// The registry owns it; sprites, widgets, effects and the map hold raw pointers obtained from
// CResourceManager::GetImage. Pixels are kept in main memory only for the few users that ask for them.

#include "ResourceManager/CSpriteAtlas.h"
#include "ResourceManager/IResource.h"
#include "Utils/Rect.h"
#include "VFS/MemoryBudget.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>

namespace System::Resource {

class CImageAtlas;

class CImage : public IResource
{
public:
    CImage() = default;
    ~CImage() override;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    std::string GetType() override { return "sf::Image"; }
    bool Load(std::map<std::string, std::string>& params) override;
    void Drop() override { delete this; }

    // Rectangle index of the atlas, or the whole image for a negative index, a missing atlas or an index past
    // the atlas (warning once per image).
    IntRect& GetRect(int index);

    // The once-per-run hint that follows a rectangle warning.
    void MetaNotify() const;

    // Links the image to an atlas (null unlinks).
    void LoadAtlas(CImageAtlas* atlas);

    // Where the image lies in the shared sprite pages; an empty place when it is not packed. Only world
    // displayables draw from the pages (widgets draw from the image's own texture), so an image is packed when it
    // is first asked for its place rather than when it loads: the menu's pictures never take room or time there.
    const CSpriteAtlas::SPlace& GetAtlasPlace();

    // The texture is made on first use: an image of the resource check, or loaded without a display, has none
    // until something draws it (a texture opens a graphics context, which needs a display).
    const sf::Texture& GetTexture() const;
    sf::Texture& GetTexture();
    unsigned GetWidth() const { return static_cast<unsigned>(mRect.GetWidth()); }
    unsigned GetHeight() const { return static_cast<unsigned>(mRect.GetHeight()); }

    // The pixels, copied back from the texture on first request and kept from then on. Empty for an image
    // that was not decoded.
    const sf::Image& GetPixels();

    // The whole image: (0, 0, width, height) once loaded.
    IntRect mRect;
    CImageAtlas* mImageAtlas = nullptr;
    bool mWarned = false;

    // Set by "--resource-check": the file is read and its format checked, but no texture is made, so the check
    // needs no window. Without a display no texture is made either.
    static inline bool dontLoadDataHack = false;
    static inline bool metaNotified = false;

private:
    mutable std::unique_ptr<sf::Texture> mTexture;
    CSpriteAtlas::SPlace mAtlasPlace;
    bool mAtlasAsked = false;
    std::unique_ptr<sf::Image> mPixels;
    // The texture's part of the pictures' memory budget.
    IO::CBudgetShare mShare;
};

} // namespace System::Resource
