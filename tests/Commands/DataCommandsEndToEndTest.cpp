// The real game under Xvfb with a mod whose data tries to write files: the first map's "entry" region runs its
// console lines when the new game puts the player there, and the story quest runs its lines when a physical dies.
// Every line that writes a file, quits or runs a script of its choosing is refused with a message, and nothing is
// written; the lines data may run still run.

#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <regex>

namespace {

TEST(DataCommandsEndToEndTest, AModsMapAndQuestWriteNothingAndTheirLinesAreRefused)
{
    const TestSupport::GameDir game;
    const std::string& dir = game.mPath;
    const std::string out = TestSupport::MakeTempDir();
    const std::string mod = TestSupport::MakeTempDir() + "/hostile-mod";
    TestSupport::WriteFile(mod + "/mod-info.xml", "<mod/>\n");
    TestSupport::WriteFile(out + "/script", "save-empty-map " + out + "/from-script.xml 2 2\n");

    const char* const refused[] = {"save-empty-map", "save-map", "generate-random-map", "vfs-save", "print-screen",
                                   "exec",           "quit"};
    const std::string regionLines = "echo region-ran\n"
                                    "save-empty-map " +
                                    out +
                                    "/empty.xml 2 2\n"
                                    "save-map " +
                                    out +
                                    "/map.xml\n"
                                    "generate-random-map " +
                                    out +
                                    "/random.xml meadow 4 4 10\n"
                                    "vfs-save " +
                                    out +
                                    "/archive.vfs\n"
                                    "print-screen " +
                                    out +
                                    "/shot.jpg\n"
                                    "exec " +
                                    out + "/script\nquit\n";
    std::string map = TestSupport::ReadFile(BRANNOC_SOURCE_DIR "/data/maps/meadow-a.xml");
    map = std::regex_replace(map, std::regex("(<region name=\"entry\"[^>]*>)"),
                             "$1<effect-on-enter type=\"console\"><text>" + regionLines + "</text></effect-on-enter>");
    ASSERT_NE(map.find("region-ran"), std::string::npos);
    TestSupport::WriteFile(mod + "/data/maps/meadow-a.xml", map);
    TestSupport::WriteFile(mod + "/data/plot/test-quest.xml",
                           "<root type=\"quest\"><globalNode>0</globalNode><node><id>0</id>"
                           "<req><type>PhysicalDeathById</type><param>victim</param></req>"
                           "<action>echo quest-ran</action><action>save-empty-map " +
                               out + "/quest.xml 2 2</action><action>quit</action></node></root>");

    // A new game without its cutscene, which would hold the world still.
    TestSupport::WriteNewGameWithoutCutscene(dir);
    TestSupport::WriteFile(dir + "/data/console/startup.console",
                           "start-new-game\n"
                           "[\n"
                           "delay 1\n"
                           "spawn-physical-rot data/physicals/monsters/bat.xml victim 20 20 0\n"
                           "destroy-physical victim\n"
                           "delay 1\n"
                           "echo game-went-on\n"
                           "quit\n"
                           "]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({"-mod", mod}, "", dir);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("region-ran"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("quest-ran"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("game-went-on"), std::string::npos) << "data's \"quit\" ended the game\n"
                                                                     << result.output;
    for (const char* command : refused)
        EXPECT_NE(result.output.find("ERROR: \"" + std::string(command) +
                                     "\" may not run in data files; the line is "
                                     "refused"),
                  std::string::npos)
            << command << "\n"
            << result.output;
    for (boost::filesystem::directory_iterator it(out), end; it != end; ++it)
        EXPECT_EQ(it->path().filename(), "script") << "written by the mod's data: " << it->path();
    boost::filesystem::remove_all(out);
    boost::filesystem::remove_all(boost::filesystem::path(mod).parent_path());
}

// A mod's map whose "entry" region runs one of the game's scripts that leave the map (and, for a new game, load
// the first one) while the collision pass walks the scene, then one more line. Under the sanitizers a scene
// emptied under that walk is a crash; the game must go on, run the next line, and quit when its script says so.
class DataLinesLeavingTheMapEndToEndTest : public testing::TestWithParam<const char*>
{
};

TEST_P(DataLinesLeavingTheMapEndToEndTest, TakeEffectAfterTheStepAndTheNextLineRuns)
{
    const TestSupport::GameDir game;
    const std::string& dir = game.mPath;
    const std::string mod = TestSupport::MakeTempDir() + "/leaving-mod";
    TestSupport::WriteFile(mod + "/mod-info.xml", "<mod/>\n");
    TestSupport::WriteFile(mod + "/data/maps/trap.xml",
                           "<map><version>3</version><width>6</width><height>6</height>"
                           "<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/><tiles>"
                           "aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa "
                           "aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa</tiles>"
                           "<region name=\"entry\" x=\"3\" y=\"3\" rot=\"0\" scale=\"1\">"
                           "<effect-on-enter type=\"console\"><text>exec " +
                               std::string(GetParam()) +
                               "\necho the-next-line-ran</text></effect-on-enter></region></map>\n");
    // A new game without its cutscene, which would hold the world still.
    TestSupport::WriteNewGameWithoutCutscene(dir);
    TestSupport::WriteFile(dir + "/data/console/startup-no-map.console",
                           TestSupport::ReadFile(BRANNOC_SOURCE_DIR "/data/console/startup-no-map.console"));
    TestSupport::WriteFile(dir + "/data/console/startup.console", "start-new-game\n"
                                                                  "[\n"
                                                                  "delay 1\n"
                                                                  "load-map trap.xml entry now\n"
                                                                  "delay 2\n"
                                                                  "echo game-went-on\n"
                                                                  "quit\n"
                                                                  "]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({"-mod", mod}, "", dir);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("the-next-line-ran"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("game-went-on"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("may not run in data files"), std::string::npos) << result.output;
    boost::filesystem::remove_all(boost::filesystem::path(mod).parent_path());
}

INSTANTIATE_TEST_SUITE_P(Scripts, DataLinesLeavingTheMapEndToEndTest,
                         testing::Values("pre-new-game", "new-game", "startup-no-map"));

} // namespace
