#pragma once
// The in-game screens' view of the world and the game (GUI::IGameScreenWorld): the players, their abilities and
// trees, the boss, the map and the camera as the screens read them, the game's listeners and input flag, the sounds
// of cutscenes, the quest and dialog services, and the overlays' way back to play. The composition root makes the
// one instance and installs it (GameServices.cpp); the screens in the engine call it. It holds nothing: every
// answer is read from the world's singletons when asked.
//
// Also opens a character's dialog graph in the dialog display, for the talk of a non-player character and the
// "start-dialog" command.

#include "GUI/IGameScreenWorld.h"

class CDialogGraph;

class CGameScreenWorld final : public GUI::IGameScreenWorld
{
public:
    bool ReadPlayer(unsigned player, GUI::SHudPlayerState& state) override;
    bool ReadPlayer0Position(Vector2<float>& tiles) override;
    bool ReadAbilities(unsigned player, GUI::SHelpAbilities& abilities) override;
    bool ReadAbilityTree(unsigned player, const std::string& code, GUI::SAbilityTreeView& tree) override;
    int CanBuyAbilityLevel(unsigned player, int tree, int node) override;
    int TryBuyAbilityLevel(unsigned player, int tree, int node) override;
    std::wstring UnboughtPrerequisites(unsigned player, int tree, int node) override;
    int OwnedNodeLevel(unsigned player, int tree, int node) override;
    unsigned PlayerCount() override;
    bool SetSlotAbilities(unsigned player, const std::array<CAbility*, 3>& slots) override;
    bool ReadAbility(const CAbility* ability, GUI::SAbilityView& view) override;
    bool ReadBoss(GUI::SBossState& boss) override;
    const void* ReadMap(Vector2<float>& exitTiles) override;
    Vector2<float> ReadCamera() override;

    void AddListeners(IFrameListener* frames, IKeyListener* keys) override;
    void SetInputSuspended(bool suspended) override;
    void CutsceneEnded() override;
    void PlaySound(const std::string& name) override;

    bool FlagDefined(const std::wstring& flag) override;
    bool HasItem(const std::wstring& id) override;
    void GiveItem(const std::wstring& id, const std::wstring& name) override;
    void TakeItem(const std::wstring& id) override;
    void StatementShown(const std::wstring& uniqueId) override;
    void DialogClosed(void* source) override;

    void ReturnToGame() override;
    void CheckRestart() override;
};

// Has a non-player character's talk open its dialog, and the quests' notes go to the notepad.
void HookDialogsAndNotes();

// Reads the graph's dialogs and opens them in the dialog display; a graph that gives no node opens nothing.
// Answers whether a dialog opened.
bool OpenDialog(CDialogGraph& graph);
