// The ground under the view, in the real game in this process under Xvfb: every frame drawn while the view jumps
// across the map, while it scrolls at a walking hero's speed and faster in every direction, and after a map loaded
// with the console down, shows ground in every pixel row and column of the window (the window's clear colour shows
// wherever tiles were left hidden). Frames with a gap are kept in the test temporary directory.

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Input/CBindManager.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "Rendering/CCamera.h"
#include "TestSupport.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem.hpp>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Tiles a second: a hero walking, one running, and a fast sway of the view.
constexpr float WALKING = 3.2f;
constexpr float RUNNING = 6.4f;
constexpr float SWAY = 12.f;

class ViewCullingEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "culling-";
        RealLoopTest::SetUp();
    }

    // Checks every frame drawn from now on, from the pixel row firstRow down (what lies above is covered).
    void Watch(const std::string& what, unsigned firstRow = 0)
    {
        mWhat = what;
        mFirstRow = firstRow;
        mPrevious = mGame->SetBeforeDisplay([this] { CheckFrame(); });
    }

    void StopWatching() { mGame->SetBeforeDisplay(mPrevious); }

    // The first pixel row or column of the frame that is mostly the clear colour, or "" when there is none.
    static std::string Gap(const sf::Image& image, unsigned firstRow)
    {
        const sf::Vector2u size = image.getSize();
        auto clear = [&](unsigned x, unsigned y) {
            const sf::Color c = image.getPixel(x, y);
            return c.r <= 8 && c.g <= 8 && c.b <= 8;
        };
        for (unsigned y = firstRow; y < size.y; ++y) {
            unsigned count = 0;
            for (unsigned x = 0; x < size.x; ++x)
                count += clear(x, y);
            if (count * 2 > size.x)
                return "row " + std::to_string(y);
        }
        for (unsigned x = 0; x < size.x; ++x) {
            unsigned count = 0;
            for (unsigned y = firstRow; y < size.y; ++y)
                count += clear(x, y);
            if (count * 2 > size.y - firstRow)
                return "column " + std::to_string(x);
        }
        return "";
    }

    void CheckFrame()
    {
        sf::RenderWindow* window = mGame->GetRenderWindow();
        sf::Texture capture;
        capture.create(window->getSize().x, window->getSize().y);
        capture.update(*window);
        const sf::Image image = capture.copyToImage();
        ++mFrames;
        const std::string gap = Gap(image, mFirstRow);
        if (gap.empty())
            return;
        const std::string name = mWhat + "-frame-" + std::to_string(mFrames);
        if (mGaps.size() < 5)
            image.saveToFile(boost::filesystem::temp_directory_path().string() + "/brannoc-" + mShotPrefix + name +
                             ".png");
        mGaps.push_back(name + ": " + gap);
    }

    // The view's centre moves in a straight line to the point (tiles) at that speed (tiles a second), and is there.
    void Sway(float x, float y, float speed)
    {
        CCamera* camera = CCamera::GetSingleton();
        const Vector2<float> from = camera->GetPositionInGame();
        const float seconds = std::hypot(x - from.x, y - from.y) / speed;
        CCommands::GetSingleton()->ParseCommand(L"camera-sway-to " + std::to_wstring(x) + L" " + std::to_wstring(y) +
                                                L" " + std::to_wstring(seconds));
        Steps(static_cast<int>(seconds / CGame::STEP) + 4);
        EXPECT_NEAR(camera->GetPositionInGame().x, x, 0.05f);
        EXPECT_NEAR(camera->GetPositionInGame().y, y, 0.05f);
    }

    // Types a line at the open console, key by key.
    void Type(const std::wstring& line)
    {
        for (wchar_t c : line) {
            int code = static_cast<int>(c);
            if (c == L' ')
                code = KeyCodes::SPACE;
            else if (c == L'-')
                code = KeyCodes::DASH;
            else if (c == L'.')
                code = KeyCodes::PERIOD;
            Key(code, 1);
        }
        Key(KeyCodes::RETURN, 1);
    }

    // The frames with a gap, for a failure's message.
    std::string Gaps() const
    {
        std::string text = std::to_string(mGaps.size()) + " of " + std::to_string(mFrames) + " frames with a gap:";
        for (const std::string& gap : mGaps)
            text += "\n  " + gap;
        return text;
    }

    std::function<void()> mPrevious;
    std::string mWhat;
    unsigned mFirstRow = 0;
    int mFrames = 0;
    std::vector<std::string> mGaps;
};

TEST_F(ViewCullingEndToEnd, GroundInEveryFrameWhileTheViewJumpsAndScrolls)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    Steps(10);
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    ASSERT_NE(map, nullptr);
    CCamera* camera = CCamera::GetSingleton();
    const Rect<float> view = camera->GetViewRectInGame();
    // The view's centre keeps half a view inside the map; the corners of that range, a little within it.
    const float left = view.GetWidth() / 2.f + 0.25f;
    const float right = static_cast<float>(map->GetSize().x) - view.GetWidth() / 2.f - 0.25f;
    const float top = view.GetHeight() / 2.f + 0.25f;
    const float bottom = static_cast<float>(map->GetSize().y) - view.GetHeight() / 2.f - 0.25f;
    ASSERT_GT(right - left, 2.f);
    ASSERT_GT(bottom - top, 2.f);

    Watch("jump");
    for (const Vector2<float>& corner : {Vector2<float>(right, bottom), Vector2<float>(left, top),
                                         Vector2<float>(right, top), Vector2<float>(left, bottom)}) {
        CCommands::GetSingleton()->ParseCommand(L"set-camera-position " + std::to_wstring(corner.x) + L" " +
                                                std::to_wstring(corner.y));
        Steps(3);
        EXPECT_NEAR(camera->GetPositionInGame().x, corner.x, 0.05f);
        EXPECT_NEAR(camera->GetPositionInGame().y, corner.y, 0.05f);
    }
    StopWatching();

    // Round the range at each speed: up, right, down, left.
    for (float speed : {WALKING, RUNNING, SWAY}) {
        SCOPED_TRACE(testing::Message() << speed << " tiles a second");
        Watch("scroll-" + std::to_string(static_cast<int>(speed * 10.f)));
        Sway(left, top, speed);
        Sway(right, top, speed);
        Sway(right, bottom, speed);
        Sway(left, bottom, speed);
        StopWatching();
    }

    // The hero walks up the map, the view following him.
    CCommands::GetSingleton()->ParseCommand(L"trail-players");
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    player->SetRotation(0);
    const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(keys, nullptr);
    const auto forward = keys->mBinds.find("MoveUp");
    ASSERT_NE(forward, keys->mBinds.end());
    Steps(5);
    const float startY = camera->GetPositionInGame().y;
    Watch("walk");
    Hold(forward->second);
    Steps(60);
    Hold(-1);
    Steps(5);
    StopWatching();
    EXPECT_LT(camera->GetPositionInGame().y, startY - 1.f) << "the view follows the hero up the map";

    EXPECT_GT(mFrames, 200);
    EXPECT_TRUE(mGaps.empty()) << Gaps();
}

TEST_F(ViewCullingEndToEnd, AMapLoadedWithTheConsoleDownShowsItsGround)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    Steps(10);
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return mGame->IsConsoleOpen(); }));
    Type(L"load-map meadow-b.xml");
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] {
        return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename().find("meadow-b") != std::string::npos &&
               !mGame->IsLoadingScheduled();
    }));
    ASSERT_TRUE(mGame->IsConsoleOpen());

    // The console covers the upper half of the window.
    const unsigned below = mGame->GetRenderWindow()->getSize().y / 2 + 4;
    Watch("load", below);
    Steps(20);
    StopWatching();
    EXPECT_TRUE(mGame->IsConsoleOpen());
    EXPECT_GT(mFrames, 15);
    EXPECT_TRUE(mGaps.empty()) << Gaps();
    // The walls and the rest of the scene under the view are shown too.
    int visible = 0, total = 0;
    maps->GetSceneManager()->SceneStats(visible, total);
    EXPECT_GT(visible, 0);
    Shot("loaded");
}

} // namespace
