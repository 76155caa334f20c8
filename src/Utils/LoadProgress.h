#pragma once
// Keeps the game answering while a long load runs in its one thread (a map of a million tiles takes seconds): the
// loops of a load call Tick often, and Tick hands over to the game's answers at most every interval, where the game
// reads the window's events (so the desktop does not take it for hung) and draws the loading screen. Begin and
// End bracket one load; End tells the game when it answered, so it can take the loading screen down again.
//
// A plain namespace of the base layer: the map and resource loaders below the game call it without knowing the
// game. The composition root installs the game's answers, which answer once the game has started (CGame::Start); until
// then (tests, tools) nobody answers.

#include <chrono>
#include <cstddef>

namespace LoadProgress {

// What answers for the game while a load runs.
class IAnswers
{
public:
    // Called from inside a load at most every msInterval.
    virtual void KeepAnswering() = 0;
    // Called by End when KeepAnswering ran during the load.
    virtual void Finished() = 0;

    // Installs the answers (null: none) and answers those it replaces, so that a test can put them back.
    static IAnswers* Install(IAnswers* answers);

protected:
    ~IAnswers() = default;
};

inline std::chrono::steady_clock::duration msInterval = std::chrono::milliseconds(100);

// A load starts; nested loads count as one.
void Begin();
// Cheap: looks at the clock every few hundred calls.
void Tick();
// Looks at the clock at once: for loops whose steps are long (a block of a parser's pool).
void Poll();
// The load ends.
void End();

// What the loading screen shows: the work under way (a text key of the interface's texts, e.g. "LOADING_MAP")
// and how far it has gone. A load goes through count stages one after another; inside a stage its loops report
// how much of their work is done. Fraction is the whole load's, from 0 to 1. A nested load that sets stages (a
// map switch inside a save's load) takes the bar over; one that only reports parts fills the current stage.
void SetWork(const char* textKey);
void Stage(unsigned index, unsigned count);
void Part(size_t done, size_t total);
float Fraction();
// Null when no load runs or none said what it does.
const char* WorkText();

// Begin and End for a scope.
class CScope
{
public:
    CScope() { Begin(); }
    ~CScope() { End(); }
    CScope(const CScope&) = delete;
    CScope& operator=(const CScope&) = delete;
};

} // namespace LoadProgress
