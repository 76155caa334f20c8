#include "Logic/Abilities/CTriggerEffects.h"

namespace {

bool IsKey(int key)
{
    return key >= 0 && key < CTriggerEffects::AbilityKeyCount;
}

} // namespace

CTriggerEffects::CTriggerKeyMap::Node::~Node()
{
    for (Node* child : mChildren)
        delete child;
}

void CTriggerEffects::CTriggerKeyMap::Node::Add(std::string& trigger, int position, STriggerEffect* entry)
{
    Node* node = this;
    for (size_t i = size_t(position); i < trigger.size(); ++i) {
        Node*& child = node->mChildren[trigger[i] - 'a'];
        if (!child)
            child = new Node;
        node = child;
    }
    node->mEntry = *entry;
}

CTriggerEffects::STriggerEffect* CTriggerEffects::CTriggerKeyMap::Node::Find(const std::vector<int>& keys, int position)
{
    Node* node = this;
    for (size_t i = size_t(position); i < keys.size(); ++i) {
        if (!IsKey(keys[i]) || !node->mChildren[keys[i]])
            return nullptr;
        node = node->mChildren[keys[i]];
    }
    return &node->mEntry;
}

CTriggerEffects::STriggerEffect* CTriggerEffects::Find(const std::vector<int>& keys)
{
    return mKeyMap.mRoot.Find(keys, 0);
}

void CTriggerEffects::Add(std::string trigger, const STriggerEffect& entry)
{
    for (char c : trigger)
        if (!IsKey(c - 'a'))
            return;
    STriggerEffect copy = entry;
    mKeyMap.mRoot.Add(trigger, 0, &copy);
}
