/*
 * Keeps listeners in a map keyed by priority and registration number, so plain iteration gives the
 * step order. Lookup by listener therefore has to scan the values.
 */
#include "Platform/CFrameListenerList.h"

bool CFrameListenerList::Add(IFrameListener* listener, EStepPriority priority)
{
    if (!listener || Find(listener) != mOrder.end())
        return false;
    // The number only grows, even after erase. Priorities 1, 0, 1 get keys (1,0), (0,1), (1,2):
    // the second listener steps first.
    mOrder.emplace(std::make_pair(static_cast<int>(priority), mRegistered++), listener);
    return true;
}

size_t CFrameListenerList::erase(IFrameListener* listener)
{
    const Order::const_iterator at = Find(listener);
    if (at == mOrder.end())
        return 0;
    mOrder.erase(at);
    return 1;
}

size_t CFrameListenerList::count(IFrameListener* listener) const
{
    return Find(listener) != mOrder.end() ? 1 : 0;
}

CFrameListenerList::Order::const_iterator CFrameListenerList::Find(IFrameListener* listener) const
{
    for (Order::const_iterator at = mOrder.begin(); at != mOrder.end(); ++at)
        if (at->second == listener)
            return at;
    return mOrder.end();
}
