// Random maps played in the real game in this process under Xvfb, through the main loop: a new game, then
// "generate-random-map" and "load-map" of the result. In a meadow with one lair the player stands at "entry",
// walks with the forward key along paths the grid's path search finds towards the lair, meets a slime the lair
// sent out and strikes it down with the flaming hands. In a map of every part set the exit shows its marker and
// the player walks from the entry into it, which takes him to the next map. Every wait is on the game's state
// with a generous limit; frames are kept as "brannoc-randommap-*.png" for a look by eye.

#include "Commands/CCommands.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CWorld.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/CDoodahDescriptor.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "Map/CRegionDescriptor.h"
#include "Map/SearchTools/CPath.h"
#include "RealLoopTest.h"
#include "Rendering/CCamera.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Maths.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cmath>
#include <functional>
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

    // Walks player 0 with the forward key along paths towards the goal, a new path every few steps, until done()
    // holds or the legs run out; the key is let go at the end.
    void WalkTowards(Vector2<float> goal, const std::function<bool()>& done, int legs)
    {
        const int forward = ForwardKey();
        ASSERT_GE(forward, 0);
        bool walking = false;
        for (int leg = 0; leg < legs && !done(); ++leg) {
            CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
            CCollisionMap* grid = Map::CMapManager::GetSingleton()->GetCollisionMap();
            ASSERT_NE(player, nullptr);
            ASSERT_NE(grid, nullptr);
            CPath* found = nullptr;
            grid->FindPath(player->GetPosition(), goal, Vector2<float>(1.f, 1.f), &found);
            std::unique_ptr<CPath> path(found);
            Vector2<float> target = goal;
            if (path && !path->GetCells().empty()) {
                const std::vector<Vector2<int>>& cells = path->GetCells();
                // Near the goal a shorter look ahead keeps the way round a corner.
                const size_t look = Distance(player->GetPosition(), goal) < 4.f ? 2 : 6;
                const Vector2<int> ahead = cells[std::min(cells.size() - 1, look)];
                target = grid->GetCoordsByCell(ahead) + grid->GetCellSize() * 0.5f;
            }
            Face(player, target);
            if (!walking)
                Send(Platform::Event::KeyPressed, forward);
            walking = true;
            Steps(4);
        }
        if (walking)
            Send(Platform::Event::KeyReleased, forward);
    }

    std::string mDir;
};

TEST_F(RandomMapEndToEnd, ThePlayerWalksFromTheEntryToALairAndKillsWhatComesOut)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    EmptyFirstSlot();
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    CCommands::GetSingleton()->ParseCommand(L"god-mode on");
    CCommands::GetSingleton()->ParseCommand(L"set-ability player0 data/player/flaming-hands.xml aa");

    // Level 1, no loose monsters, one lair that may send out three, no items.
    CWorld::Get().Random().Seed(8);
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
    // and holds the forward key, until a monster is near or the lair is reached. He waits three tiles from the lair,
    // off its spawn point (1.3 tiles out, turned with the lair), which a player standing on it would block.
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
        if (Distance(player->GetPosition(), lairAt) < 3.f) {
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

TEST_F(RandomMapEndToEnd, TheExitOfEveryPartSetShowsItsMarkerAndTakesThePlayerOn)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    CCommands::GetSingleton()->ParseCommand(L"god-mode on");
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    const char* const sets[] = {"meadow", "forest", "cave"};
    for (const char* set : sets) {
        SCOPED_TRACE(set);
        // Level 1 with no monsters, lairs or items: only the entry and the exit are placed.
        CWorld::Get().Random().Seed(21);
        const std::string file = mDir + "/" + set + ".xml";
        const std::wstring wide = StringUtils::WidenBytes(file);
        ASSERT_EQ(TestSupport::RunLine(L"generate-random-map " + wide + L" " + StringUtils::WidenBytes(set) +
                                       L" 64 64 50 1 0 0 0"),
                  L"Generating map " + wide + L": OK!|Map written to " + wide);
        EXPECT_EQ(TestSupport::RunLine(L"load-map " + wide + L" entry now"), L"");
        ASSERT_TRUE(WaitFor([&] { return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename() == file; }));
        // A long load puts the loading screen up; it covers the map until it has slid away.
        ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
        Steps(40);
        const Map::CRegionDescriptor* exitRegion = maps->GetCurrentMap()->GetRegionDescriptorByName("exit");
        ASSERT_NE(exitRegion, nullptr);
        const Vector2<float> exitAt = exitRegion->mPosition;

        // The marker, a decoration of the map, lies on the exit and is drawn there: its swirl is blue, which no
        // ground of a set is.
        const Map::CDoodahDescriptor* marker = nullptr;
        for (const Map::CDoodahDescriptor* d : maps->GetCurrentMap()->mDoodahs)
            if (d->mAnimName == Map::CRandomMapGenerator::EXIT_MARKER_ANIMATION &&
                Distance(Vector2<float>(d->mX, d->mY), exitAt) < 0.01f)
                marker = d;
        ASSERT_NE(marker, nullptr) << "no marker at " << exitAt.x << "," << exitAt.y;
        CCamera* camera = CCamera::GetSingleton();
        camera->StopCamera();
        camera->GoTo(exitAt, 0.f);
        Steps(5);
        const sf::Image shot = Shot(std::string(set) + "-exit");
        const Rect<float> view = camera->GetViewRectInGame();
        ASSERT_LT(view.Left, exitAt.x);
        ASSERT_GT(view.Right, exitAt.x);
        const auto pixel = [&](float x, float y) {
            const float px = (x - view.Left) / (view.Right - view.Left) * static_cast<float>(shot.getSize().x);
            const float py = (y - view.Top) / (view.Bottom - view.Top) * static_cast<float>(shot.getSize().y);
            return shot.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
        };
        int blue = 0;
        for (float dy = -0.3f; dy <= 0.31f; dy += 0.1f)
            for (float dx = -0.3f; dx <= 0.31f; dx += 0.1f) {
                const sf::Color c = pixel(exitAt.x + dx, exitAt.y + dy);
                if (int(c.b) > int(c.r) + 40 && int(c.b) > int(c.g))
                    ++blue;
            }
        EXPECT_GT(blue, 20) << "the exit's middle is not drawn blue";
        // Three tiles away the ground shows: the marker is no larger than the exit's surroundings.
        const sf::Color ground = pixel(exitAt.x + 3.f, exitAt.y);
        EXPECT_LE(int(ground.b), int(ground.r) + 40);

        // The player is put a few cells short of the exit on the way from the entry, walks into it across the
        // marker and is taken to the next map.
        const Map::CRegionDescriptor* entry = maps->GetCurrentMap()->GetRegionDescriptorByName("entry");
        ASSERT_NE(entry, nullptr);
        CCollisionMap* grid = maps->GetCollisionMap();
        CPath* found = nullptr;
        grid->FindPath(exitAt, entry->mPosition, Vector2<float>(1.f, 1.f), &found);
        std::unique_ptr<CPath> back(found);
        ASSERT_TRUE(back && back->GetCells().size() > 4) << "no way from the exit to the entry";
        // The first cell from the eighth on that lies more than two tiles from the exit, however the way bends.
        const std::vector<Vector2<int>>& way = back->GetCells();
        Vector2<float> start = exitAt;
        for (size_t i = std::min<size_t>(way.size() - 1, 8); i < way.size() && !(Distance(start, exitAt) > 2.f); ++i)
            start = grid->GetCoordsByCell(way[i]) + grid->GetCellSize() * 0.5f;
        ASSERT_GT(Distance(start, exitAt), 2.f);
        TestSupport::RunLine(L"set-physical-position player0 " + std::to_wstring(start.x) + L" " +
                             std::to_wstring(start.y));
        camera->TrailPlayers(0.f);
        Steps(2);
        ASSERT_EQ(maps->GetCurrentMap()->GetFilename(), file);
        ASSERT_NO_FATAL_FAILURE(WalkTowards(
            exitAt, [&] { return !maps->GetCurrentMap() || maps->GetCurrentMap()->GetFilename() != file; }, 400));
        ASSERT_TRUE(WaitFor([&] {
            return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename() == Map::CRandomMapGenerator::EXIT_MAP;
        })) << "the player stands at "
            << CPlayerManager::GetSingleton()->GetPlayerByNumber(0)->GetPosition().x << ","
            << CPlayerManager::GetSingleton()->GetPlayerByNumber(0)->GetPosition().y << ", the exit at " << exitAt.x
            << "," << exitAt.y;
        Shot(std::string(set) + "-next");
    }
}

} // namespace
