// Fuzz target of the restricted scripts: the bytes are run as a saved game (loaded as the load screen loads one),
// then as the bestiary file (read as at start-up), then as the lines of a data file (a console effect's, with its
// variables, one of which names a command). Their own lines may run only the commands allowed in that place, and
// nothing they set off may write a file outside the user directory. Both are checked, not trusted:
//
// - Every registered command the place does not allow is replaced by a tripwire that stops the run, naming the
//   command. What the game's own data runs on behalf of an allowed line is trusted, so the game data laid out here
//   runs only allowed lines: a tripwire that fires means a line of the file itself got through, directly or by
//   making the game treat the file (or another file of the user's choosing) as its own data. A file "decoy" in the
//   working directory holds a line that is never allowed, for a script name to reach by mistake.
// - After each run every file below the working directory is listed: anything new or changed outside the user
//   directory stops the run, naming the file. The working directory holds the game's data ("data/...") and the
//   user directory ("home/BrannocGame"), so relative paths and paths climbing out of the user directory land
//   where the check sees them. Absolute paths elsewhere are not watched; the tripwire covers every command that
//   writes files.

#include "Audio/CAudioManager.h"
#include "CGame.h"
#include "CWorldHost.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "FuzzSupport.h"
#include "Logic/CBestiary.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalRegistry.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMapManager.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"

#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const USER_DIR = "home/BrannocGame";
const char* const SAVE = "home/BrannocGame/saves/fuzz.save";
const char* const BESTIARY = "home/BrannocGame/bestiary.save";

// What the game's data may run on behalf of an allowed line: only allowed lines. A save runs the first two.
const char* const TRUSTED_SCRIPTS[] = {"data/console/pre-new-game.console", "data/console/post-new-game.console",
                                       "data/console/fuzz-trusted.console"};
const char* const TRUSTED_LINES = "define-quest-flag trusted\nadd-xp player0 1\n";
// Never allowed in either place: it must never run.
const char* const DECOY = "decoy";
const char* const DECOY_LINES = "kill-all\n";

const char* gPlace = "";
std::vector<CCommands::SCommandPair> gOriginal;
std::map<std::string, std::string> gBaseline;

void Tripwire(unsigned long, const std::vector<std::wstring>& words)
{
    fprintf(stderr, "fuzz: \"%ls\" ran from %s, which may not run it\n", words.empty() ? L"" : words[0].c_str(),
            gPlace);
    abort();
}

CCommands::CommandHandler gExec = nullptr;
int gExecDepth = 0;

// The loader's own "exec" of the file runs; an "exec" within it is a line of the file.
void OuterExecOnly(unsigned long count, const std::vector<std::wstring>& words)
{
    if (gExecDepth > 0)
        Tripwire(count, words);
    ++gExecDepth;
    gExec(count, words);
    --gExecDepth;
}

// Every command not allowed in the place becomes the tripwire; the rest get their own handlers back.
void Arm(unsigned place, const char* name)
{
    gPlace = name;
    auto& table = CCommands::GetSingleton()->mCommands;
    for (size_t i = 0; i < table.size(); ++i) {
        // A save whose map does not load sends the player back to the main menu, whose screen capture (kept in
        // memory for the next save's picture) is the game's own line, not the file's: the file's copy of it is
        // refused before it runs.
        const bool allowed = (CCommands::GetCommandPlaces(table[i].mName) & place) != 0 ||
                             std::wstring(table[i].mName) == L"capture-screen";
        table[i].mHandler = allowed ? gOriginal[i].mHandler : &Tripwire;
        if (!allowed && std::wstring(table[i].mName) == L"exec") {
            gExec = gOriginal[i].mHandler;
            table[i].mHandler = &OuterExecOnly;
        }
    }
}

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file below the working directory but outside the user directory, with its contents.
std::map<std::string, std::string> Outside()
{
    std::map<std::string, std::string> files;
    const std::filesystem::path root = FuzzSupport::WorkDir();
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string relative = std::filesystem::relative(it->path(), root, error).string();
        if (relative == USER_DIR || relative.rfind(std::string(USER_DIR) + "/", 0) == 0) {
            if (it->is_directory(error))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(error))
            files[relative] = Contents(it->path());
    }
    return files;
}

void CheckNothingWrittenOutside()
{
    const std::map<std::string, std::string> now = Outside();
    for (const auto& [name, contents] : now) {
        const auto known = gBaseline.find(name);
        if (known == gBaseline.end() || known->second != contents) {
            fprintf(stderr, "fuzz: %s wrote %s, outside the user directory\n", gPlace, name.c_str());
            abort();
        }
    }
}

void SetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The user directory lies inside the working directory, where the check sees around it.
    setenv("XDG_DATA_HOME", (FuzzSupport::WorkDir() + "/home").c_str(), 1);
    FuzzSupport::HeadlessGame();
    static sf::Context context;
    CConsole::GetSingleton();
    CCommands* commands = CCommands::GetSingleton();
    RegisterLogicCommands();
    CLogic* logic = CLogic::GetSingleton();
    Audio::CAudioManager::GetSingleton();
    CAnimationManager::GetSingleton();
    CCamera::GetSingleton();
    CPhysicalManager::GetSingleton();
    // As the game's root installs them: the lines of console effects and items run in the interpreter, and the
    // logic controller drives the console and the camera.
    static CWorldHost host(*logic, *CGame::GetSingleton());
    World::IGameHost::Install(&host);
    IEffectConsole::Install(commands);
    logic->Attach({.mConsole = CConsole::GetSingleton(), .mCamera = CCamera::GetSingleton()});
    commands->ParseCommand(L"add-effect-commands");
    gOriginal = commands->mCommands;
    for (const char* script : TRUSTED_SCRIPTS)
        FuzzSupport::WriteText(script, TRUSTED_LINES);
    FuzzSupport::WriteText(DECOY, DECOY_LINES);
    std::error_code ignored;
    std::filesystem::create_directories(FuzzSupport::WorkDir() + "/" + USER_DIR, ignored);
    gBaseline = Outside();
}

void Forget()
{
    FuzzSupport::DropLeftoverBlocks();
    CPhysicalManager::GetSingleton()->Clear(true);
    Quests::CQuestManager::GetSingleton()->ResetStory();
    CConsole::GetSingleton()->CleanScreen();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUp();
    std::error_code ignored;
    std::filesystem::remove_all(FuzzSupport::WorkDir() + "/" + USER_DIR, ignored);

    const std::string save = FuzzSupport::WriteInput(SAVE, data, size);
    Arm(CCommands::PLACE_SAVE, "a saved game");
    CLogic::GetSingleton()->LoadGame(save);
    // Blocks a save queued run in the frames after it, still as the save's own lines.
    for (int step = 0; step < 8 && !CCommands::GetSingleton()->mRunningBlocks.empty(); ++step)
        CCommands::GetSingleton()->FrameStarted(0.025f);
    CheckNothingWrittenOutside();
    Forget();

    const std::string bestiary = FuzzSupport::WriteInput(BESTIARY, data, size);
    Arm(CCommands::PLACE_BESTIARY, "the bestiary file");
    CBestiary::GetSingleton()->Load(bestiary);
    CheckNothingWrittenOutside();
    Forget();

    // As data lines, split as an effect's text is; "$THIS" (an object's id in the game) names a command here.
    const std::wstring text = FuzzSupport::Widen(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::wstring> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    Arm(CCommands::PLACE_DATA, "data files");
    {
        // As a console effect runs them: inside the world's pass, where a line that leaves or replaces the map, or
        // destroys an object, waits for the end of the step.
        CPhysicalRegistry::SPass pass(CPhysicalManager::GetSingleton()->GetRegistry());
        CCommands::GetSingleton()->RunDataLines(lines, {{L"$X", L"1"}, {L"$Y", L"2"}, {L"$THIS", L"vfs-save"}});
    }
    // The end of the step: what waited is done.
    CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    Map::CMapManager::GetSingleton()->FrameStarted(0.025f);
    for (int step = 0; step < 8 && !CCommands::GetSingleton()->mRunningBlocks.empty(); ++step)
        CCommands::GetSingleton()->FrameStarted(0.025f);
    CheckNothingWrittenOutside();
    Forget();
    return 0;
}
