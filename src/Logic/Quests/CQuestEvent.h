#pragma once
// The typed events that advance quests: the quest manager hands each to every loaded quest, which neither keeps
// nor frees it. A physical's destruction raises the first two kinds, by its id and by its genre.

#include <string>

namespace Quests {

class CQuestEvent
{
public:
    enum EKind
    {
        PHYSICAL_DEATH_BY_ID = 0,
        PHYSICAL_DEATH_BY_GENRE = 1,
    };

    explicit CQuestEvent(int kind) : mKind(kind) {}
    virtual ~CQuestEvent() = default;

    int GetKind() const { return mKind; }

private:
    int mKind;
};

class CPhysicalDeathById : public CQuestEvent
{
public:
    explicit CPhysicalDeathById(const std::wstring& id) : CQuestEvent(PHYSICAL_DEATH_BY_ID), mId(id) {}
    std::wstring mId;
};

class CPhysicalDeathByGenre : public CQuestEvent
{
public:
    explicit CPhysicalDeathByGenre(const std::wstring& genre) : CQuestEvent(PHYSICAL_DEATH_BY_GENRE), mGenre(genre) {}
    std::wstring mGenre;
};

} // namespace Quests
