#pragma once
// The registry of every singleton. main() owns the one instance as a local object; its destruction is the
// program's shutdown: every registered singleton gets Cleanup(), newest first. No singleton is deleted.
// Newest first is what makes the game's teardown the reverse of its start-up (GameServices builds in order).

#include "Utils/CCleanupable.h"

#include <functional>
#include <string>
#include <vector>

class CSingletonCleaner
{
public:
    CSingletonCleaner();
    virtual ~CSingletonCleaner();

    static CSingletonCleaner* GetSingleton();
    void Register(CCleanupable* object);
    // For an object destroyed before the program ends: it gets no Cleanup().
    void Unregister(CCleanupable* object);

    // The type names of the registered objects, oldest first: the order the services were actually made in.
    std::vector<std::string> Names() const;
    // Hears each object's type name just before its Cleanup(), in the order of the clean-up.
    std::function<void(const std::string&)> mCleaning;

private:
    static CSingletonCleaner* msInstance;
    std::vector<CCleanupable*> mObjects;
};
