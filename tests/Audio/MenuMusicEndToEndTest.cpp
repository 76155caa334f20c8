// The main menu's music in the real game under Xvfb: the start-up chooses the menu's song but holds its stream
// back until the first frame has been shown, and the first pass of the loop lets it go.

#include "Audio/CAudioManager.h"
#include "RealLoopTest.h"

#include <gtest/gtest.h>

namespace {

using MenuMusicEndToEndTest = TestSupport::RealLoopTest;

TEST_F(MenuMusicEndToEndTest, MenuSongIsChosenAtStartAndStartsWithTheFirstFrameShown)
{
    Audio::CMusicPlayer& music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    EXPECT_TRUE(music.IsHeld());
    EXPECT_NE(music.mCurrent, nullptr);
    Steps(1);
    EXPECT_FALSE(music.IsHeld());
    EXPECT_NE(music.mCurrent, nullptr);
}

} // namespace
