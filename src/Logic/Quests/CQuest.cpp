/*
 * Reads a quest as a graph of nodes with requirements and moves through it as events arrive. Load
 * creates the nodes and their requirements; Update offers each event to the children of the
 * current node, then to the global nodes, and ExecuteNode runs the lines and notes of those whose
 * requirements hold. Progress consists of the current node and the remaining count of each
 * requirement, which GetCounts and SetProgress exchange by position. Lines run by a node can raise
 * further events and re-enter Update, hence the copies and the nesting limit.
 */
#include "Logic/Quests/CQuest.h"

#include "GUI/Localization/CLocalizator.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"
#include "Utils/CXml.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace Quests {

namespace {

// The pattern a requirement word makes of its text; null for the flag word and unknown words.
CQuestEvent* MakePattern(const std::string& word, const std::wstring& text)
{
    // Words must match exactly. The pattern is newly allocated and belongs to the caller.
    static const struct
    {
        const char* word;
        CQuestEvent* (*make)(const std::wstring&);
    } PATTERNS[] = {
        {"PhysicalDeathById", [](const std::wstring& t) -> CQuestEvent* { return new CPhysicalDeathById(t); }},
        {"PhysicalDeathByGenre", [](const std::wstring& t) -> CQuestEvent* { return new CPhysicalDeathByGenre(t); }},
        {"StatementDisplay", [](const std::wstring& t) -> CQuestEvent* { return new CStatementDisplay(t); }},
        {"ItemGiven", [](const std::wstring& t) -> CQuestEvent* { return new CItemGiven(t); }},
        {"ItemTaken", [](const std::wstring& t) -> CQuestEvent* { return new CItemTaken(t); }},
        {"DifficultySet", [](const std::wstring& t) -> CQuestEvent* { return new CDifficultySet(t); }},
    };
    for (const auto& pattern : PATTERNS)
        if (word == pattern.word)
            return pattern.make(text);
    return nullptr;
}

bool IsEventWord(const std::string& word)
{
    // Asks the table by making a throwaway pattern, so a new event word needs only a new row
    // there. For an unknown word the pointer is null, and deleting null does nothing.
    CQuestEvent* pattern = MakePattern(word, L"");
    delete pattern;
    return pattern != nullptr;
}

// A node id as the file gives it, or -1 (reported) when it is negative or not below the limit.
long ReadId(CXml& xml, CXml::Node* node, const char* what, const std::string& path)
{
    const int id = xml.GetInt(node, "", 0);
    if (id < 0 || static_cast<unsigned>(id) >= CQuest::MAX_NODE_ID) {
        fprintf(stderr, "WARNING: %s: %s id %d is not within 0 to %u; skipped\n", path.c_str(), what, id,
                CQuest::MAX_NODE_ID - 1);
        return -1;
    }
    return id;
}

} // namespace

// Takes ownership of the pattern. A null pattern leaves only the flag to decide, and an empty flag
// leaves only the events.
CQuestNodeRequirement::CQuestNodeRequirement(CQuestEvent* pattern, int count, const std::wstring& flag)
    : mPattern(pattern), mRemaining(count), mInitial(count), mFlag(flag)
{
}

CQuestNodeRequirement::~CQuestNodeRequirement()
{
    delete mPattern;
}

bool CQuestNodeRequirement::Update(const CQuestEvent* event)
{
    bool eventPart = true;
    // A count of 3 goes to 2 and 1 on the first two matching events without being met, and the
    // third brings it to 0 and meets it. From then on this part is skipped and holds for whatever
    // event comes, since the count never goes back up here.
    if (mRemaining != 0 && mPattern && event) {
        if (mPattern->Equal(event)) {
            --mRemaining;
            eventPart = mRemaining == 0;
        } else {
            eventPart = false;
        }
    }
    // Looked up anew at each call, so a requirement can stop holding when its flag is removed.
    const bool flagPart = mFlag.empty() || CQuestManager::GetSingleton()->FlagDefined(mFlag);
    mSatisfied = eventPart && flagPart;
    return mSatisfied;
}

CQuest::CQuest() = default;
CQuest::~CQuest() = default;

void CQuest::Load(const std::string& path)
{
    mPath = path;
    CXml xml(path, "root");
    CXml::Node* root = xml.GetRootNode();
    if (!root || xml.GetString(root, "type") != "quest")
        return;
    for (CXml::Node* n = xml.GetChild(root, "startNode"); n; n = xml.GetSibl(n, "startNode"))
        if (const long id = ReadId(xml, n, "start node", path); id >= 0)
            mRoot.children.push_back(static_cast<unsigned>(id));
    for (CXml::Node* n = xml.GetChild(root, "globalNode"); n; n = xml.GetSibl(n, "globalNode"))
        if (const long id = ReadId(xml, n, "global node", path); id >= 0)
            mGlobalNodes.push_back(static_cast<unsigned>(id));
    CLocalizator* texts = CLocalizator::GetSingleton();
    for (CXml::Node* n = xml.GetChild(root, "node"); n; n = xml.GetSibl(n, "node")) {
        SQuestNode node;
        for (CXml::Node* req = xml.GetChild(n, "req"); req; req = xml.GetSibl(req, "req")) {
            std::vector<std::wstring> params;
            for (CXml::Node* p = xml.GetChild(req, "param"); p; p = xml.GetSibl(p, "param"))
                params.push_back(StringUtils::ReinterpretFromUTF8(xml.GetString(p, "")));
            // Requirements are numbered in the order they are read, even those of a node whose id
            // is refused below. Saved counts depend on this order.
            AddRequirement(xml.GetString(xml.GetChild(req, "type"), ""), params, node);
        }
        for (CXml::Node* a = xml.GetChild(n, "action"); a; a = xml.GetSibl(a, "action"))
            node.actions.push_back(StringUtils::ReinterpretFromUTF8(xml.GetString(a, "")));
        for (CXml::Node* note = xml.GetChild(n, "note"); note; note = xml.GetSibl(note, "note"))
            node.notes.push_back({texts->Localize(xml.GetString(xml.GetChild(note, "page"), "")),
                                  texts->Localize(xml.GetString(xml.GetChild(note, "content"), ""))});
        for (CXml::Node* c = xml.GetChild(n, "child"); c; c = xml.GetSibl(c, "child"))
            if (const long id = ReadId(xml, c, "child", path); id >= 0)
                node.children.push_back(static_cast<unsigned>(id));
        if (const long id = ReadId(xml, xml.GetChild(n, "id"), "node", path); id >= 0)
            AddNode(node, static_cast<unsigned>(id));
    }
    // Ids beyond the last node name nothing: they are dropped now rather than looked up in every event.
    CheckIds(mRoot.children, "start node");
    CheckIds(mGlobalNodes, "global node");
    for (SQuestNode& node : mNodes)
        CheckIds(node.children, "child");
}

void CQuest::CheckIds(std::vector<unsigned>& ids, const char* what)
{
    // The index stays put after an erase because the next id has moved into its place: with four
    // nodes, the ids 1, 9, 3 lose the 9 and the 3 is tested at the same position. An id that falls
    // in a gap between nodes passes, as only the upper end is tested.
    for (size_t i = 0; i < ids.size();) {
        if (ids[i] < mNodes.size()) {
            ++i;
            continue;
        }
        fprintf(stderr, "WARNING: %s: %s %u names no node; skipped\n", mPath.c_str(), what, ids[i]);
        ids.erase(ids.begin() + static_cast<long>(i));
    }
}

void CQuest::AddRequirement(const std::string& word, const std::vector<std::wstring>& params, SQuestNode& node)
{
    CQuestEvent* pattern = nullptr;
    int count = 0;
    std::wstring flag;
    if (IsEventWord(word)) {
        if (params.empty()) {
            // Nothing to match: the requirement could never be met, which the quest's author did not mean.
            fprintf(stderr, "WARNING: %s: requirement %s has no parameter; it always holds\n", mPath.c_str(),
                    word.c_str());
        } else {
            pattern = MakePattern(word, params[0]);
            // Read as unsigned; a count beyond what an int holds stays the largest one, a count no quest meets in
            // play, as the unsigned number itself would be.
            const unsigned read = params.size() > 1 ? StringUtils::Parse<unsigned>(params[1]) : 1u;
            count = static_cast<int>(std::min<unsigned>(read, static_cast<unsigned>(INT_MAX)));
        }
    } else if (word == "FlagDefined" && !params.empty()) {
        // A word that is neither an event word nor this one ends up with no pattern, no count and
        // no flag, which makes a requirement that always holds.
        flag = params[0];
    }
    // The quest owns the requirement and the node keeps a plain pointer. Each one is allocated
    // separately, so the pointers stay valid when the list grows, and copying a node in AddNode
    // shares its requirements instead of duplicating them.
    mRequirements.push_back(std::make_unique<CQuestNodeRequirement>(pattern, count, flag));
    node.requirements.push_back(mRequirements.back().get());
}

void CQuest::AddNode(const SQuestNode& node, unsigned id)
{
    if (id >= MAX_NODE_ID)
        return;
    // Skipped ids become default nodes, and a repeated id replaces the earlier node.
    if (id >= mNodes.size())
        mNodes.resize(id + 1);
    mNodes[id] = node;
}

const SQuestNode* CQuest::GetNode(int id) const
{
    if (id == ROOT)
        return &mRoot;
    return id >= 0 && static_cast<size_t>(id) < mNodes.size() ? &mNodes[static_cast<size_t>(id)] : nullptr;
}

bool CQuest::CheckNodeRequirements(unsigned id, const CQuestEvent* event)
{
    if (id >= mNodes.size())
        return false;
    // Every requirement sees the event, so one event can count for several of them.
    bool all = true;
    // Update has to stand before the && : the other way round, the first unmet requirement would
    // keep the later ones from counting this event.
    for (CQuestNodeRequirement* requirement : mNodes[id].requirements)
        all = requirement->Update(event) && all;
    return all;
}

void CQuest::ExecuteNode(unsigned id)
{
    if (id >= mNodes.size())
        return;
    // Copies: a console line may reach this quest again.
    const std::vector<std::wstring> actions = mNodes[id].actions;
    const std::vector<SNote> notes = mNodes[id].notes;
    CQuestManager* manager = CQuestManager::GetSingleton();
    // The lines run before the notes are added, so notes added by events the lines raise come
    // first.
    manager->RunLines(actions);
    for (const SNote& note : notes)
        manager->AddNote(note.page, note.content);
}

void CQuest::Update(CQuestEvent* event)
{
    // Counts the Update calls of this quest that are still running inside one another through
    // console lines; beyond the limit the event changes nothing, not even a count.
    if (mNesting >= MAX_NESTING) {
        fprintf(stderr, "WARNING: %s: quest events nest too deep; the event is dropped\n", mPath.c_str());
        return;
    }
    ++mNesting;
    bool moved = true;
    // After a move the same event is offered to the children of the new node, so several nodes can
    // fire in a row on one event. The loop ends on a pass where no child fires, or after
    // MAX_STEPS_PER_EVENT passes.
    for (int steps = 0; moved; ++steps) {
        moved = false;
        if (steps == MAX_STEPS_PER_EVENT) {
            fprintf(stderr, "WARNING: %s: nodes fire in a cycle; the event stops here\n", mPath.c_str());
            break;
        }
        const SQuestNode* current = GetNode(mCurrent);
        // A copy, because the lines of a fired node may reach this quest while the loop still
        // stands on the list.
        const std::vector<unsigned> children = current ? current->children : std::vector<unsigned>();
        for (unsigned child : children) {
            if (!CheckNodeRequirements(child, event))
                continue;
            // The node becomes current before its lines run, so an event they raise cannot fire it twice.
            mCurrent = static_cast<int>(child);
            ExecuteNode(child);
            moved = true;
            // The first child that holds wins. Siblings before it have already counted the event,
            // those after it have not seen it.
            break;
        }
    }
    // Global nodes are tested whatever the current node is, also after the loop above was cut
    // short. They keep no mark of having fired: one whose requirements stay met runs again at the
    // next event.
    const std::vector<unsigned> globals = mGlobalNodes;
    for (unsigned id : globals)
        if (CheckNodeRequirements(id, event))
            ExecuteNode(id);
    --mNesting;
}

std::vector<int> CQuest::GetCounts() const
{
    std::vector<int> counts;
    counts.reserve(mRequirements.size());
    for (const auto& requirement : mRequirements)
        counts.push_back(requirement->mRemaining);
    return counts;
}

bool CQuest::SetProgress(int node, const std::vector<int>& counts)
{
    // Everything is checked before anything is changed, so a refused call leaves the progress as
    // it was.
    if (!GetNode(node) || counts.size() > mRequirements.size())
        return false;
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] < 0 || counts[i] > mRequirements[i]->mInitial)
            return false;
    mCurrent = node;
    for (size_t i = 0; i < mRequirements.size(); ++i) {
        // Counts missing at the end start afresh: with initial counts 3, 1, 2, the saved 1, 0 give
        // 1, 0, 2, while a saved 4 in first place is refused above. The satisfied marks are not
        // restored; the next Update works them out.
        mRequirements[i]->mRemaining = i < counts.size() ? counts[i] : mRequirements[i]->mInitial;
        mRequirements[i]->mSatisfied = false;
    }
    return true;
}

void CQuest::ResetProgress()
{
    mCurrent = ROOT;
    // Goes through the quest's own list rather than the nodes, which also reaches requirements
    // that no node in the graph holds.
    for (const auto& requirement : mRequirements) {
        requirement->mRemaining = requirement->mInitial;
        requirement->mSatisfied = false;
    }
}

} // namespace Quests
