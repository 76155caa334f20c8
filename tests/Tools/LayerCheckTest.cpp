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

// Runs the layer check over a source tree with a debt list.
TestSupport::RunResult CheckLayers(const std::string& src, const std::string& debts)
{
    return RunCommand("'" + CHECK + "' '" + src + "' '" + debts + "' 2>&1");
}

TEST(LayerCheckTest, IncludesRunDownwardsOnly)
{
    struct Case
    {
        const char* file;
        const char* include;
        bool passes;
    } cases[] = {
        {"Utils/A.cpp", "\"Utils/B.h\"", true},
        {"Utils/A.cpp", "<vector>", true},
        {"Utils/A.cpp", "\"CGame.h\"", false},
        {"Utils/A.cpp", "\"GUI/Localization/CLocalizator.h\"", false},
        {"VFS/A.cpp", "\"Logic/Stats/EAspect.h\"", false},
        {"Utils/A.h", "<SFML/System/Clock.hpp>", false},
        {"Rendering/A.cpp", "<SFML/Graphics.hpp>", true},
        {"Rendering/A.cpp", "\"Utils/B.h\"", true},
        {"Rendering/A.cpp", "\"IFrameListener.h\"", true},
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
    const std::string dir = TestSupport::MakeTempDir();
    int number = 0;
    std::vector<std::string> files;
    for (const Case& c : cases) {
        const std::string name = c.file;
        const size_t dot = name.rfind('.');
        const std::string file = name.substr(0, dot) + std::to_string(number++) + name.substr(dot);
        files.push_back(file);
        TestSupport::WriteFile(dir + "/src/" + file, "// planted\n#include " + std::string(c.include) + "\n");
    }
    const TestSupport::RunResult result = CheckLayers(dir + "/src", dir + "/no-debts");
    EXPECT_EQ(result.status, 1);
    for (size_t i = 0; i < files.size(); ++i) {
        const bool reported = result.output.find("src/" + files[i] + ":2:") != std::string::npos;
        EXPECT_EQ(reported, !cases[i].passes) << files[i] << " includes " << cases[i].include << "\n" << result.output;
    }
    std::filesystem::remove_all(dir);

    // A tree of only the passing cases passes.
    const std::string clean = TestSupport::MakeTempDir();
    for (const Case& c : cases)
        if (c.passes)
            TestSupport::WriteFile(clean + "/src/" + c.file, "#include " + std::string(c.include) + "\n");
    EXPECT_EQ(CheckLayers(clean + "/src", clean + "/no-debts").status, 0);
    std::filesystem::remove_all(clean);
}

TEST(LayerCheckTest, ListedDebtsPassAndAStaleOneFails)
{
    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/src/Rendering/A.cpp", "#include \"CGame.h\"\n");
    TestSupport::WriteFile(dir + "/debts", "# old crossings\nRendering/A.cpp -> CGame.h\n");
    EXPECT_EQ(CheckLayers(dir + "/src", dir + "/debts").status, 0);

    TestSupport::WriteFile(dir + "/src/Rendering/A.cpp", "#include \"Utils/B.h\"\n");
    const TestSupport::RunResult result = CheckLayers(dir + "/src", dir + "/debts");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("remove the line: Rendering/A.cpp -> CGame.h"), std::string::npos) << result.output;
    std::filesystem::remove_all(dir);
}

// Folders of one layer may include each other only one way round: a cycle of folders fails unless the debts name
// its group exactly, and a listed group that shrank or split fails until its line says what is left.
TEST(LayerCheckTest, FoldersIncludingEachOtherRoundACycleFail)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string src = dir + "/src";
    TestSupport::WriteFile(src + "/GUI/A.cpp", "#include \"Audio/B.h\"\n");
    TestSupport::WriteFile(src + "/Audio/B.h", "#include \"Console/C.h\"\n");
    TestSupport::WriteFile(src + "/Console/C.h", "// nothing yet\n");
    // One way round is a plain layering.
    EXPECT_EQ(CheckLayers(src, dir + "/no-debts").status, 0);

    // Closing the round through a third folder is reported with the includes that make it.
    TestSupport::WriteFile(src + "/Console/C.h", "#include \"GUI/A.h\"\n");
    TestSupport::RunResult result = CheckLayers(src, dir + "/no-debts");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("round a cycle (Audio Console GUI)"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("src/Console/C.h:1"), std::string::npos) << result.output;

    // A listed group passes; an include listed as a debt makes no edge of the graph.
    TestSupport::WriteFile(dir + "/debts", "cycle: Audio Console GUI\n");
    EXPECT_EQ(CheckLayers(src, dir + "/debts").status, 0);
    TestSupport::WriteFile(src + "/Logic/D.cpp", "#include \"Map/E.h\"\n#include \"Rendering/H.h\"\n");
    TestSupport::WriteFile(src + "/Map/E.h", "#include \"Logic/F.h\"\n");
    TestSupport::WriteFile(src + "/Rendering/G.cpp", "#include \"Logic/F.h\"\n");
    TestSupport::WriteFile(dir + "/debts",
                           "cycle: Audio Console GUI\ncycle: Logic Map\nRendering/G.cpp -> Logic/F.h\n");
    EXPECT_EQ(CheckLayers(src, dir + "/debts").status, 0);

    // A group that lost a member no longer matches its line.
    TestSupport::WriteFile(src + "/Console/C.h", "#include \"Audio/B.h\"\n");
    result = CheckLayers(src, dir + "/debts");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("round a cycle (Audio Console)"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("remove the line: cycle: Audio Console GUI"), std::string::npos) << result.output;
    std::filesystem::remove_all(dir);
}

// Once every debt is paid the list is deleted: the check run as the build runs it, with no debt list beside it,
// allows no debt at all rather than failing on the missing file.
TEST(LayerCheckTest, WithoutADebtListNoDebtPasses)
{
    const std::string dir = TestSupport::MakeTempDir();
    std::filesystem::create_directories(dir + "/tools");
    std::filesystem::copy_file(CHECK, dir + "/tools/check-layers");
    const std::string check = "python3 '" + dir + "/tools/check-layers' '" + dir + "/src' 2>&1";
    TestSupport::WriteFile(dir + "/src/Logic/A.cpp", "#include \"Map/B.h\"\n");
    TestSupport::WriteFile(dir + "/src/Map/B.h", "#include \"Rendering/C.h\"\n");
    TestSupport::WriteFile(dir + "/src/Rendering/C.h", "// nothing\n");
    const TestSupport::RunResult clean = RunCommand(check);
    EXPECT_EQ(clean.status, 0) << clean.output;

    // Neither a crossing nor a cycle passes.
    TestSupport::WriteFile(dir + "/src/Utils/D.cpp", "#include \"Logic/A.h\"\n");
    TestSupport::WriteFile(dir + "/src/Map/E.cpp", "#include \"Logic/A.h\"\n");
    const TestSupport::RunResult faults = RunCommand(check);
    EXPECT_EQ(faults.status, 1);
    EXPECT_NE(faults.output.find("src/Utils/D.cpp:1: base includes world: Logic/A.h"), std::string::npos)
        << faults.output;
    EXPECT_NE(faults.output.find("round a cycle (Logic Map)"), std::string::npos) << faults.output;
    std::filesystem::remove_all(dir);
}

// The game's own tree passes, and the same tree with one include planted against the layers fails.
TEST(LayerCheckTest, TheGameTreePassesUntilAnIncludeIsPlanted)
{
    const std::string source = BRANNOC_SOURCE_DIR;
    const TestSupport::RunResult clean = CheckLayers(source + "/src", source + "/tools/layer-debts");
    EXPECT_EQ(clean.status, 0) << clean.output;

    const std::string dir = TestSupport::MakeTempDir();
    std::filesystem::copy(source + "/src", dir + "/src", std::filesystem::copy_options::recursive);
    const std::string planted = dir + "/src/Utils/StringUtils.cpp";
    TestSupport::WriteFile(planted, "#include \"CGameOptions.h\"\n" + TestSupport::ReadFile(planted));
    const TestSupport::RunResult result = CheckLayers(dir + "/src", source + "/tools/layer-debts");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("src/Utils/StringUtils.cpp:1: base includes game: CGameOptions.h"), std::string::npos)
        << result.output;
    std::filesystem::remove_all(dir);
}

} // namespace
