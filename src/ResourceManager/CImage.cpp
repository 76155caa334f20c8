#include "ResourceManager/CImage.h"

#include "Platform/IConsoleOutput.h"
#include "Platform/PictureSize.h"
#include "Utils/StringUtils.h"

#include "ResourceManager/OpaqueBounds.h"
#include "ResourceManager/CImageAtlas.h"
#include "ResourceManager/CResourceManager.h"
#include "VFS/MemoryBudget.h"
#include "VFS/VFSReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace System::Resource {

namespace {

// The largest side a texture may have: the driver's, once there is a display to ask.
unsigned LargestTextureSide()
{
    const char* display = getenv("DISPLAY");
    if (CImage::dontLoadDataHack || !display || !*display)
        return Platform::MAX_PICTURE_SIDE;
    static const unsigned side = std::min(Platform::MAX_PICTURE_SIDE, sf::Texture::getMaximumSize());
    return side;
}

// A texture holds four bytes a pixel.
constexpr std::uint64_t TEXTURE_PIXEL_BYTES = 4;

// The pictures said to be past the budget: one asked for by every button of a menu is named once.
std::unordered_set<std::string>& ReportedPastBudget()
{
    static std::unordered_set<std::string> names;
    return names;
}

} // namespace

CImage::~CImage()
{
    OpaqueBounds::Forget(mTexture.get());
    LoadAtlas(nullptr);
}

const sf::Texture& CImage::GetTexture() const
{
    if (!mTexture)
        mTexture = std::make_unique<sf::Texture>();
    return *mTexture;
}

sf::Texture& CImage::GetTexture()
{
    if (!mTexture)
        mTexture = std::make_unique<sf::Texture>();
    return *mTexture;
}

bool CImage::Load(std::map<std::string, std::string>& params)
{
    auto name = params.find("name");
    if (name == params.end())
        return false;
    mName = name->second;

    // Pixels decoded ahead (the main menu's picture) are taken as they are.
    const std::unique_ptr<sf::Image> ahead = CResourceManager::GetSingleton()->TakePrefetchedImage(mName);
    // Only a texture stays once the load is over: the resource check and a game without a display hold no pixels.
    const char* display = getenv("DISPLAY");
    const bool textured = !dontLoadDataHack && display && *display;
    auto refuse = [this](const std::string& why) {
        IConsoleOutput::Get().Print(L"ERROR: the picture " + StringUtils::WidenBytes(mName) + L" is not loaded: " +
                                    StringUtils::WidenBytes(why));
        return false;
    };
    // The budget is asked before anything is decoded: pictures past it would cost their decoding time for nothing.
    auto share = [&](std::uint64_t width, std::uint64_t height) {
        const std::uint64_t bytes = width * height * TEXTURE_PIXEL_BYTES;
        if (!textured || mShare.Take(IO::CMemoryBudget::PICTURES, bytes))
            return true;
        if (!ReportedPastBudget().insert(mName).second)
            return false;
        return refuse(IO::CMemoryBudget::Get().Refusal(IO::CMemoryBudget::PICTURES, bytes));
    };
    sf::Image own;
    if (ahead) {
        if (!share(ahead->getSize().x, ahead->getSize().y))
            return false;
    } else {
        IO::VFSFile file = IO::VFSReader::GetSingleton()->GetFile(mName);
        if (!file.mData)
            return false;
        // The size is read from the header first, then what its data asks of the decoder: a small file may declare
        // a picture of gigabytes, or hold data that takes the decoder minutes to unpack.
        const std::string refused =
            Platform::RefusedPicture(file.mData, file.mLength > 0 ? size_t(file.mLength) : 0, LargestTextureSide());
        if (!refused.empty()) {
            delete[] file.mData;
            return refuse(refused);
        }
        // RefusedPicture has read the size already.
        unsigned width = 0;
        unsigned height = 0;
        Platform::ReadPictureSize(reinterpret_cast<const unsigned char*>(file.mData), size_t(file.mLength), width,
                                  height);
        if (!share(width, height)) {
            delete[] file.mData;
            return false;
        }
        // Decoding needs no window, so even the resource check decodes: a file that is present but broken is
        // caught there too. Only the texture is left out.
        const bool decoded = file.mLength > 0 && own.loadFromMemory(file.mData, size_t(file.mLength));
        delete[] file.mData;
        if (!decoded)
            return false;
    }
    const sf::Image& pixels = ahead ? *ahead : own;
    // The resource check leaves the image empty: no size, no atlas.
    if (dontLoadDataHack)
        return true;

    // Without a display there is no texture, but the picture keeps its size and its atlas.
    if (textured) {
        OpaqueBounds::Forget(mTexture.get());
        mTexture = std::make_unique<sf::Texture>();
        if (!mTexture->loadFromImage(pixels))
            return false;
        mTexture->setSmooth(true);
        OpaqueBounds::Set(mTexture.get(), OpaqueBounds::MeasurePart(pixels));
        mAtlasPlace = CSpriteAtlas::SPlace();
        mAtlasAsked = false;
    }
    mRect = IntRect(0, 0, int(pixels.getSize().x), int(pixels.getSize().y));

    const size_t dot = mName.rfind('.');
    if (dot != std::string::npos) {
        CImageAtlas* atlas = CResourceManager::GetSingleton()->TryGetAtlas(mName.substr(0, dot) + ".atlas");
        LoadAtlas(atlas);
        if (atlas)
            atlas->mAtlas = this;
    }
    return true;
}

IntRect& CImage::GetRect(int index)
{
    if (index < 0)
        return mRect;
    if (mImageAtlas) {
        const int count = static_cast<int>(mImageAtlas->mRects.size());
        if (index < count)
            return mImageAtlas->mRects[size_t(index)];
        if (!mWarned) {
            fprintf(stderr,
                    "CImage::GetRect: WARNING: requested rect %d for image %s, but the atlas contains only %d "
                    "rects.\n",
                    index, mName.c_str(), count);
            MetaNotify();
            mWarned = true;
        }
        return mRect;
    }
    if (!mWarned) {
        if (index != 0) {
            fprintf(stderr, "CImage::GetRect: WARNING: requested rect %d for image %s, but no atlas was specified.\n",
                    index, mName.c_str());
            MetaNotify();
        }
        mWarned = true;
    }
    return mRect;
}

void CImage::MetaNotify() const
{
    if (metaNotified)
        return;
    fprintf(stderr, "The whole image will be displayed instead");
    fprintf(stderr, "(This warning is displayed only once per image file");
    metaNotified = true;
}

void CImage::LoadAtlas(CImageAtlas* atlas)
{
    if (mImageAtlas == atlas)
        return;
    if (mImageAtlas) {
        auto& linked = mImageAtlas->mLinkedImages;
        linked.erase(std::remove(linked.begin(), linked.end(), this), linked.end());
        if (mImageAtlas->mAtlas == this)
            mImageAtlas->mAtlas = nullptr;
    }
    mImageAtlas = atlas;
    if (atlas)
        atlas->mLinkedImages.push_back(this);
}

const CSpriteAtlas::SPlace& CImage::GetAtlasPlace()
{
    if (mAtlasAsked)
        return mAtlasPlace;
    mAtlasAsked = true;
    const sf::Vector2u size = mTexture ? mTexture->getSize() : sf::Vector2u();
    // The pages refuse what is empty or too large: no need to read such an image back.
    if (size.x == 0 || size.y == 0 || size.x > CSpriteAtlas::MAX_SIDE || size.y > CSpriteAtlas::MAX_SIDE)
        return mAtlasPlace;
    mAtlasPlace = CSpriteAtlas::GetShared().Add(mPixels ? *mPixels : mTexture->copyToImage());
    return mAtlasPlace;
}

const sf::Image& CImage::GetPixels()
{
    if (!mPixels)
        mPixels =
            std::make_unique<sf::Image>(mTexture && mTexture->getSize().x > 0 ? mTexture->copyToImage() : sf::Image());
    return *mPixels;
}

} // namespace System::Resource
