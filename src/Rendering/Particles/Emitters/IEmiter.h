#pragma once
// What a particle system needs of its emitter: fill and respawn slots each step. The system owns its emitter.

namespace part {
struct CParticle;
}

namespace part::emiter {

class IEmiter
{
public:
    // Respawns dead slots among the first `active` ones, after growing `active` by the emission schedule; returns
    // the new number of slots in use.
    virtual unsigned Emit(CParticle* slots, unsigned active, unsigned total, float dt) = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual float GetSpeed() = 0;
    virtual ~IEmiter() = default;
    // True when the emitter was placed and has been detached since: it will never emit again. One not placed yet
    // is not detached, since its owner may still place it.
    virtual bool IsDetached() const = 0;
};

} // namespace part::emiter
