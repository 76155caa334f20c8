#pragma once
// The vocabulary of the logical effect language: every effect type and every parameter kind, and the lookups
// derived from the table of effect types. The effect compiler reads type names and parameter elements through it,
// the execution finds a parameter's node of a compiled effect through the offsets, and the "--effect-syntax" tool
// switch prints it as a syntax reference. Types are 0 or more, parameters below 0, so one int field of a compiled
// node can hold either.
//
// Everything the engine knows of one effect type is one row of the type table: its name, its parameters, what it
// does and how it is applied. The table stands in CEffectManager.cpp, next to the actions its rows name; the number
// of types is its size. The table and the parameter names are constant from program start; the derived tables are
// filled by BuildData, which the effect manager runs when it is created.

#include <limits>
#include <span>
#include <string>
#include <vector>

class CEffectManager;
struct SEffectPerformance;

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

constexpr int paramTypeCount = 20;
// The most parameters one type accepts ("ray").
constexpr int MAX_TYPE_PARAMS = 5;

// Default recast periods of applied effects: performed at every step with the step's time (these types act per
// second), once each second, or only when applied.
constexpr float RECAST_EVERY_STEP = 0.f;
constexpr float RECAST_EACH_SECOND = 1.f;
constexpr float RECAST_NEVER = std::numeric_limits<float>::infinity();

// One effect type. Rows are written with designated initializers; what a row leaves out takes the default here.
struct SEffectTypeRow
{
    // What the type does when performed: on a target (the performance names it and its applied effect) or at a
    // point (the performance names neither).
    using Action = void (*)(CEffectManager& manager, const SEffectPerformance& p);

    EffectType mType;
    // The word effect elements give in their "type" attribute: data files and saves are written with it.
    const wchar_t* mName;
    // The parameters the type accepts, in the order their nodes follow the type's own; "effect" always last. The
    // places after the last hold 0.
    ParamType mParams[MAX_TYPE_PARAMS] = {};
    // Null for the wrappers that act only through CEffectManager::Apply, and for noEffect.
    Action mAct = nullptr;
    // Whether the type acts at a point of the map, where there is no target; the others do nothing there.
    bool mAtPoint = false;
    // The recast period its applied effects get (CEffectManager::DefaultRecast).
    float mRecast = RECAST_EACH_SECOND;
    // Whether it lasts a second when applied without a duration (CEffectManager::RequiresDuration).
    bool mNeedsDuration = false;
    // Whether it wraps a nested effect and decides, in CEffectManager::Apply, when and whether that runs. A wrapper
    // met by the applied-effect container is applied anew rather than performed.
    bool mWrapper = false;
    // Whether its nested effect runs in a later step, never at once: a loop of jumps through it only repeats.
    bool mRunsLater = false;
    // Whether "--effect-syntax" lists it.
    bool mInSyntax = true;
};

// The rows, in the order "--effect-syntax" prints them.
std::span<const SEffectTypeRow> typeRows();
// The number of effect types: the size of the table, whose rows hold every id from 0 below it once.
extern const int effectTypeCount;
// The row of a type id; null for an id outside the table.
const SEffectTypeRow* typeRow(int type);

// Indexed by -1 minus the parameter id.
extern const char* const paramNames[paramTypeCount];

// The name of a type; an id outside the table reads "noEffect".
const std::wstring& effectName(EffectType type);
// The name of a parameter; an id outside the table reads "badparam".
const char* paramName(ParamType param);

// Fills the offset table, the parameter vectors and the parameter counts from the type table.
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
// Whether the name is exactly one of the types' names ("noEffect" included), without a warning.
bool isEffectName(const std::wstring& name);

// Writes the syntax reference to standard error: one outer "list" element with one element per listed type, in
// the table's order.
void PrintOutSyntax();

} // namespace EffectTypes
