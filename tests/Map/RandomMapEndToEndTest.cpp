// A random map played in the real game in this process under Xvfb, through the main loop: a new game, then
// "generate-random-map" of a meadow with one lair and "load-map" of the result; the player stands at "entry",
// walks with the forward key along paths the grid's path search finds towards the lair, meets a slime the lair
// sent out and strikes it down with the flaming hands. Every wait is on the game's state with a generous limit;
// frames are kept as "brannoc-randommap-*.png" for a look by eye.

#include "Commands/CCommands.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "Map/CRegionDescriptor.h"
#include "Map/SearchTools/CPath.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/Maths.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cmath>
#include <memory>

namespace {

float Distance(Vector2<float> a, Vector2<float> b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class RandomMapEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "randommap-";
        RealLoopTest::SetUp();
        mDir = TestSupport::MakeTempDir();
        Map::CRandomMapGenerator::Get()->SetTilesDirectory(BRANNOC_TEST_HOME "/generated_tiles");
    }
    void TearDown() override
    {
        boost::filesystem::remove_all(mDir);
        RealLoopTest::TearDown();
    }

    static int ForwardKey()
    {
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
        if (!keys)
            return -1;
        auto bound = keys->mBinds.find("MoveUp");
        return bound == keys->mBinds.end() ? -1 : bound->second;
    }

    // The nearest monster in the field, or null.
    static CActor* NearestMonster(Vector2<float> to)
    {
        CActor* best = nullptr;
        for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals()) {
            auto* actor = dynamic_cast<CActor*>(p);
            if (!actor || !(p->GetCategory() & PHYSICAL_MONSTER) || actor->IsDead())
                continue;
            if (!best || Distance(p->GetPosition(), to) < Distance(best->GetPosition(), to))
                best = actor;
        }
        return best;
    }

    // The player's own controller keeps the facing, so the turn goes through it, as a turning key's would.
    static void Face(CPlayer* player, Vector2<float> target)
    {
        CPlayerController* controller = player->GetController();
        const float wanted = float(RotationFromVector(target - player->GetPosition()));
        controller->TurnBy(wanted - controller->GetTrueRot());
    }

    std::string mDir;
};

TEST_F(RandomMapEndToEnd, ThePlayerWalksFromTheEntryToALairAndKillsWhatComesOut)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    CCommands::GetSingleton()->ParseCommand(L"god-mode on");
    CCommands::GetSingleton()->ParseCommand(L"set-ability player0 data/player/flaming-hands.xml aa");

    // Level 1, no loose monsters, one lair that may send out three, no items.
    std::srand(8);
    const std::string file = mDir + "/generated.xml";
    const std::wstring wide = StringUtils::WidenBytes(file);
    ASSERT_EQ(TestSupport::RunLine(L"generate-random-map " + wide + L" meadow 40 40 55 1 0 1 0 3 0"),
              L"Generating map " + wide + L": OK!|Map written to " + wide);
    EXPECT_EQ(TestSupport::RunLine(L"load-map " + wide + L" entry now"), L"");
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] { return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename() == file; }));
    player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    const Map::CRegionDescriptor* entry = maps->GetCurrentMap()->GetRegionDescriptorByName("entry");
    ASSERT_NE(entry, nullptr);
    EXPECT_LT(Distance(player->GetPosition(), entry->mPosition), 1.f);
    const Vector2<float> start = player->GetPosition();
    // The view is the script's to set; it follows the player for the shots.
    TestSupport::RunLine(L"trail-players");
    Shot("entry");

    CPhysical* lair = nullptr;
    for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (p->GetCategory() & PHYSICAL_LAIR)
            lair = p;
    ASSERT_NE(lair, nullptr);
    const Vector2<float> lairAt = lair->GetPosition();

    // Walk: each few steps a new path from where the player stands; the player faces a cell a little ahead on it
    // and holds the forward key, until a monster is near or the lair is reached.
    const int forward = ForwardKey();
    ASSERT_GE(forward, 0);
    CCollisionMap* grid = maps->GetCollisionMap();
    Memory::CSafePtr<CActor> monster;
    bool walking = false;
    for (int leg = 0; leg < 400; ++leg) {
        CActor* near = NearestMonster(player->GetPosition());
        if (near && Distance(near->GetPosition(), player->GetPosition()) < 2.5f) {
            monster = near;
            break;
        }
        if (Distance(player->GetPosition(), lairAt) < 2.f) {
            if (walking)
                Send(Platform::Event::KeyReleased, forward);
            walking = false;
            Steps(10);
            continue;
        }
        CPath* found = nullptr;
        grid->FindPath(player->GetPosition(), lairAt, Vector2<float>(1.f, 1.f), &found);
        std::unique_ptr<CPath> path(found);
        ASSERT_NE(path, nullptr) << "no way from " << player->GetPosition().x << "," << player->GetPosition().y;
        const std::vector<Vector2<int>>& cells = path->GetCells();
        const Vector2<int> ahead = cells[std::min<size_t>(cells.size() - 1, 6)];
        const Vector2<float> target = grid->GetCoordsByCell(ahead) + grid->GetCellSize() * 0.5f;
        Face(player, target);
        if (!walking)
            Send(Platform::Event::KeyPressed, forward);
        walking = true;
        Steps(4);
    }
    if (walking)
        Send(Platform::Event::KeyReleased, forward);
    EXPECT_GT(Distance(player->GetPosition(), start), 2.f) << "the player walked from the entry";
    ASSERT_TRUE(monster) << "no monster met; the player stands at " << player->GetPosition().x << ","
                         << player->GetPosition().y << ", the lair at " << lairAt.x << "," << lairAt.y;
    Shot("met");

    for (int cast = 0; cast < 60 && monster && !monster->IsDead(); ++cast) {
        player->mStats.mMana = player->mStats.GetCurrAspects()[Aspects::maxmana];
        Face(player, monster->GetPosition());
        Enter({0, 0});
        Steps(20);
    }
    EXPECT_TRUE(!monster || monster->IsDead());
    Shot("killed");
}

} // namespace
