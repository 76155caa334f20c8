#include "Logic/CCallbackDispatcher.h"

#include <algorithm>

void CCallbackDispatcher::RegisterEventDeath(Function function, void* callee, void* data)
{
    mFunctions.push_back({function, callee, data});
}

void CCallbackDispatcher::UnregisterCallee(void* callee)
{
    std::erase_if(mFunctions, [callee](const SRegisteredFunc& f) { return f.mCallee == callee; });
}

void CCallbackDispatcher::Dispatch()
{
    // By index, on a copy of each entry: a callback may unregister callees or register others while the list
    // runs, and a callee unregistered meanwhile is not called.
    for (size_t i = 0; i < mFunctions.size(); ++i) {
        SRegisteredFunc registration = mFunctions[i];
        ExecuteCallback(registration);
    }
}

void CCallbackDispatcher::ExecuteCallback(SRegisteredFunc& registration)
{
    if (registration.mFunction)
        registration.mFunction(mOwner, registration.mCallee, registration.mData);
}
