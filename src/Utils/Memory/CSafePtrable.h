#pragma once
// Memory::CSafePtrable<T>: the base of every class that Memory::CSafePtr can point to (actors, actor AIs, dynamic
// regions). It roots the ring of safe pointers to the object; its destructor nulls them all, so holders learn of
// a death by reading null.

#include "Utils/Memory/CSafePtr.h"

namespace Memory {

template <typename T> class CSafePtrable
{
public:
    CSafePtrable() = default;
    // A copy is another object: no safe pointer to the original points to it.
    CSafePtrable(const CSafePtrable&) {}
    CSafePtrable& operator=(const CSafePtrable&) { return *this; }

    virtual ~CSafePtrable()
    {
        mSafeRoot.mPtr = nullptr;
        if (mSafeRoot.IsAlone())
            return;
        CSafePtr<T>* other = mSafeRoot.mNext;
        mSafeRoot.Leave();
        other->NullAll();
    }

private:
    friend class CSafePtr<T>;

    // Its pointer is set to the object itself when the first safe pointer joins: a base cannot name its
    // derived object while it is being built.
    CSafePtr<T> mSafeRoot;
};

} // namespace Memory
