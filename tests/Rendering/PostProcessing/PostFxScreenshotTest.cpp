// The post effects on a real window under Xvfb: a grey picture is drawn, the switched-on effects are applied over
// it as the game does between drawing and display, and the picture is read back. Shots are kept in the test
// temporary directory ("brannoc-postfx-*.png") for a look by eye.

#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Rendering/PostProcessing/Effects/CFader.h"
#include "Rendering/PostProcessing/Effects/CHole.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr unsigned WIDTH = 320;
constexpr unsigned HEIGHT = 240;
const sf::Color GREY(200, 200, 200);

struct SScreen
{
    sf::RenderWindow* window = nullptr;
    sf::Texture background;
    CHudSprite* sprite = nullptr;
};

// A window showing a flat grey picture, drawn through the drawable manager like any frame.
SScreen& Screen()
{
    static SScreen screen;
    CGame* game = TestSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetScreenSize(WIDTH, HEIGHT);
    screen.window = new sf::RenderWindow(sf::VideoMode(WIDTH, HEIGHT), "postfx", sf::Style::None);
    game->SetRenderWindow(screen.window);
    // Windows of other tests on the same X server must not take the focus away and pause the game.
    game->SetEventSource([](Platform::Event&) { return false; });
    CCommands::GetSingleton();
    CConsole::GetSingleton();
    System::Resource::CResourceManager::GetSingleton();
    sf::Image pixel;
    pixel.create(1, 1, GREY);
    screen.background.loadFromImage(pixel);
    screen.sprite = CDrawableManager::GetSingleton()->CreateHudSprite(50);
    screen.sprite->GetSFSprite()->setTexture(screen.background, true);
    screen.sprite->GetSFSprite()->setScale(WIDTH, HEIGHT);
    return screen;
}

void RunLines(std::initializer_list<const wchar_t*> lines)
{
    for (const wchar_t* line : lines)
        CCommands::GetSingleton()->ParseCommand(line);
}

// One frame as the game draws it (picture, then effects), read back before display and kept under the name.
sf::Image Shot(const std::string& name, float stepped = 0.f)
{
    sf::RenderWindow* window = CGame::GetSingleton()->GetRenderWindow();
    pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingleton();
    for (float t = 0.f; t < stepped; t += CGame::STEP)
        post->FrameStarted(CGame::STEP);
    window->setActive(true);
    window->clear(sf::Color::Black);
    CDrawableManager::GetSingleton()->DrawFrame(nullptr);
    post->ApplyEffects();
    sf::Texture capture;
    capture.create(WIDTH, HEIGHT);
    capture.update(*window);
    window->display();
    const sf::Image shot = capture.copyToImage();
    shot.saveToFile(::testing::TempDir() + "brannoc-postfx-" + name + ".png");
    return shot;
}

::testing::AssertionResult Near(const sf::Color& c, int r, int g, int b, int tolerance = 12)
{
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                                         << "), expected about (" << r << ", " << g << ", " << b << ")";
}

const sf::Vector2u CENTRE(WIDTH / 2, HEIGHT / 2);
const sf::Vector2u CORNER(2, 2);

sf::Color At(const sf::Image& image, sf::Vector2u p)
{
    return image.getPixel(p.x, p.y);
}

} // namespace

TEST(PostFxScreenshot, SoftwareTintAndLightChangeTheFrame)
{
    Screen();
    RunLines({L"toggle-fx colorize on", L"toggle-fx mode rtt"});
    const sf::Image tinted = Shot("software-colorize");
    // The picture multiplied by the tint (200, 40, 40).
    EXPECT_TRUE(Near(At(tinted, CENTRE), 157, 31, 31));
    EXPECT_TRUE(Near(At(tinted, CORNER), 157, 31, 31));

    RunLines({L"toggle-fx colorize off", L"toggle-fx light on"});
    const sf::Image lit = Shot("software-light");
    // Lit in the middle, darkened toward the corners.
    EXPECT_TRUE(Near(At(lit, CENTRE), 200, 196, 184));
    EXPECT_LT(At(lit, CORNER).r, 70);

    // Both: the tint comes first, then the light darkens the tinted picture.
    RunLines({L"toggle-fx colorize on"});
    const sf::Image both = Shot("software-both");
    EXPECT_TRUE(Near(At(both, CENTRE), 157, 30, 29));
    EXPECT_LT(At(both, CORNER).r, 50);
    EXPECT_GT(At(both, CORNER).r, At(both, CORNER).g);

    // No type: the picture as drawn, whatever is switched on.
    RunLines({L"toggle-fx mode non"});
    EXPECT_TRUE(Near(At(Shot("none"), CORNER), 200, 200, 200, 0));
}

TEST(PostFxScreenshot, ShaderTintLightHoleAndFade)
{
    Screen();
    ASSERT_TRUE(sf::Shader::isAvailable());
    testing::internal::CaptureStderr();
    RunLines({L"toggle-fx colorize on", L"toggle-fx mode shd"});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Shadery dostepne, uruchamiam!\n"), std::string::npos);
    const sf::Image tinted = Shot("shader-colorize");
    const sf::Color centre = At(tinted, CENTRE);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 80);
    EXPECT_LT(centre.b, 80);
    EXPECT_EQ(At(tinted, CORNER), centre);

    RunLines({L"toggle-fx colorize off", L"toggle-fx light on"});
    const sf::Image lit = Shot("shader-light");
    EXPECT_TRUE(Near(At(lit, CENTRE), 200, 200, 200));
    EXPECT_LT(At(lit, CORNER).r, 70);

    // The hole shows once it has run for a tenth of a second: black around, the picture in the middle.
    RunLines({L"toggle-fx light off", L"toggle-fx hole on"});
    EXPECT_TRUE(Near(At(Shot("hole-early"), CORNER), 200, 200, 200, 0));
    const sf::Image hole = Shot("hole", 0.2f);
    EXPECT_TRUE(Near(At(hole, CORNER), 0, 0, 0, 0));
    EXPECT_TRUE(Near(At(hole, CENTRE), 200, 200, 200, 0));

    // The experimental light runs and leaves a picture.
    RunLines({L"toggle-fx hole off", L"toggle-fx experiment on"});
    const sf::Image relief = Shot("shader-nm", 1.f);
    EXPECT_GT(At(relief, CENTRE).r, 100);

    // A finished fade out covers everything in black.
    RunLines({L"toggle-fx experiment off", L"toggle-fx fade out"});
    EXPECT_TRUE(Near(At(Shot("fade-start"), CENTRE), 200, 200, 200, 2));
    EXPECT_TRUE(Near(At(Shot("fade-half", 1.f), CENTRE), 100, 100, 100, 3));
    EXPECT_TRUE(Near(At(Shot("fade-end", 1.1f), CENTRE), 0, 0, 0, 0));
}

// The main loop applies the effects itself: a pass of the loop moves the fader on and draws the hole.
TEST(PostFxScreenshot, MainLoopAppliesTheEffectsEveryFrame)
{
    Screen();
    RunLines({L"toggle-fx mode rtt", L"toggle-fx hole on", L"toggle-fx fade in"});
    pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingleton();
    auto* hole = static_cast<pfx::effect::CHole*>(post->mEffects["hole"]);
    auto* fader = static_cast<pfx::effect::CFader*>(post->mEffects["fade"]);
    CGame* game = CGame::GetSingleton();
    for (int i = 0; i < 10; ++i)
        game->MainLoopStep(CGame::STEP);
    EXPECT_NEAR(fader->mElapsed, 10 * CGame::STEP, 0.03f);
    EXPECT_GT(hole->mDrawCount, 0u);
}

// A shader that does not build is reported, and the tint runs in software instead of stopping the game.
TEST(PostFxScreenshot, BrokenShaderFallsBackToSoftware)
{
    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/data/effects/postfx/colorize.sfx", "this is not a shader {\n");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Screen();
    testing::internal::CaptureStderr();
    RunLines({L"toggle-fx colorize on", L"toggle-fx mode shd"});
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Post effect colorize: cannot build shader data/effects/postfx/colorize.sfx\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Post effect light: cannot build shader data/effects/postfx/darken.sfx\n"), std::string::npos)
        << output;
    EXPECT_TRUE(Near(At(Shot("broken-shader"), CENTRE), 157, 31, 31));
    ASSERT_EQ(chdir(BRANNOC_SOURCE_DIR), 0);
    boost::filesystem::remove_all(dir);
}
