// The editor's region entry names what it places "region" and its running id; a name the map already holds (from
// the file of an earlier run) gives way to a free one, so that names stay unique in the file: a name is how exits
// and conditions find a region.
#include "Editor/CRegionResource.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRegionDescriptor.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <set>

namespace {

// A console line's answer, joined whole: the console wraps long lines.
std::wstring Said(const std::wstring& line)
{
    std::wstring out = TestSupport::RunLine(line);
    std::erase(out, L'|');
    return out;
}

std::vector<std::string> RegionNames(const Map::CMap& map)
{
    std::vector<std::string> names;
    for (const Map::CRegionDescriptor* region : map.mRegions)
        names.push_back(region->mName);
    return names;
}

TEST(CRegionResourceTest, PlacedRegionsAreNamedByTheirRunningIdAndStayUniqueInTheFile)
{
    TestSupport::HeadlessGame();
    CPhysicalManager::GetSingleton();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/regions.xml";
    const std::wstring file = StringUtils::WidenBytes(path);
    // An earlier run placed regions and saved: the file holds "region2" and the very name the first region placed
    // below would take, its running id coming after the two regions read.
    const int next = Map::CRegionDescriptor("", {0.f, 0.f}, 1.f).mId + 3;
    const std::string earlier = "region" + std::to_string(next);
    const auto running = [](int id) { return "region" + std::to_string(id); };
    std::string tiles;
    for (int i = 0; i < 8 * 8; ++i)
        tiles += "aa ";
    TestSupport::WriteFile(path, "<map><version>3</version><width>8</width><height>8</height>"
                                 "<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/><tiles>" +
                                     tiles +
                                     "</tiles>"
                                     "<region name=\"" +
                                     earlier +
                                     "\" x=\"2.5\" y=\"2.5\"/><region name=\"region2\" x=\"4.5\" y=\"2.5\"/>"
                                     "</map>");
    EXPECT_EQ(Said(L"load-map " + file + L" \"\" now"), L"");
    Map::CMap* map = maps->GetCurrentMap();
    ASSERT_NE(map, nullptr);

    CRegionResource entry(nullptr);
    ASSERT_TRUE(entry.Place({5.5f, 5.5f}, 0.f, 1.f, false));
    ASSERT_TRUE(entry.Place({6.5f, 5.5f}, 0.f, 1.f, false));
    // The first one's running name is the file's: it takes the first free name.
    EXPECT_EQ(RegionNames(*map), (std::vector<std::string>{earlier, "region2", "region1", running(next + 1)}));
    // Placed outside the map, nothing is made (and no id spent); erased, a name is free again.
    EXPECT_FALSE(entry.Place({50.f, 50.f}, 0.f, 1.f, false));
    ASSERT_TRUE(map->EraseRegion(map->GetRegionDescriptorByName("region1")->mId));
    ASSERT_TRUE(entry.Place({3.5f, 5.5f}, 0.f, 1.f, false));
    // A region added under a name the map holds takes a free one as well.
    map->AddRegion(new Map::CRegionDescriptor("region2", {1.5f, 6.5f}, 1.f), true);

    EXPECT_EQ(Said(L"save-map " + file), L"Map written to " + file);
    Map::CMap saved;
    ASSERT_TRUE(saved.LoadFromXML(path));
    const std::vector<std::string> names = RegionNames(saved);
    EXPECT_EQ(names, (std::vector<std::string>{earlier, "region2", running(next + 1), running(next + 2), "region1"}));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    boost::filesystem::remove_all(dir);
}

} // namespace
