#pragma once
// One quest: a graph of nodes advanced by quest events. Owned by the quest manager, which hands it every event.
// This is the part the world's events reach; the quest graphs and their files come with the quest system.

namespace Quests {

class CQuestEvent;

class CQuest
{
public:
    virtual ~CQuest() = default;
    virtual void Update(CQuestEvent*) {}
};

} // namespace Quests
