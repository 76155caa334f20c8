#pragma once
// A particle system definition from the particle file: the shared affector and emitter template, the number of
// slots, the range of emission times and the blend mode. The particle manager owns the templates (and the
// affectors and emitter templates they point to); every live system starts with a copy.

#include <cstdint>

namespace part {

namespace affector {
class IAffector;
}
namespace emiter {
struct SEmiterTemplate;
}

// How a system's particles are blended onto the frame.
enum EBlendMode
{
    BLEND_NORMAL = 0, // alpha blending
    BLEND_ADD = 1,
    BLEND_MULTIPLY = 2,
    BLEND_NONE = 3
};

struct SParticleSystemTemplate
{
    affector::IAffector* mAffector = nullptr;
    unsigned mCount = 0;
    emiter::SEmiterTemplate* mEmiterTemplate = nullptr;
    // Bounds of the emission time in seconds, used when the caller gives none.
    float mMinDuration = 10.f;
    float mMaxDuration = 15.f;
    int mBlendMode = BLEND_NORMAL;
    // Hash of the system's name.
    std::uint64_t mHandle = 0;
};

} // namespace part
