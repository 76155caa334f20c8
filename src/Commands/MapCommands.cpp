#include "Commands/MapCommands.h"

#include "Commands/EditorLeaving.h"
#include "Console/CConsole.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "Map/MapFiles.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/DataPaths.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

namespace MapFiles = Map::MapFiles;

// The region where players arrive on a map: every game map and every generated one has it.
const char* const ENTRY_REGION = "entry";

std::wstring Wide(const std::string& text)
{
    return StringUtils::WidenBytes(text);
}

// The handler form gives at least the command word; a missing one reads as empty.
const std::wstring& Word(const std::vector<std::wstring>& words, size_t i)
{
    static const std::wstring empty;
    return i < words.size() ? words[i] : empty;
}

// "load-map" and "preload-map": two or three words schedule the switch, four or more make it at once.
void LoadMap(unsigned long count, const std::vector<std::wstring>& words, bool respawnAll)
{
    CConsole* console = CConsole::GetSingleton();
    if (count < 2 || words.size() < 2) {
        console->Printf(L"usage: %ls folder_name/file_name [region] [saveGame]", Word(words, 0).c_str());
        console->Printf(L"       or file_name [region] [saveGame] if you want to load it from data/maps");
        return;
    }
    const std::string file = MapFiles::MapFileOf(StringUtils::ConvertToString(words[1]));
    const std::string region = StringUtils::ConvertToString(Word(words, 2));
    // The map editor never drops a map's unsaved changes by reading its file again.
    if (!EditorLeaving::MayReadMap(file))
        return;
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    if (count >= 4)
        maps->SetMap(file, respawnAll, region);
    else
        maps->ScheduleSetMap(file, respawnAll, region);
}

// The trigger region of that id, or null with the command's message.
CDynamicRegion* FindRegion(const std::wstring& id)
{
    CPhysical* physical = CPhysicalManager::GetSingleton()->GetPhysicalById(id);
    if (!physical) {
        CConsole::GetSingleton()->Printf(L"region %ls not found in physical manager", id.c_str());
        return nullptr;
    }
    auto* region = dynamic_cast<CDynamicRegion*>(physical);
    if (!region)
        CConsole::GetSingleton()->Printf(L"region %ls found in physical manager, but is not a region!", id.c_str());
    return region;
}

// A whole number filling the word; false for anything else ("12x", "", "1e3").
bool ReadSide(const std::wstring& word, int& value)
{
    std::wistringstream in(word);
    in.imbue(std::locale::classic());
    long long wide = 0;
    if (!(in >> wide) || !in.eof() || wide < INT_MIN || wide > INT_MAX)
        return false;
    value = static_cast<int>(wide);
    return true;
}

// A number filling the word, within [low, high]; false for anything else, so "12x" or "ten" never reads as 0.
bool ReadWhole(const std::wstring& word, unsigned low, unsigned high, unsigned& value)
{
    int read = 0;
    if (!ReadSide(word, read) || read < 0 || unsigned(read) < low || unsigned(read) > high)
        return false;
    value = unsigned(read);
    return true;
}

bool ReadWhole(const std::wstring& word, float& value)
{
    std::wistringstream in(word);
    in.imbue(std::locale::classic());
    float read = 0.f;
    if (!(in >> read) || !in.eof() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// The request of "generate-random-map" from its words; why not, when a word is no number of its field. The
// generator itself checks the numbers against its limits.
std::string ReadRandomMapRequest(const std::vector<std::wstring>& words, Map::SRandomMapDesc& request)
{
    using Generator = Map::CRandomMapGenerator;
    request.mPartSet = StringUtils::ConvertToString(words[2]);
    const struct
    {
        const char* mField;
        unsigned* mValue;
    } whole[] = {{"sizeX", &request.mWidth},
                 {"sizeY", &request.mHeight},
                 {"mapLevel", &request.mMapLevel},
                 {"monstersCount", &request.mMonsters},
                 {"lairsCount", &request.mLairs},
                 {"itemsCount", &request.mItems},
                 {"maxMonsters", &request.mMaxMonsters},
                 {"maxLivingMonsters", &request.mMaxLivingMonsters}};
    // In the order of the words: the sizes, the obstacles (word 5), then the placement words from word 6 on.
    const size_t wordOf[] = {3, 4, 6, 7, 8, 9, 10, 11};
    for (size_t i = 0; i < std::size(whole); ++i) {
        if (wordOf[i] == 6 && !ReadWhole(words[5], request.mObstaclesPercent))
            return Generator::OutOfLimits("obstaclesPercent", StringUtils::ConvertToString(words[5]));
        if (wordOf[i] >= words.size())
            break;
        if (!ReadWhole(words[wordOf[i]], 0, UINT_MAX, *whole[i].mValue))
            return Generator::OutOfLimits(whole[i].mField, StringUtils::ConvertToString(words[wordOf[i]]));
        if (wordOf[i] >= 6)
            request.mPlaceObjects = true;
    }
    return std::string();
}

// The answer to a map written: where it went and, when "load-map" needs another word than the one given to
// read it, that word, with the region the players should arrive at (without one they would keep the last map's
// coordinates, on a new map anywhere at all).
void PrintWritten(const std::string& given, const std::string& place, const std::string& region)
{
    CConsole* console = CConsole::GetSingleton();
    console->Printf(L"Map written to %ls", Wide(MapFiles::Shown(place)).c_str());
    const std::string word = MapFiles::LoadWordFor(place);
    if (word != given)
        console->Printf(L"Load it with: load-map %ls%ls", Wide(word).c_str(),
                        region.empty() ? L"" : (L" " + Wide(region)).c_str());
}

// The region a player arriving on the current map expects: its "entry", when it has one.
std::string EntryOfCurrentMap()
{
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    return map && map->GetRegionDescriptorByName(ENTRY_REGION) ? ENTRY_REGION : std::string();
}

// Why no map can be written for the path given (a folder or a symbolic link there, or where it goes, or the
// user directory's folders cannot be made); empty when the writer may try. The place it goes to is answered.
std::string PrepareMapTarget(const std::string& given, std::string& place)
{
    place = MapFiles::WritePlace(given);
    std::string why = MapFiles::RefusedTarget(given);
    if (why.empty() && place != given)
        why = MapFiles::RefusedTarget(place);
    std::string error;
    if (why.empty() && !MapFiles::MakeUserFolders(place, &error))
        why = "cannot make its folder under the user directory: " + error;
    return why;
}

// "save-map" and "save-empty-map": the writer at the place the path goes to, and the answer either way; region is
// the one the hint names.
void WriteMap(const std::wstring& word, const std::function<bool(const std::string&, std::string*)>& write,
              const std::string& region)
{
    const std::string given = StringUtils::ConvertToString(word);
    std::string place;
    std::string why = PrepareMapTarget(given, place);
    if (why.empty() && !write(place, &why) && why.empty())
        why = "it cannot be written";
    if (!why.empty()) {
        CConsole::GetSingleton()->Printf(L"Cannot save map: %ls: %ls", word.c_str(), Wide(why).c_str());
        return;
    }
    PrintWritten(given, place, region);
}

} // namespace

const CCommands::SCommandPair MapCommands[] = {
    {L"load-map", "$MAN_LOAD_MAP", CommandLoadMap, CCommands::PLACE_DATA},
    {L"preload-map", "$MAN_PRELOAD_MAP", CommandPreloadMap, CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"unload-map", "$MAN_UNLOAD_MAP", CommandUnloadMap},
    {L"print-scene-stats", "$MAN_PRINT_SCENE_STATS", CommandPrintSceneStats},
    {L"create-wall", "$MAN_CREATE_WALL", CommandCreateWall},
    {L"show-region", "$MAN_SHOW_REGION", CommandShowRegion},
    {L"editor-help", "$MAN_EDITOR_HELP", CommandEditorHelp},
    {L"save-map", "$MAN_SAVE_MAP", CommandSaveMap},
    {L"save-empty-map", "$MAN_SAVE_EMPTY_MAP", CommandSaveEmptyMap},
    {L"delete-region", "$MAN_DELETE_REGION", CommandDeleteRegion},
    {L"generate-random-map", "$MAN_GENERATE_RANDOM_MAP", CommandGenerateRandomMap},
    {nullptr, nullptr, nullptr},
};

void CommandLoadMap(unsigned long count, const std::vector<std::wstring>& words)
{
    LoadMap(count, words, true);
}

void CommandPreloadMap(unsigned long count, const std::vector<std::wstring>& words)
{
    LoadMap(count, words, false);
}

void CommandUnloadMap(unsigned long, const std::vector<std::wstring>&)
{
    Map::CMapManager::GetSingleton()->SetCurrentMapAsVisited();
    // Said from every caller, with or without a map: every new game and load runs it from "pre-new-game". A line
    // printed never opens the console, so a new game starts with it closed.
    CConsole::GetSingleton()->Printf(L"Map with scene unloaded");
}

void CommandPrintSceneStats(unsigned long, const std::vector<std::wstring>&)
{
    int visible = 0;
    int total = 0;
    Map::CMapManager::GetSingleton()->GetSceneManager()->SceneStats(visible, total);
    CConsole::GetSingleton()->Printf(L"Scene stats:\n Total scene objects: %i\n Total draw objects: %i\n", total,
                                     visible);
}

void CommandCreateWall(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (count < 2 || words.size() < 2) {
        console->Printf(L"usage: %ls scheme id", Word(words, 0).c_str());
        return;
    }
    CPhysicalTemplate* templ =
        System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(StringUtils::ConvertToString(words[1]));
    if (!templ) {
        console->Printf(L"Couldn't find template %ls.\n", words[1].c_str());
        return;
    }
    templ->Create(Word(words, 2));
}

void CommandShowRegion(unsigned long count, const std::vector<std::wstring>& words)
{
    const std::wstring& mode = Word(words, 2);
    if (count < 2 || words.size() < 2 || (count >= 3 && mode != L"on" && mode != L"off")) {
        CConsole::GetSingleton()->Printf(L"usage: %ls region_name [on|off]", Word(words, 0).c_str());
        return;
    }
    if (CDynamicRegion* region = FindRegion(words[1]))
        region->mDrawDebug = mode != L"off";
}

void CommandEditorHelp(unsigned long, const std::vector<std::wstring>&)
{
    CConsole* console = CConsole::GetSingleton();
    console->Printf(L"load-map <map-name>");
    console->Printf(L"save-map <map-name>");
    console->Printf(L"save-empty-map <map-name> <width> <height>");
    // Where each of them reads and writes, with this game's own folders.
    std::error_code error;
    const std::string data = std::filesystem::current_path(error).string();
    CLocalizator* locale = CLocalizator::GetSingleton();
    console->Print(locale->GetText("EDITOR_HELP_FILES"));
    console->Print(locale->GetText("EDITOR_HELP_DATA_FOLDER") + L" " + Wide(data));
    if (!DataPaths::userDirectory.empty())
        console->Print(locale->GetText("EDITOR_HELP_USER_FOLDER") + L" " + Wide(DataPaths::userDirectory));
    // The editor's keys and buttons, in the player's language; one locale line a console line.
    const std::wstring keys = locale->GetText("EDITOR_HELP_KEYS");
    size_t start = 0;
    while (start < keys.size()) {
        const size_t end = std::min(keys.find(L'\n', start), keys.size());
        console->Print(keys.substr(start, end - start));
        start = end + 1;
    }
}

void CommandSaveMap(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (count < 2 || words.size() < 2) {
        console->Printf(L"usage: %ls folder_name/file_name", Word(words, 0).c_str());
        return;
    }
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    if (!maps->GetCurrentMap()) {
        console->Printf(L"Cannot save map: %ls: no map is loaded", words[1].c_str());
        return;
    }
    WriteMap(
        words[1], [maps](const std::string& place, std::string* why) { return maps->SaveMap(place, why); },
        EntryOfCurrentMap());
}

void CommandSaveEmptyMap(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    int width = 0;
    int height = 0;
    if (count < 4 || words.size() < 4) {
        console->Printf(L"usage: %ls dir_name/file_name width height", Word(words, 0).c_str());
        return;
    }
    // A side that is not a whole number from 1 to 1024 would make an unreadable map (or a giant one).
    const struct
    {
        const wchar_t* mName;
        const std::wstring& mWord;
        int& mValue;
    } sides[] = {{L"width", words[2], width}, {L"height", words[3], height}};
    for (const auto& side : sides) {
        if (!ReadSide(side.mWord, side.mValue) || side.mValue < 1 || side.mValue > Map::CMap::MAX_SIDE) {
            console->Printf(L"Cannot save map: %ls: the %ls must be a whole number from 1 to %d, not \"%ls\"",
                            words[1].c_str(), side.mName, Map::CMap::MAX_SIDE, side.mWord.c_str());
            return;
        }
    }
    WriteMap(
        words[1],
        [width, height](const std::string& place, std::string* why) {
            return Map::CMapManager::SaveEmptyMap(place, Vector2<int>(width, height), why);
        },
        std::string());
}

void CommandDeleteRegion(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        CConsole::GetSingleton()->Printf(L"usage: %ls region_name", Word(words, 0).c_str());
        return;
    }
    if (CDynamicRegion* region = FindRegion(words[1]))
        CPhysicalManager::GetSingleton()->DestroyPhysical(region);
}

void CommandGenerateRandomMap(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (count < 6 || words.size() < 6) {
        console->Printf(L"usage: %ls filename partsSet sizeX sizeY obstaclesPercent [mapLevel monstersCount lairsCount "
                        L"itemsCount maxMonsters maxLivingMonsters]",
                        Word(words, 0).c_str());
        return;
    }
    Map::SRandomMapDesc request;
    const std::string given = StringUtils::ConvertToString(words[1]);
    std::string place;
    std::string why = ReadRandomMapRequest(words, request);
    if (why.empty()) {
        why = PrepareMapTarget(given, place);
        if (!why.empty())
            why = "cannot write the map there: " + why;
    }
    if (why.empty()) {
        Map::CRandomMapGenerator* generator = Map::CRandomMapGenerator::Get();
        if (!generator->GenerateRandomMap(place, request))
            why = generator->GetError().empty() ? "the generator gave no reason" : generator->GetError();
    }
    console->Printf(L"Generating map %ls: %ls", words[1].c_str(), why.empty() ? L"OK!" : L"FAILED!");
    if (!why.empty()) {
        console->Printf(L"%ls", Wide(why).c_str());
        return;
    }
    // The generator gives every map it writes an entry.
    PrintWritten(given, place, ENTRY_REGION);
}
