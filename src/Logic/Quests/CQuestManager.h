#pragma once
// Quests and quest flags, advanced by typed events.

#include "Utils/CSingleton.h"

#include <memory>
#include <string>
#include <vector>

namespace Quests {

class CQuest;
class CQuestEvent;

class CQuestManager : public CSingleton<CQuestManager>
{
public:
    CQuestManager();
    ~CQuestManager() override;

    // Creates a quest, loads it from the quest file and appends it, whatever the outcome of the load.
    void LoadQuest(const std::string& path);
    // Appends a quest that is already built; the manager owns it.
    void AddQuest(std::unique_ptr<CQuest> quest);

    // Every loaded quest gets the event, in load order; the caller keeps and frees it.
    void HandleEvent(CQuestEvent* event);

    // The quest files in the order they were loaded; the quests themselves come with the quest graphs.
    std::vector<std::string> mQuestFiles;
    std::vector<std::unique_ptr<CQuest>> mQuests;
};

} // namespace Quests
