// Effects in the real game: a script loads and shows them in a window under Xvfb, they draw, age and end; and the
// game run end to end with the shipped start-up script loads its effects without a complaint.

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "TestSupport.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem.hpp>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace fs = boost::filesystem;

// What the window shows now: the frame drawn and read back before it is displayed.
sf::Image Capture(sf::RenderWindow& window)
{
    window.clear(sf::Color::Black);
    CDrawableManager::GetSingleton()->DrawFrame(&window);
    sf::Texture shot;
    shot.create(window.getSize().x, window.getSize().y);
    shot.update(window);
    window.display();
    return shot.copyToImage();
}

int LitPixels(const sf::Image& image)
{
    int lit = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            if (c.r + c.g + c.b > 60)
                ++lit;
        }
    return lit;
}

TEST(EffectsScreenshot, ScriptShowsEffectsThatDrawAgeAndEnd)
{
    CGame* game = TestSupport::HeadlessGame();
    auto* window = new sf::RenderWindow(sf::VideoMode(800, 600), "effects");
    game->SetRenderWindow(window);
    // Other tests' windows on the same display take the focus, and losing it would suspend the game.
    game->SetEventSource([](Platform::Event&) { return false; });
    CCamera::GetSingleton()->GoTo(6.f, 4.5f, 0.f);
    CCamera::GetSingleton()->Update(0.f);

    CPhysical* mage = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"mage");
    mage->SetPosition(Vector2<float>(3.f, 6.f));
    mage->SetRotation(270); // facing right
    CPhysical* target = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"target");
    target->SetPosition(Vector2<float>(9.f, 2.f));

    const std::string script = TestSupport::MakeTempDir() + "/effects.console";
    TestSupport::WriteFile(script, "add-effect-commands\n"
                                   "effects-init data/effects/effects.xml\n"
                                   "show-graphical-effect magic-circle-2 2.5 2.5\n"
                                   "show-graphical-effect fire-circle-shockwave 9.5 6.5\n"
                                   "show-graphical-effect item-circle 6 6.5\n"
                                   "show-graphical-effect blood-splat 4 1.5\n"
                                   "show-graphical-effect lightning 0 0 mage target\n"
                                   "show-graphical-effect straight-lightning 10 7 mage\n"
                                   "show-graphical-effect flames 2 4\n"
                                   "show-graphical-effect stars 6 2\n"
                                   "show-graphical-effect heal 7.5 4\n"
                                   "show-graphical-effect frost 4.5 4\n"
                                   "show-graphical-effect smoke 10 3\n"
                                   "show-graphical-effect acid-cloud 8 5\n");
    testing::internal::CaptureStderr();
    CCommands::GetSingleton()->ParseCommand(L"exec " + std::wstring(script.begin(), script.end()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
    EXPECT_EQ(err.find("warning"), std::string::npos) << err;
    EXPECT_EQ(err.find("failed"), std::string::npos) << err;
    EXPECT_EQ(CGraphicalEffects::GetEffects().size(), 6u);
    EXPECT_EQ(part::CParticleManager::GetSingleton()->GetSystems().size(), 6u);

    const int empty = LitPixels(sf::Image());
    EXPECT_EQ(empty, 0);
    for (int i = 0; i < 3; ++i)
        game->MainLoopStep(0.1f);
    const sf::Image shot = Capture(*window);
    const char* home = getenv("XDG_DATA_HOME");
    fs::create_directories(home);
    shot.saveToFile(std::string(home) + "/effects-screenshot.png");
    EXPECT_GT(LitPixels(shot), 15000) << "the effects cover a good part of the screen";

    // Everything shown here has ended after 20 s of game time, and the screen is black again.
    for (int i = 0; i < 250; ++i)
        game->MainLoopStep(0.1f);
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());
    EXPECT_TRUE(part::CParticleManager::GetSingleton()->GetSystems().empty());
    EXPECT_EQ(LitPixels(Capture(*window)), 0);
}

TEST(EffectsEndToEnd, StartupScriptLoadsTheEffectsAndAScriptShowsThem)
{
    const TestSupport::GameDir game;
    // The shipped start-up script with the set-up it runs, followed by the effects.
    TestSupport::WriteFile(game.mPath + "/data/console/game-setup.console",
                           TestSupport::ReadFile(BRANNOC_SOURCE_DIR "/data/console/game-setup.console"));
    TestSupport::WriteFile(game.mPath + "/data/console/startup.console",
                           TestSupport::ReadFile(BRANNOC_SOURCE_DIR "/data/console/startup.console") +
                               "show-graphical-effect smoke 3 3\n"
                               "show-graphical-effect magic-circle 4 4\n"
                               "show-graphical-effect lightning\n"
                               "[\n"
                               "delay 1.5\n"
                               "quit\n"
                               "]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", game.mPath);
    EXPECT_EQ(result.status, 0) << result.output;
    // The smoke came from the particle file the set-up loaded.
    EXPECT_EQ(result.output.find("invalid particle system template handle"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("tried to spawn lighting without valid `from'"), std::string::npos);
    EXPECT_EQ(result.output.find("initialization failed"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Unrecognized command"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("ERROR"), std::string::npos) << result.output;
}

} // namespace
