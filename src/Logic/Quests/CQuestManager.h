#pragma once
// Quests and quest flags, advanced by typed events.

#include "Utils/CSingleton.h"

#include <string>
#include <vector>

namespace Quests {

class CQuestManager : public CSingleton<CQuestManager>
{
public:
    CQuestManager();

    // Creates a quest, loads it from the quest file and appends it, whatever the outcome of the load.
    void LoadQuest(const std::string& path);

    // The quest files in the order they were loaded; the quests themselves come with the quest graphs.
    std::vector<std::string> mQuestFiles;
};

} // namespace Quests
