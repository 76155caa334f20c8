// The main menu's music in the real game under Xvfb: the start-up's playlist plays its song from the start, before
// the first frame, and goes on through the first passes of the loop.

#include "Audio/CAudioManager.h"
#include "ResourceManager/CMusic.h"
#include "RealLoopTest.h"

#include <gtest/gtest.h>

namespace {

using MenuMusicEndToEndTest = TestSupport::RealLoopTest;

TEST_F(MenuMusicEndToEndTest, MenuSongPlaysFromTheStart)
{
    Audio::CMusicPlayer& music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    ASSERT_NE(music.mCurrent, nullptr);
    EXPECT_EQ(music.mCurrent->mMusic.getStatus(), sf::SoundSource::Playing);
    Steps(1);
    EXPECT_EQ(music.mCurrent->mMusic.getStatus(), sf::SoundSource::Playing);
}

} // namespace
