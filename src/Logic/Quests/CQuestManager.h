#pragma once
// Quests and quest flags. Holds every loaded quest, "data/plot/test-quest.xml" (our story) first, then
// "data/plot/tutorial.xml" (the tutorial's goals, which only the tutorial map's objects move on), then the
// achievement quests, and hands each raised event to all of them in load order. Keeps the quest flags: named
// markers that console lines define and undefine and that quests and dialogs test. Quest nodes act through
// console lines and notepad notes, which reach the game through the two hooks the game sets (the world cannot
// call the console or the screens itself).
//
// The story state belongs to one game: ResetStory forgets flags, progress, quest items and notes (a new game,
// a loaded game), and SerializeStory writes the lines that bring them back into a saved game.

#include "Logic/CWorld.h"
#include "Logic/Conditions/IQuestFlags.h"
#include "Utils/Delegate.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quests {

class CQuest;
class CQuestEvent;

// One of the world's managers (CWorld); the flags of the conditions.
class CQuestManager : public IQuestFlags
{
public:
    // The world's quests (CWorld::Quests).
    static CQuestManager* GetSingleton() { return &CWorld::Get().Quests(); }

    static constexpr const char* STORY_QUEST = "data/plot/test-quest.xml";
    static constexpr const char* TUTORIAL_QUEST = "data/plot/tutorial.xml";

    CQuestManager();
    ~CQuestManager();
    CQuestManager(const CQuestManager&) = delete;
    CQuestManager& operator=(const CQuestManager&) = delete;

    // Creates a quest, loads it from the quest file and appends it, whatever the outcome of the load.
    void LoadQuest(const std::string& path);
    // Appends a quest that is already built; the manager owns it.
    void AddQuest(std::unique_ptr<CQuest> quest);
    // The first quest loaded from the path, or null.
    CQuest* FindQuest(const std::string& path) const;

    // Every loaded quest gets the event, in load order; the caller keeps and frees it.
    void HandleEvent(CQuestEvent* event);

    bool FlagDefined(const std::wstring& flag) const override { return mFlags.count(flag) != 0; }
    // False, with a message on standard error, for a name that is not one token.
    bool DefineFlag(const std::wstring& flag);
    void UndefFlag(const std::wstring& flag) { mFlags.erase(flag); }
    const std::map<std::wstring, bool>& GetFlags() const { return mFlags; }
    // One word of a console line: not empty, no white space, double quote, "[", "]" or control character.
    static bool IsToken(const std::wstring& word);

    // Bounds of the notepad, far beyond what our quests write (a handful of pages of a few notes, each a few
    // hundred characters), so that a save or a mod cannot make the notepad too large to load, show or save.
    static constexpr std::size_t MAX_NOTE_PAGES = 64;
    static constexpr std::size_t MAX_NOTES_A_PAGE = 64;
    static constexpr std::size_t MAX_NOTE_CHARACTERS = 2000;
    static constexpr std::size_t MAX_PAGE_CHARACTERS = 200;

    // What quest nodes do, through the hooks; without them a line or a note goes nowhere.
    void RunLines(const std::vector<std::wstring>& lines);
    // False, with a message on the console and nothing added, for a note past the notepad's bounds: a new page
    // when it holds MAX_NOTE_PAGES, a note on a page that holds MAX_NOTES_A_PAGE, a text or page name too long.
    bool AddNote(const std::wstring& page, const std::wstring& content);

    // Forgets the story of the running game: flags, every quest's progress, quest items, notes and the
    // remembered truths of conditions. A new game and a loaded game call it first.
    void ResetStory();
    // The lines of a saved game that restore the story: "define-quest-flag", "set-quest-progress" per quest
    // that moved and "add-quest-item" per held item, UTF-8, one a line.
    std::string SerializeStory() const;

    // Runs a node's console lines in order (set by the game to the command interpreter, which runs them as data).
    CDelegate<void(const std::vector<std::wstring>&)> mRunLines;
    // Adds a note to a notepad page (page, text) and empties the notepad (set by the in-game screens).
    CDelegate<void(const std::wstring&, const std::wstring&)> mAddNote;
    CDelegate<void()> mClearNotes;

    // The quest files in the order they were loaded, and their quests.
    std::vector<std::string> mQuestFiles;
    std::vector<std::unique_ptr<CQuest>> mQuests;

private:
    std::map<std::wstring, bool> mFlags;
    // The notes added to each page since the story was last reset, as the notepad holds them.
    std::map<std::wstring, std::size_t> mNotesByPage;
    enum ERefusal
    {
        REFUSED_LENGTH,
        REFUSED_PAGES,
        REFUSED_NOTES,
        REFUSAL_KINDS,
    };
    static constexpr unsigned REFUSALS_TOLD = 5;
    unsigned mRefusalsTold[REFUSAL_KINDS] = {};
};

} // namespace Quests
