#pragma once
// The quest items the players carry: plain names that non-player characters hand over and take back in their
// dialogs. No physical object, statistics or picture; the list belongs to the game, not to one player. A
// singleton created on first use; a new game empties it and a saved game fills it again.

#include "Utils/CSingleton.h"

#include <string>
#include <vector>

class CEquipment : public CSingleton<CEquipment>
{
public:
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
