/*
 * Tests how the game options are loaded from the data and the user's configuration, applied to the
 * key maps and the window, and saved again. A test usually builds a place on disk, puts the user's
 * files into it, enters it and only then calls LoadOptions, because the options singleton reads
 * the current directory and the environment. The singletons keep their state for the life of the
 * process, so a second start is played by running this same test binary as a child. The child
 * loads the options, writes them as text to a dump file, and the parent compares that text with
 * what it expects. Some tests count on singletons nobody has used before, such as the one that
 * begins by asserting that there are no key maps.
 */
#include "CGameOptions.h"

#include "Audio/CAudioManager.h"
#include "GUI/CButton.h"
#include "GUI/CMouseCaster.h"
#include "GUI/CRoot.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Logic/CAchievementManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Platform/FullscreenQuestion.h"
#include "Platform/GameWindow.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <boost/filesystem.hpp>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

using System::Input::CBindManager;

namespace {

// These three variables carry the dump path, the user directory and the answer from LoadInChild to
// DumpLoadedOptions. The child's test skips itself unless all three are set, so a new value that
// has to cross over must be added on both sides.
const char* const DUMP_VARIABLE = "BRANNOC_OPTIONS_DUMP";
const char* const HOME_VARIABLE = "BRANNOC_OPTIONS_HOME";
const char* const ANSWER_VARIABLE = "BRANNOC_OPTIONS_ANSWER";

// A working directory of its own (with the game's locale texts) and an empty user directory, so that each test
// starts as a first run on data it controls.
struct SPlace
{
    // Becomes the current directory, so that relative paths such as "data/config.xml" resolve
    // inside the place.
    std::string work;
    // Handed to the game as XDG_DATA_HOME. The child's dump file also goes here, beside the user
    // directory and not in it.
    std::string home;
    // Where the options are expected to keep "config.xml" and the "first_game" marker. It is
    // derived from home and must match what GetUserDir gives, which the first Options test checks.
    std::string userDir;
};

// An empty dataConfig means that no "data/config.xml" is made at all, which is a different case
// from a file that cannot be parsed. The user directory is only named here, not created: a first
// run depends on finding no user file.
SPlace MakePlace(const std::string& dataConfig)
{
    SPlace place;
    const std::string root = TestSupport::MakeTempDir();
    place.work = root + "/work";
    place.home = root + "/home";
    place.userDir = place.home + "/BrannocGame";
    boost::filesystem::create_directories(place.work + "/data");
    boost::filesystem::create_directories(place.home);
    // A link and not a copy: the tests read the texts of the source tree as they are now, and
    // anything written below this path would land in the source tree.
    boost::filesystem::create_directory_symlink(std::string(BRANNOC_SOURCE_DIR) + "/data/locale",
                                                place.work + "/data/locale");
    // The mouse caster's key buttons of the game's own schemes load their images from here.
    boost::filesystem::create_directory_symlink(std::string(BRANNOC_SOURCE_DIR) + "/data/GUI",
                                                place.work + "/data/GUI");
    if (!dataConfig.empty())
        TestSupport::WriteFile(place.work + "/data/config.xml", dataConfig);
    return place;
}

// Moves this process into the place: options made afterwards read its data and user directory.
void Enter(const SPlace& place, const char* answer = "no")
{
    TestSupport::HeadlessGame();
    // The last argument 1 overwrites a value that is already set. Without it the user directory
    // and answer set by the test environment would stay in force and the options would not use
    // this place.
    setenv("XDG_DATA_HOME", place.home.c_str(), 1);
    setenv("BRANNOC_FULLSCREEN_ANSWER", answer, 1);
    // Relative data paths are looked up from here, so this has to happen before LoadOptions.
    // ASSERT_EQ compiles only in a function returning void, so Enter cannot be changed to return a
    // value while it uses it.
    ASSERT_EQ(chdir(place.work.c_str()), 0);
}

// The body goes in unescaped and must end with its own line break if the closing tag is to stand
// on a line of its own. The version is what the version rule compares: Config(0, "") gives a user
// file that exists but loses to a data file of version 1.
std::string Config(unsigned version, const std::string& body)
{
    return "<root type=\"config\" version=\"" + std::to_string(version) + "\">\n" + body + "</root>\n";
}

bool Exists(const std::string& path)
{
    return boost::filesystem::exists(path);
}

// Everything a start rebuilds from the file: the options, the schemes and the key maps with their bindings.
std::string Describe(CGameOptions* o)
{
    std::ostringstream out;
    // The wording is relied on elsewhere: Loaded looks for "version", the version cases compare
    // prefixes such as "version 5\nvideo 2222", and the first test searches for " fs 1 ". Flags
    // print as 1 or 0. Changing a label or the order here means changing those too.
    out << "version " << o->GetVersion() << "\nvideo " << o->GetScreenWidth() << "x" << o->GetScreenHeight() << "x"
        << o->GetBitsPerPixel() << " fs " << o->IsFullscreen() << " vsync " << o->GetVSync() << "\naudio "
        << o->GetSoundVolume() << " " << o->GetMusicVolume() << " stereo " << o->IsStereo() << "\nlang "
        << o->GetLanguage() << "\n";
    for (unsigned p = 0; p < 2; ++p) {
        for (const auto& scheme : o->GetControlSchemes(p))
            out << scheme.Serialize();
        out << "player " << p << " current " << CBindManager::GetActualBindId(p) << "\n";
        // Maps are listed by index, so their order is part of the comparison: a reload that gave
        // the same maps other ids would show up as a difference. The mouse caster is printed only
        // as present or absent, because its address would differ between two processes.
        for (unsigned i = 0; i < CBindManager::GetBindManagersCount(p); ++i) {
            CBindManager* map = CBindManager::GetBindManagerAt(i, p);
            out << " map " << std::string(map->GetId().begin(), map->GetId().end()) << " look " << map->GetMouseLook()
                << " abs " << map->GetIsAbsolute() << " first " << map->GetShowOnFirstGame() << " caster "
                << (map->mMouseCaster != nullptr) << " groups " << map->mSyncGroups.size() << "\n";
            // The lock time belongs to the key and not to the action, so it is looked up through
            // the key that the action is bound to.
            for (const auto& [action, slot] : map->mBinds)
                out << "  " << action << " " << slot << " lock " << map->GetKey(slot)->mLockTime << "\n";
        }
    }
    return out.str();
}

std::string SelfPath()
{
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. On
    // failure the result is empty, and the child's command then fails with a nonzero status that
    // LoadInChild reports.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Starts the options anew in another process on the same place (a second start of the game) and returns what
// it loaded, as Describe gives it, after a line telling LoadOptions' answer and whether it asked, and before a
// line with a text of the locale it loaded ("text Brannoc" for the game's title).
std::string LoadInChild(const SPlace& place, const char* answer)
{
    const std::string dump = place.home + "/dump.txt";
    // A place can be started more than once, as the first Options test does. Removing the last
    // dump keeps a child that wrote nothing from being judged by the text of the run before it.
    std::remove(dump.c_str());
    // The test environment sets its own user directory and answer in every test process: the place travels
    // in variables of its own.
    const std::string command = "cd '" + place.work + "' && " + HOME_VARIABLE + "='" + place.home + "' " +
                                ANSWER_VARIABLE + "=" + answer + " " + DUMP_VARIABLE + "='" + dump + "' '" +
                                SelfPath() + "' --gtest_filter=OptionsChild.DumpLoadedOptions >/dev/null 2>&1";
    // The command is chained with &&, so the status is 0 only if the directory change and the
    // child's test run both succeeded. The child's own output is discarded, which leaves the dump
    // as the place to look when a comparison fails. This is EXPECT and not ASSERT because the
    // function returns a value.
    EXPECT_EQ(system(command.c_str()), 0);
    return TestSupport::ReadFile(dump);
}

// What LoadInChild's start loaded, as Describe gives it: without its first line and the text it ends with.
std::string Loaded(const std::string& dump)
{
    // From "loaded 1\nversion 3 ... text Brannoc\n" this cuts the part from "version" up to, but
    // not including, the last "text ". The search for the end runs backwards so that a "text "
    // inside a scheme's description does not end the cut early. If a marker is absent the whole
    // dump is returned, so that the failing comparison prints it.
    const size_t start = dump.find("version");
    const size_t end = dump.rfind("text ");
    return start == std::string::npos || end == std::string::npos ? dump : dump.substr(start, end - start);
}

// The second start of LoadInChild: runs only when called from it.
TEST(OptionsChild, DumpLoadedOptions)
{
    const char* dump = getenv(DUMP_VARIABLE);
    // In an ordinary run of the whole suite the variables are not set and this test skips. It has
    // no expectations of its own: the parent judges the dump.
    if (!dump || !getenv(HOME_VARIABLE) || !getenv(ANSWER_VARIABLE))
        GTEST_SKIP() << "runs as the second start of another test";
    // Translates the parent's variables into the ones the game reads. It must come before
    // LoadOptions, which uses the directory and the answer.
    setenv("XDG_DATA_HOME", getenv(HOME_VARIABLE), 1);
    setenv("BRANNOC_FULLSCREEN_ANSWER", getenv(ANSWER_VARIABLE), 1);
    TestSupport::HeadlessGame();
    // Loading is a statement of its own because Describe must see its result. Inside the one long
    // expression below, the order in which the operands of + are evaluated is not fixed.
    const bool loaded = CGameOptions::GetSingleton()->LoadOptions();
    // The localized title shows that the texts themselves were loaded, which the language code in
    // Describe's output alone would not prove.
    TestSupport::WriteFile(
        dump,
        std::string("loaded ") + (loaded ? "1" : "0") + "\n" + Describe(CGameOptions::GetSingleton()) + "text " +
            StringUtils::ConvertToString(CLocalizator::GetSingleton()->Localize(std::string("$FULLSCREEN_TITLE"))) +
            "\n");
}

// The size of 1024 by 768 differs from the 800 by 600 of a first run answered no, so a test can
// tell which of the two took effect. Each player has exactly one scheme, so a scheme added later
// gets id 1.
const char* const DATA_V3 = R"(<root type="config" version="3">
	<video width="1024" height="768" fs="0" bpp="32" vsync="1" />
	<audio sound="0.75" music="0.5" stereo="1" />
	<locale lang="en" />
	<controlsScheme player="0" name="$CTRL_SET_KEYBOARD" desc="$CTRL_SET_KEYBOARD_DESC" menuDesc="" flags="4">
		<keyBinding name="MoveUp" key="119" />
	</controlsScheme>
	<controlsScheme player="1" name="$CTRL_SET_ARROWS" desc="$CTRL_SET_ARROWS_DESC" menuDesc="" flags="4">
		<keyBinding name="MoveUp" key="293" />
	</controlsScheme>
</root>
)";

TEST(Options, FirstStartsAskUntilTheOptionsAreSavedAndTheNextStartReadsTheSave)
{
    const SPlace place = MakePlace(DATA_V3);
    Enter(place, "no");
    CGameOptions* options = CGameOptions::GetSingleton();
    EXPECT_EQ(options->GetUserDir(), place.userDir);
    ASSERT_TRUE(options->LoadOptions());
    // The marker appears because there was no user file. Later tests show that choosing a scheme
    // by name or rebinding a key removes it.
    EXPECT_TRUE(Exists(place.userDir + "/first_game"));
    // Loading writes nothing of the user's: the question stays open until the player saves.
    EXPECT_FALSE(Exists(place.userDir + "/config.xml"));
    EXPECT_EQ(options->GetVersion(), 3u);
    // The question was answered no: a window of 800 by 600, whatever size the data names.
    EXPECT_FALSE(options->IsFullscreen());
    EXPECT_EQ(options->GetScreenWidth(), 800u);
    EXPECT_EQ(options->GetScreenHeight(), 600u);
    EXPECT_FLOAT_EQ(options->GetSoundVolume(), 0.75f);

    // A second start before any save asks again: answered yes, it plays full screen.
    const std::string unsaved = LoadInChild(place, "yes");
    EXPECT_NE(unsaved.find("loaded 1\n"), std::string::npos) << unsaved;
    EXPECT_NE(unsaved.find(" fs 1 "), std::string::npos) << unsaved;
    EXPECT_FALSE(Exists(place.userDir + "/config.xml"));

    ASSERT_TRUE(options->SaveOptions());
    const std::string saved = TestSupport::ReadFile(place.userDir + "/config.xml");
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The
    // saved file carries the version of the data it was loaded from, here 3, and so wins over that
    // data file at the next start.
    EXPECT_EQ(saved.rfind("<root type=\"config\" version=\"3\">\n", 0), 0u) << saved;

    // Once saved, a start reads the user's file and does not ask: a "yes" would make it full screen.
    const std::string second = LoadInChild(place, "yes");
    EXPECT_NE(second.find("loaded 1\n"), std::string::npos) << second;
    // This process still holds the 800 by 600 window from the answer no. Equality with the child's
    // state therefore shows both that the save was complete and that the child's "yes" was never
    // used.
    EXPECT_EQ(Loaded(second), Describe(options));
}

TEST(Options, FirstStartAnsweredYesPlaysFullScreenInTheWidestMode)
{
    const SPlace place = MakePlace(DATA_V3);
    Enter(place, "yes");
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    unsigned width = 0, height = 0;
    std::vector<std::pair<unsigned, unsigned>> modes;
    // The expected size is computed from the modes of the display the test runs on, so no
    // resolution is assumed. If the display lists no modes, ChooseFullscreenMode gives 800 by 600.
    for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes())
        modes.emplace_back(mode.width, mode.height);
    ChooseFullscreenMode(modes, width, height);
    EXPECT_TRUE(options->IsFullscreen());
    EXPECT_EQ(options->GetScreenWidth(), width);
    EXPECT_EQ(options->GetScreenHeight(), height);
}

TEST(Options, SaveAndLoadRoundTripKeepsEveryOptionSchemeAndBinding)
{
    // The data file asks for a window of 1 by 1. The width of 1280 checked below can therefore
    // only come from the user's file.
    const SPlace place = MakePlace(Config(1, "\t<video width=\"1\" height=\"1\" />\n"));
    // copy_file does not create the target's directory, and MakePlace leaves the user directory
    // uncreated.
    boost::filesystem::create_directories(place.userDir);
    boost::filesystem::copy_file(std::string(BRANNOC_FIXTURES) + "/options/roundtrip-config.xml",
                                 place.userDir + "/config.xml");
    Enter(place);
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    EXPECT_FALSE(Exists(place.userDir + "/first_game"));
    EXPECT_EQ(options->GetScreenWidth(), 1280u);
    EXPECT_TRUE(options->IsFullscreen());
    EXPECT_EQ(options->GetLanguage(), "pl");
    EXPECT_EQ(options->GetControls(0), CGameOptions::DisplayName("$CTRL_SET_USER"));
    ASSERT_EQ(options->GetControlSchemes(0).size(), 2u);
    EXPECT_EQ(options->GetControlSchemes(0)[0].name, "Fire & \"Ice\"");
    // The user's binding under the root replaced the scheme's own.
    EXPECT_EQ(CBindManager::GetBindManager(L"<Odd> 'name'", 1)->mBinds["Help"], 307);
    // The binding lives in two stores, the key map that the input uses and the scheme list that
    // gets saved. Both are checked, because a replacement made in only one of them would be lost
    // at the next save or have no effect in play.
    EXPECT_EQ(options->GetKeyBinding("<Odd> 'name'", "Help", 1), 307);
    // Taken before saving, so that the comparison at the end is with what was loaded and would
    // also reveal a change made by SaveOptions itself.
    const std::string before = Describe(options);

    ASSERT_TRUE(options->SaveOptions());
    const std::string saved = TestSupport::ReadFile(place.userDir + "/config.xml");
    // Checks the raw text for the five characters XML reserves: & becomes &amp;, the quotation
    // mark &quot;, < becomes &lt;, > becomes &gt; and the apostrophe &apos;.
    EXPECT_NE(
        saved.find("name=\"Fire &amp; &quot;Ice&quot;\" desc=\"Q &lt; W &amp; E\" menuDesc=\"it&apos;s &gt; all\""),
        std::string::npos)
        << saved;
    // No temporary file may remain beside the configuration after a successful save.
    EXPECT_FALSE(Exists(place.userDir + "/config.xml.tmp"));

    const std::string after = LoadInChild(place, "yes");
    EXPECT_NE(after.find("loaded 1\n"), std::string::npos) << after;
    EXPECT_EQ(Loaded(after), before);
}

// One pairing of a user file and a data file. The expected text is only a prefix of the child's
// dump, which is enough because the window width already tells which file was read.
struct SVersionCase
{
    const char* name;
    int userVersion; // -1: no user file, -2: a user file that does not parse
    unsigned dataVersion;
    const char* expected; // what the next start loads
};

TEST(Options, VersionRuleChoosesTheFileToRead)
{
    // The data file's window is 1111 wide, the user's 2222; a first run answered no plays in 800 by 600.
    const std::vector<SVersionCase> cases = {
        {"equal versions keep the user's file", 5, 5, "loaded 1\nversion 5\nvideo 2222"},
        {"a newer data file wins", 4, 5, "loaded 1\nversion 5\nvideo 1111"},
        {"an older data file loses", 6, 5, "loaded 1\nversion 6\nvideo 2222"},
        {"no user file is a first run", -1, 3, "loaded 1\nversion 3\nvideo 800x600"},
        {"a broken user file reads as version 0", -2, 2, "loaded 1\nversion 2\nvideo 1111"},
        {"a data file without version and no user file", -1, 0, "loaded 0\nversion 0\nvideo 0x0"},
        {"both versions 0", 0, 0, "loaded 0\nversion 0\nvideo 0x0"},
    };
    // Every case gets a new place and a child process of its own. In one process the options
    // singleton would carry the result of one case into the next.
    for (const SVersionCase& c : cases) {
        const SPlace place =
            MakePlace(Config(c.dataVersion, "\t<video width=\"1111\" height=\"1\" />\n<locale lang=\"en\" />\n"));
        if (c.userVersion != -1) {
            // The broken file claims version 9 but ends inside its video element. A reader that
            // trusted the version it had seen so far would prefer it to the data's version 2. The
            // expected width of 1111 shows that it counts as version 0.
            const std::string user = c.userVersion == -2 ? std::string("<root version=\"9\"><video width=\"2222\"")
                                                         : Config(static_cast<unsigned>(c.userVersion),
                                                                  "\t<video width=\"2222\" height=\"2\" />\n");
            TestSupport::WriteFile(place.userDir + "/config.xml", user);
        }
        const std::string loaded = LoadInChild(place, "no");
        EXPECT_EQ(loaded.rfind(c.expected, 0), 0u) << c.name << ":\n" << loaded;
        // The marker depends on whether a user file exists, not on whether it can be used: the
        // broken file (-2) gets no marker, while a start without a user file gets one even if
        // loading then fails because the data has version 0.
        EXPECT_EQ(Exists(place.userDir + "/first_game"), c.userVersion == -1) << c.name;
    }
}

TEST(Options, ControlSchemeDetailsOfTheFile)
{
    const SPlace place = MakePlace(Config(1, R"(
	<controlsScheme player="0" name="Mouse" desc="" menuDesc="" flags="18">
		<keyBinding name="MoveUpAbs" key="87">
			<override platform="linux" key="12" />
			<override platform="macintosh" key="13" />
		</keyBinding>
		<keyBinding name="MoveDownAbs" key="115" />
		<keyBinding name="AbiX-3" key="114" lock="0.25">
			<override platform="amiga" key="3" />
		</keyBinding>
		<keyBinding name="MoveUp" key="119" lock="0.25" />
	</controlsScheme>
	<controlsScheme player="2" name="Third" flags="0" />
	<controlsScheme player="1" name="Pad" flags="0">
		<keyBinding name="Help" key="700" />
	</controlsScheme>
	<controls controls="9" player="1" />
	<controls controls="0" player="-1" />
	<keyBinding controls="Mouse" name="Abi-0" key="5" player="3" />
)"));
    Enter(place);
    // Capturing begins before the singleton is first asked for, so that messages from its creation
    // are included as well as those from LoadOptions.
    testing::internal::CaptureStderr();
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    const std::string err = testing::internal::GetCapturedStderr();

    // Players other than 0 and 1, and keys beyond the key map, are refused with a warning.
    EXPECT_NE(err.find("WARNING: CGameOptions: \"controlsScheme\" for player 2 ignored"), std::string::npos) << err;
    EXPECT_NE(err.find("WARNING: CGameOptions: \"controls\" for player -1 ignored"), std::string::npos);
    EXPECT_NE(err.find("WARNING: CGameOptions: \"keyBinding\" for player 3 ignored"), std::string::npos);
    EXPECT_NE(err.find("warning: CBindManager::Change: key 700 of \"Help\" is out of range"), std::string::npos);
    EXPECT_EQ(err.find("no control schemes found"), std::string::npos);
    EXPECT_EQ(options->GetControlSchemes(0).size(), 1u);
    EXPECT_EQ(options->GetControlSchemes(1).size(), 1u);

    CBindManager* mouse = CBindManager::GetBindManager(L"Mouse", 0);
    ASSERT_NE(mouse, nullptr);
    // This platform's override binds its key; another platform's is kept but not applied.
    EXPECT_EQ(mouse->mBinds["MoveUpAbs"], 12);
    // Its only override is for "amiga", so the plain key 114 stays bound.
    EXPECT_EQ(mouse->mBinds["AbiX-3"], 114);
    // Without a lock of its own the key keeps its lock time.
    EXPECT_FLOAT_EQ(mouse->GetKey(115)->mLockTime, 0.f);
    EXPECT_FLOAT_EQ(mouse->GetKey(114)->mLockTime, 0.25f);
    // bindings[1] is MoveDownAbs, which has no lock attribute. NO_LOCK records that absence, so
    // that saving can leave the attribute out instead of writing a value the file never had.
    EXPECT_EQ(options->GetControlSchemes(0)[0].bindings[1].lock, CGameOptions::NO_LOCK);
    // Flags 18: mouse caster and absolute movement.
    EXPECT_FALSE(mouse->GetMouseLook());
    EXPECT_TRUE(mouse->GetIsAbsolute());
    ASSERT_EQ(mouse->mSyncGroups.size(), 1u);
    EXPECT_FLOAT_EQ(mouse->mSyncGroups[0].mTime, 0.05f);
    // The map holds its caster through a more general type. The cast gives null for any other kind
    // of caster, so the check below must come before mButtons is used.
    auto* caster = dynamic_cast<CMouseCaster*>(mouse->mMouseCaster);
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->mButtons.size(), 4u);
    EXPECT_NE(GUI::CRoot::GetSingleton()->FindObject("mc-3"), nullptr);

    // An id beyond the player's maps keeps the current map and names no map ...
    EXPECT_EQ(options->GetControls(1), "incorrect bind id!");
    // The file asked for map 9 while player 1 has a single map with id 0. The options remember the
    // request, hence the error text, but the map in use does not change.
    EXPECT_EQ(CBindManager::GetActualBindId(1), 0u);

    // ... rebinding from the key-binding screen stores the default lock and drops the data's lock and overrides.
    EXPECT_TRUE(Exists(place.userDir + "/first_game"));
    options->SetKeyBinding("Mouse", "AbiX-3", 120, 0, CBindManager::KEEP_LOCK, false);
    options->SetKeyBinding("Mouse", "MoveUp", 121, 0, CBindManager::KEEP_LOCK, false);
    // Key -1 means unbound. No entry is made in the map, and GetKeyBinding gives -1 for the
    // action.
    options->SetKeyBinding("Mouse", "Slot-0", -1, 0, CBindManager::KEEP_LOCK, false);
    EXPECT_FALSE(Exists(place.userDir + "/first_game"));
    EXPECT_EQ(mouse->mBinds["AbiX-3"], 120);
    // Uses count because operator[] would itself create the entry whose absence is being checked.
    EXPECT_EQ(mouse->mBinds.count("Slot-0"), 0u);
    EXPECT_EQ(options->GetKeyBinding("Mouse", "AbiX-3", 0), 120);
    EXPECT_EQ(options->GetKeyBinding("Mouse", "Slot-0", 0), -1);

    ASSERT_TRUE(options->SaveOptions());
    const std::string saved = TestSupport::ReadFile(place.userDir + "/config.xml");
    // MoveUpAbs was not rebound: it is written with the file's key 87 and both overrides, not with
    // the key 12 that is bound on this platform. AbiX-3 went from key 114, lock 0.25 and an
    // override to key 120 and lock 0.1. MoveUp lost its lock of 0.25 and is written without one.
    // The bindings keep the order of the file.
    const std::string expectedMouse =
        "\t<controlsScheme player=\"0\" name=\"Mouse\" desc=\"\" menuDesc=\"\" flags=\"18\">\n"
        "\t\t<keyBinding name=\"MoveUpAbs\" key=\"87\">\n"
        "\t\t\t<override platform=\"linux\" key=\"12\" />\n"
        "\t\t\t<override platform=\"macintosh\" key=\"13\" />\n"
        "\t\t</keyBinding>\n"
        "\t\t<keyBinding name=\"MoveDownAbs\" key=\"115\" />\n"
        "\t\t<keyBinding name=\"AbiX-3\" key=\"120\" lock=\"0.1\" />\n"
        "\t\t<keyBinding name=\"MoveUp\" key=\"121\" />\n"
        "\t</controlsScheme>\n";
    EXPECT_NE(saved.find(expectedMouse), std::string::npos) << saved;
    // The map in use is written, so that the file reads back as the same choice.
    EXPECT_NE(saved.find("\t<controls controls=\"0\" player=\"1\" />\n"), std::string::npos) << saved;
    // 4294967295 is the largest 32-bit unsigned number and is written as the id of a player
    // without a key map. Both players have one here, so it must not appear.
    EXPECT_EQ(saved.find("4294967295"), std::string::npos);
}

TEST(Options, WithoutControlSchemesEachPlayerGetsTheFallbacks)
{
    const SPlace place = MakePlace(Config(1, "\t<locale lang=\"en\" />\n"));
    Enter(place);
    testing::internal::CaptureStderr();
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string warning = "WARNING: no control schemes found! Please update data/config.xml!\n";
    // This has to be an ASSERT: if the text were absent, both searches below would give npos,
    // compare equal and let the test pass.
    ASSERT_NE(err.find(warning), std::string::npos);
    // First and last occurrence are the same, so the warning is given once although both players
    // lack schemes.
    EXPECT_EQ(err.find(warning), err.rfind(warning)) << "one warning";
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(options->GetControlSchemes(p).size(), 2u);
        EXPECT_EQ(options->GetControlSchemes(p)[0].name, "$CTRL_SET_USER");
        EXPECT_EQ(options->GetControlSchemes(p)[0].flags, 0);
        EXPECT_EQ(options->GetControlSchemes(p)[1].name, "$ERR");
        EXPECT_EQ(options->GetControlSchemes(p)[1].flags, 4);
        // The fallback in use is id 1, the "$ERR" scheme, and not the user scheme at id 0.
        EXPECT_EQ(CBindManager::GetActualBindId(static_cast<unsigned>(p)), 1u);
        EXPECT_TRUE(options->GetControls(p).empty());
    }
    // Changes the flags of player 1's "$CTRL_SET_USER" scheme from 0 to 8. The saved block for
    // player 1 below has to show the 8.
    options->SetUserControlsFlags(1, 8);
    EXPECT_EQ(options->GetControlSchemes(1)[0].flags, 8);

    ASSERT_TRUE(options->SaveOptions());
    const std::string saved = TestSupport::ReadFile(place.userDir + "/config.xml");
    for (const char* block :
         {"<controlsScheme player=\"0\" name=\"$CTRL_SET_USER\"", "<controlsScheme player=\"0\" name=\"$ERR\"",
          "<controlsScheme player=\"1\" name=\"$CTRL_SET_USER\" desc=\"$CTRL_SET_USER_DESC\" "
          "menuDesc=\"$CTRL_SET_USER_MENU_DESC\" flags=\"8\">",
          "<controlsScheme player=\"1\" name=\"$ERR\"", "<controls controls=\"1\" player=\"1\" />"})
        EXPECT_NE(saved.find(block), std::string::npos) << block << "\n" << saved;
}

// Each player gets a "controls" line, also one without any key map: it names the id of none, which reads back as
// the first map.
TEST(Options, APlayerWithoutAKeyMapIsSavedWithTheIdOfNone)
{
    const SPlace place = MakePlace(Config(1, "\t<locale lang=\"en\" />\n"));
    Enter(place);
    CGameOptions* options = CGameOptions::GetSingleton();
    // A precondition of the test: LoadOptions is deliberately not called, since it would give each
    // player the fallback schemes and with them a key map.
    ASSERT_EQ(CBindManager::GetBindManagersCount(0), 0u);
    ASSERT_EQ(CBindManager::GetBindManagersCount(1), 0u);
    ASSERT_TRUE(options->SaveOptions());
    const std::string saved = TestSupport::ReadFile(place.userDir + "/config.xml");
    EXPECT_NE(saved.find("\t<controls controls=\"4294967295\" player=\"0\" />\n"
                         "\t<controls controls=\"4294967295\" player=\"1\" />\n</root>\n"),
              std::string::npos)
        << saved;
}

TEST(Options, GamesOwnConfigurationGivesBothPlayersTheirKeys)
{
    const SPlace place = MakePlace(TestSupport::ReadFile(std::string(BRANNOC_SOURCE_DIR) + "/data/config.xml"));
    // The file put here next has version 0. Its presence alone prevents the first-run question,
    // and its version makes the data file win, so the test sees the values of the game's own
    // configuration.
    boost::filesystem::create_directories(place.userDir);
    // Not a first run: the data's own video settings apply.
    TestSupport::WriteFile(place.userDir + "/config.xml", Config(0, ""));
    Enter(place);
    // The key buttons' images come through the registry, which notes once that this place has no archive.
    System::Resource::CResourceManager::GetSingleton()->GetImage("data/GUI/btn-up.png");
    // Capturing starts after the image has been requested, so that the one-time note about the
    // archive does not count against the two checks for warnings below.
    testing::internal::CaptureStderr();
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
    EXPECT_EQ(err.find("warning"), std::string::npos) << err;
    EXPECT_EQ(options->GetScreenWidth(), 1024u);
    EXPECT_EQ(options->GetScreenHeight(), 768u);
    EXPECT_FALSE(options->IsFullscreen());
    EXPECT_EQ(options->GetLanguage(), "en");

    // Both players share one keyboard: their current maps bind no key twice.
    CBindManager* maps[2] = {CBindManager::GetActualBindManager(0), CBindManager::GetActualBindManager(1)};
    // Maps each key to the first action that uses it, across both players. emplace does not
    // overwrite, so for a key bound twice .second is false and the failure message can name both
    // actions.
    std::map<int, std::string> used;
    for (CBindManager* map : maps) {
        ASSERT_NE(map, nullptr);
        EXPECT_GE(map->mBinds.size(), 10u);
        for (const auto& [action, key] : map->mBinds) {
            EXPECT_GE(key, 0) << action;
            EXPECT_TRUE(used.emplace(key, action).second) << action << " and " << used[key] << " share key " << key;
        }
    }
    EXPECT_EQ(options->GetControlSchemes(0)[0].name, "$CTRL_SET_KEYBOARD");
    // Every scheme has a name and descriptions in the locale, and names are told apart.
    for (unsigned p = 0; p < 2; ++p) {
        // A new set for each player: names must differ within one player's schemes, while the two
        // players may use the same name.
        std::set<std::wstring> names;
        for (unsigned i = 0; i < CBindManager::GetBindManagersCount(p); ++i) {
            CBindManager* map = CBindManager::GetBindManagerAt(i, p);
            EXPECT_TRUE(names.insert(map->GetName()).second);
            EXPECT_NE(map->GetName(), L"???");
            EXPECT_NE(map->GetControlsMenuDescription(), L"???");
            EXPECT_EQ(map->GetControlsDescription().find(L"???"), std::wstring::npos);
        }
    }
    // One map with a caster is enough. It need not be the map currently in use.
    bool caster = false;
    for (unsigned i = 0; i < CBindManager::GetBindManagersCount(0); ++i)
        caster = caster || CBindManager::GetBindManagerAt(i, 0)->mMouseCaster != nullptr;
    EXPECT_TRUE(caster) << "player 0 can cast with the mouse";
}

TEST(Options, LanguageMustBeACodeNotAPath)
{
    const SPlace place = MakePlace(Config(1, "\t<locale lang=\"../../..\" />\n"));
    Enter(place);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(CGameOptions::GetSingleton()->LoadOptions());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING: CGameOptions: language \"../../..\" is not a language code, ignored\n"),
              std::string::npos)
        << err;
    // Texts are read from below "data/locale/", so this value would lead out of that directory.
    // The absence of a read error shows that it was refused before any file was tried. Loading as
    // a whole still succeeds, with the language left empty.
    EXPECT_EQ(err.find("ERROR while reading file data/locale/../"), std::string::npos);
    EXPECT_TRUE(CGameOptions::GetSingleton()->GetLanguage().empty());
}

TEST(Options, ChoosingSchemesByNameAndById)
{
    const SPlace place = MakePlace(DATA_V3);
    Enter(place);
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    // Choosing by name goes by the displayed name, so the key "$CTRL_SET_USER" has to be turned
    // into its display form first.
    const std::string user = CGameOptions::DisplayName("$CTRL_SET_USER");
    options->AddControlScheme(0, "$CTRL_SET_USER", "", "", 0);
    // The 0ul picks the overload that takes an id. The calls with a string below pick the one that
    // takes a name.
    options->SetControls(0ul, 0);
    EXPECT_EQ(options->GetControls(0), CGameOptions::DisplayName("$CTRL_SET_KEYBOARD"));
    EXPECT_TRUE(Exists(place.userDir + "/first_game")) << "a choice by id leaves the marker";
    options->SetControls(user, 0);
    EXPECT_EQ(CBindManager::GetActualBindId(0), 1u);
    EXPECT_FALSE(Exists(place.userDir + "/first_game"));
    // An unknown name changes nothing: the scheme chosen before, id 1, stays in use.
    options->SetControls(std::string("no such scheme"), 0);
    EXPECT_EQ(CBindManager::GetActualBindId(0), 1u);
    // There is no player 5, so the call is ignored. Player 0 still has the two schemes from
    // before.
    options->AddControlScheme(5, "x", "", "", 0);
    EXPECT_EQ(options->GetControlSchemes(0).size(), 2u);
}

TEST(Options, NoUsableConfigurationFallsBackToTheDefaultsAndTheDefaultLanguage)
{
    struct Case
    {
        const char* name;
        std::string data;
        std::string user;
    };
    // Two of the cases name the language "pl" in a file that must not be used. Ending up with "en"
    // shows that nothing of a rejected file is taken over.
    const Case cases[] = {
        {"none", "", ""},
        {"broken data file", "<root type=\"config\" version=\"1\"><video width=\"640\"", ""},
        {"data file of version 0", Config(0, "\t<locale lang=\"pl\" />\n"), ""},
        {"broken user file", "", "<root type=\"config\" version=\"2\"><locale lang=\"pl\" /"},
    };
    for (const Case& c : cases) {
        // The child process matters here because the check is that a fresh start loads the default
        // texts. In a shared process, texts loaded by an earlier case could make a later one pass.
        // The lambda is called on the spot and builds the place for this case.
        const std::string dump = LoadInChild(
            [&] {
                SPlace place = MakePlace(c.data);
                if (!c.user.empty())
                    TestSupport::WriteFile(place.userDir + "/config.xml", c.user);
                return place;
            }(),
            "no");
        EXPECT_EQ(dump.rfind("loaded 0\n", 0), 0u) << c.name << "\n" << dump;
        EXPECT_NE(dump.find("\nlang en\n"), std::string::npos) << c.name << "\n" << dump;
        EXPECT_NE(dump.find("\ntext Brannoc\n"), std::string::npos) << c.name << ": the texts are loaded\n" << dump;
    }
}

TEST(Options, NoConfigurationAtAllFallsBackToASmallWindow)
{
    const SPlace place = MakePlace("");
    Enter(place);
    testing::internal::CaptureStderr();
    CGameOptions* options = CGameOptions::GetSingleton();
    EXPECT_FALSE(options->LoadOptions());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot open config file\n"), std::string::npos);
    // A failed load leaves the size at 0 by 0. The default is applied only later, by UpdateWindow,
    // which also sets the colour depth to 32.
    EXPECT_EQ(options->GetScreenWidth(), 0u);
    EXPECT_TRUE(options->GetControlSchemes(0).empty());

    options->UpdateWindow();
    sf::RenderWindow* window = CGame::GetSingleton()->GetRenderWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getSize(), sf::Vector2u(800, 600));
    EXPECT_EQ(options->GetBitsPerPixel(), 32u);
    EXPECT_FALSE(options->IsFullscreen());
}

TEST(Options, WindowFollowsTheOptions)
{
    const SPlace place = MakePlace(Config(1, "\t<video width=\"640\" height=\"480\" bpp=\"24\" vsync=\"1\" />\n"));
    boost::filesystem::create_directories(place.userDir);
    // Both files have version 1, so the user's is read. It has no vsync attribute while the data
    // file says 1. That vsync reads as off shows that gaps in the user's file are not filled from
    // the data file.
    TestSupport::WriteFile(place.userDir + "/config.xml", Config(1, "\t<video width=\"640\" height=\"480\" />\n"));
    Enter(place);
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    EXPECT_FALSE(options->GetVSync()) << "a missing vsync reads as off";
    options->UpdateWindow();
    sf::RenderWindow* first = CGame::GetSingleton()->GetRenderWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getSize(), sf::Vector2u(640, 480));
    // The setters only store the values. The window changes with the UpdateWindow that follows,
    // and it is then fetched again instead of being reached through the earlier pointer.
    options->SetScreenSize(720, 400);
    options->SetVSync(true);
    options->UpdateWindow();
    EXPECT_EQ(CGame::GetSingleton()->GetRenderWindow()->getSize(), sf::Vector2u(720, 400));
}

TEST(Options, UnusableWindowSizesFallBackToTheDefaultWindow)
{
    // Each configured size as "config.xml" gives it; the window is made through the options, once per case.
    struct Case
    {
        const char* width;
        const char* height;
        unsigned shownWidth, shownHeight;
        // Whether the warning about an unusable size is expected. For 0 by 0 it is not, although
        // the default window is used there too.
        bool warned;
    };
    // 16385 lies one above the largest accepted side of 16384, and 16 by 16 shows that a small
    // window is allowed. In "640" by "-5" one bad side is enough to replace both.
    const Case cases[] = {
        {"-1", "-1", 800, 600, true},
        {"0", "0", 800, 600, false}, // no size at all: the first-run window,
                                     // said in its own words
        {"2147483647", "600", 800, 600, true},
        {"100000", "100000", 800, 600, true},
        {"16385", "300", 800, 600, true},
        {"640", "-5", 800, 600, true},
        {"1024", "768", 1024, 768, false},
        {"16", "16", 16, 16, false},
    };
    const SPlace place = MakePlace(Config(1, "\t<video width=\"640\" height=\"480\" />\n"));
    Enter(place);
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        // The text is read as a signed number and then made unsigned, so "-1" becomes 4294967295,
        // the value the options hold for such a setting. The warning is expected to show the
        // number as it was written, "-1x-1".
        options->SetVideoMode(static_cast<unsigned>(std::stoll(c.width)), static_cast<unsigned>(std::stoll(c.height)),
                              options->GetBitsPerPixel(), false);
        testing::internal::CaptureStderr();
        options->UpdateWindow();
        const std::string err = testing::internal::GetCapturedStderr();
        sf::RenderWindow* window = CGame::GetSingleton()->GetRenderWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getSize(), sf::Vector2u(c.shownWidth, c.shownHeight));
        // The options take over the size that is really shown, so later readers of the screen size
        // agree with the window.
        EXPECT_EQ(options->GetScreenWidth(), c.shownWidth);
        EXPECT_EQ(options->GetScreenHeight(), c.shownHeight);
        // Compares presence with the expectation, so that a warning for a usable size fails the
        // test just as a missing one does.
        EXPECT_EQ(err.find("WARNING: window size " + std::string(c.width) + "x" + c.height + " cannot be used") !=
                      std::string::npos,
                  c.warned)
            << err;
    }
}

TEST(Options, AWindowLargerThanTheDisplayIsCutToItWithAMessage)
{
    // A "config.xml" window of 16384 by 16384 would cost gigabytes of picture on a 1280 by 1024 display.
    unsigned width = 16384, height = 16384;
    // Returns whether anything was cut, and changes its arguments in place. Each side is limited
    // by itself, without keeping the proportions: 1024 by 2000 on a display of 1280 by 1024
    // becomes 1024 by 1024.
    EXPECT_TRUE(Platform::FitWindowToDisplay(width, height, 1280, 1024));
    EXPECT_EQ(width, 1280u);
    EXPECT_EQ(height, 1024u);
    width = 1024, height = 2000;
    EXPECT_TRUE(Platform::FitWindowToDisplay(width, height, 1280, 1024));
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 1024u);
    width = 1280, height = 1024;
    // A size equal to the display's is not a cut. The next call relies on the arguments still
    // holding 1280 by 1024.
    EXPECT_FALSE(Platform::FitWindowToDisplay(width, height, 1280, 1024));
    EXPECT_FALSE(Platform::FitWindowToDisplay(width, height, 0, 0)) << "a display of no size";

    const std::string huge = Config(1, "\t<video width=\"16384\" height=\"16384\" />\n");
    const SPlace place = MakePlace(huge);
    // The user's own file: a first start answered no would play in 800 by 600 whatever the data names.
    TestSupport::WriteFile(place.userDir + "/config.xml", huge);
    Enter(place);
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    testing::internal::CaptureStderr();
    options->UpdateWindow();
    const std::string err = testing::internal::GetCapturedStderr();
    sf::RenderWindow* window = CGame::GetSingleton()->GetRenderWindow();
    ASSERT_NE(window, nullptr);
    // The expected size comes from the display the test runs on, so it holds for any desktop
    // smaller than 16384 by 16384.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    EXPECT_EQ(window->getSize(), sf::Vector2u(desktop.width, desktop.height));
    EXPECT_EQ(options->GetScreenWidth(), desktop.width);
    EXPECT_NE(err.find("WARNING: window size 16384x16384 is larger than the display"), std::string::npos) << err;

    // The cut is for the window only: the options saved (the options screen sets the size it shows) keep the
    // user's setting, and a size the user then chooses replaces it.
    const std::string config = options->GetUserDir() + "/config.xml";
    // Setting the size that is already shown is not taken as a new choice, so 16384 by 16384 stays
    // in the file. Without this rule, saving any other option after a cut would overwrite the
    // user's setting.
    options->SetVideoMode(desktop.width, desktop.height, 32, false);
    ASSERT_TRUE(options->SaveOptions());
    EXPECT_NE(TestSupport::ReadFile(config).find("<video width=\"16384\" height=\"16384\""), std::string::npos)
        << TestSupport::ReadFile(config);
    options->SetVideoMode(800, 600, 32, false);
    ASSERT_TRUE(options->SaveOptions());
    EXPECT_NE(TestSupport::ReadFile(config).find("<video width=\"800\" height=\"600\""), std::string::npos)
        << TestSupport::ReadFile(config);
}

TEST(Options, FullScreenSizesStayWithinTheDisplaysModes)
{
    const std::vector<std::pair<unsigned, unsigned>> modes = {{640, 480}, {1280, 1024}, {1024, 768}};
    struct Case
    {
        unsigned width, height;
        bool fullscreen;
        bool usable;
    };
    // In full screen the limit comes from the modes: 800 by 600 is usable although it is not
    // listed, while one pixel beyond 1280 by 1024 on either side is not. In a window the modes do
    // not matter; each side must be from 1 to 16384. 4294967295 is what a configured -1 turns
    // into.
    const Case cases[] = {
        {1280, 1024, true, true},  {800, 600, true, true},    {1281, 1024, true, false},
        {1280, 1025, true, false}, {1281, 1025, false, true}, {16384, 16384, false, true},
        {16385, 10, false, false}, {0, 10, false, false},     {4294967295u, 10, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::IsWindowSizeUsable(c.width, c.height, c.fullscreen, modes), c.usable)
            << c.width << "x" << c.height << (c.fullscreen ? " full screen" : "");
    EXPECT_TRUE(Platform::IsWindowSizeUsable(3000, 2000, true, {})) << "a display that lists no modes";
}

TEST(Options, AnUnwritableUserDirectoryIsReported)
{
    const SPlace place = MakePlace(DATA_V3);
    Enter(place);
    CGameOptions* options = CGameOptions::GetSingleton();
    ASSERT_TRUE(options->LoadOptions());
    // A file where the user directory should be: no file can be made in it. (A failure while writing is
    // tested with every other writer of user files.)
    boost::filesystem::remove_all(place.userDir);
    // A plain file in the directory's place makes opening fail for every user. Removing write
    // permission would not stop a test run as root.
    TestSupport::WriteFile(place.userDir, "old");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(options->SaveOptions());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error opening " + place.userDir +
                                                          "/config.xml for writing, options not saved!\n"),
              std::string::npos);
    // The failed save must leave the obstacle as it found it and not replace it with a directory.
    EXPECT_EQ(TestSupport::ReadFile(place.userDir), "old");
}

TEST(Options, AchievementsAndTheirQuestsAreLoaded)
{
    const SPlace place = MakePlace(DATA_V3);
    const char* const list = R"(<root type="achievements">
	<achievement><name value="$ACH_A" /><desc value="a" /><image value="a.png" /><completed value="2" /></achievement>
	<achievement><name value="$ACH_B" /></achievement>
</root>)";
    // The data's list is empty and the user's has two entries, so the count checked below shows
    // that the user's file was used.
    TestSupport::WriteFile(place.work + "/data/achievements.xml", "<root type=\"achievements\" />");
    TestSupport::WriteFile(place.userDir + "/achievements.xml", list);
    // Achievement quests: a directory's files first, then its subdirectories, the last listed first.
    for (const char* file : {"b.xml", "a.xml", "sub1/c.xml", "sub2/d.xml", "sub2/deep/e.xml", ".svn/x.xml"})
        TestSupport::WriteFile(place.work + "/data/plot/achievements/" + file, "<root />");
    Enter(place);
    ASSERT_TRUE(CGameOptions::GetSingleton()->LoadOptions());
    const std::string dir = "data/plot/achievements/";
    // The two fixed quests come first. "a.xml" precedes "b.xml" although it was written second, so
    // the order does not follow creation. "sub2" comes before "sub1" and is finished, including
    // its "deep" directory, before "sub1" begins. The file under ".svn" is left out.
    EXPECT_EQ(Quests::CQuestManager::GetSingleton()->mQuestFiles,
              (std::vector<std::string>{Quests::CQuestManager::STORY_QUEST, Quests::CQuestManager::TUTORIAL_QUEST,
                                        dir + "a.xml", dir + "b.xml", dir + "sub2/d.xml", dir + "sub2/deep/e.xml",
                                        dir + "sub1/c.xml"}));
    const auto& achievements = CAchievementManager::GetSingleton()->mAchievements;
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].name, "$ACH_A");
    // The file says 2, so completion is not limited to the value 1. The second achievement has no
    // such element and reads as not completed.
    EXPECT_TRUE(achievements[0].completed);
    EXPECT_FALSE(achievements[1].completed);
}

TEST(Options, WidestFullScreenModeIsOffered)
{
    using Modes = std::vector<std::pair<unsigned, unsigned>>;
    // A mode must be wider than 800 to replace the default: 800 by 720 is taller but no wider, so
    // 800 by 600 remains. Between 1920 by 1200 and 1920 by 1080 the first, taller one is kept, and
    // 2560 by 1440 beats both by its width although its place in the list is last.
    const struct
    {
        Modes modes;
        unsigned width, height;
    } cases[] = {
        {{}, 800, 600},
        {{{640, 480}, {800, 720}}, 800, 600},
        {{{1920, 1200}, {1920, 1080}, {2560, 1440}}, 2560, 1440},
        {{{1920, 1200}, {1920, 1080}}, 1920, 1200},
    };
    for (const auto& c : cases) {
        // Starting from 1 and not from the default shows that the function sets both values
        // itself, also for an empty list.
        unsigned width = 1, height = 1;
        ChooseFullscreenMode(c.modes, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(Options, FullScreenMessageIsNeverAPrintfFormat)
{
    // Only the first two %d or %i are replaced, by width and then height, with field width and
    // left alignment respected: "%5d" gives " 1920" and "%-5i" gives "1080 ". A third %d and
    // conversions such as %s or %n stay as plain text, and %% becomes a single %.
    const struct
    {
        const wchar_t* message;
        const wchar_t* expected;
    } cases[] = {
        {L"Play at %d x %d?", L"Play at 1920 x 1080?"},
        {L"%5d|%-5i|", L" 1920|1080 |"},
        {L"100%% %d", L"100% 1920"},
        {L"%d %d %d", L"1920 1080 %d"},
        {L"%s and %n", L"%s and %n"},
        {L"no conversions", L"no conversions"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::FormatFullscreenMessage(c.message, 1920, 1080), c.expected) << c.message;

    setenv("BRANNOC_FULLSCREEN_ANSWER", "yes", 1);
    // The message is a bare "%n", which a real printf would treat as an instruction to write to
    // memory. The answer from the variable is returned as 1 for yes and 0 for no.
    EXPECT_EQ(Platform::AskFullscreenQuestion(L"t", L"%n", 1, 2), 1);
    setenv("BRANNOC_FULLSCREEN_ANSWER", "no", 1);
    EXPECT_EQ(Platform::AskFullscreenQuestion(L"t", L"m", 1, 2), 0);
}

} // namespace

TEST(Options, VolumesAreFiniteFractionsOfFullLoudness)
{
    struct Case
    {
        float given;
        float kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The valid range runs from 0 to 1 with both ends included. Values beyond it go to the nearer
    // end, so 7 becomes 1 and -0.25 becomes 0. NaN has no nearer end and becomes full volume.
    const Case cases[] = {{0.5f, 0.5f}, {0.f, 0.f},  {1.f, 1.f},    {nan, 1.f}, {-nan, 1.f},
                          {inf, 1.f},   {-inf, 0.f}, {-0.25f, 0.f}, {7.f, 1.f}};
    TestSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        options->SetSoundVolume(c.given);
        options->SetMusicVolume(c.given);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(options->GetSoundVolume(), c.kept) << c.given;
        EXPECT_EQ(options->GetMusicVolume(), c.kept) << c.given;
        // The corrected value must also reach the sound and music players, not just the options
        // that are saved.
        EXPECT_EQ(audio->GetSoundPlayer().GetVolume(), c.kept) << c.given;
        EXPECT_EQ(audio->GetMusicPlayer().mVolume, c.kept) << c.given;
        // Silence is expected only when the value was kept as given. NaN compares unequal to
        // everything, so the NaN rows expect a message without special handling.
        EXPECT_EQ(said.empty(), c.given == c.kept) << c.given << ": " << said;
    }
}

TEST(Options, AModsUserFilesGoToASubDirectoryNamedLikeTheMod)
{
    // The name is the last path component once trailing slashes are dropped: "/abs/path/fire//"
    // gives "fire". A last component of "." or ".." gives an empty name and not the one before it,
    // so "a/./" does not give "a" and the result cannot point to a parent directory. "..." is an
    // ordinary name and is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"mods/fire/", "fire"},
        {"../../fire/", "fire"},
        {"/abs/path/fire//", "fire"},
        {"fire", "fire"},
        {"../../", ""},
        {"../..", ""},
        {"./", ""},
        {"a/./", ""},
        {"/", ""},
        {"", ""},
        {"...", "..."},
    };
    for (const auto& [dir, name] : cases)
        EXPECT_EQ(CGameOptions::ModUserDirName(dir), name) << dir;
}
