#include "TestSupport.h"
#include "UnknownCommands.h"

#include "Platform/KeyCodes.h"

#include "Commands/CCommands.h"
#include "Commands/UnrecognizedCommands.h"
#include "CWorldHost.h"
#include "Console/CConsole.h"
#include "GUI/CMenuScreens.h"
#include "GameServices.h"
#include "GUI/CWindow.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "Logic/CLogic.h"
#include "Platform/GraphicsDriver.h"
#include "Utils/Services.h"

#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {
// The tests make the console on first use, without the root that builds it and installs it as the engine's output:
// the engine's lines go to the console once a test has made one, and to the error stream before, as in the game
// before its console stands.
class CConsoleOnceMade final : public IConsoleOutput
{
public:
    explicit CConsoleOnceMade(IConsoleOutput& before) : mBefore(before) {}
    void Print(const std::wstring& text) override { Now().Print(text); }
    void Show(const std::wstring& text) override { Now().Show(text); }
    bool GetVisible() const override { return CConsole::msSingleton ? CConsole::msSingleton->GetVisible() : false; }

private:
    IConsoleOutput& Now() const
    {
        return CConsole::msSingleton ? static_cast<IConsoleOutput&>(*CConsole::msSingleton) : mBefore;
    }
    IConsoleOutput& mBefore;
};

// The refusals the running test expects: while UnknownCommandsExpected objects are held, and those counted while
// earlier ones were.
int unknownCommandsExpected = 0;
unsigned long refusalsExpectedFrom = 0;
unsigned long refusalsExpected = 0;

// Fails a test whose console lines ran an unknown command it did not expect, when it ends (before its result is
// printed: the end of a test is told to the listeners in the reverse order of their joining).
class CUnknownCommandCheck final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        mAtStart = UnrecognizedCommandCount();
        refusalsExpected = 0;
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        unsigned long expected = refusalsExpected;
        if (unknownCommandsExpected > 0)
            expected += UnrecognizedCommandCount() - refusalsExpectedFrom;
        const unsigned long refused = UnrecognizedCommandCount() - mAtStart;
        if (refused > expected)
            ADD_FAILURE() << refused - expected << " console line(s) ran an unknown command, the last "
                          << testing::PrintToString(LastUnrecognizedCommand());
    }

private:
    unsigned long mAtStart = 0;
};

// Set before any test runs, and inherited by the game when a test runs it: a private user directory, OpenAL's
// silent driver and a fixed answer to the full-screen question.
const bool environmentSet = [] {
    // One user directory per test process: tests run in parallel and must not share saves or settings.
    setenv("XDG_DATA_HOME", (std::string(BRANNOC_TEST_HOME) + "/" + std::to_string(getpid())).c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("BRANNOC_FULLSCREEN_ANSWER", "no", 1);
    Platform::KeepGraphicsDriverLoaded();
    // A service asked for after the game's services were built, yet never built, fails the test that asked.
    Services::ThrowOnMissing(true);
    // What the engine asks of the game, installed before any test makes a piece of it, as the game's start does.
    GameServices::InstallInterfaces(&CCommands::MakeInterpreter);
    static CConsoleOnceMade console(IConsoleOutput::Get());
    IConsoleOutput::Install(&console);
    testing::UnitTest::GetInstance()->listeners().Append(new CUnknownCommandCheck);
    // Run by tools/headless-ctest, each test is given a virtual X server of its own ("id:x91,slots:1" is ":91"):
    // on a shared one another game's window may cover this one's as it is made, and it would wait to be seen.
    if (const char* given = getenv("CTEST_RESOURCE_GROUP_0_DISPLAY")) {
        const std::string group = given;
        const std::string prefix = "id:x";
        const std::size_t end = group.find(',');
        const std::string number =
            group.compare(0, prefix.size(), prefix) == 0
                ? group.substr(prefix.size(), end == std::string::npos ? end : end - prefix.size())
                : std::string();
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    return true;
}();
} // namespace

UnknownCommandsExpected::UnknownCommandsExpected()
{
    if (unknownCommandsExpected++ == 0)
        refusalsExpectedFrom = UnrecognizedCommandCount();
}

UnknownCommandsExpected::~UnknownCommandsExpected()
{
    if (--unknownCommandsExpected == 0)
        refusalsExpected += UnrecognizedCommandCount() - refusalsExpectedFrom;
}

bool UnknownCommandsExpected::Now()
{
    return unknownCommandsExpected > 0;
}

void CheckNoUnknownCommand(const std::string& output, const std::string& what)
{
    const size_t at = output.find("Unrecognized command: ");
    if (at != std::string::npos && !UnknownCommandsExpected::Now())
        ADD_FAILURE() << "a console line ran an unknown command: \"" << output.substr(at, output.find('\n', at) - at)
                      << "\"\nin the output of " << what;
}

static std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

RunResult RunBrannoc(const std::vector<std::string>& args, const std::string& stdinText, const std::string& workDir)
{
    const std::string dir = MakeTempDir();
    const std::string in = dir + "/stdin";
    WriteFile(in, stdinText);
    std::string cmd = "cd " + Quote(workDir) + " && " + Quote(BRANNOC_EXE);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += Quote(a);
    }
    cmd += " <" + Quote(in);
    RunResult result = RunCommand(cmd);
    boost::filesystem::remove_all(dir);
    return result;
}

RunResult RunCommand(const std::string& command)
{
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    CheckNoUnknownCommand(result.output, command);
    return result;
}

GameDir::GameDir() : mPath(MakeTempDir())
{
    namespace fs = boost::filesystem;
    fs::create_directories(mPath + "/data/console");
    for (fs::directory_iterator it(BRANNOC_SOURCE_DIR "/data"), end; it != end; ++it)
        if (it->path().filename() != "console")
            fs::create_symlink(it->path(), mPath + "/data/" + it->path().filename().string());
}

GameDir::~GameDir()
{
    boost::system::error_code ec;
    boost::filesystem::remove_all(mPath, ec);
}

void BuildServices(const std::vector<std::string>& names)
{
    Cleaner();
    const std::vector<GameServices::SService>& services = GameServices::List();
    for (const std::string& name : names)
        EXPECT_TRUE(std::any_of(services.begin(), services.end(),
                                [&name](const GameServices::SService& service) { return name == service.mName; }))
            << name << " is not a service of the composition root";
    for (const GameServices::SService& service : services)
        if (std::find(names.begin(), names.end(), service.mName) != names.end())
            service.mMake();
}

void HostWorld()
{
    CLogic* logic = CLogic::GetSingleton();
    static CWorldHost host(*logic, *CGame::GetSingleton());
    World::IGameHost::Install(&host);
    IEffectConsole::Install(CCommands::GetSingleton());
    logic->Attach({.mConsole = CConsole::GetSingleton()});
}

IGameFlow& HeadlessGameFlow()
{
    class CFlow final : public IGameFlow
    {
    public:
        bool IsInputHeld() const override { return CLogic::msSingleton && CLogic::msSingleton->IsInputHeld(); }
        bool ShowLoading(bool show, bool instant) override
        {
            return CLogic::GetSingleton()->ShowLoading(show, instant);
        }
        void ShowLoadProgress() override { CLogic::GetSingleton()->ShowLoadProgress(); }
        bool IsInPauseMenu() const override { return CLogic::GetSingleton()->GetState() == L"pause-menu"; }
        void SaveGame(const std::string& path) override { CLogic::GetSingleton()->SaveAfterLoading(path); }
    };
    static CFlow flow;
    return flow;
}

void KeepGraphicsContext()
{
    static sf::Context* context = new sf::Context;
    (void)context;
}

std::string MakeTempDir()
{
    auto path =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("brannoc-test-%%%%-%%%%-%%%%");
    boost::filesystem::create_directories(path);
    return path.string();
}

void WriteFile(const std::string& path, const std::string& text)
{
    boost::filesystem::path p(path);
    if (p.has_parent_path())
        boost::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string WithoutFirstStartBestiary(const std::string& output)
{
    return std::regex_replace(output, std::regex(R"(File not found\. \([^)\n]*/bestiary\.save\))"), "");
}

int EndedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    EXPECT_GT(child, 0);
    if (child > 0) {
        EXPECT_EQ(waitpid(child, nullptr, 0), child);
    }
    return static_cast<int>(child);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteNewGameWithoutCutscene(const std::string& dir)
{
    WriteFile(dir + "/data/console/new-game.console", "exec pre-new-game\n"
                                                      "new-player 0\n"
                                                      "load-map meadow-a.xml entry now\n"
                                                      "exec post-new-game\n");
    for (const char* script : {"pre-new-game", "post-new-game"})
        WriteFile(dir + "/data/console/" + script + ".console",
                  ReadFile(BRANNOC_SOURCE_DIR "/data/console/" + std::string(script) + ".console"));
}

std::wstring RunLine(const std::wstring& line)
{
    CConsole::GetSingleton()->CleanScreen();
    CCommands::GetSingleton()->ParseCommand(line);
    std::wstring out;
    for (const std::wstring& printed : CConsole::GetSingleton()->GetOutputLines())
        out += (out.empty() ? L"" : L"|") + printed;
    return out;
}

bool LoadingScreenUp()
{
    const GUI::CWindow* screen = CLogic::GetSingleton()->GetMenuScreens()->GetScreenWindow(L"loading");
    return screen && screen->GetVisible();
}

void SkipOpening()
{
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::msSingleton;
    if (cutscene && cutscene->IsPlaying())
        cutscene->StopCutscene();
}

unsigned UsKeyboardText(int code, bool shift)
{
    struct SKey
    {
        int mCode;
        char mPlain, mShifted;
    };
    static const SKey keys[] = {
        {KeyCodes::SPACE, ' ', ' '},    {KeyCodes::DASH, '-', '_'},       {KeyCodes::EQUAL, '=', '+'},
        {KeyCodes::LBRACKET, '[', '{'}, {KeyCodes::RBRACKET, ']', '}'},   {KeyCodes::SEMICOLON, ';', ':'},
        {KeyCodes::QUOTE, '\'', '"'},   {KeyCodes::COMMA, ',', '<'},      {KeyCodes::PERIOD, '.', '>'},
        {KeyCodes::SLASH, '/', '?'},    {KeyCodes::BACKSLASH, '\\', '|'}, {KeyCodes::TILDE, '`', '~'},
        {KeyCodes::ADD, '+', '+'},      {KeyCodes::SUBTRACT, '-', '-'},   {KeyCodes::MULTIPLY, '*', '*'},
        {KeyCodes::DIVIDE, '/', '/'},
    };
    if (code >= 'a' && code <= 'z')
        return static_cast<unsigned>(shift ? code - 32 : code);
    if (code >= '0' && code <= '9')
        return static_cast<unsigned>(shift ? ")!@#$%^&*("[code - '0'] : code);
    for (const SKey& key : keys)
        if (key.mCode == code)
            return static_cast<unsigned char>(shift ? key.mShifted : key.mPlain);
    return 0;
}

} // namespace TestSupport
