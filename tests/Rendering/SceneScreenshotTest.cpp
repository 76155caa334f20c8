// A scene put together by console lines, drawn into a real window under Xvfb and read back before display: the
// z order, the rotation sense, atlas parts, sub-rectangles, animations, and the camera's position and zoom all
// show in coarse regions of the picture (llvmpipe may differ in detail, so no exact pixels).

#include "FrameCapture.h"
#include "CGameOptions.h"
#include "Commands/AnimCommands.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Map/CMapManager.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace {

constexpr unsigned WIDTH = 800;
constexpr unsigned HEIGHT = 600;

void RunLines(std::initializer_list<const wchar_t*> lines)
{
    for (const wchar_t* line : lines)
        CCommands::GetSingleton()->ParseCommand(line);
}

// The mean colour of a 16 × 16 block around a point.
sf::Color Mean(const sf::Image& image, int cx, int cy)
{
    unsigned r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - 8; y < cy + 8; ++y)
        for (int x = cx - 8; x < cx + 8; ++x) {
            const sf::Color c = image.getPixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    return sf::Color(r / n, g / n, b / n);
}

::testing::AssertionResult Near(const sf::Color& c, int r, int g, int b, const char* what)
{
    const int tolerance = 40;
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": got (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                                         << "), expected about (" << r << ", " << g << ", " << b << ")";
}

} // namespace

TEST(SceneScreenshot, ScriptedSceneShowsInZOrderThroughTheCamera)
{
    CGame* game = TestSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetScreenSize(WIDTH, HEIGHT);
    auto* window = new sf::RenderWindow(sf::VideoMode(WIDTH, HEIGHT), "scene", sf::Style::None);
    game->SetRenderWindow(window);
    CConsole::GetSingleton();
    CAnimationManager::GetSingleton();
    CCamera* camera = CCamera::GetSingleton();
    // A map of 100 × 100 tiles, so the camera may move.
    Map::CMapManager::GetSingleton()->GetScene()->GetQuadTreeNodes().emplace_back(Rect<float>(0, 0, 100, 100));
    // Zoom 2: the view is 400 × 300 world pixels.
    camera->SetZoomExpression("resX / 400");
    camera->UpdateSettings();
    ASSERT_FLOAT_EQ(camera->GetZoom(), 2.f);

    // The camera centre at tile (10, 8): world pixels (640, 512), the view's top-left (440, 362). A displayable
    // at tile (x, y) shows centred at screen ((64x - 440) × 2, (64y - 362) × 2), 128 pixels across.
    RunLines({L"set-camera-position 10 8"});
    camera->FrameStarted(CGame::STEP);

    // Row one: red, then blue over its right half (same layer: the later one lies on top).
    RunLines({L"spawn-displayable", L"set-displayable-image tests/fixtures/rendering/red.png",
              L"set-displayable-position 7.5 7", L"spawn-displayable",
              L"set-displayable-image tests/fixtures/rendering/blue.png", L"set-displayable-position 8 7"});
    // A marker whose top half is white, turned a quarter counter-clockwise: the white goes left.
    RunLines({L"spawn-displayable", L"set-displayable-image tests/fixtures/rendering/marker.png",
              L"set-displayable-position 10 7"});
    gTextDisplayable->SetRotation(90.f);
    // An explosion held on its middle frame.
    RunLines({L"spawn-displayable", L"set-displayable-animation core/anim/effects/test-explosions/1",
              L"set-displayable-position 12 7", L"set-displayable-animation-rewind-to 0.45",
              L"set-displayable-animation-stop"});

    // Row two: red moved to a nearer layer lies over the blue spawned after it.
    RunLines({L"spawn-displayable", L"set-displayable-image tests/fixtures/rendering/red.png",
              L"set-displayable-position 7.5 9.5"});
    CDisplayable* nearer = gTextDisplayable;
    RunLines({L"spawn-displayable", L"set-displayable-image tests/fixtures/rendering/blue.png",
              L"set-displayable-position 8 9.5"});
    CDrawableManager::GetSingleton()->RegisterDrawable(nearer, 40);
    // The second (yellow) cell of an atlas, and the first (green) cell as a sub-rectangle.
    ASSERT_NE(System::Resource::CResourceManager::GetSingleton()->GetImage("tests/fixtures/rendering/cells.png"),
              nullptr);
    RunLines({L"spawn-displayable", L"set-displayable-position 10 9.5"});
    gTextDisplayable->SetStaticImageFromAtlas("tests/fixtures/rendering/cells.atlas", 1);
    RunLines({L"spawn-displayable", L"set-displayable-image tests/fixtures/rendering/cells.png",
              L"set-displayable-rect 0 0 32 32", L"set-displayable-position 12 9.5"});

    // Let the animation manager step: the stopped explosion must stay on its frame.
    CAnimationManager::GetSingleton()->FrameStarted(CGame::STEP);

    const sf::Image shot = TestSupport::DrawAndCapture(window, "scene");

    EXPECT_TRUE(Near(Mean(shot, 40, 172), 255, 0, 0, "red alone"));
    EXPECT_TRUE(Near(Mean(shot, 112, 172), 0, 0, 255, "blue over red"));
    EXPECT_TRUE(Near(Mean(shot, 180, 172), 0, 0, 255, "blue alone"));
    EXPECT_TRUE(Near(Mean(shot, 400 - 32, 172), 255, 255, 255, "marker's white half, turned left"));
    EXPECT_TRUE(Near(Mean(shot, 400 + 32, 172), 48, 48, 48, "marker's dark half, turned right"));
    const sf::Color fire = Mean(shot, 656, 172);
    EXPECT_GT(fire.r, 150) << "explosion";
    EXPECT_GT(fire.r - fire.b, 60) << "explosion: a warm colour";
    EXPECT_TRUE(Near(Mean(shot, 112, 492), 255, 0, 0, "red on a nearer layer over blue"));
    EXPECT_TRUE(Near(Mean(shot, 180, 492), 0, 0, 255, "blue beside it"));
    EXPECT_TRUE(Near(Mean(shot, 400, 492), 255, 255, 0, "atlas cell 1"));
    EXPECT_TRUE(Near(Mean(shot, 656, 492), 0, 255, 0, "sub-rectangle"));
    // Between the pictures the background shows: nothing is drawn outside its place.
    EXPECT_TRUE(Near(Mean(shot, 280, 330), 0, 0, 0, "background"));
    EXPECT_TRUE(Near(Mean(shot, 760, 30), 0, 0, 0, "background"));
}

TEST(SceneScreenshot, ClipPlaneAndScissorCutOnlyTheirOwnDisplayable)
{
    CGame* game = TestSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetScreenSize(200, 200);
    auto* window = new sf::RenderWindow(sf::VideoMode(200, 200), "clip", sf::Style::None);
    game->SetRenderWindow(window);
    // Zoom 1 around the window's own centre: world pixels are window pixels.
    CCamera::GetSingleton()->SetZoom(1.f);
    ASSERT_EQ(CCamera::GetSingleton()->GetView().getCenter(), sf::Vector2f(100.f, 100.f));

    CDrawableManager* manager = CDrawableManager::GetSingleton();
    CDisplayable* planed = manager->CreateDisplayable(50);
    planed->SetStaticImage("tests/fixtures/rendering/red.png");
    planed->SetPosition(1.f, 1.f);              // covers 32..96
    planed->SetClipPlane(-1.0, 0.0, 0.0, 64.0); // keeps x <= 64
    CDisplayable* scissored = manager->CreateDisplayable(50);
    scissored->SetStaticImage("tests/fixtures/rendering/blue.png");
    scissored->SetPosition(2.f, 2.f); // covers 96..160
    scissored->SetClipRect(96, 96, 128, 160);
    CDisplayable* plain = manager->CreateDisplayable(50);
    plain->SetStaticImage("tests/fixtures/rendering/red.png");
    plain->SetPosition(1.f, 2.5f); // covers x 32..96, y 128..192

    window->setActive(true);
    window->clear(sf::Color::Black);
    manager->DrawFrame(nullptr);
    sf::Texture capture;
    ASSERT_TRUE(capture.create(200, 200));
    capture.update(*window);
    window->display();
    const sf::Image shot = capture.copyToImage();
    shot.saveToFile(::testing::TempDir() + "brannoc-clip.png");

    EXPECT_TRUE(Near(Mean(shot, 48, 64), 255, 0, 0, "inside the plane"));
    EXPECT_TRUE(Near(Mean(shot, 84, 64), 0, 0, 0, "beyond the plane"));
    EXPECT_TRUE(Near(Mean(shot, 112, 120), 0, 0, 255, "inside the scissor"));
    EXPECT_TRUE(Near(Mean(shot, 144, 120), 0, 0, 0, "outside the scissor"));
    EXPECT_TRUE(Near(Mean(shot, 84, 176), 255, 0, 0, "a later displayable is not clipped"));
}
