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
    CSceneNode* node = new CSceneNode;
    node->mDoodahId = mId;
    if (!mAnimName.empty()) {
        CDisplayable* displayable = CDrawableManager::GetSingleton()->CreateDisplayable(mLayer);
        displayable->SetAnimation(mAnimName);
        displayable->SetScale(mScale);
        displayable->SetPosition(mX, mY);
        displayable->SetRotation(mRot);
        node->mDoodah = displayable;
    } else {
        System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(mFile);
        if (!image) {
            delete node;
            return nullptr;
        }
        // A static sprite keeps its native size: a 128 x 64 picture at scale 1 covers 2 x 1 tiles. Its displayable
        // is made only while it is in view (CSceneNode::SetVisibility).
        node->mDoodahImage = image;
        node->mDoodahPosition = Vector2<float>(mX, mY);
        node->mDoodahScale = Vector2<float>(static_cast<float>(image->GetWidth()) * mScale / TILE_SIZE,
                                            static_cast<float>(image->GetHeight()) * mScale / TILE_SIZE);
        node->mDoodahRotation = mRot;
        node->mDoodahLayer = mLayer;
    }
    CMapManager::GetSingleton()->GetSceneManager()->AddSceneNode(node);
    if (node->mCellId < 0) {
        // A scene without cells (no map) files nothing; the sprite would belong to nobody.
        if (node->mDoodah)
            CDrawableManager::GetSingleton()->DestroyDrawable(node->mDoodah);
        delete node;
        return nullptr;
    }
    return node;
}

} // namespace Map
