#pragma once
// The rectangles of an image sheet, read from a text file named like the image with the extension ".atlas":
// one rectangle per line as left, top, width and height in pixels, "#" or "//" starting a comment line.
// The registry owns it; the image of the same name links it when it loads (CImage::Load) and frames are
// reached through CImage::GetRect or CResourceManager::GetImagePart.

#include "ResourceManager/CImagePart.h"
#include "ResourceManager/IResource.h"
#include "Utils/Rect.h"

#include <vector>

namespace System::Resource {

class CImage;

class CImageAtlas : public IResource
{
public:
    CImageAtlas() = default;
    ~CImageAtlas() override;
    CImageAtlas(const CImageAtlas&) = delete;
    CImageAtlas& operator=(const CImageAtlas&) = delete;

    std::string GetType() override { return "CImageAtlas"; }
    bool Load(std::map<std::string, std::string>& params) override;
    void Drop() override { delete this; }

    // Rectangle index with the linked image; a null image when no image is linked. An index past the
    // rectangles gives the whole image (with the image's one-time warning).
    CImagePart GetImage(int index) const;

    // Left, top, right, bottom, in file order.
    std::vector<IntRect> mRects;
    // The image this atlas belongs to (the last one that linked it), or null.
    CImage* mAtlas = nullptr;

private:
    friend class CImage;
    // Every image whose mImageAtlas points here, so that neither side is left pointing at a dropped one.
    std::vector<CImage*> mLinkedImages;
};

} // namespace System::Resource
