#pragma once
// What the game object asks of the game flow (the world's logic controller) while it runs the loop: whether play
// holds the input, the loading screen in front of a load, whether a pause is the pause menu's, and the save that
// follows a load. The composition root (GameServices) hands it to the game object once it has made the logic
// controller, so the game object never asks whether the controller exists; without a flow the game runs as if
// nothing held the input and no screen were there to show.

#include <string>

class IGameFlow
{
public:
    virtual bool IsInputHeld() const = 0;
    // Shows the loading screen (true), or hides it, at once or by sliding it one step further; answers whether it
    // is (still) visible.
    virtual bool ShowLoading(bool show, bool instant) = 0;
    // Brings the loading screen's progress up to date with the load under way (before each frame drawn inside it).
    virtual void ShowLoadProgress() = 0;
    virtual bool IsInPauseMenu() const = 0;
    // Saves the running game (with its thumbnail and the players' places) to path.
    virtual void SaveGame(const std::string& path) = 0;

protected:
    ~IGameFlow() = default;
};
