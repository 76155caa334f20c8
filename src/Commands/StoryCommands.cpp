/*
 * Connects console lines to the singletons that hold the game's progress, such as the quest
 * manager, the logic and the boss manager. The handlers that take values follow one pattern: check
 * the word count, convert the words to numbers or look up the objects they name, and only then
 * call the owner. The checks come first because words[1] and later may be read only once HasWords
 * has confirmed them. Score commands also ask whether the console is shown, and answer differently
 * there.
 */
#include "Commands/StoryCommands.h"

#include "CGame.h"
#include "CTimeManipulator.h"
#include "Commands/CommandWords.h"
#include "Console/CConsole.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CEnemy.h"
#include "Logic/CGameRules.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Platform/IConsoleOutput.h"
#include "Utils/StringUtils.h"

#include <cmath>

// PLACE_SAVE stands on the commands that put saved state back, PLACE_DATA on those meant for the
// game's data; a command used in both places carries both flags. The show commands have neither.
const CCommands::SCommandPair StoryCommands[] = {
    {L"define-quest-flag", "$MAN_DEFINE_QUEST_FLAG", CommandDefineQuestFlag,
     CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"undef-quest-flag", "$MAN_UNDEF_QUEST_FLAG", CommandUndefQuestFlag, CCommands::PLACE_DATA},
    {L"show-fps", "$MAN_SHOW_FPS", CommandShowFPS},
    {L"start-boss-fight", "$MAN_START_BOSS_FIGHT", CommandStartBossFight, CCommands::PLACE_DATA},
    {L"add-achievement", "$MAN_ADD_ACHIEVEMENT", CommandAddAchievement, CCommands::PLACE_DATA},
    {L"set-difficulty-factor", "$MAN_SET_DIFFICULTY_FACTOR", CommandSetDifficultyFactor, CCommands::PLACE_SAVE},
    {L"set-score", "$MAN_SET_SCORE", CommandSetScore, CCommands::PLACE_SAVE},
    {L"show-score", "$MAN_SHOW_SCORE", CommandShowScore},
    {L"add-score", "$MAN_ADD_SCORE", CommandAddScore, CCommands::PLACE_DATA},
    {L"set-arcade-mode", "$MAN_SET_ARCADE_MODE", CommandSetArcadeMode, CCommands::PLACE_SAVE},
    {L"set-boss", "$MAN_SET_BOSS", CommandSetBoss, CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"set-quest-progress", "$MAN_SET_QUEST_PROGRESS", CommandSetQuestProgress, CCommands::PLACE_SAVE},
    {L"add-quest-item", "$MAN_ADD_QUEST_ITEM", CommandAddQuestItem, CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"show-quest-progress", "$MAN_SHOW_QUEST_PROGRESS", CommandShowQuestProgress},
    {L"add-note", "$MAN_ADD_NOTE", CommandAddNote, CCommands::PLACE_SAVE},
    {nullptr, nullptr, nullptr},
};

namespace {

using CommandWords::CommandWord;
using CommandWords::Console;
using CommandWords::HasWords;

// The shown console: what the user types there, or a script started from there, runs.
bool AtShownConsole()
{
    return IConsoleOutput::Get().GetVisible();
}

} // namespace

void CommandDefineQuestFlag(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 2)) {
        Console()->Printf(L"usage: define-quest-flag flag");
        return;
    }
    // DefineFlag itself decides whether the flag is valid; this command only reports a refusal.
    // Removing a flag below has no such answer, so it prints nothing.
    if (!Quests::CQuestManager::GetSingleton()->DefineFlag(words[1]))
        Console()->Printf(L"invalid quest flag: %ls", words[1].c_str());
}

void CommandUndefQuestFlag(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 2)) {
        Console()->Printf(L"usage: undef-quest-flag flag");
        return;
    }
    Quests::CQuestManager::GetSingleton()->UndefFlag(words[1]);
}

void CommandShowFPS(unsigned long count, const std::vector<std::wstring>& words)
{
    CGame* game = CGame::GetSingleton();
    // Without a second word the display flips; with one, only the exact word "on" shows it, so
    // "off", "ON" or "1" all hide it.
    const bool show = HasWords(count, words, 2) ? words[1] == L"on" : !game->IsShowingFps();
    game->SetShowingFps(show);
    Console()->Printf(L"Showing FPS: %ls", show ? L"on" : L"off");
}

void CommandStartBossFight(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 2)) {
        Console()->Printf(L"Usage: start-boss-fight enemy-id");
        return;
    }
    // An unknown id and an object that is no CEnemy both end as null here, hence the single
    // message for the two cases.
    auto* enemy = dynamic_cast<CEnemy*>(CPhysicalManager::GetSingleton()->GetPhysicalById(words[1]));
    if (!enemy) {
        Console()->Printf(L"%ls doesn't exist, or it is not an enemy", words[1].c_str());
        return;
    }
    CBossManager::GetSingleton()->StartBossFight(enemy);
}

void CommandAddAchievement(unsigned long count, const std::vector<std::wstring>& words)
{
    // The words go on unchecked: any test of their number or content is left to AddAchievement.
    CAchievementManager::GetSingleton()->AddAchievement(count, words);
}

void CommandSetDifficultyFactor(unsigned long count, const std::vector<std::wstring>& words)
{
    float factor = 0.f;
    // The order matters: the word must exist before it is read, and be read before it is compared.
    // isfinite is needed for NaN, for which both range comparisons are false and which would
    // otherwise pass as a valid factor. The range in the usage text is typed by hand and must
    // follow MIN_DIFFICULTY and MAX_DIFFICULTY.
    if (!HasWords(count, words, 2) || !StringUtils::ReadNumber(words[1], factor) || !std::isfinite(factor) ||
        factor < World::CGameRules::MIN_DIFFICULTY || factor > World::CGameRules::MAX_DIFFICULTY) {
        Console()->Printf(L"usage: %ls factor (a number from 0.1 to 10)", CommandWord(words, L"set-difficulty-factor"));
        return;
    }
    CLogic::GetSingleton()->SetDifficultyFactor(factor);
}

void CommandSetScore(unsigned long count, const std::vector<std::wstring>& words)
{
    unsigned score = 0;
    if (!HasWords(count, words, 2) || !StringUtils::ReadNumber(words[1], score)) {
        Console()->Printf(L"usage: %ls score", CommandWord(words, L"set-score"));
        return;
    }
    // The remark changes nothing: the score is set either way, so a saved game that runs this
    // command with the console hidden restores its score silently.
    if (AtShownConsole())
        Console()->Printf(L"What are you doing?\n");
    CLogic::GetSingleton()->SetScore(score);
}

void CommandShowScore(unsigned long, const std::vector<std::wstring>&)
{
    Console()->Printf(L"%u", CLogic::GetSingleton()->GetScore());
}

void CommandAddScore(unsigned long count, const std::vector<std::wstring>& words)
{
    unsigned points = 0;
    if (!HasWords(count, words, 2) || !StringUtils::ReadNumber(words[1], points)) {
        Console()->Printf(L"usage: %ls points", CommandWord(words, L"add-score"));
        return;
    }
    CLogic* logic = CLogic::GetSingleton();
    // At the shown console the score drops to 0 before the points are credited: with a score of
    // 500, "add-score 20" starts from 0, not 500. With the console hidden the points come on top
    // of the 500.
    if (AtShownConsole()) {
        Console()->Printf(L"Me no english, no touch.\n");
        logic->SetScore(0);
    }
    logic->ScoreGained(points);
}

void CommandSetArcadeMode(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 2))
        Console()->Printf(L"usage: %ls [on|off]", CommandWord(words, L"set-arcade-mode"));
    // Only the exact word "off" switches the mode off. A line without a second word prints the
    // usage and still goes on to switch it on.
    const bool arcade = !(HasWords(count, words, 2) && words[1] == L"off");
    CLogic::GetSingleton()->SetArcadeMode(arcade);
    // The speed of time is set together with the logic's flag, so that the two agree after each
    // run: faster in arcade mode, normal outside it.
    CTimeManipulator::GetSingleton()->mMode = arcade ? CTimeManipulator::MODE_FASTER : CTimeManipulator::MODE_NORMAL;
    Console()->Printf(L"Arcade mode %ls", arcade ? L"ON" : L"OFF");
}

void CommandSetBoss(unsigned long count, const std::vector<std::wstring>& words)
{
    // Four words include the command itself: id, scheme and radius are required, the playlist is
    // optional. Each is checked before Trace is called, so a refused line leaves the boss manager
    // untouched.
    if (!HasWords(count, words, 4)) {
        Console()->Printf(L"usage: %ls physical-id ai-scheme trigger-radius [playlist]",
                          CommandWord(words, L"set-boss"));
        return;
    }
    if (!CPhysicalManager::GetSingleton()->GetPhysicalById(words[1])) {
        Console()->Printf(L"invalid physical id: %ls", words[1].c_str());
        return;
    }
    if (!CAISchemeManager::GetSingleton()->GetScheme(words[2])) {
        Console()->Printf(L"invalid ai scheme: %ls", words[2].c_str());
        return;
    }
    float radius = 0.f;
    // Written as !(radius > 0) rather than radius <= 0 so that NaN is refused as well, since each
    // comparison with NaN is false.
    if (!StringUtils::ReadNumber(words[3], radius) || !(radius > 0.f)) {
        Console()->Printf(L"invalid trigger radius: %f", static_cast<double>(radius));
        return;
    }
    const std::string playlist = HasWords(count, words, 5) ? StringUtils::ConvertToString(words[4]) : std::string();
    CBossManager::GetSingleton()->Trace(words[1], StringUtils::ConvertToString(words[2]), radius, playlist);
    Console()->Printf(L"ok!");
}

void CommandSetQuestProgress(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 3)) {
        Console()->Printf(L"usage: %ls quest-file node [counts...]", CommandWord(words, L"set-quest-progress"));
        return;
    }
    Quests::CQuest* quest = Quests::CQuestManager::GetSingleton()->FindQuest(StringUtils::ConvertToString(words[1]));
    if (!quest) {
        Console()->Printf(L"quest not found: %ls", words[1].c_str());
        return;
    }
    int node = 0;
    std::vector<int> counts;
    bool numbers = StringUtils::ReadNumber(words[2], node);
    // Reads the counts after the node until the words end or one is no number. "set-quest-progress
    // q 2 1 0" gives node 2 and the counts 1 and 0; with no counts the list stays empty.
    for (size_t i = 3; numbers && i < words.size() && i < count; ++i) {
        int remaining = 0;
        numbers = StringUtils::ReadNumber(words[i], remaining);
        counts.push_back(remaining);
    }
    // A word that was no number ends the test early, so SetProgress never sees a half-read list.
    // Its own refusal gets the same message.
    if (!numbers || !quest->SetProgress(node, counts))
        Console()->Printf(L"invalid progress of quest %ls", words[1].c_str());
}

void CommandAddQuestItem(unsigned long count, const std::vector<std::wstring>& words)
{
    // An id given as empty quotes would pass the word count, so it is refused here separately.
    if (!HasWords(count, words, 2) || words[1].empty()) {
        Console()->Printf(L"usage: %ls item-id [item-name]", CommandWord(words, L"add-quest-item"));
        return;
    }
    // A missing name is passed on as an empty string.
    CEquipment::GetSingleton()->AddItem(words[1], HasWords(count, words, 3) ? words[2] : std::wstring());
}

void CommandShowQuestProgress(unsigned long, const std::vector<std::wstring>&)
{
    const std::string story = Quests::CQuestManager::GetSingleton()->SerializeStory();
    // The text goes in as an argument, not as the format, so a percent sign in the story is
    // printed as it stands.
    Console()->Printf(L"%ls", StringUtils::ReinterpretFromUTF8(story).c_str());
}

void CommandAddNote(unsigned long count, const std::vector<std::wstring>& words)
{
    // A note of several words typed without its quotes would keep only its first: the usage shows the quotes.
    if (!HasWords(count, words, 3) || count > 3 || words.size() > 3) {
        Console()->Printf(L"usage: %ls \"page\" \"note\"", CommandWord(words, L"add-note"));
        return;
    }
    std::wstring page;
    std::wstring note;
    // Both words are unescaped into local strings first, so a bad escape in the note adds nothing
    // even if the page was fine. The page is tested after unescaping, on the name that would be
    // stored; an empty note is accepted.
    if (!StringUtils::UnescapeLineText(words[1], page) || !StringUtils::UnescapeLineText(words[2], note) ||
        page.empty()) {
        Console()->Printf(L"invalid note: a page name is needed, and \"%%\" must be followed by two hex digits");
        return;
    }
    Quests::CQuestManager::GetSingleton()->AddNote(page, note);
}
