#pragma once
// Memory::CSafePtr<T>: a weak pointer that reads null once its target is destroyed. Abilities, effects, AI
// behaviours and regions hold actors and other physicals through it; it never keeps its target alive. All safe
// pointers to one target form a ring through their own links, rooted in the target's Memory::CSafePtrable base,
// whose destructor nulls the whole ring. No allocation: safe pointers may sit in containers as plain values.

namespace Memory {

template <typename T> class CSafePtrable;

template <typename T> class CSafePtr
{
public:
    CSafePtr() = default;
    CSafePtr(T* target) : mPtr(target) { JoinTarget(); }
    CSafePtr(const CSafePtr& other) : mPtr(other.mPtr)
    {
        if (mPtr)
            JoinAfter(const_cast<CSafePtr*>(&other));
    }
    ~CSafePtr() { Leave(); }

    CSafePtr& operator=(const CSafePtr& other)
    {
        if (this == &other)
            return *this;
        Leave();
        mPtr = other.mPtr;
        if (mPtr)
            JoinAfter(const_cast<CSafePtr*>(&other));
        return *this;
    }
    CSafePtr& operator=(T* target)
    {
        Leave();
        mPtr = target;
        JoinTarget();
        return *this;
    }

    void Reset()
    {
        Leave();
        mPtr = nullptr;
    }

    T* Get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    bool operator!() const { return mPtr == nullptr; }
    bool operator==(const CSafePtr& other) const { return mPtr == other.mPtr; }
    bool operator==(const T* other) const { return mPtr == other; }

    // Starting here and walking the ring: every member reads null and becomes a ring of one.
    void NullAll()
    {
        CSafePtr* member = this;
        do {
            CSafePtr* next = member->mNext;
            member->mPtr = nullptr;
            member->mNext = member;
            member->mPrev = member;
            member = next;
        } while (member != this);
    }

    // A pointer that belongs to no target is a ring of one.
    bool IsAlone() const { return mNext == this && mPrev == this; }

private:
    friend class CSafePtrable<T>;

    void JoinTarget()
    {
        if (!mPtr)
            return;
        CSafePtrable<T>& owner = *mPtr;
        owner.mSafeRoot.mPtr = mPtr;
        JoinAfter(&owner.mSafeRoot);
    }

    void JoinAfter(CSafePtr* member)
    {
        mPrev = member;
        mNext = member->mNext;
        member->mNext->mPrev = this;
        member->mNext = this;
    }

    void Leave()
    {
        mPrev->mNext = mNext;
        mNext->mPrev = mPrev;
        mNext = this;
        mPrev = this;
    }

    T* mPtr = nullptr;
    CSafePtr* mNext = this;
    CSafePtr* mPrev = this;
};

} // namespace Memory
