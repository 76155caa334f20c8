#pragma once
// One rectangle of an image atlas together with its image: what sprites, particles and widgets draw when they
// show a single frame of a sheet. A plain value handed out by CImageAtlas::GetImage and
// CResourceManager::GetImagePart; the image belongs to the registry.

#include "Utils/Rect.h"

namespace System::Resource {

class CImage;

class CImagePart
{
public:
    CImagePart() = default;
    CImagePart(CImage* image, const IntRect& rect) : mImage(image), mRect(rect) {}

    // Null when no part could be had (no atlas, or the atlas has no image yet).
    CImage* mImage = nullptr;
    // Left, top, right, bottom in pixels of the image.
    IntRect mRect;
};

} // namespace System::Resource
