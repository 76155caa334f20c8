#include "Logic/CActor.h"
#include "Logic/CActorController.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/Quests/CBossManager.h"
#include "Map/CDoodahDescriptor.h"
#include "Map/CMap.h"
#include "Map/CMapObjectDescriptor.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CTile.h"
#include "Rendering/CDisplayable.h"
#include "ResourceManager/CResourceManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <sstream>
#include <sys/stat.h>

namespace {

class CMapTest : public WorldFixture
{
protected:
    void TearDown() override
    {
        delete mMap;
        if (!mDir.empty())
            boost::filesystem::remove_all(mDir);
        WorldFixture::TearDown();
    }

    bool Read(const std::string& path)
    {
        delete mMap;
        mMap = new Map::CMap;
        return mMap->LoadFromXML(path);
    }
    // Writes a map text to a file of the test's own directory and reads it.
    bool ReadText(const std::string& text)
    {
        if (mDir.empty())
            mDir = TestSupport::MakeTempDir();
        const std::string path = mDir + "/map.xml";
        TestSupport::WriteFile(path, text);
        return Read(path);
    }
    std::string Written()
    {
        std::ostringstream out;
        mMap->Serialize(out);
        return out.str();
    }

    Map::CMap* mMap = nullptr;
    std::string mDir;
};

const char* const GRASS = "<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>";

std::string Plain(const std::string& sides, const std::string& rest)
{
    return "<map><version>3</version>" + sides + GRASS + rest + "</map>";
}

// Sprites sharing a picture are read each with its own fields, in file order and with ids in that order, though
// the reader keeps their texts once each until their descriptors are made.
TEST_F(CMapTest, SpritesSharingAPictureKeepTheirOwnFieldsAndOrder)
{
    ASSERT_TRUE(ReadText(Plain("<width>2</width><height>1</height>",
                               "<tiles>aa aa</tiles>"
                               "<sprite file=\"data/maps/doodahs/bush1.png\" x=\"0.5\" y=\"0.25\" rot=\"30\"/>"
                               "<sprite file=\"data/maps/doodahs/rock1.png\" x=\"1.5\" z=\"foreground\" "
                               "animname=\"sway\" scale=\"2\"/>"
                               "<sprite file=\"data/maps/doodahs/bush1.png\" x=\"1.25\" y=\"0.75\"/>")))
        << Printed();
    ASSERT_EQ(mMap->mDoodahs.size(), 3u);
    const Map::CDoodahDescriptor& a = *mMap->mDoodahs[0];
    const Map::CDoodahDescriptor& b = *mMap->mDoodahs[1];
    const Map::CDoodahDescriptor& c = *mMap->mDoodahs[2];
    EXPECT_EQ(a.mFile, "data/maps/doodahs/bush1.png");
    EXPECT_EQ(b.mFile, "data/maps/doodahs/rock1.png");
    EXPECT_EQ(c.mFile, "data/maps/doodahs/bush1.png");
    EXPECT_EQ((std::vector<float>{a.mX, a.mY, a.mRot, a.mScale}), (std::vector<float>{0.5f, 0.25f, 30.f, 1.f}));
    EXPECT_EQ((std::vector<float>{b.mX, b.mY, b.mRot, b.mScale}), (std::vector<float>{1.5f, 0.f, 0.f, 2.f}));
    EXPECT_EQ((std::vector<float>{c.mX, c.mY}), (std::vector<float>{1.25f, 0.75f}));
    EXPECT_EQ((std::vector<int>{a.mLayer, b.mLayer, c.mLayer}), (std::vector<int>{52, 35, 52}));
    EXPECT_EQ((std::vector<std::string>{a.mAnimName, b.mAnimName, c.mAnimName}),
              (std::vector<std::string>{"", "sway", ""}));
    EXPECT_EQ(b.mId, a.mId + 1);
    EXPECT_EQ(c.mId, b.mId + 1);
}

TEST_F(CMapTest, ReadsEveryElementAndWritesItBackTheSame)
{
    ASSERT_TRUE(Read("tests/fixtures/maps/every-element.xml")) << Printed();
    EXPECT_EQ(mMap->GetSize(), Vector2<int>(4, 3));
    EXPECT_EQ(mMap->GetMaxLivingMonsters(), 100);
    ASSERT_EQ(mMap->mTileTypes.size(), 2u);
    EXPECT_EQ(mMap->mTileTypes[1]->code, "b&b");
    EXPECT_EQ(mMap->mTileTypes[1]->index, 2);
    EXPECT_EQ(mMap->GetMapTiles()[2]->GetCode(), "b&b");
    ASSERT_EQ(mMap->mMapObjects.size(), 3u);
    const Map::CMapObjectDescriptor* boss = mMap->mMapObjects[1];
    EXPECT_EQ(boss->mName, "gate \"old\"");
    EXPECT_EQ(boss->mRot, 90);
    EXPECT_FLOAT_EQ(boss->mTriggerRadius, 2.5f);
    EXPECT_EQ(boss->mTriggerAI, "boss<ai>");
    EXPECT_EQ(boss->mTriggerPlaylist, "data/music/boss.xml");
    ASSERT_NE(mMap->mMapObjects[2]->mParams, nullptr);
    EXPECT_NE(mMap->mMapObjects[2]->mParams->GetEffect("perm-effect"), nullptr);
    ASSERT_EQ(mMap->mRegions.size(), 2u);
    const Map::CRegionDescriptor* entry = mMap->mRegions[0];
    EXPECT_EQ(entry->mNextMap, "data/maps/b.xml");
    EXPECT_EQ(entry->mNextMapRegion, "back");
    EXPECT_FLOAT_EQ(entry->mRot, 90.f);
    EXPECT_FLOAT_EQ(entry->mScale, 3.f);
    ASSERT_NE(entry->mCondition, nullptr);
    EXPECT_NE(entry->mEffectOnEnter, nullptr);
    EXPECT_EQ(mMap->mRegions[1]->mName, "region" + std::to_string(mMap->mRegions[1]->mId));
    EXPECT_FLOAT_EQ(mMap->mRegions[1]->mScale, 1.f);
    ASSERT_EQ(mMap->mDoodahs.size(), 2u);
    EXPECT_EQ(mMap->mDoodahs[0]->mLayer, 35);
    EXPECT_EQ(mMap->mDoodahs[1]->mLayer, 52);
    EXPECT_EQ(mMap->mDoodahs[1]->mAnimName, "tree-sway");
    EXPECT_FLOAT_EQ(mMap->mDoodahs[1]->mScale, 1.f);
    EXPECT_EQ(mMap->GetExitPos(), Vector2<float>(1.5f, 1.5f));

    // Read, write, read again: the same map, written the same way.
    const std::string first = Written();
    for (const char* kept :
         {"name=\"gate &quot;old&quot;\"", "trigger-radius=\"2.5\"", "trigger-ai=\"boss&lt;ai&gt;\"",
          "trigger-playlist=", "index=\"2\"", "code=\"b&amp;b\"", "<effect-on-enter", "animname=\"tree-sway\"",
          "<perm-effect", "echo &quot;x &amp; y&quot;", "<cond check=\"once\">", "<type>killed</type>",
          "<param>a&lt;b</param>", "<max-living-monsters>100</max-living-monsters>\n"})
        EXPECT_NE(first.find(kept), std::string::npos) << kept << "\n" << first;
    ASSERT_TRUE(ReadText(first)) << Printed() << first;
    EXPECT_EQ(Written(), first);
    EXPECT_EQ(mMap->mMapObjects[1]->mName, "gate \"old\"");
    EXPECT_EQ(mMap->mRegions[0]->mCondition->GetId(), "a<b");
    EXPECT_EQ(mMap->mRegions[0]->mCondition->GetType(), CCondition::KILLED);
}

// A region effect that is not a console line (of a type this game does not know, of a known type, or with no type
// at all) is written back as it was read, so reading, writing and reading again gives the same map; the effect
// around an unknown type deep inside is kept too.
TEST_F(CMapTest, UnknownRegionEffectsAreKeptAsWritten)
{
    for (const std::string effect :
         {"<effect-on-enter type=\"nova\"><power value=\"3\"/></effect-on-enter>",
          "<effect-on-enter type=\"heal\"><amount value=\"2\"/></effect-on-enter>",
          "<effect-on-enter tqpe=\"console\"><text>echo hi</text></effect-on-enter>",
          "<effect-on-enter type=\"list\"><effect type=\"heal\"><amount value=\"2\"/></effect>"
          "<effect type=\"teleport-far\" x=\"a&amp;b\">text &lt;here&gt;</effect></effect-on-enter>"}) {
        ASSERT_TRUE(ReadText(Plain("<width>1</width><height>1</height>",
                                   "<tiles>aa</tiles><region name=\"r\" x=\"0.5\" y=\"0.5\">" + effect + "</region>")))
            << Printed();
        const std::string first = Written();
        EXPECT_NE(first.find(effect), std::string::npos) << first;
        ASSERT_TRUE(ReadText(first)) << Printed() << first;
        EXPECT_EQ(Written(), first);
    }
}

// A template whose ability summons that template again, and two templates summoning each other, would load for
// ever: each is refused with its chain named, and a map naming one of them fails as with any template that does
// not load.
TEST_F(CMapTest, TemplatesThatSummonThemselvesFailTheMap)
{
    mDir = TestSupport::MakeTempDir();
    const auto monster = [this](const std::string& name, const std::string& summoned) {
        TestSupport::WriteFile(mDir + "/" + name + ".xml",
                               "<root type=\"enemy\"><maxhp min=\"10\" max=\"10\"/><ability name=\"" + mDir + "/" +
                                   name + "-call.xml\"/></root>");
        TestSupport::WriteFile(mDir + "/" + name + "-call.xml",
                               "<root type=\"ability\" class=\"self\"><effect type=\"summon\"><summoner><template "
                               "value=\"" +
                                   mDir + "/" + summoned + ".xml\"/><count value=\"1\"/></summoner></effect></root>");
    };
    monster("narcissus", "narcissus");
    monster("echo", "nymph");
    monster("nymph", "echo");
    const struct
    {
        const char* name;
        std::string chain;
    } cases[] = {
        {"narcissus", mDir + "/narcissus.xml -> " + mDir + "/narcissus-call.xml -> " + mDir + "/narcissus.xml"},
        {"echo", mDir + "/echo.xml -> " + mDir + "/echo-call.xml -> " + mDir + "/nymph.xml -> " + mDir +
                     "/nymph-call.xml -> " + mDir + "/echo.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = mDir + "/" + c.name + ".xml";
        const std::string path = mDir + "/map-" + c.name + ".xml";
        TestSupport::WriteFile(path, Plain("<width>2</width><height>2</height>",
                                           "<tiles>aa aa aa aa</tiles><objtype code=\"wo\" "
                                           "file=\"data/physicals/monsters/wolf.xml\"/><objtype code=\"mo\" file=\"" +
                                               file +
                                               "\"/><obj code=\"wo\" x=\"1.5\" y=\"1.5\"/>"
                                               "<obj code=\"mo\" x=\"0.5\" y=\"0.5\"/>"));
        ClearPrinted();
        EXPECT_FALSE(Read(path));
        const std::string printed = Printed();
        EXPECT_NE(printed.find(c.chain), std::string::npos) << printed;
        EXPECT_NE(printed.find("Cannot load object template file: " + file), std::string::npos) << printed;
    }
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    EXPECT_EQ(resources->GetPhysicalTemplate(mDir + "/narcissus.xml"), nullptr);
    EXPECT_EQ(resources->GetPhysicalTemplate(mDir + "/nymph.xml"), nullptr) << "the whole chain is refused";
    EXPECT_NE(resources->GetPhysicalTemplate("data/physicals/monsters/wolf.xml"), nullptr);
}

// However many objects a file places, a map holds at most MAX_MAP_OBJECTS: a file placing more is refused before
// any object is made, with a message naming the count; one at the bound loads, and the editor adds none beyond it,
// so that what it saves reads back.
TEST_F(CMapTest, AMapPlacesAtMostItsBoundOfObjects)
{
    const auto placing = [](int count) {
        std::string objects = "<objtype code=\"iw\" file=\"data/physicals/invisible-wall.xml\"/>";
        objects.reserve(size_t(count) * 40 + 128);
        for (int i = 0; i < count; ++i)
            objects +=
                "<obj code=\"iw\" x=\"" + std::to_string(i % 512) + ".5\" y=\"" + std::to_string(i / 512) + ".5\"/>";
        return Plain("<width>512</width><height>512</height>", "<tiles>aa</tiles>" + objects);
    };
    const int bound = Map::CMap::MAX_MAP_OBJECTS;
    ClearPrinted();
    EXPECT_FALSE(ReadText(placing(bound + 1)));
    EXPECT_NE(Printed().find("places " + std::to_string(bound + 1) + " objects; a map may place at most " +
                             std::to_string(bound)),
              std::string::npos)
        << Printed();
    EXPECT_TRUE(mMap->mMapObjects.empty());

    ClearPrinted();
    ASSERT_TRUE(ReadText(placing(bound))) << Printed();
    EXPECT_EQ(mMap->mMapObjects.size(), size_t(bound));
    EXPECT_EQ(mMap->AddMapObject("iw", 1.5f, 1.5f, 0.f, false, ""), nullptr);
    EXPECT_NE(Printed().find("the most a map may place"), std::string::npos) << Printed();
    EXPECT_EQ(mMap->mMapObjects.size(), size_t(bound));
}

TEST_F(CMapTest, WritesTheFileLayout)
{
    ASSERT_TRUE(ReadText(Plain("<width>2</width><height>2</height>",
                               "<tiles>aa aa aa aa</tiles><objtype code=\"ab\" "
                               "file=\"data/physicals/invisible-wall.xml\"/><obj code=\"ab\" x=\"3.5\" y=\"7\"/>"
                               "<obj code=\"ab\" x=\"0.333333\" y=\"1000000\" rot=\"90\"/>")));
    const std::string text = Written();
    EXPECT_EQ(text.rfind("<map>\n\t<version>3</version>\n\t<width>2</width>\n\t<height>2</height>\n\t<tiletype", 0),
              0u);
    EXPECT_EQ(text.find("max-living-monsters"), std::string::npos);
    EXPECT_NE(text.find("\t<tiles>\n\t\taa aa \n\t\taa aa \n\t</tiles>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t<obj code=\"ab\" x=\"3.5\" y=\"7\"/>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t<obj code=\"ab\" x=\"0.333333\" y=\"1e+06\" rot=\"90\"/>\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 6), "</map>");

    // An object with parameters is written open and closed, even when it has no template to write them.
    mMap->mMapObjects[0]->mParams = new CTemplateParam;
    mMap->mMapObjects[0]->mTemplate = nullptr;
    testing::internal::CaptureStderr();
    const std::string orphan = Written();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: null object descriptor's template pointer @ CMap::Serialize!\n");
    EXPECT_NE(orphan.find("\t<obj code=\"ab\" x=\"3.5\" y=\"7\">\n\t</obj>\n"), std::string::npos) << orphan;
}

TEST_F(CMapTest, PlacedActorsFaceTheirRotationAndBossesAreTraced)
{
    ASSERT_TRUE(ReadText(Plain("<width>2</width><height>2</height>",
                               "<tiles>aa aa aa aa</tiles><objtype code=\"wo\" "
                               "file=\"data/physicals/monsters/wolf.xml\"/>"
                               "<obj code=\"wo\" name=\"alpha\" x=\"1\" y=\"1\" rot=\"135\" trigger-radius=\"4\" "
                               "trigger-ai=\"boss\" trigger-playlist=\"data/music/boss.xml\"/>")))
        << Printed();
    ASSERT_EQ(mMap->mMapObjects.size(), 1u);
    auto* wolf = dynamic_cast<CActor*>(mMap->mMapObjects[0]->Create());
    ASSERT_NE(wolf, nullptr) << Printed();
    ASSERT_NE(wolf->GetController(), nullptr);
    EXPECT_FLOAT_EQ(wolf->GetController()->GetTrueRot(), 135.f);
    ASSERT_FALSE(CBossManager::GetSingleton()->GetTraced().empty());
    const CBossManager::STraced& traced = CBossManager::GetSingleton()->GetTraced().back();
    EXPECT_EQ(traced.mId, wolf->GetUniqueId());
    EXPECT_EQ(traced.mAI, "boss");
    EXPECT_FLOAT_EQ(traced.mRadius, 4.f);
    EXPECT_EQ(traced.mPlaylist, "data/music/boss.xml");
}

TEST_F(CMapTest, RefusesBrokenAndHostileFilesWithAMessage)
{
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {"<map><version>2</version></map>", "Invalid map version (2, expected 3) for map "},
        {"<map><width>3</width></map>", "Invalid map version (0, expected 3)"},
        // A file that holds no map reads as version 0 (the XML reader says on standard error what it found).
        {"<notamap/>", "Invalid map version (0, expected 3) for map "},
        {"<map><version>3", "Invalid map version (0, expected 3) for map "},
        {"<map>\n<version>3</version>\n<width>2</width\n</map>", "Invalid map version (0, expected 3) for map "},
        {"", "Invalid map version (0, expected 3) for map "},
        {"\n  \n", "Invalid map version (0, expected 3) for map "},
        {"width 3, height 2", "Invalid map version (0, expected 3) for map "},
        {Plain("<width>0</width><height>4</height>", "<tiles>aa</tiles>"), "Invalid map size (0 x 4"},
        {Plain("<width>-3</width><height>4</height>", "<tiles>aa</tiles>"), "Invalid map size (-3 x 4"},
        {Plain("<width>1025</width><height>4</height>", "<tiles>aa</tiles>"), "Invalid map size (1025 x 4"},
        {Plain("<width>4</width><height>99999999999</height>", "<tiles>aa</tiles>"), "Invalid map size"},
        {Plain("<width>x</width><height>4</height>", "<tiles>aa</tiles>"), "Invalid map size (x x 4"},
        {Plain("<height>4</height>", "<tiles>aa</tiles>"), "Invalid map size ( x 4"},
        {"<map><version>3</version><width>2</width><height>2</height><tiles>aa</tiles></map>", "has no tile type"},
        {Plain("<width>2</width><height>2</height>", ""), "failed to load tiles for map "},
        {"<map><version>3</version><width>2</width><height>2</height><tiletype code=\"aa\" image=\"nowhere.png\"/>"
         "<tiles>aa</tiles></map>",
         "Cannot load tile image: nowhere.png"},
        {Plain("<width>2</width><height>2</height>", "<tiles>aa</tiles><objtype code=\"x\" file=\"nowhere.xml\"/>"),
         "Cannot load object template file: nowhere.xml"},
        // An object of no declared type fails the load without a word of its own.
        {Plain("<width>2</width><height>2</height>", "<tiles>aa aa aa aa</tiles><obj code=\"zz\"/>"), ""},
    };
    for (const auto& c : cases) {
        ClearPrinted();
        EXPECT_FALSE(ReadText(c.text)) << c.text;
        if (*c.message)
            EXPECT_NE(Printed().find(c.message), std::string::npos) << c.text << "\n" << Printed();
        else
            EXPECT_EQ(Printed(), "") << c.text;
        EXPECT_TRUE(mMap->GetMapTiles().empty() || mMap->GetSize().x * mMap->GetSize().y > 0);
    }
    // A file that cannot be opened reads as version 0 too.
    ClearPrinted();
    EXPECT_FALSE(Read("tests/fixtures/maps/no-such-map.xml"));
    EXPECT_NE(Printed().find("Invalid map version (0, expected 3) for map tests/fixtures/maps/no-such-map.xml"),
              std::string::npos)
        << Printed();
}

// Tile codes that do not fill the map's size load with a warning naming the map, its size and the count: the
// tiles left over repeat the last code read (the first tile type when there is no code at all); codes past the
// last tile are ignored without a word. A code of no type shows the first type.
TEST_F(CMapTest, TileCodesThatDoNotFillTheSizeLoadWithAWarning)
{
    auto codesOf = [this] {
        std::vector<std::string> codes;
        for (Map::CTile* tile : mMap->GetMapTiles())
            codes.push_back(tile->GetCode());
        return codes;
    };
    ASSERT_TRUE(ReadText(Plain("<width>3</width><height>2</height>",
                               "<tiletype code=\"bb\" image=\"data/maps/themes/meadow/dirt1.png\"/>"
                               "<tiles>bb bb</tiles>")));
    EXPECT_EQ(codesOf(), (std::vector<std::string>{"bb", "bb", "bb", "bb", "bb", "bb"}));
    EXPECT_NE(Printed().find("WARNING: map " + mDir +
                             "/map.xml has 2 tile codes for its 3 x 2 tiles; the other 4 "
                             "tiles repeat the last code (bb)"),
              std::string::npos)
        << Printed();
    // The last code read, not the first: a map whose last rows were cut off goes on with the ground it had.
    ClearPrinted();
    ASSERT_TRUE(ReadText(Plain("<width>3</width><height>2</height>",
                               "<tiletype code=\"bb\" image=\"data/maps/themes/meadow/dirt1.png\"/>"
                               "<tiles>bb aa bb aa</tiles>")));
    EXPECT_EQ(codesOf(), (std::vector<std::string>{"bb", "aa", "bb", "aa", "aa", "aa"}));
    EXPECT_NE(Printed().find("the other 2 tiles repeat the last code (aa)"), std::string::npos) << Printed();
    ASSERT_TRUE(ReadText(Plain("<width>3</width><height>2</height>",
                               "<tiletype code=\"bb\" image=\"data/maps/themes/meadow/dirt1.png\"/>"
                               "<tiles>bb bb</tiles>")));
    // Reading makes no sprites; a tile has one while it is shown.
    EXPECT_EQ(mMap->GetTileDrawer(), nullptr);
    mMap->CreateTileDisplayables();
    EXPECT_EQ(mMap->GetMapTiles()[1]->GetDisplayable(), nullptr);
    mMap->CullVisibility(Rect<float>(0.f, 0.f, 3.f, 2.f));
    ASSERT_NE(mMap->GetMapTiles()[1]->GetDisplayable(), nullptr);
    EXPECT_EQ(mMap->GetMapTiles()[1]->GetDisplayable()->GetImageName(), "data/maps/themes/meadow/dirt1.png");
    EXPECT_EQ(mMap->GetMapTiles()[4]->GetDisplayable()->GetImageName(), "data/maps/themes/meadow/dirt1.png");
    EXPECT_EQ(mMap->GetMapTiles()[4]->GetDisplayable()->GetPosition(), Vector2<float>(1.5f * 64, 1.5f * 64));
    // The map written back is whole.
    EXPECT_NE(Written().find("\n\t\tbb bb bb \n\t\tbb bb bb \n"), std::string::npos) << Written();

    ClearPrinted();
    ASSERT_TRUE(ReadText(Plain("<width>2</width><height>1</height>", "<tiles> </tiles>")));
    EXPECT_EQ(codesOf(), (std::vector<std::string>{"aa", "aa"}));
    EXPECT_NE(Printed().find("has 0 tile codes for its 2 x 1 tiles; the other 2 tiles take the first tile type (aa)"),
              std::string::npos)
        << Printed();

    // A million codes for a 20 x 16 map: the first 320 are its tiles, and the rest are passed over in silence.
    ClearPrinted();
    std::string many;
    many.reserve(3000000);
    for (int i = 0; i < 1000000; ++i)
        many += i < 320 ? "aa " : "zz ";
    ASSERT_TRUE(ReadText(Plain("<width>20</width><height>16</height>", "<tiles>" + many + "</tiles>")));
    EXPECT_EQ(codesOf(), std::vector<std::string>(320, "aa"));
    EXPECT_EQ(Printed(), "");

    // Exactly as many codes as tiles: no warning; a code of no type shows the first type.
    ClearPrinted();
    ASSERT_TRUE(ReadText(Plain("<width>2</width><height>1</height>", "<tiles>\n\t\taa nope \n\t</tiles>")));
    EXPECT_EQ(codesOf(), (std::vector<std::string>{"aa", "nope"}));
    EXPECT_EQ(Printed().find("tile codes"), std::string::npos) << Printed();
    EXPECT_EQ(mMap->GetTileTypeIndex("nope"), 0);

    // A tile type whose code holds a blank is left out, with a warning: a tile written with its code would read back
    // as two, and what the map writes must read back the same.
    ClearPrinted();
    ASSERT_TRUE(ReadText("<map><version>3</version><width>3</width><height>1</height>"
                         "<tiletype code=\"\r/t b\" image=\"data/maps/themes/meadow/dirt1.png\"/>" +
                         std::string(GRASS) + "<tiles>aa</tiles></map>"));
    EXPECT_NE(Printed().find("is left out: a tile code holds no blank"), std::string::npos) << Printed();
    EXPECT_EQ(codesOf(), (std::vector<std::string>{"aa", "aa", "aa"}));
    const std::string first = Written();
    ASSERT_TRUE(ReadText(first));
    EXPECT_EQ(Written(), first);
}

// Types are found by their code, whatever their number: a code declared twice is its first type's, the last of
// thousands of types are found for every tile, and types appended or replaced after the reading (as the editor
// does) are found too. A map declaring more types than any map of ours is refused with a message.
TEST_F(CMapTest, TypesAreFoundByCodeAndTooManyAreRefused)
{
    const auto types = [](int count, const char* element, const char* file) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::string("<") + element + " code=\"t" + std::to_string(i) + "\" " + file + "/>";
        return text;
    };
    const char* const dirt = "image=\"data/maps/themes/meadow/dirt1.png\"";
    const int count = Map::CMap::MAX_TILE_TYPES;
    const std::string lastNumbered = "t" + std::to_string(count - 4);
    std::string tiles;
    for (int i = 0; i < 64 * 64; ++i)
        tiles += i % 2 ? "tz " : lastNumbered + " ";
    // GRASS declares "aa" first, then t0 to t4092, t0 again and tz: as many types as a map may have.
    ASSERT_TRUE(ReadText(Plain("<width>64</width><height>64</height>",
                               types(count - 3, "tiletype", dirt) + "<tiletype code=\"t0\" " + dirt + "/>" +
                                   "<tiletype code=\"tz\" " + dirt + "/>" + "<tiles>" + tiles + "</tiles>")))
        << Printed();
    ASSERT_EQ(mMap->mTileTypes.size(), static_cast<size_t>(count));
    EXPECT_EQ(mMap->GetTileTypeIndex("aa"), 0);
    EXPECT_EQ(mMap->GetTileTypeIndex("t0"), 1);
    EXPECT_EQ(mMap->GetTileTypeIndex(lastNumbered), count - 3);
    EXPECT_EQ(mMap->GetTileTypeIndex("tz"), count - 1);
    EXPECT_EQ(mMap->GetMapTiles()[4094]->GetCode(), lastNumbered);
    EXPECT_EQ(mMap->GetMapTiles()[4095]->GetCode(), "tz");
    EXPECT_EQ(mMap->GetTileTypeIndex("nope"), 0);
    mMap->mTileTypes.push_back(new Map::CMapTileType{"new", "data/maps/themes/meadow/dirt1.png", 0});
    EXPECT_EQ(mMap->GetTileTypeIndex("new"), count);
    delete mMap->mTileTypes[1];
    mMap->mTileTypes[1] = new Map::CMapTileType{"other", "data/maps/themes/meadow/dirt1.png", 0};
    // The place remembered for "t0" holds another code now: the index is built afresh.
    EXPECT_EQ(mMap->GetTileTypeIndex("t0"), count - 2);
    EXPECT_EQ(mMap->GetTileTypeIndex("other"), 1);
    mMap->ClearTiles();
    mMap->mTileTypes.push_back(new Map::CMapTileType{"t0", "data/maps/themes/meadow/dirt1.png", 0});
    EXPECT_EQ(mMap->GetTileTypeIndex("t0"), 0);

    const std::string goblin = "file=\"data/physicals/monsters/goblin.xml\"";
    ASSERT_TRUE(ReadText(Plain("<width>1</width><height>1</height>",
                               "<tiles>aa</tiles>" + types(Map::CMap::MAX_OBJECT_TYPES, "objtype", goblin.c_str()) +
                                   "<obj code=\"t4095\" x=\"0.5\" y=\"0.5\"/>")))
        << Printed();
    EXPECT_EQ(mMap->GetMapObjectTypeIndex("t4095"), Map::CMap::MAX_OBJECT_TYPES - 1);
    EXPECT_EQ(mMap->GetMapObjectTypeIndex("none"), -1);
    ASSERT_EQ(mMap->mMapObjects.size(), 1u);

    ClearPrinted();
    EXPECT_FALSE(ReadText(Plain("<width>1</width><height>1</height>",
                                types(Map::CMap::MAX_TILE_TYPES, "tiletype", dirt) + "<tiles>aa</tiles>")));
    EXPECT_NE(Printed().find("Too many tile types in map " + mDir + "/map.xml (at most 4096)"), std::string::npos)
        << Printed();
    ClearPrinted();
    EXPECT_FALSE(
        ReadText(Plain("<width>1</width><height>1</height>",
                       "<tiles>aa</tiles>" + types(Map::CMap::MAX_OBJECT_TYPES + 1, "objtype", goblin.c_str()))));
    EXPECT_NE(Printed().find("Too many object types in map " + mDir + "/map.xml (at most 4096)"), std::string::npos)
        << Printed();
}

TEST_F(CMapTest, CullingShowsOnlyTheTilesUnderTheView)
{
    ASSERT_TRUE(ReadText(Plain("<width>10</width><height>10</height>", "<tiles>aa</tiles>")));
    mMap->CreateTileDisplayables();
    auto shown = [&] {
        std::vector<int> visible;
        for (size_t i = 0; i < mMap->GetMapTiles().size(); ++i)
            if (mMap->GetMapTiles()[i]->GetDisplayable() && mMap->GetMapTiles()[i]->GetDisplayable()->GetCanDraw())
                visible.push_back(static_cast<int>(i));
        return visible;
    };
    EXPECT_TRUE(shown().empty());
    mMap->CullVisibility(Rect<float>(2.5f, 3.9f, 7.2f, 8.0f));
    std::vector<int> expected;
    // The tiles under the view, and a spare one beyond each side.
    for (int y = 2; y <= 9; ++y)
        for (int x = 1; x <= 8; ++x)
            expected.push_back(y * 10 + x);
    EXPECT_EQ(shown(), expected);
    mMap->CullVisibility(Rect<float>(-4.f, -4.f, 20.f, 20.f));
    EXPECT_EQ(shown().size(), 100u);
    mMap->CullVisibility(Rect<float>(30.f, 30.f, 40.f, 40.f));
    EXPECT_TRUE(shown().empty());
    mMap->CullVisibility(Rect<float>(-1e30f, 0.f, 1e30f, 0.5f));
    EXPECT_EQ(shown().size(), 20u);
    mMap->HideAllTiles();
    EXPECT_TRUE(shown().empty());
}

TEST_F(CMapTest, SaveReplacesTheFileWholeOrKeepsTheOldOne)
{
    ASSERT_TRUE(Read("tests/fixtures/maps/small-a.xml"));
    mDir = TestSupport::MakeTempDir();
    const std::string path = mDir + "/saved.xml";
    TestSupport::WriteFile(path, "old");
    ASSERT_TRUE(mMap->Save(path));
    const std::string saved = TestSupport::ReadFile(path);
    EXPECT_EQ(saved, Written());
    EXPECT_EQ(boost::filesystem::directory_iterator(mDir)->path().filename(), "saved.xml");

    // A directory the game cannot write to: the old file stays as it was and the save reports failure.
    ASSERT_EQ(chmod(mDir.c_str(), 0500), 0);
    if (access((mDir + "/probe").c_str(), F_OK) != 0 && geteuid() != 0) {
        EXPECT_FALSE(mMap->Save(path));
        EXPECT_EQ(TestSupport::ReadFile(path), saved);
    }
    chmod(mDir.c_str(), 0700);
    EXPECT_FALSE(mMap->Save(mDir + "/no/such/dir/map.xml"));
}

TEST_F(CMapTest, RegionDescriptorsNameThemselvesAndWriteTheirElement)
{
    Map::CRegionDescriptor region("", Vector2<float>(10.f, 10.f), 3.f);
    EXPECT_EQ(region.mName, "region" + std::to_string(region.mId));
    region.mName = "a\"b";
    region.mNextMap = "x.xml";
    EXPECT_EQ(region.Serialize(), "<region name=\"a&quot;b\" x=\"10\" y=\"10\" rot=\"0\" scale=\"3\">\n"
                                  "\t<next-map>x.xml</next-map>\n\t<next-map-region></next-map-region>\n</region>\n");
}

} // namespace
