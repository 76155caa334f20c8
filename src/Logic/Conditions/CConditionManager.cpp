/*
 * Keeps the list free of gaps, so that a condition's index is its slot. Registering appends,
 * unregistering fills the hole with the last entry, and SwitchIndex tells a condition when its
 * slot changes. The caller of RegisterCondition must keep the returned index, since it is not
 * written into the condition here.
 */
#include "Logic/Conditions/CConditionManager.h"

#include "Logic/Conditions/CCondition.h"

#include <cstdio>

CConditionManager::CConditionManager()
{
    fprintf(stderr, "CConditionManager::CConditionManager()\n");
}

CConditionManager::~CConditionManager()
{
    fprintf(stderr, "CConditionManager::~CConditionManager()\n");
    // The owners may keep their conditions longer than this list lives; -1 is an index
    // UnregisterCondition ignores.
    for (CCondition* condition : mConditions)
        condition->SwitchIndex(-1);
}

int CConditionManager::RegisterCondition(CCondition* condition)
{
    mConditions.push_back(condition);
    return static_cast<int>(mConditions.size()) - 1;
}

void CConditionManager::UnregisterCondition(int index)
{
    if (index < 0 || index >= static_cast<int>(mConditions.size()))
        return;
    mConditions[static_cast<size_t>(index)]->SwitchIndex(-1);
    // Removing slot 1 of 4 moves entry 3 there and tells it so. The last entry skips this, or it
    // would get its old index back after the -1.
    if (static_cast<size_t>(index) + 1 != mConditions.size()) {
        mConditions[static_cast<size_t>(index)] = mConditions.back();
        mConditions[static_cast<size_t>(index)]->SwitchIndex(index);
    }
    mConditions.pop_back();
}

void CConditionManager::FrameStarted(float secondsPassed)
{
    // By index: a condition's check never changes the list, but an owner destroyed meanwhile would.
    for (size_t i = 0; i < mConditions.size(); ++i)
        mConditions[i]->TryCheck(secondsPassed);
}

void CConditionManager::Clear()
{
    for (CCondition* condition : mConditions)
        condition->ClearTriggered();
}
