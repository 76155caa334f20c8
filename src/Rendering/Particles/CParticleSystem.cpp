#include "Rendering/Particles/CParticleSystem.h"

#include "Rendering/Particles/Affectors/CPointMass.h"
#include "Rendering/Particles/CParticle.h"
#include "Rendering/Particles/CParticlePool.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/Emitters/IEmiter.h"
#include "Utils/Check.h"

namespace part {

CParticleSystem::CParticleSystem(const SParticleSystemTemplate& params) : mParam(params) {}

CParticleSystem::~CParticleSystem()
{
    Clean();
    delete mEmiter;
}

void CParticleSystem::SetAffector(affector::IAffector* affector, bool owns)
{
    mParam.mAffector = affector;
    mOwnsAffector = owns;
}

void CParticleSystem::Recreate(unsigned n)
{
    if (mParticles)
        CParticlePool::GetSingleton()->Release(mParticles, mParam.mCount);
    mParticles = CParticlePool::GetSingleton()->Allocate(n);
    mParam.mCount = n;
    mActive = 0;
}

void CParticleSystem::Clean()
{
    if (mParticles) {
        CParticlePool::GetSingleton()->Release(mParticles, mParam.mCount);
        mParticles = nullptr;
    }
    if (mOwnsAffector) {
        delete mParam.mAffector;
        mParam.mAffector = nullptr;
        mOwnsAffector = false;
    }
}

void CParticleSystem::AssignPhysical(const ITrackedBody* physical)
{
    if (mParam.mAffector && mParam.mAffector->AffectorName() == "PointMass")
        static_cast<affector::CPointMass*>(mParam.mAffector)->AddPhysical(physical);
}

void CParticleSystem::Update(float dt)
{
    BRANNOC_CHECK(mParticles && mEmiter && mParam.mAffector);
    if (mState == State::SS_ALIVE) {
        mAge += dt;
        if (mAge > mDuration)
            mState = State::SS_ENDING;
        // The emitter still runs in the step in which the emission time ends.
        mActive = mEmiter->Emit(mParticles, mActive, mParam.mCount, dt);
    } else if (mState != State::SS_ENDING) {
        return;
    }

    // The particles living at the start of the step move by their own rates, then the affector changes them all in
    // one call; each particle's changes come in the same order as when the affector took them one by one.
    mLiving.clear();
    for (unsigned i = 0; i < mParam.mCount; ++i) {
        CParticle& p = mParticles[i];
        if (p.mLife <= 0.f)
            continue;
        p.mLife -= dt * p.mLifeDecay;
        p.mPosition += p.mVelocity * dt;
        p.mRotation += dt * p.mRotationSpeed;
        p.mSize += dt * p.mSizeSpeed;
        p.UpdateAlphaFromLife();
        mLiving.push_back(i);
    }
    const unsigned living = static_cast<unsigned>(mLiving.size());
    mParam.mAffector->ModifyEach(mParticles, mLiving.data(), living, dt);
    const unsigned dead = mParam.mCount - living;

    // A system that can never emit again ends with its last particle too: one whose emitter was detached reports
    // no slots in use, and one without slots never has any, yet both would otherwise stay in the manager's list
    // for good. One whose emitter was never placed waits for its owner to place it.
    const bool noSlotsLeftToFill = mParam.mCount == 0 && mState == State::SS_ENDING;
    if (dead == mParam.mCount && (mActive != 0 || mEmiter->IsDetached() || noSlotsLeftToFill))
        mState = State::SS_DEAD;
}

void CParticleSystem::Draw()
{
    BRANNOC_CHECK(mParticles);
    if (mState == State::SS_HIDDEN)
        return;
    renderer::CSpriteRenderer::GetSingleton()->Render(mParticles, mParam.mCount, mParam.mBlendMode);
}

} // namespace part
