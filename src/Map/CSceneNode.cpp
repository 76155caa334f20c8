#include "Map/CSceneNode.h"

#include "Logic/CPhysical.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/TileSize.h"

#include <algorithm>

Vector2<float> CSceneNode::GetPosition() const
{
    if (mPhysical)
        return mPhysical->GetPosition();
    if (mDoodah)
        return mDoodah->GetPosition() / TILE_SIZE;
    return {};
}

Rect<float> CSceneNode::GetBoundingRect() const
{
    Vector2<float> half;
    if (mPhysical) {
        if (const CDisplayable* displayable = mPhysical->GetDisplayable())
            half = displayable->GetScale() * 0.5f;
        else
            half = mPhysical->GetRectSize() * 0.5f;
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
    if (mPhysical)
        return mPhysical->GetDisplayable() && mPhysical->GetDisplayable()->GetCanDraw();
    if (mDoodah)
        return mDoodah->GetCanDraw();
    return false;
}

void CSceneNode::SetVisibility(bool visible)
{
    if (mPhysical && mPhysical->GetDisplayable())
        mPhysical->GetDisplayable()->SetCanDraw(visible);
    if (mDoodah)
        mDoodah->SetCanDraw(visible);
}

void CSceneNode::SetColor(float r, float g, float b, float a)
{
    float* saved = mSavedColor;
    if (mPhysical) {
        mPhysical->GetColor(&saved[0], &saved[1], &saved[2], &saved[3]);
        mPhysical->SetColor(r, g, b, a);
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
