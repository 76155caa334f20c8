#pragma once
// The frame listeners of the game loop in their step order: by step priority, then by the order they registered
// (see EStepPriority). Owned by the game object, which walks it once per logic step. A listener registered while
// the list is being walked steps in that same walk when its place comes after the one stepping; none is removed
// while a walk runs.

#include "Platform/IFrameListener.h"

#include <cstddef>
#include <map>
#include <utility>

class CFrameListenerList
{
    using Order = std::map<std::pair<int, unsigned>, IFrameListener*>;

public:
    // Walks the listeners in step order.
    class const_iterator
    {
    public:
        explicit const_iterator(Order::const_iterator at) : mAt(at) {}
        IFrameListener* operator*() const { return mAt->second; }
        const_iterator& operator++()
        {
            ++mAt;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return mAt == other.mAt; }
        bool operator!=(const const_iterator& other) const { return mAt != other.mAt; }

    private:
        Order::const_iterator mAt;
    };

    // Adds the listener at its priority; false, and the first place kept, when it is already in the list.
    bool Add(IFrameListener* listener, EStepPriority priority);
    // Takes the listener out; returns how many were taken out (0 or 1).
    size_t erase(IFrameListener* listener);
    // Whether the listener is in the list (0 or 1).
    size_t count(IFrameListener* listener) const;
    size_t size() const { return mOrder.size(); }
    bool empty() const { return mOrder.empty(); }

    const_iterator begin() const { return const_iterator(mOrder.begin()); }
    const_iterator end() const { return const_iterator(mOrder.end()); }

private:
    Order::const_iterator Find(IFrameListener* listener) const;

    Order mOrder;
    unsigned mRegistered = 0;
};
