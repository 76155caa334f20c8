#include "Map/CDoodahDescriptor.h"

#include "Map/CMapManager.h"
#include "Map/CSceneNode.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/TileSize.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

namespace Map {

CSceneNode* CDoodahDescriptor::Create()
{
    CDisplayable* displayable = nullptr;
    if (!mAnimName.empty()) {
        displayable = CDrawableManager::GetSingleton()->CreateDisplayable(mLayer);
        displayable->SetAnimation(mAnimName);
        displayable->SetScale(mScale);
    } else {
        System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(mFile);
        if (!image)
            return nullptr;
        displayable = CDrawableManager::GetSingleton()->CreateDisplayable(mLayer);
        displayable->SetStaticImage(image, -1, 0.f);
        // A static sprite keeps its native size: a 128 x 64 picture at scale 1 covers 2 x 1 tiles.
        displayable->SetScale(static_cast<float>(image->GetWidth()) * mScale / TILE_SIZE,
                              static_cast<float>(image->GetHeight()) * mScale / TILE_SIZE);
    }
    displayable->SetPosition(mX, mY);
    displayable->SetRotation(mRot);
    CSceneNode* node = new CSceneNode;
    node->mDoodah = displayable;
    node->mDoodahId = mId;
    CMapManager::GetSingleton()->GetSceneManager()->AddSceneNode(node);
    if (node->mCellId < 0) {
        // A scene without cells (no map) files nothing; the sprite would belong to nobody.
        CDrawableManager::GetSingleton()->DestroyDrawable(displayable);
        delete node;
        return nullptr;
    }
    return node;
}

} // namespace Map
