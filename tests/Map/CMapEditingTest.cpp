// The editor's operations on a map, over small maps read from text: new codes, painting tiles inside and outside
// the map, placing and erasing descriptors by id, and resizing both ways.
#include "Logic/CPhysicalManager.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/Factory/CWallTemplate.h"
#include "Map/CDoodahDescriptor.h"
#include "Map/CMap.h"
#include "Map/CMapObjectDescriptor.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CTile.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <functional>

namespace {

// Read gives this one picture to every tile type it writes, so the types of a test map differ by
// code alone. A lookup by image therefore has several matches to choose from.
const char* const GRASS = "data/maps/themes/test/rgrass.png";

// Each test builds its own map: Read writes an XML file into a fresh temporary directory and loads
// it, so the map starts out in the state a real load leaves. mMap stays null until then, so Read
// has to come before any other use of it. Codes and Ids turn the map's cells and lists into plain
// values, which lets a test compare the whole state before and after an edit.
class CMapEditingTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mDir = TestSupport::MakeTempDir();
    }
    void TearDown() override
    {
        // The map goes before the world that the base fixture tears down. If a test ends before
        // Read made a map, this deletes null, which does nothing.
        delete mMap;
        boost::filesystem::remove_all(mDir);
        WorldFixture::TearDown();
    }
    // A map of width × height with the tile codes given row by row, tile types for the codes, and nothing else.
    void Read(int width, int height, const std::vector<std::string>& types, const std::string& tiles)
    {
        std::string text = "<map><version>3</version><width>" + std::to_string(width) + "</width><height>" +
                           std::to_string(height) + "</height>";
        for (const std::string& code : types)
            text += "<tiletype code=\"" + code + "\" image=\"" + GRASS + "\"/>";
        text += "<tiles>" + tiles + "</tiles></map>";
        TestSupport::WriteFile(mDir + "/map.xml", text);
        // Meant to run once per test: the pointer is assigned without looking at an earlier map.
        mMap = new Map::CMap;
        // A failed ASSERT only returns from this helper, not from the test. Callers wrap Read in
        // ASSERT_NO_FATAL_FAILURE so that they stop too, instead of going on with a map that did
        // not load.
        ASSERT_TRUE(mMap->LoadFromXML(mDir + "/map.xml"));
    }
    // Writes the cells row by row, with a space after a cell and a bar after the last one of a
    // row. With width 3, i = 2 gives 3 % 3 = 0 and so a bar: "ba aa aa|aa aa ba|". The bars make a
    // wrong width show up even when the codes themselves are right.
    std::string Codes() const
    {
        std::string codes;
        const int width = mMap->GetSize().x;
        for (size_t i = 0; i < mMap->GetMapTiles().size(); ++i)
            codes += mMap->GetMapTiles()[i]->GetCode() + ((i + 1) % static_cast<size_t>(width) ? " " : "|");
        return codes;
    }
    // Works on any list of pointers whose items have an mId, and keeps the list's order, so
    // comparisons also check the order.
    template <typename List> static std::vector<int> Ids(const List& list)
    {
        std::vector<int> ids;
        for (const auto* item : list)
            ids.push_back(item->mId);
        return ids;
    }

    Map::CMap* mMap = nullptr;
    std::string mDir;
};

TEST_F(CMapEditingTest, NewCodesTakeTheFirstFreeTwoLetterCode)
{
    ASSERT_NO_FATAL_FAILURE(Read(1, 1, {"aa", "ba"}, "aa"));
    // The first letter counts fastest: after "aa" and "ba" comes "ca", not "ab". The repeated call
    // must find the type just made instead of making another.
    EXPECT_EQ(mMap->GetOrCreateTileCode("data/maps/themes/meadow/grass1.png"), "ca");
    EXPECT_EQ(mMap->GetOrCreateTileCode("data/maps/themes/meadow/grass1.png"), "ca");
    // The first type showing an image answers for it.
    EXPECT_EQ(mMap->GetOrCreateTileCode(GRASS), "aa");
    ASSERT_EQ(mMap->mTileTypes.size(), 3u);
    EXPECT_EQ(mMap->mTileTypes.back()->index, -1);

    CWallTemplate first;
    CWallTemplate second;
    // Object codes are counted apart from tile codes: "aa" is free here although a tile type has
    // it. The search starts from the beginning, so it fills the gap before "ba" rather than going
    // on after it.
    mMap->mObjectTypes.push_back(new Map::CMapObjectType{"ba", &first});
    EXPECT_EQ(mMap->GetOrCreateMapObjectCode(&second), "aa");
    EXPECT_EQ(mMap->GetOrCreateMapObjectCode(&first), "ba");
    EXPECT_EQ(mMap->mObjectTypes.size(), 2u);

    // With all 500 codes taken nothing more is made.
    for (int i = 0; i < Map::CMap::MAX_CODES; ++i)
        mMap->GetOrCreateTileCode("image" + std::to_string(i));
    const size_t count = mMap->mTileTypes.size();
    EXPECT_EQ(count, static_cast<size_t>(Map::CMap::MAX_CODES));
    EXPECT_EQ(mMap->GetOrCreateTileCode("one-too-many"), Map::CMap::NO_CODE);
    EXPECT_EQ(mMap->mTileTypes.size(), count);
    // The 500th code, number 499 counted from 0: 499 = 19 × 26 + 5, so the second letter is number
    // 19, "t", and the first is number 5, "f". Three types existed before the loop, so its last
    // three calls already found no code left.
    EXPECT_EQ(mMap->mTileTypes.back()->code, "ft");
}

TEST_F(CMapEditingTest, SetTilePaintsCellsOnTheMapOnly)
{
    ASSERT_NO_FATAL_FAILURE(Read(3, 2, {"aa", "ba"}, "aa aa aa aa aa aa"));
    // Column and row need checks of their own, since a check of the combined index would let some
    // of these through. On this 3 × 2 map, column 3 of row 0 gives index 3 and column -1 of row 1
    // gives index 2, both of which are real cells of another row.
    const struct
    {
        int column, row;
        bool painted;
    } cases[] = {
        {0, 0, true}, {2, 1, true}, {-1, 0, false}, {3, 0, false}, {0, 2, false}, {0, -1, false}, {-1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << ", " << c.row);
        const std::string before = Codes();
        EXPECT_EQ(mMap->SetTile(c.column, c.row, "ba"), c.painted);
        if (!c.painted) {
            EXPECT_EQ(Codes(), before);
        }
    }
    EXPECT_EQ(Codes(), "ba aa aa|aa aa ba|");
}

TEST_F(CMapEditingTest, PlacedObjectsNeedAKnownCodeAndKeepWholeDegrees)
{
    // One code is given for sixteen cells and the load must still succeed; this test does not look
    // at the tiles.
    ASSERT_NO_FATAL_FAILURE(Read(4, 4, {"aa"}, "aa"));
    CWallTemplate wall;
    const std::string code = mMap->GetOrCreateMapObjectCode(&wall);
    EXPECT_EQ(mMap->AddMapObject("zz", 1.f, 1.f, 0.f, false, ""), nullptr);
    EXPECT_TRUE(mMap->mMapObjects.empty());

    const Map::CMapObjectDescriptor* object = mMap->AddMapObject(code, 1.5f, 2.25f, 89.9f, false, "");
    ASSERT_NE(object, nullptr);
    // Degrees are cut towards zero: rounding would make 89.9 into 90, and rounding down would make
    // the -90.4 below into -91.
    EXPECT_EQ(object->mRot, 89);
    EXPECT_EQ(object->mTemplate, &wall);
    EXPECT_FLOAT_EQ(object->mX, 1.5f);
    EXPECT_FLOAT_EQ(object->mY, 2.25f);
    EXPECT_EQ(mMap->AddMapObject(code, 1.f, 1.f, -90.4f, false, "")->mRot, -90);

    // Same image and place twice: the one given 52 lands in the background, the one given 35 in
    // the foreground. Unlike placed objects, doodahs keep their angle as a float.
    const Map::CDoodahDescriptor* back =
        mMap->AddDoodah("data/maps/doodahs/pine2.png", 2.f, 3.f, 52, 45.f, 1.5f, false);
    const Map::CDoodahDescriptor* front = mMap->AddDoodah("data/maps/doodahs/pine2.png", 2.f, 3.f, 35, 0.f, 1.f, false);
    EXPECT_EQ(back->mLayer, Map::CMap::BACKGROUND);
    EXPECT_EQ(front->mLayer, Map::CMap::FOREGROUND);
    EXPECT_FLOAT_EQ(back->mRot, 45.f);
    EXPECT_FLOAT_EQ(back->mScale, 1.5f);
    EXPECT_EQ(mMap->mDoodahs.size(), 2u);

    // The near edges belong to the map and the far ones do not: on a map 4 wide, x = 3.99 is
    // inside and x = 4 is outside.
    EXPECT_TRUE(mMap->Contains({0.f, 0.f}));
    EXPECT_TRUE(mMap->Contains({3.99f, 3.99f}));
    EXPECT_FALSE(mMap->Contains({4.f, 1.f}));
    EXPECT_FALSE(mMap->Contains({1.f, -0.01f}));
}

TEST_F(CMapEditingTest, ErasingByIdRemovesOnlyThatDescriptor)
{
    ASSERT_NO_FATAL_FAILURE(Read(4, 4, {"aa"}, "aa"));
    CWallTemplate wall;
    const std::string code = mMap->GetOrCreateMapObjectCode(&wall);
    // Three of each kind, so that the erased middle one has a neighbour on both sides that must
    // stay.
    for (int i = 0; i < 3; ++i) {
        mMap->AddMapObject(code, 1.f, 1.f, 0.f, false, "");
        mMap->AddDoodah(GRASS, 1.f, 1.f, 52, 0.f, 1.f, false);
        mMap->mRegions.push_back(new Map::CRegionDescriptor("", {1.f, 1.f}, 1.f));
    }
    struct SKind
    {
        const char* name;
        // Reads the list anew at each call, so the same function serves before and after erasing.
        std::function<std::vector<int>()> ids;
        std::function<bool(int)> erase;
    };
    const SKind kinds[] = {
        {"objects", [&] { return Ids(mMap->mMapObjects); }, [&](int id) { return mMap->EraseMapObject(id); }},
        {"doodahs", [&] { return Ids(mMap->mDoodahs); }, [&](int id) { return mMap->EraseDoodah(id); }},
        {"regions", [&] { return Ids(mMap->mRegions); }, [&](int id) { return mMap->EraseRegion(id); }},
    };
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<int> before = kind.ids();
        ASSERT_EQ(before.size(), 3u);
        EXPECT_TRUE(kind.erase(before[1]));
        EXPECT_EQ(kind.ids(), (std::vector<int>{before[0], before[2]}));
        // A missing id, and -1 (what a scene entry of another kind carries), change nothing.
        EXPECT_FALSE(kind.erase(before[1]));
        EXPECT_FALSE(kind.erase(-1));
        EXPECT_EQ(kind.ids().size(), 2u);
    }
    // The erased placed object's descriptor stays aside while the map lives: its object may still borrow from it.
    ASSERT_EQ(mMap->GetErasedMapObjects().size(), 1u);
}

// What the editor's pick-up carries: the erased object comes back moved and turned, with its name, its parameters
// and its id; an id erased from no object of the map, or put back already, changes nothing.
TEST_F(CMapEditingTest, AnErasedObjectIsPutBackWithItsNameElsewhere)
{
    ASSERT_NO_FATAL_FAILURE(Read(4, 4, {"aa"}, "aa"));
    CWallTemplate wall;
    const std::string code = mMap->GetOrCreateMapObjectCode(&wall);
    Map::CMapObjectDescriptor* satchel = mMap->AddMapObject(code, 1.5f, 1.5f, 0.f, false, "tutorial-satchel");
    auto* params = new CTemplateParam;
    satchel->mParams = params;
    const int id = satchel->mId;
    const int other = mMap->AddMapObject(code, 0.5f, 0.5f, 0.f, false, "")->mId;
    // Still on the map, so there is nothing to restore yet.
    EXPECT_EQ(mMap->RestoreMapObject(id, 2.f, 2.f, 0.f, false), nullptr);
    ASSERT_TRUE(mMap->EraseMapObject(id));

    // 450.7 less a full turn is 90.7, kept as 90 whole degrees. The very same descriptor must come
    // back, not a copy, with its params pointer unchanged.
    Map::CMapObjectDescriptor* back = mMap->RestoreMapObject(id, 3.25f, 2.5f, 450.7f, false);
    ASSERT_EQ(back, satchel);
    EXPECT_EQ(back->mName, "tutorial-satchel");
    EXPECT_EQ(back->mParams, params);
    EXPECT_FLOAT_EQ(back->mX, 3.25f);
    EXPECT_FLOAT_EQ(back->mY, 2.5f);
    EXPECT_EQ(back->mRot, 90);
    // The restored object goes to the end of the list, not back to its old place before the other
    // one.
    EXPECT_EQ(Ids(mMap->mMapObjects), (std::vector<int>{other, id}));
    EXPECT_TRUE(mMap->GetErasedMapObjects().empty());
    EXPECT_TRUE(mMap->HasUnsavedChanges());
    EXPECT_EQ(mMap->RestoreMapObject(id, 1.f, 1.f, 0.f, false), nullptr);
    EXPECT_EQ(mMap->RestoreMapObject(-1, 1.f, 1.f, 0.f, false), nullptr);
    EXPECT_EQ(mMap->mMapObjects.size(), 2u);
}

TEST_F(CMapEditingTest, ResizeGrowsAndShrinks)
{
    ASSERT_NO_FATAL_FAILURE(Read(3, 2, {"aa", "ba"}, "ba ba aa ba aa ba"));
    CWallTemplate wall;
    // This map is saved and read back below with a wall on it, so the template names a file.
    wall.mFileName = "data/physicals/walls/stone-wall.xml";
    const std::string code = mMap->GetOrCreateMapObjectCode(&wall);
    // For each kind, one item lies within the later 2 × 2 size and one does not. The region "out"
    // sits exactly at y = 2, which already counts as outside.
    mMap->AddMapObject(code, 1.5f, 1.5f, 0.f, false, "");
    mMap->AddMapObject(code, 2.5f, 0.5f, 0.f, false, "");
    mMap->AddDoodah(GRASS, 0.5f, 3.f, 52, 0.f, 1.f, false);
    mMap->AddDoodah(GRASS, 1.9f, 1.9f, 52, 0.f, 1.f, false);
    mMap->mRegions.push_back(new Map::CRegionDescriptor("in", {0.5f, 0.5f}, 1.f));
    mMap->mRegions.push_back(new Map::CRegionDescriptor("out", {0.5f, 2.f}, 1.f));

    // The cases run in order on the same map, each starting from the size the last one left. The
    // first three are refused and must leave every cell alone. Growing keeps cells by column and
    // row, not by index: the "ba" starting row 1 moves from index 3 to 5. Cells cut off by the 2 ×
    // 2 step are not remembered, so column 2 comes back as "ca", the code newly made for the image
    // given.
    const struct
    {
        int width, height;
        const char* image;
        bool done;
        const char* codes;
    } cases[] = {
        {0, 5, "", false, "ba ba aa|ba aa ba|"},
        {5, -1, "", false, "ba ba aa|ba aa ba|"},
        {1025, 5, "", false, "ba ba aa|ba aa ba|"},
        {5, 4, "", true, "ba ba aa aa aa|ba aa ba aa aa|aa aa aa aa aa|aa aa aa aa aa|"},
        {2, 2, "", true, "ba ba|ba aa|"},
        {3, 2, "data/maps/themes/meadow/grass1.png", true, "ba ba ca|ba aa ca|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(mMap->Resize(c.width, c.height, c.image), c.done);
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(mMap->GetMapTiles().size(), static_cast<size_t>(mMap->GetSize().x * mMap->GetSize().y));
    }
    // The 2 × 2 step dropped what lay at x ≥ 2 or y ≥ 2.
    ASSERT_EQ(mMap->mMapObjects.size(), 1u);
    EXPECT_FLOAT_EQ(mMap->mMapObjects[0]->mX, 1.5f);
    ASSERT_EQ(mMap->mDoodahs.size(), 1u);
    EXPECT_FLOAT_EQ(mMap->mDoodahs[0]->mX, 1.9f);
    ASSERT_EQ(mMap->mRegions.size(), 1u);
    EXPECT_EQ(mMap->mRegions[0]->mName, "in");

    // The resized map writes what it reads back.
    ASSERT_TRUE(mMap->Save(mDir + "/resized.xml"));
    Map::CMap again;
    ASSERT_TRUE(again.LoadFromXML(mDir + "/resized.xml"));
    EXPECT_EQ(again.GetSize().x, 3);
    EXPECT_EQ(again.GetSize().y, 2);
    // Index 2 is the last cell of the first row, so the tile type made during the resize was saved
    // as well.
    EXPECT_EQ(again.GetMapTiles()[2]->GetCode(), "ca");
}

TEST_F(CMapEditingTest, ResizeWithoutATileTypeToFillWithChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Read(2, 1, {"aa"}, "aa aa"));
    // Takes away the tile types but leaves the cells, whose codes can still be read at the end of
    // the test.
    mMap->ClearTiles();
    EXPECT_FALSE(mMap->Resize(3, 1, ""));
    EXPECT_EQ(mMap->GetSize().x, 2);
    // Shrinking needs no fill.
    EXPECT_TRUE(mMap->Resize(1, 1, ""));
    EXPECT_EQ(Codes(), "aa|");
}

// A map saved under another name keeps its edits unsaved, since its own file lacks them: leaving the editor asks
// and drops it. Saved over its own file, it is saved.
TEST_F(CMapEditingTest, OnlyASaveOverItsOwnFileMarksTheMapSaved)
{
    ASSERT_NO_FATAL_FAILURE(Read(2, 1, {"aa", "bb"}, "aa aa"));
    // The file's bytes before the edit, to show later that saving the copy did not touch it.
    const std::string own = TestSupport::ReadFile(mDir + "/map.xml");
    ASSERT_TRUE(mMap->SetTile(1, 0, "bb"));
    ASSERT_TRUE(mMap->Save(mDir + "/copy.xml"));
    EXPECT_TRUE(mMap->HasUnsavedChanges());
    EXPECT_EQ(TestSupport::ReadFile(mDir + "/map.xml"), own);
    Map::CMap copy;
    ASSERT_TRUE(copy.LoadFromXML(mDir + "/copy.xml"));
    EXPECT_EQ(copy.GetMapTiles()[1]->GetCode(), "bb");

    ASSERT_TRUE(mMap->Save(mDir + "/map.xml"));
    EXPECT_FALSE(mMap->HasUnsavedChanges());
    // The copy is another file again: the map stays saved, since its own file holds it.
    ASSERT_TRUE(mMap->Save(mDir + "/copy.xml"));
    EXPECT_FALSE(mMap->HasUnsavedChanges());
}

} // namespace
