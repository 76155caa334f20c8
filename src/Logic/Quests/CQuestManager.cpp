#include "Logic/Quests/CQuestManager.h"

#include <cstdio>

namespace Quests {

CQuestManager::CQuestManager()
{
    fprintf(stderr, "CQuestManager::CQuestManager()\n");
}

void CQuestManager::LoadQuest(const std::string& path)
{
    mQuestFiles.push_back(path);
}

} // namespace Quests
