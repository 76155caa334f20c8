#pragma once
// The game's side of what the world asks of it (Logic/IGameHost.h): the game-flow events go to the logic controller
// (a death's picture and save, the game-over countdown, the HUD badges, the HUD itself, whether the editor is open),
// a character's dialog to the dialog display, an item's line to the command interpreter, and the AI's frame
// listeners to the main loop. The composition root (GameServices) makes the one the game runs with once it has built
// the logic controller and the loop, and installs it; both outlive it (the clean-up never deletes them). A test
// that makes the controller by hand may make one the same way.

#include "Logic/IGameHost.h"

class CLogic;
class IGameLoop;

class CWorldHost final : public World::IGameHost
{
public:
    CWorldHost(CLogic& logic, IGameLoop& loop) : mLogic(logic), mLoop(loop) {}

    void PlayerKilled() override;
    void KilledPlayerGone() override;
    void PlayerLoaded(unsigned number) override;
    void AbilityKeysTried() override;
    bool IsEditing() const override;
    void ResetCompass() override;
    void ShowHud() override;
    void DisplayDialog(CDialogGraph& dialog) override;
    void RunCommand(const std::wstring& line) override;
    void AddAIFrameListener(IFrameListener* listener) override;
    void RemoveFrameListener(IFrameListener* listener) override;

private:
    CLogic& mLogic;
    IGameLoop& mLoop;
};
