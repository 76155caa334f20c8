/*
 * Feeds text lines to CCommands and inspects the displayable, animation or camera they acted on.
 * Run also returns what a line printed to stderr, which separates a usage message from silence.
 * Displayable commands find their target through the global gTextDisplayable, so a spawn has to
 * come first and a later spawn takes over as the target. Camera movement shows only after Steps
 * has run the camera's Update, so the tests step before they read a new position.
 */
#include "Commands/AnimCommands.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMapManager.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class Commands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        testing::internal::CaptureStderr();
        // The tables come with the managers that register them.
        CAnimationManager::GetSingleton();
        CConsole::GetSingleton();
        camera = CCamera::GetSingleton();
        testing::internal::GetCapturedStderr();
        Map::CMapManager::GetSingleton()->GetScene()->GetQuadTreeNodes().emplace_back(Rect<float>(0, 0, 1000, 1000));
    }

    // Runs a line and returns what it printed.
    std::string Run(const std::wstring& line)
    {
        // Only one stderr capture can be open at a time in gtest, so Run must not be called while
        // another is active.
        testing::internal::CaptureStderr();
        CCommands::GetSingleton()->ParseCommand(line);
        return testing::internal::GetCapturedStderr();
    }

    // Each step is 0.025 s, so 40 steps make one second.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            camera->Update(0.025f);
    }

    CCamera* camera = nullptr;
};

} // namespace

TEST_F(Commands, DisplayableCommandsActOnTheLastSpawnedOne)
{
    // Nothing to act on yet: silently nothing.
    EXPECT_EQ(Run(L"set-displayable-position 1 1"), "");
    EXPECT_EQ(Run(L"set-displayable-animation-play"), "");
    EXPECT_EQ(gTextDisplayable, nullptr);

    // Compared as a difference, so drawables already in the layer do not matter.
    const size_t before = CDrawableManager::GetSingleton()->GetLayer(50).size();
    Run(L"spawn-displayable");
    CDisplayable* first = gTextDisplayable;
    Run(L"spawn-displayable");
    CDisplayable* second = gTextDisplayable;
    ASSERT_TRUE(first && second && first != second);
    EXPECT_EQ(CDrawableManager::GetSingleton()->GetLayer(50).size(), before + 2);

    // Positions are given in map units of 64 pixels: 2 and 3 become 128 and 192. The first
    // displayable must stay where it was.
    Run(L"set-displayable-position 2 3");
    EXPECT_EQ(second->GetPosition(), Vector2<float>(128.f, 192.f));
    EXPECT_EQ(first->GetPosition(), Vector2<float>(0.f, 0.f));

    Run(L"set-displayable-image tests/fixtures/rendering/wide.png");
    EXPECT_EQ(second->GetImageName(), "tests/fixtures/rendering/wide.png");
    // The arguments are left, top, right and bottom, while SFML wants a size: 11 - 1 = 10 wide and
    // 22 - 2 = 20 high.
    Run(L"set-displayable-rect 1 2 11 22");
    EXPECT_EQ(second->GetSFSprite()->getTextureRect(), sf::IntRect(1, 2, 10, 20));

    // A single number is too few, so the scale keeps its old value.
    Run(L"set-displayable-scale 2");
    EXPECT_EQ(second->GetScale(), Vector2<float>(1.f, 1.f));
    // Words that are not numbers are read as 0, which differs from leaving them out: here the
    // scale does change.
    Run(L"set-displayable-scale a b");
    EXPECT_EQ(second->GetScale(), Vector2<float>(0.f, 0.f));
    Run(L"set-displayable-scale 1.5 0.5");
    EXPECT_EQ(second->GetScale(), Vector2<float>(1.5f, 0.5f));

    const sf::Vector2f origin = second->GetSFSprite()->getOrigin();
    EXPECT_EQ(Run(L"set-displayable-center 7 9"), "");
    EXPECT_EQ(second->GetSFSprite()->getOrigin(), origin);
    EXPECT_EQ(second->GetPosition(), Vector2<float>(128.f, 192.f));
}

TEST_F(Commands, AnimationCommands)
{
    Run(L"spawn-displayable");
    // Without an animation these do nothing.
    for (const wchar_t* line : {L"set-displayable-animation-stop", L"set-displayable-animation-loop 0",
                                L"set-displayable-animation-rewind-to 0.5"})
        EXPECT_EQ(Run(line), "");
    Run(L"set-displayable-animation core/anim/effects/test-explosions/3");
    // The pointer is kept to follow this one state through the commands below, and to prove later
    // that naming the same animation again does not replace it.
    SAnimationState* state = gTextDisplayable->GetAnimationState();
    ASSERT_NE(state, nullptr);
    const float length = state->animation->TotalLength();
    // The argument is a fraction of the total length, held between 0 and 1: 1.5 lands on the end,
    // -2 on the start and 0.5 half way.
    for (auto [word, time] : {std::pair{L"1.5", length}, {L"-2", 0.f}, {L"0.5", length * 0.5f}}) {
        Run(std::wstring(L"set-displayable-animation-rewind-to ") + word);
        EXPECT_FLOAT_EQ(state->time, time) << word;
    }
    Run(L"set-displayable-animation-stop");
    EXPECT_TRUE(state->stopped);
    Run(L"set-displayable-animation-play");
    EXPECT_FALSE(state->stopped);
    Run(L"set-displayable-animation-loop 0");
    EXPECT_FALSE(state->loop);
    // With looping off, running past the end leaves the time resting at the full length instead of
    // wrapping round.
    CAnimationManager::GetSingleton()->FrameStarted(5.f);
    EXPECT_FLOAT_EQ(state->time, length);
    // The flag is not limited to 0 and 1; 2 also turns looping on.
    Run(L"set-displayable-animation-loop 2");
    EXPECT_TRUE(state->loop);
    // The same name again leaves it running where it is.
    Run(L"set-displayable-animation core/anim/effects/test-explosions/3");
    EXPECT_EQ(gTextDisplayable->GetAnimationState(), state);
    // A still image takes the place of the animation, so the displayable has no state afterwards
    // and the old pointer must not be read.
    Run(L"set-displayable-image tests/fixtures/rendering/red.png");
    EXPECT_EQ(gTextDisplayable->GetAnimationState(), nullptr);
}

TEST_F(Commands, CameraCommands)
{
    EXPECT_NE(Run(L"set-camera-position 10").find("usage: set-camera-position <x> <y>"), std::string::npos);
    Run(L"set-camera-position 10 5");
    Steps(1);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(10.f, 5.f));

    EXPECT_NE(Run(L"camera-sway-to 1").find("usage: camera-sway-to <x> <y> [time]"), std::string::npos);
    // Without a time the sway is complete after a single step.
    Run(L"camera-sway-to 20 5");
    Steps(1);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(20.f, 5.f));
    // 0.5 s is 20 steps, so after 10 of them the camera is half way from 20 to 30, at 25. The
    // comparisons allow for rounding gathered over the steps.
    Run(L"camera-sway-to 30 5 0.5");
    Steps(10);
    EXPECT_NEAR(camera->GetPositionInGame().x, 25.f, 1e-3);
    Steps(10);
    EXPECT_NEAR(camera->GetPositionInGame().x, 30.f, 1e-3);

    CPhysical* hero = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"hero");
    hero->SetPosition(Vector2<float>(40.f, 5.f));
    EXPECT_NE(Run(L"trail-physical").find("usage: trail-physical name [sway [t]]"), std::string::npos);
    EXPECT_NE(Run(L"trail-physical hero glide 2").find("usage: trail-physical name [sway [t]]"), std::string::npos);
    // An unknown name is passed over silently, and the camera keeps the task it had from the moves
    // before.
    EXPECT_EQ(Run(L"trail-physical nobody"), "");
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_GO_TO);
    Run(L"trail-physical hero sway");
    Steps(1);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(40.f, 5.f));
    // The hero moves after the command is given, so the sway has to aim at where he is now, not
    // where he was. Over 2 s, or 80 steps, the camera goes from 40 to 60 and is at 50 after the
    // first 40.
    Run(L"trail-physical hero sway 2");
    hero->SetPosition(Vector2<float>(60.f, 5.f));
    Steps(40);
    EXPECT_NEAR(camera->GetPositionInGame().x, 50.f, 1e-2);
    Steps(40);
    EXPECT_NEAR(camera->GetPositionInGame().x, 60.f, 1e-2);
    // Once the sway is over the camera keeps up with the hero without delay, reaching 61 in one
    // step.
    hero->SetPosition(Vector2<float>(61.f, 5.f));
    Steps(1);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(61.f, 5.f));

    Run(L"trail-stop");
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_NONE);
    EXPECT_EQ(camera->GetTrailedPhysical(), nullptr);
    // No step runs after this command, so the task changes but the position is still 61.
    Run(L"trail-players");
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_TRAIL_PLAYERS);
    EXPECT_EQ(camera->GetPositionInGame(), Vector2<float>(61.f, 5.f));
}

TEST_F(Commands, RectanglesSpanningMoreThanAnIntAreClampedNotOverflowed)
{
    struct Case
    {
        const wchar_t* line;
        sf::IntRect shown;
    };
    const int most = 2147483647;
    // Width is right minus left, and 2147483647 - (-2147483648) = 4294967295 does not fit an int,
    // so it is held at 2147483647. Swapped edges give the negative of that, -2147483647, which is
    // one above the lowest int. The last two rows do the same for height. The lowest int is
    // written as -most - 1 because 2147483648 is itself too large for an int.
    const Case cases[] = {
        {L"set-displayable-rect -2147483648 0 2147483647 64", sf::IntRect(-most - 1, 0, most, 64)},
        {L"set-displayable-rect 2147483647 0 -2147483648 64", sf::IntRect(most, 0, -most, 64)},
        {L"set-displayable-rect 0 -2147483648 64 2147483647", sf::IntRect(0, -most - 1, 64, most)},
        {L"set-displayable-rect 0 2147483647 64 -2147483648", sf::IntRect(0, most, 64, -most)},
    };
    Run(L"spawn-displayable");
    Run(L"set-displayable-image tests/fixtures/rendering/wide.png");
    for (const Case& c : cases) {
        Run(c.line);
        EXPECT_EQ(gTextDisplayable->GetSFSprite()->getTextureRect(), c.shown) << c.line;
    }
}
