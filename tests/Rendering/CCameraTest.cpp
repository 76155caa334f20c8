/*
 * Drives the camera by hand with fixed frame steps and checks where it ends up: blending to a
 * point, trailing, staying inside the map, zoom and the view queries. Targets go in as tiles and
 * GetPosition() comes back in pixels, 64 to a tile, while GetPositionInGame() stays in tiles. A
 * typical test lays down a map with SetMap(), gives an order and calls Steps(); SetPosition()
 * needs no step. The fixture's 1024 × 768 window at zoom 1 makes the view 16 × 12 tiles, which the
 * expected numbers build on.
 */
#include "CGameOptions.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMapManager.h"
#include "Platform/IWorldView.h"
#include "Rendering/CCamera.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class Camera : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        options = CGameOptions::GetSingleton();
        options->SetScreenSize(1024, 768);
        // googletest allows one stderr capture at a time, so this one is closed again before a
        // test body opens its own.
        testing::internal::CaptureStderr();
        camera = CCamera::GetSingleton();
        testing::internal::GetCapturedStderr();
        camera->SetZoom(1.f);
    }

    void SetMap(float width, float height)
    {
        // The map is a single node measured in tiles: a width of 100 means 6400 pixels. The old
        // node has to go first, because a test may call this again with a smaller map.
        auto& nodes = Map::CMapManager::GetSingleton()->GetScene()->GetQuadTreeNodes();
        nodes.clear();
        nodes.emplace_back(Rect<float>(0.f, 0.f, width, height));
    }

    void Steps(int n)
    {
        // A step is a frame of 25 ms, so 40 steps make one second.
        for (int i = 0; i < n; ++i)
            camera->FrameStarted(0.025f);
    }

    CGameOptions* options = nullptr;
    CCamera* camera = nullptr;
};

} // namespace

TEST_F(Camera, GoToBlendsInAStraightLineAtConstantSpeed)
{
    SetMap(1000.f, 1000.f);
    camera->GoTo(20.f, 20.f, 0.f);
    Steps(1);
    ASSERT_EQ(camera->GetPositionInGame(), Vector2<float>(20.f, 20.f));
    // Two seconds from (20, 20) to (30, 25): after one second both axes are half-way, at (25,
    // 22.5).
    camera->GoTo(30.f, 25.f, 2.f);
    Steps(40);
    EXPECT_NEAR(camera->GetPositionInGame().x, 25.f, 1e-3);
    EXPECT_NEAR(camera->GetPositionInGame().y, 22.5f, 1e-3);
    Steps(40);
    EXPECT_NEAR(camera->GetPositionInGame().x, 30.f, 1e-3);
    EXPECT_NEAR(camera->GetPositionInGame().y, 25.f, 1e-3);
    // Arriving does not end the order; the task stays set.
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_GO_TO);
    // The view follows the camera.
    EXPECT_NEAR(camera->GetView().getCenter().x, 30.f * 64.f, 0.1f);
}

TEST_F(Camera, TrailsAPhysicalAndLetsGoWhenItDies)
{
    SetMap(1000.f, 1000.f);
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    CPhysical* physical = physicals->Create<CPhysical>(L"hero");
    physical->SetPosition(Vector2<float>(40.f, 50.f));
    camera->TrailPhysical(physical, 0.f);
    Steps(1);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(40.f, 50.f));
    physical->SetPosition(Vector2<float>(41.f, 50.f));
    Steps(1);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(41.f, 50.f));

    // The camera must not read the physical once it is gone: it stays where it was.
    physicals->DestroyPhysical(physical);
    // Checked before any further step: the destruction itself must clear the camera's pointer, not
    // the next frame.
    EXPECT_EQ(camera->GetTrailedPhysical(), nullptr);
    Steps(3);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(41.f, 50.f));
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_NONE);

    // A null target starts no task, even with a blend time.
    camera->TrailPhysical(nullptr, 1.f);
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_NONE);
}

TEST_F(Camera, TrailPlayersWithoutPlayersStaysAndStopCameraClears)
{
    SetMap(1000.f, 1000.f);
    camera->GoTo(12.f, 13.f, 0.f);
    Steps(1);
    camera->TrailPlayers(0.f);
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_TRAIL_PLAYERS);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(12.f, 13.f));
    camera->GoTo(1.f, 1.f, 5.f);
    // The five-second blend is dropped before a frame has used it, so the steps below must not
    // move the camera towards (1, 1).
    camera->StopCamera();
    Steps(4);
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_NONE);
    EXPECT_EQ(camera->GetBlendTime(), 0.f);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(12.f, 13.f));
}

TEST_F(Camera, KeepsTheViewInsideTheMap)
{
    SetMap(100.f, 100.f);
    // The map is 6400 pixels square, so the centre may lie half a view from each edge: 512..5888
    // across and 384..6016 down. Tile 50 is pixel 3200 and passes unchanged; tile 200 would be
    // 12800 and is held at 5888.
    const struct
    {
        float x, y, expectedX, expectedY;
    } cases[] = {{-50.f, -50.f, 512.f, 384.f}, {200.f, 200.f, 5888.f, 6016.f}, {50.f, 40.f, 3200.f, 2560.f}};
    for (const auto& c : cases) {
        camera->SetPosition(Vector2<float>(c.x, c.y));
        EXPECT_EQ(camera->GetPosition(), Vector2<float>(c.expectedX, c.expectedY)) << c.x << "," << c.y;
    }
    // A map narrower than the view sits in its middle, whatever the target.
    SetMap(10.f, 100.f);
    // The axes are handled apart: x is centred at 640 / 2 = 320, while y still follows the target,
    // 40 × 64 = 2560.
    camera->SetPosition(Vector2<float>(80.f, 40.f));
    EXPECT_EQ(camera->GetPosition(), Vector2<float>(320.f, 2560.f));
    // With the right half of the window as view area, a map of 384 pixels is centred in that half (window pixels
    // 512..1024): the view spans -576..448, the half -64..448, the map 0..384.
    SetMap(6.f, 100.f);
    camera->SetViewArea(50.f, 0.f, 100.f, 100.f);
    camera->SetPosition(Vector2<float>(80.f, 40.f));
    // The map's middle is 192 and the middle of the right half lies 256 right of the camera: 192 -
    // 256 = -64.
    EXPECT_EQ(camera->GetPosition().x, -64.f);
    camera->SetViewArea(0.f, 0.f, 100.f, 100.f);
}

TEST_F(Camera, WithoutAMapNothingMoves)
{
    Map::CMapManager::GetSingleton()->GetScene()->GetQuadTreeNodes().clear();
    const Vector2<float> before = camera->GetPosition();
    camera->GoTo(30.f, 30.f, 0.f);
    Steps(2);
    camera->SetPosition(Vector2<float>(5.f, 5.f));
    EXPECT_EQ(camera->GetPosition(), before);
}

// The engine alone, with no world installed: the camera knows no map to stay in and no players to trail, whatever
// the map manager's scene holds.
TEST_F(Camera, WithoutAWorldItKeepsItsPlace)
{
    SetMap(100.f, 100.f);
    camera->SetPosition(Vector2<float>(20.f, 20.f));
    const Vector2<float> before = camera->GetPosition();
    // The scene still holds its 100 × 100 node, so a camera that went on reading it would move to
    // (3200, 2560) below.
    IWorldView::Install(nullptr);
    camera->SetPosition(Vector2<float>(50.f, 40.f));
    EXPECT_EQ(camera->GetPosition(), before);
    camera->TrailPlayers(0.f);
    Steps(2);
    EXPECT_EQ(camera->GetPosition(), before);
}

TEST_F(Camera, ZoomComesFromTheExpressionOrDefaultsToOne)
{
    // The game's own settings.
    camera->LoadSettings();
    EXPECT_EQ(camera->GetZoomExpression(), "resX / 1024");
    camera->UpdateSettings();
    EXPECT_FLOAT_EQ(camera->GetZoom(), 1.f);
    // The expression gives 2048 / 1024 = 2. The view is the window divided by the zoom, so it
    // still spans 1024 × 768.
    options->SetScreenSize(2048, 1536);
    camera->UpdateSettings();
    EXPECT_FLOAT_EQ(camera->GetZoom(), 2.f);
    EXPECT_FLOAT_EQ(camera->GetView().getSize().x, 1024.f);
    EXPECT_FLOAT_EQ(camera->GetView().getSize().y, 768.f);
}

TEST_F(Camera, BadZoomExpressionsGiveAMessageAndZoomOne)
{
    // Messages are matched as substrings. The one for sqrt(-1) stops before the value, because C
    // libraries spell NaN differently; -768 comes from the screen height set in SetUp().
    const struct
    {
        const char* expression;
        const char* message;
    } cases[] = {{"resX / (", "error - parsing of expresion resX / ( failed: "},
                 {"", "error - parsing of expresion  failed: "},
                 {"1 / 0", "warning: CCamera::UpdateSettings - zoom expression 1 / 0 gives inf"},
                 {"0 - resY", "warning: CCamera::UpdateSettings - zoom expression 0 - resY gives -768"},
                 {"sqrt(-1)", "warning: CCamera::UpdateSettings - zoom expression sqrt(-1) gives"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        // Starting from 3 shows that the final 1 is set by UpdateSettings() and not left over.
        camera->SetZoom(3.f);
        camera->SetZoomExpression(c.expression);
        camera->UpdateSettings();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.expression << ": " << err;
        EXPECT_FLOAT_EQ(camera->GetZoom(), 1.f) << c.expression;
    }
}

TEST_F(Camera, ViewQueries)
{
    SetMap(1000.f, 1000.f);
    camera->GoTo(20.f, 10.f, 0.f);
    Steps(1);
    EXPECT_EQ(camera->GetViewTopLeft(), Vector2<float>(1280.f - 512.f, 640.f - 384.f));
    const Rect<float> view = camera->GetViewRectInGame();
    EXPECT_FLOAT_EQ(view.Left, 12.f);
    EXPECT_FLOAT_EQ(view.Right, 28.f);
    // GUI coordinates are percentages of the window. The centred tile gives 50; tile 0 lies left
    // of the view, which begins at 12, and is held at 0, as tile 99 is at 100.
    EXPECT_EQ(camera->TileToGui(Vector2<float>(20.f, 10.f)), Vector2<float>(50.f, 50.f));
    EXPECT_EQ(camera->TileToGui(Vector2<float>(0.f, 10.f)), Vector2<float>(0.f, 50.f));
    EXPECT_EQ(camera->TileToGui(Vector2<float>(99.f, 99.f)), Vector2<float>(100.f, 100.f));
    EXPECT_TRUE(camera->FramesDuringPause(PV_INPUT_SUSPENDED));
    EXPECT_FALSE(camera->FramesDuringPause(PV_CONSOLE));
}
