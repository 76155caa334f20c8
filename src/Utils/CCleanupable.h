#pragma once
// Polymorphic base of every singleton: the one hook the singleton clean-up calls at shutdown.
// Owned by nobody in particular; CSingletonCleaner keeps a plain pointer to each instance.

class CCleanupable
{
public:
    virtual void Cleanup() {}
    virtual ~CCleanupable() = default;
};
