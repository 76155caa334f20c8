// A seeded game follows its script the same way every time: the real game, started in a process of its own,
// seeded, on a small walled meadow with a crowd of the game's monsters round two immortal players who strike now
// and then, writes a log of every console line and of where each actor stands, how fast it goes and its health;
// a second process doing the same must write the same log, to the last bit. What would break it is anything of
// the run that hangs on more than the seed and the script: the heap's addresses (an order of pointers), the
// clock, or uninitialised memory.
//
// The run itself is SeededRunChild.WritesTheLog, which does its work only when the test starts it.

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CWorld.h"
#include "Map/CMapManager.h"
#include "FightMap.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const LOG_VARIABLE = "BRANNOC_SEEDED_RUN_LOG";
constexpr int SIDE = 24;
constexpr int MONSTERS = 32;
// Twenty seconds of 25 ms steps, through the game's own loop.
constexpr int STEPS = 800;
constexpr int SEED = 2024;

// A meadow walled round with a few walls inside, the players' entry in the middle and the monsters round it.
std::string WriteMap(const std::string& dir)
{
    std::uniform_real_distribution<float> anywhere(1.f, SIDE - 1.f);
    return FightMap::Write(dir, "meadow.xml", 7, SIDE, 3, MONSTERS, 2.f, [&](std::mt19937& random) {
        const float x = anywhere(random), y = anywhere(random);
        return std::make_pair(x, y);
    });
}

// Floats written so that they read back to the same bits.
std::string Exact(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

std::string SelfPath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The log of one run, written by a process of its own.
std::string RunInChild(const std::string& log)
{
    std::remove(log.c_str());
    const std::string command = std::string(LOG_VARIABLE) + "='" + log + "' '" + SelfPath() +
                                "' --gtest_filter=SeededRunChild.WritesTheLog >/dev/null 2>&1";
    EXPECT_EQ(system(command.c_str()), 0) << command;
    return TestSupport::ReadFile(log);
}

class SeededRunChild : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        // Skipped before the game starts: it runs only as a process of SeededRun.TwoRunsWriteTheSameLog.
        if (!std::getenv(LOG_VARIABLE))
            GTEST_SKIP() << "runs as a process of SeededRun.TwoRunsWriteTheSameLog";
        RealLoopTest::SetUp();
    }
};

TEST_F(SeededRunChild, WritesTheLog)
{
    const std::string log = std::getenv(LOG_VARIABLE);
    const std::string map = WriteMap(TestSupport::MakeTempDir());
    CCommands* commands = CCommands::GetSingleton();
    CWorld::Get().Random().Seed(SEED);
    commands->ParseCommand(L"start-new-game startup-no-map");
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->SetMap(map, true, "entry"));
    FightMap::WakeAll();
    commands->ParseCommand(L"new-player 1");
    commands->ParseCommand(L"god-mode on");
    CPlayerManager* players = CPlayerManager::GetSingleton();
    CPlayer* first = players->GetPlayerByNumber(0);
    CPlayer* second = players->GetPlayerByNumber(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    CConsole* console = CConsole::GetSingleton();
    console->CleanScreen();
    std::ostringstream out;
    for (int step = 0; step < STEPS; ++step) {
        if (step % 30 == 0) {
            first->SetRotation(step * 7 % 360);
            second->SetRotation((step * 11 + 180) % 360);
            commands->ParseCommand(L"do-default-attack " + first->GetUniqueId());
            commands->ParseCommand(L"do-default-attack " + second->GetUniqueId());
        }
        // One logic step a pass, whatever the clock says.
        mGame->MainLoopStep(CGame::STEP);
        for (const std::wstring& line : console->GetOutputLines())
            out << step << ' ' << Narrow(line) << '\n';
        console->CleanScreen();
        if (step % 40 == 0 || step == STEPS - 1)
            for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
                if (auto* actor = dynamic_cast<CActor*>(physical))
                    out << step << ' ' << Narrow(actor->GetUniqueId()) << ' ' << Exact(actor->GetPosition().x) << ' '
                        << Exact(actor->GetPosition().y) << ' ' << Exact(actor->GetVelocity().x) << ' '
                        << Exact(actor->GetVelocity().y) << " hp " << Exact(actor->mStats.mHP)
                        << (actor->IsKilled() ? " killed" : "") << '\n';
    }
    TestSupport::WriteFile(log, out.str());
}

TEST(SeededRun, TwoRunsWriteTheSameLog)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string first = RunInChild(dir + "/first.log");
    const std::string second = RunInChild(dir + "/second.log");
    // The run is a fight: monsters came at the players and some of them died.
    ASSERT_NE(first.find(" killed"), std::string::npos) << first.substr(0, 2000);
    if (first == second)
        return;
    std::istringstream a(first), b(second);
    std::string lineA, lineB;
    for (int line = 1; std::getline(a, lineA); ++line) {
        ASSERT_TRUE(std::getline(b, lineB)) << "the second log ends before line " << line;
        ASSERT_EQ(lineA, lineB) << "line " << line;
    }
    FAIL() << "the second log goes on past the first";
}

} // namespace
