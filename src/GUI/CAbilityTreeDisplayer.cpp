#include "GUI/CAbilityTreeDisplayer.h"

namespace GUI {

void CAbilityTreeDisplayer::CAbilityNodeMirror::GetAbilityAddress(int& tree, int& node) const
{
    tree = -1;
    node = -1;
}

void CAbilityTreeDisplayer::CAbilityNodeMirror::AddAbilityCallback() {}

void CAbilityTreeDisplayer::CAbilityNodeMirror::Release() {}

CAbilityTreeDisplayer::CAbilityTreeDisplayer(const std::string& name, CGUIObject* parent, unsigned layer, int player,
                                             const std::string& tree)
    : CGUIObject(name, GUI_ABILITY_TREE_DISPLAYER, parent, layer), mPlayer(player), mTreeCode(tree)
{
}

CAbilityTreeDisplayer::~CAbilityTreeDisplayer() = default;

void CAbilityTreeDisplayer::SetHolderImage(const std::string&, float) {}

void CAbilityTreeDisplayer::SetDependencyLineImage(const std::string&) {}

void CAbilityTreeDisplayer::LoadAbilityNode(const SAbilityNodeView&, int) {}

void CAbilityTreeDisplayer::UpdateSprites(float) {}

} // namespace GUI
