#include "GUI/CImageBox.h"

#include "GUI/CRoot.h"
#include "Platform/SfmlConvert.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

#include <algorithm>

namespace GUI {

namespace {
// Children of an image box lie above both of its sprites.
constexpr unsigned IMAGE_BOX_CHILD_LAYER_STEP = 2;
constexpr float OPAQUE = 255.f;
} // namespace

CImageBox::CImageBox(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_IMAGE_BOX, parent, layer)
{
    mChildLayerStep = IMAGE_BOX_CHILD_LAYER_STEP;
    mLowerSprite = CreateSprite(static_cast<int>(layer));
    mUpperSprite = CreateSprite(static_cast<int>(layer) - 1);
}

CImageBox::~CImageBox()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    for (CHudSprite* sprite : {mLowerSprite, mUpperSprite})
        if (sprite)
            drawables->DestroyDrawable(sprite);
}

void CImageBox::AddImageToSequence(const std::string& path)
{
    if (path.empty())
        return;
    mSequence.push_back(path);
    mImagesChanged = true;
    MarkChanged();
}

void CImageBox::ReleaseImages()
{
    mSequence.clear();
    mImagesChanged = true;
    MarkChanged();
}

void CImageBox::SetSequenceState(float state)
{
    state = std::min(MAX_STATE, std::max(0.f, state));
    if (state != mState) {
        mImagesChanged = true;
        MarkChanged();
    }
    mState = state;
}

void CImageBox::SetSequenceState(int index)
{
    // With a single image there is nothing to divide by.
    if (mSequence.size() < 2) {
        SetSequenceState(0.f);
        return;
    }
    SetSequenceState(static_cast<float>(index) / static_cast<float>(mSequence.size() - 1));
}

bool CImageBox::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    if (event == MOUSE_PRESS_LEFT)
        CRoot::GetSingleton()->SetActiveObject(nullptr);
    return false;
}

void CImageBox::PlaceSprite(CHudSprite* sprite)
{
    sf::Sprite* s = sprite->GetSFSprite();
    const sf::Texture* texture = s->getTexture();
    if (!texture)
        return;
    const float w = static_cast<float>(texture->getSize().x);
    const float h = static_cast<float>(texture->getSize().y);
    const int left = static_cast<int>((w - mZoom * w) * mPan.x);
    const int top = static_cast<int>((h - mZoom * h) * mPan.y);
    // The picture's part is whole texels: it is centred and stretched by its own size, not by the zoomed size it
    // was cut from, so that it fills the box to the last pixel whatever the zoom (a cutscene's slow camera).
    const sf::IntRect part(left, top, static_cast<int>(mZoom * w), static_cast<int>(mZoom * h));
    const float sw = static_cast<float>(part.width);
    const float sh = static_cast<float>(part.height);
    s->setTextureRect(part);
    s->setOrigin(sw / 2.f, sh / 2.f);
    s->setPosition(GetGlobalPosition().x + GetGlobalSize().x / 2.f, GetGlobalPosition().y + GetGlobalSize().y / 2.f);
    if (sw > 0.f && sh > 0.f)
        s->setScale(GetGlobalSize().x / sw, GetGlobalSize().y / sh);
    s->setRotation(Platform::ToSfRotation(mRotation));
    sprite->SetClipRect(GetClipRect());
}

void CImageBox::UpdateSprites(float dt)
{
    // Without both sprites the box does nothing: the root takes the drag image's upper sprite away after a drop.
    if (!mLowerSprite || !mUpperSprite)
        return;
    // A hidden box's pictures wait until it is shown: they are decoded on first use.
    if (mVisible && mImagesChanged && !mSequence.empty()) {
        const size_t n = mSequence.size();
        const float d = static_cast<float>(n - 1) * mState;
        const size_t i = std::min(static_cast<size_t>(d), n - 1);
        const size_t j = i + 1 < n ? i + 1 : n - 1;
        // An image that cannot be loaded leaves the sprite with the picture it had.
        SetSpriteImage(mLowerSprite, mSequence[i]);
        SetSpriteImage(mUpperSprite, mSequence[j]);
        mUpperSprite->GetSFSprite()->setColor(
            sf::Color(255, 255, 255, static_cast<sf::Uint8>((d - static_cast<float>(i)) * OPAQUE)));
        mImagesChanged = false;
    }
    mLowerSprite->SetVisible(mVisible);
    mUpperSprite->SetVisible(mVisible);
    if (!mVisible)
        return;
    mRotation += dt * mRotationSpeed;
    PlaceSprite(mLowerSprite);
    PlaceSprite(mUpperSprite);
}

} // namespace GUI
