#include "Logic/Quests/CQuestManager.h"

#include "Logic/Quests/CQuest.h"

#include <cstdio>

namespace Quests {

CQuestManager::CQuestManager()
{
    fprintf(stderr, "CQuestManager::CQuestManager()\n");
}

CQuestManager::~CQuestManager() = default;

void CQuestManager::LoadQuest(const std::string& path)
{
    mQuestFiles.push_back(path);
}

void CQuestManager::AddQuest(std::unique_ptr<CQuest> quest)
{
    mQuests.push_back(std::move(quest));
}

void CQuestManager::HandleEvent(CQuestEvent* event)
{
    // By index: a quest's console line may load another quest meanwhile.
    for (size_t i = 0; i < mQuests.size(); ++i)
        mQuests[i]->Update(event);
}

} // namespace Quests
