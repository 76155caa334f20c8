/*
 * Stores the feedback for key sequences in a trie with one branch per key and finds it again by
 * key indices. The constructor reads each "sequence" element into an entry and passes it to Add,
 * which checks the letters before the trie is touched; Find walks the same branches from the root.
 * Entries hold bare pointers, of which the table frees just the effects it loaded.
 */
#include "Logic/Abilities/CTriggerEffects.h"

#include "Logic/Effects/CEffectHandle.h"

#include "Logic/Effects/CEffectManager.h"
#include "Rendering/Animations/CAnimSet.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CXml.h"

#include <cstdio>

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
        // A reference to the slot in the parent, so assigning the new node hooks it in. "ba" goes
        // through slot 1 of the root, then slot 0. The letter is not checked here and one outside
        // a to d would index past the array, so the caller checks first.
        Node*& child = node->mChildren[trigger[i] - 'a'];
        if (!child)
            child = new Node;
        node = child;
    }
    // A trigger entered twice keeps the later entry.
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
    // A node passed on the way to a longer sequence has an entry too, with null members: after
    // adding just "ab", the key 0 finds such an entry, not null. An empty sequence gives the
    // root's.
    return &node->mEntry;
}

CTriggerEffects::STriggerEffect* CTriggerEffects::Find(const std::vector<int>& keys)
{
    return mKeyMap.mRoot.Find(keys, 0);
}

bool CTriggerEffects::Add(std::string trigger, const STriggerEffect& entry)
{
    if (trigger.empty())
        return false;
    // The letters are checked before the first node is made, so a refused trigger leaves no
    // partial path. 'd' - 'a' is 3 and passes; 'e' gives 4 and 'A' gives -32.
    for (char c : trigger) {
        if (!IsKey(c - 'a')) {
            fprintf(stderr, "WARNING: trigger effects: sequence \"%s\" has a key outside a to d; skipped\n",
                    trigger.c_str());
            return false;
        }
    }
    STriggerEffect copy = entry;
    mKeyMap.mRoot.Add(trigger, 0, &copy);
    return true;
}

CTriggerEffects::CTriggerEffects(const std::string& path, CAnimSet* animations)
{
    CXml xml(path, "root");
    const std::string type = xml.GetRootNode() ? xml.GetString(xml.GetRootNode(), "type") : std::string();
    if (type != "trigger-effects") {
        fprintf(stderr, "WARNING: trying to load file %s as \"trigger-effects\", but its \"%s\". ABORTING\n",
                path.c_str(), type.c_str());
        return;
    }
    for (CXml::Node* sequence = xml.GetChild(nullptr, "sequence"); sequence;
         sequence = xml.GetSibl(sequence, "sequence")) {
        STriggerEffect entry;
        if (CXml::Node* sound = xml.GetChild(sequence, "sound")) {
            const std::string name = xml.GetString(sound, "");
            if (!name.empty())
                entry.mSound = System::Resource::CResourceManager::GetSingleton()->GetSound(name);
        }
        if (CXml::Node* effect = xml.GetChild(sequence, "effect")) {
            entry.mEffect = CEffectManager::GetSingleton()->LoadEffect(xml, effect);
            mLoadedEffects.emplace_back(entry.mEffect);
        }
        if (CXml::Node* anim = xml.GetChild(sequence, "anim")) {
            std::string name = xml.GetString(anim, "");
            if (!name.empty() && animations)
                entry.mAnimation = animations->GetAnim(CAnimSet::ParseAnimClass(name));
        }
        Add(xml.GetString(sequence, "trigger"), entry);
    }
}
