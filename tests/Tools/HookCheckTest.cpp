#include "TestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string HOOK_CHECK = std::string(BRANNOC_SOURCE_DIR) + "/tools/check-hooks";

TestSupport::RunResult CheckHooks(const std::string& src)
{
    return TestSupport::RunCommand("'" + HOOK_CHECK + "' '" + src + "' 2>&1");
}

// One planted file: where it lies, what it holds and whether the check lets it pass.
struct PlantedHookFile
{
    const char* file;
    const char* text;
    bool passes;
};

// The ways a lower layer could be handed a piece of a higher one, and the ways that are not hooks at all.
const std::vector<PlantedHookFile> HOOK_CASES = {
    // Static function pointers, std::function and delegates, however they are spelled.
    {"GUI/A.h", "class CScreen {\npublic:\n    static inline void (*msBack)() = nullptr;\n};\n", false},
    {"Logic/A.h", "#include <functional>\nstruct SHooks {\n    static std::function<void()> msKilled;\n};\n", false},
    {"Logic/A.cpp", "namespace {\nusing Runner = void (*)(int);\nRunner gRunner = nullptr;\n}\n", false},
    {"Utils/A.cpp", "namespace Load {\ninline void (*msKeepAlive)() = nullptr;\n}\n", false},
    {"Input/A.cpp", "void Set() {\n    static CDelegate<void()> later;\n}\n", false},
    // A struct of hooks kept as a static, or returned from a function's static.
    {"Rendering/A.h", "class CView {\n    struct SWorld { bool (*mBounds)(int&); };\n    static SWorld msWorld;\n};\n",
     false},
    {"Logic/B.h",
     "struct SFlow { std::function<void()> mShow; };\ninline SFlow& Flow() {\n"
     "    static SFlow hooks;\n    return hooks;\n}\n",
     false},
    // Installing an interface belongs to the composition root.
    {"Logic/C.cpp", "void Start() {\n    IScreenWorld::Install(&gWorld);\n}\n", false},
    {"GameServices.cpp", "void Build() {\n    IScreenWorld::Install(&gWorld);\n}\n", true},
    {"GameServices.cpp", "namespace {\nvoid (*gMake)() = nullptr;\n}\n", true},
    // An interface's own installer and its pointer to what was installed.
    {"GUI/B.cpp", "void IScreenWorld::Install(IScreenWorld* world) {\n    msInstalled = world;\n}\n", true},
    {"GUI/B.h", "class IScreenWorld {\n    static inline IScreenWorld* msInstalled = nullptr;\n};\n", true},
    // An object's own callbacks, constant tables of functions, functions and locals are not hooks.
    {"GUI/C.h", "class CButton {\n    CDelegate<void()> mClicked;\n    void (*mOnDraw)() = nullptr;\n};\n", true},
    {"Logic/D.cpp",
     "namespace {\nconst struct { void (*act)(); } ACTIONS[] = {{nullptr}};\n"
     "constexpr void (*FIRST)() = nullptr;\n}\n",
     true},
    {"Logic/E.cpp", "void Run() {\n    void (*pick)() = nullptr;\n    std::function<void()> then;\n}\n", true},
    {"Utils/B.h", "void SetSource(std::wstring (*source)(const std::string&));\nint (*Lookup(int))(int);\n", true},
    {"Utils/C.h", "// static void (*msCommented)() = nullptr;\nconst char* TEXT = \"static void (*msText)()\";\n",
     true},
};

// Every faulty case is reported by its file and the line the hook stands on; the others are not named.
TEST(HookCheckTest, HooksOutsideTheRootAreReportedWhereTheyStand)
{
    const std::string dir = TestSupport::MakeTempDir();
    std::vector<std::string> files;
    int number = 0;
    for (const PlantedHookFile& c : HOOK_CASES) {
        std::string name = c.file;
        // The root keeps its name; the other files are numbered so that each case has a file of its own.
        if (name != "GameServices.cpp") {
            const size_t dot = name.rfind('.');
            name = name.substr(0, dot) + std::to_string(number++) + name.substr(dot);
        } else if (std::filesystem::exists(dir + "/src/" + name)) {
            TestSupport::WriteFile(dir + "/src/" + name,
                                   TestSupport::ReadFile(dir + "/src/" + name) + std::string("\n") + c.text);
            files.push_back(name);
            continue;
        }
        files.push_back(name);
        TestSupport::WriteFile(dir + "/src/" + name, c.text);
    }
    const TestSupport::RunResult result = CheckHooks(dir + "/src");
    EXPECT_EQ(result.status, 1) << result.output;
    for (size_t i = 0; i < HOOK_CASES.size(); ++i) {
        const bool reported = result.output.find("src/" + files[i] + ":") != std::string::npos;
        EXPECT_EQ(reported, !HOOK_CASES[i].passes) << files[i] << ":\n" << HOOK_CASES[i].text << "\n" << result.output;
    }
    // The hook is named by the line it is declared on.
    EXPECT_NE(result.output.find("src/" + files[0] + ":3:"), std::string::npos) << result.output;
    std::filesystem::remove_all(dir);
}

// The game's own tree: every hook is an interface the composition root installs.
TEST(HookCheckTest, TheGameIsWiredByItsRootAlone)
{
    const TestSupport::RunResult result = CheckHooks(std::string(BRANNOC_SOURCE_DIR) + "/src");
    EXPECT_EQ(result.status, 0) << result.output;
}

} // namespace
