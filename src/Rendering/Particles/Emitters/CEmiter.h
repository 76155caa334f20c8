#pragma once
// The particle emitter: placed at a fixed position, following a physical, or detached (emits nothing). It fills
// the slots of its system on a schedule of accumulated time and respawns dead particles from its template's
// ranges. Owned by its particle system; the particle manager places it and detaches it when the physical it
// follows is destroyed.

#include "Rendering/Particles/Emitters/IEmiter.h"
#include "Rendering/Particles/Emitters/SEmiterTemplate.h"

class ITrackedBody;

namespace part::emiter {

class CEmiter : public IEmiter
{
public:
    enum EMode
    {
        MODE_DETACHED = -1,
        MODE_FIXED = 0,
        MODE_FOLLOW = 1
    };

    CEmiter(const SEmiterTemplate& tmpl, const Vector2<float>& position);
    explicit CEmiter(const SEmiterTemplate& tmpl);
    CEmiter(const SEmiterTemplate& tmpl, const ITrackedBody* physical);

    unsigned Emit(CParticle* slots, unsigned active, unsigned total, float dt) override;
    void SetSpeed(float speed) override { mTemplate.mSpeed = speed; }
    float GetSpeed() override { return mTemplate.mSpeed; }
    bool IsDetached() const override { return mPlaced && mMode == MODE_DETACHED; }

    // Fixes the emitter at a position in tiles.
    void SetPosition(const Vector2<float>& position);
    // Makes the emitter follow the physical (null detaches it).
    void SetPhysical(const ITrackedBody* physical);
    // Forgets the physical and stops emitting.
    void Detach();

    const ITrackedBody* GetPhysical() const { return mPhysical; }
    int GetMode() const { return mMode; }
    const Vector2<float>& GetPosition() const { return mPosition; }

    SEmiterTemplate mTemplate;

private:
    void Respawn(CParticle& p, float radius);

    Vector2<float> mPosition; // tiles
    const ITrackedBody* mPhysical = nullptr;
    int mMode = MODE_DETACHED;
    // Set once the emitter has been fixed or given a physical to follow.
    bool mPlaced = false;
    float mAccumulator = 0.f;
};

} // namespace part::emiter
