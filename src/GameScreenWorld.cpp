#include "GameScreenWorld.h"

#include "Audio/CAudioManager.h"
#include "CGame.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Notepad/CNotepad.h"
#include "Logic/CPlayerController.h"
#include "Logic/CActor.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CDialogGraph.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/CStats.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Platform/KeyCodes.h"
#include "Rendering/CCamera.h"
#include "ResourceManager/CResourceManager.h"
#include "Platform/StepOrder.h"

namespace {

CPlayer* Player(unsigned number)
{
    return CPlayerManager::GetSingleton()->GetPlayerByNumber(static_cast<int>(number));
}

} // namespace

bool CGameScreenWorld::ReadPlayer(unsigned number, GUI::SHudPlayerState& state)
{
    CPlayer* player = Player(number);
    if (!player)
        return false;
    const CStats* stats = player->GetStats();
    state.mHP = stats->mHP;
    state.mMaxHP = stats->mCurrent[Aspects::maxhp];
    state.mMana = stats->mMana;
    state.mMaxMana = stats->mCurrent[Aspects::maxmana];
    state.mXP = player->GetXP();
    state.mXPPreviouslyRequired = player->XPPreviouslyRequired();
    state.mXPRequired = player->XPRequired();
    state.mSkillPoints = player->mSkillPoints;
    state.mLevel = player->GetLevel();
    for (unsigned i = 0; i < GUI::SHudPlayerState::IMAGE_COUNT; ++i)
        state.mImages[i] = player->mHudImages[i];
    if (CPlayerController* controller = player->GetController()) {
        state.mSequence = controller->GetSequence();
        state.mLastSequence = controller->GetLastSequence();
        state.mIdleTime = controller->GetIdleTime();
        state.mLastResult = controller->GetLastResult();
    }
    state.mPerformerState = player->GetAbilityPerformer()->GetState();
    return true;
}

bool CGameScreenWorld::ReadPlayer0Position(Vector2<float>& tiles)
{
    CPlayer* player = Player(0);
    if (!player)
        return false;
    tiles = player->GetPosition();
    return true;
}

// The control help's view of a player's abilities: each owned one, passive and export ones marked, for they are
// never typed (the slots the help lists are read from the ability bar).
bool CGameScreenWorld::ReadAbilities(unsigned number, GUI::SHelpAbilities& out)
{
    CPlayer* player = Player(number);
    if (!player)
        return false;
    const std::vector<SAbilityInstance>& owned = player->GetAbilities();
    for (const SAbilityInstance& instance : owned)
        if (const CAbility* ability = instance.mAbility) {
            const bool untyped =
                ability->GetClass() == CAbility::CLASS_PASSIVE || ability->GetClass() == CAbility::CLASS_EXPORT;
            out.mOwned.push_back({ability->GetName(), ability->GetTrigger(), untyped});
        }
    return true;
}

// --- The ability-tree widgets read a player's bound trees and ask the player's buying rules ---

bool CGameScreenWorld::ReadAbilityTree(unsigned number, const std::string& code, GUI::SAbilityTreeView& view)
{
    CPlayer* player = Player(number);
    const int index = player ? player->FindAbilityTree(code) : -1;
    if (index < 0 || !player->mAbilityTrees || static_cast<size_t>(index) >= player->mAbilityTrees->size())
        return false;
    const CAbilityTree* tree = (*player->mAbilityTrees)[static_cast<size_t>(index)];
    if (!tree)
        return false;
    view.mIndex = index;
    view.mBackground = tree->mBackground;
    view.mRowCount = tree->mRowCount;
    view.mNodes.resize(tree->mNodes.size());
    for (size_t i = 0; i < tree->mNodes.size(); ++i) {
        const SAbilityNode& node = tree->mNodes[i];
        GUI::SAbilityNodeView& out = view.mNodes[i];
        out.mAbility = node.mAbility;
        out.mReqLevel = node.mReqLevel;
        out.mReqs = node.mReqs;
        out.mRow = node.mRow;
        out.mView = GUI::SAbilityView();
        ReadAbility(node.mAbility, out.mView);
    }
    return true;
}

int CGameScreenWorld::CanBuyAbilityLevel(unsigned number, int tree, int node)
{
    const CPlayer* player = Player(number);
    return player ? player->CanBuyAbilityLevel(tree, node) : -1;
}

int CGameScreenWorld::TryBuyAbilityLevel(unsigned number, int tree, int node)
{
    CPlayer* player = Player(number);
    return player ? player->TryBuyAbilityLevel(tree, node) : -1;
}

std::wstring CGameScreenWorld::UnboughtPrerequisites(unsigned number, int tree, int node)
{
    const CPlayer* player = Player(number);
    return player ? player->GetUnboughtPrequisitivesString(tree, node) : std::wstring();
}

int CGameScreenWorld::OwnedNodeLevel(unsigned number, int tree, int node)
{
    CPlayer* player = Player(number);
    const SAbilityNode* treeNode = player ? player->GetTreeNode(tree, node) : nullptr;
    const int owned = treeNode ? player->FindOwnedInstance(treeNode) : -1;
    if (owned < 0 || static_cast<size_t>(owned) >= player->GetAbilities().size())
        return -1;
    return player->GetAbilities()[static_cast<size_t>(owned)].mLevel;
}

// --- The ability bars: what a slot shows, and the slot table they write into a player's controller ---

unsigned CGameScreenWorld::PlayerCount()
{
    return static_cast<unsigned>(CPlayerManager::GetSingleton()->GetPlayerCount());
}

bool CGameScreenWorld::SetSlotAbilities(unsigned number, const std::array<CAbility*, 3>& slots)
{
    CPlayer* player = Player(number);
    CPlayerController* controller = player ? player->GetController() : nullptr;
    if (!controller)
        return false;
    const std::vector<SAbilityInstance>& owned = player->GetAbilities();
    for (int slot = 0; slot < CPlayerController::QuickSlotCount; ++slot) {
        CAbility* ability = slots[static_cast<size_t>(slot)];
        controller->AssignQuickSlot(slot, -1);
        for (size_t i = 0; ability && i < owned.size(); ++i)
            if (owned[i].mAbility == ability) {
                controller->AssignQuickSlot(slot, static_cast<int>(i));
                break;
            }
    }
    return true;
}

bool CGameScreenWorld::ReadAbility(const CAbility* ability, GUI::SAbilityView& view)
{
    if (!ability)
        return false;
    view.mName = ability->GetName();
    view.mDescription = ability->GetDescription();
    view.mTrigger = ability->GetTrigger();
    view.mIcon = ability->GetIcon();
    view.mUnavailableIcon = ability->GetUnavailableIcon();
    view.mClass = ability->GetClass();
    return true;
}

// --- The boss bar and the compass ---

bool CGameScreenWorld::ReadBoss(GUI::SBossState& state)
{
    CActor* boss = CBossManager::GetSingleton()->GetBoss();
    if (!boss)
        return false;
    state.mIdentity = boss;
    state.mId = boss->GetUniqueId();
    state.mHP = boss->GetStats()->mHP;
    state.mMaxHP = boss->GetStats()->mCurrent[Aspects::maxhp];
    return true;
}

const void* CGameScreenWorld::ReadMap(Vector2<float>& exitTiles)
{
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (map)
        exitTiles = map->GetExitPos();
    return map;
}

Vector2<float> CGameScreenWorld::ReadCamera()
{
    // Until the camera is made the view's centre reads as the origin.
    const CCamera* camera = Map::CMapManager::GetSingleton()->GetCamera();
    return camera ? camera->GetPosition() : Vector2<float>{};
}

// --- Cutscenes and dialogs ---

void CGameScreenWorld::AddListeners(IFrameListener* frames, IKeyListener* keys)
{
    if (!StepOrder::ByRoot())
        CGame::GetSingleton()->AddFrameListener(frames, EStepPriority::Interface);
    CGame::GetSingleton()->AddKeyListener(keys);
}

// A cutscene or a dialog that starts or ends: the flag follows everything that holds the input, so that one
// ending never lifts a hold of another.
void CGameScreenWorld::SetInputSuspended(bool)
{
    CGame::GetSingleton()->RefreshInputSuspension();
}

void CGameScreenWorld::CutsceneEnded()
{
    CLogic::GetSingleton()->FollowPlayers();
}

void CGameScreenWorld::PlaySound(const std::string& name)
{
    if (System::Resource::CSound* sound = System::Resource::CResourceManager::GetSingleton()->GetSound(name))
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer().Play(sound, {0.f, 0.f});
}

// Dialogs ask the story for flags and items and tell it what was said and what changed hands.
bool CGameScreenWorld::FlagDefined(const std::wstring& flag)
{
    return Quests::CQuestManager::GetSingleton()->FlagDefined(flag);
}

bool CGameScreenWorld::HasItem(const std::wstring& id)
{
    return CEquipment::GetSingleton()->ContainsItem(id);
}

void CGameScreenWorld::GiveItem(const std::wstring& id, const std::wstring& name)
{
    CEquipment::GetSingleton()->AddItem(id, name);
    Quests::CItemGiven event(id);
    Quests::CQuestManager::GetSingleton()->HandleEvent(&event);
}

void CGameScreenWorld::TakeItem(const std::wstring& id)
{
    CEquipment::GetSingleton()->RemoveItem(id);
    Quests::CItemTaken event(id);
    Quests::CQuestManager::GetSingleton()->HandleEvent(&event);
}

void CGameScreenWorld::StatementShown(const std::wstring& uniqueId)
{
    Quests::CStatementDisplay event(uniqueId);
    Quests::CQuestManager::GetSingleton()->HandleEvent(&event);
}

void CGameScreenWorld::DialogClosed(void*)
{
    // OpenDialog empties the graph again as soon as the display has its copy: nothing is left to free.
}

// --- The overlays' close buttons act as Escape; the game-over window's exit button goes back to the main menu once
// the death has run its course ---

void CGameScreenWorld::ReturnToGame()
{
    Platform::KeyEvent escape{};
    escape.Code = KeyCodes::ESCAPE;
    CLogic::GetSingleton()->KeyPressed(escape);
}

void CGameScreenWorld::CheckRestart()
{
    CLogic::GetSingleton()->CheckRestart();
}

void HookDialogsAndNotes()
{
    // Notes of the quests go to the notepad.
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    quests->mAddNote = MakeDelegate(GUI::CNotepad::GetSingleton(), &GUI::CNotepad::AddNote);
    quests->mClearNotes = MakeDelegate(GUI::CNotepad::GetSingleton(), &GUI::CNotepad::Clear);
}

bool OpenDialog(CDialogGraph& graph)
{
    // The graph is read afresh for every conversation; the display keeps a copy, so the graph is empty again
    // between conversations. The view holds the start node first, then the graph's nodes, so every child index
    // moves up by one.
    graph.LoadDialogs();
    GUI::SDialogView view;
    view.mSource = &graph;
    auto copy = [](const SDialogNode& node) {
        GUI::SDialogNodeView out;
        out.mType = node.type;
        out.mUniqueId = node.uniqueId;
        out.mRequiredFlag = node.requiredFlag;
        out.mForbiddenFlag = node.forbiddenFlag;
        out.mItemId = node.itemId;
        out.mItemName = node.itemName;
        out.mText = node.text;
        out.mParameters = node.params;
        for (unsigned child : node.children)
            out.mChildren.push_back(child + 1);
        return out;
    };
    view.mNodes.push_back(copy(graph.GetStart()));
    for (unsigned id = 0; id < graph.GetNodeCount(); ++id)
        view.mNodes.push_back(copy(*graph.GetNode(id)));
    graph.UnloadDialogs();
    if (view.mNodes[0].mChildren.empty())
        return false;
    GUI::CDialogDisplayer::GetSingleton()->DisplayDialog(&view);
    return true;
}
