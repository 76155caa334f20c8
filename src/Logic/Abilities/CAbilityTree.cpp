/*
 * Turns the "ability" elements of a tree file into nodes appended to mNodes. The path overload
 * opens the document and hands its root to the element overload, which first reads the nodes in
 * file order, resolving each requirement to an index with FindAbility, then counts the rows and
 * fetches the ability objects. Requirements hold plain indices, so reordering or erasing entries
 * of mNodes would make them point at other nodes.
 */
#include "Logic/Abilities/CAbilityTree.h"

#include "GUI/Localization/CLocalizator.h"
#include "Rendering/Animations/CAnimSet.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CXml.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const DEFAULT_BACKGROUND = "data/GUI/skills-bkg.jpg";

// The integer text of the named child, or the default when there is no such child.
int ChildInt(CXml& xml, CXml::Node* parent, const char* name, int def)
{
    CXml::Node* child = parent->first_node(name);
    return child ? xml.GetInt(child, "", def) : def;
}

std::string ChildText(CXml& xml, CXml::Node* parent, const char* name)
{
    CXml::Node* child = parent->first_node(name);
    return child ? xml.GetString(child, "") : std::string();
}

} // namespace

void CAbilityTree::Load(const std::string& path)
{
    CXml xml(path, "root");
    // A document without a root adds no nodes, and the default image is put in just when none is
    // set, so a failed reload keeps the earlier image.
    if (!xml.GetRootNode()) {
        if (mBackground.empty())
            mBackground = StringUtils::WidenBytes(DEFAULT_BACKGROUND);
        return;
    }
    Load(xml, xml.GetRootNode());
}

void CAbilityTree::Load(CXml& xml, rapidxml::xml_node<char>* node)
{
    if (!node)
        node = xml.GetRootNode();
    if (!node) {
        if (mBackground.empty())
            mBackground = StringUtils::WidenBytes(DEFAULT_BACKGROUND);
        return;
    }
    if (CXml::Node* name = node->first_node("name"))
        mName = CLocalizator::GetSingleton()->Localize(xml.GetString(name, ""));
    CXml::Node* background = node->first_node("background");
    // Assigned on each load, while mName keeps its former value when the tree has no "name" child.
    mBackground = StringUtils::WidenBytes(background ? xml.GetString(background, "") : DEFAULT_BACKGROUND);

    for (CXml::Node* element = node->first_node("ability"); element; element = element->next_sibling("ability")) {
        SAbilityNode ability;
        ability.mCode = xml.GetString(element, "code");
        ability.mAbilityFile = ChildText(xml, element, "name");
        ability.mReqLevel = ChildInt(xml, element, "req-level", 0);
        for (CXml::Node* req = element->first_node("req"); req; req = req->next_sibling("req")) {
            const std::string code = xml.GetString(req, "ability");
            // The node being read is not in mNodes yet, so a code held only by itself or by a
            // later node gives -1; that requirement is dropped, but the node is still added.
            const int index = FindAbility(code);
            if (index < 0) {
                fprintf(stderr, "WARNING: invalid req: \"%s\" at %s, abi %s, omitting..\n", code.c_str(),
                        xml.GetPath().c_str(), ability.mAbilityFile.c_str());
                continue;
            }
            ability.mReqs.emplace_back(index, xml.GetInt(req, "level", 1));
        }
        ability.mSharedTrigger = element->first_node("shared-trigger") != nullptr;
        if (CXml::Node* anim = element->first_node("anim")) {
            std::string animName = xml.GetString(anim, "");
            ability.mAnimClass = CAnimSet::ParseAnimClass(animName);
        }
        if (CXml::Node* exported = element->first_node("export")) {
            ability.mExported = true;
            ability.mExportName = ChildText(xml, exported, "name");
        }
        ability.mStartLevel = ChildInt(xml, element, "start-level", 0);
        ability.mRow = ChildInt(xml, element, "row", -1);
        mNodes.push_back(std::move(ability));
    }

    // Counted over the whole list, so nodes of earlier loads stay included. Rows 0, 2 and -1 give
    // 1, 3 and 0, hence 3 rows.
    mRowCount = 0;
    for (const SAbilityNode& ability : mNodes)
        mRowCount = std::max(mRowCount, ability.mRow + 1);
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    // Nodes that already have their ability are passed over, so a second load looks up the new
    // ones and those whose earlier lookup gave null.
    for (SAbilityNode& ability : mNodes)
        if (!ability.mAbility && !ability.mAbilityFile.empty())
            ability.mAbility = resources->GetAbility(ability.mAbilityFile);
}

int CAbilityTree::FindAbility(const std::string& code) const
{
    for (std::size_t i = 0; i < mNodes.size(); ++i)
        if (mNodes[i].mCode == code)
            return static_cast<int>(i);
    return -1;
}
