#pragma once
// The dialogs of a non-player character: a start node and numbered dialog nodes read from the character's dialog
// files, which form one id space (each file's ids are shifted past the nodes already read). Held by value in
// CNPC; the template fills the list of files. The graph is read when a conversation begins (LoadDialogs) and
// emptied when it ends (UnloadDialogs), so dialog files are read afresh at every conversation.
//
// The dialog display walks it: it begins at GetStart(), asks Next() what follows the current node (the options
// to offer, else the line to show, else a silent node to pass, else the end) and calls Enter() on every node
// that becomes current, which raises the quest events and hands over or takes back quest items. Nodes are gated
// by quest flags and items (IsAvailable).

#include <string>
#include <vector>

struct SDialogNode
{
    // "start", "npc" (the character speaks), "player" (the player speaks), "option" (a choice); any other type,
    // the empty one included, is a silent node passed through without being shown.
    std::string type;
    std::wstring uniqueId;
    std::wstring requiredFlag;
    std::wstring forbiddenFlag;
    std::wstring itemId;
    std::wstring itemName;
    // Already localized; "%1" to "%9" stand for the keys bound to the actions named by the parameters.
    std::wstring text;
    std::vector<std::string> params;
    std::vector<unsigned> children;
};

class CDialogGraph
{
public:
    // Ids at or above this (after the shift) are skipped with a warning.
    static constexpr unsigned MAX_NODE_ID = 65536;

    // What follows a node: the options to offer, in order; else the one node to show next; else a silent node to
    // make current without showing; else the conversation ends.
    struct SNext
    {
        std::vector<unsigned> options;
        int line = -1;
        int silent = -1;
        bool End() const { return options.empty() && line < 0 && silent < 0; }
    };

    CDialogGraph();
    ~CDialogGraph();

    // Unloads, then reads every dialog file in list order.
    void LoadDialogs();
    // Removes every node and the start node's children; the file list stays.
    void UnloadDialogs();
    // Reads one dialog file; a file that cannot be read or is not of the type "dialog" adds nothing.
    void LoadDialog(const std::string& path);
    void AddNode(const SDialogNode& node, unsigned index);

    // The type of the start node.
    std::wstring GetStartType() const { return std::wstring(mStart.type.begin(), mStart.type.end()); }
    const SDialogNode& GetStart() const { return mStart; }
    // The node of the id, or null for an id that names none.
    const SDialogNode* GetNode(unsigned id) const { return id < mNodes.size() ? &mNodes[id] : nullptr; }
    size_t GetNodeCount() const { return mNodes.size(); }

    // Its flags allow it and, unless the character says it, the player holds its item.
    static bool IsAvailable(const SDialogNode& node);
    // The node becomes current: its statement event, then the item handed over (an "npc" node) or taken back.
    static void Enter(const SDialogNode& node);
    SNext Next(const SDialogNode& current) const;

    // Paths of the dialog files, in the order the template gives them.
    std::vector<std::string> mDialogFiles;

private:
    SDialogNode mStart;
    std::vector<SDialogNode> mNodes;
};
