// A long map switch in the real game under Xvfb: while a large map loads, the game's keep-alive hook runs again
// and again from inside the load, puts the loading screen up and draws it into the window; once the map is current
// the screen is gone and the game steps on. The hook is the game's own, only counted; it is asked for at every look
// at the clock, so that the test does not depend on how fast the build loads.

#include "CGame.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/LoadProgress.h"

#include <gtest/gtest.h>

namespace {

int gAnswers = 0;
int gAnswersWithLoadingScreen = 0;
void (*gGameHook)() = nullptr;

bool LoadingScreenUp()
{
    const GUI::CWindow* screen = CLogic::GetSingleton()->GetMenuScreens()->mLoadingScreen;
    return screen && screen->GetVisible();
}

using LongLoadEndToEndTest = TestSupport::RealLoopTest;

TEST_F(LongLoadEndToEndTest, ALongSwitchShowsTheLoadingScreenAndKeepsDrawing)
{
    TestSupport::RunLine(L"start-new-game");
    // The start's own loading window slides away first.
    ASSERT_TRUE(WaitFor([] { return !LoadingScreenUp(); }));

    const std::string path = TestSupport::MakeTempDir() + "/wide.xml";
    std::string tiles;
    for (int i = 0; i < 192 * 192; ++i)
        tiles += i % 7 == 0 ? "bb " : "aa ";
    TestSupport::WriteFile(path, "<map><version>3</version><width>192</width><height>192</height>"
                                 "<tiletype code=\"aa\" image=\"data/maps/themes/meadow/grass1.png\"/>"
                                 "<tiletype code=\"bb\" image=\"data/maps/themes/meadow/dirt1.png\"/><tiles>" +
                                     tiles + "</tiles><region name=\"entry\" x=\"5\" y=\"5\"/></map>");

    gAnswers = 0;
    gAnswersWithLoadingScreen = 0;
    gGameHook = LoadProgress::msKeepAlive;
    ASSERT_NE(gGameHook, nullptr);
    const auto interval = LoadProgress::msInterval;
    LoadProgress::msKeepAlive = [] {
        gGameHook();
        ++gAnswers;
        if (LoadingScreenUp())
            ++gAnswersWithLoadingScreen;
    };
    LoadProgress::msInterval = std::chrono::steady_clock::duration::zero();
    const bool switched = Map::CMapManager::GetSingleton()->SetMap(path, true, "entry");
    LoadProgress::msKeepAlive = gGameHook;
    LoadProgress::msInterval = interval;

    ASSERT_TRUE(switched);
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFilename(), path);
    // 36,864 tiles read and made, a look at the clock every 256 of them.
    EXPECT_GE(gAnswers, 100);
    // From the first answer on, the loading screen stood over the half-made world.
    EXPECT_EQ(gAnswersWithLoadingScreen, gAnswers);
    // The end of the load takes it down again, and play goes on.
    EXPECT_FALSE(LoadingScreenUp());
    Steps(5);
    EXPECT_FALSE(LoadingScreenUp());
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFilename(), path);
}

} // namespace
