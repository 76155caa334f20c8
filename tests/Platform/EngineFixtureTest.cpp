// The engine tests' own fixture: its answers to the world's hooks.

#include "Platform/IWorldView.h"
#include "EngineTest.h"

#include <gtest/gtest.h>

// A fixture that answered the world's hooks and never gave them back (a TearDown that skipped its base's) leaves
// the answers installed for the next test: answered again, they still forward to the world found first (forwarding
// to themselves recursed until the stack ran out), and a restore puts that world back.
TEST(EngineFixture, WorldHooksAnsweredTwiceStillForwardToTheWorldFoundFirst)
{
    TestSupport::HeadlessEngine();
    IWorldView& world = IWorldView::Get();
    Rect<float> bounds;
    const bool worldHasMap = world.MapBounds(bounds);
    const CMouseCaster::IPlayState* playState = CMouseCaster::IPlayState::Install(nullptr);
    CMouseCaster::IPlayState::Install(playState);

    TestSupport::AnswerWorldHooks();
    const TestSupport::SWorldHooks again = TestSupport::AnswerWorldHooks();
    EXPECT_NE(&IWorldView::Get(), &world);
    EXPECT_EQ(IWorldView::Get().MapBounds(bounds), worldHasMap);
    EXPECT_EQ(IWorldView::Get().PlayerCount(), world.PlayerCount());
    EXPECT_EQ(again.mWorldView, &world);
    EXPECT_EQ(again.mPlayState, playState);

    TestSupport::RestoreWorldHooks(again);
    EXPECT_EQ(&IWorldView::Get(), &world);
    EXPECT_EQ(CMouseCaster::IPlayState::Install(playState), playState);
}
