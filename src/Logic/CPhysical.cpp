#include "Logic/CPhysical.h"

#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"

CPhysical::~CPhysical()
{
    // Effects and particle emitters keep plain pointers to the physicals they follow: let them go first. Neither
    // manager is created just to be told.
    if (CGraphicalEffects::msSingleton)
        CGraphicalEffects::msSingleton->NoticePhysicalDestroyed(this);
    if (part::CParticleManager::msSingleton)
        part::CParticleManager::msSingleton->RemoveFromPhysical(this, 0);
    if (mDisplayable)
        CDrawableManager::GetSingleton()->DestroyDrawable(mDisplayable);
}

void CPhysical::SetPosition(const Vector2<float>& position, bool)
{
    mPosition = position;
}

void CPhysical::Update(float dt)
{
    SetPosition(mPosition + mVelocity * dt);
}

void CPhysical::SetDisplayable(CDisplayable* displayable)
{
    if (mDisplayable && mDisplayable != displayable)
        CDrawableManager::GetSingleton()->DestroyDrawable(mDisplayable);
    mDisplayable = displayable;
}

void CPhysical::GetColor(float* r, float* g, float* b, float* a) const
{
    *r = mColor[0];
    *g = mColor[1];
    *b = mColor[2];
    *a = mColor[3];
}

void CPhysical::SetColor(float r, float g, float b, float a)
{
    mColor[0] = r;
    mColor[1] = g;
    mColor[2] = b;
    mColor[3] = a;
}
