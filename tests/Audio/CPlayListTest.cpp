// Playlist files: their type and random flag, songs found through the resource registry, and files that cannot
// be read.

#include "Audio/CPlayList.h"
#include "ResourceManager/CMusic.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <boost/filesystem.hpp>
#include <sys/stat.h>
#include <vector>

namespace {

class PlayListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        mDir = TestSupport::MakeTempDir();
        // Two real, short songs.
        const std::vector<sf::Int16> samples(8000, 0);
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 8000));
        ASSERT_TRUE(buffer.saveToFile(mDir + "/a.wav"));
        ASSERT_TRUE(buffer.saveToFile(mDir + "/b.wav"));
    }
    void TearDown() override { boost::filesystem::remove_all(mDir); }

    std::wstring Write(const std::string& text)
    {
        const std::string path = mDir + "/list.xml";
        TestSupport::WriteFile(path, text);
        return std::wstring(path.begin(), path.end());
    }

    System::Resource::CMusic* Music(const std::string& file)
    {
        return System::Resource::CResourceManager::GetSingleton()->GetMusic(mDir + "/" + file);
    }

    std::string mDir;
};

TEST_F(PlayListTest, SongsInFileOrderWithTheRandomFlag)
{
    const struct
    {
        const char* mRandomAttribute;
        bool mRandom;
    } cases[] = {{" random=\"true\"", true}, {" random=\"false\"", false}, {"", false}, {" random=\"TRUE\"", false}};
    for (const auto& c : cases) {
        Audio::CPlayList list;
        const std::wstring path =
            Write("<root type=\"playlist\"" + std::string(c.mRandomAttribute) + ">" + "<song name=\"" + mDir +
                  "/b.wav\"/><other/><song name=\"" + mDir + "/a.wav\"/></root>");
        ASSERT_TRUE(list.Load(path)) << c.mRandomAttribute;
        EXPECT_EQ(list.mRandom, c.mRandom) << c.mRandomAttribute;
        ASSERT_EQ(list.mSongs.size(), 2u);
        EXPECT_EQ(list.mSongs[0], Music("b.wav"));
        EXPECT_EQ(list.mSongs[1], Music("a.wav"));
    }
}

TEST_F(PlayListTest, SongsThatDoNotLoadOrHaveNoNameAreSkipped)
{
    Audio::CPlayList list;
    EXPECT_TRUE(list.Load(Write("<root type=\"playlist\"><song name=\"" + mDir + "/missing.ogg\"/><song/>" +
                                "<song name=\"" + mDir + "/a.wav\"/></root>")));
    ASSERT_EQ(list.mSongs.size(), 1u);
    EXPECT_EQ(list.mSongs[0], Music("a.wav"));

    Audio::CPlayList empty;
    EXPECT_FALSE(empty.Load(Write("<root type=\"playlist\"><song name=\"" + mDir + "/missing.ogg\"/></root>")));
    EXPECT_TRUE(empty.mSongs.empty());
}

TEST_F(PlayListTest, AnotherTypeYieldsFalseEvenWithSongs)
{
    for (const char* type : {" type=\"sounds\"", " type=\"Playlist\"", ""}) {
        Audio::CPlayList list;
        EXPECT_FALSE(list.Load(Write("<root" + std::string(type) + "><song name=\"" + mDir + "/a.wav\"/></root>")))
            << type;
        EXPECT_TRUE(list.mSongs.empty());
    }
}

TEST_F(PlayListTest, SongsAreAppendedToWhatTheListHeld)
{
    Audio::CPlayList list;
    list.AddSong(Music("b.wav"));
    EXPECT_TRUE(list.Load(Write("<root type=\"playlist\"><song name=\"" + mDir + "/a.wav\"/></root>")));
    ASSERT_EQ(list.mSongs.size(), 2u);
    EXPECT_EQ(list.mSongs[1], Music("a.wav"));
}

TEST_F(PlayListTest, UnreadableFilesYieldFalseAndLeaveTheListAsItWas)
{
    // Deep enough to overflow the parser's recursion.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    const std::string cases[] = {"<root type=\"playlist\"><song name=\"x\"></root>", "", "<other type=\"playlist\"/>",
                                 "<root type=\"playlist\">" + deep};
    for (const std::string& text : cases) {
        Audio::CPlayList list;
        list.AddSong(Music("a.wav"));
        list.mRandom = false;
        EXPECT_FALSE(list.Load(Write(text))) << text.substr(0, 60);
        EXPECT_EQ(list.mSongs.size(), 1u);
        EXPECT_FALSE(list.mRandom);
    }
    Audio::CPlayList list;
    EXPECT_FALSE(list.Load(L"/no/such/dir/list.xml"));
}

TEST_F(PlayListTest, OnlyRegularFilesOfAModestSizeAreRead)
{
    struct Case
    {
        std::string path;
        const char* reason;
    };
    const std::string fifo = mDir + "/pipe.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = mDir + "/big.xml";
    TestSupport::WriteFile(big, "<root type=\"playlist\">" + std::string(Audio::CPlayList::MAX_FILE_SIZE, ' ') +
                                    "<song name=\"" + mDir + "/a.wav\" /></root>");
    const Case cases[] = {
        {mDir, "is a directory"},
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {big, "is larger than 1048576 bytes"},
        {mDir + "/none.xml", "No such file or directory"},
    };
    for (const Case& c : cases) {
        Audio::CPlayList list;
        list.AddSong(Music("a.wav"));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(list.Load(std::wstring(c.path.begin(), c.path.end()))) << c.path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR: CPlayList::Load: cannot open playlist " + c.path + ": " + c.reason + "\n");
        EXPECT_EQ(list.mSongs.size(), 1u) << c.path;
    }
}

TEST(GamePlayListTest, MainMenuListHoldsItsSongs)
{
    TestSupport::HeadlessGame();
    Audio::CPlayList list;
    ASSERT_TRUE(list.Load(L"data/music/main-menu.xml"));
    EXPECT_TRUE(list.mRandom);
    EXPECT_GE(list.mSongs.size(), 2u);
    for (System::Resource::CMusic* song : list.mSongs)
        EXPECT_GT(song->mMusic.getDuration().asSeconds(), 10.f);
}

} // namespace
