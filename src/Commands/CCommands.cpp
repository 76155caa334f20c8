#include "Commands/CCommands.h"

#include "Platform/IGameLoop.h"
#include "Commands/AnimCommands.h"
#include "Commands/CameraCommands.h"
#include "Commands/LogicCommands.h"
#include "Commands/MapCommands.h"
#include "Commands/MiscCommands.h"
#include "Commands/UnrecognizedCommands.h"
#include "Console/CConsole.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/Effects/CEffectManager.h"
#include "Map/MapFiles.h"
#include "Platform/EngineProviders.h"
#include "Utils/DataPaths.h"
#include "Utils/StringUtils.h"
#include "Platform/StepOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

namespace {

const wchar_t* const DELAY_USAGE = L"usage: delay time; usable only from a block";
// The most block lines one frame runs. A block that keeps queueing blocks without a wait (a script that runs
// itself) would otherwise hold the frame for ever; the rest runs in the next frames.
constexpr unsigned MAX_BLOCK_LINES_PER_FRAME = 10000;
const wchar_t* const NO_HELP_TEXT = L"This command has no mercy nor help page.";
// What the localizer answers for a key it does not know.
const wchar_t* const MISSING_TEXT = L"???";

const wchar_t* PlaceName(unsigned place)
{
    if (place == CCommands::PLACE_DATA)
        return L"data files";
    return place == CCommands::PLACE_BESTIARY ? L"the bestiary file" : L"a saved game";
}

// The commands whose second word names a data file that they read and whose contents run in turn (a map's
// regions and doors, a template's effects, a cutscene, a playlist): from a restricted place it must be one of the
// game's own data paths.
const wchar_t* const DATA_FILE_COMMANDS[] = {L"preload-map",    L"load-map",     L"spawn-physical-rot",
                                             L"spawn-physical", L"bestiary-add", L"play-cutscene",
                                             L"load-playlist"};

bool IsMapCommand(const std::wstring& word)
{
    return word == L"preload-map" || word == L"load-map";
}

unsigned long unrecognizedCount = 0;
std::wstring lastUnrecognized;

} // namespace

unsigned long UnrecognizedCommandCount()
{
    return unrecognizedCount;
}

const std::wstring& LastUnrecognizedCommand()
{
    return lastUnrecognized;
}

unsigned CCommands::GetCommandPlaces(const std::wstring& name)
{
    for (const SCommandPair& command : GetSingleton()->mCommands)
        if (command.mName && name == command.mName)
            return command.mPlaces;
    return PLACE_ANY;
}

bool CCommands::IsAllowedIn(const std::vector<std::wstring>& words, unsigned place, bool report)
{
    if (place == PLACE_ANY || words.empty() || (!words[0].empty() && words[0][0] == L'#'))
        return true;
    // A block of data lines runs later, each line still as data (ParseCommandFromBlock).
    if ((place & ~unsigned(PLACE_DATA)) == 0 && words.size() == 1 && (words[0] == L"[" || words[0] == L"]"))
        return true;
    bool allowed = (GetCommandPlaces(words[0]) & place) != 0;
    // "exec" only of a script of "data/console" named by its plain name.
    if (allowed && words[0] == L"exec")
        allowed = words.size() == 2 && StringUtils::IsPlainName(words[1]);
    // The map and template files such a line names are the game's own: a data path resolved inside the data
    // directory and the mod's, never a file of the line's choosing (whose region or hook effects would then run
    // any line at all). A map named without a folder is one of "data/maps". The name is checked as the command
    // will open it; a plain name in the game's folder ("./NAME") is one too, where generated maps are written.
    const bool namesFile = std::find(std::begin(DATA_FILE_COMMANDS), std::end(DATA_FILE_COMMANDS), words[0]) !=
                           std::end(DATA_FILE_COMMANDS);
    if (allowed && namesFile) {
        std::string name = words.size() >= 2 ? StringUtils::ConvertToString(words[1]) : std::string();
        if (IsMapCommand(words[0]) && !name.empty())
            allowed = Map::MapFiles::MayBeSaved(Map::MapFiles::MapFileOf(name));
        else
            allowed = name.empty() || DataPaths::IsGameDataPath(name);
    }
    if (!allowed && report)
        CConsole::GetSingleton()->Printf(L"ERROR: \"%ls\" may not run in %ls; the line is refused", words[0].c_str(),
                                         PlaceName(place));
    return allowed;
}

CCommands::CCommands()
{
    fprintf(stderr, "CCommands::CCommands()\n");
    RegisterCommand(L"help", "$MAN_HELP", &CCommands::CommandHelp);
    RegisterCommand(L"man", "$MAN_MAN", &CCommands::CommandHelp);
    RegisterCommand(L"delay", "$MAN_DELAY", &CCommands::CommandDelay, PLACE_DATA);
    RegisterCommands(MiscCommands);
    RegisterCommands(MapCommands);
    // The camera's and the displayables' tables: the engine below cannot name them.
    RegisterCommands(CameraCommands);
    RegisterCommands(AnimCommands);
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Console);
}

CCommands::~CCommands()
{
    fprintf(stderr, "CCommands::~CCommands()\n");
    for (CCommandBlock* block : mRunningBlocks)
        delete block;
    delete mRecordingBlock;
}

std::vector<std::wstring> CCommands::GetCommandNames() const
{
    std::vector<std::wstring> names;
    names.reserve(mCommands.size());
    for (const SCommandPair& command : mCommands)
        names.push_back(command.mName ? command.mName : L"");
    return names;
}

void CCommands::RunLineFrom(const std::wstring& line, EScriptPlace place)
{
    mNextScriptPlace = place;
    ParseCommand(line);
    mNextScriptPlace = PLACE_ANY;
}

void CCommands::RunScript(const std::wstring& name, const std::string& text, EScriptPlace place)
{
    RunScriptText(name, text, place);
}

void CCommands::RunDataLines(const std::vector<std::wstring>& lines, const Variables& variables)
{
    const bool wasRecording = IsRecording();
    for (const std::wstring& line : lines)
        ParseCommandFromBlock(line, nullptr, variables, PLACE_DATA);
    if (!wasRecording && IsRecording()) {
        // Left open, the block would swallow every later line from any source.
        CConsole::GetSingleton()->Printf(L"WARNING: data lines end inside a '[' block; the block is closed");
        CloseRecording(variables);
    }
}

bool CCommands::RunConsoleLines(const std::vector<std::wstring>& lines, const Variables& variables)
{
    RunDataLines(lines, variables);
    return true;
}

void CCommands::RegisterWorldCommands()
{
    RegisterLogicCommands();
}

void CCommands::RegisterCommand(const wchar_t* name, const char* helpKey, CommandHandler handler, unsigned places)
{
    mCommands.push_back(SCommandPair{name, helpKey, handler, places});
}

void CCommands::RegisterCommands(const SCommandPair* table)
{
    for (; table && table->mName; ++table)
        mCommands.push_back(*table);
}

void CCommands::ParseCommand(const std::wstring& line)
{
    ParseCommandFromBlock(line, nullptr, Variables());
}

void CCommands::ParseCommand(const std::wstring& line, const Variables& variables)
{
    ParseCommandFromBlock(line, nullptr, variables);
}

std::vector<std::wstring> CCommands::Tokenize(const std::wstring& line)
{
    std::vector<std::wstring> words;
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
        if (line[i] == L' ') {
            ++i;
            continue;
        }
        if (line[i] == L'"') {
            const size_t close = line.find(L'"', i + 1);
            if (close == std::wstring::npos) {
                words.push_back(line.substr(i + 1));
                break;
            }
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const size_t end = std::min(line.find(L' ', i), n);
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

void CCommands::ParseCommandFromBlock(const std::wstring& rawLine, CCommandBlock* block, const Variables& variables,
                                      unsigned place)
{
    const std::wstring line = StringUtils::TrimWhiteSpacesW(rawLine);
    std::vector<std::wstring> words = Tokenize(line);
    const bool blockMark = words.size() == 1 && (words[0] == L"[" || words[0] == L"]");
    if (blockMark && place != PLACE_ANY && !IsAllowedIn(words, place))
        return;

    if (words.size() == 1 && words[0] == L"[") {
        if (!mRecordingBlock)
            mRecordingBlock = new CCommandBlock;
        ++mBlockDepth;
        return;
    }
    if (words.size() == 1 && words[0] == L"]") {
        if (mBlockDepth <= 1) {
            if (mRecordingBlock)
                CloseRecording(variables);
            else
                CConsole::GetSingleton()->Printf(L"ERROR: found unmatched ']'");
        } else {
            --mBlockDepth;
        }
        return;
    }
    if (mRecordingBlock) {
        mRecordingBlock->mLines.push_back(line);
        mRecordingBlock->mPlaces.push_back(place);
        return;
    }
    if (block && mBlockDepth == 0 && !words.empty() && words[0] == L"delay") {
        if (words.size() == 2) {
            float seconds = 0.f;
            // A wait that is not a finite time of 0 or more would cancel every later wait of the block.
            if (StringUtils::ReadNumber(words[1], seconds) && seconds >= 0.f)
                block->mDelay += seconds;
            else
                CConsole::GetSingleton()->Printf(L"usage: delay time; unable to parse time value");
        } else {
            CConsole::GetSingleton()->Printf(L"%ls", DELAY_USAGE);
        }
        return;
    }
    if (!variables.empty())
        InsertEnvironmentVariables(words, variables);
    if (place == PLACE_ANY) {
        DoCommand(words.size(), words);
        return;
    }
    // Checked as it will run: a variable's value (an object's id) may have become the command word.
    if (!IsAllowedIn(words, place))
        return;
    mNextScriptFromDataOnly = !words.empty() && words[0] == L"exec";
    DoCommand(words.size(), words);
    mNextScriptFromDataOnly = false;
}

void CCommands::CloseRecording(const Variables& variables)
{
    if (!mRecordingBlock)
        return;
    mRecordingBlock->mVariables = variables;
    mRunningBlocks.push_back(mRecordingBlock);
    mRecordingBlock = nullptr;
    mBlockDepth = 0;
}

void CCommands::InsertEnvironmentVariables(std::vector<std::wstring>& words, const Variables& variables)
{
    for (std::wstring& word : words) {
        const auto found = variables.find(word);
        if (found != variables.end())
            word = found->second;
    }
}

void CCommands::DoCommand(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count == 0 || words.empty())
        return;
    for (const SCommandPair& command : mCommands) {
        if (words[0] != command.mName)
            continue;
        if (count >= 2 && words.size() >= 2 && (words[1] == L"?" || words[1] == L"--help")) {
            std::wstring help = command.mHelpKey ? CLocalizator::GetSingleton()->Localize(std::string(command.mHelpKey))
                                                 : std::wstring(MISSING_TEXT);
            if (help == MISSING_TEXT)
                help = NO_HELP_TEXT;
            CConsole::GetSingleton()->Printf(L"%ls", help.c_str());
            return;
        }
        if (command.mHandler)
            command.mHandler(count, words);
        return;
    }
    if (!words[0].empty() && words[0][0] == L'#')
        return;
    CConsole::GetSingleton()->Printf(L"Unrecognized command: %ls", words[0].c_str());
    ++unrecognizedCount;
    lastUnrecognized = words[0];
}

void CCommands::FrameStarted(float secondsPassed)
{
    // Lines run here may queue further blocks, so the length is read again on every turn.
    unsigned linesRun = 0;
    for (size_t i = 0; i < mRunningBlocks.size();) {
        CCommandBlock* block = mRunningBlocks[i];
        block->mDelay -= secondsPassed;
        if (block->mDelay < 0.f)
            block->mDelay = 0.f;
        if (!(block->mDelay > 0.f)) {
            while (block->mNextLine < block->mLines.size()) {
                if (linesRun == MAX_BLOCK_LINES_PER_FRAME) {
                    CConsole::GetSingleton()->Printf(L"WARNING: blocks ran %u lines in one frame; the rest runs later",
                                                     MAX_BLOCK_LINES_PER_FRAME);
                }
                if (linesRun >= MAX_BLOCK_LINES_PER_FRAME) {
                    // Later blocks still count down their waits.
                    linesRun = MAX_BLOCK_LINES_PER_FRAME + 1;
                    break;
                }
                ++linesRun;
                const unsigned place =
                    block->mNextLine < block->mPlaces.size() ? block->mPlaces[block->mNextLine] : PLACE_ANY;
                ParseCommandFromBlock(block->mLines[block->mNextLine], block, block->mVariables, place);
                ++block->mNextLine;
                if (block->mDelay > 0.f)
                    break;
            }
        }
        if (block->mNextLine >= block->mLines.size()) {
            mRunningBlocks.erase(mRunningBlocks.begin() + i);
            delete block;
        } else {
            ++i;
        }
    }
}

void CCommands::CommandHelp(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (count >= 2 && words.size() >= 2) {
        GetSingleton()->DoCommand(2, {words[1], L"?"});
        return;
    }
    console->Printf(L"Printing commands:");
    const size_t width = console->GetWidth();
    std::wstring line;
    for (const SCommandPair& command : GetSingleton()->mCommands) {
        const std::wstring name = command.mName;
        if (line.size() + name.size() + 1 <= width) {
            line += name + L" ";
        } else {
            if (!line.empty())
                console->Printf(L"%ls", line.c_str());
            line = name + L" ";
        }
    }
    if (!line.empty())
        console->Printf(L"%ls", line.c_str());
}

void CCommands::CommandDelay(unsigned long, const std::vector<std::wstring>&)
{
    CConsole::GetSingleton()->Printf(L"%ls", DELAY_USAGE);
}
