// Fuzz target of the command interpreter: the bytes are a console script, run by "exec" one line at a time as the
// start-up script, saved games and mods are, and then given frame steps so that the blocks it queued run with
// their waits. Whatever a script leaves behind is dropped before the next input, so that inputs stay independent.

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "FuzzSupport.h"

#include <string>

namespace {

// The fixed logic step of the main loop, and how many of them a script's blocks get: enough for a few short waits.
constexpr float STEP = 0.025f;
constexpr int STEPS = 200;

void DropLeftoverBlocks(CCommands* commands)
{
    for (CCommands::CCommandBlock* block : commands->mRunningBlocks)
        delete block;
    commands->mRunningBlocks.clear();
    delete commands->mRecordingBlock;
    commands->mRecordingBlock = nullptr;
    commands->mBlockDepth = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CCommands* commands = CCommands::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("script.console", data, size);
    commands->ParseCommand(L"exec " + FuzzSupport::Widen(path));
    for (int step = 0; step < STEPS && !commands->mRunningBlocks.empty(); ++step)
        commands->FrameStarted(STEP);

    // The same text as one line with variables, as the effect engine passes a "console" effect's text.
    CCommands::Variables variables{{L"$X", L"1.5"}, {L"$Y", L"-2"}, {L"$THIS", L"\"a b\""}};
    commands->ParseCommand(FuzzSupport::Widen(std::string(reinterpret_cast<const char*>(data), size)), variables);
    DropLeftoverBlocks(commands);
    // The console keeps every line it printed; an input's lines must not outlive it.
    CConsole::GetSingleton()->CleanScreen();
    return 0;
}
