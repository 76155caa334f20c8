#pragma once
// Picks what something aims at, as seen from one physical (the emitter): everything of the chooser's categories
// within its range, inside the cone of its angle around the emitter's facing, dead or alive as configured, nearest
// first, at most its count. A homing bullet asks for one target; the "retarget" effect applies a nested effect to
// every target chosen and, when fewer were found than wanted and the chooser aims at the ground, performs it at
// random points in front of the emitter. Read from a "target-chooser" element by its owner (a bullet emitter or
// the effect compiler) and read-only afterwards apart from the scratch list every search reuses.

#include "Logic/Effects/CComputedValue.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/CXml.h"
#include "Utils/Memory/RefCntPtr.h"
#include "Utils/Vector2.h"

#include <vector>

class CPhysical;

class CTargetChooser
{
public:
    // Orders candidates by their distance to the emitter.
    struct DistanceToEmiterComparator
    {
        explicit DistanceToEmiterComparator(CPhysical* emitter);
        bool operator()(CPhysical* first, CPhysical* second) const;
        Vector2<float> mOrigin;
    };

    CTargetChooser();
    virtual ~CTargetChooser() = default;

    // Reads "filter", "range", "angle", "count", "aim-at-ground" and "dead-bodies" from the children of the
    // element; a null element reads the document's root element.
    void Load(CXml& xml, CXml::Node* node);

    // The nearest acceptable physical around the emitter, or null.
    virtual CPhysical* Choose(CPhysical* emitter, Memory::RefCntPtr<CExecutionContext> context);
    // Every target chosen around the emitter, nearest first.
    void ChooseMultiple(CPhysical* emitter, std::vector<CPhysical*>& out, Memory::RefCntPtr<CExecutionContext> context);
    // The selection proper over the candidates given: not the excluded one, dead or alive as configured, inside the
    // cone, nearest first, at most the count.
    void ChooseFromList(CPhysical* emitter, const std::vector<CPhysical*>& candidates, std::vector<CPhysical*>& out,
                        CPhysical* excluded, Memory::RefCntPtr<CExecutionContext> context);
    // A random ground point in front of the emitter; found is false (and the point zero) without an emitter.
    Vector2<float> ChoosePos(CPhysical* emitter, Memory::RefCntPtr<CExecutionContext> context, bool& found);
    // Runs the compiled effect at that offset (-1 for none) on the targets chosen around the emitter, and at ground
    // points for the missing ones when the chooser aims at the ground.
    void Perform(CPhysical* emitter, int effect, Memory::RefCntPtr<CEffectSource> source,
                 Memory::RefCntPtr<CExecutionContext> context);

    CComputedValue mRange;
    // Category mask; 0 finds nothing.
    int mFilter = 0;
    // The largest deviation from the facing to either side, in degrees.
    CComputedValue mAngle;
    int mAimAtGround = 0;
    CComputedValue mCount;
    // Non-zero: only dead physicals; 0: only living ones.
    int mDeadBodies = 0;

    bool mLoaded = false;

private:
    std::vector<CPhysical*> mScratch;
};
