/*
 * Console commands that raise, list and select players' abilities. Those that take arguments check
 * the number of words first, then find the player, the tree and the ability inside that tree, and
 * stop with a message at the first that is missing. The buying commands name the player by the id
 * of a physical, the selecting ones by the number 0 or 1. The lookups must keep their order, since
 * an ability's index means something only together with its tree.
 */
#include "Commands/AbilityTreeCommands.h"

#include "Commands/CommandWords.h"
#include "Console/CConsole.h"
#include "GUI/CGameScreens.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CLogic.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cmath>

// The rows without a fourth value leave the place flags at their default. The row of nulls ends
// the table, so new commands go above it.
const CCommands::SCommandPair AbilityTreeCommands[] = {
    {L"buy-ability", "$MAN_BUY_ABILITY", CommandBuyAbility},
    {L"force-buy-ability", "$MAN_FORCE_BUY_ABILITY", CommandForceBuyAbility,
     CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"get-pinned-abis", "$MAN_GET_PINNED_ABIS", CommandGetPinnedAbis},
    {L"set-active-ability", "$MAN_SET_ACTIVE_ABILITY", CommandSetActiveAbility, CCommands::PLACE_SAVE},
    {L"set-slot-ability", "$MAN_SET_SLOT_ABILITY", CommandSetSlotAbility, CCommands::PLACE_SAVE},
    {nullptr, nullptr, nullptr},
};

namespace {

using CommandWords::CommandWord;
using CommandWords::Console;
using CommandWords::HasWords;

// A saved game may ask for many levels at once; no ability has more.
constexpr int MAX_FORCED_LEVELS = 1000;

// Filled from the top down as each lookup succeeds. After a failed search the later fields keep
// null or -1, so use it only when FindPlayerNode returned true.
struct STreeNode
{
    CPlayer* mPlayer = nullptr;
    int mTree = -1;
    int mNode = -1;
};

// The player named by words[1] and its node named by words[2] and words[3], with the messages of the purchase
// commands; false when one is missing.
bool FindPlayerNode(const std::vector<std::wstring>& words, STreeNode& found)
{
    // Reads words[1] to words[3], so the caller must have checked for four words, the command's
    // own name included.
    CPhysical* physical = CPhysicalManager::GetSingleton()->GetPhysicalById(words[1]);
    // The id may belong to something other than a player; the cast then gives null, and the
    // message is the same as for an unknown id.
    found.mPlayer = dynamic_cast<CPlayer*>(physical);
    if (!found.mPlayer) {
        Console()->Printf(L"player %ls not found", words[1].c_str());
        return false;
    }
    found.mTree = found.mPlayer->FindAbilityTree(StringUtils::NarrowBytes(words[2]));
    if (found.mTree < 0) {
        Console()->Printf(L"ability tree %ls not found in player %ls\n", words[2].c_str(), words[1].c_str());
        return false;
    }
    // The index found is relative to mTree, so the tree must be known by now.
    found.mNode = found.mPlayer->FindAbilityInTree(found.mTree, StringUtils::NarrowBytes(words[3]));
    if (found.mNode < 0) {
        Console()->Printf(L"ability %ls not found in player's %ls tree %ls\n", words[3].c_str(), words[1].c_str(),
                          words[2].c_str());
        return false;
    }
    return true;
}

// Player 0 or 1 by a console word; null for any other word, or a player not in the game.
CPlayer* PlayerByNumberWord(const std::wstring& word, int& number)
{
    // Resets the number after a failed read, so that a word such as "abc" can't pass for player 0
    // or 1. The caller gets the number back as well as the player.
    if (!StringUtils::ReadNumber(word, number))
        number = -1;
    return number == 0 || number == 1 ? CPlayerManager::GetSingleton()->GetPlayerByNumber(number) : nullptr;
}

} // namespace

void CommandBuyAbility(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 4)) {
        Console()->Printf(L"usage: %ls id tree-code abi-code", CommandWord(words, L"buy-ability"));
        return;
    }
    STreeNode found;
    if (!FindPlayerNode(words, found))
        return;
    // Reaching the top level and an ability not for sale say nothing: the tree screen shows both.
    static const wchar_t* const REPORTS[] = {L"ability bought!",
                                             L"not enough skill points available",
                                             L"player level not high enough",
                                             nullptr,
                                             L"too low prequisitive level",
                                             nullptr};
    // The result is an index into REPORTS, so the order of the texts must follow the codes of
    // TryBuyAbilityLevel: 0 prints "ability bought!", 4 the prerequisite message, while 3 and 5
    // print nothing.
    const int result = found.mPlayer->TryBuyAbilityLevel(found.mTree, found.mNode);
    // The range is tested before the array is read; a code outside 0 to 5 is silent too.
    if (result >= 0 && result < int(std::size(REPORTS)) && REPORTS[result])
        Console()->Print(REPORTS[result]);
}

// Raises the level through AdvanceAbilityLevel directly, without going through TryBuyAbilityLevel
// and its refusals, and prints nothing on success.
void CommandForceBuyAbility(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 4)) {
        Console()->Printf(L"usage: %ls id tree-code abi-code [count]", CommandWord(words, L"force-buy-ability"));
        return;
    }
    STreeNode found;
    if (!FindPlayerNode(words, found))
        return;
    int levels = 1;
    // The count is optional: a missing or unreadable fifth word means one level.
    if (HasWords(count, words, 5) && !StringUtils::ReadNumber(words[4], levels))
        levels = 1;
    // Bounds the loop below: 5000 becomes 1000, with a warning.
    if (levels > MAX_FORCED_LEVELS) {
        Console()->Printf(L"WARNING: %d levels asked for, %d given", levels, MAX_FORCED_LEVELS);
        levels = MAX_FORCED_LEVELS;
    }
    // Zero or a negative count raises nothing, as the loop never starts.
    for (int i = 0; i < levels; ++i)
        found.mPlayer->AdvanceAbilityLevel(found.mTree, found.mNode);
}

// Lists the pinned abilities of player 0 only, whatever words follow the command. Without that
// player or a batch it prints nothing.
void CommandGetPinnedAbis(unsigned long, const std::vector<std::wstring>&)
{
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    CPinnedAbilityBatch* batch = player ? player->GetPinnedAbilityBatch() : nullptr;
    if (!batch)
        return;
    for (const CPinnedAbilityBatch::SExportedAbility& entry : batch->mExportedAbilities) {
        // An entry without an ability still gets its line, with an empty name before the level.
        std::wstring line = entry.mAbility ? entry.mAbility->GetName() : std::wstring();
        // Converting an infinity or NaN to an integer is undefined in C++, so such a level counts
        // as 0. The conversion drops the fraction: 2.7 is printed as 2.
        const double level = std::isfinite(entry.mLevel) ? entry.mLevel : 0.0;
        line += L" - " + std::to_wstring(static_cast<long long>(level));
        Console()->Print(line);
    }
}

// Resolves the player, tree and ability in turn, then hands both indices to
// EnableTriggerInAbility. Success prints nothing.
void CommandSetActiveAbility(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 4)) {
        Console()->Print(L"Usage: set-active-ability player-number tree ability-id");
        return;
    }
    int number = -1;
    // The number itself is not used afterwards; here only the player matters.
    CPlayer* player = PlayerByNumberWord(words[1], number);
    if (!player) {
        Console()->Print(L"Invalid player number");
        return;
    }
    const int tree = player->FindAbilityTree(StringUtils::NarrowBytes(words[2]));
    if (tree < 0) {
        Console()->Print(L"Invalid tree name");
        return;
    }
    const int node = player->FindAbilityInTree(tree, StringUtils::NarrowBytes(words[3]));
    if (node < 0) {
        Console()->Print(L"Invalid ability id");
        return;
    }
    player->EnableTriggerInAbility(tree, node);
}

// Puts an ability into one of a player's three slots, numbered 0 to 2. The player object serves
// only to find the ability; the assignment itself goes to the game screens.
void CommandSetSlotAbility(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 5)) {
        Console()->Printf(L"usage: %ls player-number slot-number tree ability",
                          CommandWord(words, L"set-slot-ability"));
        return;
    }
    // A number that does not read names no player and no slot.
    int number = -1;
    CPlayer* player = PlayerByNumberWord(words[1], number);
    if (!player) {
        Console()->Print(L"Invalid player number!");
        return;
    }
    int slot = -1;
    // The slot must be checked while it is still signed: cast to unsigned further down, -1 would
    // become a huge slot number.
    if (!StringUtils::ReadNumber(words[2], slot) || slot < 0 || slot > 2) {
        Console()->Print(L"Invalid slot number!");
        return;
    }
    const int tree = player->FindAbilityTree(StringUtils::NarrowBytes(words[3]));
    if (tree < 0) {
        Console()->Print(L"Invalid tree name!");
        return;
    }
    const int node = player->FindAbilityInTree(tree, StringUtils::NarrowBytes(words[4]));
    if (node < 0) {
        Console()->Print(L"Invalid ability code!");
        return;
    }
    // A node that is missing or holds no ability gives null, which is passed on as the slot's
    // ability.
    const SAbilityNode* found = player->GetTreeNode(tree, node);
    CAbility* ability = found ? found->mAbility : nullptr;
    // Both casts keep their values, since the number is 0 or 1 and the slot 0 to 2 by now.
    CLogic::GetSingleton()->GetGameScreens()->SetSlotAbility(static_cast<unsigned>(number), static_cast<unsigned>(slot),
                                                             ability);
}
