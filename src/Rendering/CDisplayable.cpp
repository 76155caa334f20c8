#include "Rendering/CDisplayable.h"

#include "Platform/IEngineSettings.h"
#include "Platform/SfmlConvert.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CImagePart.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/OpaqueBounds.h"
#include "Rendering/CSpriteBatch.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

using System::Resource::CImage;
using System::Resource::CImagePart;
using System::Resource::CResourceManager;

namespace {

// What drawing one more quad costs, in pixels drawn. The renderer sets up and bins every triangle on the thread
// that draws, the game's own, while the pixels are shared out among its other threads: a quad costs the frame
// about as much as a thousand pixels, and the game's thread is where a frame waits.
constexpr float QUAD_PIXELS = 1024.f;

// Adds to the batch only the parts of the sprite's picture that hold colour, blended; false (and nothing added) when
// the sprite must be drawn whole to look exactly the same.
bool AddColouredPart(const CKTSprite& sprite, CSpriteBatch& batch, sf::RenderWindow& window, const sf::Texture* texture,
                     const sf::Vector2f& offset)
{
    const sf::Texture* own = sprite.getTexture();
    const OpaqueBounds::SColouredPart* coloured = own ? OpaqueBounds::Find(own) : nullptr;
    const sf::IntRect rect = sprite.getTextureRect();
    if (!coloured || rect.width <= 0 || rect.height <= 0)
        return false;
    // Every quad costs the frame about as much as a thousand pixels: neighbouring pieces are joined into
    // the rectangle round them wherever that rectangle adds fewer pixels than that.
    const sf::View& view = window.getView();
    const float zoom = static_cast<float>(window.getSize().x) / view.getSize().x;
    const float pixelsPerTexel = std::abs(sprite.getScale().x * sprite.getScale().y) * zoom * zoom;
    const std::vector<sf::IntRect>& pieces =
        OpaqueBounds::JoinedPieces(*coloured, rect, pixelsPerTexel > 0.f ? QUAD_PIXELS / pixelsPerTexel : 0.f);
    if (pieces.empty())
        return true; // nothing of colour under the sprite, however it is placed
    // Only an upright sprite in an upright view: turned, the pieces' new corners would put a pixel's place in the
    // picture through other arithmetic than the whole quad's, and its filter weights could round the other way.
    if (sprite.getRotation() != 0.f || window.getView().getRotation() != 0.f)
        return false;
    if (pieces.size() == 1 && pieces.front() == rect)
        return false;
    // The pieces' corners go through the sprite's own transform, as the whole quad's do, so that the corners they
    // share with it come out the same; a mirrored sprite shows its picture's columns from right to left.
    const float* m = sprite.getTransform().getMatrix();
    const sf::Color color = sprite.getColor();
    const bool mirror = sprite.GetMirror();
    // Made once and filled whole for each piece, as CDisplayable::AddToBatch does its quad.
    static sf::Vertex quad[4];
    for (const sf::IntRect& piece : pieces) {
        const float left = static_cast<float>(piece.left), right = static_cast<float>(piece.left + piece.width);
        const float top = static_cast<float>(piece.top - rect.top);
        const float bottom = static_cast<float>(piece.top + piece.height - rect.top);
        const float from = mirror ? static_cast<float>(rect.left + rect.width) - right : left - rect.left;
        const float to = from + static_cast<float>(piece.width);
        const float u0 = mirror ? right : left, u1 = mirror ? left : right;
        const float v0 = static_cast<float>(piece.top), v1 = static_cast<float>(piece.top + piece.height);
        CKTSprite::PlaceCorner(quad[0], m, from, top, color, sf::Vector2f(u0, v0) + offset);
        CKTSprite::PlaceCorner(quad[1], m, from, bottom, color, sf::Vector2f(u0, v1) + offset);
        CKTSprite::PlaceCorner(quad[2], m, to, top, color, sf::Vector2f(u1, v0) + offset);
        CKTSprite::PlaceCorner(quad[3], m, to, bottom, color, sf::Vector2f(u1, v1) + offset);
        batch.Add(window, texture, sf::BlendAlpha, quad);
    }
    return true;
}

} // namespace

CDisplayable::CDisplayable()
{
    mSprite.setOrigin(0.5f, 0.5f);
    mSprite.Resize(TILE_SIZE, TILE_SIZE);
}

CDisplayable::~CDisplayable()
{
    EndAnimation();
}

void CDisplayable::EndAnimation()
{
    if (mAnimationState) {
        CAnimationManager::GetSingleton()->DestroyAnimationState(mAnimationState);
        mAnimationState = nullptr;
    }
    mFrameShown = nullptr;
    mShown.valid = false;
}

void CDisplayable::SetPosition(float x, float y)
{
    mSprite.setPosition(x * TILE_SIZE, y * TILE_SIZE);
}

void CDisplayable::SetPosition(const Vector2<float>& position)
{
    SetPosition(position.x, position.y);
}

Vector2<float> CDisplayable::GetPosition() const
{
    return Platform::FromSf(mSprite.getPosition());
}

void CDisplayable::SetScale(float x, float y)
{
    mScale = Vector2<float>(x, y);
    mSprite.Resize(TILE_SIZE * x, TILE_SIZE * y);
}

void CDisplayable::SetScale(const Vector2<float>& scale)
{
    SetScale(scale.x, scale.y);
}

void CDisplayable::SetScale(float s)
{
    SetScale(s, s);
}

void CDisplayable::SetRotation(float degrees)
{
    mSprite.setRotation(Platform::ToSfRotation(degrees));
}

float CDisplayable::GetRotation() const
{
    // SFML keeps rotations in [0, 360); hand back the game's sense in the same range.
    const float r = Platform::FromSfRotation(mSprite.getRotation());
    return r < 0.f ? r + 360.f : r;
}

void CDisplayable::SetColor(float r, float g, float b, float a)
{
    auto byte = [](float c) { return static_cast<sf::Uint8>(static_cast<int>(255.f * c) & 0xff); };
    mSprite.setColor(sf::Color(byte(r), byte(g), byte(b), byte(a)));
}

void CDisplayable::SetColor(const sf::Color& color)
{
    mSprite.setColor(color);
}

void CDisplayable::GetColor(float* r, float* g, float* b, float* a) const
{
    const sf::Color c = mSprite.getColor();
    *r = c.r / 255.f;
    *g = c.g / 255.f;
    *b = c.b / 255.f;
    *a = c.a / 255.f;
}

void CDisplayable::ShowRect(const Rect<int>& rect)
{
    mSprite.setTextureRect(Platform::ToSf(rect));
    mSprite.setOrigin(rect.GetWidth() * 0.5f, rect.GetHeight() * 0.5f);
    mSprite.Resize(TILE_SIZE * mScale.x, TILE_SIZE * mScale.y);
}

void CDisplayable::SetStaticImage(const std::string& name, int index, float inset)
{
    CImage* image = CResourceManager::GetSingleton()->GetImage(name);
    if (image)
        mImageName = name;
    else
        fprintf(stderr, "warning: CDisplayable::SetStaticImage: unable to obtain image `%s'\n", name.c_str());
    SetStaticImage(image, index, inset);
}

void CDisplayable::SetStaticImage(CImage* image, int index, float inset)
{
    EndAnimation();
    mSprite.SetMirror(false);
    if (!image)
        return;
    Rect<int> rect = image->GetRect(index);
    const int shrink = static_cast<int>(inset);
    rect = Rect<int>(rect.Left + shrink, rect.Top + shrink, rect.Right - shrink, rect.Bottom - shrink);
    UseTexture(image);
    ShowRect(rect);
}

void CDisplayable::SetStaticImageFromAtlas(const std::string& atlasName, int index)
{
    CImagePart part = CResourceManager::GetSingleton()->GetImagePart(atlasName, index);
    if (!part.mImage) {
        fprintf(stderr, "warning: CDisplayable::SetStaticImage: unable to obtain image from atlas `%s'\n",
                atlasName.c_str());
        return;
    }
    SetStaticImageFromAtlas(&part);
}

void CDisplayable::SetStaticImageFromAtlas(CImagePart* part)
{
    EndAnimation();
    mSprite.SetMirror(false);
    if (!part || !part->mImage)
        return;
    UseTexture(part->mImage);
    ShowRect(part->mRect);
}

void CDisplayable::SetSubRect(int left, int top, int right, int bottom)
{
    ShowRect(Rect<int>(left, top, right, bottom));
}

void CDisplayable::SetSubRect(const Rect<int>& rect)
{
    ShowRect(rect);
}

void CDisplayable::SetAnimation(const std::string& name)
{
    if (name == mAnimationName)
        return;
    mAnimationName = name;
    EndAnimation();
    mAnimationState = CAnimationManager::GetSingleton()->CreateAnimationState(name);
    if (!mAnimationState)
        fprintf(stderr, "warning: CDisplayable::SetAnimation: unable to obtain animation `%s'\n", name.c_str());
}

void CDisplayable::SetAnimation(SAnimation* animation)
{
    if (!animation || (mAnimationState && mAnimationState->animation == animation))
        return;
    mAnimationName = animation->name;
    EndAnimation();
    mAnimationState = CAnimationManager::GetSingleton()->CreateAnimationState(animation);
}

void CDisplayable::SetClipRect(int left, int top, int right, int bottom)
{
    mClipping.SetClipRect(left, top, right, bottom, static_cast<int>(IEngineSettings::Get().GetScreenHeight()));
}

void CDisplayable::SetClipRect(const Rect<float>& rect)
{
    SetClipRect(static_cast<int>(rect.Left), static_cast<int>(rect.Top), static_cast<int>(rect.Right),
                static_cast<int>(rect.Bottom));
}

void CDisplayable::SetClipPlane(double a, double b, double c, double d)
{
    mClipping.SetClipPlane(a, b, c, d);
}

void CDisplayable::UpdateFromAnimation()
{
    // The images animation frames could not get. Each is asked for and reported once: a frame is drawn many times
    // a second, by every displayable that plays it, and the files do not change while the game runs.
    static std::unordered_set<std::string> missingImages;
    const SAnimationFrame* frame = mAnimationState->GetCurrentFrame();
    // The frame's image by name only when the frame changes or a resource was dropped meanwhile: a frame is shown
    // for many draws, and the name always gives the same image until it is dropped.
    const uint64_t drops = CResourceManager::GetDropCount();
    if (frame != mFrameShown || drops != mFrameDrops) {
        mFrameShown = frame;
        mFrameDrops = drops;
        mFrameImage = nullptr;
        mShown.valid = false;
        if (missingImages.count(frame->imageName))
            return;
        mFrameImage = CResourceManager::GetSingleton()->GetImage(frame->imageName);
        if (!mFrameImage) {
            missingImages.insert(frame->imageName);
            fprintf(stderr, "warning: CDisplayable::Draw: animation: unable to obtain image `%s'\n",
                    frame->imageName.c_str());
            return;
        }
    }
    CImage* image = mFrameImage;
    if (!image)
        return;
    // The same frame of the same picture at the same scale, onto a sprite still as this left it, would only set
    // every value to what it holds: an animated sprite mostly draws its frame again.
    const sf::Texture* texture = &image->GetTexture();
    if (mShown.valid && frame == mShown.frame && texture == mShown.texture && mScale == mShown.scale &&
        mSprite.getTexture() == texture && mSprite.getTextureRect() == mShown.rect &&
        mSprite.getOrigin() == mShown.origin && mSprite.getScale() == mShown.spriteScale &&
        mSprite.GetMirror() == frame->mirror)
        return;
    const bool wholeImage = frame->rect == Rect<int>();
    const Rect<int> rect = wholeImage ? image->GetRect(-1) : frame->rect;
    UseTexture(image);
    mSprite.setTextureRect(Platform::ToSf(rect));
    // Only a new centre is set: setting the same one would have the transform worked out anew for nothing.
    const sf::Vector2f origin = frame->centre == Vector2<float>()
                                    ? sf::Vector2f(rect.GetWidth() * 0.5f, rect.GetHeight() * 0.5f)
                                    : sf::Vector2f(frame->centre.x, frame->centre.y);
    if (origin != mSprite.getOrigin())
        mSprite.setOrigin(origin);
    if (frame->centre == Vector2<float>()) {
        mSprite.Resize(TILE_SIZE * mScale.x, TILE_SIZE * mScale.y);
    } else {
        Vector2<float> factor = mScale;
        if (frame->size != Vector2<int>()) {
            factor.x *= frame->size.x / TILE_SIZE;
            factor.y *= frame->size.y / TILE_SIZE;
        }
        // The shown rectangle rather than the frame's own values: a whole-image frame (all zero) with a centre
        // would otherwise be sized to nothing.
        mSprite.Resize(rect.GetWidth() * factor.x, rect.GetHeight() * factor.y);
    }
    mSprite.SetMirror(frame->mirror);
    mShown = {true, frame, texture, mScale, mSprite.getTextureRect(), mSprite.getOrigin(), mSprite.getScale()};
}

void CDisplayable::UseTexture(CImage* image)
{
    mSprite.setTexture(image->GetTexture(), false);
    const System::Resource::CSpriteAtlas::SPlace& place = image->GetAtlasPlace();
    mPlacedTexture = &image->GetTexture();
    mPlacePage = place.mPage;
    mPlaceOffset = sf::Vector2f(static_cast<float>(place.mLeft), static_cast<float>(place.mTop));
    mPlaceOpaque = place.mOpaque;
}

bool CDisplayable::AddToBatch(CSpriteBatch& batch, sf::RenderWindow& window)
{
    if (!mCanDraw)
        return true;
    if (mClipping.planeEnabled || mClipping.scissorEnabled)
        return false;
    if (mAnimationState)
        UpdateFromAnimation();
    const sf::Texture* texture = mSprite.getTexture();
    sf::Vector2f offset;
    if (texture && texture == mPlacedTexture && mPlacePage) {
        texture = mPlacePage;
        offset = mPlaceOffset;
    }
    bool opaque = texture == mPlacePage && mPlaceOpaque;
    // Made once and filled whole by every sprite: the library's vertices cost a call each to make, and only the
    // drawing thread comes here.
    static sf::Vertex quad[4];
    mSprite.GetWorldQuad(quad, offset);
    for (const sf::Vertex& corner : quad)
        opaque = opaque && corner.color.a == 255;
    // An opaque picture drawn untinted replaces what lies below exactly as blending it would.
    if (opaque)
        batch.Add(window, texture, sf::BlendNone, quad);
    else if (!AddColouredPart(mSprite, batch, window, texture, offset))
        batch.Add(window, texture, sf::BlendAlpha, quad);
    return true;
}

void CDisplayable::Draw(sf::RenderWindow* window)
{
    if (!mCanDraw || !window)
        return;
    if (mAnimationState)
        UpdateFromAnimation();
    mClipping.Begin(*window);
    window->draw(mSprite);
    mClipping.End();
}
