// The first meadow map drawn in a real window at three resolutions: its tiles, walls and sprites show, the view
// opens on the same part of the map at every size (the zoom shows 1024 world pixels across), the map fills the
// window, and moving the camera culls the tiles left behind. Shots are kept in the test temporary directory
// ("brannoc-map-*.png") for a look by eye.

#include "FrameCapture.h"
#include "CGame.h"
#include "CGameOptions.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CTile.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "TestSupport.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace {

struct SSize
{
    unsigned width, height;
};

class MapScreenshotTest : public testing::TestWithParam<SSize>
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        TestSupport::KeepGraphicsContext();
        mSize = GetParam();
        CGameOptions* options = CGameOptions::GetSingleton();
        options->SetScreenSize(mSize.width, mSize.height);
        CGame* game = CGame::GetSingleton();
        game->SetRenderWindow(new sf::RenderWindow(sf::VideoMode(mSize.width, mSize.height), "map", sf::Style::None));
        game->SetEventSource([](Platform::Event&) { return false; });
        mCamera = CCamera::GetSingleton();
        mCamera->UpdateSettings();
        mMaps = Map::CMapManager::GetSingleton();
        // The view a map entered is framed by and drawn through, as the game's composition root hands it over.
        mMaps->SetCamera(mCamera);
        CDrawableManager::GetSingleton()->SetCamera(mCamera);
        CPhysicalManager::GetSingleton();
    }

    sf::Image Shot(const std::string& name)
    {
        mMaps->FrameStarted(0.f);
        return TestSupport::DrawAndCapture(nullptr, "map-" + name + "-" + std::to_string(mSize.width));
    }

    // The window pixel of a point of the world, in tiles.
    sf::Color At(const sf::Image& shot, float x, float y) const
    {
        const Rect<float> view = mCamera->GetViewRectInGame();
        const float px = (x - view.Left) / (view.Right - view.Left) * static_cast<float>(mSize.width);
        const float py = (y - view.Top) / (view.Bottom - view.Top) * static_cast<float>(mSize.height);
        return shot.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
    }

    bool TileShown(int x, int y)
    {
        Map::CMap* map = mMaps->GetCurrentMap();
        const CDisplayable* shown = map->GetMapTiles()[static_cast<size_t>(y * map->GetSize().x + x)]->GetDisplayable();
        return shown && shown->GetCanDraw();
    }

    SSize mSize{};
    CCamera* mCamera = nullptr;
    Map::CMapManager* mMaps = nullptr;
};

TEST_P(MapScreenshotTest, TheFirstMapIsFramedTheSameWayAndCulled)
{
    ASSERT_TRUE(mMaps->SetMap("data/maps/meadow-a.xml", true, ""));
    const sf::Image shot = Shot("meadow-a");

    // 1024 world pixels (16 tiles) across at every size; the view opens on the region "entry" (5.5, 12.5), held
    // inside the 24 x 18 map, so its left edge is the map's and its bottom edge the map's bottom.
    const Rect<float> view = mCamera->GetViewRectInGame();
    EXPECT_NEAR(view.Left, 0.f, 1e-3f);
    EXPECT_NEAR(view.Right, 16.f, 1e-3f);
    EXPECT_NEAR(view.Bottom, 18.f, 1e-3f);

    // The map fills the window: no pixel is left black.
    int black = 0;
    for (unsigned y = 0; y < mSize.height; y += 7)
        for (unsigned x = 0; x < mSize.width; x += 7)
            black += shot.getPixel(x, y) == sf::Color::Black ? 1 : 0;
    EXPECT_EQ(black, 0);

    // A wall of the left border (grey masonry), the grass beside it (green) and the tree in the foreground.
    const sf::Color wall = At(shot, 0.5f, 10.2f);
    const sf::Color grass = At(shot, 2.5f, 9.5f);
    EXPECT_LT(std::abs(int(wall.r) - int(wall.g)), 40) << int(wall.r) << "," << int(wall.g) << "," << int(wall.b);
    EXPECT_GT(grass.g, grass.r + 20);
    EXPECT_GT(grass.g, grass.b + 20);
    const sf::Color tree = At(shot, 7.f, 9.2f);
    EXPECT_NE(tree, At(shot, 7.f, 7.f));

    // Only the tiles under the view are shown.
    EXPECT_TRUE(TileShown(0, 17));
    EXPECT_FALSE(TileShown(23, 0));
    mCamera->SetPosition(Vector2<float>(100.f, 0.f));
    Shot("meadow-a-moved");
    EXPECT_FALSE(TileShown(0, 17));
    EXPECT_TRUE(TileShown(23, 0));
    int visible = 0, total = 0;
    mMaps->GetSceneManager()->SceneStats(visible, total);
    EXPECT_GT(total, visible);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, MapScreenshotTest,
                         testing::Values(SSize{800, 600}, SSize{1024, 768}, SSize{1280, 1024}),
                         [](const testing::TestParamInfo<SSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
