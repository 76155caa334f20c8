#pragma once
// Memory::CRefPoolable: the base of objects shared through Memory::RefCntPtr. It carries the reference count and
// the pool the object came from; when the last RefCntPtr lets go, Release gives the object back to that pool, or
// deletes it when it was made with new. Applied effects, execution contexts, focus objects and effect sources
// derive from it.

#include "Utils/Memory/CPoolable.h"

namespace Memory {

class CRefPoolable : public CPoolable
{
public:
    CRefPoolable() = default;
    // A copy is a separate object: it starts uncounted and belongs to no pool.
    CRefPoolable(const CRefPoolable&) : CPoolable() {}
    CRefPoolable& operator=(const CRefPoolable&) { return *this; }
    ~CRefPoolable() override = default;

    void Bind(CPoolBase* pool) override { mPool = pool; }
    virtual void Release();

    int mRefCount = 0;
    CPoolBase* mPool = nullptr;
};

} // namespace Memory
