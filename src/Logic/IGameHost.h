#pragma once
// What the world asks of the game that runs it, which lies above the world: it tells the game flow of a player
// killed (the game takes the death's picture and save), of a killed player gone (the game-over countdown starts),
// of a player loaded or an ability key sequence tried (the HUD badges follow at once) and of a map made current
// (the HUD shows), asks whether the map editor is open, opens a non-player character's dialog, runs an item's
// console line, and has the AI schemes and their flow fields join the main loop and leave it.
//
// The game implements it (CWorldHost) and the composition root installs it once it has built the game; until then,
// and in a world without the game (its tests), the installed host is CNoGameHost, which does nothing, reads as "not
// editing" and leaves the AI to be stepped by hand. The world asks Get() each time and never keeps the answer.

#include <string>

class CDialogGraph;
class IFrameListener;

namespace World {

class IGameHost
{
public:
    // The installed host; CNoGameHost while none is.
    static IGameHost& Get();
    // Installs the host, which must outlive every use; null puts CNoGameHost back.
    static void Install(IGameHost* host);

    virtual void PlayerKilled() = 0;
    virtual void KilledPlayerGone() = 0;
    virtual void PlayerLoaded(unsigned number) = 0;
    virtual void AbilityKeysTried() = 0;
    virtual bool IsEditing() const = 0;
    virtual void ResetCompass() = 0;
    virtual void ShowHud() = 0;
    // A non-player character's talk: its dialog graph, which the dialog display reads afresh.
    virtual void DisplayDialog(CDialogGraph& dialog) = 0;
    // An item's line, picked up in the special game mode.
    virtual void RunCommand(const std::wstring& line) = 0;
    // Joins the main loop at the AI's step, once.
    virtual void AddAIFrameListener(IFrameListener* listener) = 0;
    // Leaves it; one that never joined changes nothing.
    virtual void RemoveFrameListener(IFrameListener* listener) = 0;

protected:
    ~IGameHost() = default;
};

// The host of a world without the game. Tests that need one answer of the game derive from it.
class CNoGameHost : public IGameHost
{
public:
    void PlayerKilled() override {}
    void KilledPlayerGone() override {}
    void PlayerLoaded(unsigned) override {}
    void AbilityKeysTried() override {}
    bool IsEditing() const override { return false; }
    void ResetCompass() override {}
    void ShowHud() override {}
    void DisplayDialog(CDialogGraph&) override {}
    void RunCommand(const std::wstring&) override {}
    void AddAIFrameListener(IFrameListener*) override {}
    void RemoveFrameListener(IFrameListener*) override {}
};

} // namespace World
