// The playlist a map names: it starts as the map becomes current, goes on undisturbed into the next map of the same
// playlist, gives way to another map's, stays when a map names none, and is not brought back when a boss fight
// ends: the fight's music plays on until the next map names its own. The
// music player runs against a counting song control instead of real playback. The playlist element is written
// back as it was read.

#include "Audio/CAudioManager.h"
#include "Audio/CPlayList.h"
#include "Audio/ISongControl.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/WorldFixture.h"
#include "Logic/Quests/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <sstream>

namespace {

using System::Resource::CMusic;

class CountingSongs : public Audio::ISongControl
{
public:
    void Restart(CMusic*) override { ++mRestarts; }
    void Stop(CMusic*) override {}
    void SetVolume(CMusic*, float) override {}
    float GetDuration(CMusic*) override { return 60.f; }
    float GetOffset(CMusic*) override { return 0.f; }
    bool IsPlaying(CMusic*) override { return true; }

    int mRestarts = 0;
};

// The music player is the engine's, made here without the game and handed to the map manager, as the game's
// composition root does at start.
class MapMusicTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
        Map::CMapManager::GetSingleton()->SetAudio(audio);
        mMusic = &audio->GetMusicPlayer();
        mMusic->SetSongControl(&mSongs);
        mDir = TestSupport::MakeTempDir();
    }
    void TearDown() override
    {
        mMusic->SetSongControl(nullptr);
        boost::filesystem::remove_all(mDir);
        WorldFixture::TearDown();
    }

    // A small map file of the test's own directory, with the playlist element when one is given.
    std::string WriteMap(const std::string& name, const std::string& playlist)
    {
        std::ostringstream text;
        text << "<map><version>3</version><width>4</width><height>4</height>";
        if (!playlist.empty())
            text << "<playlist>" << playlist << "</playlist>";
        text << "<tiletype code=\"aa\" image=\"data/maps/themes/meadow/grass1.png\"/><tiles>";
        for (int i = 0; i < 16; ++i)
            text << "aa ";
        text << "</tiles></map>\n";
        const std::string path = mDir + "/" + name;
        TestSupport::WriteFile(path, text.str());
        return path;
    }

    static std::vector<CMusic*> Songs(const char* playlist)
    {
        Audio::CPlayList list;
        EXPECT_TRUE(list.Load(StringUtils::WidenBytes(playlist)));
        return list.mSongs;
    }

    CountingSongs mSongs;
    Audio::CMusicPlayer* mMusic = nullptr;
    std::string mDir;
};

TEST_F(MapMusicTest, AMapPlaysItsPlaylistAndTheNextMapOfTheSameListLetsItPlayOn)
{
    const char* menu = "data/music/main-menu.xml";
    const char* boss = "data/music/boss-goblin-chief.xml";
    ASSERT_TRUE(LoadMap(WriteMap("first.xml", menu)));
    EXPECT_EQ(mMusic->mSongs, Songs(menu));
    ASSERT_NE(mMusic->mCurrent, nullptr);
    const int restarts = mSongs.mRestarts;
    EXPECT_GE(restarts, 1);

    CMusic* playing = mMusic->mCurrent;
    ASSERT_TRUE(LoadMap(WriteMap("second.xml", menu)));
    EXPECT_EQ(mMusic->mCurrent, playing);
    EXPECT_EQ(mSongs.mRestarts, restarts) << "the same playlist started over";

    ASSERT_TRUE(LoadMap(WriteMap("third.xml", boss)));
    EXPECT_EQ(mMusic->mSongs, Songs(boss));
    // A map without a playlist, or with one that cannot be read, leaves the music alone.
    for (const std::string& silent : {WriteMap("fourth.xml", ""), WriteMap("fifth.xml", "no-such-list.xml")}) {
        ASSERT_TRUE(LoadMap(silent));
        EXPECT_EQ(mMusic->mSongs, Songs(boss));
    }
}

TEST_F(MapMusicTest, TheFightsMusicPlaysOnWhenTheBossDies)
{
    const char* menu = "data/music/main-menu.xml";
    ASSERT_TRUE(LoadMap(WriteMap("first.xml", menu)));
    Audio::CPlayList fight;
    ASSERT_TRUE(fight.Load(L"data/music/boss-goblin-chief.xml"));
    mMusic->SetPlayList(fight);
    ASSERT_EQ(mMusic->mSongs, fight.mSongs);
    CEnemy* boss = CPhysicalManager::GetSingleton()->CreateEnemy(L"brute");
    CBossManager::GetSingleton()->StartBossFight(boss);
    // Another enemy's death ends no fight; the boss's death ends it and leaves the music as it is.
    CBossManager::GetSingleton()->EnemyDied(nullptr);
    EXPECT_NE(CBossManager::GetSingleton()->GetBoss(), nullptr) << "no fight ended";
    CBossManager::GetSingleton()->EnemyDied(boss);
    EXPECT_EQ(CBossManager::GetSingleton()->GetBoss(), nullptr);
    EXPECT_EQ(mMusic->mSongs, fight.mSongs);
}

TEST_F(MapMusicTest, ThePlaylistIsWrittenBackAsItWasRead)
{
    Map::CMap map;
    ASSERT_TRUE(map.LoadFromXML(WriteMap("first.xml", "data/music/a&amp;b.xml")));
    EXPECT_EQ(map.GetPlaylist(), "data/music/a&b.xml");
    std::ostringstream out;
    map.Serialize(out);
    EXPECT_NE(out.str().find("\t<playlist>data/music/a&amp;b.xml</playlist>\n"), std::string::npos) << out.str();
}

} // namespace
