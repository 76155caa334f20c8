#include "Map/CSceneBody.h"

#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/CDisplayable.h"

void CSceneBody::GetColor(float* r, float* g, float* b, float* a) const
{
    *r = mColor[0];
    *g = mColor[1];
    *b = mColor[2];
    *a = mColor[3];
}

void CSceneBody::SetColor(float r, float g, float b, float a)
{
    mColor[0] = r;
    mColor[1] = g;
    mColor[2] = b;
    mColor[3] = a;
    if (mDisplayable)
        mDisplayable->SetColor(r, g, b, a);
}

void CSceneBody::StillEntryChanged()
{
    if (mSceneNode.mScene)
        mSceneNode.mScene->StillEntryChanged(&mSceneNode);
}

void CSceneBody::LogMove() const
{
    // Never grown here: a crowd's collision pass moves bodies many times a step, and the watcher sets the room.
    if (sMoveLog->mBodies.size() < sMoveLog->mBodies.capacity())
        sMoveLog->mBodies.push_back(this);
    else
        sMoveLog->mOverflowed = true;
}
