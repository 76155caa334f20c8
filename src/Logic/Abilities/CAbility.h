#pragma once
// An ability: what a player or a monster casts, read from an XML file under "data/abilities" or "data/player".
// A resource owned by the registry (CResourceManager::GetAbility); ability trees, performers and slots hold raw
// pointers to it. Until abilities are read, none loads. The player controller reads its key sequence and whether
// it is channelled.

#include "ResourceManager/IResource.h"

#include <memory>
#include <string>

class CAIAbilityHint;

class CAbility : public IResource
{
public:
    std::string GetType() override { return "CAbility"; }
    bool Load(std::map<std::string, std::string>&) override { return false; }
    void Drop() override { delete this; }

    // The display name, localised; effect sources print it.
    std::wstring mName;
    // The key sequence over the letters a to d ("ab": ability key 0, then 1); empty for none.
    std::string mTrigger;
    // Lasts while its last key is held.
    bool mIsChanneled = false;
    // What buying levels from an ability tree asks of it: the highest level, and whether it is for sale at all.
    int mMaxLevel = 2147483647;
    bool mBuyable = true;
    // When the AI uses the ability, from the file's "ai-hint" element; null without one.
    std::shared_ptr<CAIAbilityHint> mAIHint;
};
