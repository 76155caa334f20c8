#pragma once
// A quest that writes down the deaths the story hears of, "id:NAME" then "genre:KIND", for the tests of when a death
// is told and when it is not.

#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"

#include <string>
#include <vector>

namespace TestSupport {

class CDeathLog : public Quests::CQuest
{
public:
    explicit CDeathLog(std::vector<std::wstring>* log) : mLog(log) {}
    void Update(Quests::CQuestEvent* event) override
    {
        if (auto* byId = dynamic_cast<Quests::CPhysicalDeathById*>(event))
            mLog->push_back(L"id:" + byId->GetText());
        else if (auto* byGenre = dynamic_cast<Quests::CPhysicalDeathByGenre*>(event))
            mLog->push_back(L"genre:" + byGenre->GetText());
    }

private:
    std::vector<std::wstring>* mLog;
};

} // namespace TestSupport
