#include "TestSupport.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string CHECK = std::string(BRANNOC_SOURCE_DIR) + "/tools/check-link";

// Compiles one source text to an object file; whether the compiler took it.
bool Compile(const std::string& dir, const std::string& name, const std::string& source)
{
    TestSupport::WriteFile(dir + "/" + name + ".cpp", source);
    const TestSupport::RunResult result =
        TestSupport::RunCommand("g++ -c -O0 '" + dir + "/" + name + ".cpp' -o '" + dir + "/" + name + ".o'");
    EXPECT_EQ(result.status, 0) << name << ": " << result.output;
    return result.status == 0;
}

// Runs shell commands all at once, each in its own process, and waits for them all: their results in order. On a
// busy machine a test that runs a dozen compilers and link checks then waits for the slowest of them rather than
// for their sum (each check is a Python start-up, seconds when the machine is loaded). Outputs go to files in dir.
std::vector<TestSupport::RunResult> RunAll(const std::vector<std::string>& commands, const std::string& dir)
{
    std::string script;
    for (size_t i = 0; i < commands.size(); ++i) {
        const std::string base = "'" + dir + "/run" + std::to_string(i);
        script += "((" + commands[i] + ") > " + base + ".out' 2>&1; echo $? > " + base + ".status') &\n";
    }
    TestSupport::RunCommand(script + "wait");
    std::vector<TestSupport::RunResult> results(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        const std::string base = dir + "/run" + std::to_string(i);
        results[i].output = TestSupport::ReadFile(base + ".out");
        const std::string status = TestSupport::ReadFile(base + ".status");
        results[i].status = status.empty() ? -1 : std::atoi(status.c_str());
    }
    return results;
}

// One source text to compile: the directory and name of its object file ("dir/name.o"), and the archive the object
// goes into, if any.
struct Unit
{
    std::string dir;
    std::string name;
    std::string source;
    std::string archive = "";
};

// The command that compiles a unit (and files it in its archive).
std::string CompileCommand(const Unit& u)
{
    std::filesystem::create_directories(u.dir);
    const std::string base = u.dir + "/" + u.name;
    TestSupport::WriteFile(base + ".cpp", u.source);
    std::string command = "g++ -c -O0 '" + base + ".cpp' -o '" + base + ".o'";
    if (!u.archive.empty())
        command += " && ar qc '" + u.archive + "' '" + base + ".o'";
    return command;
}

// The command that prints the interpreter that "python3" names. The checks run under it directly: a version
// manager's launcher in front of it starts a dozen processes each time, which costs seconds on a loaded machine.
const char* const FIND_PYTHON = "python3 -c 'import sys; print(sys.executable)'";

// The command of the link check over a build directory, with objects planted into layers ("engine:/path/x.o"),
// under the interpreter named (as the script's own first line asks when none is).
std::string CheckLinkCommand(const std::string& build, const std::vector<std::string>& planted = {},
                             const std::string& python = "")
{
    std::string command = (python.empty() ? "" : "'" + python + "' ") + "'" + CHECK + "' '" + build + "'";
    for (const std::string& p : planted)
        command += " '" + p + "'";
    return command;
}

// Runs the link check.
TestSupport::RunResult CheckLink(const std::string& build, const std::vector<std::string>& planted = {})
{
    return TestSupport::RunCommand(CheckLinkCommand(build, planted));
}

// A build tree of four tiny layers that use each other the allowed way: each calls the one below, the engine
// calls through a hook it owns, and the world installs itself into that hook, as the game's registration files do.
struct FixtureBuild
{
    FixtureBuild() : mDir(TestSupport::MakeTempDir()) {}
    ~FixtureBuild() { std::filesystem::remove_all(mDir); }
    // What makes the four layers' archives: one object each.
    std::vector<Unit> Units() const
    {
        const std::vector<std::pair<std::string, std::string>> layers = {
            {"base", "int BaseValue() { return 1; }\n"},
            {"engine", "#include <cstring>\n"
                       "int BaseValue();\n"
                       "void (*gEngineHook)() = nullptr;\n"
                       "int EngineStep() { if (gEngineHook) gEngineHook(); return BaseValue() + std::strlen(\"x\"); }\n"
                       "struct EngineWidget { virtual ~EngineWidget(); virtual int Size(); };\n"
                       "EngineWidget::~EngineWidget() = default;\n"
                       "int EngineWidget::Size() { return 1; }\n"},
            {"world", "extern void (*gEngineHook)();\n"
                      "int EngineStep();\n"
                      "static void WorldHook() {}\n"
                      "void InstallWorldHooks() { gEngineHook = &WorldHook; }\n"
                      "int WorldStep() { return EngineStep(); }\n"
                      "struct WorldThing { virtual ~WorldThing(); virtual int Weight(); };\n"
                      "WorldThing::~WorldThing() = default;\n"
                      "int WorldThing::Weight() { return 2; }\n"},
            {"core", "void InstallWorldHooks();\n"
                     "int WorldStep();\n"
                     "int gCoreSetting = 3;\n"
                     "int CoreBuild() { InstallWorldHooks(); return WorldStep(); }\n"},
        };
        std::vector<Unit> units;
        for (const auto& [layer, source] : layers)
            units.push_back(
                {mDir, char(std::toupper(layer[0])) + layer.substr(1), source, mDir + "/libbrannoc_" + layer + ".a"});
        return units;
    }
    std::string mDir;
};

// One case: objects planted into layers, each a layer and a source, and whether the check lets them pass.
struct PlantedCase
{
    std::vector<std::pair<const char*, const char*>> plants;
    bool passes;
    const char* reported; // a line the check prints, or nothing
};

TEST(LinkCheckTest, LayersUseOnlyWhatTheirOwnAndLowerLayersDefine)
{
    const FixtureBuild build;
    const std::vector<PlantedCase> cases = {
        // The game flow calls any layer below it, and the world the engine.
        {{{"core", "int BaseValue(); int EngineStep(); int CoreUses() { return BaseValue() + EngineStep(); }"}},
         true,
         ""},
        // A higher layer registering itself into a lower one's hook passes; the lower one calling it does not.
        {{{"core", "extern void (*gEngineHook)(); static void Provider() {} void Install() { gEngineHook = "
                   "&Provider; }"}},
         true,
         ""},
        {{{"engine", "int CoreBuild(); int EngineAsksTheGame() { return CoreBuild(); }"}},
         false,
         "engine: Plant0.o uses CoreBuild(), defined in core (Core.o)"},
        {{{"base", "int EngineStep(); int BaseReachesUp() { return EngineStep(); }"}},
         false,
         "base: Plant0.o uses EngineStep(), defined in engine (Engine.o)"},
        {{{"world", "extern int gCoreSetting; int WorldReadsTheGame() { return gCoreSetting; }"}},
         false,
         "world: Plant0.o uses gCoreSetting, defined in core (Core.o)"},
        // Making an object of a class whose virtual functions a higher layer defines needs its table from there.
        {{{"engine", "struct WorldThing { virtual ~WorldThing(); virtual int Weight(); }; WorldThing* Make() { "
                     "return new WorldThing; }"}},
         false,
         "engine: Plant0.o uses vtable for WorldThing, defined in world (World.o)"},
        {{{"world", "struct EngineWidget { virtual ~EngineWidget(); virtual int Size(); }; EngineWidget* Make() { "
                    "return new EngineWidget; }"}},
         true,
         ""},
        // A weak default below that a strong definition above replaces at link time is an upward call too.
        {{{"engine", "__attribute__((weak)) int Tuning() { return 1; } int EngineTuned() { return Tuning(); }"},
          {"core", "int Tuning() { return 2; }"}},
         false,
         "engine: Plant0.o defines weakly what a higher layer replaces: Tuning(), defined in core (Plant1.o)"},
    };
    // Everything compiles at once: the fixture's layers, each case's objects in a folder of its own, and the search
    // for the interpreter; then every check runs at once, the clean fixture's first.
    std::vector<Unit> units = build.Units();
    for (size_t k = 0; k < cases.size(); ++k) {
        for (size_t i = 0; i < cases[k].plants.size(); ++i)
            units.push_back(
                {build.mDir + "/case" + std::to_string(k), "Plant" + std::to_string(i), cases[k].plants[i].second});
    }
    std::vector<std::string> commands = {FIND_PYTHON};
    for (const Unit& u : units)
        commands.push_back(CompileCommand(u));
    std::filesystem::create_directories(build.mDir + "/compile");
    const std::vector<TestSupport::RunResult> compiled = RunAll(commands, build.mDir + "/compile");
    for (size_t i = 1; i < compiled.size(); ++i)
        EXPECT_EQ(compiled[i].status, 0) << units[i - 1].name << ": " << compiled[i].output;
    std::string python = compiled[0].status == 0 ? compiled[0].output : std::string();
    python.erase(python.find_last_not_of("\r\n") + 1);

    std::vector<std::string> checks = {CheckLinkCommand(build.mDir, {}, python)};
    for (size_t k = 0; k < cases.size(); ++k) {
        std::vector<std::string> planted;
        for (size_t i = 0; i < cases[k].plants.size(); ++i) {
            planted.push_back(std::string(cases[k].plants[i].first) + ":" + build.mDir + "/case" + std::to_string(k) +
                              "/Plant" + std::to_string(i) + ".o");
        }
        checks.push_back(CheckLinkCommand(build.mDir, planted, python));
    }
    std::filesystem::create_directories(build.mDir + "/checks");
    const std::vector<TestSupport::RunResult> results = RunAll(checks, build.mDir + "/checks");
    EXPECT_EQ(results[0].status, 0) << results[0].output;
    for (size_t k = 0; k < cases.size(); ++k) {
        const PlantedCase& c = cases[k];
        const TestSupport::RunResult& result = results[k + 1];
        EXPECT_EQ(result.status, c.passes ? 0 : 1) << c.plants[0].second << "\n" << result.output;
        if (!c.passes) {
            EXPECT_NE(result.output.find(c.reported), std::string::npos) << c.plants[0].second << "\n" << result.output;
        }
    }
}

// The game's own libraries, as this test program's build made them, pass; an engine file that declares a function
// of the game flow itself and calls it, which the include check cannot see, fails.
TEST(LinkCheckTest, TheGameLinksDownwardsUntilAnUpwardCallIsPlanted)
{
    const std::string build = BRANNOC_BINARY_DIR;
    const TestSupport::RunResult clean = CheckLink(build);
    EXPECT_EQ(clean.status, 0) << clean.output;

    const std::string dir = TestSupport::MakeTempDir();
    ASSERT_TRUE(Compile(dir, "CPlanted",
                        "namespace GameServices { void Build(); }\n"
                        "void PlantedStart() { GameServices::Build(); }\n"));
    const TestSupport::RunResult result = CheckLink(build, {"engine:" + dir + "/CPlanted.o"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("engine: CPlanted.o uses GameServices::Build(), defined in core (GameServices.cpp.o)"),
              std::string::npos)
        << result.output;
    std::filesystem::remove_all(dir);
}

} // namespace
