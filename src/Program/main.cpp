// Program entry: builds the singleton clean-up, finds the game's data and makes its directory current, reads the
// command-line switches, runs the tool modes that end the program at once, and otherwise runs the game. Returning
// from main is the program's shutdown.

#include "CGame.h"
#include "CGameOptions.h"
#include "CommandLine.h"
#include "GameServices.h"
#include "Commands/CCommands.h"
#include "Editor/CEditor.h"
#include "Logic/Effects/EffectTypes.h"
#include "Logic/Factory/CActorTemplate.h"
#include "Platform/Platform.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CLocaleIntegrityChecker.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/CTests.h"
#include "Utils/DataPaths.h"
#include "Utils/FileUtils.h"
#include "Utils/VarnelUtils.h"

#include <boost/filesystem.hpp>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifndef BRANNOC_INSTALLED_DATA_ROOT
#define BRANNOC_INSTALLED_DATA_ROOT ""
#endif

namespace {

// Makes the directory holding the game's data current, since every data path is relative to it; answers the
// directory the program was started from when it moved, so that paths given on the command line keep their
// meaning, and empty when it stayed.
boost::filesystem::path EnterDataRoot()
{
    namespace fs = boost::filesystem;
    boost::system::error_code error;
    const fs::path started = fs::current_path(error);
    const std::string root =
        DataPaths::FindDataRoot(started.string(), Platform::GetExecutablePath(), BRANNOC_INSTALLED_DATA_ROOT);
    if (root.empty())
        return fs::path();
    fs::current_path(root, error);
    if (error) {
        fprintf(stderr, "cannot enter the game's data directory %s: %s\n", root.c_str(), error.message().c_str());
        return fs::path();
    }
    fprintf(stderr, "game data: %s\n", root.c_str());
    return started;
}

// "--locale-check": both languages hold the same keys, and every key the game asks for is in them: the labels the
// code builds from data (the bestiary page's statistics) and the "$KEY" texts the data files give. True when
// anything is wrong.
bool CheckLocale()
{
    const std::vector<std::string> languages{"pl", "en"};
    CLocaleIntegrityChecker checker;
    const bool differ = checker.Check(languages);
    std::vector<CLocaleIntegrityChecker::AskedKey> asked;
    for (const std::string& key : CActorTemplate::StatsKeys())
        asked.push_back({key, "the bestiary page's statistics"});
    for (const CLocaleIntegrityChecker::AskedKey& key : CLocaleIntegrityChecker::CollectDataKeys("data"))
        asked.push_back(key);
    const bool missing = checker.CheckAsked(languages, asked);
    return differ || missing;
}

} // namespace

int main(int argc, char** argv)
{
    // The help alone, before the clean-up and the data search print their lines of start-up.
    std::vector<std::string> unknown;
    if (CommandLine::AsksForHelpFirst(argc, argv, unknown)) {
        for (const std::string& arg : unknown)
            fprintf(stderr, "unknown switch %s (brannoc --help lists them)\n", arg.c_str());
        CommandLine::PrintHelp(stdout);
        return 0;
    }
    Platform::InitLocale();
    Platform::TuneAllocator();
    Platform::IgnoreFileSizeSignal();
    CSingletonCleaner cleaner;
    // What the engine asks of the game, before any tool mode or the game makes anything.
    GameServices::InstallInterfaces(&CCommands::MakeInterpreter);
    const boost::filesystem::path startedIn = EnterDataRoot();
    bool editor = false;
    // The game is built only once the display answers: a window that cannot open aborts inside the window library.
    std::optional<std::string> quickLoadMap;

    for (const CommandLine::SArgument& argument : CommandLine::Read(argc, argv)) {
        if (!argument.sw) {
            fprintf(stderr, "unknown switch %s (brannoc --help lists them)\n", argument.text.c_str());
            continue;
        }
        switch (argument.sw->id) {
        case CommandLine::SWITCH_MOD: {
            if (!argument.value) {
                fprintf(stderr, "no mod name specified; loading base game data...\n");
                break;
            }
            const std::string given = argument.value;
            // Messages name the mod as the player gave it; the path itself still means what it meant where the
            // game was started.
            std::string dir = given;
            if (!startedIn.empty() && !dir.empty() && dir[0] != '/')
                dir = (startedIn / dir).string();
            // The mod's user files go to a sub-directory of the user directory named like the mod, which must not
            // stand where a user file does.
            if (CGameOptions::ModUserDirName(dir).empty()) {
                fprintf(stderr, "mod %s has no usable directory name; loading base game data...\n", given.c_str());
            } else if (!FileUtils::IsFileExists(dir + "/mod-info.xml")) {
                fprintf(stderr, "mod %s not found or %s/mod-info.xml is missing; loading base game data...\n",
                        given.c_str(), given.c_str());
            } else if (const std::string refused = CGameOptions::ModUserDirRefusal(dir, Platform::GetUserDataRoot());
                       !refused.empty()) {
                fprintf(stderr, "mod %s is refused: %s; loading base game data...\n", given.c_str(), refused.c_str());
            } else {
                fprintf(stderr, "loading mod %s...\n", given.c_str());
                CGameOptions::mModDir = dir + "/";
            }
            break;
        }
        case CommandLine::SWITCH_TESTS:
            CTests::RunAll();
            break;
        case CommandLine::SWITCH_TESTS_ONLY:
            CTests::RunAll();
            getchar();
            return 0;
        case CommandLine::SWITCH_QUELLAN:
            fprintf(stderr, "running in quellan mode...\n");
            VarnelUtils::isGameInQuellanMode = true;
            break;
        case CommandLine::SWITCH_EDITOR:
            fprintf(stderr, "running in editor mode...\n");
            // Applied once the game's services stand, so that the switch does not change the order they are made in.
            editor = true;
            break;
        case CommandLine::SWITCH_EFFECT_SYNTAX:
            fprintf(stderr, "displaying logical effect syntax data...\n");
            EffectTypes::PrintOutSyntax();
            getchar();
            return 0;
        case CommandLine::SWITCH_LOCALE_CHECK:
            return CheckLocale() ? 1 : 0;
        case CommandLine::SWITCH_RESOURCE_CHECK: {
            CGame::dontLoadWindowHack = true;
            System::Resource::CImage::dontLoadDataHack = true;
            auto* resources = System::Resource::CResourceManager::GetSingleton();
            resources->ForceLoadAll(false);
            fprintf(stderr, "\nSUMMARY: Total %d errors occured\n", resources->mErrorCount);
            return resources->mErrorCount > 0 ? 1 : 0;
        }
        case CommandLine::SWITCH_QUICK_LOAD_MAP:
            if (!argument.value) {
                fprintf(stderr, "USAGE: --quick-load-map <map>");
                return 1;
            }
            // An empty name would name the maps folder itself.
            if (!*argument.value) {
                fprintf(stderr, "--quick-load-map: the map name is empty\nUSAGE: --quick-load-map <map>\n");
                return 1;
            }
            quickLoadMap = argument.value;
            break;
        case CommandLine::SWITCH_HELP:
            CommandLine::PrintHelp(stdout);
            return 0;
        }
    }

    if (!Platform::CanOpenDisplay()) {
        const char* display = getenv("DISPLAY");
        fprintf(stderr, "error: the game's window cannot be opened: no X display answers at DISPLAY=\"%s\"\n",
                display ? display : "");
        return 1;
    }
    if (quickLoadMap)
        CGame::GetSingleton()->SetQuickLoadMap(*quickLoadMap);
    GameServices::Build();
    if (editor)
        CEditor::EnableFromCommandLine();
    CGame::GetSingleton()->Run();
    return 0;
}
