#include "Map/CSceneNode.h"

#include "Map/CSceneBody.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/TileSize.h"

#include <algorithm>

Vector2<float> CSceneNode::GetPosition() const
{
    if (mBody)
        return mBody->GetPosition();
    if (mDoodahImage)
        return mDoodahPosition;
    if (mDoodah)
        return mDoodah->GetPosition() / TILE_SIZE;
    return {};
}

Rect<float> CSceneNode::GetBoundingRect() const
{
    Vector2<float> half;
    if (mBody) {
        if (const CDisplayable* displayable = mBody->GetDisplayable())
            half = displayable->GetScale() * 0.5f;
        else
            half = mBody->GetRectSize() * 0.5f;
    } else if (mDoodahImage) {
        // As the displayable would answer: its picture's pixels are its scale in tiles.
        const float m = std::max(mDoodahScale.x, mDoodahScale.y) * TILE_SIZE;
        half = Vector2<float>(m * mDoodahScale.x / 128.f, m * mDoodahScale.y / 128.f);
    } else if (mDoodah) {
        const Vector2<float> size = mDoodah->GetSFSprite()->GetSize();
        const float m = std::max(size.x, size.y);
        const Vector2<float> scale = mDoodah->GetScale();
        half = Vector2<float>(m * scale.x / 128.f, m * scale.y / 128.f);
    }
    const Vector2<float> p = GetPosition();
    return {p.x - half.x, p.y - half.y, p.x + half.x, p.y + half.y};
}

bool CSceneNode::GetVisibility() const
{
    if (mBody)
        return mBody->GetDisplayable() && mBody->GetDisplayable()->GetCanDraw();
    if (mDoodah)
        return mDoodah->GetCanDraw();
    return false;
}

void CSceneNode::SetVisibility(bool visible)
{
    if (mBody && mBody->GetDisplayable())
        mBody->GetDisplayable()->SetCanDraw(visible);
    if (mDoodahImage) {
        if (visible && !mDoodah) {
            mDoodah = CDrawableManager::GetSingleton()->CreateDisplayable(mDoodahLayer);
            mDoodah->SetStaticImage(mDoodahImage, -1, 0.f);
            mDoodah->SetScale(mDoodahScale.x, mDoodahScale.y);
            mDoodah->SetPosition(mDoodahPosition.x, mDoodahPosition.y);
            mDoodah->SetRotation(mDoodahRotation);
            mDoodah->SetCanDraw(true);
        } else if (!visible && mDoodah) {
            CDrawableManager::GetSingleton()->DestroyDrawable(mDoodah);
            mDoodah = nullptr;
        }
        return;
    }
    if (mDoodah)
        mDoodah->SetCanDraw(visible);
}

void CSceneNode::SetColor(float r, float g, float b, float a)
{
    float* saved = mSavedColor;
    if (mBody) {
        mBody->GetColor(&saved[0], &saved[1], &saved[2], &saved[3]);
        mBody->SetColor(r, g, b, a);
    } else if (mDoodah) {
        mDoodah->GetColor(&saved[0], &saved[1], &saved[2], &saved[3]);
        mDoodah->SetColor(r, g, b, a);
    }
}

void CSceneNode::SetPreviousColor()
{
    const float r = mSavedColor[0], g = mSavedColor[1], b = mSavedColor[2], a = mSavedColor[3];
    SetColor(r, g, b, a);
}
