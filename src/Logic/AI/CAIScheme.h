#pragma once
// One behaviour of computer-controlled actors ("wanderer", "melee-chaser", ...). A scheme is one shared object per
// behaviour: everything that belongs to one actor lives in that actor's CActorAIData, which the scheme gets on
// every call. Composite schemes fetch the schemes they are built of by name in Init. The scheme manager creates
// every scheme once, runs each scheme's own Update every step, and the actor AI controllers run UpdateAI for
// their actors; schemes live as long as the world.

#include "Utils/Memory/CSafePtr.h"

#include <string>

class CActorAI;
class CAISchemeManager;
struct CActorAIData;

class CAIScheme
{
public:
    virtual ~CAIScheme() = default;

    // How a controller joins and leaves the scheme; only schemes that keep lists of their actors care.
    virtual void RegisterAI(Memory::CSafePtr<CActorAI>) {}
    virtual void UnregisterAI(Memory::CSafePtr<CActorAI>) {}
    // The scheme's own work of one step, whatever its actors do.
    virtual void Update(float) {}
    // The decision for one actor's record.
    virtual void UpdateAI(CActorAIData* ai, float dt) = 0;
    // The class name, for messages.
    virtual std::string GetName() const = 0;
    // Runs once after every scheme is registered: fetches sub-schemes by name.
    virtual void Init(CAISchemeManager& manager) = 0;
};
