// Fuzz target of the command interpreter: the bytes are a console script, run by "exec" one line at a time as the
// start-up script, saved games and mods are, and then given frame steps so that the blocks it queued run with
// their waits. Whatever a script leaves behind is dropped before the next input, so that inputs stay independent.
//
// Every command table the game registers is registered here, through the managers that own them, so that scripts
// reach the playlist reader, the displayable and camera commands and the effects. "quit" is taken out: it would
// close the game; so are the commands that write files or windows ("vfs-save", "vfs-extract", "print-screen",
// "set-video-mode", "generate-random-map", which also takes seconds for a large map) and "force-load-all", which
// loads the whole data tree; no command left writes a file.

#include "Audio/CAudioManager.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "FuzzSupport.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"

#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The fixed logic step of the main loop, and how many of them a script's blocks get: enough for a few short waits.
constexpr float STEP = 0.025f;
constexpr int STEPS = 200;

// Registers the tables as the game's start-up does, once.
void RegisterEveryTable(CCommands* commands)
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Audio::CAudioManager::GetSingleton();
    CAnimationManager::GetSingleton();
    CCamera::GetSingleton();
    commands->ParseCommand(L"add-effect-commands");
    static const wchar_t* const LEFT_OUT[] = {
        L"quit",           L"vfs-save",       L"vfs-extract",        L"print-screen",
        L"set-video-mode", L"force-load-all", L"generate-random-map"};
    auto& table = commands->mCommands;
    table.erase(std::remove_if(table.begin(), table.end(),
                               [](const CCommands::SCommandPair& c) {
                                   return std::any_of(std::begin(LEFT_OUT), std::end(LEFT_OUT),
                                                      [&c](const wchar_t* name) { return wcscmp(c.mName, name) == 0; });
                               }),
                table.end());
}

// Gives the queued blocks frame steps, so that they run with their waits.
void RunBlocks(CCommands* commands)
{
    for (int step = 0; step < STEPS && !commands->mRunningBlocks.empty(); ++step) {
        commands->FrameStarted(STEP);
        // A script that queues itself without waiting never ends: one bounded frame of it shows the bound held.
        const auto& lines = CConsole::GetSingleton()->GetOutputLines();
        if (!lines.empty() && lines.back().rfind(L"WARNING: blocks ran", 0) == 0)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    // The game's window keeps a graphics context for its whole run. Without one, every picture a script names
    // would make and destroy the library's shared context, and thousands of those exhaust the display server.
    static sf::Context context;
    CCommands* commands = CCommands::GetSingleton();
    RegisterEveryTable(commands);
    const std::string path = FuzzSupport::WriteInput("script.console", data, size);
    commands->ParseCommand(L"exec " + FuzzSupport::Widen(path));
    RunBlocks(commands);

    // The same text as one line with variables, and as the lines of a "console" effect, which the effect engine
    // runs as data: only the commands data may run, whatever the variables put in.
    CCommands::Variables variables{{L"$X", L"1.5"}, {L"$Y", L"-2"}, {L"$THIS", L"\"a b\""}};
    const std::wstring text = FuzzSupport::Widen(std::string(reinterpret_cast<const char*>(data), size));
    commands->ParseCommand(text, variables);
    std::vector<std::wstring> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    commands->RunDataLines(lines, variables);
    RunBlocks(commands);
    FuzzSupport::DropLeftoverBlocks();
    // The console keeps every line it printed; an input's lines must not outlive it.
    CConsole::GetSingleton()->CleanScreen();
    return 0;
}
