/*
 * Passes raised events to the loaded quests in turn and keeps what a story leaves behind: flags,
 * note counts and the quests themselves. Nodes that fire come back through RunLines and AddNote,
 * which pass lines and accepted notes to the hooks. SerializeStory turns the state into console
 * lines, flags first, then quest progress, then items, and ResetStory empties the same state. The
 * object registers itself with the death notices and the condition manager, so its destructor has
 * to undo both.
 */
#include "Logic/Quests/CQuestManager.h"

#include "Logic/CGameRules.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/Quests/CDeathNotice.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Map/WorldPrint.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <cwctype>
#include <sstream>

namespace Quests {

namespace {

std::string ToUTF8(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        StringUtils::AppendUTF8(out, c);
    return out;
}

// A word of a saved line, between double quotes; a double quote inside would end the word early, so it becomes
// a single one.
std::string Quoted(const std::wstring& word)
{
    std::wstring safe = word;
    for (wchar_t& c : safe)
        if (c == L'"')
            c = L'\'';
    std::string quoted(1, '"');
    quoted += ToUTF8(safe);
    quoted += '"';
    return quoted;
}

} // namespace

bool CDifficultySet::Equal(const CQuestEvent* other) const
{
    // The raised event's text is not compared. The pattern's own text is read as a number and held
    // against the rules' current factor, so the new difficulty must be in the rules before the
    // event is raised.
    if (!other || other->GetKind() != DIFFICULTY_SET)
        return false;
    std::wistringstream in(GetText());
    // Quest files write the factor with a decimal point; the classic locale reads "1.5" the same
    // way whatever the global locale is.
    in.imbue(std::locale::classic());
    float factor = 0.f;
    if (!(in >> factor))
        return false;
    return factor == World::Rules().GetDifficultyFactor();
}

CQuestManager::CQuestManager()
{
    fprintf(stderr, "CQuestManager::CQuestManager()\n");
    CDeathNotice::Listen([this](CQuestEvent* event) { HandleEvent(event); });
    // The condition manager is made before the quests and goes after them (CWorld).
    CConditionManager::GetSingleton()->SetQuestFlags(this);
    LoadQuest(STORY_QUEST);
    LoadQuest(TUTORIAL_QUEST);
}

CQuestManager::~CQuestManager()
{
    // The listener captured this object, so it must not outlive it.
    CDeathNotice::Leave();
    CConditionManager* conditions = CConditionManager::GetSingleton();
    // Withdraws only its own registration: if another object has since become the source of flags,
    // it stays in place.
    if (conditions->GetQuestFlags() == this)
        conditions->SetQuestFlags(nullptr);
}

void CQuestManager::LoadQuest(const std::string& path)
{
    auto quest = std::make_unique<CQuest>();
    quest->Load(path);
    mQuestFiles.push_back(path);
    mQuests.push_back(std::move(quest));
}

// The quest gets no entry in mQuestFiles, so the two lists cannot be paired by index.
void CQuestManager::AddQuest(std::unique_ptr<CQuest> quest)
{
    mQuests.push_back(std::move(quest));
}

CQuest* CQuestManager::FindQuest(const std::string& path) const
{
    for (const auto& quest : mQuests)
        if (quest->GetPath() == path)
            return quest.get();
    return nullptr;
}

// The size is read again on each pass, so a quest appended during the loop gets the same event.
// The list may grow and move its pointers, but the quest being updated stays where it is.
void CQuestManager::HandleEvent(CQuestEvent* event)
{
    // By index: a quest's console line may load another quest meanwhile.
    for (size_t i = 0; i < mQuests.size(); ++i)
        mQuests[i]->Update(event);
}

bool CQuestManager::IsToken(const std::wstring& word)
{
    if (word.empty())
        return false;
    // The classification functions depend on the locale; the plain test below 32 refuses those
    // control characters in every locale.
    for (wchar_t c : word)
        if (c == L'"' || c == L'[' || c == L']' || std::iswspace(static_cast<wint_t>(c)) ||
            std::iswcntrl(static_cast<wint_t>(c)) || (c >= 0 && c < 32))
            return false;
    return true;
}

bool CQuestManager::DefineFlag(const std::wstring& flag)
{
    // SerializeStory writes flags without quotes, so a name like "door open" would come back as
    // two words.
    if (!IsToken(flag)) {
        fprintf(stderr, "WARNING: quest flag \"%s\" is not one word; not defined\n", ToUTF8(flag).c_str());
        return false;
    }
    mFlags[flag] = true;
    return true;
}

void CQuestManager::RunLines(const std::vector<std::wstring>& lines)
{
    if (mRunLines && !lines.empty())
        mRunLines(lines);
}

bool CQuestManager::AddNote(const std::wstring& page, const std::wstring& content)
{
    // A save or a mod may refuse notes by the thousand: each kind of refusal is told a few times, the last time
    // saying that the rest go untold, so that the console keeps what came before.
    const auto refuse = [this](ERefusal kind, const wchar_t* format, auto... values) {
        unsigned& told = mRefusalsTold[kind];
        if (told < REFUSALS_TOLD)
            Map::WorldPrintf(format, values...);
        // With a limit of 5, the fifth refusal prints its own message and then this closing one;
        // the sixth prints nothing.
        if (++told == REFUSALS_TOLD)
            Map::WorldPrintf(L"(more notes refused for this reason are not reported)");
        return false;
    };
    if (content.size() > MAX_NOTE_CHARACTERS || page.size() > MAX_PAGE_CHARACTERS)
        return refuse(REFUSED_LENGTH,
                      L"note refused: a page name holds at most %zu characters and a note %zu (%zu and %zu given)",
                      MAX_PAGE_CHARACTERS, MAX_NOTE_CHARACTERS, page.size(), content.size());
    const auto found = mNotesByPage.find(page);
    // Only a new page is refused here. With 64 pages in use, a note for one of them still passes
    // until that page is full.
    if (found == mNotesByPage.end() && mNotesByPage.size() >= MAX_NOTE_PAGES)
        return refuse(REFUSED_PAGES, L"note refused: the notepad holds at most %zu pages", MAX_NOTE_PAGES);
    if (found != mNotesByPage.end() && found->second >= MAX_NOTES_A_PAGE)
        return refuse(REFUSED_NOTES, L"note refused: page \"%ls\" holds at most %zu notes", page.c_str(),
                      MAX_NOTES_A_PAGE);
    // Counted even when no hook is set, so the bounds do not depend on the screens being there.
    ++mNotesByPage[page];
    if (mAddNote)
        mAddNote(page, content);
    return true;
}

void CQuestManager::ResetStory()
{
    mFlags.clear();
    for (const auto& quest : mQuests)
        quest->ResetProgress();
    CEquipment::GetSingleton()->Clear();
    CConditionManager::GetSingleton()->Clear();
    // These counts mirror the notepad and must be cleared together with it; otherwise an empty
    // notepad could still refuse notes.
    mNotesByPage.clear();
    for (unsigned& told : mRefusalsTold)
        told = 0;
    if (mClearNotes)
        mClearNotes();
}

std::string CQuestManager::SerializeStory() const
{
    std::string out;
    for (const auto& [flag, defined] : mFlags)
        if (defined)
            out += "define-quest-flag " + ToUTF8(flag) + "\n";
    for (const auto& quest : mQuests) {
        // A quest whose file did not load (missing, or a mod without it) has no progress to keep.
        if (quest->GetPath().empty() || quest->GetPath().find('"') != std::string::npos || quest->GetNodes().empty())
            continue;
        const std::vector<int> counts = quest->GetCounts();
        // A line reads like set-quest-progress "data/plot/tutorial.xml" 3 0 2: current node 3,
        // then the remaining counts 0 and 2 in the order the requirements were read. A quest still
        // at its start gives -1 as its node.
        std::string line = "set-quest-progress \"";
        line += quest->GetPath();
        line += "\" ";
        line += std::to_string(quest->GetCurrentNode());
        for (int count : counts) {
            line += ' ';
            line += std::to_string(count);
        }
        out += line;
        out += '\n';
    }
    // Ids and names are not checked to be single words as flags are, so both go between quotes.
    for (const CEquipment::SQuestItem& item : CEquipment::GetSingleton()->GetItems()) {
        out += "add-quest-item ";
        out += Quoted(item.id);
        out += ' ';
        out += Quoted(item.name);
        out += '\n';
    }
    return out;
}

} // namespace Quests
