// The map's tiles shown through the tile drawer: a tile shown looks exactly as a displayable made for it alone
// (picture, place, size and corners), only the tiles under the view are shown, the drawer keeps only as many
// displayables as tiles were shown at once, and tiles painted or added by the editor show at the next culling.

#include "Map/CMap.h"
#include "Map/CTile.h"
#include "Map/CTileDrawer.h"
#include "Rendering/CDisplayable.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <SFML/Graphics/Vertex.hpp>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <string>

namespace {

const char* const IMAGES[] = {"data/maps/themes/meadow/grass1.png", "data/maps/themes/meadow/dirt1.png",
                              "data/maps/themes/meadow/stone1.png"};

class CTileDrawerTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mDir = TestSupport::MakeTempDir();
    }
    void TearDown() override
    {
        // Deleted while tiles are shown: the drawer lets go of them first (the sanitizers watch).
        delete mMap;
        boost::filesystem::remove_all(mDir);
        WorldFixture::TearDown();
    }

    // A map of width x height whose tiles cycle through three types of different pictures, with one tile of an
    // unknown code (shown as the first type).
    void Read(int width, int height)
    {
        std::string text = "<map><version>3</version><width>" + std::to_string(width) + "</width><height>" +
                           std::to_string(height) + "</height>";
        text += "<tiletype code=\"gg\" image=\"" + std::string(IMAGES[0]) + "\"/>";
        text += "<tiletype code=\"dd\" image=\"" + std::string(IMAGES[1]) + "\" index=\"-1\"/>";
        text += "<tiletype code=\"ss\" image=\"" + std::string(IMAGES[2]) + "\"/>";
        text += "<tiles>";
        const char* const codes[] = {"gg", "dd", "ss", "dd", "gg"};
        for (int i = 0; i < width * height; ++i)
            text += std::string(i == 7 ? "zz" : codes[(i * 3 + i / width) % 5]) + " ";
        text += "</tiles></map>";
        TestSupport::WriteFile(mDir + "/map.xml", text);
        mMap = new Map::CMap;
        ASSERT_TRUE(mMap->LoadFromXML(mDir + "/map.xml"));
        mMap->CreateTileDisplayables();
    }

    const Map::CMapTileType& TypeOf(const Map::CTile* tile) const
    {
        return *mMap->mTileTypes[static_cast<size_t>(mMap->GetTileTypeIndex(tile->GetCode()))];
    }

    // Every tile of the rectangle (inclusive) is shown exactly as a displayable of its own, made as a tile's
    // displayable always was; every other tile is not shown.
    void ExpectShown(const Rect<int>& rect, bool any)
    {
        const Vector2<int> size = mMap->GetSize();
        size_t shown = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                SCOPED_TRACE(testing::Message() << "tile " << x << ", " << y);
                const Map::CTile* tile = mMap->GetMapTiles()[static_cast<size_t>(y * size.x + x)];
                const bool inside = any && x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
                CDisplayable* actual = tile->GetDisplayable();
                ASSERT_EQ(actual != nullptr && actual->GetCanDraw(), inside);
                if (!inside)
                    continue;
                ++shown;
                CDisplayable own;
                own.SetStaticImage(TypeOf(tile).image, TypeOf(tile).index, 0.f);
                own.SetPosition(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                own.SetCanDraw(false);
                own.SetScale(Map::CTile::OVERLAP_SCALE);
                EXPECT_EQ(actual->GetImageName(), own.GetImageName());
                EXPECT_EQ(actual->GetPosition(), own.GetPosition());
                EXPECT_EQ(actual->GetScale(), own.GetScale());
                EXPECT_EQ(actual->GetSFSprite()->getTexture(), own.GetSFSprite()->getTexture());
                EXPECT_EQ(actual->GetSFSprite()->getTextureRect(), own.GetSFSprite()->getTextureRect());
                sf::Vertex a[4], b[4];
                actual->GetSFSprite()->GetWorldQuad(a, sf::Vector2f());
                own.GetSFSprite()->GetWorldQuad(b, sf::Vector2f());
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(a[k].position, b[k].position) << k;
                    EXPECT_EQ(a[k].texCoords, b[k].texCoords) << k;
                    EXPECT_EQ(a[k].color, b[k].color) << k;
                }
            }
        }
        EXPECT_EQ(mMap->GetTileDrawer()->GetShownCount(), shown);
    }

    Map::CMap* mMap = nullptr;
    std::string mDir;
};

TEST_F(CTileDrawerTest, ShownTilesLookAsDisplayablesOfTheirOwnWhileTheViewMoves)
{
    ASSERT_NO_FATAL_FAILURE(Read(14, 11));
    EXPECT_EQ(mMap->GetTileDrawer()->GetShownCount(), 0u);
    const struct
    {
        Rect<float> view;
        Rect<int> tiles;
        bool any;
    } views[] = {
        // The tiles under the view and a spare one beyond each side, within the map.
        {{2.5f, 3.9f, 7.2f, 8.0f}, {1, 2, 8, 9}, true},
        // Scrolling by less than a tile keeps the same tiles; by more, the displayables move to other tiles,
        // of other types.
        {{2.7f, 3.95f, 7.4f, 8.05f}, {1, 2, 8, 9}, true},
        {{3.1f, 4.2f, 7.8f, 8.3f}, {2, 3, 8, 9}, true},
        {{0.f, 0.f, 3.f, 2.f}, {0, 0, 4, 3}, true},
        {{-4.f, -4.f, 20.f, 20.f}, {0, 0, 13, 10}, true},
        {{9.5f, 6.5f, 12.5f, 9.5f}, {8, 5, 13, 10}, true},
        {{30.f, 30.f, 40.f, 40.f}, {}, false},
        {{1.f, 1.f, 2.f, 2.f}, {0, 0, 3, 3}, true},
    };
    size_t most = 0;
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << "view " << v.view.Left << ", " << v.view.Top);
        mMap->CullVisibility(v.view);
        ASSERT_NO_FATAL_FAILURE(ExpectShown(v.tiles, v.any));
        if (v.any)
            most = std::max(most, static_cast<size_t>(v.tiles.GetWidth() + 1) * (v.tiles.GetHeight() + 1));
        // The drawer never holds more displayables than tiles were shown at once.
        EXPECT_EQ(mMap->GetTileDrawer()->GetCapacity(), most);
    }
    mMap->HideAllTiles();
    ASSERT_NO_FATAL_FAILURE(ExpectShown({}, false));
}

TEST_F(CTileDrawerTest, PaintedAndAddedTilesShowAtTheNextCulling)
{
    ASSERT_NO_FATAL_FAILURE(Read(6, 5));
    const Rect<float> view(0.f, 0.f, 20.f, 20.f);
    mMap->CullVisibility(view);
    ASSERT_NO_FATAL_FAILURE(ExpectShown({0, 0, 5, 4}, true));

    // The painted tile leaves a hole until the next culling; the others stay shown.
    ASSERT_TRUE(mMap->SetTile(2, 1, "ss"));
    Map::CTile* painted = mMap->GetMapTiles()[8];
    EXPECT_EQ(painted->GetDisplayable(), nullptr);
    EXPECT_NE(mMap->GetMapTiles()[9]->GetDisplayable(), nullptr);
    mMap->CullVisibility(view);
    ASSERT_NO_FATAL_FAILURE(ExpectShown({0, 0, 5, 4}, true));
    EXPECT_EQ(painted->GetDisplayable()->GetImageName(), IMAGES[2]);

    // Grown and shrunk under the same view: the new tiles show, the dropped ones are let go.
    ASSERT_TRUE(mMap->Resize(9, 7, IMAGES[1]));
    mMap->CullVisibility(view);
    ASSERT_NO_FATAL_FAILURE(ExpectShown({0, 0, 8, 6}, true));
    ASSERT_TRUE(mMap->Resize(3, 2, ""));
    mMap->CullVisibility(view);
    ASSERT_NO_FATAL_FAILURE(ExpectShown({0, 0, 2, 1}, true));
}

} // namespace
