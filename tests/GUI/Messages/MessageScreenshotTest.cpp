// "msg" on a real window under Xvfb: the console line shows its words as a message line near the top of the
// screen that rises, fades and goes, stepped by the real main loop. Shots are kept in the test temporary directory
// ("brannoc-msg-*.png") for a look by eye.

#include "FrameCapture.h"
#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Rendering/CDrawableManager.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace {

constexpr unsigned WIDTH = 640;
constexpr unsigned HEIGHT = 480;

sf::Image Shot(const std::string& name)
{
    return TestSupport::DrawAndCapture(nullptr, "msg-" + name);
}

struct SInk
{
    unsigned pixels = 0;    // lit pixels
    unsigned brightest = 0; // the brightest channel value seen
    unsigned top = HEIGHT, bottom = 0, left = WIDTH, right = 0;
};

SInk Ink(const sf::Image& image)
{
    SInk ink;
    for (unsigned y = 0; y < HEIGHT; ++y)
        for (unsigned x = 0; x < WIDTH; ++x) {
            const sf::Color c = image.getPixel(x, y);
            const unsigned value = std::max({c.r, c.g, c.b});
            if (value < 40)
                continue;
            ++ink.pixels;
            ink.brightest = std::max(ink.brightest, value);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

void Steps(float seconds)
{
    for (float t = 0.f; t < seconds; t += CGame::STEP)
        CGame::GetSingleton()->MainLoopStep(CGame::STEP);
}

} // namespace

TEST(MessageScreenshot, MsgShowsARisingFadingLine)
{
    CGame* game = TestSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetScreenSize(WIDTH, HEIGHT);
    game->SetRenderWindow(new sf::RenderWindow(sf::VideoMode(WIDTH, HEIGHT), "messages", sf::Style::None));
    // Windows of other tests on the same X server must not take the focus away and pause the game.
    game->SetEventSource([](Platform::Event&) { return false; });
    CLocalizator::GetSingleton()->LoadLanguage("en");
    // Only the message is looked for: the cursor image stays out of the shots.
    GUI::CRoot::GetSingleton()->ShowCursor(false);
    CConsole::GetSingleton();
    CCommands* commands = CCommands::GetSingleton();
    commands->ParseCommand(L"add-effect-commands");

    testing::internal::CaptureStderr();
    commands->ParseCommand(L"msg Welcome to $GAME_TITLE 100%s");
    testing::internal::GetCapturedStderr();
    auto* area = dynamic_cast<GUI::CTextArea*>(GUI::CRoot::GetSingleton()->FindObject("0msg"));
    ASSERT_NE(area, nullptr);
    // Each word localized, one blank between them, shown as it is.
    EXPECT_EQ(area->GetText(), L"Welcome to Brannoc 100%s");
    // Said again while it is up, as a map's region says it at every step a player stands in it: shown once.
    commands->ParseCommand(L"msg Welcome to $GAME_TITLE 100%s");
    EXPECT_EQ(GUI::CRoot::GetSingleton()->FindObject("1msg"), nullptr);

    Steps(0.1f);
    const SInk shown = Ink(Shot("shown"));
    // Near the top, starting a quarter of the way across (40 percent less half the default text size).
    EXPECT_GT(shown.pixels, 200u);
    EXPECT_GE(shown.brightest, 250u);
    EXPECT_NEAR(shown.left, WIDTH / 4, 8);
    EXPECT_GE(shown.top, HEIGHT * 6 / 100);
    // Two lines at most: the area is 45 percent wide.
    EXPECT_LE(shown.bottom, HEIGHT * 20 / 100);

    // Two seconds on it has risen and is still opaque; at three it is fading; by 4.6 it is gone.
    Steps(1.9f);
    const SInk risen = Ink(Shot("risen"));
    // About 5.3 percent of the height (25 pixels) higher.
    EXPECT_LT(risen.top + 15, shown.top);
    EXPECT_GE(risen.brightest, 250u);
    Steps(1.f);
    const SInk fading = Ink(Shot("fading"));
    EXPECT_GT(fading.pixels, 0u);
    EXPECT_LT(fading.brightest, 200u);
    Steps(1.6f);
    EXPECT_EQ(Ink(Shot("gone")).pixels, 0u);
    EXPECT_EQ(GUI::CRoot::GetSingleton()->FindObject("0msg"), nullptr);
}
