#pragma once
// An animation a template names, looked up in the animation manager the first time an object needs it rather than
// when the template loads: loading templates (the resource check, map files) must not bring the animation
// manager, and with it the game, into being. An empty name is no animation; a name the manager does not hold is
// reported once, by the manager, and stays null.

#include <string>

struct SAnimation;

struct SLazyAnimation
{
    void SetName(const std::string& name)
    {
        mName = name;
        mAnimation = nullptr;
        mResolved = false;
    }
    const std::string& GetName() const { return mName; }
    // Null without a name or when the manager does not hold it. Held by the animation manager.
    SAnimation* Get();

private:
    std::string mName;
    SAnimation* mAnimation = nullptr;
    bool mResolved = false;
};
