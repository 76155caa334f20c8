#pragma once
// The validity token of a channelled cast: the ability performer allocates one when the channel starts and
// invalidates it when the focus breaks; every applied effect made for the channel holds it and ends once it reads
// invalid. Shared through Memory::RefCntPtr and pooled: casts make and drop them at a high rate in combat.

#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

class CFocusObject : public Memory::CRefPoolable
{
public:
    using Pool = Memory::CPool<CFocusObject, 1024>;

    CFocusObject() { ++InstancesCount; }
    CFocusObject(const CFocusObject&) = delete;
    CFocusObject& operator=(const CFocusObject&) = delete;
    ~CFocusObject() override { --InstancesCount; }

    // A valid token from the program-wide pool, not yet counted: wrap it in a Memory::RefCntPtr at once.
    static CFocusObject* Alloc();
    // The program-wide pool, made with its first block on first use.
    static Pool& GetPool();

    // Once invalid, always invalid.
    void Invalidate() { mValid = false; }
    bool IsValid() const { return mValid; }

    static inline int InstancesCount = 0;

private:
    bool mValid = true;
};
