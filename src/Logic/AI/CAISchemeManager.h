#pragma once
// The AI schemes by name: a singleton created on first use that owns every scheme and registers the game's
// own names ("wanderer", "stupidchaser", "quickchaser", "lair-guardian", "ranged-caster", "melee-chaser",
// "boid-chaser", "generic-combat", "idle-movement", "turning-only"). Enemy templates and "set-ai-scheme" look
// schemes up here.

#include "Logic/AI/CAIScheme.h"
#include "Utils/CSingleton.h"

#include <map>
#include <memory>
#include <string>

class CAISchemeManager : public CSingleton<CAISchemeManager>
{
public:
    CAISchemeManager();

    // Null when no scheme has that name.
    CAIScheme* GetScheme(const std::wstring& name);
    // Takes ownership; a scheme of the same name is replaced.
    void RegisterScheme(std::unique_ptr<CAIScheme> scheme);

private:
    std::map<std::wstring, std::unique_ptr<CAIScheme>> mSchemes;
};
