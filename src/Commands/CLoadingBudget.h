#pragma once
// What the own lines of a saved game or of the bestiary file may load together. Each such line is allowed on its
// own (CCommands::IsAllowedIn), but a small file of lines that each load a map, a script, a player or a template
// would hold the loading screen for minutes: ten thousand "preload-map" lines took a minute and a half. The
// budget lets through what the game's own writers emit, with room to spare, and refuses the rest line by line:
// - one map (a save is made on one map, and its line loads it);
// - each script of "data/console" once, and a few in all;
// - each player once;
// - templates: those the map loaded already cost nothing, as many others as the world holds bodies may load (the
//   bestiary file names every kind a player met), and one that did not load is not tried again;
// - and a total of lines that load, above every other count.
//
// A plain value made by the script runner (RunScriptText) for one file of such a place and dropped with it: the
// lines a file runs in turn (the scripts of "data/console") are the game's own and are not counted.

#include <functional>
#include <set>
#include <string>
#include <vector>

class CLoadingBudget
{
public:
    static constexpr unsigned MAX_MAPS = 1;
    static constexpr unsigned MAX_SCRIPTS = 8;
    static constexpr unsigned MAX_PLAYERS = 2;
    // Templates the lines may load that were not loaded yet: the map's own are loaded with it. A name that is
    // no file costs a failed look-up and is tried once, and the rest are bounded by the data itself; the bestiary
    // file names every kind ever met, and a line refused here would drop its entry at the next write.
    static constexpr unsigned MAX_NEW_TEMPLATES = 4096;
    // Lines that load in all: the world holds at most 4,096 monsters and items at once, and our maps far fewer
    // lairs and obstacles.
    static constexpr unsigned MAX_LOADING_LINES = 65536;

    // Whether a template of that name is loaded, asked before and after a line that names one; the game asks
    // the resource registry.
    using TemplateLoaded = std::function<bool(const std::string& name)>;
    explicit CLoadingBudget(TemplateLoaded loaded) : mLoaded(std::move(loaded)) {}

    // Whether the line may run; when not, why (for the console). Lines that load nothing always may.
    bool Admit(const std::vector<std::wstring>& words, std::wstring* why);
    // After an admitted line has run: a template that did not load is not tried again.
    void Ran(const std::vector<std::wstring>& words);

private:
    TemplateLoaded mLoaded;
    unsigned mLoadingLines = 0;
    unsigned mNewTemplates = 0;
    unsigned mScriptLines = 0;
    unsigned mPlayerLines = 0;
    std::set<std::string> mMaps;
    std::set<std::string> mScripts;
    std::set<std::string> mPlayers;
    std::set<std::string> mFailedTemplates;
};
