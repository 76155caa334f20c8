// The real game under Xvfb with files that are each honest but cost much together: a mod whose map names 32
// pictures of the largest size, a mod whose interface pictures are all of that size, a mod whose nine sounds last
// five minutes each, and an archive of four members of 256 MiB of zeros. The game stays up and goes on, says which
// file passed which bound, and its peak resident memory stays under 600 MB (it took 2.2 GB, 1.3 GB, 1.1 GB and
// 877 MB). The fixtures are made here, small on disk.

#include "TestSupport.h"
#include "Utils/StringUtils.h"
#include "VFS/VFSReader.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sys/resource.h>
#include <zlib.h>

namespace {

namespace fs = boost::filesystem;
using System::IO::VFSReader;

// What any file, save or mod may make the game hold at its peak. Under AddressSanitizer the same game holds more, its
// shadow memory and the red zones round every block; the blocks it holds back once freed, to catch a use after free,
// are no memory of the game's, so the games measured here keep few of them (RunMeasured).
#if defined(__SANITIZE_ADDRESS__)
constexpr long PEAK_LIMIT_MB = 700;
#else
constexpr long PEAK_LIMIT_MB = 600;
#endif

TestSupport::RunResult RunMeasured(const std::vector<std::string>& args, const std::string& dir)
{
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string held = std::string(options ? options : "") + ":quarantine_size_mb=16";
    setenv("ASAN_OPTIONS", held.c_str(), 1);
#endif
    return TestSupport::RunBrannoc(args, "", dir);
}

// The most memory any program this test has waited for held: the game, in a test that runs nothing else.
long ChildrenPeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

// A PNG of the largest picture the game takes, 4096 x 4096, of one colour: a few kilobytes on disk, 64 MB as a
// texture.
std::string LargestPng(const std::string& dir)
{
    sf::Image image;
    image.create(4096, 4096, sf::Color(40, 120, 60));
    const std::string path = dir + "/largest.png";
    EXPECT_TRUE(image.saveToFile(path));
    std::string bytes = TestSupport::ReadFile(path);
    fs::remove(path);
    return bytes;
}

// The game's new-game script without its opening cutscene, which holds the world still, and a start-up script.
void WriteScripts(const std::string& dir, const std::string& startup)
{
    TestSupport::WriteNewGameWithoutCutscene(dir);
    TestSupport::WriteFile(dir + "/data/console/startup.console", startup);
}

const char* const NEW_GAME_AND_ON = "start-new-game\n"
                                    "[\n"
                                    "delay 1\n"
                                    "echo game-went-on\n"
                                    "quit\n"
                                    "]\n";

void ExpectUpAndUnderTheLimit(const TestSupport::RunResult& result)
{
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("game-went-on"), std::string::npos) << result.output;
    const long peak = ChildrenPeakMb();
    std::printf("the game's peak resident memory: %ld MB\n", peak);
    EXPECT_LT(peak, PEAK_LIMIT_MB);
}

TEST(MemoryBudgetEndToEndTest, AModsMapNamingThirtyTwoLargestPicturesLoadsWithinTheBudget)
{
    const TestSupport::GameDir game;
    const std::string mod = TestSupport::MakeTempDir() + "/pictures-mod";
    TestSupport::WriteFile(mod + "/mod-info.xml", "<mod/>\n");
    const std::string png = LargestPng(TestSupport::MakeTempDir());
    std::string sprites;
    for (int i = 0; i < 32; ++i) {
        const std::string name = "data/mod-pictures/large-" + std::to_string(i) + ".png";
        TestSupport::WriteFile(mod + "/" + name, png);
        sprites += "<sprite file=\"" + name + "\" x=\"" + std::to_string(4 + i % 8 * 3) + "\" y=\"" +
                   std::to_string(4 + i / 8 * 3) + "\" z=\"foreground\" scale=\"0.01\" rot=\"0\"/>\n";
    }
    std::string map = TestSupport::ReadFile(BRANNOC_SOURCE_DIR "/data/maps/meadow-a.xml");
    const size_t first = map.find("<sprite ");
    ASSERT_NE(first, std::string::npos);
    map.insert(first, sprites);
    TestSupport::WriteFile(mod + "/data/maps/meadow-a.xml", map);
    WriteScripts(game.mPath, NEW_GAME_AND_ON);

    const TestSupport::RunResult result = RunMeasured({"-mod", mod}, game.mPath);
    ExpectUpAndUnderTheLimit(result);
    // The sprites past the budget are left out; the map is there.
    EXPECT_TRUE(std::regex_search(result.output, std::regex("Map [^ ]*meadow-a\\.xml loaded in"))) << result.output;
    EXPECT_TRUE(std::regex_search(result.output,
                                  std::regex("ERROR: the picture data/mod-pictures/large-[0-9]+\\.png is not loaded: "
                                             "pictures of over 4 MB held together may take 128 MB")))
        << result.output;
    fs::remove_all(fs::path(mod).parent_path());
}

TEST(MemoryBudgetEndToEndTest, AModsInterfaceOfLargestPicturesShowsTheMenusAndANewGameWithinTheBudget)
{
    const TestSupport::GameDir game;
    const std::string mod = TestSupport::MakeTempDir() + "/interface-mod";
    TestSupport::WriteFile(mod + "/mod-info.xml", "<mod/>\n");
    const std::string png = LargestPng(TestSupport::MakeTempDir());
    int replaced = 0;
    for (fs::directory_iterator it(BRANNOC_SOURCE_DIR "/data/GUI"), end; it != end; ++it)
        if (it->path().extension() == ".png") {
            TestSupport::WriteFile(mod + "/data/GUI/" + it->path().filename().string(), png);
            ++replaced;
        }
    ASSERT_GT(replaced, 8);
    // A walk through the menus, each shown in turn as a player opens it, then a new game and its pause menu.
    WriteScripts(game.mPath, "[\n"
                             "delay 1\n"
                             "gui-show-menu options\n"
                             "delay 1\n"
                             "gui-show-menu load-game\n"
                             "delay 1\n"
                             "gui-show-menu choose-controls-menu\n"
                             "delay 1\n"
                             "gui-show-menu main-menu\n"
                             "delay 1\n"
                             "start-new-game\n"
                             "delay 2\n"
                             "gui-show-menu pause-menu\n"
                             "delay 1\n"
                             "gui-show-menu hud\n"
                             "delay 1\n"
                             "echo game-went-on\n"
                             "quit\n"
                             "]\n");

    const TestSupport::RunResult result = RunMeasured({"-mod", mod}, game.mPath);
    ExpectUpAndUnderTheLimit(result);
    // The large pictures leave room for the ordinary ones: the first map's tiles are all there.
    EXPECT_EQ(result.output.find("Cannot load tile image"), std::string::npos) << result.output;
    EXPECT_TRUE(std::regex_search(result.output, std::regex("Map [^ ]*meadow-a\\.xml loaded in"))) << result.output;
    EXPECT_TRUE(std::regex_search(result.output, std::regex("ERROR: the picture data/GUI/[^ ]+\\.png is not loaded: "
                                                            "pictures of over 4 MB held together may take 128 MB")))
        << result.output;
    fs::remove_all(fs::path(mod).parent_path());
}

TEST(MemoryBudgetEndToEndTest, AModsNineFiveMinuteSoundsAreRefusedAndTheGameGoesOn)
{
    const TestSupport::GameDir game;
    const std::string mod = TestSupport::MakeTempDir() + "/sounds-mod";
    TestSupport::WriteFile(mod + "/mod-info.xml", "<mod/>\n");
    const std::string made = TestSupport::MakeTempDir() + "/silent.ogg";
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(made, 44100, 2));
        const std::vector<sf::Int16> silence(44100 * 2);
        for (int second = 0; second < 300; ++second)
            file.write(silence.data(), silence.size());
    }
    const std::string ogg = TestSupport::ReadFile(made);
    fs::remove_all(fs::path(made).parent_path());
    std::string plays;
    int replaced = 0;
    for (fs::directory_iterator it(BRANNOC_SOURCE_DIR "/data/sounds"), end; it != end; ++it)
        if (it->path().extension() == ".ogg") {
            const std::string name = "data/sounds/" + it->path().filename().string();
            TestSupport::WriteFile(mod + "/" + name, ogg);
            plays += "play-sound " + name + "\n";
            ++replaced;
        }
    ASSERT_EQ(replaced, 9);
    WriteScripts(game.mPath, plays + "start-new-game\n[\ndelay 1\n" + plays + "echo game-went-on\nquit\n]\n");

    const TestSupport::RunResult result = RunMeasured({"-mod", mod}, game.mPath);
    ExpectUpAndUnderTheLimit(result);
    EXPECT_NE(result.output.find("ERROR: the sound data/sounds/click.ogg is not loaded: it is 26460000 samples long; "
                                 "a sound may be 2880000 at most"),
              std::string::npos)
        << result.output;
    fs::remove_all(fs::path(mod).parent_path());
}

// Deflates count bytes of zeros as zlib's compress would, a chunk at a time.
std::string DeflatedZeros(uint64_t count)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
    const std::vector<unsigned char> zeros(1 << 20, 0);
    std::string out;
    std::vector<unsigned char> chunk(1 << 16);
    for (uint64_t left = count;;) {
        const uInt in = uInt(std::min<uint64_t>(left, zeros.size()));
        left -= in;
        stream.next_in = const_cast<unsigned char*>(zeros.data());
        stream.avail_in = in;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            result = deflate(&stream, flush);
            out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH) {
            EXPECT_EQ(result, Z_STREAM_END);
            break;
        }
    }
    deflateEnd(&stream);
    return out;
}

void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

TEST(MemoryBudgetEndToEndTest, AnArchiveOfFourMembersOfAQuarterGigabyteIsLoadedWithoutKeepingThem)
{
    const TestSupport::GameDir game;
    constexpr uint32_t MEMBER = 256u << 20;
    const std::string zeros = DeflatedZeros(MEMBER);
    std::vector<std::pair<std::string, std::string>> members;
    std::string list;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "data/zeros-" + std::to_string(i) + ".bin";
        members.emplace_back(name, zeros);
        list += std::to_string(StringUtils::GetStringHash(name)) + "\t" + name + "\n";
    }
    uLongf packedLength = compressBound(uLong(list.size()));
    std::string packed(packedLength, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedLength, reinterpret_cast<const Bytef*>(list.data()),
             uLong(list.size()));
    packed.resize(packedLength);
    members.emplace_back(VFSReader::NAME_LIST, packed);

    std::string head(VFSReader::HEADER_SIZE + VFSReader::ENTRY_SIZE * members.size(), '\0');
    memcpy(&head[0], "VFS", 4);
    const uint32_t fields[] = {VFSReader::VERSION,       VFSReader::HEADER_SIZE, VFSReader::ENTRY_SIZE,
                               uint32_t(members.size()), VFSReader::HEADER_SIZE, uint32_t(head.size())};
    for (size_t i = 0; i < 6; ++i)
        PutU32(head, 4 + 4 * i, fields[i]);
    std::string data;
    for (size_t i = 0; i < members.size(); ++i) {
        const size_t entry = VFSReader::HEADER_SIZE + VFSReader::ENTRY_SIZE * i;
        const uint64_t hash = StringUtils::GetStringHash(members[i].first);
        PutU32(head, entry, uint32_t(hash));
        PutU32(head, entry + 4, uint32_t(hash >> 32));
        PutU32(head, entry + 8, VFSReader::FLAG_COMPRESSED);
        PutU32(head, entry + 12, uint32_t(members[i].second.size()));
        PutU32(head, entry + 16, i < 4 ? MEMBER : uint32_t(list.size()));
        PutU32(head, entry + 20, uint32_t(data.size()));
        data += members[i].second;
    }
    const std::string archive = game.mPath + "/zeros.vfs";
    TestSupport::WriteFile(archive, head + data);
    ASSERT_LT(fs::file_size(archive), 2u << 20);
    WriteScripts(game.mPath, "vfs-load " + archive + "\nstart-new-game\n[\ndelay 1\necho game-went-on\nquit\n]\n");

    const TestSupport::RunResult result = RunMeasured({}, game.mPath);
    ExpectUpAndUnderTheLimit(result);
    EXPECT_NE(result.output.find("4 members are not kept in memory, as archive members held together may take 64 MB"),
              std::string::npos)
        << result.output;
}

} // namespace
