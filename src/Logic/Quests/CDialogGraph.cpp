/*
 * Builds one numbered node list out of a character's dialog files and answers what can follow a
 * node. LoadDialogs fills mNodes file by file; afterwards Next filters a node's children through
 * IsAvailable, and Enter applies the effects of the node that was picked. Flags and items are read
 * at the moment of the call, so the effects of one Enter can change what the following Next
 * returns.
 */
#include "Logic/Quests/CDialogGraph.h"

#include "GUI/Localization/CLocalizator.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"
#include "Utils/CXml.h"
#include "Utils/StringUtils.h"

#include <cstdio>

namespace {

// A node id of the file shifted by the offset, or -1 (reported) when it is negative or too large.
long ShiftedId(CXml& xml, CXml::Node* node, size_t offset, const std::string& path)
{
    // With an offset of 10, the file's id 3 becomes 13, while -1 becomes 9, falls below the offset
    // and is refused; otherwise it would point into the nodes of an earlier file. The warning
    // subtracts the offset again to show the number the file holds.
    const long id = static_cast<long>(xml.GetInt(node, "", 0)) + static_cast<long>(offset);
    if (id < static_cast<long>(offset) || id >= static_cast<long>(CDialogGraph::MAX_NODE_ID)) {
        fprintf(stderr, "WARNING: %s: dialog node id %ld is out of range; skipped\n", path.c_str(),
                id - static_cast<long>(offset));
        return -1;
    }
    return id;
}

} // namespace

CDialogGraph::CDialogGraph()
{
    mStart.type = "start";
}

CDialogGraph::~CDialogGraph()
{
    UnloadDialogs();
}

void CDialogGraph::LoadDialogs()
{
    // Without this the new ids would be shifted past the old nodes, and the start node would keep
    // its old children as well.
    UnloadDialogs();
    for (const std::string& path : mDialogFiles)
        LoadDialog(path);
}

void CDialogGraph::UnloadDialogs()
{
    // Pointers obtained from GetNode dangle from here on.
    mNodes.clear();
    mStart.children.clear();
}

void CDialogGraph::LoadDialog(const std::string& path)
{
    CXml xml(path, "root");
    CXml::Node* root = xml.GetRootNode();
    if (!root || xml.GetString(root, "type") != "dialog")
        return;
    // Taken once, before AddNode enlarges the list, so that all ids of this file shift by the same
    // amount. If the first file's highest id is 4, five nodes exist and id 0 of the second file
    // becomes 5.
    const size_t offset = mNodes.size();
    for (CXml::Node* n = xml.GetChild(root, "startNode"); n; n = xml.GetSibl(n, "startNode"))
        if (const long id = ShiftedId(xml, n, offset, path); id >= 0)
            mStart.children.push_back(static_cast<unsigned>(id));
    CLocalizator* texts = CLocalizator::GetSingleton();
    // A missing element reads as an empty string, which IsAvailable and Enter take as no flag, no
    // item or no statement.
    auto text = [&](CXml::Node* node, const char* name) {
        CXml::Node* child = xml.GetChild(node, name);
        return child ? StringUtils::ReinterpretFromUTF8(xml.GetString(child, "")) : std::wstring();
    };
    for (CXml::Node* n = xml.GetChild(root, "node"); n; n = xml.GetSibl(n, "node")) {
        SDialogNode node;
        if (CXml::Node* type = xml.GetChild(n, "type"))
            node.type = xml.GetString(type, "");
        node.uniqueId = text(n, "uniqueId");
        node.requiredFlag = text(n, "requiredFlag");
        node.forbiddenFlag = text(n, "forbiddenFlag");
        node.itemId = text(n, "itemId");
        node.itemName = text(n, "itemName");
        if (CXml::Node* string = xml.GetChild(n, "string"))
            node.text = texts->Localize(xml.GetString(string, ""));
        for (CXml::Node* p = xml.GetChild(n, "param"); p; p = xml.GetSibl(p, "param"))
            node.params.push_back(xml.GetString(p, ""));
        for (CXml::Node* c = xml.GetChild(n, "child"); c; c = xml.GetSibl(c, "child"))
            if (const long id = ShiftedId(xml, c, offset, path); id >= 0)
                node.children.push_back(static_cast<unsigned>(id));
        CXml::Node* idNode = xml.GetChild(n, "id");
        if (!idNode) {
            fprintf(stderr, "WARNING: %s: a dialog node has no id; skipped\n", path.c_str());
            continue;
        }
        if (const long id = ShiftedId(xml, idNode, offset, path); id >= 0)
            AddNode(node, static_cast<unsigned>(id));
    }
}

void CDialogGraph::AddNode(const SDialogNode& node, unsigned index)
{
    if (index >= MAX_NODE_ID)
        return;
    // Ids may come in any order and leave gaps: id 7 in an empty list makes eight entries, and 0
    // to 6 are default nodes until they are filled. Growing can move the nodes, so pointers from
    // GetNode do not survive it. A repeated id replaces the earlier node.
    if (index >= mNodes.size())
        mNodes.resize(index + 1);
    mNodes[index] = node;
}

bool CDialogGraph::IsAvailable(const SDialogNode& node)
{
    const Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    if (!node.requiredFlag.empty() && !quests->FlagDefined(node.requiredFlag))
        return false;
    if (!node.forbiddenFlag.empty() && quests->FlagDefined(node.forbiddenFlag))
        return false;
    // A character's line hands its item over, so the player need not hold it yet; other nodes take
    // the item and need it present.
    return node.type == "npc" || node.itemId.empty() || CEquipment::GetSingleton()->ContainsItem(node.itemId);
}

void CDialogGraph::Enter(const SDialogNode& node)
{
    // Copies: the events' console lines may end the conversation and unload the graph.
    const std::wstring uniqueId = node.uniqueId;
    const std::wstring itemId = node.itemId;
    const bool fromCharacter = node.type == "npc";
    const std::wstring itemName = node.itemName;
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    if (!uniqueId.empty()) {
        Quests::CStatementDisplay event(uniqueId);
        quests->HandleEvent(&event);
    }
    if (itemId.empty())
        return;
    if (fromCharacter) {
        // The list changes before the event is raised, so whatever the quests run in response
        // already finds the item added, or removed in the other branch.
        CEquipment::GetSingleton()->AddItem(itemId, itemName);
        Quests::CItemGiven event(itemId);
        quests->HandleEvent(&event);
    } else {
        CEquipment::GetSingleton()->RemoveItem(itemId);
        Quests::CItemTaken event(itemId);
        quests->HandleEvent(&event);
    }
}

CDialogGraph::SNext CDialogGraph::Next(const SDialogNode& current) const
{
    SNext next;
    int lastLine = -1;
    int lastOther = -1;
    // Options are collected in child order, but of the lines and silent nodes the last available
    // one wins. With available children npc 4, npc 6 and a silent 8, the line is 6 and 8 is
    // ignored; if 4 and 6 are blocked, 8 is the silent node. A single available option hides them
    // all.
    for (unsigned id : current.children) {
        const SDialogNode* child = GetNode(id);
        // Child ids are not checked against the node list on loading, so one that names no node is
        // passed over here.
        if (!child || !IsAvailable(*child))
            continue;
        if (child->type == "option")
            next.options.push_back(id);
        else if (child->type == "player" || child->type == "npc")
            lastLine = static_cast<int>(id);
        else
            lastOther = static_cast<int>(id);
    }
    if (next.options.empty()) {
        next.line = lastLine;
        if (lastLine < 0)
            next.silent = lastOther;
    }
    return next;
}
