#include "Logic/Factory/CPlayerTemplate.h"

#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Map/PhysicalCategory.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/VarnelUtils.h"

#include <cstdio>

const std::array<const char*, CPlayerTemplate::HUD_IMAGE_COUNT> CPlayerTemplate::HUD_SLOT_NAMES = {
    "circle1", "bg",          "avatar0", "avatar1", "avatar2",   "avatar3", "avatar4", "circle2", "circle3", "hp",
    "mana",    "mana-flared", "xp",      "fg",      "fg-flared", "seq-q",   "seq-w",   "seq-e",   "seq-r"};

CPlayerTemplate::~CPlayerTemplate()
{
    for (CAbilityTree* tree : mAbilityTrees)
        delete tree;
}

bool CPlayerTemplate::Load(CXml& xml)
{
    if (!CActorTemplate::Load(xml))
        return false;
    if (CXml::Node* triggers = xml.GetChild(nullptr, "trigger-effects")) {
        const std::string path = xml.GetString(triggers, "");
        if (!path.empty())
            mTriggerEffectsPath = path;
    }
    if (xml.GetString(xml.GetRootNode(), "type") != "player")
        return false;
    for (CXml::Node* tree = xml.GetChild(nullptr, "ability-tree"); tree; tree = xml.GetSibl(tree, "ability-tree")) {
        mAbilityTreeFiles.push_back(xml.GetString(tree, ""));
        mAbilityTreeCodes.push_back(xml.GetString(tree, "code"));
        mAbilityTrees.push_back(new CAbilityTree);
        mAbilityTrees.back()->Load(mAbilityTreeFiles.back());
    }
    CXml::Node* hud = xml.GetChild(nullptr, "hud");
    if (!hud) {
        fprintf(stderr, "ERROR: didn't find <hud> in player xml");
        return false;
    }
    // Children with another name or without "path" leave their slot; a slot named twice keeps the later one.
    for (CXml::Node* image = hud->first_node(); image; image = image->next_sibling()) {
        const auto* path = image->first_attribute("path");
        if (!path)
            continue;
        const std::string name(image->name(), image->name_size());
        for (int slot = 0; slot < HUD_IMAGE_COUNT; ++slot)
            if (name == HUD_SLOT_NAMES[slot])
                mHudImages[slot].assign(path->value(), path->value_size());
    }
    return true;
}

namespace {
// The one ability a player of the special game mode starts with.
const char* const QUELLAN_FIRST_ABILITY = "data/player/firearrow.xml";
} // namespace

CPhysical* CPlayerTemplate::Create(std::wstring id)
{
    CPlayer* player = CPhysicalManager::GetSingleton()->CreatePlayer(id);
    if (!player)
        return nullptr;
    player->SetCategory(PHYSICAL_PLAYER);
    Fill(player, DrawFraction());
    // A player's abilities are its own, not the template's shared list: raising one player's level leaves another
    // player of the same template alone. They are copied in after the special mode's fire arrow; an entry whose
    // file did not load is left out.
    CAbilityPerformer* performer = player->GetAbilityPerformer();
    player->SetAbilities({});
    performer->GiveTemplateAbilities({}, performer->GetDefaultAttack());
    // The special game mode starts a player with the fire arrow on the first ability key and nothing from the trees;
    // the abilities come from what the monsters drop.
    if (VarnelUtils::isGameInQuellanMode) {
        if (CAbility* arrow = System::Resource::CResourceManager::GetSingleton()->GetAbility(QUELLAN_FIRST_ABILITY)) {
            // The resource is shared: every owner of the fire arrow casts it with this key from now on.
            arrow->BindTrigger("a");
            SAbilityInstance instance;
            instance.mLevel = 1;
            instance.mTriggerEnabled = true;
            instance.mAbility = arrow;
            performer->AddAbility(instance, CActor::CLASS_MOVE);
        }
    }
    for (std::size_t i = 0; i < mAbilities.size(); ++i)
        performer->AddAbility(mAbilities[i], i < mAnimClasses.size() ? mAnimClasses[i] : -1);
    player->BindAbilityTrees(&mAbilityTrees, &mAbilityTreeCodes);
    // Read when the first player is made: the file's animations need the running game, which a resource check
    // never starts.
    if (!mTriggerEffects && !mTriggerEffectsPath.empty())
        mTriggerEffects = std::make_shared<CTriggerEffects>(mTriggerEffectsPath, GetDefaultAnimSet());
    player->GetController()->SetTriggerEffects(mTriggerEffects.get());
    // Whatever the file's range said, a new player starts at the first level.
    player->mStats.SetBaseAspect(Aspects::level, 1.f);
    player->mHudImages = mHudImages;
    return player;
}
