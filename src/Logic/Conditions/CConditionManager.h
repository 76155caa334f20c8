#pragma once
// The conditions polled every step: sticky conditions ("once", "never") and those of trigger regions, so that a
// truth that lasts a moment is remembered even when nobody asks then. It points at the conditions, their owners
// keep them; each registered condition knows its place in the list. One of the world's managers (CWorld); the game
// hooks it into its frame listeners, and its steps stop during every pause.

#include "Logic/CWorld.h"
#include "Platform/IFrameListener.h"

#include <vector>

class CCondition;
class IQuestFlags;

class CConditionManager : public IFrameListener
{
public:
    // The world's conditions (CWorld::Conditions).
    static CConditionManager* GetSingleton() { return &CWorld::Get().Conditions(); }

    CConditionManager();
    ~CConditionManager() override;

    // Appends the condition; returns its index.
    int RegisterCondition(CCondition* condition);
    // The last condition takes the freed place; an index outside the list does nothing.
    void UnregisterCondition(int index);

    void FrameStarted(float secondsPassed) override;
    // Clears the remembered truths of every registered condition: a new game, a loaded game.
    void Clear();

    const std::vector<CCondition*>& GetConditions() const { return mConditions; }

    // Where the "flag" conditions read the quest flags: the quest manager, while it exists; null reads every flag
    // undefined.
    void SetQuestFlags(const IQuestFlags* flags) { mQuestFlags = flags; }
    const IQuestFlags* GetQuestFlags() const { return mQuestFlags; }

private:
    std::vector<CCondition*> mConditions;
    const IQuestFlags* mQuestFlags = nullptr;
};
