#include "Logic/Effects/EffectTypes.h"

#include <cstdio>

namespace EffectTypes {

const std::wstring effectNames[effectTypeCount] = {
    L"noEffect",
    L"timed",
    L"recastable",
    L"area",
    L"chance",
    L"graphical-effect",
    L"list",
    L"delayed",
    L"retarget",
    L"non-cumulative",
    L"check-level",
    L"ray",
    L"damage",
    L"heal",
    L"modify",
    L"AIState",
    L"restore-mana",
    L"drain-mana",
    L"console",
    L"bullet",
    L"stun",
    L"knockback",
    L"linked-graphical-effect",
    L"jump",
    L"summon",
    L"inject",
    L"sound",
    L"transfer-life",
    L"transfer-mana",
    L"annihilate",
    L"healthcast",
    L"increase-next-ability-level",
    L"heal-target",
};

const char* const paramNames[paramTypeCount] = {
    "badparam", "effect",      "time",     "recast", "area",    "filter",         "chance",
    "name",     "amount",      "aspect",   "text",   "emitter", "target-chooser", "offset-x",
    "offset-y", "damage-type", "summoner", "tree",   "code",    "show-amount",
};

const int paramList[paramListSize] = {
    0,                          // noEffect
    1,  -3,  -2,                // timed: time, effect
    2,  -4,  -3,  -2,           // recastable: recast, time, effect
    3,  -5,  -6,  -2,           // area: area, filter, effect
    4,  -7,  -2,                // chance: chance, effect
    5,  -3,  -8,                // graphical-effect: time, name
    6,  -2,                     // list: effect (repeated)
    7,  -3,  -2,                // delayed: time, effect
    8,  -13, -2,                // retarget: target-chooser, effect
    9,  -2,                     // non-cumulative: effect
    10, -9,  -2,                // check-level: amount, effect
    11, -5,  -6,  -14, -15, -2, // ray: area, filter, offset-x, offset-y, effect
    12, -9,  -16,               // damage: amount, damage-type
    13, -9,  -20,               // heal: amount, show-amount
    16, -9,                     // restore-mana: amount
    17, -9,                     // drain-mana: amount
    14, -10, -9,                // modify: aspect, amount
    18, -11,                    // console: text
    19, -12,                    // bullet: emitter
    20,                         // stun
    21, -9,                     // knockback: amount
    22, -14, -15, -3,  -8,      // linked-graphical-effect: offset-x, offset-y, time, name
    23, -8,                     // jump: name
    24, -17,                    // summon: summoner
    25, -18, -19, -8,           // inject: tree, code, name
    26, -8,                     // sound: name (repeated)
    27, -9,                     // transfer-life: amount
    28, -9,                     // transfer-mana: amount
    29,                         // annihilate
    31, -9,                     // increase-next-ability-level: amount
    32, -9,                     // heal-target: amount
};

namespace {

// Parameters whose element holds nested content rather than a value attribute, by -1 minus the id.
const bool paramHoldsContent[paramTypeCount] = {
    true, // badparam
    true, // effect
    false, false, false, false, false, false, false, false, false,
    true, // emitter
    true, // target-chooser
    false, false, false,
    true, // summoner
    false, false, false,
};

int offsets[effectTypeCount][paramTypeCount];
std::vector<ParamType> paramVectors[effectTypeCount];
int paramCounts[effectTypeCount];

bool ValidType(int type)
{
    return type >= 0 && type < effectTypeCount;
}

bool ValidParam(int param)
{
    return param <= -1 && param >= -paramTypeCount;
}

int Column(ParamType param)
{
    return -1 - static_cast<int>(param);
}

} // namespace

const std::wstring& effectName(EffectType type)
{
    return effectNames[ValidType(type) ? type : noEffect];
}

const char* paramName(ParamType param)
{
    return paramNames[ValidParam(param) ? Column(param) : 0];
}

void BuildData()
{
    for (auto& row : offsets)
        for (int& entry : row)
            entry = -1;
    for (auto& params : paramVectors)
        params.clear();
    int current = 0;
    int position = 1;
    for (const int value : paramList) {
        if (value >= 0) {
            current = value;
            position = 1;
            continue;
        }
        const ParamType param = static_cast<ParamType>(value);
        offsets[current][Column(param)] = position++;
        paramVectors[current].push_back(param);
    }
    for (int type = 0; type < effectTypeCount; ++type) {
        paramCounts[type] = 0;
        for (const int entry : offsets[type])
            if (entry >= 0)
                ++paramCounts[type];
    }
}

bool hasParam(EffectType type, ParamType param)
{
    return paramOffset(type, param) >= 0;
}

const std::vector<ParamType>& availableParams(EffectType type)
{
    static const std::vector<ParamType> none;
    return ValidType(type) ? paramVectors[type] : none;
}

int totalStaticOffset(EffectType type)
{
    return ValidType(type) ? paramCounts[type] : 0;
}

int paramOffset(EffectType type, ParamType param)
{
    if (!ValidType(type) || !ValidParam(param))
        return -1;
    return offsets[type][Column(param)];
}

EffectType parseEffect(std::wstring& name, const std::string& file)
{
    for (int type = 0; type < effectTypeCount; ++type)
        if (name == effectNames[type])
            return static_cast<EffectType>(type);
    if (name.empty())
        return noEffect;
    std::string narrow;
    narrow.reserve(name.size());
    for (const wchar_t c : name)
        narrow.push_back(static_cast<char>(c));
    if (file.empty())
        fprintf(stderr, "WARNING: unknown effect type: %s\n", narrow.c_str());
    else
        fprintf(stderr, "WARNING: unknown effect type: %s, in file: %s\n", narrow.c_str(), file.c_str());
    return noEffect;
}

void PrintOutSyntax()
{
    fprintf(stderr, "<effect type=\"list\">\n");
    // The outer element stands for "list", so its own element and parameter are left out.
    bool inList = false;
    for (int i = 0; i < paramListSize; ++i) {
        const int value = paramList[i];
        if (value >= 0) {
            inList = value == list;
            if (inList)
                continue;
            if (i > 0)
                fprintf(stderr, "\t</effect>\n");
            fprintf(stderr, "\t<effect type=\"%ls\">\n", effectNames[value].c_str());
            continue;
        }
        if (inList)
            continue;
        const int column = -1 - value;
        if (paramHoldsContent[column])
            fprintf(stderr, "\t\t<%s ...>\n", paramNames[column]);
        else
            fprintf(stderr, "\t\t<%s value=\"...\"/>\n", paramNames[column]);
    }
    fprintf(stderr, "\t</effect>\n</effect>\n");
}

} // namespace EffectTypes
