#pragma once
// The typed events that advance quests: a physical destroyed (by its id, by its genre), a dialog line shown, a
// quest item given or taken, and a difficulty set, each carrying one text. The raiser builds one, hands it to
// the quest manager and frees it after the call; nobody keeps it. Quest requirements hold an event of the same
// kind as a pattern and ask it whether a raised event matches.

#include <string>

namespace Quests {

enum questEventType
{
    PHYSICAL_DEATH_BY_ID = 0,
    PHYSICAL_DEATH_BY_GENRE = 1,
    STATEMENT_DISPLAY = 2,
    ITEM_GIVEN = 3,
    ITEM_TAKEN = 4,
    DIFFICULTY_SET = 5,
};

class CQuestEvent
{
public:
    // The old name of the kinds, kept for the raisers that use it.
    using EKind = questEventType;

    CQuestEvent(int kind, const std::wstring& text) : mKind(kind), mText(text) {}
    virtual ~CQuestEvent() = default;

    int GetKind() const { return mKind; }
    const std::wstring& GetText() const { return mText; }

    // Called on a pattern with the raised event: the same kind and exactly the same text.
    virtual bool Equal(const CQuestEvent* other) const
    {
        return other && other->mKind == mKind && other->mText == mText;
    }

private:
    int mKind;
    std::wstring mText;
};

class CPhysicalDeathById : public CQuestEvent
{
public:
    explicit CPhysicalDeathById(const std::wstring& id) : CQuestEvent(PHYSICAL_DEATH_BY_ID, id) {}
};

class CPhysicalDeathByGenre : public CQuestEvent
{
public:
    explicit CPhysicalDeathByGenre(const std::wstring& genre) : CQuestEvent(PHYSICAL_DEATH_BY_GENRE, genre) {}
};

class CStatementDisplay : public CQuestEvent
{
public:
    explicit CStatementDisplay(const std::wstring& id) : CQuestEvent(STATEMENT_DISPLAY, id) {}
};

class CItemGiven : public CQuestEvent
{
public:
    explicit CItemGiven(const std::wstring& id) : CQuestEvent(ITEM_GIVEN, id) {}
};

class CItemTaken : public CQuestEvent
{
public:
    explicit CItemTaken(const std::wstring& id) : CQuestEvent(ITEM_TAKEN, id) {}
};

// Only a pattern: it matches an event of its kind while the game's difficulty factor equals its text.
class CDifficultySet : public CQuestEvent
{
public:
    explicit CDifficultySet(const std::wstring& factor) : CQuestEvent(DIFFICULTY_SET, factor) {}
    bool Equal(const CQuestEvent* other) const override;
};

} // namespace Quests
