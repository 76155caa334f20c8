/*
 * Adds experience, levels, ability trees, purchases and death to an actor. A granted or bought
 * tree node becomes an ability instance that points back at its node, and that pointer later
 * answers what is owned, at which level, and which prerequisites are met. Ability changes must
 * also reach the controller's key map, which stores indices into the ability list, and the pinned
 * batch. BindAbilityTrees has to run first: until then tree lookups find nothing and nothing can
 * be bought.
 */
#include "Logic/CPlayer.h"

#include "Logic/CPlayerController.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/CPlayerManager.h"
#include "Logic/IGameHost.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Rendering/ZLayers.h"
#include "Utils/CSubscribers.h"
#include "Utils/Check.h"
#include "Utils/VarnelUtils.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdio>

namespace {

// Hit points and mana per second in god mode.
constexpr float GOD_MODE_REGENERATION = 20.f;

} // namespace

CPlayer::CPlayer(const std::wstring& id) : CActor(id), mPinnedAbilities(std::make_unique<CPinnedAbilityBatch>(this))
{
    fprintf(stderr, "CPlayer::CPlayer(%ls)\n", mUniqueId.c_str());
    mController = new CPlayerController(this);
    // Heroes draw above the monsters they fight, never under them.
    mZIndex = ZLayers::PLAYERS;
}

namespace {

// Never freed: a player may still go while the program's statics are torn down.
CSubscribers<CPlayer*>& GoneSubscribers()
{
    static auto* subscribers = new CSubscribers<CPlayer*>;
    return *subscribers;
}

} // namespace

std::size_t CPlayer::SubscribeGone(std::function<void(CPlayer*)> subscriber)
{
    return GoneSubscribers().Subscribe(std::move(subscriber));
}

void CPlayer::UnsubscribeGone(std::size_t subscription)
{
    GoneSubscribers().Unsubscribe(static_cast<CSubscribers<CPlayer*>::Token>(subscription));
}

CPlayer::~CPlayer()
{
    fprintf(stderr, "CPlayer::~CPlayer(%ls)\n", mUniqueId.c_str());
    // Told first, while the player's own members still exist; they are destroyed once this body
    // ends.
    GoneSubscribers().Tell(this);
    // Kill alone sets mDead, so a player removed alive does not report a death.
    if (mDead)
        World::IGameHost::Get().KilledPlayerGone();
}

CPlayerController* CPlayer::GetController()
{
    // The cast is unchecked and relies on mController holding the CPlayerController made in the
    // constructor.
    return static_cast<CPlayerController*>(mController);
}

void CPlayer::Update(float dt)
{
    // The key map holds indices into mAbilities, so it is rebuilt before the controller resolves
    // keys; a stale index could cast a different ability.
    if (GetAbilityPerformer()->TakeAbilitiesChanged())
        GetController()->RebuildAbilityData(mAbilities);
    GetController()->Update(dt);
    CActor::Update(dt);
    if (mGodMode) {
        mStats.RestoreMana(GOD_MODE_REGENERATION * dt);
        // A step of 0.05 s gives 1 hit point, and the cap turns 99.5 of 100 into 100, not 100.5.
        mStats.SetHP(std::min(mStats.mHP + GOD_MODE_REGENERATION * dt, mStats.GetCurrAspects()[Aspects::maxhp]));
    }
}

void CPlayer::Kill()
{
    // Testing mDead as well keeps a second blow from reporting the death again, even if god mode
    // has been switched off since.
    if (mGodMode || mDead)
        return;
    CActor::Kill();
    mDead = true;
    // The death's thumbnail and save belong to the game; a world without it only loses the player.
    World::IGameHost::Get().PlayerKilled();
    CPlayerManager::GetSingleton()->SetGodMode(true);
}

namespace {

float RequiredXP(int level)
{
    // A negative level is raised to 0 before the cast, which would otherwise turn -1 into the
    // largest unsigned value.
    const CRPGCalc::SLevelDescr* entry =
        CRPGCalc::GetSingleton()->GetLevelDescr(static_cast<unsigned>(std::max(level, 0)));
    return static_cast<float>(entry->mReqXp);
}

} // namespace

int CPlayer::GetLevel() const
{
    const float level = mStats.mBase[Aspects::level];
    // The level is stored as a float. Converting one outside the int range is undefined, hence the
    // clamp first; NaN and infinity read as level 0, and a fraction is cut off, so 3.9 is level 3.
    return std::isfinite(level) ? static_cast<int>(std::clamp(level, -1e9f, 1e9f)) : 0;
}

float CPlayer::XPRequired() const
{
    return RequiredXP(GetLevel() + 1);
}

float CPlayer::XPPreviouslyRequired() const
{
    return RequiredXP(GetLevel());
}

void CPlayer::XPGained(float xp, bool ignoreSkillPoints, bool silent)
{
    // No level asks for more than the beyond-table experience, so the total needs no more and the loop below
    // ends at the last level of the table.
    const float ceiling = static_cast<float>(CRPGRules::BEYOND_TABLE_XP);
    const float total = mXP + (std::isnan(xp) ? 0.f : xp);
    mXP = std::isnan(total) ? 0.f : std::clamp(total, 0.f, ceiling);
    // One gain can cross several levels: if the next levels ask for 100, 250 and 500, a total of
    // 300 runs this twice. The comparison is strict, so exactly 100 does not yet level up.
    // NextLevel raises the base level that XPRequired reads, which moves the loop on. A loss of
    // experience takes no level back.
    while (mXP > XPRequired())
        NextLevel(ignoreSkillPoints, silent);
}

void CPlayer::NextLevel(bool ignoreSkillPoints, bool silent)
{
    const int level = GetLevel() + 1;
    mStats.SetBaseAspect(Aspects::level, static_cast<float>(level));
    mStats.SetBaseAspect(Aspects::maxhp, mStats.mBase[Aspects::maxhp] + 5.f);
    if (!ignoreSkillPoints) {
        // The locale text is data: the level goes in through our own substitution, never as a format.
        CLocalizator* locale = CLocalizator::GetSingleton();
        CMessageSystem* messages = CMessageSystem::GetSingleton();
        messages->AddMessage(locale->GetTextf("MSG_LEVEL_UP", level).c_str());
        messages->AddMessage(locale->GetText("MSG_SKILLPOINT_GET").c_str());
        const int points = CRPGCalc::GetSingleton()->GetLevelDescr(static_cast<unsigned>(level))->mSkillPoints;
        // Added as long long so that the sum cannot overflow an int, then held between 0 and
        // 1000000000.
        mSkillPoints =
            static_cast<int>(std::clamp<long long>(static_cast<long long>(mSkillPoints) + points, 0, 1000000000LL));
    }
    if (!silent)
        PlaySound("level-up");
}

void CPlayer::BindAbilityTrees(const std::vector<CAbilityTree*>* trees, const std::vector<std::string>* codes)
{
    // Bound once, by the template that made the player, with a code for every tree: anything else is a fault of the
    // code, in every build.
    BRANNOC_CHECK(mAbilityTrees == NULL);
    BRANNOC_CHECK(this->mAbiCodes == NULL);
    mAbilityTrees = trees;
    mAbiCodes = codes;
    BRANNOC_CHECK(mAbilityTrees != NULL);
    BRANNOC_CHECK(this->mAbiCodes != NULL);
    BRANNOC_CHECK(mAbiCodes->size() == mAbilityTrees->size());
    // The members are already set because AdvanceAbilityLevel looks nodes up through them. Start
    // levels cost no points and skip the prerequisites: with mStartLevel 3 the first call adds the
    // ability at level 1 and the next two raise it.
    if (!VarnelUtils::isGameInQuellanMode)
        for (std::size_t t = 0; t < trees->size(); ++t) {
            if (!(*trees)[t])
                continue;
            const std::vector<SAbilityNode>& nodes = (*trees)[t]->mNodes;
            for (std::size_t n = 0; n < nodes.size(); ++n)
                for (int level = 0; level < nodes[n].mStartLevel; ++level)
                    AdvanceAbilityLevel(static_cast<int>(t), static_cast<int>(n));
        }
    // The exported nodes of the bound trees, trees in binding order and nodes in file order.
    std::vector<CPinnedAbilityBatch::SExportedAbility> exported;
    for (std::size_t t = 0; t < trees->size() && t < codes->size(); ++t) {
        // A null tree is skipped but keeps its index, so the later trees still match their codes.
        if (!(*trees)[t])
            continue;
        for (const SAbilityNode& node : (*trees)[t]->mNodes) {
            // Ownership plays no part here: exported nodes are listed whether or not the player
            // has them yet.
            if (!node.mExported)
                continue;
            CPinnedAbilityBatch::SExportedAbility entry;
            entry.mAbility = node.mAbility;
            entry.mTreeCode = (*codes)[t];
            entry.mAbilityCode = node.mCode;
            entry.mExportName = node.mExportName;
            exported.push_back(std::move(entry));
        }
    }
    // The start levels above have already called Update on the batch, so it can see Update before
    // Init.
    mPinnedAbilities->Init(std::move(exported));
}

int CPlayer::FindAbilityTree(const std::string& code) const
{
    if (!mAbiCodes)
        return -1;
    // With duplicate codes the first tree wins.
    for (std::size_t i = 0; i < mAbiCodes->size(); ++i)
        if ((*mAbiCodes)[i] == code)
            return static_cast<int>(i);
    return -1;
}

int CPlayer::FindAbilityInTree(int tree, const std::string& code) const
{
    if (!mAbilityTrees || tree < 0 || std::size_t(tree) >= mAbilityTrees->size() || !(*mAbilityTrees)[tree])
        return -1;
    return (*mAbilityTrees)[tree]->FindAbility(code);
}

const SAbilityNode* CPlayer::GetTreeNode(int tree, int node) const
{
    if (!mAbilityTrees || tree < 0 || std::size_t(tree) >= mAbilityTrees->size() || !(*mAbilityTrees)[tree])
        return nullptr;
    const std::vector<SAbilityNode>& nodes = (*mAbilityTrees)[tree]->mNodes;
    // The pointer leads into the tree's own vector and is kept in ability instances, so mNodes
    // must not be resized while a player holds abilities from it.
    return node >= 0 && std::size_t(node) < nodes.size() ? &nodes[std::size_t(node)] : nullptr;
}

int CPlayer::FindOwnedInstance(const SAbilityNode* node) const
{
    if (!node)
        return -1;
    // Matches by node address, so the same ability gained from another node does not count as
    // owned here.
    for (std::size_t i = 0; i < mAbilities.size(); ++i)
        if (mAbilities[i].mNode == node)
            return static_cast<int>(i);
    return -1;
}

void CPlayer::AdvanceAbilityLevel(int tree, int node)
{
    const SAbilityNode* treeNode = GetTreeNode(tree, node);
    if (!treeNode)
        return;
    const int owned = FindOwnedInstance(treeNode);
    if (owned >= 0) {
        GetAbilityPerformer()->AdvanceAbilityLevel(owned);
    } else {
        AddAbilityFromTree(treeNode);
        // Must follow the adding: run earlier, it would find no instance of this node and switch
        // off the others that share its key sequence.
        EnableTriggerInAbility(tree, node);
    }
    mPinnedAbilities->Update();
}

void CPlayer::AddAbilityFromTree(const SAbilityNode* node)
{
    if (!node)
        return;
    SAbilityInstance instance;
    instance.mLevel = 1;
    // Enabled from the start, because EnableTriggerInAbility leaves nodes without a shared trigger
    // alone.
    instance.mTriggerEnabled = true;
    instance.mAbility = node->mAbility;
    instance.mNode = node;
    GetAbilityPerformer()->AddAbility(instance, node->mAnimClass);
    mPinnedAbilities->Update();
}

void CPlayer::EnableTriggerInAbility(int tree, int node)
{
    const SAbilityNode* treeNode = GetTreeNode(tree, node);
    if (!treeNode || !treeNode->mSharedTrigger || !treeNode->mAbility)
        return;
    const std::string& trigger = treeNode->mAbility->GetTrigger();
    // If three owned abilities share a key sequence and the second comes from this node, their
    // flags become false, true, false; other sequences keep theirs. The node should be owned
    // already, since otherwise all sharing the sequence end up disabled.
    for (SAbilityInstance& instance : mAbilities)
        if (instance.mAbility && instance.mAbility->GetTrigger() == trigger)
            instance.mTriggerEnabled = instance.mNode == treeNode;
    // The key map leaves out disabled instances, so the new flags take effect once it is rebuilt.
    GetController()->RebuildAbilityData(mAbilities);
}

bool CPlayer::CheckPreqs(int tree, const std::vector<std::pair<int, int>>& reqs) const
{
    for (const auto& [node, level] : reqs) {
        // An unknown node yields -1 and fails the check like an unowned one, while an empty list
        // passes. A pair (2, 3) fails if node 2 is owned at level 2.
        const int owned = FindOwnedInstance(GetTreeNode(tree, node));
        if (owned < 0 || mAbilities[std::size_t(owned)].mLevel < level)
            return false;
    }
    return true;
}

int CPlayer::CanBuyAbilityLevel(int tree, int node) const
{
    const SAbilityNode* treeNode = GetTreeNode(tree, node);
    // A node whose ability did not load can never be owned: a point spent on it would buy nothing.
    if (!treeNode || !treeNode->mAbility)
        return BUY_NOT_FOR_SALE;
    const CAbility* ability = treeNode->mAbility;
    // Compares abilities, not nodes, so an ability maxed through another node blocks this one too.
    // Standing before the IsBuyable test, it reports the maximum even for an ability that is not
    // for sale.
    for (const SAbilityInstance& instance : mAbilities)
        if (instance.mAbility == ability && ability->IsAtMaxLevel(instance.mLevel))
            return BUY_MAX_LEVEL;
    if (!ability->IsBuyable())
        return BUY_NOT_FOR_SALE;
    if (mSkillPoints <= 0)
        return BUY_NO_SKILL_POINTS;
    if (GetLevel() < treeNode->mReqLevel)
        return BUY_LEVEL_TOO_LOW;
    if (!CheckPreqs(tree, treeNode->mReqs))
        return BUY_PREREQUISITE;
    return BUY_OK;
}

int CPlayer::TryBuyAbilityLevel(int tree, int node)
{
    const int result = CanBuyAbilityLevel(tree, node);
    // AdvanceAbilityLevel checks neither points nor prerequisites, so a purchase has to pass the
    // test above first.
    if (result == BUY_OK) {
        --mSkillPoints;
        AdvanceAbilityLevel(tree, node);
    }
    return result;
}

std::wstring CPlayer::GetUnboughtPrequisitivesString(int tree, int node) const
{
    std::wstring text = L" (";
    const SAbilityNode* treeNode = GetTreeNode(tree, node);
    bool first = true;
    // The conditional yields a copy of the list, which lives as long as the loop. An unknown node
    // gives an empty list and the text " ()", as does a node with all prerequisites met.
    for (const std::pair<int, int>& req : treeNode ? treeNode->mReqs : std::vector<std::pair<int, int>>()) {
        // Each pair is tested alone, so that the met ones drop out of the text.
        if (CheckPreqs(tree, {req}))
            continue;
        if (!first)
            text += L", ";
        first = false;
        const SAbilityNode* required = GetTreeNode(tree, req.first);
        // Without a loaded ability there is no name to show and the entry is just its level, such
        // as " [2]".
        if (required && required->mAbility)
            text += required->mAbility->GetName();
        text += L" [" + std::to_wstring(req.second) + L"]";
    }
    return text + L")";
}
