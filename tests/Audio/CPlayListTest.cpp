// Playlist files: their type and random flag, songs found through the resource registry, and files that cannot
// be read; and the game's own playlists, with every playlist its data names.

#include "Audio/CPlayList.h"
#include "Console/CConsole.h"
#include "ResourceManager/CMusic.h"
#include "ResourceManager/CResourceManager.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <boost/filesystem.hpp>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// Checks how CPlayList::Load turns an XML file into a random flag and a list of songs, and what
// the list holds when loading fails. The fixture gives each test a temporary directory with two
// playable songs; a test writes a playlist there, loads it and compares the song pointers with
// those the resource registry returns for the same paths. The later tests use the plain engine
// fixture and read the game's playlists by relative path, so they need a working directory that
// holds the data tree.
class PlayListTest : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the directory exists only while
        // the engine does.
        EngineTest::SetUp();
        mDir = TestSupport::MakeTempDir();
        // Two real, short songs.
        const std::vector<sf::Int16> samples(8000, 0);
        sf::SoundBuffer buffer;
        // 8000 samples on one channel at 8000 a second make one second of silence. If an assertion
        // fails here, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 8000));
        ASSERT_TRUE(buffer.saveToFile(mDir + "/a.wav"));
        ASSERT_TRUE(buffer.saveToFile(mDir + "/b.wav"));
    }
    void TearDown() override
    {
        boost::filesystem::remove_all(mDir);
        EngineTest::TearDown();
    }

    // Reuses one file name, so the returned path always names the newest text: load it before the
    // next call. Widening byte by byte keeps the path intact only for ASCII names.
    std::wstring Write(const std::string& text)
    {
        const std::string path = mDir + "/list.xml";
        TestSupport::WriteFile(path, text);
        return std::wstring(path.begin(), path.end());
    }

    // The tests compare pointers, which works because the registry gives the same object for the
    // same path. The path must therefore be spelled exactly as in the playlist text.
    System::Resource::CMusic* Music(const std::string& file)
    {
        return System::Resource::CResourceManager::GetSingleton()->GetMusic(mDir + "/" + file);
    }

    std::string mDir;
};

using GamePlayListTest = TestSupport::EngineTest;

TEST_F(PlayListTest, SongsInFileOrderWithTheRandomFlag)
{
    // Only the exact value "true" sets the flag; a missing attribute or "TRUE" leaves it off.
    const struct
    {
        const char* mRandomAttribute;
        bool mRandom;
    } cases[] = {{" random=\"true\"", true}, {" random=\"false\"", false}, {"", false}, {" random=\"TRUE\"", false}};
    for (const auto& c : cases) {
        Audio::CPlayList list;
        // b.wav stands before a.wav so that file order cannot pass for alphabetical order, and the
        // foreign element between them must add nothing.
        const std::wstring path =
            Write("<root type=\"playlist\"" + std::string(c.mRandomAttribute) + ">" + "<song name=\"" + mDir +
                  "/b.wav\"/><other/><song name=\"" + mDir + "/a.wav\"/></root>");
        ASSERT_TRUE(list.Load(path)) << c.mRandomAttribute;
        EXPECT_EQ(list.mRandom, c.mRandom) << c.mRandomAttribute;
        // Asserted rather than expected, since the lines below index both entries.
        ASSERT_EQ(list.mSongs.size(), 2u);
        EXPECT_EQ(list.mSongs[0], Music("b.wav"));
        EXPECT_EQ(list.mSongs[1], Music("a.wav"));
    }
}

TEST_F(PlayListTest, SongsThatDoNotLoadOrHaveNoNameAreSkipped)
{
    Audio::CPlayList list;
    // Of three entries one fails to load and one has no name, yet the remaining one is enough for
    // Load to succeed.
    EXPECT_TRUE(list.Load(Write("<root type=\"playlist\"><song name=\"" + mDir + "/missing.ogg\"/><song/>" +
                                "<song name=\"" + mDir + "/a.wav\"/></root>")));
    ASSERT_EQ(list.mSongs.size(), 1u);
    EXPECT_EQ(list.mSongs[0], Music("a.wav"));

    Audio::CPlayList empty;
    // The type is right, but no entry yields a song, and that alone makes Load report failure.
    EXPECT_FALSE(empty.Load(Write("<root type=\"playlist\"><song name=\"" + mDir + "/missing.ogg\"/></root>")));
    EXPECT_TRUE(empty.mSongs.empty());
}

TEST_F(PlayListTest, AnotherTypeYieldsFalseEvenWithSongs)
{
    // The song itself would load, so only the type can cause the refusal; its comparison is
    // case-sensitive and a missing type is refused too.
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
    // The same depth hidden from a count of tags: closing tags inside comments close nothing, nor does a name
    // holding a quote start an attribute.
    std::string hidden;
    // Each round opens one element, but a plain count of opening minus closing tags comes to 0
    // while the real depth reaches 50000.
    for (int i = 0; i < 50000; ++i)
        hidden += "<a><!-- </a> -->";
    // In order: a song element left open, no text at all, a wrong root name, then the three deep
    // nestings. In the last, a scan that took the quote for the start of a value would miss the
    // tags behind it.
    const std::string cases[] = {"<root type=\"playlist\"><song name=\"x\"></root>",
                                 "",
                                 "<other type=\"playlist\"/>",
                                 "<root type=\"playlist\">" + deep,
                                 "<root type=\"playlist\">" + hidden,
                                 "<root type=\"playlist\"><a=\">" + deep + "</root>"};
    for (const std::string& text : cases) {
        Audio::CPlayList list;
        list.AddSong(Music("a.wav"));
        // Set by hand so that the check after loading does not rest on the constructor's default.
        list.mRandom = false;
        // The deep texts run to 300000 characters and more, so a failure message shows just the
        // beginning.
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
    // A plain open for reading on a pipe without a writer blocks, so a loader that did not look at
    // the file type first would hang the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = mDir + "/big.xml";
    // The spaces alone fill the limit and the tags push the file past it. The text is otherwise a
    // valid playlist with a loadable song, so only its size can be the reason for refusal.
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
        // Capturing starts after the song is fetched, so only output from Load is compared, and it
        // must be exactly this one line.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(list.Load(std::wstring(c.path.begin(), c.path.end()))) << c.path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR: CPlayList::Load: cannot open playlist " + c.path + ": " + c.reason + "\n");
        EXPECT_EQ(list.mSongs.size(), 1u) << c.path;
    }
}

// A missing playlist, an empty one and a missing song each say so on the console, once however often they are
// loaded (a map names its playlist on every load).
TEST_F(PlayListTest, MissingOrEmptyListsAndSongsAreToldOnce)
{
    CConsole* console = CConsole::GetSingleton();
    const std::string songless = mDir + "/songless.xml";
    TestSupport::WriteFile(songless, "<root type=\"playlist\"></root>");
    const std::string lost = mDir + "/lost.xml";
    TestSupport::WriteFile(lost, "<root type=\"playlist\"><song name=\"" + mDir + "/gone.ogg\" /><song name=\"" + mDir +
                                     "/a.wav\" /></root>");
    const std::string empty = mDir + "/empty.xml";
    TestSupport::WriteFile(empty, "");
    // The last case loads because a.wav still plays, though its other song is reported; the first
    // three yield no song and fail.
    const struct
    {
        std::string mPath;
        std::string mTold;
        bool mLoads;
    } cases[] = {
        {mDir + "/none.xml", "playlist " + mDir + "/none.xml is missing", false},
        {empty, "playlist " + empty + " is missing or cannot be read", false},
        {songless, "playlist " + songless + " has no song to play", false},
        {lost, "song " + mDir + "/gone.ogg of playlist " + lost + " is missing or empty", true},
    };
    for (const auto& c : cases) {
        // Clears earlier output so the search below sees only this case's lines.
        console->CleanScreen();
        for (int time = 0; time < 3; ++time) {
            // A new list each time: the memory of what was already told must outlive the list
            // object.
            Audio::CPlayList list;
            EXPECT_EQ(list.Load(std::wstring(c.mPath.begin(), c.mPath.end())), c.mLoads) << c.mPath;
        }
        const std::wstring printed = TestSupport::Joined(console->GetOutputLines());
        const std::wstring told(c.mTold.begin(), c.mTold.end());
        const size_t first = printed.find(told);
        EXPECT_NE(first, std::wstring::npos) << c.mTold << " in " << std::string(printed.begin(), printed.end());
        // Searching from one past the first hit finds a repeat. If there was no hit, npos + 1
        // wraps to 0 and this check passes, leaving the failure to the one above.
        EXPECT_EQ(printed.find(told, first + 1), std::wstring::npos) << "told more than once: " << c.mTold;
    }
}

std::wstring Wide(const std::string& path)
{
    return std::wstring(path.begin(), path.end());
}

TEST_F(GamePlayListTest, MainMenuListHoldsItsSongs)
{
    Audio::CPlayList list;
    ASSERT_TRUE(list.Load(L"data/music/main-menu.xml"));
    EXPECT_TRUE(list.mRandom);
    EXPECT_GE(list.mSongs.size(), 2u);
    for (System::Resource::CMusic* song : list.mSongs)
        EXPECT_GT(song->mMusic.getDuration().asSeconds(), 10.f);
}

// Every playlist shipped in data/music loads, and so does every song it names: the loader skips a song that fails,
// so the count of its entries must match.
TEST_F(GamePlayListTest, EveryShippedListLoadsEverySongItNames)
{
    int lists = 0;
    for (const auto& entry : boost::filesystem::directory_iterator("data/music")) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string path = "data/music/" + entry.path().filename().string();
        const std::string text = TestSupport::ReadFile(path);
        size_t entries = 0;
        // Counts raw text, so an entry inside an XML comment counts too, while one with a line
        // break right after "<song" does not; either would make the comparison below fail.
        for (size_t at = text.find("<song "); at != std::string::npos; at = text.find("<song ", at + 1))
            ++entries;
        Audio::CPlayList list;
        EXPECT_TRUE(list.Load(Wide(path))) << path;
        EXPECT_EQ(list.mSongs.size(), entries) << path;
        ++lists;
    }
    // Without a lower bound the test would pass on a directory holding no playlists.
    EXPECT_GE(lists, 7);
}

// The maps' and the boss fights' lists: one or two songs of a minute or two, played in file order, so a one-song
// list loops its song and a two-song list alternates.
TEST_F(GamePlayListTest, MapAndBossListsHoldSongsOfOneToTwoMinutes)
{
    const std::pair<const char*, size_t> cases[] = {
        {"data/music/tutorial.xml", 1}, {"data/music/meadows.xml", 2}, {"data/music/forest.xml", 1},
        {"data/music/caves.xml", 1},    {"data/music/boss.xml", 1},    {"data/music/boss-goblin-chief.xml", 1},
    };
    for (const auto& [path, songs] : cases) {
        Audio::CPlayList list;
        ASSERT_TRUE(list.Load(Wide(path))) << path;
        EXPECT_FALSE(list.mRandom) << path;
        EXPECT_EQ(list.mSongs.size(), songs) << path;
        for (System::Resource::CMusic* song : list.mSongs) {
            const float seconds = song->mMusic.getDuration().asSeconds();
            EXPECT_GE(seconds, 60.f) << path;
            EXPECT_LE(seconds, 120.f) << path;
        }
    }
    Audio::CPlayList boss;
    Audio::CPlayList chief;
    ASSERT_TRUE(boss.Load(L"data/music/boss.xml"));
    ASSERT_TRUE(chief.Load(L"data/music/boss-goblin-chief.xml"));
    // Compares song pointers in order, so both lists must name the same files by the same paths.
    EXPECT_EQ(chief.mSongs, boss.mSongs);
}

// Every playlist the data starts, whether by a "load-playlist" line in a script, a map or an effect, by a map
// object's "trigger-playlist" or by the last word of a "set-boss" line, exists and loads.
TEST_F(GamePlayListTest, EveryListNamedByTheDataLoads)
{
    // Group 1 of each pattern is the playlist path. The first and third stop at a space, a quote
    // or "<", so a command inside an XML element ends before the closing tag; the third skips
    // three words and takes the fourth.
    const std::regex references[] = {
        std::regex(R"re(load-playlist\s+"?([^\s"<]+))re"),
        std::regex(R"re(trigger-playlist="([^"]+)")re"),
        std::regex(R"re(set-boss\s+\S+\s+\S+\s+\S+\s+"?([^\s"<]+))re"),
    };
    // A set, so a playlist named in many places is loaded once.
    std::set<std::string> named;
    for (const auto& entry : boost::filesystem::recursive_directory_iterator("data")) {
        const std::string path = entry.path().string();
        const std::string extension = entry.path().extension().string();
        // The help texts show the commands' syntax, not real lines.
        if (path.rfind("data/locale", 0) == 0 || (extension != ".xml" && extension != ".console"))
            continue;
        const std::string text = TestSupport::ReadFile(path);
        for (const std::regex& reference : references)
            for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it)
                named.insert((*it)[1].str());
    }
    // Two names known to occur show that the search found something; with an empty set the loop
    // below would check nothing.
    EXPECT_TRUE(named.count("data/music/main-menu.xml"));
    EXPECT_TRUE(named.count("data/music/boss-goblin-chief.xml"));
    for (const std::string& path : named) {
        Audio::CPlayList list;
        EXPECT_TRUE(list.Load(Wide(path))) << path;
    }
}

} // namespace
