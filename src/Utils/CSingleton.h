#pragma once
// Base of every manager singleton. An instance is built on first use by GetSingleton() and is never deleted;
// its constructor registers it with the CSingletonCleaner of main(), which calls Cleanup() at shutdown.
// msSingleton is set before the derived constructor runs, so objects built there may call back into it.

#include "Utils/CCleanupable.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Check.h"

template <typename T> class CSingleton : public CCleanupable
{
public:
    static T* GetSingleton()
    {
        if (!msSingleton)
            new T;
        return msSingleton;
    }

    void Cleanup() override {}

    ~CSingleton() override
    {
        BRANNOC_CHECK(msSingleton);
        msSingleton = nullptr;
    }

protected:
    // The downcast happens while T is still being built; it only adjusts the address, so the sanitizer's
    // dynamic-type check does not apply here.
    __attribute__((no_sanitize("vptr"))) CSingleton()
    {
        BRANNOC_CHECK(!msSingleton);
        msSingleton = static_cast<T*>(this);
        CSingletonCleaner::GetSingleton()->Register(this);
    }

public:
    static T* msSingleton;
};

template <typename T> T* CSingleton<T>::msSingleton = nullptr;
