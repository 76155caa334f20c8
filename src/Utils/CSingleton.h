#pragma once
// Base of every manager singleton, a service of the game. The game's composition root (GameServices) builds every
// service in its stated order; from then on GetSingleton() is an accessor only, and asking it for a service that was
// never built is a checked error (Utils/Services.h). Before the root has built, GetSingleton() makes the instance on
// first use: the tool modes and the tests that make only what they need. An instance is never deleted; its
// constructor registers it with the CSingletonCleaner of main(), which calls Cleanup() at shutdown, newest first:
// the reverse of the root's order. msSingleton is set before the derived constructor runs, so objects built there
// may call back into it.

#include "Utils/CCleanupable.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Check.h"
#include "Utils/Services.h"

#include <typeinfo>

template <typename T> class CSingleton : public CCleanupable
{
public:
    static T* GetSingleton()
    {
        if (!msSingleton) [[unlikely]] {
            if (Services::Built())
                Services::Missing(typeid(T));
            new T;
        }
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
