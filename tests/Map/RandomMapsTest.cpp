// Random maps of the game's own part sets: for each set and two sizes the generator succeeds, the map loads
// without a complaint, every free cell of the collision grid can be walked to from "entry", and the lairs and
// monsters stand on free cells. Through the console, as a player or a script makes them: the words
// "generate-random-map" reads into the request and those it refuses. And a screenshot of the blended ground for a
// look by eye ("brannoc-random-*.png" in the test temporary directory).
//
// Blended tiles go to a folder of the build tree shared by these tests: every tile is written through a
// temporary file and renamed into place, so tests running at once only ever see whole tiles.

#include "CGame.h"
#include "CGameOptions.h"
#include "FrameCapture.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Logic/WorldFixture.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/CDoodahDescriptor.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "Map/CRegionDescriptor.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {

struct SCase
{
    const char* set;
    int size;
};

// What a console line printed, its lines joined whole: the console wraps long lines where they happen to fall.
std::wstring Said(const std::wstring& line)
{
    std::wstring out = TestSupport::RunLine(line);
    std::erase(out, L'|');
    return out;
}

void UseSharedTiles()
{
    Map::CRandomMapGenerator::Get()->SetTilesDirectory(BRANNOC_TEST_HOME "/generated_tiles");
}

class RandomMapsTest : public WorldFixture, public testing::WithParamInterface<SCase>
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mDir = TestSupport::MakeTempDir();
        UseSharedTiles();
        CWorld::Get().Random().Seed(11);
    }
    void TearDown() override
    {
        boost::filesystem::remove_all(mDir);
        WorldFixture::TearDown();
    }

    std::string mDir;
};

TEST_P(RandomMapsTest, AGeneratedMapLoadsAndEveryFreeCellCanBeReachedFromTheEntry)
{
    const SCase c = GetParam();
    const std::string file = mDir + "/random.xml";
    // Level 3, 30 monsters, 6 lairs, 12 items; the most monsters (24) and the most alive (15) are kept with the
    // request, and no step reads them.
    Map::SRandomMapDesc request;
    request.mPartSet = c.set;
    request.mWidth = request.mHeight = static_cast<unsigned>(c.size);
    request.mObstaclesPercent = 60;
    request.mMapLevel = 3;
    request.mMonsters = 30;
    request.mLairs = 6;
    request.mItems = 12;
    request.mMaxMonsters = 24;
    request.mMaxLivingMonsters = 15;
    request.mPlaceObjects = true;
    Map::CRandomMapGenerator* generator = Map::CRandomMapGenerator::Get();
    EXPECT_TRUE(generator->GenerateRandomMap(file, request)) << generator->GetError();
    EXPECT_EQ(generator->GetError(), "");

    ClearPrinted();
    EXPECT_TRUE(mMaps->SetMap(file, true, "entry"));
    EXPECT_EQ(Printed(), "");
    Map::CMap* map = mMaps->GetCurrentMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetSize(), Vector2<int>(c.size, c.size));
    EXPECT_EQ(map->GetMaxLivingMonsters(), Map::CMap::DEFAULT_MAX_LIVING_MONSTERS);
    const std::string music = std::string(c.set) == "meadow" ? "meadows"
                              : std::string(c.set) == "cave" ? "caves"
                                                             : "forest";
    EXPECT_EQ(map->GetPlaylist(), "data/music/" + music + ".xml");

    const CCollisionMap& grid = *mMaps->GetCollisionMap();
    const Map::CRegionDescriptor* entry = map->GetRegionDescriptorByName("entry");
    ASSERT_NE(entry, nullptr);
    const Map::CRegionDescriptor* exit = map->GetRegionDescriptorByName("exit");
    ASSERT_NE(exit, nullptr);
    // Its marker lies on it, where the players see it.
    EXPECT_EQ(std::count_if(map->mDoodahs.begin(), map->mDoodahs.end(),
                            [&](const Map::CDoodahDescriptor* d) {
                                return d->mAnimName == Map::CRandomMapGenerator::EXIT_MARKER_ANIMATION &&
                                       d->mX == exit->mPosition.x && d->mY == exit->mPosition.y;
                            }),
              1);
    const Vector2<int> start = grid.GetCellByCoords(entry->mPosition);
    ASSERT_FALSE(grid.GetCollisionByCell(start));

    // Walk the free cells from the entry, side by side.
    const Vector2<int> cells = grid.GetSize();
    std::vector<char> seen(size_t(cells.x) * size_t(cells.y), 0);
    std::deque<Vector2<int>> queue{start};
    seen[size_t(start.y) * size_t(cells.x) + size_t(start.x)] = 1;
    size_t reached = 1;
    while (!queue.empty()) {
        const Vector2<int> p = queue.front();
        queue.pop_front();
        const Vector2<int> sides[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
        for (const Vector2<int>& s : sides) {
            if (grid.GetCollisionByCell(s) || seen[size_t(s.y) * size_t(cells.x) + size_t(s.x)])
                continue;
            seen[size_t(s.y) * size_t(cells.x) + size_t(s.x)] = 1;
            ++reached;
            queue.push_back(s);
        }
    }
    // The generator leaves one decoration on every blocked tile and none on the free ground; the cells of the
    // free tiles are the ones a player must reach. Blocked tiles inside the rock have no walls (nothing reaches
    // them), so the grid counts their cells free: they must stay out of reach.
    // The exit's marker, the one decoration that plays an animation, lies on free ground.
    std::vector<char> blockedTile(size_t(c.size) * size_t(c.size), 0);
    for (const Map::CDoodahDescriptor* d : map->mDoodahs)
        if (d->mAnimName != Map::CRandomMapGenerator::EXIT_MARKER_ANIMATION)
            blockedTile[size_t(d->mY) * size_t(c.size) + size_t(d->mX)] = 1;
    const int perTile = cells.x / c.size;
    size_t freeCells = 0, strays = 0;
    for (int y = 0; y < cells.y; ++y) {
        for (int x = 0; x < cells.x; ++x) {
            const bool ground = !blockedTile[size_t(y / perTile) * size_t(c.size) + size_t(x / perTile)];
            const bool got = seen[size_t(y) * size_t(cells.x) + size_t(x)];
            freeCells += ground ? 1 : 0;
            strays += got && !ground ? 1 : 0;
            if (ground && !got)
                ADD_FAILURE() << "cell " << x << "," << y << " cannot be reached";
            if (HasFailure())
                return;
        }
    }
    EXPECT_EQ(reached, freeCells);
    EXPECT_EQ(strays, 0u);
    // 60 % of the tiles stay blocked, give or take the last tunnel.
    EXPECT_GE(freeCells, size_t(cells.x) * size_t(cells.y) * 2 / 5);
    EXPECT_LE(freeCells, size_t(cells.x) * size_t(cells.y) / 2);

    int lairs = 0, monsters = 0, items = 0;
    for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals()) {
        const int category = p->GetCategory();
        if (!(category & (PHYSICAL_LAIR | PHYSICAL_MONSTER | PHYSICAL_ITEM)))
            continue;
        lairs += (category & PHYSICAL_LAIR) ? 1 : 0;
        monsters += (category & PHYSICAL_MONSTER) ? 1 : 0;
        items += (category & PHYSICAL_ITEM) ? 1 : 0;
        const Vector2<int> at = grid.GetCellByCoords(p->GetPosition());
        EXPECT_TRUE(seen[size_t(at.y) * size_t(cells.x) + size_t(at.x)])
            << StringUtils::ConvertToString(p->GetUniqueId()) << " at " << p->GetPosition().x << ","
            << p->GetPosition().y;
    }
    EXPECT_EQ(lairs, 6);
    EXPECT_EQ(monsters, 30);
    EXPECT_EQ(items, 12);
}

INSTANTIATE_TEST_SUITE_P(PartSets, RandomMapsTest,
                         testing::Values(SCase{"meadow", 64}, SCase{"meadow", 128}, SCase{"forest", 64},
                                         SCase{"forest", 128}, SCase{"cave", 64}, SCase{"cave", 128}),
                         [](const testing::TestParamInfo<SCase>& info) {
                             return std::string(info.param.set) + std::to_string(info.param.size);
                         });

TEST(RandomMapCommandsTest, EveryRefusalSaysFailedAndWhyAndAMapSaysWhereItWent)
{
    TestSupport::HeadlessGame();
    UseSharedTiles();
    const std::string dir = TestSupport::MakeTempDir();
    const std::wstring file = StringUtils::WidenBytes(dir + "/refused.xml");
    const std::wstring usage = L"usage: generate-random-map filename partsSet sizeX sizeY obstaclesPercent [mapLevel "
                               L"monstersCount lairsCount itemsCount maxMonsters maxLivingMonsters]";
    EXPECT_EQ(Said(L"generate-random-map " + file + L" meadow 10 10"), usage);
    boost::filesystem::create_directories(dir + "/folder");
    boost::filesystem::create_directory_symlink(dir + "/folder", dir + "/maps");
    const std::wstring link = StringUtils::WidenBytes(dir + "/maps");
    const std::wstring folder = StringUtils::WidenBytes(dir + "/folder");
    const struct
    {
        std::wstring target;
        const wchar_t* words;
        const wchar_t* reason;
    } refused[] = {
        {file, L"meadow 0 10 50", L"sizeX must be a whole number from 1 to 1024, not \"0\""},
        {file, L"meadow -5 10 50", L"sizeX must be a whole number from 1 to 1024, not \"-5\""},
        {file, L"meadow 5000 10 50", L"sizeX must be a whole number from 1 to 1024, not \"5000\""},
        {file, L"meadow 65537 10 50", L"sizeX must be a whole number from 1 to 1024, not \"65537\""},
        {file, L"meadow abc 10 50", L"sizeX must be a whole number from 1 to 1024, not \"abc\""},
        {file, L"meadow 10x 10 50", L"sizeX must be a whole number from 1 to 1024, not \"10x\""},
        {file, L"meadow 10 1025 50", L"sizeY must be a whole number from 1 to 1024, not \"1025\""},
        {file, L"meadow 10 10 lots", L"obstaclesPercent is not a number: \"lots\""},
        {file, L"meadow 10 10 50 -1", L"mapLevel must be a whole number from 0 to 100, not \"-1\""},
        {file, L"meadow 10 10 50 1 many", L"monstersCount must be a whole number from 0 to 256, not \"many\""},
        {file, L"meadow 10 10 50 1 2 300", L"lairsCount must be a whole number from 0 to 256, not \"300\""},
        {file, L"swamp 10 10 50", L"unknown part set \"swamp\"; the sets are: cave, forest, meadow"},
        // Neither a folder nor a symbolic link (here, to a folder) is ever replaced by a map.
        {folder, L"meadow 10 10 50", L"it is a folder"},
        {link, L"meadow 10 10 50", L"it is a symbolic link"},
    };
    for (const auto& c : refused) {
        const std::wstring said = Said(L"generate-random-map " + c.target + L" " + c.words);
        const std::wstring failed = L"Generating map " + c.target + L": FAILED!";
        EXPECT_EQ(said.rfind(failed, 0), 0u) << StringUtils::ConvertToString(said);
        EXPECT_NE(said.find(c.reason, failed.size()), std::wstring::npos) << StringUtils::ConvertToString(said);
    }
    EXPECT_FALSE(boost::filesystem::exists(dir + "/refused.xml"));
    EXPECT_TRUE(boost::filesystem::is_symlink(dir + "/maps"));
    EXPECT_TRUE(boost::filesystem::is_empty(dir + "/folder"));

    // Few obstacles on a large map, and shares beyond either end, which are held to 0 to 100.
    for (const wchar_t* words : {L"cave 200 200 10", L"cave 400 300 0", L"cave 40 30 -10", L"cave 200 200 150"})
        EXPECT_EQ(Said(L"generate-random-map " + file + L" " + words),
                  L"Generating map " + file + L": OK!Map written to " + file)
            << StringUtils::ConvertToString(words);
    // A map of one cell has no tunnel to free it with: it stops with the share that would do.
    const std::wstring none = Said(L"generate-random-map " + file + L" cave 1 1 0");
    EXPECT_EQ(none.rfind(L"Generating map " + file + L": FAILED!", 0), 0u) << StringUtils::ConvertToString(none);
    EXPECT_NE(none.find(L"obstacles 0% of 1x1); ask for at least 100% obstacles"), std::wstring::npos)
        << StringUtils::ConvertToString(none);
    // Without the placement words the map holds ground, walls and decorations only.
    EXPECT_EQ(Said(L"generate-random-map " + file + L" cave 16 12 50"),
              L"Generating map " + file + L": OK!Map written to " + file);
    const std::string text = TestSupport::ReadFile(dir + "/refused.xml");
    EXPECT_EQ(text.rfind("<map>\n\t<version>3</version>\n\t<width>16</width>\n\t<height>12</height>\n", 0), 0u);
    EXPECT_EQ(text.find("<region"), std::string::npos);
    EXPECT_EQ(text.find("lair"), std::string::npos);
    EXPECT_NE(text.find("<sprite"), std::string::npos);

    // The placement words in their order: level, monsters, lairs, items, the most monsters, the most alive at once.
    const std::wstring placed = StringUtils::WidenBytes(dir + "/placed.xml");
    EXPECT_EQ(Said(L"generate-random-map " + placed + L" meadow 24 24 50 1 7 2 3 8 5"),
              L"Generating map " + placed + L": OK!Map written to " + placed);
    const std::string placedText = TestSupport::ReadFile(dir + "/placed.xml");
    // The two most-monsters words are kept with the request and read by no step: the lairs keep their own
    // limits and the map the default cap.
    EXPECT_EQ(placedText.find("max-living-monsters"), std::string::npos) << placedText;
    EXPECT_EQ(placedText.find("monster-count"), std::string::npos) << placedText;
    CPhysicalManager::GetSingleton();
    EXPECT_EQ(Said(L"load-map " + placed + L" entry now"), L"");
    int lairs = 0, monsters = 0, items = 0;
    for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals()) {
        lairs += (p->GetCategory() & PHYSICAL_LAIR) ? 1 : 0;
        monsters += (p->GetCategory() & PHYSICAL_MONSTER) ? 1 : 0;
        items += (p->GetCategory() & PHYSICAL_ITEM) ? 1 : 0;
    }
    EXPECT_EQ(lairs, 2);
    EXPECT_EQ(monsters, 7);
    EXPECT_EQ(items, 3);
    boost::filesystem::remove_all(dir);
}

// A map maker generates a meadow, looks at it, generates a cave over the same file and loads it again: the cave
// shows, also after another map and back, and the work saved on it keeps the cave. An older copy never goes over
// a newer file: the meadow still shown after the cave was written cannot be saved over it.
TEST(RandomMapCommandsTest, AMapWrittenAnewIsReadAnewAndNeverOverwrittenByTheOldCopy)
{
    TestSupport::HeadlessGame();
    UseSharedTiles();
    CPhysicalManager::GetSingleton();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/mine.xml";
    const std::wstring file = StringUtils::WidenBytes(path);
    auto themeShown = [maps] {
        const Map::CMap* map = maps->GetCurrentMap();
        if (!map || map->mTileTypes.empty())
            return std::string("none");
        const std::string& image = map->mTileTypes.front()->image;
        for (const char* theme : {"meadow", "cave", "forest", "test"})
            if (image.find(std::string("/") + theme + "/") != std::string::npos)
                return std::string(theme);
        return image;
    };
    auto generate = [&file](const wchar_t* set) {
        return Said(L"generate-random-map " + file + L" " + set + L" 32 32 50");
    };
    const std::wstring ok = L"Generating map " + file + L": OK!Map written to " + file;

    ASSERT_EQ(generate(L"meadow"), ok);
    EXPECT_EQ(Said(L"load-map " + file + L" \"\" now"), L"");
    EXPECT_EQ(themeShown(), "meadow");
    // The same file, written anew while its old map is current.
    ASSERT_EQ(generate(L"cave"), ok);
    // The meadow still on screen cannot go over the cave: the file keeps the cave.
    const std::wstring refused = Said(L"save-map " + file);
    EXPECT_EQ(refused.rfind(L"Cannot save map: " + file + L": the file was written anew", 0), 0u)
        << StringUtils::ConvertToString(refused);
    EXPECT_NE(TestSupport::ReadFile(path).find("random/cave/"), std::string::npos);
    EXPECT_EQ(TestSupport::ReadFile(path).find("random/meadow/"), std::string::npos);
    // Loading it again shows what the file holds now.
    EXPECT_EQ(Said(L"load-map " + file + L" \"\" now"), L"");
    EXPECT_EQ(themeShown(), "cave");
    const Map::CMap* cave = maps->GetCurrentMap();
    ASSERT_NE(cave, nullptr);
    EXPECT_EQ(cave->GetFilename(), path);
    // Unchanged, the current map is not read again.
    EXPECT_EQ(Said(L"load-map " + file + L" \"\" now"), L"");
    EXPECT_EQ(maps->GetCurrentMap(), cave);

    // Away to another map while the file is written anew, and back: the visited copy is not served either.
    EXPECT_EQ(Said(L"load-map tutorial.xml entry now"), L"");
    ASSERT_EQ(generate(L"forest"), ok);
    EXPECT_EQ(Said(L"load-map " + file + L" \"\" now"), L"");
    EXPECT_EQ(themeShown(), "forest");
    for (const Map::CMap* visited : maps->GetVisitedMaps())
        EXPECT_NE(visited->GetFilename(), path) << "the old copy is kept among the visited maps";

    // Work on the map read anew is saved over its file, and it stays current and unchanged after the save.
    Map::CMap* forest = maps->GetCurrentMap();
    ASSERT_NE(forest, nullptr);
    ASSERT_TRUE(forest->SetTile(0, 0, forest->GetOrCreateTileCode("data/maps/themes/test/rgrass.png")));
    EXPECT_EQ(Said(L"save-map " + file), L"Map written to " + file);
    std::string text = TestSupport::ReadFile(path);
    EXPECT_NE(text.find("random/forest/"), std::string::npos);
    EXPECT_NE(text.find("themes/test/rgrass.png"), std::string::npos);
    EXPECT_EQ(Said(L"load-map " + file + L" \"\" now"), L"");
    EXPECT_EQ(maps->GetCurrentMap(), forest);

    // Every writer counts: an empty map saved over the current one is what the next load shows.
    EXPECT_EQ(Said(L"save-empty-map " + file + L" 5 4"), L"Map written to " + file);
    EXPECT_EQ(Said(L"load-map " + file + L" \"\" now"), L"");
    ASSERT_NE(maps->GetCurrentMap(), nullptr);
    EXPECT_EQ(maps->GetCurrentMap()->GetSize(), Vector2<int>(5, 4));
    EXPECT_EQ(themeShown(), "test");

    // However the path is spelt, the file written anew is the one read.
    ASSERT_EQ(generate(L"cave"), ok);
    EXPECT_EQ(Said(L"load-map " + StringUtils::WidenBytes(dir + "/./mine.xml") + L" \"\" now"), L"");
    EXPECT_EQ(themeShown(), "cave");
    boost::filesystem::remove_all(dir);
}

// The ground of a generated meadow drawn in a real window: blended tiles fill the view, and across a blended
// tile the colour moves between its two sides rather than jumping at its middle.
TEST(RandomMapScreenshotTest, BlendedGroundFillsTheView)
{
    TestSupport::HeadlessGame();
    TestSupport::KeepGraphicsContext();
    UseSharedTiles();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetScreenSize(1024, 768);
    CGame* game = CGame::GetSingleton();
    game->SetRenderWindow(new sf::RenderWindow(sf::VideoMode(1024, 768), "random", sf::Style::None));
    game->SetEventSource([](Platform::Event&) { return false; });
    CCamera* camera = CCamera::GetSingleton();
    camera->UpdateSettings();
    CPhysicalManager::GetSingleton();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    // The view a map entered is framed by and drawn through, as the game's composition root hands it over.
    maps->SetCamera(camera);
    CDrawableManager::GetSingleton()->SetCamera(camera);

    const std::string dir = TestSupport::MakeTempDir();
    const char* const sets[] = {"meadow", "forest", "cave"};
    for (const char* set : sets) {
        CWorld::Get().Random().Seed(21);
        const std::wstring file = StringUtils::WidenBytes(dir + "/" + set + ".xml");
        ASSERT_EQ(Said(L"generate-random-map " + file + L" " + StringUtils::WidenBytes(set) + L" 32 32 50 1 0 0 0"),
                  L"Generating map " + file + L": OK!Map written to " + file);
        ASSERT_TRUE(maps->SetMap(dir + "/" + set + ".xml", true, "entry"));
        maps->FrameStarted(0.f);
        const sf::Image shot = TestSupport::DrawAndCapture(nullptr, std::string("random-") + set);
        int black = 0;
        for (unsigned y = 0; y < 768; y += 9)
            for (unsigned x = 0; x < 1024; x += 9)
                black += shot.getPixel(x, y) == sf::Color::Black ? 1 : 0;
        EXPECT_EQ(black, 0) << set;
    }
    boost::filesystem::remove_all(dir);
}

} // namespace
