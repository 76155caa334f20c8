#include "GameServices.h"

#include "CGame.h"
#include "Audio/CAudioManager.h"
#include "Audio/CPlayList.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Editor/CEditor.h"
#include "GUI/CRoot.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Input/CInputHandler.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/Conditions/IRegionTriggers.h"
#include "Logic/Effects/IEffectConsole.h"
#include "Logic/IGameHost.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Map/CMapManager.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"
#include "Console/ICommandInterpreter.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/CSingleton.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Services.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The game's services are made in the order the root lists them, whatever else their making brings along, and the
// program's end cleans every singleton up in exactly the reverse of the order they were made in.
TEST(GameServicesTest, BuildsInTheListedOrderAndTearsDownInReverse)
{
    std::vector<std::string> made, cleaned;
    {
        CSingletonCleaner cleaner;
        GameServices::Build();
        ASSERT_NE(CGame::GetSingleton()->GetRenderWindow(), nullptr);
        // Building again builds nothing more.
        const size_t count = cleaner.Names().size();
        GameServices::Build();
        EXPECT_EQ(cleaner.Names().size(), count);
        made = cleaner.Names();
        cleaner.mCleaning = [&cleaned](const std::string& name) { cleaned.push_back(name); };
    }

    std::vector<std::string> listed, madeOfListed;
    for (const GameServices::SService& service : GameServices::List())
        listed.push_back(service.mName);
    for (const std::string& name : made)
        if (std::find(listed.begin(), listed.end(), name) != listed.end())
            madeOfListed.push_back(name);
    EXPECT_EQ(madeOfListed, listed);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.front(), "CGame") << "the loop goes last, after everything that draws into its window";

    EXPECT_EQ(cleaned, std::vector<std::string>(made.rbegin(), made.rend()));
}

namespace {

// A service the root does not list.
struct SUnlisted : CSingleton<SUnlisted>
{
};

class GameServicesPlayTest : public TestSupport::RealLoopTest
{
};

} // namespace

// Once the root has built the services, a game's first minutes (the menu, the post-processing switched on, a new
// game with its opening, the pause menu) make nothing more, and asking for a service that was never built is an
// error that names it, not a construction.
TEST_F(GameServicesPlayTest, NothingIsMadeOnFirstUseOnceBuilt)
{
    const std::vector<std::string> built = TestSupport::Cleaner()->Names();
    ASSERT_TRUE(Services::Built());
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    ICommandInterpreter::Get().RunLine(L"toggle-fx");
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    Steps(80);
    Key(KeyCodes::ESCAPE);
    Steps(20);
    EXPECT_EQ(TestSupport::Cleaner()->Names(), built);

    testing::internal::CaptureStderr();
    EXPECT_THROW(SUnlisted::GetSingleton(), Services::SMissing);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("SUnlisted was asked for after the game's services were built"),
        std::string::npos);
    EXPECT_EQ(SUnlisted::msSingleton, nullptr);
}

// The root registers the frame listeners of the services it builds in one place, in the order written there, not in
// the order they happened to be made: within a priority, the listeners the game steps every run come in that order.
TEST_F(GameServicesPlayTest, RegistersTheStepOrderItWritesDown)
{
    CWorld& world = CWorld::Get();
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    const std::vector<IFrameListener*> written = {
        CInputHandler::GetSingleton(),
        CCommands::GetSingleton(),
        CConsole::GetSingleton(),
        &world.Conditions(),
        &world.Bosses(),
        mLogic,
        CPhysicalManager::GetSingleton(),
        Map::CMapManager::GetSingleton(),
        CCamera::GetSingleton(),
        CDrawableManager::GetSingleton(),
        CAnimationManager::GetSingleton(),
        part::CParticleManager::GetSingleton(),
        CPrimitivesDrawer::GetSingleton(),
        pfx::CPostProcessing::GetSingleton(),
        // Joined at the start-up's "effects-init", from when effects age: last of the graphics.
        CGraphicalEffects::GetSingleton(),
        &audio->GetSoundPlayer(),
        &audio->GetMusicPlayer(),
        GUI::CRoot::GetSingleton(),
        CMessageSystem::GetSingleton(),
        GUI::CCutscenePlayer::GetSingleton(),
        GUI::CDialogDisplayer::GetSingleton(),
        CEditor::GetSingleton(),
    };
    // The key maps and the AI schemes come and go with what they serve; the rest is the written order.
    std::vector<IFrameListener*> stepped;
    for (IFrameListener* listener : mGame->GetFrameListeners())
        if (std::find(written.begin(), written.end(), listener) != written.end())
            stepped.push_back(listener);
    EXPECT_EQ(stepped, written);
    // A new game's first steps (the opening cutscene, the map's schemes) change nothing of it.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    Steps(20);
    stepped.clear();
    for (IFrameListener* listener : mGame->GetFrameListeners())
        if (std::find(written.begin(), written.end(), listener) != written.end())
            stepped.push_back(listener);
    EXPECT_EQ(stepped, written);
}

// The root hands the map manager the camera and the audio it made before it: the first map of a new game is framed
// by the camera and starts its playlist.
TEST_F(GameServicesPlayTest, TheMapManagerIsHandedTheCameraAndTheAudio)
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    EXPECT_EQ(maps->GetCamera(), CCamera::GetSingleton());
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    Steps(5);
    ASSERT_NE(maps->GetCurrentMap(), nullptr);
    Audio::CPlayList meadows;
    ASSERT_TRUE(meadows.Load(L"data/music/meadows.xml"));
    EXPECT_EQ(Audio::CAudioManager::GetSingleton()->GetMusicPlayer().mSongs, meadows.mSongs);
}

// What the world asks of the game reaches the game the root built: a console effect's lines run in its interpreter
// with the effect's variables, a condition on a trigger region asks the region, the AI schemes of a new game's
// monsters join its loop, and the map's question whether the editor is open follows the game flow, whose editor is
// the game's.
TEST_F(GameServicesPlayTest, TheWorldReachesTheGameTheRootBuilt)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    EXPECT_TRUE(IEffectConsole::Get().RunConsoleLines({L"define-quest-flag $FLAG"}, {{L"$FLAG", L"heard"}}));
    EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->FlagDefined(L"heard"));

    auto* region = CPhysicalManager::GetSingleton()->Create<CDynamicRegion>(L"gate");
    EXPECT_FALSE(IRegionTriggers::Get().IsTriggered(region));
    region->Trigger(nullptr);
    EXPECT_TRUE(IRegionTriggers::Get().IsTriggered(region));

    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    Steps(5);
    EXPECT_EQ(mGame->GetFrameListeners().count(&CWorld::Get().AISchemes()), 1u);

    EXPECT_FALSE(World::IGameHost::Get().IsEditing());
    mLogic->StartEditor();
    EXPECT_TRUE(World::IGameHost::Get().IsEditing());
    EXPECT_TRUE(CEditor::GetSingleton()->IsActive());
}

// The test builder makes just the services a test names, in the root's order, and refuses a name the root does not
// list.
TEST(GameServicesTest, TestBuilderBuildsJustTheNamedInTheRootsOrder)
{
    TestSupport::BuildServices({"CTimeManipulator", "CClock"});
    EXPECT_EQ(TestSupport::Cleaner()->Names(), (std::vector<std::string>{"CClock", "CTimeManipulator"}));
    EXPECT_FALSE(Services::Built());
    EXPECT_NONFATAL_FAILURE(TestSupport::BuildServices({"CNoSuchService"}), "CNoSuchService is not a service");
}
