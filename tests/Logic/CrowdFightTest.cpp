// A seeded fight of a crowd in the real game in this process under Xvfb: 200 monsters from the game's templates
// against two immortal players who strike all round them, 60 seconds of logic steps. The outcome (who was
// killed, where every actor stands every six seconds and at the end, how fast they go, their health, the players'
// experience and every line the console printed) must be the one recorded in the fixture, to the last bit: the
// collision pass and the AI may be made faster, never different.
//
// Set BRANNOC_RECORD_CROWD_FIGHT to a file name to write the outcome there instead of comparing it.
//
// The outcome hangs on nothing but the seed: the menu's music, which goes on playing through the fight by the
// wall clock and reshuffles its songs when it has played them through, draws from a generator of its own, not
// from the world's (it once did, and a fight run slowly enough came out differently).

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Logic/CEnemy.h"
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

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SIDE = 48;
constexpr int CENTRE = SIDE / 2;
constexpr int MONSTERS = 200;
// Sixty seconds of 25 ms steps.
constexpr int STEPS = 2400;
const char* const FIXTURE = BRANNOC_FIXTURES "/Logic/crowd-fight.txt";

// A meadow walled round, with a few walls inside away from the middle, the players' entry in the middle and
// three in four monsters within eight tiles of it.
std::string WriteMap(const std::string& dir)
{
    std::uniform_real_distribution<float> nearby(-8.f, 8.f), anywhere(1.f, SIDE - 1.f), share(0.f, 1.f);
    return FightMap::Write(dir, "crowd.xml", 5, SIDE, 4, MONSTERS, 1.5f, [&](std::mt19937& random) {
        const bool close = share(random) < 0.75f;
        const float x = close ? CENTRE + nearby(random) : anywhere(random);
        const float y = close ? CENTRE + nearby(random) : anywhere(random);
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

std::string Describe(CPhysical* physical)
{
    std::ostringstream out;
    out << Exact(physical->GetPosition().x) << ' ' << Exact(physical->GetPosition().y) << ' '
        << Exact(physical->GetVelocity().x) << ' ' << Exact(physical->GetVelocity().y);
    if (auto* actor = dynamic_cast<CActor*>(physical))
        out << " hp " << Exact(actor->mStats.mHP) << (actor->IsKilled() ? " killed" : "");
    return out.str();
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

using CrowdFightTest = TestSupport::RealLoopTest;

TEST_F(CrowdFightTest, ASeededFightOfTwoHundredMonstersEndsAsRecorded)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string map = WriteMap(dir);
    CCommands* commands = CCommands::GetSingleton();
    CWorld::Get().Random().Seed(2024);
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

    std::vector<std::wstring> monsters;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (dynamic_cast<CEnemy*>(physical))
            monsters.push_back(physical->GetUniqueId());
    ASSERT_EQ(monsters.size(), size_t(MONSTERS));

    CConsole::GetSingleton()->CleanScreen();
    std::vector<std::string> log;
    CGame* game = CGame::GetSingleton();
    for (int step = 0; step < STEPS; ++step) {
        // The players turn round and strike now and then.
        if (step % 30 == 0) {
            first->SetRotation(step * 7 % 360);
            second->SetRotation((step * 11 + 180) % 360);
            commands->ParseCommand(L"do-default-attack " + first->GetUniqueId());
            commands->ParseCommand(L"do-default-attack " + second->GetUniqueId());
        }
        // A logic step as the main loop runs it, unpaused.
        game->StepAllListeners();
        for (const std::wstring& line : CConsole::GetSingleton()->GetOutputLines())
            log.push_back(std::to_string(step) + " " + Narrow(line));
        CConsole::GetSingleton()->CleanScreen();
        // Where everyone stands every six seconds.
        if (step % 240 == 0)
            for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
                if (dynamic_cast<CActor*>(physical))
                    log.push_back(std::to_string(step) + " " + Narrow(physical->GetUniqueId()) + " " +
                                  Describe(physical));
    }

    std::ostringstream outcome;
    int killed = 0;
    for (const std::wstring& id : monsters) {
        CPhysical* monster = CPhysicalManager::GetSingleton()->GetPhysicalById(id);
        auto* actor = dynamic_cast<CActor*>(monster);
        killed += !actor || actor->IsKilled() ? 1 : 0;
        outcome << Narrow(id) << ' ' << (monster ? Describe(monster) : "gone") << '\n';
    }
    for (CPlayer* player : {first, second})
        outcome << "player " << Describe(player) << " xp " << Exact(player->GetXP()) << '\n';
    outcome << "killed " << killed << '\n';
    for (const std::string& line : log)
        outcome << "log " << line << '\n';

    // The fight must be a fight: the players killed much of the crowd.
    EXPECT_GT(killed, 10);
    if (const char* record = std::getenv("BRANNOC_RECORD_CROWD_FIGHT")) {
        std::ofstream(record) << outcome.str();
        return;
    }
    const std::string expected = TestSupport::ReadFile(FIXTURE);
    ASSERT_FALSE(expected.empty()) << FIXTURE;
    std::istringstream want(expected), got(outcome.str());
    std::string wantLine, gotLine;
    int line = 0;
    while (std::getline(want, wantLine)) {
        ++line;
        ASSERT_TRUE(std::getline(got, gotLine)) << "the outcome ends before line " << line;
        ASSERT_EQ(gotLine, wantLine) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << "the outcome goes on past the fixture: " << gotLine;
}

} // namespace
