#include "CGame.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Logic/CActorController.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerController.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRegionDescriptor.h"
#include "Rendering/ZLayers.h"
#include "Logic/WorldFixture.h"
#include "Logic/Quests/DeathLog.h"
#include "TestSupport.h"
#include "Utils/LoadProgress.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

const char* const MAP_A = "tests/fixtures/maps/small-a.xml";
const char* const MAP_B = "tests/fixtures/maps/small-b.xml";
// "shrine" answers only once "gate" has been passed on this visit ("once" of "gate" triggered).
const char* const SHRINE = "tests/fixtures/maps/shrine.xml";

// Over a world (the world fixture) or, where the switch is scheduled through the game's loop or asked for by
// console commands, the game.
template <typename Base> class MapManagerFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        mMaps = Map::CMapManager::GetSingleton();
        mPhysicals = CPhysicalManager::GetSingleton();
    }
    void TearDown() override
    {
        if (!mDir.empty())
            boost::filesystem::remove_all(mDir);
        Base::TearDown();
    }
    std::string Console()
    {
        std::string all;
        for (const std::wstring& line : CConsole::GetSingleton()->GetOutputLines())
            all += StringUtils::ConvertToString(line) + "|";
        return all;
    }
    std::string CurrentFile() const
    {
        return mMaps->GetCurrentMap() ? mMaps->GetCurrentMap()->GetFilename() : std::string("none");
    }
    int Count(int category) const
    {
        int n = 0;
        for (CPhysical* p : mPhysicals->GetPhysicals())
            n += (p->GetCategory() & category) ? 1 : 0;
        return n;
    }
    void Run(const std::wstring& line)
    {
        CConsole::GetSingleton()->CleanScreen();
        CCommands::GetSingleton()->ParseCommand(line);
    }

    Map::CMapManager* mMaps = nullptr;
    CPhysicalManager* mPhysicals = nullptr;
    std::string mDir;
};

using CMapManagerTest = MapManagerFixture<WorldFixture>;

class GameWithConsole : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CConsole::GetSingleton()->CleanScreen();
    }
};
using CMapManagerGameTest = MapManagerFixture<GameWithConsole>;

TEST_F(CMapManagerTest, SwitchingMakesTheObjectsAndRemembersTheMapsLeft)
{
    ASSERT_TRUE(mMaps->SetMap(MAP_A, true, ""));
    EXPECT_EQ(CurrentFile(), MAP_A);
    EXPECT_EQ(Count(PHYSICAL_WALL), 1);
    EXPECT_EQ(Count(PHYSICAL_REGION), 2);
    EXPECT_EQ(mMaps->GetSceneManager()->GetSize(), Vector2<int>(10, 8));
    EXPECT_EQ(mMaps->GetCollisionMap()->GetSize(), Vector2<int>(40, 32));
    EXPECT_TRUE(mMaps->GetCollisionMap()->GetCollisionByCell({12, 8}));
    EXPECT_FALSE(mMaps->GetCollisionMap()->GetCollisionByCell({11, 8}));
    EXPECT_EQ(mMaps->GetCurrentMap()->GetExitPos(), Vector2<float>(9.f, 4.f));
    auto* exit = dynamic_cast<CDynamicRegion*>(mPhysicals->GetPhysicalById(L"exit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetNextMap(), MAP_B);
    EXPECT_EQ(exit->GetNextMapRegion(), "entry");
    mMaps->FrameStarted(0.025f);
    EXPECT_FLOAT_EQ(mMaps->GetTimeOnMap(), 0.025f);

    // The current map again: nothing is made anew and the time runs on.
    const size_t before = mPhysicals->GetPhysicals().size();
    EXPECT_TRUE(mMaps->SetMap(MAP_A, true, "entry"));
    EXPECT_EQ(mPhysicals->GetPhysicals().size(), before);
    EXPECT_FLOAT_EQ(mMaps->GetTimeOnMap(), 0.025f);

    for (const char* file : {MAP_B, MAP_A, MAP_B})
        ASSERT_TRUE(mMaps->SetMap(file, true, "entry"));
    EXPECT_EQ(Count(PHYSICAL_WALL), 0);
    EXPECT_EQ(Count(PHYSICAL_REGION), 1);
    EXPECT_EQ(mMaps->GetTimeOnMap(), 0.f);
    ASSERT_EQ(mMaps->GetVisitedMaps().size(), 2u);
    EXPECT_EQ(mMaps->GetVisitedMaps()[0]->GetFilename(), MAP_A);
    EXPECT_EQ(mMaps->GetVisitedMaps()[1]->GetFilename(), MAP_B);

    // Without respawning everything, walls are still made: they belong to the map.
    ASSERT_TRUE(mMaps->SetMap(MAP_A, false, ""));
    EXPECT_EQ(Count(PHYSICAL_WALL), 1);
}

// The players walk out of a map while its wolf still lives: the wolf goes with the map, and the story does not
// hear of its death (the first meadow's notes said Greyfang was slain, and his kill's flags were set). A wolf
// killed before the players leave is heard of, once.
TEST_F(CMapManagerTest, WhatGoesWithAMapLeftIsNotHeardOfAsSlain)
{
    std::vector<std::wstring> log;
    Quests::CQuestManager::GetSingleton()->AddQuest(std::make_unique<TestSupport::CDeathLog>(&log));
    ASSERT_TRUE(mMaps->SetMap(MAP_A, true, ""));
    CPhysical* alive = mPhysicals->Create<CPhysical>(L"greyfang");
    alive->SetGenre(L"wolf");
    alive->SetPosition({3.f, 3.f});
    CPhysical* slain = mPhysicals->Create<CPhysical>(L"cub");
    slain->SetGenre(L"wolf");
    slain->SetPosition({4.f, 3.f});
    mPhysicals->DestroyPhysical(slain);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"id:cub", L"genre:wolf"}));

    log.clear();
    ASSERT_TRUE(mMaps->SetMap(MAP_B, true, "entry"));
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"greyfang"), nullptr);
    EXPECT_TRUE(log.empty()) << StringUtils::NarrowBytes(log.front());
}

TEST_F(CMapManagerTest, PlayersArriveOnTheirOwnLayerAndTurnFromTheEntrysFacing)
{
    CPlayer* player = CPlayerManager::GetSingleton()->LoadPlayer(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetZIndex(), ZLayers::PLAYERS) << "monsters must not cover the hero";

    player->GetController()->mTrueRot = 90.f;
    ASSERT_TRUE(mMaps->SetMap(SHRINE, true, "entry"));
    EXPECT_EQ(player->GetRotation(), 180);
    player->GetController()->TurnBy(10.f);
    EXPECT_EQ(player->GetRotation(), 190) << "the first turn starts from the entry's facing, not the old one";
}

TEST_F(CMapManagerTest, ARegionsOnceConditionStartsOverOnANewVisit)
{
    auto region = [this](const wchar_t* id) { return dynamic_cast<CDynamicRegion*>(mPhysicals->GetPhysicalById(id)); };
    CConditionManager* conditions = CConditionManager::GetSingleton();
    // As the game installs it: a condition on a region asks the region.
    static CTriggerRegions triggers;
    IRegionTriggers::Install(&triggers);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(mMaps->SetMap(SHRINE, true, "entry"));
        CDynamicRegion* shrine = region(L"shrine");
        ASSERT_NE(shrine, nullptr);
        ASSERT_NE(shrine->GetCondition(), nullptr);
        EXPECT_GE(shrine->GetCondition()->GetIndex(), 0) << "polled while its map is current";
        shrine->Trigger(nullptr);
        EXPECT_FALSE(shrine->IsTriggered()) << "the gate is not passed yet on this visit";

        CDynamicRegion* gate = region(L"gate");
        gate->Trigger(nullptr);
        conditions->FrameStarted(0.025f);
        while (gate->GetTriggerTimer() > 0.f) {
            gate->Update(0.025f);
            conditions->FrameStarted(0.025f);
        }
        shrine->Trigger(nullptr);
        EXPECT_TRUE(shrine->IsTriggered()) << "once the gate was passed, the shrine answers for good";

        CCondition* condition = shrine->GetCondition();
        ASSERT_TRUE(mMaps->SetMap(MAP_B, true, "entry"));
        EXPECT_EQ(condition->GetIndex(), -1) << "not polled while its map is left";
    }
}

// A switch hands over to the game's answers from inside its loops (here at every look at the clock), so a
// long load can read the window's events and show the loading screen; the end of the switch is told once.
TEST_F(CMapManagerTest, ASwitchKeepsTheGameAnsweringWhileItLoads)
{
    mDir = TestSupport::MakeTempDir();
    const std::string path = mDir + "/wide.xml";
    std::string tiles;
    for (int i = 0; i < 128 * 128; ++i)
        tiles += "aa ";
    TestSupport::WriteFile(path, "<map><version>3</version><width>128</width><height>128</height><tiletype code=\"aa\" "
                                 "image=\"data/maps/themes/test/rgrass.png\"/><tiles>" +
                                     tiles + "</tiles><region name=\"entry\" x=\"2\" y=\"2\"/></map>");
    struct SCounted : LoadProgress::IAnswers
    {
        void KeepAnswering() override { ++mKept; }
        void Finished() override { ++mFinished; }
        int mKept = 0;
        int mFinished = 0;
    } counted;
    LoadProgress::IAnswers* const game = LoadProgress::IAnswers::Install(&counted);
    const auto interval = LoadProgress::msInterval;
    LoadProgress::msInterval = std::chrono::steady_clock::duration::zero();
    const bool switched = mMaps->SetMap(path, true, "entry");
    LoadProgress::msInterval = interval;
    ASSERT_TRUE(switched) << Printed();
    // Tiles are read one by one (their pictures are made only for the view, later): well over fifty looks at the
    // clock for 16,384 tiles.
    EXPECT_GE(counted.mKept, 60);
    EXPECT_EQ(counted.mFinished, 1);
    // Outside a load nothing is handed over.
    const int before = counted.mKept;
    for (int i = 0; i < 10000; ++i)
        LoadProgress::Tick();
    LoadProgress::IAnswers::Install(game);
    EXPECT_EQ(counted.mKept, before);
}

// The loading screen's bar moves while a large map's file is read, not only once its tiles are: its parse, its
// tiles, then its objects and decorations each fill a share of the reading stage, the first of the switch's six.
TEST_F(CMapManagerTest, TheReadingStageFillsAsTheFileIsParsedAndItsDecorationsRead)
{
    mDir = TestSupport::MakeTempDir();
    const std::string path = mDir + "/decorated.xml";
    std::string text = "<map><version>3</version><width>64</width><height>64</height><tiletype code=\"aa\" "
                       "image=\"data/maps/themes/test/rgrass.png\"/><tiles>";
    for (int i = 0; i < 64 * 64; ++i)
        text += "aa ";
    text += "</tiles><region name=\"entry\" x=\"2\" y=\"2\"/>";
    for (int i = 0; i < 20000; ++i)
        text += "<sprite file=\"data/maps/doodahs/stalagmite1.png\" x=\"" + std::to_string(i % 64) + ".5\" y=\"" +
                std::to_string(i / 64 % 64) + ".5\" z=\"background\" rot=\"0\" scale=\"1\"/>";
    TestSupport::WriteFile(path, text + "</map>");

    struct SSeen : LoadProgress::IAnswers
    {
        void KeepAnswering() override { mFractions.push_back(LoadProgress::Fraction()); }
        void Finished() override {}
        std::vector<float> mFractions;
    } answers;
    const std::vector<float>& seen = answers.mFractions;
    LoadProgress::IAnswers* const game = LoadProgress::IAnswers::Install(&answers);
    const auto interval = LoadProgress::msInterval;
    LoadProgress::msInterval = std::chrono::steady_clock::duration::zero();
    const bool switched = mMaps->SetMap(path, true, "entry");
    LoadProgress::IAnswers::Install(game);
    LoadProgress::msInterval = interval;
    ASSERT_TRUE(switched) << Printed();

    const float stage = 1.f / 6.f;
    const auto within = [&seen](float low, float high) {
        std::set<float> values;
        for (const float f : seen)
            if (f > low && f < high)
                values.insert(f);
        return values.size();
    };
    // While the parser works, in the first fifth of the stage before any tile is made, and again while the
    // decorations are read in its second half.
    EXPECT_GE(within(0.f, 0.2f * stage), 5u);
    EXPECT_GE(within(0.5f * stage, stage), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(CMapManagerTest, AMapThatFailsKeepsTheCurrentOne)
{
    ASSERT_TRUE(mMaps->SetMap(MAP_A, true, ""));
    EXPECT_FALSE(mMaps->SetMap("tests/fixtures/maps/every-element-missing.xml", true, ""));
    EXPECT_NE(Printed().find("Cannot load map: tests/fixtures/maps/every-element-missing.xml"), std::string::npos);
    EXPECT_EQ(CurrentFile(), MAP_A);
    EXPECT_EQ(Count(PHYSICAL_WALL), 1);
    EXPECT_TRUE(mMaps->GetVisitedMaps().empty());

    mMaps->SetCurrentMapAsVisited();
    EXPECT_EQ(CurrentFile(), "none");
    EXPECT_EQ(mPhysicals->GetPhysicals().size(), 0u);
    ASSERT_EQ(mMaps->GetVisitedMaps().size(), 1u);
}

TEST_F(CMapManagerGameTest, ScheduledSwitchesOwnTheirNamesAndTheLastOneWins)
{
    CGame* game = CGame::GetSingleton();
    mMaps->mScheduleLoading = MakeDelegate(game, &CGame::ScheduleLoadingRoutine);
    {
        std::string file = MAP_A;
        std::string region = "entry";
        mMaps->ScheduleSetMap(file, true, region);
        file = "overwritten";
        region = "gone";
    }
    mMaps->ScheduleSetMap(MAP_B, true, "entry");
    EXPECT_EQ(CurrentFile(), "none");
    for (int pass = 0; pass < 10 && CurrentFile() == "none"; ++pass)
        game->MainLoopStep();
    EXPECT_EQ(CurrentFile(), MAP_B);
    EXPECT_TRUE(mMaps->GetVisitedMaps().empty());
}

TEST_F(CMapManagerGameTest, ASwitchAskedForInsideAWorldPassWaitsForTheNextStep)
{
    ASSERT_TRUE(mMaps->SetMap(MAP_A, true, ""));
    CPhysical* wall = nullptr;
    for (CPhysical* p : mPhysicals->GetPhysicals())
        if (p->GetCategory() == PHYSICAL_WALL)
            wall = p;
    {
        CPhysicalRegistry::SPass pass(mPhysicals->GetRegistry());
        Run(L"load-map " + StringUtils::WidenBytes(MAP_B) + L" entry now");
        // The running loop's objects are all still there.
        EXPECT_EQ(CurrentFile(), MAP_A);
        EXPECT_EQ(wall->GetCategory(), PHYSICAL_WALL);
        EXPECT_TRUE(mMaps->HasDeferredSwitch());
    }
    mMaps->FrameStarted(0.025f);
    EXPECT_EQ(CurrentFile(), MAP_B);
    EXPECT_FALSE(mMaps->HasDeferredSwitch());
}

TEST_F(CMapManagerTest, EmptyMapsAreWrittenReadableAndTheirSidesChecked)
{
    mDir = TestSupport::MakeTempDir();
    const std::string path = mDir + "/empty.xml";
    ASSERT_TRUE(Map::CMapManager::SaveEmptyMap(path, {2, 3}));
    const std::string text = TestSupport::ReadFile(path);
    EXPECT_NE(text.find("<tiles>aa aa aa aa aa aa </tiles>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n"), std::string::npos);
    ASSERT_TRUE(mMaps->SetMap(path, true, ""));
    EXPECT_EQ(mMaps->GetCurrentMap()->GetSize(), Vector2<int>(2, 3));
    EXPECT_FALSE(Map::CMapManager::SaveEmptyMap(mDir + "/big.xml", {1025, 3}));
    EXPECT_FALSE(boost::filesystem::exists(mDir + "/big.xml"));
}

TEST_F(CMapManagerGameTest, CommandsReadTheirWordsAndReport)
{
    mDir = TestSupport::MakeTempDir();
    const std::wstring dir = StringUtils::WidenBytes(mDir);
    // A map written among the game's maps is loaded by its bare name; one written elsewhere by its path.
    const std::string ownName = "zz-commands-test-" + std::to_string(getpid()) + ".xml";
    const std::wstring own = StringUtils::WidenBytes(ownName);
    const std::wstring ownPath = StringUtils::WidenBytes(boost::filesystem::absolute("data/maps/" + ownName).string());
    boost::filesystem::create_directories(mDir + "/folder");
    boost::filesystem::create_directory_symlink(mDir + "/folder", mDir + "/maps");
    TestSupport::WriteFile(mDir + "/kept.xml", "kept");
    boost::filesystem::create_symlink(mDir + "/kept.xml", mDir + "/link.xml");
    const struct
    {
        std::wstring line;
        std::string printed; // what the console shows, lines ended by '|'; a trailing '*' matches any rest
    } cases[] = {
        {L"load-map", "usage: load-map folder_name/file_name [region] [saveGame]|       or file_name [region] "
                      "[saveGame] if you want to load it from data/maps|"},
        {L"preload-map", "usage: preload-map folder_name/file_name*"},
        // A missing map in one line that says so, not first as a map of a wrong version.
        {L"load-map nosuch.xml x now", "Cannot load map: data/maps/nosuch.xml: there is no such file|"},
        {L"preload-map maps/nosuch.xml x now", "Cannot load map: maps/nosuch.xml: there is no such file|"},
        // With no map loaded too, whoever runs it.
        {L"unload-map", "Map with scene unloaded|"},
        {L"save-map " + dir + L"/none.xml", "Cannot save map: " + mDir + "/none.xml: no map is loaded|"},
        {L"load-map tests/fixtures/maps/small-a.xml entry now", ""},
        {L"print-scene-stats", "Scene stats:| Total scene objects: 4| Total draw objects: 0|"},
        {L"show-region", "usage: show-region region_name [on|off]|"},
        {L"show-region entry ON", "usage: show-region region_name [on|off]|"},
        {L"show-region nowhere", "region nowhere not found in physical manager|"},
        {L"show-region entry on", ""},
        {L"delete-region", "usage: delete-region region_name|"},
        {L"delete-region nowhere off", "region nowhere not found in physical manager|"},
        {L"create-wall", "usage: create-wall scheme id|"},
        {L"create-wall data/physicals/nowhere.xml", "Couldn't find template data/physicals/nowhere.xml.|"},
        {L"create-wall data/physicals/invisible-wall.xml named", ""},
        {L"editor-help", "load-map <map-name>|save-map <map-name>|save-empty-map <map-name> <width> <height>|*"},
        {L"save-map", "usage: save-map folder_name/file_name|"},
        {L"save-map " + dir + L"/no/such/dir.xml", "Cannot save map: " + mDir + "/no/such/dir.xml: cannot create*"},
        {L"save-map " + dir + L"/folder", "Cannot save map: " + mDir + "/folder: it is a folder|"},
        {L"save-map " + dir + L"/maps", "Cannot save map: " + mDir + "/maps: it is a symbolic link*"},
        {L"save-map " + dir + L"/link.xml", "Cannot save map: " + mDir + "/link.xml: it is a symbolic link*"},
        {L"save-map " + dir + L"/", "Cannot save map: " + mDir + "/: the path names a folder|"},
        {L"save-empty-map " + dir + L"/e.xml 4", "usage: save-empty-map dir_name/file_name width height|"},
        {L"save-empty-map " + dir + L"/e.xml 0 4",
         "Cannot save map: " + mDir + "/e.xml: the width must be a whole number from 1 to 1024, not \"0\"|"},
        {L"save-empty-map " + dir + L"/e.xml 4 1025",
         "Cannot save map: " + mDir + "/e.xml: the height must be a whole number from 1 to 1024, not \"1025\"|"},
        {L"save-empty-map " + dir + L"/e.xml 4x 4", "Cannot save map: " + mDir + "/e.xml: the width must be*"},
        {L"save-empty-map " + dir + L"/e.xml four 4", "Cannot save map: " + mDir + "/e.xml: the width must be*"},
        {L"save-empty-map " + dir + L"/maps 4 3", "Cannot save map: " + mDir + "/maps: it is a symbolic link*"},
        {L"save-empty-map " + dir + L"/e.xml 4 3", "Map written to " + mDir + "/e.xml|"},
        {L"delete-region entry", ""},
        {L"save-map " + dir + L"/saved.xml", "Map written to " + mDir + "/saved.xml|"},
        {L"save-map data/maps/" + own,
         "Map written to " + StringUtils::ConvertToString(ownPath) + "|Load it with: load-map " + ownName + " entry|"},
        {L"load-map " + own + L" entry now", ""},
    };
    for (const auto& c : cases) {
        Run(c.line);
        // The console wraps long lines: compared whole, without the breaks.
        std::string out = Console();
        std::string want = c.printed;
        std::erase(out, '|');
        std::erase(want, '|');
        if (!want.empty() && want.back() == '*')
            EXPECT_EQ(out.rfind(want.substr(0, want.size() - 1), 0), 0u) << StringUtils::ConvertToString(c.line) << "\n"
                                                                         << out;
        else
            EXPECT_EQ(out, want) << StringUtils::ConvertToString(c.line);
    }
    EXPECT_EQ(CurrentFile(), "data/maps/" + ownName);
    // Said with a map loaded and without, and the line printed leaves the console closed.
    Run(L"unload-map");
    EXPECT_EQ(Console().find("Map with scene unloaded"), 0u);
    EXPECT_EQ(mMaps->GetCurrentMap(), nullptr);
    Run(L"unload-map");
    EXPECT_EQ(Console().find("Map with scene unloaded"), 0u);
    EXPECT_FALSE(CConsole::GetSingleton()->GetVisible());
    boost::filesystem::remove("data/maps/" + ownName);
    EXPECT_FALSE(boost::filesystem::exists(mDir + "/e.xml.tmp"));
    EXPECT_NE(TestSupport::ReadFile(mDir + "/e.xml").find("<width>4</width>\n<height>3</height>"), std::string::npos);
    // The region deleted from the scene is still written: its descriptor stays with the map.
    EXPECT_NE(TestSupport::ReadFile(mDir + "/saved.xml").find("<region name=\"entry\""), std::string::npos);
    // Walls are anonymous, whatever id the command gives.
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"named"), nullptr);
    // Nothing replaced a folder or a link.
    EXPECT_TRUE(boost::filesystem::is_symlink(mDir + "/maps"));
    EXPECT_TRUE(boost::filesystem::is_symlink(mDir + "/link.xml"));
    EXPECT_EQ(TestSupport::ReadFile(mDir + "/kept.xml"), "kept");
    EXPECT_TRUE(boost::filesystem::is_empty(mDir + "/folder"));
}

} // namespace
