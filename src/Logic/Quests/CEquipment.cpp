/*
 * Keeps the quest items in the order they were received; an id may occur several times, and each
 * removal takes out only its oldest entry.
 */
#include "Logic/Quests/CEquipment.h"

#include <algorithm>

void CEquipment::AddItem(const std::wstring& id, const std::wstring& name)
{
    mItems.push_back({id, name});
}

void CEquipment::RemoveItem(const std::wstring& id)
{
    auto found = std::find_if(mItems.begin(), mItems.end(), [&](const SQuestItem& item) { return item.id == id; });
    if (found != mItems.end())
        mItems.erase(found);
}

bool CEquipment::ContainsItem(const std::wstring& id) const
{
    return std::any_of(mItems.begin(), mItems.end(), [&](const SQuestItem& item) { return item.id == id; });
}
