#pragma once
// What the particle manager needs of a live particle system: stepping, drawing, its state and its parts.

#include "Utils/Rect.h"

#include <cstdint>

class ITrackedBody;

namespace part {

namespace affector {
class IAffector;
}
namespace emiter {
class IEmiter;
}

namespace State {
enum SystemState
{
    SS_ALIVE = 0,  // emitting
    SS_HIDDEN = 1, // neither updated nor drawn
    SS_ENDING = 3, // no more emission; the particles live out
    SS_DEAD = 4    // the manager deletes the system
};
}

class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    virtual State::SystemState GetState() = 0;
    virtual void SetState(State::SystemState state) = 0;
    virtual unsigned TotalParticles() = 0;
    virtual unsigned AliveParticles() = 0;
    virtual void SetAffector(affector::IAffector* affector) = 0;
    virtual void SetEmiter(emiter::IEmiter* emiter) = 0;
    virtual emiter::IEmiter* GetEmiter() = 0;
    // The area the particles cover, in pixels; a system that does not track it answers the empty rectangle.
    virtual Rect<float> GetBoundingBox() = 0;
    virtual void SetDuration(float duration) = 0;
    virtual float GetDuration() = 0;
    // Seconds spent emitting so far, and back to none.
    virtual float GetSystemAge() = 0;
    virtual void ResetSystemAge() = 0;
    virtual void AssignPhysical(const ITrackedBody*) {}
    virtual std::uint64_t GetEffectHandle() = 0;
};

} // namespace part
