// The editor's region entry names what it places after the regions the map holds, so that names stay unique in
// the file whichever run placed them: a name is how exits and conditions find a region.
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

TEST(CRegionResourceTest, PlacedRegionsTakeTheFirstNameTheMapDoesNotHold)
{
    TestSupport::HeadlessGame();
    CPhysicalManager::GetSingleton();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/regions.xml";
    const std::wstring file = StringUtils::WidenBytes(path);
    // An earlier run placed two regions, erased "region1" and saved: the file holds "region2". This run counts
    // its regions afresh, so its next count may be the very number of a region in the file: the one after the
    // count of the two regions read below.
    const int next = Map::CRegionDescriptor("", {0.f, 0.f}, 1.f).mId + 3;
    const std::string earlier = "region" + std::to_string(next);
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
    EXPECT_EQ(RegionNames(*map), (std::vector<std::string>{earlier, "region2", "region1", "region3"}));
    // Erased, a name is free again; placed outside the map, nothing is made.
    ASSERT_TRUE(map->EraseRegion(map->GetRegionDescriptorByName("region1")->mId));
    EXPECT_FALSE(entry.Place({50.f, 50.f}, 0.f, 1.f, false));
    ASSERT_TRUE(entry.Place({3.5f, 5.5f}, 0.f, 1.f, false));
    // A region added under a name the map holds takes a free one as well.
    map->AddRegion(new Map::CRegionDescriptor("region2", {1.5f, 6.5f}, 1.f), true);

    EXPECT_EQ(Said(L"save-map " + file), L"Map written to " + file);
    Map::CMap saved;
    ASSERT_TRUE(saved.LoadFromXML(path));
    const std::vector<std::string> names = RegionNames(saved);
    // The one added under a taken name has the first that was free then: "region4", unless the earlier run's
    // name is that one.
    const std::string added = earlier == "region4" ? "region5" : "region4";
    EXPECT_EQ(names, (std::vector<std::string>{earlier, "region2", "region3", "region1", added}));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    boost::filesystem::remove_all(dir);
}

} // namespace
