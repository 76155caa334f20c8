#pragma once
// One school of abilities a player can learn (fire, electricity, support, special): the list of nodes read from
// a tree file, each naming an ability file with what buying a level of it asks for (the player level, earlier
// nodes of the same tree at some level), the levels given for free when the tree is bound, the row the tree
// screen shows it in, and whether its level is exported to the expressions of computed values. Plain data:
// loaded once by the player template, which owns it, and never changed afterwards.

#include <string>
#include <utility>
#include <vector>

class CAbility;
class CXml;

namespace rapidxml {
template <class Ch> class xml_node;
}

struct SAbilityNode
{
    // Identifies the node within its tree: saved games, console commands and requirements use it.
    std::string mCode;
    std::string mAbilityFile;
    // Owned by the resource registry; null when the file cannot be loaded.
    CAbility* mAbility = nullptr;
    // Levels given for free when the tree is bound to a player.
    int mStartLevel = 0;
    // The player level buying a level asks for.
    int mReqLevel = 0;
    // Pairs of (index of an earlier node of the same tree, level it must be owned at).
    std::vector<std::pair<int, int>> mReqs;
    // The ability shares its key sequence with others of the tree; one of them is active at a time.
    bool mSharedTrigger = false;
    // The animation class played while casting it; -1 for none given.
    int mAnimClass = -1;
    // The row of the tree screen; -1 for none given.
    int mRow = -1;
    bool mExported = false;
    // The expression variable carrying the level; empty: none.
    std::string mExportName;
};

class CAbilityTree
{
public:
    CAbilityTree() = default;

    // Reads the tree file at path (root element "root").
    void Load(const std::string& path);
    // Reads the tree from the children of node, appending nodes.
    void Load(CXml& xml, rapidxml::xml_node<char>* node);

    // The index of the first node with exactly this code, -1 when none.
    int FindAbility(const std::string& code) const;
    int FindByCode(const std::string& code) const { return FindAbility(code); }

    std::vector<SAbilityNode> mNodes;
    // Localised title.
    std::wstring mName;
    // The tree screen's image; "data/GUI/skills-bkg.jpg" when the file names none.
    std::wstring mBackground;
    // The largest node row plus one; 0 without nodes.
    int mRowCount = 0;
};
