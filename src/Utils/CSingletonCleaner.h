#pragma once
// The registry of every singleton. main() owns the one instance as a local object; its destruction is the
// program's shutdown: every registered singleton gets Cleanup(), newest first. No singleton is deleted.

#include "Utils/CCleanupable.h"

#include <vector>

class CSingletonCleaner
{
public:
    CSingletonCleaner();
    virtual ~CSingletonCleaner();

    static CSingletonCleaner* GetSingleton();
    void Register(CCleanupable* object);

private:
    static CSingletonCleaner* msInstance;
    std::vector<CCleanupable*> mObjects;
};
