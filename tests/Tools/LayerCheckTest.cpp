#include "TestSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string CHECK = std::string(BRANNOC_SOURCE_DIR) + "/tools/check-layers";

// Runs a shell command; the exit status and what it printed.
TestSupport::RunResult RunCommand(const std::string& command)
{
    TestSupport::RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs the layer check over a source tree.
TestSupport::RunResult CheckLayers(const std::string& src)
{
    return RunCommand("'" + CHECK + "' '" + src + "' 2>&1");
}

// One planted include: a file of the tree, what it includes (with its quotes or brackets) and whether the check
// lets it pass.
struct PlantedInclude
{
    const char* file;
    const char* include;
    bool passes;
};

// Plants every case in a file of its own in one tree and checks that the check reports exactly the failing ones,
// by file and line; returns what it printed.
std::string CheckPlanted(const std::vector<PlantedInclude>& cases)
{
    const std::string dir = TestSupport::MakeTempDir();
    int number = 0;
    std::vector<std::string> files;
    for (const PlantedInclude& c : cases) {
        const std::string name = c.file;
        const size_t dot = name.rfind('.');
        const std::string file = name.substr(0, dot) + std::to_string(number++) + name.substr(dot);
        files.push_back(file);
        TestSupport::WriteFile(dir + "/src/" + file, "// planted\n#include " + std::string(c.include) + "\n");
    }
    const TestSupport::RunResult result = CheckLayers(dir + "/src");
    EXPECT_EQ(result.status, 1);
    for (size_t i = 0; i < files.size(); ++i) {
        const bool reported = result.output.find("src/" + files[i] + ":2:") != std::string::npos;
        EXPECT_EQ(reported, !cases[i].passes) << files[i] << " includes " << cases[i].include << "\n" << result.output;
    }
    std::filesystem::remove_all(dir);
    return result.output;
}

TEST(LayerCheckTest, IncludesRunDownwardsOnly)
{
    const std::vector<PlantedInclude> cases = {
        {"Utils/A.cpp", "\"Utils/B.h\"", true},
        {"Utils/A.cpp", "<vector>", true},
        {"Utils/A.cpp", "\"CGame.h\"", false},
        {"Utils/A.cpp", "\"GUI/Localization/CLocalizator.h\"", false},
        {"VFS/A.cpp", "\"Logic/Stats/EAspect.h\"", false},
        {"Utils/A.h", "<SFML/System/Clock.hpp>", false},
        {"Rendering/A.cpp", "<SFML/Graphics.hpp>", true},
        {"Rendering/A.cpp", "\"Utils/B.h\"", true},
        {"Rendering/A.cpp", "\"Platform/IFrameListener.h\"", true},
        // The files at the top of src/ belong to the game flow.
        {"Rendering/A.cpp", "\"IFrameListener.h\"", false},
        {"Rendering/A.cpp", "\"Logic/CPhysical.h\"", false},
        {"Audio/A.cpp", "\"CGame.h\"", false},
        {"Logic/A.cpp", "\"Rendering/CCamera.h\"", true},
        {"Logic/A.cpp", "<SFML/Graphics.hpp>", false},
        {"Map/A.cpp", "<GL/gl.h>", false},
        {"Logic/A.cpp", "\"Commands/CCommands.h\"", false},
        // A folder the check does not name belongs to the game flow on top.
        {"Dialogs/A.cpp", "\"Logic/CPlayer.h\"", true},
        {"Logic/A.cpp", "\"Dialogs/CDialog.h\"", false},
        {"CGame.cpp", "<SFML/Window.hpp>", false},
    };
    // One tree holds every case, each in a file of its own; the check reports each crossing by file and line.
    CheckPlanted(cases);

    // A tree of only the passing cases passes.
    const std::string clean = TestSupport::MakeTempDir();
    for (const PlantedInclude& c : cases)
        if (c.passes)
            TestSupport::WriteFile(clean + "/src/" + c.file, "#include " + std::string(c.include) + "\n");
    EXPECT_EQ(CheckLayers(clean + "/src").status, 0);
    std::filesystem::remove_all(clean);
}

// Folders of one layer may include each other only one way round: a cycle of folders fails, named by the includes
// that close it. The folders of the game flow have no order of their own, so only the cycle check keeps them.
TEST(LayerCheckTest, FoldersIncludingEachOtherRoundACycleFail)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string src = dir + "/src";
    TestSupport::WriteFile(src + "/Editor/A.cpp", "#include \"Commands/B.h\"\n");
    TestSupport::WriteFile(src + "/Commands/B.h", "#include \"Dialogs/C.h\"\n");
    TestSupport::WriteFile(src + "/Dialogs/C.h", "// nothing yet\n");
    // One way round is a plain layering.
    EXPECT_EQ(CheckLayers(src).status, 0);

    // Closing the round through a third folder is reported with the includes that make it.
    TestSupport::WriteFile(src + "/Dialogs/C.h", "#include \"Editor/A.h\"\n");
    TestSupport::RunResult result = CheckLayers(src);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("round a cycle (Commands Dialogs Editor)"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("src/Dialogs/C.h:1"), std::string::npos) << result.output;

    // A cycle of the world's folders, which have no order either, fails the same way.
    TestSupport::WriteFile(src + "/Dialogs/C.h", "// nothing again\n");
    TestSupport::WriteFile(src + "/Logic/D.cpp", "#include \"Map/E.h\"\n");
    TestSupport::WriteFile(src + "/Map/E.h", "#include \"Logic/F.h\"\n");
    result = CheckLayers(src);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("round a cycle (Logic Map)"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Editor"), std::string::npos) << result.output;
    std::filesystem::remove_all(dir);
}

// The engine's folders stand in one order from the platform up to the console: a folder includes itself and the
// folders below it, never one above, even where no cycle closes.
TEST(LayerCheckTest, EngineFoldersIncludeOnlyTheFoldersBelowThem)
{
    const std::vector<PlantedInclude> cases = {
        {"Rendering/A.cpp", "\"Platform/B.h\"", true},
        {"Platform/A.cpp", "\"Rendering/B.h\"", false},
        {"ResourceManager/A.cpp", "\"Platform/B.h\"", true},
        {"ResourceManager/A.cpp", "\"Console/B.h\"", false},
        {"Audio/A.cpp", "\"Rendering/B.h\"", true},
        {"Audio/A.cpp", "\"Console/B.h\"", false},
        {"GUI/A.cpp", "\"Input/B.h\"", true},
        {"Input/A.cpp", "\"GUI/B.h\"", false},
        {"Console/A.cpp", "\"GUI/B.h\"", true},
        {"GUI/Localization/A.cpp", "\"GUI/B.h\"", true},
        {"Platform/A.cpp", "\"Utils/B.h\"", true},
        {"Logic/A.cpp", "\"Console/B.h\"", true},
    };
    const std::string output = CheckPlanted(cases);
    EXPECT_NE(output.find("Input includes GUI, above it in the engine's order: GUI/B.h"), std::string::npos) << output;
}

// The logic's subfolders stand in an order too, from the statistics up to the quests; the files at the top of
// Logic, the physicals and the world, stand outside it.
TEST(LayerCheckTest, LogicSubfoldersIncludeOnlyTheSubfoldersBelowThem)
{
    const std::vector<PlantedInclude> cases = {
        {"Logic/Effects/A.cpp", "\"Logic/Stats/B.h\"", true},
        {"Logic/Stats/A.h", "\"Logic/Effects/B.h\"", false},
        {"Logic/AI/A.cpp", "\"Logic/Effects/B.h\"", true},
        {"Logic/Effects/A.cpp", "\"Logic/AI/B.h\"", false},
        {"Logic/Effects/A.cpp", "\"Logic/Abilities/B.h\"", false},
        {"Logic/AI/A.cpp", "\"Logic/Abilities/B.h\"", true},
        {"Logic/Abilities/A.cpp", "\"Logic/Factory/B.h\"", false},
        {"Logic/MapObjects/A.cpp", "\"Logic/Conditions/B.h\"", true},
        {"Logic/Conditions/A.cpp", "\"Logic/MapObjects/B.h\"", false},
        {"Logic/Conditions/A.cpp", "\"Logic/Quests/B.h\"", false},
        {"Logic/Quests/A.cpp", "\"Logic/Factory/B.h\"", true},
        {"Logic/Factory/A.cpp", "\"Logic/Quests/B.h\"", false},
        {"Logic/MapObjects/A.cpp", "\"Logic/Factory/B.h\"", false},
        {"Logic/Items/Deeper/A.cpp", "\"Logic/Quests/B.h\"", false},
        {"Logic/A.cpp", "\"Logic/Quests/B.h\"", true},
        {"Logic/Stats/A.cpp", "\"Logic/CActor.h\"", true},
        {"Logic/Stats/A.cpp", "\"Map/CMapManager.h\"", true},
    };
    const std::string output = CheckPlanted(cases);
    EXPECT_NE(output.find("Logic/Stats includes Logic/Effects, above it in Logic's order: Logic/Effects/B.h"),
              std::string::npos)
        << output;
}

// The game's own tree passes, and the same tree with one include planted against the layers fails.
TEST(LayerCheckTest, TheGameTreePassesUntilAnIncludeIsPlanted)
{
    const std::string source = BRANNOC_SOURCE_DIR;
    const TestSupport::RunResult clean = CheckLayers(source + "/src");
    EXPECT_EQ(clean.status, 0) << clean.output;

    const std::string dir = TestSupport::MakeTempDir();
    std::filesystem::copy(source + "/src", dir + "/src", std::filesystem::copy_options::recursive);
    const std::string planted = dir + "/src/Utils/StringUtils.cpp";
    TestSupport::WriteFile(planted, "#include \"CGameOptions.h\"\n" + TestSupport::ReadFile(planted));
    const TestSupport::RunResult result = CheckLayers(dir + "/src");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("src/Utils/StringUtils.cpp:1: base includes game: CGameOptions.h"), std::string::npos)
        << result.output;
    std::filesystem::remove_all(dir);
}

} // namespace
