#pragma once
// The vocabulary of the logical effect language: every effect type and every parameter kind, the table of which
// parameters each type accepts and in which order, and the lookups derived from it. The effect compiler reads type
// names and parameter elements through it, the execution finds a parameter's node of a compiled effect through the
// offsets, and the "--effect-syntax" tool switch prints it as a syntax reference. Types are 0 or more, parameters
// below 0, so one int field of a compiled node can hold either.
//
// The name tables and the parameter list are constant from program start; the derived tables are filled by
// BuildData, which the effect manager runs when it is created.

#include <string>
#include <vector>

namespace EffectTypes {

enum EffectType
{
    noEffect = 0,
    timed = 1,
    recastable = 2,
    area = 3,
    chance = 4,
    graphicalEffect = 5,
    list = 6,
    delayed = 7,
    retarget = 8,
    nonCumulative = 9,
    checkLevel = 10,
    ray = 11,
    damage = 12,
    heal = 13,
    modify = 14,
    AIState = 15,
    restoreMana = 16,
    drainMana = 17,
    console = 18,
    bullet = 19,
    stun = 20,
    knockback = 21,
    linkedGraphicalEffect = 22,
    jump = 23,
    summon = 24,
    inject = 25,
    sound = 26,
    transferLife = 27,
    transferMana = 28,
    annihilate = 29,
    healthcast = 30,
    increaseNextAbilityLevel = 31,
    healTarget = 32,
};

enum ParamType
{
    badParam = -1,
    effectParam = -2,
    timeParam = -3,
    recastParam = -4,
    areaParam = -5,
    filterParam = -6,
    chanceParam = -7,
    nameParam = -8,
    amountParam = -9,
    aspectParam = -10,
    textParam = -11,
    emitterParam = -12,
    targetChooserParam = -13,
    offsetXParam = -14,
    offsetYParam = -15,
    damageTypeParam = -16,
    summonerParam = -17,
    treeParam = -18,
    codeParam = -19,
    showAmountParam = -20,
};

constexpr int effectTypeCount = 33;
constexpr int paramTypeCount = 20;
constexpr int paramListSize = 81;

// Indexed by type id.
extern const std::wstring effectNames[effectTypeCount];
// Indexed by -1 minus the parameter id.
extern const char* const paramNames[paramTypeCount];
// Each type id followed by the ids of the parameters it accepts, in order. "AIState" and "healthcast" are absent:
// they accept nothing.
extern const int paramList[paramListSize];

// The name of a type; an id outside the table reads "noEffect".
const std::wstring& effectName(EffectType type);
// The name of a parameter; an id outside the table reads "badparam".
const char* paramName(ParamType param);

// Fills the offset table, the parameter vectors and the parameter counts from paramList.
void BuildData();

bool hasParam(EffectType type, ParamType param);
// The accepted parameters in list order (an empty vector for an id outside the table).
const std::vector<ParamType>& availableParams(EffectType type);
// The number of parameters the type accepts.
int totalStaticOffset(EffectType type);
// Where the parameter's node lies counted from the type's own node (1 for the first), or -1 when not accepted.
int paramOffset(EffectType type, ParamType param);

// The type of an exact, case-sensitive name; anything else is noEffect, with a warning unless the name is empty.
// The file only names the place in the warning.
EffectType parseEffect(std::wstring& name, const std::string& file);

// Writes the syntax reference to standard error: one outer "list" element with one element per listed type.
void PrintOutSyntax();

} // namespace EffectTypes
