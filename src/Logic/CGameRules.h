#pragma once
// The rules of the running game that the world obeys: the difficulty factor (what a hit takes from a player and
// from a monster, what a kill scores), arcade mode (the mana that templates give) and the score that kills earn.
// One plain object, owned here and reached through World::Rules(); the game flow (CLogic) sets it when a game
// starts, a save runs or the menus change the difficulty, and the world reads it without reaching the game, so
// a test of the world sets the rules it needs and runs without the game.

namespace World {

class CGameRules
{
public:
    static constexpr float MIN_DIFFICULTY = 0.1f;
    static constexpr float MAX_DIFFICULTY = 10.f;

    float GetDifficultyFactor() const { return mDifficultyFactor; }
    // Finite factors from 0.1 to 10; anything else is refused with a message.
    void SetDifficultyFactor(float factor);
    // Adds points × the difficulty factor, cut to a whole number (2^32 - 1 at most); the score wraps.
    void ScoreGained(unsigned points);
    unsigned GetScore() const { return mScore; }
    void SetScore(unsigned score) { mScore = score; }
    // Arcade mode doubles the mana a template gives and halves its regeneration.
    bool IsArcadeMode() const { return mArcadeMode; }
    void SetArcadeMode(bool arcade) { mArcadeMode = arcade; }

private:
    float mDifficultyFactor = 1.f;
    unsigned mScore = 0;
    bool mArcadeMode = false;
};

// The rules of the one running game; made on first use, with the rules of a new game.
CGameRules& Rules();

} // namespace World
