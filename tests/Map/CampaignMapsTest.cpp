// The maps of the first chapter as data: every map of the campaign reads, names one of the game's playlists, and
// its exits lead to regions that exist; following the exits from the first meadow's "entry" reaches every map and
// ends on the map of the final boss; on each map, the tiles of every exit and arrival region can be walked to from
// "entry" (doors count as open, walls do not); and no arrival region touches an exit, so players put there are not
// sent straight on.

#include "Logic/WorldFixture.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMap.h"
#include "Map/CMapObjectDescriptor.h"
#include "Map/CRegionDescriptor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string FIRST_MAP = "data/maps/meadow-a.xml";
const std::string BOSS_MAP = "data/maps/caves.xml";
const char* const CAMPAIGN[] = {"data/maps/meadow-a.xml", "data/maps/meadow-b.xml", "data/maps/forest-path.xml",
                                "data/maps/caves.xml"};
// The heroes' radius (data/player/).
constexpr float PLAYER_RADIUS = 0.4f;
const std::set<std::string> PLAYLISTS = {"data/music/meadows.xml", "data/music/forest.xml", "data/music/caves.xml"};

class CampaignMapsTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        for (const char* file : CAMPAIGN) {
            auto map = std::make_unique<Map::CMap>();
            ASSERT_TRUE(map->LoadFromXML(file)) << file << ": " << Printed();
            mCampaign[file] = std::move(map);
        }
    }

    Map::CMap* Get(const std::string& file)
    {
        const auto found = mCampaign.find(file);
        return found == mCampaign.end() ? nullptr : found->second.get();
    }

    // The tiles a square region of the map covers.
    static std::vector<std::pair<int, int>> Tiles(const Map::CRegionDescriptor* region)
    {
        std::vector<std::pair<int, int>> tiles;
        const float half = region->mScale * 0.5f;
        for (int x = static_cast<int>(std::floor(region->mPosition.x - half + 0.01f));
             x < static_cast<int>(std::ceil(region->mPosition.x + half - 0.01f)); ++x)
            for (int y = static_cast<int>(std::floor(region->mPosition.y - half + 0.01f));
                 y < static_cast<int>(std::ceil(region->mPosition.y + half - 0.01f)); ++y)
                tiles.emplace_back(x, y);
        return tiles;
    }

    // Tiles holding a wall piece.
    static std::set<std::pair<int, int>> Walls(const Map::CMap* map)
    {
        std::set<std::string> wallCodes;
        for (const Map::CMapObjectType* type : map->mObjectTypes)
            if (type->templ && type->templ->mFileName.find("walls/") != std::string::npos)
                wallCodes.insert(type->code);
        for (const Map::CMapObjectType* type : map->mObjectTypes)
            if (type->templ && type->templ->mFileName.find("invisible-wall") != std::string::npos)
                wallCodes.insert(type->code);
        std::set<std::pair<int, int>> walls;
        for (const Map::CMapObjectDescriptor* object : map->mMapObjects)
            if (wallCodes.count(object->mCode))
                walls.emplace(static_cast<int>(std::floor(object->mX)), static_cast<int>(std::floor(object->mY)));
        return walls;
    }

    // Every tile reachable from the start over the four neighbours, inside the map and off the walls.
    static std::set<std::pair<int, int>> Reachable(const Map::CMap* map, std::pair<int, int> start)
    {
        const std::set<std::pair<int, int>> walls = Walls(map);
        const Vector2<int> size = map->GetSize();
        std::set<std::pair<int, int>> seen{start};
        std::deque<std::pair<int, int>> open{start};
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop_front();
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const std::pair<int, int> next{x + dx, y + dy};
                if (next.first < 0 || next.second < 0 || next.first >= size.x || next.second >= size.y ||
                    walls.count(next) || !seen.insert(next).second)
                    continue;
                open.push_back(next);
            }
        }
        return seen;
    }

    std::map<std::string, std::unique_ptr<Map::CMap>> mCampaign;
};

TEST_F(CampaignMapsTest, ExitsChainFromTheFirstMeadowToTheBossMap)
{
    ASSERT_NE(Get(FIRST_MAP)->GetRegionDescriptorByName("entry"), nullptr);
    // Each map's exits, followed breadth first from the first map: which maps are reached, and in how many steps.
    std::map<std::string, int> depth{{FIRST_MAP, 0}};
    std::deque<std::string> open{FIRST_MAP};
    while (!open.empty()) {
        const std::string file = open.front();
        open.pop_front();
        Map::CMap* map = Get(file);
        ASSERT_NE(map, nullptr) << "an exit leads off the campaign to " << file;
        for (const Map::CRegionDescriptor* region : map->mRegions) {
            if (region->mNextMap.empty())
                continue;
            Map::CMap* target = Get(region->mNextMap);
            ASSERT_NE(target, nullptr) << file << ": " << region->mName << " leads to " << region->mNextMap;
            EXPECT_NE(target->GetRegionDescriptorByName(region->mNextMapRegion), nullptr)
                << file << ": " << region->mName << " leads to a missing region " << region->mNextMapRegion;
            if (depth.emplace(region->mNextMap, depth[file] + 1).second)
                open.push_back(region->mNextMap);
        }
    }
    for (const char* file : CAMPAIGN)
        EXPECT_EQ(depth.count(file), 1u) << file << " cannot be reached from the first meadow";
    // The boss map is the far end of the chain: every map lies on the way to it.
    for (const auto& [file, steps] : depth)
        EXPECT_LE(steps, depth[BOSS_MAP]) << file;
    EXPECT_EQ(depth[BOSS_MAP], 3);

    // The final boss waits there, traced for its fight with the boss music, and the closing flag is its death's.
    const Map::CMapObjectDescriptor* boss = nullptr;
    for (const Map::CMapObjectDescriptor* object : Get(BOSS_MAP)->mMapObjects)
        if (object->mName == "troll-mossjaw")
            boss = object;
    ASSERT_NE(boss, nullptr);
    EXPECT_GT(boss->mTriggerRadius, 0.f);
    EXPECT_EQ(boss->mTriggerPlaylist, "data/music/boss.xml");
    const std::string story = TestSupport::ReadFile("data/plot/test-quest.xml");
    const size_t death = story.find("<param>troll-mossjaw</param>");
    ASSERT_NE(death, std::string::npos);
    EXPECT_LT(story.find("define-quest-flag chapter-one-done", death), story.find("</node>", death));
}

TEST_F(CampaignMapsTest, EveryMapPlaysItsMusicAndItsRegionsCanBeWalkedTo)
{
    for (const char* file : CAMPAIGN) {
        SCOPED_TRACE(file);
        Map::CMap* map = Get(file);
        EXPECT_EQ(PLAYLISTS.count(map->GetPlaylist()), 1u) << map->GetPlaylist();
        EXPECT_TRUE(std::ifstream(map->GetPlaylist()).good()) << map->GetPlaylist();
        for (const Map::CMapObjectDescriptor* object : map->mMapObjects) {
            if (!object->mTriggerPlaylist.empty()) {
                EXPECT_TRUE(std::ifstream(object->mTriggerPlaylist).good()) << object->mTriggerPlaylist;
            }
        }
        const Map::CRegionDescriptor* entry = map->GetRegionDescriptorByName("entry");
        ASSERT_NE(entry, nullptr);
        const auto reachable = Reachable(map, Tiles(entry).front());
        std::vector<const Map::CRegionDescriptor*> exits;
        for (const Map::CRegionDescriptor* region : map->mRegions)
            if (!region->mNextMap.empty())
                exits.push_back(region);
        for (const Map::CRegionDescriptor* region : map->mRegions) {
            bool walkable = false;
            for (const auto& tile : Tiles(region))
                walkable = walkable || reachable.count(tile);
            EXPECT_TRUE(walkable) << region->mName << " cannot be reached from entry";
            if (!region->mNextMap.empty())
                continue;
            // A player put in the middle of an arrival region stands off every exit's square.
            for (const Map::CRegionDescriptor* exit : exits) {
                const float half = exit->mScale * 0.5f;
                const Vector2<float> at = region->mPosition;
                const float nearX = std::max(exit->mPosition.x - half, std::min(at.x, exit->mPosition.x + half));
                const float nearY = std::max(exit->mPosition.y - half, std::min(at.y, exit->mPosition.y + half));
                EXPECT_GT(std::hypot(nearX - at.x, nearY - at.y), PLAYER_RADIUS)
                    << region->mName << " touches " << exit->mName;
            }
        }
    }
}

} // namespace
