#pragma once
// The drawable of everything in the world: physicals and their shadows, map tiles and decorations, graphical
// effects, the editor's previews and the console's spawned pictures. It shows a static picture (a cell of an
// image, a sub-rectangle or an atlas part) or plays a named frame animation, at a position in tiles, scaled,
// rotated (positive angles counter-clockwise on screen), tinted and optionally clipped. A static picture shows
// 64 × scale pixels whatever its size in the image.
//
// Created through CDrawableManager::CreateDisplayable and owned by the creator; drawn through the camera's view.
// In animation mode it holds an SAnimationState of CAnimationManager, gives it back when it leaves the mode or
// dies, and recomputes its picture from the current frame at every draw.

#include "Rendering/CKTSprite.h"
#include "Rendering/IDrawable.h"
#include "Rendering/SClipping.h"
#include "Rendering/TileSize.h"
#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <SFML/Graphics/Color.hpp>
#include <cstdint>
#include <string>

struct SAnimation;
struct SAnimationFrame;
struct SAnimationState;

namespace System::Resource {
class CImage;
class CImagePart;
} // namespace System::Resource

class CDisplayable : public IDrawable
{
public:
    CDisplayable();
    ~CDisplayable() override;

    void Draw(sf::RenderWindow* window) override;
    // Unclipped displayables join the batch, drawing from their image's place in the shared sprite pages.
    bool AddToBatch(CSpriteBatch& batch, sf::RenderWindow& window) override;

    // In tiles.
    void SetPosition(float x, float y);
    void SetPosition(const Vector2<float>& position);
    // In world pixels.
    Vector2<float> GetPosition() const;

    void SetScale(float x, float y);
    void SetScale(const Vector2<float>& scale);
    void SetScale(float s);
    Vector2<float> GetScale() const { return mScale; }

    // Degrees, counter-clockwise on screen.
    void SetRotation(float degrees);
    float GetRotation() const;

    // Components 0..1.
    void SetColor(float r, float g, float b, float a);
    void SetColor(const sf::Color& color);
    void GetColor(float* r, float* g, float* b, float* a) const;

    // Shows a cell of an image (-1: the whole image) shrunk by inset pixels on every side; ends any animation.
    void SetStaticImage(const std::string& name, int index = -1, float inset = 0.f);
    void SetStaticImage(System::Resource::CImage* image, int index = -1, float inset = 0.f);
    void SetStaticImageFromAtlas(const std::string& atlasName, int index);
    void SetStaticImageFromAtlas(System::Resource::CImagePart* part);
    // Image pixels; a running animation overrides it at the next draw.
    void SetSubRect(int left, int top, int right, int bottom);
    void SetSubRect(const Rect<int>& rect);

    // Plays the named animation from its start; nothing when that name was the last one asked for.
    void SetAnimation(const std::string& name);
    void SetAnimation(SAnimation* animation);

    SAnimationState* GetAnimationState() const { return mAnimationState; }
    const std::string& GetAnimationName() const { return mAnimationName; }
    const std::string& GetImageName() const { return mImageName; }
    CKTSprite* GetSFSprite() { return &mSprite; }
    const CKTSprite* GetSFSprite() const { return &mSprite; }

    void SetCanDraw(bool canDraw) { mCanDraw = canDraw; }
    bool GetCanDraw() const { return mCanDraw; }

    // A scissor from a rectangle in screen pixels from the top-left of the configured resolution.
    void SetClipRect(int left, int top, int right, int bottom);
    void SetClipRect(const Rect<float>& rect);
    void SetClipPlane(double a, double b, double c, double d);
    const SClipping& GetClipping() const { return mClipping; }

private:
    void EndAnimation();
    // Shows a sub-rectangle of the current texture centred on its middle, sized 64 × scale.
    void ShowRect(const Rect<int>& rect);
    // Takes the current animation frame's picture into the sprite.
    void UpdateFromAnimation();
    // Shows the image's texture, remembering where the image lies in the shared sprite pages.
    void UseTexture(System::Resource::CImage* image);

    CKTSprite mSprite;
    SAnimationState* mAnimationState = nullptr;
    std::string mAnimationName;
    std::string mImageName;
    Vector2<float> mScale{1.f, 1.f};
    bool mCanDraw = true;
    SClipping mClipping;
    // The texture the sprite was given from an image, and that image's place in the sprite pages: valid while
    // the sprite still shows that texture.
    const sf::Texture* mPlacedTexture = nullptr;
    const sf::Texture* mPlacePage = nullptr;
    sf::Vector2f mPlaceOffset;
    bool mPlaceOpaque = false;
    // The animation frame last shown, the image its name gave and the resources dropped by then: the image stands
    // for the name while no resource has been dropped since.
    const SAnimationFrame* mFrameShown = nullptr;
    System::Resource::CImage* mFrameImage = nullptr;
    uint64_t mFrameDrops = 0;
    // What the last full update from the animation made of the sprite, from which frame, texture and scale.
    struct SShownFrame
    {
        bool valid = false;
        const SAnimationFrame* frame = nullptr;
        const sf::Texture* texture = nullptr;
        Vector2<float> scale;
        sf::IntRect rect;
        sf::Vector2f origin;
        sf::Vector2f spriteScale;
    };
    SShownFrame mShown;
};
