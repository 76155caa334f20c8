#include "Utils/CSingletonCleaner.h"

#include "Utils/Check.h"

#include <cstdio>

CSingletonCleaner* CSingletonCleaner::msInstance = nullptr;

CSingletonCleaner::CSingletonCleaner()
{
    fprintf(stderr, "CSingletonCleaner::CSingletonCleaner()\n");
    msInstance = this;
}

CSingletonCleaner::~CSingletonCleaner()
{
    fprintf(stderr, "CSingletonCleaner::~CSingletonCleaner()\n");
    BRANNOC_CHECK(msInstance);
    // Pop only after each call returns: a Cleanup() may still reach other singletons.
    while (!mObjects.empty()) {
        mObjects.back()->Cleanup();
        mObjects.pop_back();
    }
    msInstance = nullptr;
}

CSingletonCleaner* CSingletonCleaner::GetSingleton()
{
    BRANNOC_CHECK(msInstance && "CSingletonCleaner should be created in main and not accesed otherwise");
    return msInstance;
}

void CSingletonCleaner::Register(CCleanupable* object)
{
    mObjects.push_back(object);
}
