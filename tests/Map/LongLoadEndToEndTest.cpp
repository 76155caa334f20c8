// A long map switch in the real game under Xvfb: while a large map loads, the game's keep-alive hook runs again
// and again from inside the load, puts the loading screen up and draws it into the window (a frame it shows is
// read back: the loading picture fills it); once the map is current the screen is gone and the game steps on. The
// hook is the game's own, only counted; it is asked for at every look at the clock, so that the test does not
// depend on how fast the build loads. The loading screen draws its progress: its bar fills as the load goes on,
// for a map's load as for a map's generation.

#include "CGame.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/LoadProgress.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

int gAnswers = 0;
int gAnswersWithLoadingScreen = 0;

// The game's answers, counted: all of them, and those that found the loading screen up.
struct SCountedAnswers : LoadProgress::IAnswers
{
    void KeepAnswering() override
    {
        mGame->KeepAnswering();
        ++gAnswers;
        if (TestSupport::LoadingScreenUp())
            ++gAnswersWithLoadingScreen;
    }
    void Finished() override { mGame->Finished(); }
    LoadProgress::IAnswers* mGame = nullptr;
};

// The share of pixels of the frame that are not black, the colour the window is cleared to.
double LitShare(const sf::Image& frame)
{
    const sf::Vector2u size = frame.getSize();
    size_t lit = 0;
    for (unsigned y = 0; y < size.y; y += 4)
        for (unsigned x = 0; x < size.x; x += 4) {
            const sf::Color c = frame.getPixel(x, y);
            lit += c.r + c.g + c.b > 12 ? 1 : 0;
        }
    const size_t looked = ((size.x + 3) / 4) * ((size.y + 3) / 4);
    return looked ? static_cast<double>(lit) / static_cast<double>(looked) : 0.0;
}

// The pixels of the loading screen's bar (low in the middle of the screen) that show its red fill.
size_t BarFill(const sf::Image& frame)
{
    const sf::Vector2u size = frame.getSize();
    size_t filled = 0;
    for (unsigned y = size.y * 87 / 100; y < size.y * 90 / 100; ++y)
        for (unsigned x = size.x / 5; x < size.x * 4 / 5; ++x) {
            const sf::Color c = frame.getPixel(x, y);
            filled += c.r > 110 && c.r > 2 * c.g + 20 ? 1 : 0;
        }
    return filled;
}

sf::Image Capture(sf::RenderWindow* window)
{
    sf::Texture capture;
    capture.create(window->getSize().x, window->getSize().y);
    capture.update(*window);
    return capture.copyToImage();
}

// Runs the work with the game's answers asked for at every look at the clock and counted: the answers, and those
// that found the loading screen up. The answers and the interval are the game's again after it.
template <typename Work> auto WithCountedAnswers(Work work)
{
    gAnswers = 0;
    gAnswersWithLoadingScreen = 0;
    SCountedAnswers counted;
    counted.mGame = LoadProgress::IAnswers::Install(&counted);
    const auto interval = LoadProgress::msInterval;
    LoadProgress::msInterval = std::chrono::steady_clock::duration::zero();
    auto result = work();
    LoadProgress::IAnswers::Install(counted.mGame);
    LoadProgress::msInterval = interval;
    return result;
}

using LongLoadEndToEndTest = TestSupport::RealLoopTest;

TEST_F(LongLoadEndToEndTest, ALongSwitchShowsTheLoadingScreenAndKeepsDrawing)
{
    TestSupport::RunLine(L"start-new-game");
    // The start's own loading window slides away first.
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));

    const std::string path = TestSupport::MakeTempDir() + "/wide.xml";
    std::string tiles;
    for (int i = 0; i < 192 * 192; ++i)
        tiles += i % 7 == 0 ? "bb " : "aa ";
    TestSupport::WriteFile(path, "<map><version>3</version><width>192</width><height>192</height>"
                                 "<tiletype code=\"aa\" image=\"data/maps/themes/meadow/grass1.png\"/>"
                                 "<tiletype code=\"bb\" image=\"data/maps/themes/meadow/dirt1.png\"/><tiles>" +
                                     tiles + "</tiles><region name=\"entry\" x=\"5\" y=\"5\"/></map>");

    // The started game answers.
    LoadProgress::IAnswers* const game = LoadProgress::IAnswers::Install(nullptr);
    LoadProgress::IAnswers::Install(game);
    ASSERT_NE(game, nullptr);
    // The first frame shown from inside the load, read before it is shown, and the bar's fill in every tenth.
    sf::Image shown;
    std::vector<size_t> fills;
    const auto beforeDisplay = mGame->SetBeforeDisplay([&] {
        if (gAnswers % 10 == 0)
            fills.push_back(BarFill(Capture(mGame->GetRenderWindow())));
        if (shown.getSize().x != 0 || gAnswers > 0)
            return;
        shown = Capture(mGame->GetRenderWindow());
    });
    const bool switched =
        WithCountedAnswers([&] { return Map::CMapManager::GetSingleton()->SetMap(path, true, "entry"); });
    mGame->SetBeforeDisplay(beforeDisplay);

    ASSERT_TRUE(switched);
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFilename(), path);
    // 36,864 tiles read and made, a look at the clock every 256 of them.
    EXPECT_GE(gAnswers, 100);
    // From the first answer on, the loading screen stood over the half-made world, and was drawn: its dark picture
    // covers the window, which is otherwise cleared to black with only the world's interface over it.
    EXPECT_EQ(gAnswersWithLoadingScreen, gAnswers);
    ASSERT_NE(shown.getSize().x, 0u);
    EXPECT_GT(LitShare(shown), 0.8);
    // The bar showed how far the load was: emptier at its start than later on.
    ASSERT_GE(fills.size(), 2u);
    // The gain is counted against the band the fill is read in, a hundred pixels of it at 1024 by 768, so that it
    // means as much in the 800 by 600 window of a first start.
    const sf::Vector2u size = mGame->GetRenderWindow()->getSize();
    const size_t band = (size.y * 90 / 100 - size.y * 87 / 100) * (size.x * 4 / 5 - size.x / 5);
    EXPECT_GT(*std::max_element(fills.begin(), fills.end()), fills.front() + band / 140) << band;
    // The end of the load takes it down again, and play goes on.
    EXPECT_FALSE(TestSupport::LoadingScreenUp());
    Steps(5);
    EXPECT_FALSE(TestSupport::LoadingScreenUp());
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFilename(), path);
}

TEST_F(LongLoadEndToEndTest, GeneratingAMapFromTheConsoleDrawsTheLoadingScreenWithItsBarFilling)
{
    TestSupport::RunLine(L"start-new-game");
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    const std::string path = TestSupport::MakeTempDir() + "/generated.xml";

    std::vector<size_t> fills;
    const auto beforeDisplay = mGame->SetBeforeDisplay([&] {
        if (gAnswers % 10 == 0)
            fills.push_back(BarFill(Capture(mGame->GetRenderWindow())));
    });
    const std::wstring answer = WithCountedAnswers([&] {
        return TestSupport::RunLine(L"generate-random-map \"" + StringUtils::WidenBytes(path) +
                                    L"\" meadow 200 200 50");
    });
    mGame->SetBeforeDisplay(beforeDisplay);

    EXPECT_NE(answer.find(L"OK"), std::wstring::npos) << StringUtils::NarrowBytes(answer);
    EXPECT_GE(gAnswers, 20);
    EXPECT_EQ(gAnswersWithLoadingScreen, gAnswers);
    ASSERT_GE(fills.size(), 2u);
    // The gain is counted against the band the fill is read in, a hundred pixels of it at 1024 by 768, so that it
    // means as much in the 800 by 600 window of a first start.
    const sf::Vector2u size = mGame->GetRenderWindow()->getSize();
    const size_t band = (size.y * 90 / 100 - size.y * 87 / 100) * (size.x * 4 / 5 - size.x / 5);
    EXPECT_GT(*std::max_element(fills.begin(), fills.end()), fills.front() + band / 140) << band;
    // Once the map is written the loading screen is gone again.
    EXPECT_FALSE(TestSupport::LoadingScreenUp());
}

// A map generated from the console over the main menu puts the loading screen over the menu for as long as it
// works; once it is written the main menu is back, where the window stayed black until a key brought a screen up.
TEST_F(LongLoadEndToEndTest, AMapGeneratedOverTheMainMenuGivesTheMenuBack)
{
    GUI::CWindow* menu = mLogic->GetMenuScreens()->GetScreenWindow(L"main-menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFor([&] { return menu->GetVisible() && !TestSupport::LoadingScreenUp(); }));
    const std::string path = TestSupport::MakeTempDir() + "/generated.xml";

    const std::wstring answer = WithCountedAnswers([&] {
        return TestSupport::RunLine(L"generate-random-map \"" + StringUtils::WidenBytes(path) + L"\" meadow 64 64 50");
    });

    EXPECT_NE(answer.find(L"OK"), std::wstring::npos) << StringUtils::NarrowBytes(answer);
    EXPECT_GT(gAnswersWithLoadingScreen, 0);
    EXPECT_FALSE(TestSupport::LoadingScreenUp());
    EXPECT_TRUE(menu->GetVisible());
    Steps(5);
    EXPECT_TRUE(menu->GetVisible());
    EXPECT_EQ(mLogic->GetState(), L"main-menu");
}

// While a save loads, its map shows the HUD at once, under the loading screen that is still up: the loading
// screen covers it wholly, so the frame is the same with the HUD shown or hidden.
TEST_F(LongLoadEndToEndTest, TheLoadingScreenCoversTheHud)
{
    TestSupport::RunLine(L"start-new-game");
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    Steps(5);
    CLogic* logic = CLogic::GetSingleton();
    sf::Image frame;
    const auto beforeDisplay = mGame->SetBeforeDisplay([&] { frame = Capture(mGame->GetRenderWindow()); });
    Steps(1);
    const sf::Image playing = frame;
    logic->ShowLoading(true, true);
    logic->GetGameScreens()->Show(L"hud");
    Steps(1);
    const sf::Image withHud = frame;
    logic->GetGameScreens()->HideAll();
    Steps(1);
    const sf::Image withoutHud = frame;
    mGame->SetBeforeDisplay(beforeDisplay);
    logic->ShowLoading(false, true);

    ASSERT_EQ(withHud.getSize(), withoutHud.getSize());
    const auto differing = [](const sf::Image& a, const sf::Image& b) {
        size_t count = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                count += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
        return count;
    };
    const size_t area = size_t(withHud.getSize().x) * withHud.getSize().y;
    // The HUD shows in play: the frames differ there.
    EXPECT_GT(differing(playing, withHud), area / 100);
    EXPECT_LT(differing(withHud, withoutHud), area / 1000);
}

} // namespace
