// Monsters lulled where a game starts wake and fight, whatever their scheme: every kind of monster our maps place
// (directly or through their lairs) is lulled at a new game's start on the first map, a player at 1 hit point then
// stands beside it, and it kills him. Without a window: the game's own new-game script, the world stepped by hand.

#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/MapWorld.h"
#include "Logic/Stats/CStats.h"
#include "Map/CMapManager.h"
#include "Map/PhysicalCategory.h"
#include "TestSupport.h"
#include "Utils/Maths.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cmath>
#include <regex>
#include <set>
#include <string>

namespace {

// Where the kinds are placed on the first map: on its open road, nine tiles from the entry, so that lulling leaves
// them a notice radius of a few tiles.
const Vector2<float> LULLED_AT(11.5f, 6.f);
// Ten minutes of steps. A chaser or a caster beside a player kills him within a second; a slime, which only
// wanders, strikes when its way brings it back to him facing him, after a minute or two.
constexpr int KILL_STEP_CAP = 24000;

// Every enemy template the maps of data/maps place, or that their lairs spawn.
std::set<std::string> CampaignMonsterKinds()
{
    const std::regex placed("file=\"(data/physicals/(monsters|lairs)/[^\"]+\\.xml)\"");
    const std::regex spawned("<monster filename=\"([^\"]+)\"");
    std::set<std::string> kinds;
    for (const auto& entry : boost::filesystem::directory_iterator(std::string(BRANNOC_SOURCE_DIR) + "/data/maps")) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string text = TestSupport::ReadFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), placed), end; it != end; ++it) {
            if ((*it)[2] == "monsters") {
                kinds.insert((*it)[1]);
                continue;
            }
            const std::string lair = TestSupport::ReadFile(std::string(BRANNOC_SOURCE_DIR) + "/" + (*it)[1].str());
            for (std::sregex_iterator m(lair.begin(), lair.end(), spawned); m != end; ++m)
                kinds.insert((*m)[1]);
        }
    }
    return kinds;
}

class LulledMonstersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = TestSupport::HeadlessGame();
        CConsole::GetSingleton();
        RegisterLogicCommands();
        mLogic = CLogic::GetSingleton();
        TestSupport::HostWorld();
        mPhysicals = CPhysicalManager::GetSingleton();
    }

    // The first map as a new game leaves it, with no monster or lair but the one spawned: the kind alone fights.
    CEnemy* NewGameWith(const std::string& kind)
    {
        TestSupport::RunLine(L"start-new-game");
        EXPECT_EQ(mLogic->GetState(), L"playing");
        for (CPhysical* physical : mPhysicals->GetPhysicals())
            if (physical->GetCategory() & (PHYSICAL_MONSTER | PHYSICAL_LAIR))
                physical->MarkForDelete();
        mGame->StepAllListeners();
        TestSupport::RunLine(L"spawn-physical-rot " + StringUtils::WidenBytes(kind) + L" lulled " +
                             std::to_wstring(LULLED_AT.x) + L" " + std::to_wstring(LULLED_AT.y) + L" 180");
        return dynamic_cast<CEnemy*>(mPhysicals->GetPhysicalById(L"lulled"));
    }

    CGame* mGame = nullptr;
    CLogic* mLogic = nullptr;
    CPhysicalManager* mPhysicals = nullptr;
};

TEST_F(LulledMonstersTest, EveryKindLulledAtANewGameWakesBesideAPlayerAndKillsHim)
{
    const std::set<std::string> kinds = CampaignMonsterKinds();
    // The kinds whose schemes once left them asleep for good are among them.
    ASSERT_TRUE(kinds.count("data/physicals/monsters/slime.xml")) << kinds.size();
    ASSERT_TRUE(kinds.count("data/physicals/monsters/goblin.xml"));
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        CEnemy* monster = NewGameWith(kind);
        ASSERT_NE(monster, nullptr);
        ASSERT_NE(monster->GetAI(), nullptr);
        // As a new game or a load lulls the monsters about the entry.
        World::LullMonstersNear("entry");
        const CActorAIData& ai = monster->GetAI()->mData;
        ASSERT_TRUE(ai.IsAsleep());
        CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
        ASSERT_NE(player, nullptr);
        // Beside it, in front of it, well within the notice radius lulling left it.
        const float apart = monster->GetCircleRadius() + player->GetCircleRadius() + 0.2f;
        ASSERT_LT(apart, ai.mNoticeRadius);
        const Vector2<float> facing = RotationToVector(float(monster->GetRotation()));
        player->SetPosition(monster->GetPosition() + facing * apart, true);
        player->GetStats()->SetHP(1.f);
        int steps = 0;
        while (!player->IsDead() && steps < KILL_STEP_CAP) {
            mGame->StepAllListeners();
            ++steps;
        }
        EXPECT_TRUE(player->IsDead()) << "still alive after " << steps << " steps, the monster "
                                      << (ai.mAwake ? "awake" : "asleep");
    }
}

} // namespace
