/*
 * Console commands that inspect and change actors and players: aspects, abilities, skill points,
 * god mode, default attacks, and the player state a saved game puts back. RegisterPlayerCommands
 * hands the table to the interpreter, which then calls the handlers with the split words, word 0
 * being the command itself. A handler that takes an id checks the word count first, then looks the
 * object up, then parses the values, printing a message and returning at the first step that
 * fails. The lookups and the aspect parsing are shared through helpers, so the paired commands
 * differ only in a flag or in the final call. Nothing found is kept between calls; each command
 * looks its object up afresh by id.
 */
#include "Commands/PlayerCommands.h"

#include "Commands/CommandWords.h"
#include "Console/CConsole.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Input/CBindManager.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Stats/EAspect.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// The optional fourth field names the restricted places whose own script lines may use the
// command; RunScriptText checks it through IsAllowedIn. A command that a saved game writes needs
// PLACE_SAVE here, or its line is refused when the save is loaded. The entry with a null name ends
// the table and must stay last.
const CCommands::SCommandPair PlayerCommands[] = {
    {L"get-aspect", "$MAN_GET_ASPECT", CommandGetCurrAspect},
    {L"get-base-aspect", "$MAN_GET_BASE_ASPECT", CommandGetBaseAspect},
    {L"set-aspect", "$MAN_SET_ASPECT", CommandSetBaseAspect, CCommands::PLACE_DATA},
    {L"switch-controls", "$MAN_SWITCH_CONTROLS", CommandSwitchControls},
    {L"god-mode", "$MAN_GOD_MODE", CommandGodMode},
    {L"display-effect-debug-data", "$MAN_DISPLAY_EFFECT_DEBUG_DATA", CommandDisplayEffectDebugData},
    {L"display-abilities", "$MAN_DISPLAY_ABILITIES", CommandDisplayAbilities},
    {L"set-ability", "$MAN_SET_ABILITY", CommandSetAbility, CCommands::PLACE_DATA},
    {L"add-skill-points", "$MAN_ADD_SKILL_POINTS", CommandAddSkillPoints,
     CCommands::PLACE_SAVE | CCommands::PLACE_DATA},
    {L"set-player-state", "$MAN_SET_PLAYER_STATE", CommandSetPlayerState, CCommands::PLACE_SAVE},
    {L"do-default-attack", "$MAN_DO_DEFAULT_ATTACK", CommandDoDefaultAttack},
    {L"randomize-default-attack", "$MAN_RANDOMIZE_DEFAULT_ATTACK", CommandRandomizeDefaultAttack},
    {nullptr, nullptr, nullptr},
};

void RegisterPlayerCommands()
{
    CCommands::GetSingleton()->RegisterCommands(PlayerCommands);
}

namespace {

using CommandWords::CommandWord;
using CommandWords::Console;
using CommandWords::HasWords;

// Keeps the low byte of each character: 'A' (0x41) stays as it is, while U+0105 would become 0x05.
// Use it for words made of single-byte characters, such as resource file and trigger names.
std::string Narrow(const std::wstring& word)
{
    std::string narrow;
    for (wchar_t c : word)
        narrow += static_cast<char>(c);
    return narrow;
}

// Null both for an unknown id and for a physical that is no actor, since dynamic_cast passes a
// null pointer through. Callers that must tell the two apart, like AttackingActor, do the lookup
// themselves.
CActor* FindActor(const std::wstring& id)
{
    return dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(id));
}

// An id that belongs to an actor other than a player gives null too, so the callers report it as a
// player not found.
CPlayer* FindPlayer(const std::wstring& id)
{
    return dynamic_cast<CPlayer*>(CPhysicalManager::GetSingleton()->GetPhysicalById(id));
}

// The actor of word 1 and the aspect of word 2, or a message and false.
bool ActorAndAspect(const std::vector<std::wstring>& words, CActor*& actor, EAspect& aspect)
{
    // The caller's pointer is overwritten even when the lookup fails, so both outputs count only
    // after a true result. Words 1 and 2 are read unchecked: the caller has to test the word count
    // first.
    actor = FindActor(words[1]);
    if (!actor) {
        Console()->Printf(L"actor %ls not found", words[1].c_str());
        return false;
    }
    aspect = parseAspect(words[2]);
    // The aspect is used as an index into the stats afterwards, so noAspect must not get past this
    // point.
    if (aspect == Aspects::noAspect) {
        Console()->Printf(L"unrecognised aspect: %ls", words[2].c_str());
        Console()->Printf(L"Available aspects: %ls", availableAspects().c_str());
        return false;
    }
    return true;
}

// Serves both reading commands: base picks the stored base value or the current one, and also the
// wording of the usage line and of the result.
void PrintAspect(unsigned long count, const std::vector<std::wstring>& words, bool base)
{
    if (!HasWords(count, words, 3)) {
        Console()->Printf(L"usage: %ls id aspect", CommandWord(words, base ? L"get-base-aspect" : L"get-aspect"));
        return;
    }
    CActor* actor = nullptr;
    EAspect aspect = Aspects::noAspect;
    if (!ActorAndAspect(words, actor, aspect))
        return;
    CStats* stats = actor->GetStats();
    const double value = base ? stats->mBase[aspect] : stats->GetCurrAspects()[aspect];
    // The aspect's name is echoed as typed and passed as an argument, so a percent sign in it is
    // not taken for a format.
    Console()->Printf(base ? L"%ls base value: %lf" : L"%ls current value: %lf", words[2].c_str(), value);
}

// The actor of a default-attack command, or a message and null.
CActor* AttackingActor(unsigned long count, const std::vector<std::wstring>& words, const wchar_t* command)
{
    if (!HasWords(count, words, 2)) {
        Console()->Printf(L"usage: %ls physical", command);
        return nullptr;
    }
    CPhysical* physical = CPhysicalManager::GetSingleton()->GetPhysicalById(words[1]);
    if (!physical) {
        Console()->Printf(L"physical %ls not found", words[1].c_str());
        return nullptr;
    }
    // Here the physical exists, so a null result can only mean that it is of another type. The
    // message is printed and the null returned, which tells the caller to do nothing more.
    auto* actor = dynamic_cast<CActor*>(physical);
    if (!actor)
        Console()->Printf(L"physical %ls is not an actor", words[1].c_str());
    return actor;
}

} // namespace

void CommandGetCurrAspect(unsigned long count, const std::vector<std::wstring>& words)
{
    PrintAspect(count, words, false);
}

void CommandGetBaseAspect(unsigned long count, const std::vector<std::wstring>& words)
{
    PrintAspect(count, words, true);
}

void CommandSetBaseAspect(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 4)) {
        Console()->Printf(L"usage: %ls id aspect value", CommandWord(words, L"set-aspect"));
        return;
    }
    CActor* actor = nullptr;
    EAspect aspect = Aspects::noAspect;
    if (!ActorAndAspect(words, actor, aspect))
        return;
    float value = 0.f;
    // The whole command is dropped on a bad number. The finite check keeps infinity and NaN out of
    // the base value, from where they would spread into whatever is computed with it.
    if (!StringUtils::ReadNumber(words[3], value) || !std::isfinite(value)) {
        Console()->Printf(L"failed to parse value: %ls", words[3].c_str());
        return;
    }
    actor->GetStats()->SetBaseAspect(aspect, value);
}

void CommandSwitchControls(unsigned long, const std::vector<std::wstring>&)
{
    System::Input::CBindManager::NextBindManager(0);
}

void CommandGodMode(unsigned long count, const std::vector<std::wstring>& words)
{
    CPlayerManager* players = CPlayerManager::GetSingleton();
    if (!HasWords(count, words, 2))
        Console()->Printf(L"usage: god-mode [on|off]");
    else if (words[1] == L"off") {
        // Returns early so that switching off does not run into the lines below, which switch the
        // mode on and may grant the achievement.
        players->SetGodMode(false);
        Console()->Printf(L"immortality lost");
        return;
    }
    players->SetGodMode(true);
    Console()->Printf(L"immortality acquired");
    // The achievement goes through the interpreter like a typed line, and only while the console
    // is showing. A script that switches the mode on with the console hidden does not earn it.
    if (Console()->GetVisible())
        CCommands::GetSingleton()->ParseCommand(L"add-achievement $ACH_CHEATER");
}

void CommandDisplayEffectDebugData(unsigned long, const std::vector<std::wstring>&)
{
    // The physicals are counted from the manager's own container, with a cast because %d expects
    // an int; the other three totals are static counters of their classes.
    Console()->Printf(L"Total CPhysical instances: %d",
                      static_cast<int>(CPhysicalManager::GetSingleton()->GetPhysicals().size()));
    Console()->Printf(L"Total CEffectSource instances: %d", CEffectSource::InstancesCount);
    Console()->Printf(L"Total CAppliedEffect instances: %d", CAppliedEffect::InstancesCount);
    Console()->Printf(L"Total CExecutionContext instances: %d", CExecutionContext::InstancesCount);
}

// Prints one line for each tree, with every node in tree order, whether the player has it or not.
// A tree "Fire" with one ability at level 2 and one not learned reads "Fire: Bolt[b1]: 2;
// Wall[w1]: 0".
void CommandDisplayAbilities(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 2)) {
        Console()->Printf(L"usage: %ls id", CommandWord(words, L"display-abilities"));
        return;
    }
    CPlayer* player = FindPlayer(words[1]);
    if (!player) {
        Console()->Printf(L"player %ls not found", words[1].c_str());
        return;
    }
    if (!player->mAbilityTrees)
        return;
    for (const CAbilityTree* tree : *player->mAbilityTrees) {
        if (!tree)
            continue;
        std::wstring line = tree->mName + L": ";
        for (size_t index = 0; index < tree->mNodes.size(); ++index) {
            // Has to stay a reference: the search below compares node addresses, and a copy would
            // match no instance.
            const SAbilityNode& node = tree->mNodes[index];
            if (index)
                line += L"; ";
            const auto& owned = player->GetAbilities();
            // The player's instances are matched by the node they point to, not by name or code,
            // so two nodes with the same ability name keep separate levels.
            const auto instance =
                std::find_if(owned.begin(), owned.end(), [&](const SAbilityInstance& i) { return i.mNode == &node; });
            const std::wstring code = StringUtils::WidenBytes(node.mCode);
            if (instance != owned.end()) {
                line += (instance->mAbility ? instance->mAbility->GetName() : std::wstring()) + L"[" + code + L"]: " +
                        std::to_wstring(instance->mLevel);
            } else {
                line += (node.mAbility ? node.mAbility->GetName() : std::wstring()) + L"[" + code + L"]: 0";
            }
        }
        // Names are data: printed as they are, never as a format.
        Console()->Print(line);
    }
}

void CommandSetAbility(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 4)) {
        Console()->Printf(L"usage: %ls id ability.xml trigger", CommandWord(words, L"set-ability"));
        return;
    }
    CPlayer* player = FindPlayer(words[1]);
    if (!player) {
        Console()->Printf(L"player %ls not found", words[1].c_str());
        return;
    }
    const std::string file = Narrow(words[2]);
    CAbility* ability = System::Resource::CResourceManager::GetSingleton()->GetAbility(file);
    if (!ability) {
        Console()->Printf(L"ability %s not found", file.c_str());
        return;
    }
    const std::string trigger = Narrow(words[3]);
    // The trigger is bound on the ability itself before the instance is given to the performer
    // under the same trigger name.
    ability->BindTrigger(trigger);
    SAbilityInstance instance;
    instance.mLevel = 1;
    instance.mTriggerEnabled = true;
    instance.mAbility = ability;
    player->GetAbilityPerformer()->AddOrSwapAbilityWithTrigger(instance, trigger, CActor::CLASS_ATTACK);
    const std::wstring message = words[3] + L" " + words[2];
    CMessageSystem::GetSingleton()->AddMessage(message.c_str());
}

void CommandAddSkillPoints(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 3)) {
        Console()->Printf(L"usage: %ls id amount", CommandWord(words, L"add-skill-points"));
        return;
    }
    CPlayer* player = FindPlayer(words[1]);
    if (!player) {
        Console()->Printf(L"player %ls not found", words[1].c_str());
        return;
    }
    // Read as long long so that amounts beyond an int can still be parsed. Below, the amount is
    // first held within 2^40 either way, so the sum cannot overflow; that is still more than the
    // whole span of an int, so the result is unaffected. With 2147483000 points, adding 1000 gives
    // 2147484000, which is stored as 2147483647. A negative amount takes points away.
    long long amount = 0;
    if (!StringUtils::ReadNumber(words[2], amount)) {
        Console()->Printf(L"failed to parse %ls as integer", words[2].c_str());
        return;
    }
    // The total stays an int whatever the amounts added.
    player->mSkillPoints = static_cast<int>(
        std::clamp(static_cast<long long>(player->mSkillPoints) + std::clamp(amount, -(1LL << 40), 1LL << 40),
                   static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

void CommandSetPlayerState(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasWords(count, words, 5)) {
        Console()->Printf(L"usage: %ls player-id hit-points mana facing", CommandWord(words, L"set-player-state"));
        return;
    }
    CPlayer* player = FindPlayer(words[1]);
    // A player whose number is negative is treated as if the id were unknown.
    if (!player || player->mNumber < 0) {
        Console()->Printf(L"player %ls not found", words[1].c_str());
        return;
    }
    CStats& stats = *player->GetStats();
    // Both maxima are the current ones, with active effects counted, and are read before anything
    // is changed.
    const float maxHP = stats.GetCurrAspects()[Aspects::maxhp];
    const float maxMana = stats.GetCurrAspects()[Aspects::maxmana];
    float hp = 0.f;
    float mana = 0.f;
    // Each value is judged on its own. With a maximum of 120, saved hit points of 150 become 120,
    // while 0 is refused and leaves them as they were.
    int facing = 0;
    // A value outside its range changes nothing of its own; the others still apply. A maximum lower now than when
    // the game was saved (an effect that raised it has ended) holds the value at the maximum.
    // A loaded game then heals every player; at the console the hit points stand.
    if (StringUtils::ReadNumber(words[2], hp) && std::isfinite(hp) && hp > 0.f)
        stats.SetHP(std::min(hp, maxHP));
    else
        Console()->Printf(L"invalid hit points of %ls: %ls (a number above 0)", words[1].c_str(), words[2].c_str());
    // Unlike hit points, mana may be 0. Infinity is refused here; otherwise the minimum below
    // would turn it into full mana.
    if (StringUtils::ReadNumber(words[3], mana) && std::isfinite(mana) && mana >= 0.f)
        stats.mMana = std::min(mana, maxMana);
    else
        Console()->Printf(L"invalid mana of %ls: %ls (a number of 0 or more)", words[1].c_str(), words[3].c_str());
    // Whole degrees only, and 360 is refused, not wrapped round to 0.
    if (StringUtils::ReadNumber(words[4], facing) && facing >= 0 && facing < 360)
        player->SetRotation(facing);
    else
        Console()->Printf(L"invalid facing of %ls: %ls (degrees from 0 to 359)", words[1].c_str(), words[4].c_str());
}

void CommandDoDefaultAttack(unsigned long count, const std::vector<std::wstring>& words)
{
    // A null actor needs no message here, as AttackingActor has already printed the reason. The
    // command's name is passed along for its usage line.
    if (CActor* actor = AttackingActor(count, words, L"do-default-attack"))
        actor->GetAbilityPerformer()->PerformDefaultAttack();
}

void CommandRandomizeDefaultAttack(unsigned long count, const std::vector<std::wstring>& words)
{
    if (CActor* actor = AttackingActor(count, words, L"randomize-default-attack"))
        actor->GetAbilityPerformer()->RandomizeDefaultAttack();
}
