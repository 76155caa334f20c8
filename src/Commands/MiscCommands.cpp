#include "Commands/MiscCommands.h"

#include "CGame.h"
#include "CTimeManipulator.h"
#include "Commands/EditorLeaving.h"
#include "Commands/CLoadingBudget.h"
#include "Commands/EffectsCommands.h"
#include "Commands/GameFlowCommands.h"
#include "Commands/MediaCommands.h"
#include "Commands/PostFxCommand.h"
#include "Commands/VFSCommands.h"
#include "Console/CConsole.h"
#include "GUI/CSaveScreen.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CLogic.h"
#include "Logic/CWorld.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CClock.h"
#include "Utils/FileUtils.h"
#include "Utils/LoadProgress.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <optional>

namespace {

// Where "exec" looks for a name that is not a file of its own, and the extension it adds there.
const char* const SCRIPT_DIRECTORY = "data/console/";
const char* const SCRIPT_EXTENSION = ".console";
// A script that runs itself, directly or through others, would recurse until the stack runs out.
constexpr int MAX_EXEC_DEPTH = 32;
// The largest script "exec" runs: a saved game is the largest script the game writes.
constexpr std::uintmax_t MAX_SCRIPT_BYTES = GUI::CSaveScreen::MAX_SAVE_BYTES;
// Refused lines of a saved game or the bestiary file reported one by one; the rest are counted.
constexpr unsigned REFUSALS_PRINTED = 20;
// The longest line a script or a saved game may have: the save writer's lines are a few dozen bytes. A longer one is
// refused unread (a line is decoded and split into words, which costs many times its length).
constexpr size_t MAX_SCRIPT_LINE_BYTES = 64 * 1024;
// The end of a line is looked for a block at a time, the window answering between blocks.
constexpr size_t SCRIPT_SCAN_BLOCK = 256 * 1024;

// Where the line that starts at start ends (its '\n', or the end of the text).
size_t ScriptLineEnd(const std::string& text, size_t start)
{
    for (size_t at = start; at < text.size();) {
        const size_t block = std::min(SCRIPT_SCAN_BLOCK, text.size() - at);
        const void* found = std::memchr(text.data() + at, '\n', block);
        if (found)
            return static_cast<size_t>(static_cast<const char*>(found) - text.data());
        at += block;
        LoadProgress::Tick();
    }
    return text.size();
}

const wchar_t* const TIME_USAGE =
    L"usage: time [<slower, faster, reverse (do NOT use reverse - it's just for fun ;p)>] - no args returns time to "
    L"normal";

// The random numbers of "clock-info": the C library's rand() as a generator of its own, seeded with 1 when first
// asked (the reentrant form of the same generator, on its own 128-byte state as rand() has). Its draws neither come
// from nor shift the world's generator, whose one sequence a seeded game repeats.
class CClockInfoRandom
{
public:
    explicit CClockInfoRandom(unsigned seed) { initstate_r(seed, mState.data(), mState.size(), &mData); }
    CClockInfoRandom(const CClockInfoRandom&) = delete;
    CClockInfoRandom& operator=(const CClockInfoRandom&) = delete;
    // A number from 0 to 2^31 - 1, as rand() draws it.
    int Draw()
    {
        std::int32_t number = 0;
        random_r(&mData, &number);
        return number;
    }

private:
    std::array<char, 128> mState{};
    random_data mData{};
};

CClockInfoRandom& ClockInfoRandom()
{
    static CClockInfoRandom random(1);
    return random;
}

// The diagnostic whole number: rand() mod 9 + 1, so 1 to 9 though its line says 10.
constexpr int RANDOM_DIGITS = 9;

int execDepth = 0;

} // namespace

// In the order "help" lists them and completion offers them; the game-flow commands take their places between
// these as they come.
const CCommands::SCommandPair MiscCommands[] = {
    {L"exec", "$MAN_EXEC", CommandExec, CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"print-screen", "$MAN_PRINT_SCREEN", CommandPrintScreen},
    {L"capture-screen", "$MAN_CAPTURE_SCREEN", CommandCaptureScreen},
    {L"clean", "$MAN_CLEAN", CommandCleanConsole},
    {L"quit", "$MAN_QUIT", CommandQuit},
    {L"clock-info", "$MAN_CLOCK_INFO", CommandGetClockInfo},
    {L"echo", "$MAN_ECHO", CommandEcho, CCommands::PLACE_DATA},
    {L"add-effect-commands", "$MAN_ADD_EFFECT_COMMANDS", CommandShowParticles},
    {L"load-resource", "$MAN_LOAD_RESOURCE", CommandLoadResource},
    {L"play-music", "$MAN_PLAY_MUSIC", CommandPlayMusic, CCommands::PLACE_DATA},
    {L"stop-music", "$MAN_STOP_MUSIC", CommandStopMusic, CCommands::PLACE_DATA},
    {L"pause", "$MAN_PAUSE", CommandPause},
    {L"unpause", "$MAN_UNPAUSE", CommandUnpause},
    {L"freeze", "$MAN_FREEZE", CommandFreeze, CCommands::PLACE_DATA},
    {L"unfreeze", "$MAN_UNFREEZE", CommandUnfreeze, CCommands::PLACE_DATA},
    {L"toggle-fx", "$MAN_TOGGLE_FX", CommandPostFx},
    {L"set-video-mode", "$MAN_SET_VIDEO_MODE", CommandSetVideoMode},
    {L"particles-info", "$MAN_PARTICLES_INFO", CommandParticlesInfo},
    {L"play-sound", "$MAN_PLAY_SOUND", CommandPlaySound, CCommands::PLACE_DATA},
    {L"show-gui", "$MAN_SHOW_GUI", CommandShowGui},
    {L"set-logic-state", "$MAN_SET_LOGIC_STATE", CommandSetLogicState},
    {L"clear-logic", "$MAN_CLEAR_LOGIC", CommandClearLogic},
    {L"load-playlist", "$MAN_LOAD_PLAYLIST", CommandLoadPlaylist, CCommands::PLACE_DATA},
    {L"time", "$MAN_TIME", CommandTime},
    {L"exit-to-main-menu", "$MAN_EXIT_TO_MAIN_MENU", CommandExitToMainMenu},
    {L"show-cursor", "$MAN_SHOW_CURSOR", CommandShowCursor},
    {L"show-loadingscreen", "$MAN_SHOW_LOADINGSCREEN", CommandShowLoadingScreen},
    {L"list-vfs-contents", "$MAN_LIST_VFS_CONTENTS", CommandListVFSContents},
    {L"force-load-all", "$MAN_FORCE_LOAD_ALL", CommandForceLoadAll},
    {L"vfs-extract", "$MAN_VFS_EXTRACT", CommandVFSExtract},
    {L"vfs-add", "$MAN_VFS_ADD", CommandVFSAdd},
    {L"vfs-remove", "$MAN_VFS_REMOVE", CommandVFSRemove},
    {L"vfs-save", "$MAN_VFS_SAVE", CommandVFSSave},
    {L"vfs-load", "$MAN_VFS_LOAD", CommandVFSLoad},
    {L"vfs-contains", "$MAN_VFS_CONTAINS", CommandVFSContains},
    {L"vfs-clear", "$MAN_VFS_CLEAR", CommandVFSClear},
    {L"gui-show-menu", "$MAN_GUI_SHOW_MENU", CommandGuiShowMenu},
    {nullptr, nullptr, nullptr},
};

namespace {

// Reads the script a word names as "exec" finds it: the file of that path, else "data/console/" + name + ".console"
// (only the latter for a line of a restricted place). A folder, a pipe or a device of that name is no script and
// counts as not found; a file larger than any script is the script named, refused (refusal says why). Each place is
// opened once, without waiting, and read whole within the cap.
bool ReadScript(const std::wstring& word, bool fromDataOnly, std::string& text, std::string* refusal = nullptr)
{
    const std::string name = StringUtils::ConvertToString(word);
    // A zero character would cut the name short and open some other file than the one named.
    if (name.find('\0') != std::string::npos)
        return false;
    std::string why;
    for (const std::string& path : {fromDataOnly ? std::string() : name, SCRIPT_DIRECTORY + name + SCRIPT_EXTENSION}) {
        if (path.empty())
            continue;
        if (FileUtils::ReadRegularFile(path, static_cast<std::int64_t>(MAX_SCRIPT_BYTES), &text, &why))
            return true;
        if (FileUtils::IsTooLargeReason(why)) {
            if (refusal)
                *refusal = why;
            return false;
        }
    }
    return false;
}

} // namespace

void CommandExec(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    CCommands* commands = CCommands::GetSingleton();
    // The place this script's own lines run in, given by whoever asked for it (a saved game, the bestiary).
    const unsigned place = commands->mNextScriptPlace;
    commands->mNextScriptPlace = CCommands::PLACE_ANY;
    const bool fromDataOnly = commands->mNextScriptFromDataOnly;
    commands->mNextScriptFromDataOnly = false;
    if (count < 2 || words.size() < 2) {
        console->Printf(L"usage: %ls folder_name/file_name", words.empty() ? L"exec" : words[0].c_str());
        return;
    }
    std::string text;
    std::string refusal;
    if (!ReadScript(words[1], fromDataOnly, text, &refusal)) {
        if (!refusal.empty()) {
            // No script of ours, and no save the game writes, comes near the cap: a larger file is refused unread.
            console->Printf(L"ERROR: %ls is larger than any script (%ju bytes at most); it is not run",
                            words[1].c_str(), MAX_SCRIPT_BYTES);
            return;
        }
        if (count < 3 || words.size() < 3 || words[2] != L"ignore_warnings")
            console->Printf(L"File not found. (%ls)", words[1].c_str());
        return;
    }
    // A script that would start play over the map editor or leave it (a game mode's, a saved game) runs once the
    // editor is left, its question answered first when changes are not saved: nothing of it runs over the editor.
    if (execDepth == 0 && place == CCommands::PLACE_ANY && EditorLeaving::EditorOpen() &&
        EditorLeaving::ScriptLeaves(
            text, [](const std::wstring& name, std::string& nested) { return ReadScript(name, false, nested); }) &&
        !EditorLeaving::LeaveFirst(words))
        return;
    RunScriptText(words[1], text, place);
}

void RunScriptText(const std::wstring& name, const std::string& text, unsigned place)
{
    CConsole* console = CConsole::GetSingleton();
    CCommands* commands = CCommands::GetSingleton();
    if (execDepth >= MAX_EXEC_DEPTH) {
        console->Printf(L"ERROR: scripts nested more than %d deep; %ls is not run", MAX_EXEC_DEPTH, name.c_str());
        return;
    }
    ++execDepth;
    const bool wasRecording = commands->IsRecording();
    // A long script (a large save) keeps the window answering and the loading screen drawn while it runs.
    const LoadProgress::CScope loading;
    // Refusals past the first few are only counted: a file of refused lines would otherwise spend its time
    // printing.
    unsigned refused = 0;
    // What the own lines of a saved game or of the bestiary file may load together.
    std::optional<CLoadingBudget> budget;
    if (place == CCommands::PLACE_SAVE || place == CCommands::PLACE_BESTIARY)
        budget.emplace([](const std::string& templ) {
            return System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(
                       StringUtils::GetStringHash(templ)) != nullptr;
        });
    // One line at a time: a line's effects are in place before the next line is run. A file of a restricted
    // place has each of its own lines checked; what they run in turn is not.
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = ScriptLineEnd(text, start);
        const size_t length = end - start;
        ++lineNumber;
        LoadProgress::Tick();
        if (length > MAX_SCRIPT_LINE_BYTES) {
            if (refused++ < REFUSALS_PRINTED)
                console->Printf(L"ERROR: line %zu of %ls is longer than %zu bytes; the line is refused", lineNumber,
                                name.c_str(), MAX_SCRIPT_LINE_BYTES);
            start = end + 1;
            continue;
        }
        const std::wstring line = StringUtils::ReinterpretFromUTF8(text.substr(start, length));
        start = end + 1;
        std::vector<std::wstring> lineWords;
        if (place != CCommands::PLACE_ANY) {
            lineWords = CCommands::Tokenize(StringUtils::TrimWhiteSpacesW(line));
            if (!CCommands::IsAllowedIn(lineWords, place, refused < REFUSALS_PRINTED)) {
                ++refused;
                continue;
            }
            std::wstring why;
            if (budget && !budget->Admit(lineWords, &why)) {
                if (refused++ < REFUSALS_PRINTED)
                    console->Printf(L"ERROR: line %zu of %ls is refused: %ls", lineNumber, name.c_str(), why.c_str());
                continue;
            }
            commands->mNextScriptFromDataOnly = !lineWords.empty() && lineWords[0] == L"exec";
        }
        commands->ParseCommand(line);
        commands->mNextScriptFromDataOnly = false;
        if (budget)
            budget->Ran(lineWords);
    }
    if (refused > REFUSALS_PRINTED)
        console->Printf(L"ERROR: %u more lines of %ls were refused", refused - REFUSALS_PRINTED, name.c_str());
    if (!wasRecording && commands->IsRecording()) {
        // Left open, the block would swallow every later line from any source, start-up and saves included.
        console->Printf(L"WARNING: %ls ends inside a '[' block; the block is closed", name.c_str());
        commands->CloseRecording(CCommands::Variables());
    }
    --execDepth;
}

void CommandEcho(unsigned long count, const std::vector<std::wstring>& words)
{
    CLocalizator* localizator = CLocalizator::GetSingleton();
    std::wstring text;
    for (unsigned long i = 1; i < count && i < words.size(); ++i)
        text += localizator->Localize(words[i]) + L" ";
    CConsole::GetSingleton()->Print(text);
}

void CommandTime(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    CTimeManipulator* time = CTimeManipulator::GetSingleton();
    if (count == 2 && words.size() >= 2) {
        if (words[1] == L"slower") {
            time->mMode = CTimeManipulator::MODE_SLOWER;
            console->Printf(L"Bullet time ON!");
        } else if (words[1] == L"faster") {
            time->mMode = CTimeManipulator::MODE_FASTER;
            console->Printf(L"Shift time ON!");
        } else if (words[1] == L"reverse") {
            time->mMode = CTimeManipulator::MODE_REVERSE;
            console->Printf(L"Reverse time ON! What have you done, you fool!");
        } else {
            console->Printf(L"%ls", TIME_USAGE);
        }
        return;
    }
    time->mMode = CTimeManipulator::MODE_NORMAL;
    console->Printf(L"Time is back to normal");
    console->Printf(L"%ls", TIME_USAGE);
}

void CommandGetClockInfo(unsigned long, const std::vector<std::wstring>&)
{
    CConsole* console = CConsole::GetSingleton();
    CClock* clock = CClock::GetSingleton();
    // Before the first frame is timed no time has passed: 0 frames a second, not 0/0.
    const float average = clock->GetAverageFPS();
    console->Printf(L"Current FPS=%f Average FPS=%f", static_cast<double>(clock->mFps), static_cast<double>(average));
    console->Printf(L"Frames count: %u Time: %f", clock->mFrameCount, static_cast<double>(clock->mTotalTime));
    CClockInfoRandom& random = ClockInfoRandom();
    const int first = random.Draw();
    const int second = random.Draw();
    const float signedRandom = static_cast<float>(second) * std::ldexp(1.f, -30) - 1.f;
    const float unitRandom = static_cast<float>(first) * std::ldexp(1.f, -31);
    console->Printf(L"Float Random num(-1..1): %f num(0..1): %f", static_cast<double>(signedRandom),
                    static_cast<double>(unitRandom));
    const int third = random.Draw();
    const int fourth = random.Draw();
    console->Printf(L"Random num(0..RAND_MAX): %d num(1..10): %d", fourth, third % RANDOM_DIGITS + 1);
}

void CommandCleanConsole(unsigned long, const std::vector<std::wstring>&)
{
    CConsole::GetSingleton()->CleanScreen();
}

void CommandQuit(unsigned long, const std::vector<std::wstring>&)
{
    // From the editor with unsaved changes, its question comes first.
    if (CLogic::GetSingleton()->MayLeaveEditor([] { CGame::GetSingleton()->Close(); }))
        CGame::GetSingleton()->Close();
}
