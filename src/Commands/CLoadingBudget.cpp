/*
 * Decides line by line whether a console line that loads a map, script, player or template may
 * still run, going by its first word and checking its second against what was admitted before.
 * Admit comes before the line runs and books names and counts as it admits; Ran comes after, when
 * it can be seen whether a template did load. Both use WhatLoads and Named, so they agree on kind
 * and name.
 */
#include "Commands/CLoadingBudget.h"

#include "Utils/StringUtils.h"

namespace {

enum class ELoads
{
    NOTHING,
    MAP,
    SCRIPT,
    PLAYER,
    TEMPLATE,
};

// The commands whose lines load something, and what; the second word names it.
const struct
{
    const wchar_t* mCommand;
    ELoads mLoads;
} LOADING_COMMANDS[] = {
    {L"preload-map", ELoads::MAP},
    {L"load-map", ELoads::MAP},
    {L"exec", ELoads::SCRIPT},
    {L"new-player", ELoads::PLAYER},
    {L"spawn-physical-rot", ELoads::TEMPLATE},
    {L"spawn-physical", ELoads::TEMPLATE},
    {L"bestiary-add", ELoads::TEMPLATE},
};

ELoads WhatLoads(const std::vector<std::wstring>& words)
{
    if (words.empty())
        return ELoads::NOTHING;
    for (const auto& command : LOADING_COMMANDS)
        if (words[0] == command.mCommand)
            return command.mLoads;
    return ELoads::NOTHING;
}

std::string Named(const std::vector<std::wstring>& words)
{
    return words.size() >= 2 ? StringUtils::ConvertToString(words[1]) : std::string();
}

} // namespace

bool CLoadingBudget::Admit(const std::vector<std::wstring>& words, std::wstring* why)
{
    const ELoads loads = WhatLoads(words);
    if (loads == ELoads::NOTHING)
        return true;
    const std::string name = Named(words);
    const std::wstring shown = StringUtils::WidenBytes(name);
    // Writes through why unchecked, so a caller needs a real string there; an admitted line leaves
    // it untouched.
    auto refuse = [why](const std::wstring& reason) {
        *why = reason;
        return false;
    };
    // Each name once, and at most limit names.
    auto once = [&](std::set<std::string>& taken, unsigned limit, const std::wstring& again,
                    const std::wstring& beyond) {
        // A repeat is tested before the limit so that the reason fits: after "load-map a.xml", the
        // same line is refused as "again", while "load-map b.xml" finds 1 name against MAX_MAPS of
        // 1 and is refused as a second map.
        if (taken.count(name))
            return refuse(again);
        if (taken.size() >= limit)
            return refuse(beyond);
        taken.insert(name);
        return true;
    };
    // Tested before the switch, so a line over the total leaves no name or count behind.
    if (mLoadingLines >= MAX_LOADING_LINES)
        return refuse(L"it is one more than the " + std::to_wstring(MAX_LOADING_LINES) + L" lines that may load");
    bool admitted = true;
    switch (loads) {
    case ELoads::MAP:
        admitted = once(mMaps, MAX_MAPS, L"it loads the map " + shown + L" again",
                        L"it loads a second map (a saved game loads the one map it was made on)");
        break;
    case ELoads::SCRIPT:
        admitted = once(mScripts, MAX_SCRIPTS, L"it runs the script " + shown + L" again",
                        L"it runs more than " + std::to_wstring(MAX_SCRIPTS) + L" scripts");
        break;
    case ELoads::PLAYER:
        admitted = once(mPlayers, MAX_PLAYERS, L"it makes the player " + shown + L" again",
                        L"it makes more than " + std::to_wstring(MAX_PLAYERS) + L" players");
        break;
    case ELoads::TEMPLATE:
        if (mFailedTemplates.count(name))
            return refuse(L"the template " + shown + L" did not load before");
        // A loaded template skips the count, so ten lines spawning one new kind use up one of
        // MAX_NEW_TEMPLATES, provided the first loaded it.
        if (!mLoaded(name)) {
            if (mNewTemplates >= MAX_NEW_TEMPLATES)
                return refuse(L"it would load more than " + std::to_wstring(MAX_NEW_TEMPLATES) +
                              L" templates the map did not load");
            ++mNewTemplates;
        }
        break;
    case ELoads::NOTHING:
        break;
    }
    if (admitted)
        ++mLoadingLines;
    return admitted;
}

void CLoadingBudget::Ran(const std::vector<std::wstring>& words)
{
    if (WhatLoads(words) != ELoads::TEMPLATE)
        return;
    const std::string name = Named(words);
    if (!mLoaded(name))
        mFailedTemplates.insert(name);
}
