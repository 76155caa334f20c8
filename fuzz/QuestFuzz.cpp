// Fuzz target of the quest reader: the bytes are a quest file. The quest is read, then driven the way play drives
// it: for a few rounds, every flag its requirements name is defined and every event its requirements wait for is
// raised (plus one no requirement waits for), so that nodes fire, run their lines (which go nowhere here: the
// game's hooks are not set) and move on. The progress is then read and put back as a saved game does, a progress
// that does not fit is refused, and the story is forgotten before the next input.

#include "FuzzSupport.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"

#include <string>
#include <vector>

namespace {

constexpr int ROUNDS = 3;

void RaiseAwaited(Quests::CQuest& quest, const Quests::SQuestNode& node)
{
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    for (const Quests::CQuestNodeRequirement* requirement : node.requirements) {
        if (!requirement)
            continue;
        if (!requirement->mFlag.empty())
            quests->DefineFlag(requirement->mFlag);
        if (requirement->mPattern) {
            Quests::CQuestEvent event(requirement->mPattern->GetKind(), requirement->mPattern->GetText());
            quest.Update(&event);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("quest.xml", data, size);

    Quests::CQuest quest;
    quest.Load(path);
    for (int round = 0; round < ROUNDS; ++round) {
        RaiseAwaited(quest, quest.GetRoot());
        // A copy of the list: a node's lines may not change it here, but the quest is not asked to promise that.
        const std::vector<Quests::SQuestNode> nodes = quest.GetNodes();
        for (const Quests::SQuestNode& node : nodes)
            RaiseAwaited(quest, node);
        Quests::CPhysicalDeathByGenre stray(L"nobody");
        quest.Update(&stray);
    }

    const int current = quest.GetCurrentNode();
    std::vector<int> counts = quest.GetCounts();
    quest.ResetProgress();
    quest.SetProgress(current, counts);
    counts.push_back(1);
    quest.SetProgress(current, counts);
    quest.SetProgress(static_cast<int>(quest.GetNodes().size()), quest.GetCounts());
    quests->ResetStory();
    return 0;
}
