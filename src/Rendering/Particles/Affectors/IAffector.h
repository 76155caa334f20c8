#pragma once
// A particle affector changes every living particle of a system once per step, after the system's own
// integration. Affectors are named in the particle file, owned by the particle manager and shared by every system
// made from a template that names them, so they keep no per-particle state.

#include <string>

namespace part {
struct CParticle;
}

namespace part::affector {

class IAffector
{
public:
    virtual ~IAffector() = default;
    virtual void Modify(CParticle& particle, float dt) = 0;
    virtual std::string AffectorName() = 0;
};

} // namespace part::affector
