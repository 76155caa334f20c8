#pragma once
// A live particle system: a fixed array of particle slots, an emitter that fills and respawns them and an
// affector that changes the living ones each step. Made from a template by the particle manager, which owns it,
// steps it once per game step and draws it once per frame. It emits for its emission time, then lets its
// particles live out and reports itself dead.

#include "Rendering/Particles/IParticleSystem.h"
#include "Rendering/Particles/SParticleSystemTemplate.h"

#include <vector>

namespace part {

struct CParticle;

class CParticleSystem : public IParticleSystem
{
public:
    explicit CParticleSystem(const SParticleSystemTemplate& params);
    ~CParticleSystem() override;
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    void Draw() override;
    void Update(float dt) override;
    State::SystemState GetState() override { return mState; }
    void SetState(State::SystemState state) override { mState = state; }
    unsigned TotalParticles() override { return mParam.mCount; }
    unsigned AliveParticles() override { return mActive; }
    void SetAffector(affector::IAffector* affector) override { SetAffector(affector, false); }
    void SetEmiter(emiter::IEmiter* emiter) override { mEmiter = emiter; }
    emiter::IEmiter* GetEmiter() override { return mEmiter; }
    // Culling looks at the owner's position, not at the particles: nothing is tracked here.
    Rect<float> GetBoundingBox() override { return Rect<float>(0.f, 0.f, 0.f, 0.f); }
    void SetDuration(float duration) override { mDuration = duration; }
    float GetDuration() override { return mDuration; }
    float GetSystemAge() override { return mAge; }
    void ResetSystemAge() override { mAge = 0.f; }
    void AssignPhysical(const ITrackedBody* physical) override;
    std::uint64_t GetEffectHandle() override { return mParam.mHandle; }
    virtual void SetAffector(affector::IAffector* affector, bool owns);

    // Frees the slots and allocates n dead ones.
    void Recreate(unsigned n);
    // Frees the slots and, when the system owns it, the affector.
    void Clean();

    const CParticle* GetParticles() const { return mParticles; }

private:
    SParticleSystemTemplate mParam;
    emiter::IEmiter* mEmiter = nullptr;
    CParticle* mParticles = nullptr;
    bool mOwnsAffector = false;
    State::SystemState mState = State::SS_ALIVE;
    unsigned mActive = 0;
    float mDuration = 0.f;
    float mAge = 0.f;
    // The slots living at the start of the current step; kept so that stepping allocates nothing.
    std::vector<unsigned> mLiving;
};

} // namespace part
