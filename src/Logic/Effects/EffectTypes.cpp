/*
 * Turns the type table into lookups by type and parameter id. BuildData has to run before the
 * offset, count and parameter-list lookups: until then the offsets are zero, which hasParam would
 * read as accepted. The name lookups don't depend on it; they build their own list on first use.
 * Parameter ids are negative, so Column maps them to array indexes.
 */
#include "Logic/Effects/EffectTypes.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace EffectTypes {

// Must follow the order of ParamType: timeParam is -3, so its name sits at index 2.
const char* const paramNames[paramTypeCount] = {
    "badparam", "effect",      "time",     "recast", "area",    "filter",         "chance",
    "name",     "amount",      "aspect",   "text",   "emitter", "target-chooser", "offset-x",
    "offset-y", "damage-type", "summoner", "tree",   "code",    "show-amount",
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

// Indexed by type id, filled by BuildData.
std::vector<std::array<int, paramTypeCount>> offsets(effectTypeCount);
std::vector<std::vector<ParamType>> paramVectors(effectTypeCount);
std::vector<int> paramCounts(effectTypeCount);

bool ValidType(int type)
{
    return type >= 0 && type < effectTypeCount;
}

// The names as the callers of effectName keep them, by type id.
const std::vector<std::wstring>& Names()
{
    // Built once and kept as wide strings, so that effectName can hand out references that stay
    // valid.
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> byType(effectTypeCount);
        // Rows stand in print order, not id order, so each name is filed under its row's own id.
        for (const SEffectTypeRow& row : typeRows())
            byType[row.mType] = row.mName;
        return byType;
    }();
    return names;
}

bool ValidParam(int param)
{
    // Accepts -1 down to -20. Zero is refused, since it marks the end of a row's parameter list.
    return param <= -1 && param >= -paramTypeCount;
}

int Column(ParamType param)
{
    return -1 - static_cast<int>(param);
}

} // namespace

const std::wstring& effectName(EffectType type)
{
    return Names()[ValidType(type) ? type : noEffect];
}

const char* paramName(ParamType param)
{
    return paramNames[ValidParam(param) ? Column(param) : 0];
}

// Clears the old offsets and lists before filling them, so running it again gives the same tables.
void BuildData()
{
    for (auto& row : offsets)
        row.fill(-1);
    for (const SEffectTypeRow& row : typeRows()) {
        std::vector<ParamType>& params = paramVectors[row.mType];
        params.clear();
        // Position 0 is the type's own node. A row listing time and then effect gives them offsets
        // 1 and 2.
        int position = 1;
        for (const ParamType param : row.mParams) {
            if (param == 0)
                break;
            offsets[row.mType][Column(param)] = position++;
            params.push_back(param);
        }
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
    // The shared empty vector gives an unknown id something to return by reference.
    return ValidType(type) ? paramVectors[type] : none;
}

int totalStaticOffset(EffectType type)
{
    return ValidType(type) ? paramCounts[type] : 0;
}

int paramOffset(EffectType type, ParamType param)
{
    // Both ids are checked before they index the table; hasParam relies on the -1 given here.
    if (!ValidType(type) || !ValidParam(param))
        return -1;
    return offsets[type][Column(param)];
}

// Compares the name with each type in id order and leaves it unchanged. An empty name gives
// noEffect silently.
EffectType parseEffect(std::wstring& name, const std::string& file)
{
    const std::vector<std::wstring>& names = Names();
    for (int type = 0; type < effectTypeCount; ++type)
        if (name == names[type])
            return static_cast<EffectType>(type);
    if (name.empty())
        return noEffect;
    std::string narrow;
    narrow.reserve(name.size());
    // Cuts each character to one byte; this copy serves the warning text alone.
    for (const wchar_t c : name)
        narrow.push_back(static_cast<char>(c));
    if (file.empty())
        fprintf(stderr, "WARNING: unknown effect type: %s\n", narrow.c_str());
    else
        fprintf(stderr, "WARNING: unknown effect type: %s, in file: %s\n", narrow.c_str(), file.c_str());
    return noEffect;
}

bool isEffectName(const std::wstring& name)
{
    const std::vector<std::wstring>& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void PrintOutSyntax()
{
    fprintf(stderr, "<effect type=\"list\">\n");
    bool first = true;
    for (const SEffectTypeRow& row : typeRows()) {
        // The outer element stands for "list", so its own element and parameter are left out.
        if (!row.mInSyntax || row.mType == list)
            continue;
        // An element is closed when the next one begins, so the last one is closed after the loop,
        // together with the outer list.
        if (!first)
            fprintf(stderr, "\t</effect>\n");
        first = false;
        fprintf(stderr, "\t<effect type=\"%ls\">\n", row.mName);
        for (const ParamType param : row.mParams) {
            if (param == 0)
                break;
            const int column = Column(param);
            if (paramHoldsContent[column])
                fprintf(stderr, "\t\t<%s ...>\n", paramNames[column]);
            else
                fprintf(stderr, "\t\t<%s value=\"...\"/>\n", paramNames[column]);
        }
    }
    fprintf(stderr, "\t</effect>\n</effect>\n");
}

} // namespace EffectTypes
