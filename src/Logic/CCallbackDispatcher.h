#pragma once
// The death callbacks of one physical: functions registered with a callee and data, run in registration order
// when the owner dies. Actors and detectors each own one and run it at the start of their destructors; a lair
// registers on the monsters it spawned and on its blocking detector, and unregisters from them when it goes
// first.

#include <vector>

class CPhysical;

class CCallbackDispatcher
{
public:
    using Function = void (*)(CPhysical* dying, void* callee, void* data);

    struct SRegisteredFunc
    {
        Function mFunction;
        void* mCallee;
        void* mData;
    };

    explicit CCallbackDispatcher(CPhysical* owner) : mOwner(owner) {}

    void RegisterEventDeath(Function function, void* callee, void* data);
    // Every registration of that callee; the others keep their order.
    void UnregisterCallee(void* callee);
    // Runs every registration in order; the list stays.
    void Dispatch();
    void ExecuteCallback(SRegisteredFunc& registration);

    const std::vector<SRegisteredFunc>& GetFunctions() const { return mFunctions; }

private:
    CPhysical* mOwner;
    std::vector<SRegisteredFunc> mFunctions;
};
