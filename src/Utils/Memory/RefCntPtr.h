#pragma once
// Memory::RefCntPtr<T>: the intrusive counting pointer through which pooled and shared objects of the effect
// engine (applied effects, execution contexts, focus objects, effect sources) are held. The count lives in the
// target (CRefPoolable::mRefCount); when the last pointer lets go, the target's Release gives it back to its
// pool or deletes it. A newly allocated object has a count of 0 until a RefCntPtr takes it.

#include "Utils/Memory/CRefPoolable.h"

#include <type_traits>
#include <utility>

namespace Memory {

template <typename T> class RefCntPtr
{
public:
    RefCntPtr() = default;
    RefCntPtr(T* target) : mPtr(target) { Retain(); }
    RefCntPtr(const RefCntPtr& other) : mPtr(other.mPtr) { Retain(); }
    RefCntPtr(RefCntPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefCntPtr(const RefCntPtr<U>& other) : mPtr(other.Get())
    {
        Retain();
    }
    ~RefCntPtr() { Drop(mPtr); }

    // The new target is counted before the old one is let go, so assigning a pointer to itself is safe.
    RefCntPtr& operator=(const RefCntPtr& other)
    {
        T* old = mPtr;
        mPtr = other.mPtr;
        Retain();
        Drop(old);
        return *this;
    }
    RefCntPtr& operator=(RefCntPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = mPtr;
            mPtr = std::exchange(other.mPtr, nullptr);
            Drop(old);
        }
        return *this;
    }
    RefCntPtr& operator=(T* target) { return *this = RefCntPtr(target); }

    void Reset() { Drop(std::exchange(mPtr, nullptr)); }

    T* Get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    bool operator!() const { return mPtr == nullptr; }
    bool operator==(const RefCntPtr& other) const { return mPtr == other.mPtr; }
    bool operator==(const T* other) const { return mPtr == other; }

private:
    void Retain()
    {
        if (mPtr)
            ++mPtr->mRefCount;
    }
    static void Drop(T* target)
    {
        if (target && --target->mRefCount <= 0)
            target->Release();
    }

    T* mPtr = nullptr;
};

} // namespace Memory
