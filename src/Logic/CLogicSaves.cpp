// The game flow's saved games: the script that rebuilds the running game, its thumbnail, the header line of a
// save slot, and loading a save. A save is a console script; loading runs it with its own lines restricted to
// the commands written here, so a damaged or hostile file can do nothing else.

#include "Logic/CLogic.h"

#include "Console/CConsole.h"
#include "Console/ICommandInterpreter.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CSaveScreen.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Messages/CMessageSystem.h"
#include "GUI/Notepad/CNotepad.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/MapWorld.h"
#include "Map/PhysicalCategory.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/MapFiles.h"
#include "Platform/IGameControl.h"
#include "Platform/PictureSize.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Utils/CAtomicFile.h"
#include "Utils/CClock.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <algorithm>
#include <filesystem>

namespace {

// The kinds of physicals a save re-creates: the map line brings back the rest.
constexpr int SAVED_CATEGORIES[] = {PHYSICAL_MONSTER, PHYSICAL_LAIR, PHYSICAL_OBSTACLE, PHYSICAL_ITEM};
const char* const SAVE_EXTENSION = ".save";
const char* const THUMBNAIL_EXTENSION = ".jpg";
// The longest first line a save slot reads.
constexpr size_t INFO_LINE_LIMIT = 256;

// A float as the stream writes it by default: six significant digits at most.
std::string Number(float value)
{
    return StringUtils::ToString(static_cast<double>(value));
}

// A word of a line: a data path with a blank is quoted so that it stays one word.
std::string Word(const std::string& text)
{
    return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

// The map file a save's map line names (its word as "preload-map" reads it), empty when the save has no such line.
// Only the first line counts: the writer writes one.
std::string SavedMapFile(const std::string& script)
{
    const std::string command = "preload-map ";
    size_t start = 0;
    while (start < script.size()) {
        const size_t end = std::min(script.find('\n', start), script.size());
        if (script.compare(start, command.size(), command) == 0) {
            size_t at = start + command.size();
            while (at < end && script[at] == ' ')
                ++at;
            // A quoted word keeps its blanks; the quotes are not part of it.
            const bool quoted = at < end && script[at] == '"';
            const size_t from = quoted ? at + 1 : at;
            size_t to = script.find(quoted ? '"' : ' ', from);
            to = std::min(std::min(to, end), script.find('\r', from));
            const std::string word = script.substr(from, to - from);
            return word.empty() ? std::string() : Map::MapFiles::MapFileOf(word);
        }
        start = end + 1;
    }
    return std::string();
}

bool IsSavedCategory(int category)
{
    for (int saved : SAVED_CATEGORIES)
        if (category == saved)
            return true;
    return false;
}

// The tree code and node code that name a slot's ability: the first of the player's trees holding a node of the
// same code with the same ability.
bool FindSlotAbility(const CPlayer& player, const SAbilityNode& node, std::string& treeCode)
{
    const std::vector<CAbilityTree*>& trees = *player.mAbilityTrees;
    for (size_t i = 0; i < trees.size() && i < player.mAbiCodes->size(); ++i) {
        if (!trees[i])
            continue;
        for (const SAbilityNode& candidate : trees[i]->mNodes) {
            if (candidate.mCode != node.mCode)
                continue;
            if (candidate.mAbility == node.mAbility) {
                treeCode = (*player.mAbiCodes)[i];
                return true;
            }
            // Only the first node of that code counts in each tree.
            break;
        }
    }
    return false;
}

} // namespace

std::string CLogic::SerializePlayer(CPlayer& player, unsigned number)
{
    const std::string n = std::to_string(number);
    std::string out = "new-player " + n + "\n";
    out += "add-skill-points player" + n + " " + std::to_string(player.mSkillPoints) + "\n";
    if (!player.mAbilityTrees || !player.mAbiCodes)
        return out;
    const std::vector<SAbilityInstance>& owned = player.GetAbilities();
    const std::vector<CAbilityTree*>& trees = *player.mAbilityTrees;
    // Every ability bought first, then the shared triggers chosen among them.
    std::string active;
    for (size_t t = 0; t < trees.size() && t < player.mAbiCodes->size(); ++t) {
        if (!trees[t])
            continue;
        const std::string& treeCode = (*player.mAbiCodes)[t];
        for (const SAbilityNode& node : trees[t]->mNodes) {
            const SAbilityInstance* instance = nullptr;
            for (const SAbilityInstance& candidate : owned)
                if (candidate.mNode == &node) {
                    instance = &candidate;
                    break;
                }
            if (!instance)
                continue;
            const int count = instance->mLevel - node.mStartLevel;
            if (count >= 1)
                out += "force-buy-ability player" + n + " " + treeCode + " " + node.mCode + " " +
                       std::to_string(count) + "\n";
            if (node.mSharedTrigger && instance->mTriggerEnabled)
                active += "set-active-ability " + n + " " + treeCode + " " + node.mCode + "\n";
        }
    }
    out += active;
    // Every filled slot on its own line, whatever the slots before it hold.
    const CPlayerController* controller = player.GetController();
    if (!controller)
        return out;
    for (int slot = 0; slot < CPlayerController::QuickSlotCount; ++slot) {
        const int index = controller->GetQuickSlot(slot);
        if (index < 0 || static_cast<size_t>(index) >= owned.size() || !owned[static_cast<size_t>(index)].mNode)
            continue;
        const SAbilityNode& node = *owned[static_cast<size_t>(index)].mNode;
        std::string treeCode;
        if (FindSlotAbility(player, node, treeCode))
            out += "set-slot-ability " + n + " " + std::to_string(slot) + " " + treeCode + " " + node.mCode + "\n";
    }
    return out;
}

bool CLogic::PrepareToSaveGame(bool positions)
{
    // During the death sequence the text stays: a save asked for then writes again the one the death made.
    if (mState == L"death")
        return !mSaveText.empty();
    // The editor's world is no game.
    if (mState == L"editor")
        return false;
    const Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    if (!maps->GetCurrentMap())
        return false;
    CPlayerManager* players = CPlayerManager::GetSingleton();
    std::string out = "#";
    out += CClock::GenerateTimestamp();
    out += "\n";
    out += "exec pre-new-game\n";
    out += std::string("set-arcade-mode ") + (IsArcadeMode() ? "on" : "off") + "\n";
    float xp = 0.f;
    // Every player number that has a player, so that a lone second player is saved too.
    for (unsigned n = 0; n < CPlayerManager::PLAYER_COUNT; ++n) {
        CPlayer* player = players->GetPlayerByNumber(static_cast<int>(n));
        if (!player)
            continue;
        fprintf(stderr, "skillpoints = %d\n", player->mSkillPoints);
        out += SerializePlayer(*player, n);
        xp = player->GetXP();
    }
    out += "add-xp " + Number(xp) + " ignore-skill-points silent\n";
    out += "set-difficulty-factor " + Number(GetDifficultyFactor()) + "\n";
    out += "set-score " + std::to_string(GetScore()) + "\n";
    // The word that reads back this very map: a map of the game's folder keeps its "./".
    out += "preload-map " + Word(Map::MapFiles::WordOf(maps->GetCurrentMap()->GetFilename())) + " entry false\n";
    // Flags, each quest's progress and the quest items.
    out += Quests::CQuestManager::GetSingleton()->SerializeStory();
    // The notepad, page by page in its order, each note as the quest wrote it.
    for (const GUI::CNotepad::SPage& page : GUI::CNotepad::GetSingleton()->GetPages())
        for (const std::wstring& note : page.mNotes)
            out += "add-note \"" + StringUtils::EscapeLineText(page.mCaption) + "\" \"" +
                   StringUtils::EscapeLineText(note) + "\"\n";
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals()) {
        if (!IsSavedCategory(physical->GetCategory()) || physical->IsDead() || physical->IsMarkedForDelete() ||
            !physical->mTemplate || physical->mTemplate->mFileName.empty())
            continue;
        const std::string id = StringUtils::ToUTF8(physical->GetUniqueId());
        out += "spawn-physical-rot " + Word(physical->mTemplate->mFileName) + (id.empty() ? "" : " " + id) + " " +
               Number(physical->GetPosition().x) + " " + Number(physical->GetPosition().y) + " " +
               std::to_string(physical->GetRotation()) + "\n";
    }
    out += CBossManager::GetSingleton()->SerializeLivingBosses();
    if (positions)
        for (unsigned n = 0; n < CPlayerManager::PLAYER_COUNT; ++n)
            if (const CPlayer* player = players->GetPlayerByNumber(static_cast<int>(n)))
                out += "set-physical-position player" + std::to_string(n) + " " + Number(player->GetPosition().x) +
                       " " + Number(player->GetPosition().y) + "\n";
    // Hit points, mana and facing, after the levels "add-xp" gave back (they raise the maxima). A player saved at
    // its death has no hit points left: its line gives the maximum, as the load heals every player anyway.
    for (unsigned n = 0; n < CPlayerManager::PLAYER_COUNT; ++n)
        if (CPlayer* player = players->GetPlayerByNumber(static_cast<int>(n))) {
            const CStats& stats = *player->GetStats();
            const float hp = stats.mHP > 0.f ? stats.mHP : stats.GetCurrAspects()[Aspects::maxhp];
            out += "set-player-state player" + std::to_string(n) + " " + Number(hp) + " " + Number(stats.mMana) + " " +
                   std::to_string(((player->GetRotation() % 360) + 360) % 360) + "\n";
        }
    out += "exec post-new-game\n";
    mSaveText = out;
    return true;
}

std::string CLogic::GetThumbnailPath(const std::string& savePath)
{
    const size_t length = std::char_traits<char>::length(SAVE_EXTENSION);
    const bool saveName =
        savePath.size() >= length && savePath.compare(savePath.size() - length, length, SAVE_EXTENSION) == 0;
    return (saveName ? savePath.substr(0, savePath.size() - length) : savePath) + THUMBNAIL_EXTENSION;
}

bool CLogic::TrySaveGame(const std::string& path, bool thumbnail, bool positions)
{
    const bool running = mState == L"playing" || mState == L"pause-menu" || mState == L"death";
    if (path.empty() || !running || !PrepareToSaveGame(positions)) {
        // A good save is never replaced by an empty one.
        fprintf(stderr, "CLogic::SaveGame: nothing to save (no game is running); %s is left as it was\n",
                path.empty() ? "the save" : path.c_str());
        return false;
    }
    // The new save is written whole beside the old one and only then takes its name.
    std::string error;
    if (!CAtomicFile::WriteWholeFile(path, mSaveText, &error)) {
        fprintf(stderr, "ERROR: CLogic::SaveGame: cannot save %s: %s\n", path.c_str(), error.c_str());
        if (mEngine.mConsole)
            mEngine.mConsole->Printf(L"ERROR: the game could not be saved to %ls",
                                     StringUtils::ReinterpretFromUTF8(path).c_str());
        return false;
    }
    if (thumbnail)
        WriteThumbnail(GetThumbnailPath(path));
    return true;
}

void CLogic::WriteThumbnail(const std::string& image)
{
    if (!mThumbnail || mThumbnail->IsEmpty()) {
        // No picture was ever taken (a game without a window): a picture of another game must not stand beside
        // this save.
        std::error_code error;
        std::filesystem::remove(image, error);
        return;
    }
    if (!mThumbnail->SaveToFile(image) && mEngine.mConsole)
        mEngine.mConsole->Printf(L"Unable to save game thumbnail: %ls",
                                 StringUtils::ReinterpretFromUTF8(image).c_str());
}

void CLogic::SetGameThumbnail(const Platform::CScreenImage& image)
{
    if (!mThumbnail)
        mThumbnail = std::make_unique<Platform::CScreenImage>();
    *mThumbnail = image;
    // A window larger than any picture the game reads back gives a smaller thumbnail, not none: the load screen
    // refuses pictures above the bound.
    if (mThumbnail->FitWithin(Platform::MAX_PICTURE_PIXELS, Platform::MAX_PICTURE_SIDE))
        fprintf(stderr, "CLogic::SetGameThumbnail: the window's picture is made smaller for the thumbnail (%ux%u)\n",
                mThumbnail->GetWidth(), mThumbnail->GetHeight());
}

bool CLogic::CanLoadGame(const std::string& path)
{
    // An empty file, a folder, a pipe or a device holds no game to offer; asked of the opened file, without waiting.
    return FileUtils::GetFileSize(path) > 0;
}

void CLogic::ClearGameState()
{
    ResumeInput();
    if (mEngine.mEffects)
        mEngine.mEffects->ClearEffects();
    if (mEngine.mMessages)
        mEngine.mMessages->Clear();
    // The story belongs to one game: flags, quest progress, quest items, notes and conditions start afresh.
    Quests::CQuestManager::GetSingleton()->ResetStory();
    GUI::CNotepad::GetSingleton()->Clear();
    if (mEngine.mCutscene)
        mEngine.mCutscene->StopCutscene();
    if (mEngine.mDialog)
        mEngine.mDialog->ExitDialog();
    // Both bars are emptied, whether or not their players are there now: nothing of the last game's bar stays
    // to be handed to the next game's players.
    for (unsigned player = 0; player < GUI::CGameScreens::PLAYERS; ++player)
        for (unsigned slot = 0; slot < GUI::CAbiSlotsBar::SLOTS; ++slot)
            mGameScreens.SetSlotAbility(player, slot, nullptr);
}

bool CLogic::LoadGame(const std::string& path)
{
    const int level = mLoadLevel;
    mLoadLevel = -1;
    CLocalizator* locale = CLocalizator::GetSingleton();
    // The save is read once, here, and run from what was read.
    std::string script;
    std::string why;
    if (!FileUtils::ReadRegularFile(path, static_cast<std::int64_t>(GUI::CSaveScreen::MAX_SAVE_BYTES), &script, &why) ||
        script.empty()) {
        if (FileUtils::IsTooLargeReason(why)) {
            // Nothing of it is read: no save of ours is that large, and running it would hold the game for minutes.
            fprintf(stderr, "ERROR: CLogic::LoadGame: %s is larger than any saved game (%ju bytes); not loaded\n",
                    path.c_str(), GUI::CSaveScreen::MAX_SAVE_BYTES);
            TellPlayer(locale->GetTextf("MSG_SAVE_TOO_LARGE", StringUtils::WidenBytes(path)));
        } else {
            fprintf(stderr, "CLogic::LoadGame: cannot read %s%s%s\n", path.c_str(), why.empty() ? "" : ": ",
                    why.c_str());
        }
        return false;
    }
    // The save's map is read before anything of the running game goes: a save whose map cannot be had (gone, no
    // map, or named where a save may not reach) leaves the game being played as it was. A save without a map line
    // runs as it is and ends on the main menu.
    const std::string map = SavedMapFile(script);
    if (!map.empty() && !Map::MapFiles::MayBeSaved(map)) {
        if (mEngine.mConsole)
            mEngine.mConsole->Print(L"ERROR: \"preload-map\" may not run in a saved game; the line is refused");
        TellPlayer(locale->GetTextf("MSG_SAVE_WITHOUT_MAP", StringUtils::WidenBytes(path)));
        return false;
    }
    if (!map.empty() && !Map::CMapManager::GetSingleton()->ReadMap(map)) {
        fprintf(stderr, "ERROR: CLogic::LoadGame: the map %s of %s cannot be loaded; the game goes on as it was\n",
                map.c_str(), path.c_str());
        TellPlayer(locale->GetTextf("MSG_SAVE_MAP_NOT_LOADED", StringUtils::WidenBytes(map)));
        return false;
    }
    // A load from the load screen runs at the level its bar shows (the bar set it already, as it moved): the save's
    // difficulty line gets the game's factor unless it holds that very factor, or no line at all.
    if (level >= 0)
        SetDifficultyLevel(static_cast<unsigned>(level));
    if (level >= 0 && GUI::CSaveScreen::NeedsDifficultyRewrite(script, GetDifficultyFactor())) {
        std::string changed = GUI::CSaveScreen::ReplaceDifficulty(script, GetDifficultyFactor());
        std::string error;
        if (changed != script && !CAtomicFile::WriteWholeFile(path, changed, &error)) {
            fprintf(stderr, "ERROR: CLogic::LoadGame: cannot write the difficulty into %s: %s\n", path.c_str(),
                    error.c_str());
            return false;
        }
        script.swap(changed);
    }
    ClearGameState();
    mFailedMap.clear();
    mLoadingSave = true;
    ICommandInterpreter::Get().RunScript(StringUtils::WidenBytes(path), script, ICommandInterpreter::PLACE_SAVE);
    script.clear();
    mLoadingSave = false;
    if (!Map::CMapManager::GetSingleton()->GetCurrentMap()) {
        // There is no old map to stay on: what the save made goes, and the player is back on the main menu.
        ExitToMainMenu();
        TellPlayer(mFailedMap.empty()
                       ? locale->GetTextf("MSG_SAVE_WITHOUT_MAP", StringUtils::WidenBytes(path))
                       : locale->GetTextf("MSG_SAVE_MAP_NOT_LOADED", StringUtils::WidenBytes(mFailedMap)));
        return false;
    }
    // A load puts the players at the entry (a death's save too, which keeps the monsters where they stood): those
    // near it sleep, or awake ones there would kill the players again before they could move.
    World::LullMonstersNear("entry");
    // A load heals: every player starts with full hit points, whatever the save held (mana and facing stay).
    CPlayerManager* players = CPlayerManager::GetSingleton();
    for (unsigned n = 0; n < CPlayerManager::PLAYER_COUNT; ++n)
        if (CPlayer* player = players->GetPlayerByNumber(static_cast<int>(n)))
            player->GetStats()->SetHP(player->GetStats()->GetCurrAspects()[Aspects::maxhp]);
    mState = L"playing";
    mOpenOverlay.clear();
    mMenuScreens.HideAll();
    mMenuScreens.ClearScreenStack();
    mGameScreens.HideAll();
    mGameScreens.Show(L"hud");
    FollowPlayers();
    return true;
}

void CLogic::ScheduleLoadGame(const std::string& path, int level)
{
    mScheduledSave = path;
    mScheduledLevel = level;
    IGameControl::Get().ScheduleLoadingRoutine(MakeDelegate(this, &CLogic::LoadScheduledGame), nullptr, false);
}

bool CLogic::LoadScheduledGame(const void*)
{
    const std::string path = mScheduledSave;
    mScheduledSave.clear();
    mLoadLevel = mScheduledLevel;
    mScheduledLevel = -1;
    const bool loaded = LoadGame(path);
    // The save just loaded is no new moment for the automatic save the loop writes after a load: "game.save"
    // keeps what it held.
    mSkipSaveAfterLoading = loaded;
    // A save that did not load (unreadable, or refused) leaves the screen it was chosen on as it was.
    if (!loaded)
        ShowLoading(false, true);
    return loaded;
}

void CLogic::SaveAfterLoading(const std::string& path)
{
    if (mSkipSaveAfterLoading) {
        mSkipSaveAfterLoading = false;
        return;
    }
    SaveGame(path, true, true);
}

std::wstring CLogic::GetGameInfo(const std::string& path)
{
    // Only the head of the file: a slot shows one line of it.
    std::string line;
    if (!FileUtils::ReadRegularFileStart(path, INFO_LINE_LIMIT, &line))
        return StringUtils::WidenBytes(path);
    line.resize(std::min(line.find('\n'), line.size()));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // "#" and the time stamp YYYYMMDDhhmmss read as YYYY.MM.DD hh:mm:ss.
    if (line.size() > 12)
        line = line.substr(1, 4) + "." + line.substr(5, 2) + "." + line.substr(7, 2) + " " + line.substr(9, 2) + ":" +
               line.substr(11, 2) + ":" + line.substr(13);
    return StringUtils::WidenBytes(line);
}
