#include "Commands/MapCommands.h"

#include "Console/CConsole.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Factory/CPhysicalTemplate.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

namespace {

const char* const MAPS_DIRECTORY = "data/maps/";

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
    std::string file = StringUtils::ConvertToString(words[1]);
    if (file.find('/') == std::string::npos)
        file = MAPS_DIRECTORY + file;
    const std::string region = StringUtils::ConvertToString(Word(words, 2));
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

// The request of "generate-random-map" from its words; false when a word is not a number of its field.
bool ReadRandomMapRequest(const std::vector<std::wstring>& words, Map::SRandomMapDesc& request)
{
    constexpr unsigned SIDE = Map::CRandomMapGenerator::MAX_SIDE;
    // Counts beyond these would only make a map nobody can play, slowly.
    constexpr unsigned MAX_COUNT = 65535;
    request.mPartSet = StringUtils::ConvertToString(words[2]);
    if (!ReadWhole(words[3], 1, SIDE, request.mWidth) || !ReadWhole(words[4], 1, SIDE, request.mHeight) ||
        !ReadWhole(words[5], request.mObstaclesPercent))
        return false;
    unsigned* optional[] = {&request.mMapLevel, &request.mMonsters,    &request.mLairs,
                            &request.mItems,    &request.mMaxMonsters, &request.mMaxLivingMonsters};
    for (size_t i = 0; i < std::size(optional) && 6 + i < words.size(); ++i) {
        if (!ReadWhole(words[6 + i], 0, MAX_COUNT, *optional[i]))
            return false;
        request.mPlaceObjects = true;
    }
    return true;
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
    // The editor's keys and buttons, in the player's language; one locale line a console line.
    const std::wstring keys = CLocalizator::GetSingleton()->GetText("EDITOR_HELP_KEYS");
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
    if (!Map::CMapManager::GetSingleton()->SaveMap(StringUtils::ConvertToString(words[1])))
        console->Printf(L"Cannot save map: %ls", words[1].c_str());
}

void CommandSaveEmptyMap(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    int width = 0;
    int height = 0;
    // A side that is not a whole number from 1 to 1024 would make an unreadable map (or a giant one).
    if (count < 4 || words.size() < 4 || !ReadSide(words[2], width) || !ReadSide(words[3], height) || width < 1 ||
        height < 1 || width > Map::CMap::MAX_SIDE || height > Map::CMap::MAX_SIDE) {
        console->Printf(L"usage: %ls dir_name/file_name width height", Word(words, 0).c_str());
        return;
    }
    if (!Map::CMapManager::SaveEmptyMap(StringUtils::ConvertToString(words[1]), Vector2<int>(width, height)))
        console->Printf(L"Cannot save map: %ls", words[1].c_str());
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
    Map::SRandomMapDesc request;
    if (count < 6 || words.size() < 6 || !ReadRandomMapRequest(words, request)) {
        console->Printf(L"usage: %ls filename partsSet sizeX sizeY obstaclesPercent [mapLevel monstersCount lairsCount "
                        L"itemsCount maxMonsters maxLivingMonsters]",
                        Word(words, 0).c_str());
        return;
    }
    Map::CRandomMapGenerator* generator = Map::CRandomMapGenerator::Get();
    const bool done = generator->GenerateRandomMap(StringUtils::ConvertToString(words[1]), request);
    console->Printf(L"Generating map %ls: %ls", words[1].c_str(), done ? L"OK!" : L"FAILED!");
    if (!done && !generator->GetError().empty())
        console->Printf(L"%ls", StringUtils::WidenBytes(generator->GetError()).c_str());
}
