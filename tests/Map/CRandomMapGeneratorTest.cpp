// The random map generator piece by piece: reading part sets, the tunnels and their bounds, tiles and blended
// tiles, walls, decorations and the placement of objects and regions, each on small grids with a random source
// the test controls. Part sets, pictures and blended tiles live in a temporary folder of the test's own.

#include "GUI/CHud.h"
#include "Map/CRandomMapGenerator.h"
#include "Platform/CPixelImage.h"
#include "Logic/CWorld.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <deque>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Map::CRandomMapGenerator;
using Map::SRandomMapDesc;
using Platform::CPixelImage;
using Platform::SPixel;

class CRandomMapGeneratorTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mDir = TestSupport::MakeTempDir();
        mGen.SetTilesDirectory(mDir + "/tiles");
        // The object types of these sets are names only: every one but an empty name passes for a template.
        mGen.SetTemplateCheck([](const std::string& file) { return file != "broken"; });
        // Four plain pictures and a mask of each kind the blend reads.
        Picture("red.png", 64, 64, {255, 0, 0, 255});
        Picture("green.png", 64, 64, {0, 255, 0, 255});
        Picture("blue.png", 32, 32, {0, 0, 255, 255});
        Picture("white.png", 64, 64, {255, 255, 255, 255});
        Picture("clear-mask.png", 64, 64, {0, 0, 0, 0});
        Picture("red-mask.png", 64, 64, {255, 0, 0, 255});
        Picture("small-mask.png", 32, 32, {255, 0, 0, 255});
        Picture("rock.png", 64, 64, {90, 90, 90, 255});
        Picture("tree.png", 64, 64, {0, 90, 0, 255});
    }
    void TearDown() override
    {
        boost::filesystem::remove_all(mDir);
        WorldFixture::TearDown();
    }

    std::string Path(const std::string& name) const { return mDir + "/" + name; }

    void Picture(const std::string& name, unsigned w, unsigned h, SPixel colour)
    {
        ASSERT_TRUE(CPixelImage(w, h, colour).Save(Path(name)));
    }

    // A part-set file of the sets given, with the object types of every test.
    std::string Sets(const std::string& sets, const std::string& masks = "")
    {
        const std::string file = Path("generator.xml");
        TestSupport::WriteFile(file,
                               "<root type=\"map-gen\">" + sets +
                                   "<lairs><lair level=\"3\" file=\"l3\"/><lair level=\"1\" file=\"l1\"/>"
                                   "<lair level=\"2\" file=\"l2\"/></lairs>"
                                   "<monsters><monster level=\"1\" file=\"m1\"/><monster level=\"2\" file=\"m2\"/>"
                                   "<monster level=\"5\" file=\"m5\"/></monsters>"
                                   "<items><item level=\"2\" file=\"i2\"/><item level=\"4\" file=\"i4\"/></items>"
                                   "<tile-masks>" +
                                   masks + "</tile-masks></root>");
        return file;
    }

    std::string Set(const std::string& name, const std::vector<std::string>& tiles)
    {
        std::string text = "<set name=\"" + name + "\"><tiles>";
        for (const std::string& t : tiles)
            text += "<tile image=\"" + Path(t) + "\"/>";
        return text + "</tiles><doodahs><doodah file=\"" + Path("rock.png") + "\"/><doodah file=\"" + Path("tree.png") +
               "\" z=\"foreground\"/></doodahs></set>";
    }

    // Draws come from the list, then from 0 upwards; the test knows every value the generator sees.
    void Script(std::deque<int> values)
    {
        mScript = std::move(values);
        mGen.SetRandom([this] {
            if (mScript.empty())
                return mNext++;
            const int v = mScript.front();
            mScript.pop_front();
            return v;
        });
    }

    // A grid of the size with the cells of the text free ('.' free, '#' blocked), rows top to bottom.
    void Grid(const std::vector<std::string>& rows, SRandomMapDesc request = {})
    {
        request.mWidth = unsigned(rows[0].size());
        request.mHeight = unsigned(rows.size());
        if (request.mPartSet.empty())
            request.mPartSet = "one";
        mGen.Begin(request);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                mGen.SetCell(int(x), int(y), rows[y][x] == '.' ? 1 : 0);
    }

    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    static std::vector<float> Numbers(const std::string& text, const std::string& attribute)
    {
        std::vector<float> out;
        const std::regex pattern(attribute + "=\"([-0-9.e]+)\"");
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            out.push_back(std::stof((*it)[1]));
        return out;
    }

    std::string mDir;
    CRandomMapGenerator mGen;
    std::deque<int> mScript;
    int mNext = 0;
};

TEST_F(CRandomMapGeneratorTest, PartSetsKeepTheFirstOfANameAndSkipSetsMissingTilesOrDecorations)
{
    const std::string file = Sets(Set("one", {"red.png"}) + Set("one", {"green.png", "red.png"}) +
                                      "<set name=\"bare\"><doodahs><doodah file=\"x.png\"/></doodahs></set>"
                                      "<set name=\"plain\"><tiles><tile image=\"x.png\"/></tiles></set>",
                                  "<tile-mask file=\"" + Path("red-mask.png") + "\"/><tile-mask file=\"" +
                                      Path("small-mask.png") + "\"/><tile-mask file=\"" + Path("missing.png") +
                                      "\"/><tile-mask file=\"" + Path("garbage.png") + "\"/>");
    TestSupport::WriteFile(Path("garbage.png"), "not a picture at all");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(mGen.LoadPartSets(file));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("set one already loaded, omitting..."), std::string::npos);
    EXPECT_NE(err.find("set bare doesn't contain any tiles, omitting..."), std::string::npos);
    EXPECT_NE(err.find("set plain doesn't contain any doodahs, omitting..."), std::string::npos);
    ASSERT_EQ(mGen.GetPartSets().size(), 1u);
    EXPECT_EQ(mGen.GetPartSets().at("one").mTiles, std::vector<std::string>{Path("red.png")});
    EXPECT_TRUE(mGen.GetPartSets().at("one").mDoodahs[1].mForeground);
    EXPECT_FALSE(mGen.GetPartSets().at("one").mDoodahs[0].mForeground);

    // Lists sorted by level. Every mask keeps its number, the unusable ones too (smaller than 64 x 64, missing, no
    // picture at all): reading them says nothing, a generation names them.
    ASSERT_EQ(mGen.GetLairTypes().size(), 3u);
    EXPECT_EQ(mGen.GetLairTypes()[0].mFile, "l1");
    EXPECT_EQ(mGen.GetLairTypes()[2].mFile, "l3");
    EXPECT_TRUE(CRandomMapGenerator::VectorCompareFunc({"a", 1}, {"b", 2}));
    EXPECT_FALSE(CRandomMapGenerator::VectorCompareFunc({"a", 2}, {"b", 2}));
    EXPECT_EQ(mGen.GetTileMasks(), (std::vector<std::string>{Path("red-mask.png"), Path("small-mask.png"),
                                                             Path("missing.png"), Path("garbage.png")}));
    EXPECT_EQ(Count(err, "mask"), 0) << err;
    EXPECT_EQ(Count(err, "garbage.png"), 0) << err;
    EXPECT_EQ(Count(err, "missing.png"), 0) << err;

    TestSupport::WriteFile(Path("wrong.xml"), "<root type=\"map\"/>");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mGen.LoadPartSets(Path("wrong.xml")));
    // The type's message is the last thing said, with no line end.
    const std::string said = testing::internal::GetCapturedStderr();
    const size_t at = said.rfind("CRandomMapGenerator::LoadPartSets");
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.substr(at), "CRandomMapGenerator::LoadPartSets: invalid XML type \"map\", \"map-gen\" expected");
}

TEST_F(CRandomMapGeneratorTest, TunnelsFreeTheShareAskedAsOneNetworkOrStopWithAReason)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png"}))));
    struct SCase
    {
        unsigned w, h;
        float percent;
        // Whether the tunnels meet the target.
        bool done;
        unsigned minFree, maxFree;
    };
    const SCase cases[] = {
        {40, 30, 60.f, true, 480, 1200},       // at least 40 % freed, one network
        {40, 30, 100.f, true, 0, 0},           // target 0: nothing carved
        {40, 30, 250.f, true, 0, 0},           // clamped to 100
        {12, 12, -5.f, true, 144, 144},        // clamped to 0: every cell
        {1, 1, 0.f, false, 0, 0},              // one cell: no tunnel has a length
        {600, 600, 0.f, true, 360000, 360000}, // every cell of a large map, the branches reaching the last
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.percent << "%");
        CWorld::Get().Random().Seed(7);
        SRandomMapDesc request;
        request.mPartSet = "one";
        request.mWidth = c.w;
        request.mHeight = c.h;
        request.mObstaclesPercent = c.percent;
        mGen.Begin(request);
        testing::internal::CaptureStderr();
        const bool done = mGen.GenerateMap();
        EXPECT_EQ(done, c.done);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("- map (tunnels): "), std::string::npos);
        std::vector<Vector2<int>> free;
        for (int y = 0; y < int(c.h); ++y)
            for (int x = 0; x < int(c.w); ++x)
                if (mGen.GetCell(x, y))
                    free.push_back({x, y});
        EXPECT_GE(free.size(), c.minFree);
        EXPECT_LE(free.size(), c.maxFree);
        if (!done) {
            EXPECT_NE(mGen.GetError().find("free only"), std::string::npos) << mGen.GetError();
        }
        // A target of nothing blocked is met only by every cell freed.
        if (done && c.percent <= 0.f) {
            EXPECT_EQ(free.size(), c.w * c.h);
        }
        // Every tunnel after the first starts where an earlier one went: one network.
        if (done && free.size() > 1 && c.w * c.h < 5000) {
            for (const Vector2<int>& cell : free)
                ASSERT_NE(mGen.DistanceDijkstra(free[0], cell), -1) << cell.x << "," << cell.y;
        }
    }
}

// A share of obstacles from 10 % to the most makes a map of every size: where the tunnels between the first nodes
// cannot free enough (large maps with few obstacles), the network branches out to new nodes and stays one.
TEST_F(CRandomMapGeneratorTest, ObstacleSharesFromTenPercentWorkOnEverySize)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png"}))));
    const Vector2<int> sizes[] = {{2, 2}, {7, 5}, {40, 3}, {64, 64}, {1024, 1024}, {1024, 2}, {3, 1024}, {300, 40}};
    for (const Vector2<int>& size : sizes) {
        for (const float percent : {10.f, 18.f, 39.f, CRandomMapGenerator::MAX_OBSTACLES}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " " << percent << "%");
            SRandomMapDesc request;
            request.mPartSet = "one";
            request.mWidth = unsigned(size.x);
            request.mHeight = unsigned(size.y);
            request.mObstaclesPercent = percent;
            EXPECT_EQ(mGen.CheckRequest(request), "");
            CWorld::Get().Random().Seed(5);
            mGen.Begin(request);
            testing::internal::CaptureStderr();
            EXPECT_TRUE(mGen.GenerateMap()) << mGen.GetError();
            testing::internal::GetCapturedStderr();
            std::vector<Vector2<int>> free;
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    if (mGen.GetCell(x, y))
                        free.push_back({x, y});
            const double cells = double(size.x) * double(size.y);
            EXPECT_GE(double(free.size()), std::floor((100.0 - percent) / 100.0 * cells));
            // One network: every free cell is reached from the first, side by side.
            if (free.empty())
                continue;
            std::vector<char> seen(size_t(cells), 0);
            std::vector<Vector2<int>> queue{free[0]};
            seen[size_t(free[0].y * size.x + free[0].x)] = 1;
            for (size_t i = 0; i < queue.size(); ++i) {
                const Vector2<int> p = queue[i];
                for (const Vector2<int>& s : {Vector2<int>(p.x - 1, p.y), Vector2<int>(p.x + 1, p.y),
                                              Vector2<int>(p.x, p.y - 1), Vector2<int>(p.x, p.y + 1)}) {
                    if (s.x < 0 || s.y < 0 || s.x >= size.x || s.y >= size.y || !mGen.GetCell(s.x, s.y) ||
                        seen[size_t(s.y * size.x + s.x)])
                        continue;
                    seen[size_t(s.y * size.x + s.x)] = 1;
                    queue.push_back(s);
                }
            }
            EXPECT_EQ(queue.size(), free.size());
        }
    }
}

// Any share of obstacles is taken and held to 0 to 100: one that is not at least 0 (NaN too) frees the whole map,
// with neither walls nor decorations; one above 100 leaves it rock, a decoration on every cell and no wall.
TEST_F(CRandomMapGeneratorTest, ObstacleSharesOutsideTheirRangeAreClampedNotRefused)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png"}))));
    const struct
    {
        float percent;
        bool open;
    } cases[] = {{0.f, true}, {-5.f, true}, {std::numeric_limits<float>::quiet_NaN(), true}, {150.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        SRandomMapDesc request;
        request.mPartSet = "one";
        request.mWidth = request.mHeight = 8;
        request.mObstaclesPercent = c.percent;
        EXPECT_EQ(mGen.CheckRequest(request), "");
        CWorld::Get().Random().Seed(4);
        mGen.SetRandom([] { return CRandomGenerator::Shared().Draw(); });
        testing::internal::CaptureStderr();
        ASSERT_TRUE(mGen.GenerateRandomMap(Path("clamped.xml"), request)) << mGen.GetError();
        testing::internal::GetCapturedStderr();
        const std::string text = TestSupport::ReadFile(Path("clamped.xml"));
        EXPECT_EQ(Count(text, "<obj code=\"iw\""), 0) << "no free cell beside a blocked one";
        EXPECT_EQ(Count(text, "<sprite "), c.open ? 0 : 64);
    }
}

TEST_F(CRandomMapGeneratorTest, TunnelsCarveTwoCellsWideAlongTheDrawnNodes)
{
    // Nodes from (row, column) draws: 0 at (1, 1), 1 at (5, 1), 2 at (5, 3), the rest at (0, 0). The first tunnel
    // runs 0 -> 1; the next must start at a used node, so the unused 7 is drawn again, then 1 -> 2. 56.25 % of
    // 8 x 4 blocked leaves 14 cells to free, which the two tunnels give exactly.
    std::deque<int> script = {1, 1, 1, 5, 3, 5};
    script.resize(2 * CRandomMapGenerator::NODES, 0);
    script.insert(script.end(), {0, 1, 7, 1, 2});
    SRandomMapDesc request;
    request.mObstaclesPercent = 56.25f;
    Grid({"########", "########", "########", "########"}, request);
    Script(script);
    ASSERT_TRUE(mGen.GenerateTunnelsGraph());
    EXPECT_TRUE(mScript.empty());
    std::string grid;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
            grid += mGen.GetCell(x, y) ? '.' : '#';
        grid += '|';
    }
    EXPECT_EQ(grid, "########|#......#|#......#|#####..#|");
}

TEST_F(CRandomMapGeneratorTest, TheRandomWalkStopsWhenItCannotReachItsShare)
{
    SRandomMapDesc request;
    request.mWidth = 1;
    request.mHeight = 1;
    mGen.Begin(request);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mGen.GenerateTunnelsFromRandomCenter());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the walk freed only 0 of the 1 cells"), std::string::npos);

    CWorld::Get().Random().Seed(3);
    request.mWidth = 20;
    request.mHeight = 20;
    request.mObstaclesPercent = 50.f;
    mGen.Begin(request);
    EXPECT_TRUE(mGen.GenerateTunnelsFromRandomCenter());
    int free = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            free += mGen.GetCell(x, y) ? 1 : 0;
    EXPECT_EQ(free, 200);
}

TEST_F(CRandomMapGeneratorTest, TileCodesCountInTwentyFiveLetters)
{
    const std::pair<unsigned, const char*> cases[] = {{0, "a"},   {24, "y"},  {25, "ab"},
                                                      {26, "bb"}, {50, "ac"}, {625, "aab"}};
    for (const auto& [index, code] : cases)
        EXPECT_EQ(CRandomMapGenerator::TileCode(index), code) << index;
}

TEST_F(CRandomMapGeneratorTest, BlendsFollowTheMaskOrFadeBilinearly)
{
    CPixelImage red, green, blue, white, clear, redMask;
    ASSERT_TRUE(red.Load(Path("red.png")) && green.Load(Path("green.png")) && blue.Load(Path("blue.png")) &&
                white.Load(Path("white.png")) && clear.Load(Path("clear-mask.png")) &&
                redMask.Load(Path("red-mask.png")));
    const CPixelImage* corners[4] = {&red, &green, &blue, &white};
    // A transparent mask pixel shows the bottom-right picture alone, an opaque red one the top left alone.
    EXPECT_EQ(CRandomMapGenerator::Blend(corners, &clear).Get(10, 50), (SPixel{255, 255, 255, 255}));
    EXPECT_EQ(CRandomMapGenerator::Blend(corners, &redMask).Get(50, 10), (SPixel{255, 0, 0, 255}));
    // Without a mask: the top-left corner pixel is the top-left picture, the middle a quarter of each (the
    // 32 x 32 picture stretched over the tile), truncated per picture: 63 from the white one and 63 from the
    // coloured one in every channel.
    const CPixelImage plain = CRandomMapGenerator::Blend(corners, nullptr);
    EXPECT_EQ(plain.Get(0, 0), (SPixel{255, 0, 0, 255}));
    EXPECT_EQ(plain.Get(32, 32), (SPixel{126, 126, 126, 255}));
    EXPECT_EQ(plain.GetWidth(), 64u);
}

TEST_F(CRandomMapGeneratorTest, TilesBlendBetweenBaseTilesAndReuseTheirFiles)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png"}) + Set("two", {"red.png", "green.png"}),
                                       "<tile-mask file=\"" + Path("red-mask.png") + "\"/>")));
    // One picture: every blended tile is that picture, saved once for the one mask.
    Grid({"...", "...", "..."});
    ASSERT_TRUE(mGen.PlaceTiles());
    std::string text = mGen.GetMapText();
    const std::string copy =
        mGen.BlendedTileName(Path("red.png"), Path("red.png"), Path("red.png"), Path("red.png"), 0);
    EXPECT_EQ(Count(text, "<tiletype"), 2);
    EXPECT_NE(text.find("<tiletype code=\"b\" image=\"" + copy + "\"/>"), std::string::npos);
    EXPECT_NE(text.find("\t<tiles>\n\ta b a \n\tb b b \n\ta b a \n\t</tiles>\n"), std::string::npos) << text;
    CPixelImage saved;
    ASSERT_TRUE(saved.Load(copy));
    EXPECT_EQ(saved.Get(5, 5), (SPixel{255, 0, 0, 255}));

    // Two pictures, base tiles drawn 1 (green) then 0 (red) on a 4-wide row: the odd last column and row blend
    // towards the base tile before them, so they name one picture on both sides.
    SRandomMapDesc two;
    two.mPartSet = "two";
    Grid({"....", "...."}, two);
    Script({1, 0});
    ASSERT_TRUE(mGen.PlaceTiles());
    text = mGen.GetMapText();
    const std::string g = Path("green.png"), r = Path("red.png");
    EXPECT_NE(text.find(mGen.BlendedTileName(g, r, g, r, 0)), std::string::npos);
    EXPECT_NE(text.find(mGen.BlendedTileName(r, r, r, r, 0)), std::string::npos);
    EXPECT_NE(text.find(mGen.BlendedTileName(g, g, g, g, 0)), std::string::npos);
    EXPECT_EQ(text.find(mGen.BlendedTileName(r, g, r, g, 0)), std::string::npos);
    // Width 1: only vertical blends.
    Grid({".", ".", "."}, two);
    Script({0, 1});
    ASSERT_TRUE(mGen.PlaceTiles());
    EXPECT_NE(mGen.GetMapText().find(mGen.BlendedTileName(r, r, g, g, 0)), std::string::npos);
}

// A mask that cannot serve (smaller than a tile, missing, not a picture) gives its tiles the plain blend: the
// generation goes on and makes its map, and says so once a mask, where the user reads what the command did,
// without a word from the picture reader. A mask larger than a tile serves with its top left corner.
TEST_F(CRandomMapGeneratorTest, AnUnusableMaskIsNamedOnceAndGivesThePlainBlend)
{
    TestSupport::WriteFile(Path("broken-mask.png"), "\x89PNG\r\n\x1a\n but no picture follows");
    CPixelImage large(128, 128, SPixel{0, 0, 0, 0});
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x)
            large.Set(x, y, SPixel{255, 0, 0, 255});
    ASSERT_TRUE(large.Save(Path("large-mask.png")));
    const char* unusable[] = {"small-mask.png", "missing.png", "broken-mask.png"};
    std::string masks;
    for (const char* mask : unusable)
        masks += "<tile-mask file=\"" + Path(mask) + "\"/>";
    masks += "<tile-mask file=\"" + Path("large-mask.png") + "\"/>";
    const std::string file = Sets(Set("two", {"red.png", "green.png"}), masks);
    // Each mask file is named on one line at most: the game's console shows its lines on standard error too.
    const auto linesNaming = [](const std::string& text, const std::string& name) {
        int lines = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines += line.find(name) != std::string::npos ? 1 : 0;
        return lines;
    };
    testing::internal::CaptureStderr();
    ASSERT_TRUE(mGen.LoadPartSets(file));
    const std::string read = testing::internal::GetCapturedStderr();
    for (const char* mask : unusable)
        EXPECT_EQ(linesNaming(read, mask), 0) << "the masks are read without a word: " << read;
    EXPECT_EQ(Printed(), "");

    // Base tiles green then red; the three blended cells draw the small, the missing and the large mask.
    const std::string g = Path("green.png"), r = Path("red.png");
    SRandomMapDesc two;
    two.mPartSet = "two";
    Grid({"...", "..."}, two);
    Script({1, 0, 0, 1, 3});
    testing::internal::CaptureStderr();
    ASSERT_TRUE(mGen.PlaceTiles());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string printed = Printed();
    EXPECT_EQ(Count(printed, "Warning: the tile mask "), 3) << printed;
    // The broken one is named with what the picture reader found wrong, whatever its words.
    const char* reasons[] = {"it is 32x32 pixels, smaller than a tile's 64x64", "there is no such file", ""};
    for (size_t i = 0; i < std::size(unusable); ++i) {
        EXPECT_NE(printed.find("Warning: the tile mask " + Path(unusable[i]) + " cannot be used (" + reasons[i]),
                  std::string::npos)
            << printed;
        EXPECT_EQ(linesNaming(err, unusable[i]), 1) << err;
    }
    EXPECT_EQ(linesNaming(err, "large-mask"), 0) << err;
    CPixelImage red, green;
    ASSERT_TRUE(red.Load(r) && green.Load(g));
    const CPixelImage* corners[4] = {&green, &red, &green, &red};
    const CPixelImage plain = CRandomMapGenerator::Blend(corners, nullptr);
    CPixelImage made;
    ASSERT_TRUE(made.Load(mGen.BlendedTileName(g, r, g, r, 0)));
    for (unsigned at : {0u, 17u, 40u, 63u})
        EXPECT_EQ(made.Get(at, at), plain.Get(at, at)) << at;
    // The large mask's top left tile is opaque red: the middle cell's tile shows its top-left picture alone.
    ASSERT_TRUE(made.Load(mGen.BlendedTileName(g, r, g, r, 3)));
    EXPECT_EQ(made.Get(40, 40), CRandomMapGenerator::Blend(corners, &large).Get(40, 40));
    EXPECT_EQ(made.Get(40, 40), (SPixel{0, 255, 0, 255}));

    // The whole generation makes its map, and names each mask once again.
    ClearPrinted();
    SRandomMapDesc request;
    request.mPartSet = "two";
    request.mWidth = request.mHeight = 8;
    request.mObstaclesPercent = 50.f;
    CWorld::Get().Random().Seed(3);
    mGen.SetRandom([] { return CRandomGenerator::Shared().Draw(); });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(mGen.GenerateRandomMap(Path("out.xml"), request)) << mGen.GetError();
    const std::string generated = testing::internal::GetCapturedStderr();
    for (const char* mask : unusable)
        EXPECT_EQ(linesNaming(generated, mask), 1) << generated;
    EXPECT_EQ(Count(Printed(), "Warning: the tile mask "), 3) << Printed();
    EXPECT_EQ(mGen.GetError(), "");
    EXPECT_TRUE(boost::filesystem::exists(Path("out.xml")));
}

// A generation killed while it wrote a blended tile leaves the tile's temporary file in the tiles folder: the
// next generation removes it (its writer is gone) and keeps a running writer's.
TEST_F(CRandomMapGeneratorTest, TheTemporariesOfAKilledGenerationGoBeforeTheNextOne)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png", "green.png"}))));
    boost::filesystem::create_directories(Path("tiles"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string killed = Path("tiles/.screen-" + std::to_string(child) + "-140737.png");
    const std::string running = Path("tiles/.screen-" + std::to_string(getpid()) + "-1.png");
    TestSupport::WriteFile(killed, "half a tile");
    TestSupport::WriteFile(running, "being written");
    SRandomMapDesc request;
    request.mPartSet = "one";
    request.mWidth = request.mHeight = 6;
    request.mObstaclesPercent = 50.f;
    CWorld::Get().Random().Seed(2);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(mGen.GenerateRandomMap(Path("out.xml"), request)) << mGen.GetError();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(boost::filesystem::exists(killed));
    EXPECT_TRUE(boost::filesystem::exists(running));
}

TEST_F(CRandomMapGeneratorTest, ATileThatCannotBeMadeFailsTheGenerationWithoutAMap)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png"}))));
    const std::string map = Path("out.xml");
    TestSupport::WriteFile(map, "old map");
    SRandomMapDesc request;
    request.mWidth = 8;
    request.mHeight = 8;
    request.mObstaclesPercent = 50.f;
    request.mPartSet = "one";
    // The blended tile's name is taken by a folder.
    boost::filesystem::create_directories(
        mGen.BlendedTileName(Path("red.png"), Path("red.png"), Path("red.png"), Path("red.png"), 0xFFFFFFFFu));
    CWorld::Get().Random().Seed(1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mGen.GenerateRandomMap(map, request));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot save"), std::string::npos) << err;
    EXPECT_NE(err.find("Whole map: "), std::string::npos);
    EXPECT_EQ(TestSupport::ReadFile(map), "old map");
}

// What cannot make a map that loads is refused before any work, each with its reason: numbers outside their
// limits, sets whose pictures do not load (refused when read), object types that do not load while objects are
// asked for, and a target that is a folder or a symbolic link.
TEST_F(CRandomMapGeneratorTest, RequestsAndSetsThatCannotMakeALoadableMapAreRefusedWithTheirReason)
{
    const std::string file = Path("generator.xml");
    TestSupport::WriteFile(file,
                           "<root type=\"map-gen\">" + Set("one", {"red.png"}) + Set("lost", {"missing.png"}) +
                               Set("generated", {"tiles/1_2.png"}) + "<set name=\"bare\"><tiles><tile image=\"" +
                               Path("red.png") + "\"/></tiles><doodahs><doodah file=\"" + Path("nowhere.png") +
                               "\"/></doodahs></set>"
                               "<monsters><monster level=\"1\" file=\"m1\"/><monster level=\"2\" file=\"\"/></monsters>"
                               "<items><item level=\"1\" file=\"broken\"/></items></root>");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(mGen.LoadPartSets(file));
    const std::string loaded = testing::internal::GetCapturedStderr();
    EXPECT_NE(loaded.find("set lost refused: its tile picture"), std::string::npos) << loaded;
    EXPECT_EQ(mGen.GetPartSets().size(), 1u);
    EXPECT_EQ(mGen.GetRefusedSets().size(), 3u);

    const std::string map = Path("out.xml");
    TestSupport::WriteFile(map, "old map");
    boost::filesystem::create_directories(Path("folder.xml"));
    boost::filesystem::create_symlink(map, Path("link.xml"));
    struct SCase
    {
        const char* set;
        unsigned w, h;
        float percent;
        unsigned monsters;
        bool place;
        const char* target;
        std::string reason;
    };
    const SCase cases[] = {
        {"one", 0, 8, 50, 0, false, "out.xml", "sizeX must be a whole number from 1 to 1024, not \"0\""},
        {"one", 8, 1025, 50, 0, false, "out.xml", "sizeY must be a whole number from 1 to 1024, not \"1025\""},
        {"one", 8, 8, 50, 300, true, "out.xml", "monstersCount must be a whole number from 0 to 256, not \"300\""},
        {"lost", 8, 8, 50, 0, false, "out.xml",
         "the part set \"lost\" was refused when it was read: its tile picture \"" + Path("missing.png") +
             "\" cannot be loaded"},
        {"generated", 8, 8, 50, 0, false, "out.xml", "lies among the generated tiles"},
        {"bare", 8, 8, 50, 0, false, "out.xml", "its decoration picture \"" + Path("nowhere.png") + "\" cannot be"},
        {"swamp", 8, 8, 50, 0, false, "out.xml", "unknown part set \"swamp\"; the sets are: one"},
        // The first type that does not load names the reason: the monsters are read before the items.
        {"one", 8, 8, 50, 1, true, "out.xml", "no objects can be placed: the monster type \"\" of " + file},
        {"one", 8, 8, 50, 0, false, "folder.xml", "it is a folder"},
        {"one", 8, 8, 50, 0, false, "link.xml", "it is a symbolic link"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.reason);
        SRandomMapDesc request;
        request.mPartSet = c.set;
        request.mWidth = c.w;
        request.mHeight = c.h;
        request.mObstaclesPercent = c.percent;
        request.mMonsters = c.monsters;
        request.mPlaceObjects = c.place;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(mGen.GenerateRandomMap(Path(c.target), request));
        testing::internal::GetCapturedStderr();
        EXPECT_NE(mGen.GetError().find(c.reason), std::string::npos) << mGen.GetError();
        EXPECT_EQ(TestSupport::ReadFile(map), "old map");
    }
    EXPECT_TRUE(boost::filesystem::is_symlink(Path("link.xml")));
    EXPECT_TRUE(boost::filesystem::is_directory(Path("folder.xml")));

    // The good set without objects to place still makes its map.
    SRandomMapDesc good;
    good.mPartSet = "one";
    good.mWidth = good.mHeight = 8;
    good.mObstaclesPercent = 50.f;
    CWorld::Get().Random().Seed(3);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(mGen.GenerateRandomMap(map, good)) << mGen.GetError();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TestSupport::ReadFile(map).rfind("<map>", 0), 0u);

    // A share that leaves less than a cell, all of it at 100: the map is written all rock, without walls and with
    // a decoration on every cell.
    for (const auto& [side, percent] : {std::pair<unsigned, float>{8, 100.f}, std::pair<unsigned, float>{1, 50.f}}) {
        SRandomMapDesc rock = good;
        rock.mWidth = rock.mHeight = side;
        rock.mObstaclesPercent = percent;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(mGen.GenerateRandomMap(map, rock)) << mGen.GetError();
        testing::internal::GetCapturedStderr();
        const std::string text = TestSupport::ReadFile(map);
        EXPECT_EQ(Count(text, "<obj "), 0) << text;
        EXPECT_EQ(Count(text, "<sprite"), int(side * side)) << text;
    }
}

TEST_F(CRandomMapGeneratorTest, WallsEdgeTheFreeAreaAndDecorationsCoverTheRest)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png"}))));
    Grid({"###", "#.#", "###"});
    ASSERT_TRUE(mGen.PlaceWalls());
    const std::string walls = mGen.GetMapText();
    EXPECT_NE(walls.find("<objtype code=\"iw\" file=\"data/physicals/invisible-wall.xml\" />"), std::string::npos);
    // The four side neighbours of the free cell, at their centres, row by row; corners have no free side.
    EXPECT_EQ(Numbers(walls, "x"), (std::vector<float>{1.5f, 0.5f, 2.5f, 1.5f}));
    EXPECT_EQ(Numbers(walls, "y"), (std::vector<float>{0.5f, 1.5f, 1.5f, 2.5f}));

    Grid({"###", "#.#", "###"});
    // Per blocked cell: doodah, x, y, scale, rotation. The largest fractions, so edge scales are capped.
    mGen.SetRandom([] { return 0x7FFFFFFF; });
    ASSERT_TRUE(mGen.PlaceDoodahs());
    const std::string text = mGen.GetMapText();
    EXPECT_EQ(Count(text, "<sprite"), 8);
    const std::vector<float> scales = Numbers(text, "scale");
    ASSERT_EQ(scales.size(), 8u);
    for (size_t i = 0; i < scales.size(); ++i) {
        const bool corner = i == 0 || i == 2 || i == 5 || i == 7;
        if (corner)
            EXPECT_NEAR(scales[i], 4.3f / 3.f, 1e-4f);
        else
            EXPECT_FLOAT_EQ(scales[i], 1.1f);
    }
    // Within the middle half of the cell, as far as six written digits tell.
    for (float x : Numbers(text, "x")) {
        EXPECT_GE(x - std::floor(x), 0.25f);
        EXPECT_LE(x - std::floor(x), 0.75f);
    }
    EXPECT_NE(text.find("tree.png\""), std::string::npos);
    EXPECT_NE(text.find("rot=\"" + std::to_string(0x7FFFFFFF % 360) + "\" z=\"foreground\""), std::string::npos);
}

TEST_F(CRandomMapGeneratorTest, ObjectsOfTheMapLevelStandOnFreeCells)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png"}))));
    SRandomMapDesc request;
    request.mMapLevel = 2;
    request.mLairs = 9;
    request.mItems = 3;
    request.mMonsters = 4;
    Grid({"#..", "...", "..#"}, request);
    // Lairs: free cell (col 2, row 1 from draws 1 then 2), offsets, rotation 0, kind draws 0 to 8.
    std::deque<int> script;
    for (int k = 0; k < 9; ++k)
        script.insert(script.end(), {1, 2, 0, 0, 0, k});
    Script(script);
    ASSERT_TRUE(mGen.PlaceLairs());
    std::string text = mGen.GetMapText();
    // Level 2 reaches the second type: lair0 is level 2, lair1 level 1, no lair2.
    EXPECT_NE(text.find("<objtype code=\"lair0\" file=\"l2\" />"), std::string::npos);
    EXPECT_NE(text.find("<objtype code=\"lair1\" file=\"l1\" />"), std::string::npos);
    EXPECT_EQ(text.find("lair2"), std::string::npos);
    EXPECT_EQ(Count(text, "<obj code=\"lair1\""), 5); // kinds 0 to 4
    EXPECT_EQ(Count(text, "<obj code=\"lair0\""), 4);
    EXPECT_EQ(mGen.GetCell(2, 1), 4);
    EXPECT_EQ(mGen.GetAvailableCells(), 0u);

    // Items: candidates are the types not above the level, highest first; a blocked draw (0, 0) is drawn again.
    request.mItems = 1;
    Grid({"#..", "...", "..#"}, request);
    Script({0, 0, 0, 1, 0, 0, 1});
    ASSERT_TRUE(mGen.PlaceItems());
    text = mGen.GetMapText();
    EXPECT_NE(text.find("<objtype code=\"item0\" file=\"i2\" />"), std::string::npos);
    EXPECT_EQ(text.find("i4"), std::string::npos);
    EXPECT_NE(text.find("<obj code=\"item0\" x=\"1.25\" y=\"0.25\" />"), std::string::npos) << text;
    EXPECT_EQ(mGen.GetCell(1, 0), 8);

    // Monsters climb from the lowest type: level 1 is below 2, so q = r4 mod 2 below 1 stops at type 1, and
    // otherwise type 1 (level 2) is reached by its level.
    request.mMonsters = 2;
    Grid({"...", "...", "..."}, request);
    Script({0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 2});
    ASSERT_TRUE(mGen.PlaceMonsters());
    text = mGen.GetMapText();
    EXPECT_EQ(Count(text, "<objtype code=\"monster"), 3);
    EXPECT_EQ(Count(text, "<obj code=\"monster1\""), 2);
}

TEST_F(CRandomMapGeneratorTest, RegionsLieFarApartOnFreeCellsAndAGridWithoutOneFails)
{
    ASSERT_TRUE(mGen.LoadPartSets(Sets(Set("one", {"red.png"}))));
    CWorld::Get().Random().Seed(5);
    Grid({".....", "####.", ".....", ".####", "....."});
    EXPECT_EQ(mGen.DistanceDijkstra({0, 0}, {4, 4}), 16);
    EXPECT_EQ(mGen.DistanceDijkstra({2, 2}, {2, 2}), 0);
    ASSERT_TRUE(mGen.PlaceRegions());
    const std::string text = mGen.GetMapText();
    const std::vector<float> xs = Numbers(text, "x"), ys = Numbers(text, "y");
    // The entry, the exit and the exit's marker, which stands on the exit's own centre.
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(mGen.GetCell(int(xs[0]), int(ys[0])), 1);
    EXPECT_EQ(mGen.GetCell(int(xs[1]), int(ys[1])), 1);
    EXPECT_GE(mGen.DistanceDijkstra({int(xs[0]), int(ys[0])}, {int(xs[1]), int(ys[1])}), 12);
    EXPECT_NE(text.find("<next-map>data/maps/meadow-a.xml</next-map>"), std::string::npos);
    // The marker is a decoration under the players, which blocks nothing.
    EXPECT_NE(text.find("<sprite file=\"data/maps/random/exit-portal.png\" animname=\"maps/random/exit-portal/idle\""),
              std::string::npos);
    EXPECT_NE(text.find("z=\"background\" />"), std::string::npos);
    EXPECT_EQ(xs[2], xs[1]);
    EXPECT_EQ(ys[2], ys[1]);

    // One free cell: the entry stands on it and no exit is made beside it.
    Grid({"##", "#."});
    ASSERT_TRUE(mGen.PlaceRegions());
    EXPECT_NE(mGen.GetMapText().find("<region name=\"entry\" x=\"1.5\" y=\"1.5\""), std::string::npos);
    EXPECT_EQ(mGen.GetMapText().find("exit"), std::string::npos);

    // The players' badges cover the top corners of the view, which shows the map's corners there: the exit lies
    // where they do not cover it, as long as the map has such a place.
    const int hud = CRandomMapGenerator::HUD_CORNER_TILES;
    EXPECT_GE(float(hud) * 64.f, GUI::CHud::BADGE_SIZE);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        CWorld::Get().Random().Seed(seed);
        Grid({"............", "............", "............", "....##......", "............", "............"});
        ASSERT_TRUE(mGen.PlaceRegions());
        const std::vector<float> ex = Numbers(mGen.GetMapText(), "x"), ey = Numbers(mGen.GetMapText(), "y");
        ASSERT_EQ(ex.size(), 3u);
        const bool covered = ey[1] < float(hud) && (ex[1] < float(hud) || ex[1] >= float(12 - hud));
        EXPECT_FALSE(covered) << "seed " << seed << ": exit at " << ex[1] << "," << ey[1];
    }
    // Free ground only under a badge: the exit is made there all the same.
    Grid({"...#####", "...#####", "...#####", "########"});
    ASSERT_TRUE(mGen.PlaceRegions());
    EXPECT_NE(mGen.GetMapText().find("<region name=\"exit\""), std::string::npos);

    Grid({"##", "##"});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mGen.PlaceRegions());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no free cell"), std::string::npos);
    Grid({"."});
    EXPECT_FALSE(mGen.PlaceRegions());
}

} // namespace
