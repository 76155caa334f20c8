#pragma once
// The quest items the players carry: plain names that non-player characters hand over and take back in their
// dialogs. No physical object, statistics or picture; the list belongs to the game, not to one player. One of the
// world's managers (CWorld), story state like the quests: a new game empties it and a saved game fills it again.

#include "Logic/CWorld.h"

#include <string>
#include <vector>

class CEquipment
{
public:
    // The world's quest items (CWorld::Equipment).
    static CEquipment* GetSingleton() { return &CWorld::Get().Equipment(); }

    struct SQuestItem
    {
        std::wstring id;
        std::wstring name;
    };

    // Appends the item, also when one of the same id is held.
    void AddItem(const std::wstring& id, const std::wstring& name);
    // Removes the first item of exactly this id, if any.
    void RemoveItem(const std::wstring& id);
    bool ContainsItem(const std::wstring& id) const;
    void Clear() { mItems.clear(); }

    const std::vector<SQuestItem>& GetItems() const { return mItems; }

private:
    std::vector<SQuestItem> mItems;
};
