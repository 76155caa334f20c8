#include "Commands/LogicCommands.h"

#include "Commands/AbilityTreeCommands.h"
#include "Commands/BestiaryCommands.h"
#include "Commands/ItemCommands.h"
#include "Commands/PlayerCommands.h"
#include "Commands/ScreenCommands.h"
#include "Commands/StoryCommands.h"
#include "Commands/CommandWords.h"
#include "Commands/EditorLeaving.h"
#include "Console/CConsole.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMapManager.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/CCamera.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <sstream>

const CCommands::SCommandPair LogicCommands[] = {
    {L"set-physical-category", "$MAN_SET_PHYSICAL_CATEGORY", CommandSetPhysicalCategory, CCommands::PLACE_DATA},
    {L"set-physical-image", "$MAN_SET_PHYSICAL_IMAGE", CommandSetPhysicalImage, CCommands::PLACE_DATA},
    {L"set-physical-animation", "$MAN_SET_PHYSICAL_ANIMATION", CommandSetPhysicalAnimation, CCommands::PLACE_DATA},
    {L"set-physical-position", "$MAN_SET_PHYSICAL_POSITION", CommandSetPhysicalPosition,
     CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"set-physical-velocity", "$MAN_SET_PHYSICAL_VELOCITY", CommandSetPhysicalVelocity, CCommands::PLACE_DATA},
    {L"spawn-physical", "$MAN_SPAWN_PHYSICAL", CommandSpawnPhysical, CCommands::PLACE_DATA},
    {L"spawn-physical-rot", "$MAN_SPAWN_PHYSICAL", CommandSpawnPhysicalRot,
     CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"spawn-raw-physical", "$MAN_SPAWN_RAW_PHYSICAL", CommandSpawnRawPhysical},
    {L"destroy-physical", "$MAN_DESTROY_PHYSICAL", CommandDestroyPhysical, CCommands::PLACE_DATA},
    {L"set-ai-scheme", "$MAN_SET_AI_SCHEME", CommandSetEnemyAIScheme, CCommands::PLACE_DATA},
    {L"kill-actor", "$MAN_KILL_ACTOR", CommandKillActor, CCommands::PLACE_DATA},
    {L"clear-physicals", "$MAN_CLEAR_PHYSICALS", CommandClearPhysicals},
    {L"kill-all", "$MAN_KILL_ALL", CommandKillAll},
    {L"new-player", "$MAN_NEW_PLAYER", CommandNewPlayer, CCommands::PLACE_SAVE},
    {L"start-new-game", "$MAN_START_NEW_GAME", CommandStartNewGame},
    {L"add-xp", "$MAN_ADD_XP", CommandAddXP, CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"show-boid-debug", "$MAN_SHOW_BOID_DEBUG", CommandShowBoidDebug},
    {nullptr, nullptr, nullptr},
};

void RegisterLogicCommands()
{
    CCommands::GetSingleton()->RegisterCommands(LogicCommands);
    // Quest flags and progress, score, difficulty, arcade mode, achievements, bosses, the frame-rate display.
    CCommands::GetSingleton()->RegisterCommands(StoryCommands);
    // Buying and choosing the players' ability-tree abilities.
    CCommands::GetSingleton()->RegisterCommands(AbilityTreeCommands);
    // The in-game screens' commands, which also tie the screens to the world.
    RegisterScreenCommands();
    // The drop table: "load-items", "clear-items".
    CCommands::GetSingleton()->RegisterCommands(ItemCommands);
    // Statistics, god mode, skill points, abilities and default attacks of players and actors.
    RegisterPlayerCommands();
    // The bestiary list.
    CCommands::GetSingleton()->RegisterCommands(BestiaryCommands);
}

namespace {

using CommandWords::CommandWord;
using CommandWords::Console;

// The physical named by word 1, when the line has at least `needed` words.
CPhysical* FindPhysical(unsigned long count, const std::vector<std::wstring>& words, unsigned long needed)
{
    if (count < needed || words.size() < needed)
        return nullptr;
    return CPhysicalManager::GetSingleton()->GetPhysicalById(words[1]);
}

// A coordinate as the C library's wide scan reads it: 0 when the word does not begin with a number.
float ScanFloat(const std::wstring& word)
{
    float value = 0.f;
    if (swscanf(word.c_str(), L"%f", &value) != 1 || !std::isfinite(value))
        return 0.f;
    return value;
}

// A number read by stream extraction from the narrowed word; false when the word does not begin with one.
template <typename T> bool ReadNumber(const std::wstring& word, T& value)
{
    std::istringstream in(StringUtils::ConvertToString(word));
    T read{};
    if (!(in >> read))
        return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(read))
            return false;
    value = read;
    return true;
}

// Creates one object from the template and places it; the template name is narrowed.
void SpawnPhysical(const std::wstring& templateName, const std::wstring& id, float x, float y, int rotation)
{
    CPhysicalTemplate* physicalTemplate = System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(
        StringUtils::ConvertToString(templateName));
    if (!physicalTemplate) {
        Console()->Printf(L"Couldn't find template %ls.\n", templateName.c_str());
        return;
    }
    if (CPhysical* physical = physicalTemplate->Create(id)) {
        physical->SetPosition(Vector2<float>(x, y), false);
        physical->SetRotation(rotation);
    }
}

void PrintSpawnUsage(const wchar_t* command)
{
    Console()->Printf(L"usage: %ls scheme [id]", command);
    Console()->Printf(L"usage: %ls scheme [x y]", command);
}

} // namespace

void CommandSetPhysicalCategory(unsigned long count, const std::vector<std::wstring>& words)
{
    if (CPhysical* physical = FindPhysical(count, words, 3))
        physical->SetCategory(words[2]);
}

void CommandSetPhysicalImage(unsigned long count, const std::vector<std::wstring>& words)
{
    if (CPhysical* physical = FindPhysical(count, words, 3))
        physical->SetImage(StringUtils::ConvertToString(words[2]));
}

void CommandSetPhysicalAnimation(unsigned long count, const std::vector<std::wstring>& words)
{
    if (CPhysical* physical = FindPhysical(count, words, 3))
        physical->SetAnimation(StringUtils::ConvertToString(words[2]));
}

void CommandSetPhysicalPosition(unsigned long count, const std::vector<std::wstring>& words)
{
    CPhysical* physical = FindPhysical(count, words, 4);
    if (!physical)
        return;
    physical->SetPosition(Vector2<float>(ScanFloat(words[2]), ScanFloat(words[3])), false);
    // While the view follows the players it also keeps them inside it: a player put elsewhere takes the view along
    // at once, or the next step would pull him back to its edge.
    CCamera* camera = Map::CMapManager::GetSingleton()->GetCamera();
    if (physical->GetCategory() == PHYSICAL_PLAYER && camera && camera->GetCameraTask() == CCamera::TASK_TRAIL_PLAYERS)
        camera->Update(0.f);
}

void CommandSetPhysicalVelocity(unsigned long count, const std::vector<std::wstring>& words)
{
    if (CPhysical* physical = FindPhysical(count, words, 4))
        physical->SetVelocity(Vector2<float>(ScanFloat(words[2]), ScanFloat(words[3])));
}

void CommandSpawnPhysical(unsigned long count, const std::vector<std::wstring>& words)
{
    const wchar_t* command = CommandWord(words, L"spawn-physical");
    if (count != words.size() || (count != 3 && count != 4 && count != 5)) {
        PrintSpawnUsage(command);
        return;
    }
    std::wstring id;
    float x = 0.f, y = 0.f;
    if (count == 3)
        id = words[2];
    if (count >= 4) {
        const size_t first = count == 4 ? 2 : 3;
        if (count == 5)
            id = words[2];
        if (!ReadNumber(words[first], x) || !ReadNumber(words[first + 1], y)) {
            PrintSpawnUsage(command);
            return;
        }
    }
    SpawnPhysical(words[1], id, x, y, 0);
}

void CommandSpawnPhysicalRot(unsigned long count, const std::vector<std::wstring>& words)
{
    const wchar_t* command = CommandWord(words, L"spawn-physical-rot");
    if (count != words.size() || (count != 5 && count != 6)) {
        Console()->Printf(L"usage: %ls scheme [id] x y rot", command);
        return;
    }
    const size_t first = count == 5 ? 2 : 3;
    const std::wstring id = count == 6 ? words[2] : std::wstring();
    float x = 0.f, y = 0.f;
    int rotation = 0;
    if (!ReadNumber(words[first], x) || !ReadNumber(words[first + 1], y) || !ReadNumber(words[first + 2], rotation)) {
        Console()->Printf(L"usage: %ls scheme [id] x y rot", command);
        return;
    }
    SpawnPhysical(words[1], id, x, y, rotation);
}

void CommandSpawnRawPhysical(unsigned long count, const std::vector<std::wstring>& words)
{
    CPhysicalManager::GetSingleton()->CreatePhysical(count >= 2 && words.size() >= 2 ? words[1] : std::wstring());
}

void CommandDestroyPhysical(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        Console()->Printf(L"usage: %ls [physicalId]", CommandWord(words, L"destroy-physical"));
        return;
    }
    // Inside a pass of the world (a line run by game code while it updates) the physical is only marked.
    CPhysicalManager::GetSingleton()->DestroyPhysical(words[1]);
}

void CommandSetEnemyAIScheme(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 3 || words.size() < 3) {
        Console()->Printf(L"usage: %ls id scheme", CommandWord(words, L"set-ai-scheme"));
        return;
    }
    auto* enemy = dynamic_cast<CEnemy*>(CPhysicalManager::GetSingleton()->GetPhysicalById(words[1]));
    if (!enemy) {
        Console()->Printf(L"enemy %ls not found", words[1].c_str());
        return;
    }
    CAIScheme* scheme = CAISchemeManager::GetSingleton()->GetScheme(words[2]);
    if (!scheme) {
        Console()->Printf(L"scheme %ls not found", words[2].c_str());
        return;
    }
    enemy->GetAI()->SetScheme(scheme, 1.f);
}

void CommandKillActor(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        Console()->Printf(L"usage: %ls id", CommandWord(words, L"kill-actor"));
        return;
    }
    auto* actor = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(words[1]));
    if (!actor) {
        Console()->Printf(L"actor %ls not found", words[1].c_str());
        return;
    }
    actor->Kill();
}

void CommandClearPhysicals(unsigned long, const std::vector<std::wstring>&)
{
    CPhysicalManager::GetSingleton()->Clear(false);
}

void CommandKillAll(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        Console()->Printf(L"usage: %ls filter", CommandWord(words, L"kill-all"));
        return;
    }
    const int mask = ParsePhysicalFilter(StringUtils::ConvertToString(words[1]));
    CPhysicalRegistry& registry = CPhysicalManager::GetSingleton()->GetRegistry();
    // Kill only marks; what a dying object adds to the list (a dropped item) is visited too.
    CPhysicalRegistry::SPass pass(registry);
    const std::vector<CPhysical*>& physicals = registry.GetPhysicals();
    for (size_t i = 0; i < physicals.size(); ++i)
        if (physicals[i]->GetCategory() & mask)
            physicals[i]->Kill();
}

void CommandNewPlayer(unsigned long count, const std::vector<std::wstring>& words)
{
    // Two players at most: the screen has two displays and the ids are "player0" and "player1".
    long long number = 0;
    if (count >= 2 && words.size() >= 2 &&
        (!StringUtils::ReadNumber(words[1], number) || number < 0 ||
         number >= static_cast<long long>(CPlayerManager::PLAYER_COUNT))) {
        Console()->Printf(L"usage: %ls [0|1]", CommandWord(words, L"new-player"));
        return;
    }
    // A player makes play: over the map editor it comes only once the editor is left (asking first).
    if (!EditorLeaving::LeaveFirst(words))
        return;
    CPlayerManager::GetSingleton()->LoadPlayer(static_cast<unsigned>(number));
}

void CommandStartNewGame(unsigned long count, const std::vector<std::wstring>& words)
{
    // The name becomes the second word of an "exec" line: a blank or a double quote would split it there.
    const std::wstring script = count >= 2 && words.size() >= 2 ? words[1] : L"new-game";
    const bool oneWord = std::none_of(script.begin(), script.end(),
                                      [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) || c == L'"'; });
    if (!oneWord) {
        Console()->Printf(L"usage: %ls [mode script name]", CommandWord(words, L"start-new-game"));
        return;
    }
    // From the editor with unsaved changes, its question comes first.
    CLogic* logic = CLogic::GetSingleton();
    if (logic->MayLeaveEditor([logic, script] { logic->StartNewGame(script); }))
        logic->StartNewGame(script);
}

void CommandAddXP(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        Console()->Printf(L"usage: %ls value [ignore-skill-points] [silent]", CommandWord(words, L"add-xp"));
        return;
    }
    // Only a finite number: the experience total is kept within its bounds by the players.
    float value = 0.f;
    if (!StringUtils::ReadNumber(words[1], value) || !std::isfinite(value)) {
        Console()->Printf(L"failed to parse value: %ls", words[1].c_str());
        return;
    }
    bool ignoreSkillPoints = false;
    bool silent = false;
    for (size_t i = 1; i < words.size(); ++i) {
        ignoreSkillPoints = ignoreSkillPoints || words[i] == L"ignore-skill-points";
        silent = silent || words[i] == L"silent";
    }
    CPlayerManager::GetSingleton()->XPGained(value, ignoreSkillPoints, silent);
}

void CommandShowBoidDebug(unsigned long count, const std::vector<std::wstring>& words)
{
    const bool on = count >= 2 && words.size() >= 2 && words[1] == L"on";
    const bool off = count >= 2 && words.size() >= 2 && words[1] == L"off";
    if (!on && !off) {
        Console()->Print(L"Usage: show-boid-debug on|off");
        return;
    }
    CAISchemeManager::GetSingleton()->SetBoidDebug(on);
}
