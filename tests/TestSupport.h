#pragma once
// Shared helpers of the test suite. Every test runs in its own process (singletons live for good), so a test
// builds the singleton clean-up first and then whatever singletons it needs.

#include "CGame.h"
#include "IGameFlow.h"
#include "Utils/CSingletonCleaner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace TestSupport {

// The singleton clean-up every singleton registers with; built once per test process, never destroyed.
inline CSingletonCleaner* Cleaner()
{
    static CSingletonCleaner* cleaner = new CSingletonCleaner;
    return cleaner;
}

// What the game object asks of the logic controller in a test that makes the controller by hand instead of
// building the game's services: the controller's own answers, with the logic made when the loop shows the loading
// screen, saves or pauses, and "input held" false until it is made (nothing made yet holds the input).
IGameFlow& HeadlessGameFlow();

// Builds the clean-up and a game object without a window or options, its flow answered by the logic controller
// made on demand: the state most unit tests need.
inline CGame* HeadlessGame()
{
    Cleaner();
    CGame::dontLoadWindowHack = true;
    CGame* game = CGame::GetSingleton();
    game->SetGameFlow(&HeadlessGameFlow());
    return game;
}

// What the composition root installs for the world once the game stands, for a test that made the game object
// (HeadlessGame), the console and the logic controller by hand: the game's host of the world on the game object's
// loop (CWorldHost: the game flow hears of deaths and loaded players, items run their lines, the AI joins the loop)
// and the interpreter for console effects; and the console handed to the controller. A test that makes more of the
// engine services the root hands the controller attaches them itself.
void HostWorld();

// The test builder: builds the clean-up and then just the named services of the game's composition root
// (GameServices::List(), by the names listed there), in the root's order whatever the order they are named in, each
// wired as the root wires it. Unlike the root it leaves the rule that nothing is made on first use off, so that the
// rest of the test may still make what it asks for. A name the root does not list fails the test.
void BuildServices(const std::vector<std::string>& names);

// A graphics context held for the rest of the test process, as the game's window holds one for its whole run.
// A test that draws into a window of its own and then closes it would otherwise bring the graphics library's
// shared context down with the last of its resources, and the OpenGL driver leaks a little in that tear-down.
void KeepGraphicsContext();

struct RunResult
{
    int status = -1;    // exit status, or -1 when the program did not exit normally
    std::string output; // standard output and standard error, interleaved
};

// Runs the game executable with arguments from a working directory (default: the repository root), feeding
// stdinText to its standard input. Arguments are quoted for the shell.
RunResult RunBrannoc(const std::vector<std::string>& args, const std::string& stdinText = "",
                     const std::string& workDir = BRANNOC_SOURCE_DIR);

// Runs a shell command line, standard error joined to standard output.
RunResult RunCommand(const std::string& command);

// A working directory for the real game whose data/ links to the repository's data, except for data/console,
// which is its own (empty) folder for the test's scripts. Removed with the object (the links, not their targets).
struct GameDir
{
    GameDir();
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;
    std::string mPath;
};

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir();

// The id of a process that has ended (a child made and waited for here): one no running program owns.
int EndedProcessId();

// Writes text to a file, creating its parent directories.
void WriteFile(const std::string& path, const std::string& text);

std::string ReadFile(const std::string& path);

// Writes into the game folder dir a "new-game" script that starts play on meadow-a at once, without the opening
// cutscene, which holds the world still, with copies of the game's own "pre-new-game" and "post-new-game".
void WriteNewGameWithoutCutscene(const std::string& dir);

// A game's output without the one line a fresh user directory brings: its bestiary file is not there yet. A check
// for "File not found" then catches every other missing file.
std::string WithoutFirstStartBestiary(const std::string& output);

// Runs one console line on a cleared console and answers what it printed, lines joined by "|".
std::wstring RunLine(const std::wstring& line);

// A new game opens on its cutscene, which holds the players' input until it ends; tests of play skip it, as
// Escape does.
void SkipOpening();

// Whether the loading screen is up: it lies in front of everything, and slides away over a few frames after a
// load, taking the clicks made meanwhile.
bool LoadingScreenUp();

// The character a key press types on a US keyboard, as the window library reports it after the press (a text
// event); 0 for a key that types nothing. Tests that press keys send it too, so that typing reaches the console.
unsigned UsKeyboardText(int code, bool shift = false);

// The console wraps long lines: messages are compared joined whole.
template <typename Lines> inline std::wstring Joined(const Lines& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line;
    return text;
}

} // namespace TestSupport
