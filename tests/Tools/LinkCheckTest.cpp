#include "TestSupport.h"

#include <cctype>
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

// Runs the link check over a build directory, with objects planted into layers ("engine:/path/x.o").
TestSupport::RunResult CheckLink(const std::string& build, const std::vector<std::string>& planted = {})
{
    std::string command = "'" + CHECK + "' '" + build + "'";
    for (const std::string& p : planted)
        command += " '" + p + "'";
    return TestSupport::RunCommand(command);
}

// A build tree of four tiny layers that use each other the allowed way: each calls the one below, the engine
// calls through a hook it owns, and the world installs itself into that hook, as the game's registration files do.
struct FixtureBuild
{
    FixtureBuild() : mDir(TestSupport::MakeTempDir())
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
        for (const auto& [layer, source] : layers) {
            const std::string name = char(std::toupper(layer[0])) + layer.substr(1);
            if (Compile(mDir, name, source))
                TestSupport::RunCommand("ar qc '" + mDir + "/libbrannoc_" + layer + ".a' '" + mDir + "/" + name +
                                        ".o'");
        }
    }
    ~FixtureBuild() { std::filesystem::remove_all(mDir); }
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
    EXPECT_EQ(CheckLink(build.mDir).status, 0) << CheckLink(build.mDir).output;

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
    for (const PlantedCase& c : cases) {
        std::vector<std::string> planted;
        for (size_t i = 0; i < c.plants.size(); ++i) {
            const std::string name = "Plant" + std::to_string(i);
            Compile(build.mDir, name, c.plants[i].second);
            planted.push_back(std::string(c.plants[i].first) + ":" + build.mDir + "/" + name + ".o");
        }
        const TestSupport::RunResult result = CheckLink(build.mDir, planted);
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
