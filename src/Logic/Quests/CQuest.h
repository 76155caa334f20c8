#pragma once
// One quest: a graph of numbered nodes read from a quest file. Each node has requirements (typed event patterns
// with counts, or a quest flag that must be defined), console lines to run and notepad notes to add when it
// fires, and the ids of its children. The quest remembers one current node; each event the quest manager hands
// in may fire a child of it, which becomes current and is tried again with the same event, and so on; global
// nodes are tried after that and fire without moving on. Owned by the quest manager; it has no timer of its own.
//
// Node ids are below MAX_NODE_ID; an id out of range, or a start, global or child id that names no node, is
// skipped with a warning at load. The progress (the current node and every count) can be read and restored,
// so a saved game keeps its quests.

#include <memory>
#include <string>
#include <vector>

namespace Quests {

class CQuestEvent;

struct SNote
{
    std::wstring page;
    std::wstring content;
};

class CQuestNodeRequirement
{
public:
    // Owns the pattern, which may be null (a flag requirement, or a word that always holds).
    CQuestNodeRequirement(CQuestEvent* pattern, int count, const std::wstring& flag);
    ~CQuestNodeRequirement();
    CQuestNodeRequirement(const CQuestNodeRequirement&) = delete;
    CQuestNodeRequirement& operator=(const CQuestNodeRequirement&) = delete;

    // Counts the event down when it matches; true when the count is 0 and the flag, if any, is defined.
    bool Update(const CQuestEvent* event);

    CQuestEvent* mPattern = nullptr;
    int mRemaining = 0;
    // The count read from the file, for a new game.
    int mInitial = 0;
    std::wstring mFlag;
    bool mSatisfied = false;
};

struct SQuestNode
{
    // Shared with earlier copies; the quest owns them.
    std::vector<CQuestNodeRequirement*> requirements;
    std::vector<std::wstring> actions;
    std::vector<SNote> notes;
    std::vector<unsigned> children;
};

class CQuest
{
public:
    static constexpr unsigned MAX_NODE_ID = 65536;
    // The current node before any node fired.
    static constexpr int ROOT = -1;
    // Events that reach the quest again from its own console lines, deeper than this, are dropped with a warning.
    static constexpr int MAX_NESTING = 16;
    // Nodes one event may fire in a row: a cycle of nodes without requirements would never end.
    static constexpr int MAX_STEPS_PER_EVENT = 1024;

    CQuest();
    virtual ~CQuest();

    // Reads the quest file; a file that cannot be read or is not of the type "quest" leaves the quest empty.
    void Load(const std::string& path);
    void AddRequirement(const std::string& word, const std::vector<std::wstring>& params, SQuestNode& node);
    void AddNode(const SQuestNode& node, unsigned id);

    virtual void Update(CQuestEvent* event);
    bool CheckNodeRequirements(unsigned id, const CQuestEvent* event);
    void ExecuteNode(unsigned id);

    const std::string& GetPath() const { return mPath; }
    const std::vector<SQuestNode>& GetNodes() const { return mNodes; }
    const SQuestNode& GetRoot() const { return mRoot; }
    const std::vector<unsigned>& GetGlobalNodes() const { return mGlobalNodes; }
    // ROOT, or the id of the node that fired last.
    int GetCurrentNode() const { return mCurrent; }

    // Every requirement's remaining count, in the order they were read.
    std::vector<int> GetCounts() const;
    // Puts the quest where a saved game left it; false, nothing changed, for a node or counts that do not fit. A game
    // saved before the quest file gained nodes at its end has fewer counts: those nodes' requirements start afresh.
    bool SetProgress(int node, const std::vector<int>& counts);
    // Back to the start: the root is current and every count is as read.
    void ResetProgress();

private:
    const SQuestNode* GetNode(int id) const;
    void CheckIds(std::vector<unsigned>& ids, const char* what);

    std::string mPath;
    std::vector<SQuestNode> mNodes;
    std::vector<unsigned> mGlobalNodes;
    SQuestNode mRoot;
    int mCurrent = ROOT;
    std::vector<std::unique_ptr<CQuestNodeRequirement>> mRequirements;
    int mNesting = 0;
};

} // namespace Quests
