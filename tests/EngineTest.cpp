#include "EngineTest.h"

#include "CGame.h"
#include "GUI/CMouseCaster.h"
#include "Input/CBindManager.h"
#include "Logic/CLogic.h"
#include "Platform/EngineProviders.h"
#include "TestSupport.h"

namespace TestSupport {

static_assert(STEP == CGame::STEP, "engine tests step as the game does");

CEngineLoop& HeadlessEngine()
{
    Cleaner();
    // Never uninstalled: the singletons that registered with it live to the end of the process and may still
    // ask for the loop, which must not make the game then.
    static CEngineLoop* loop = new CEngineLoop;
    CHeadlessLoop::msInstalled = loop;
    SEngineProviders::ms.mGameControl = []() -> IGameControl* { return loop; };
    return *loop;
}

SWorldHooks AnswerWorldHooks()
{
    using System::Input::CBindManager;
    const SWorldHooks world{CBindManager::msRelabelAbilityKeys, CMouseCaster::msIsPlaying};
    // No world screens hold ability keys to relabel: a widget under test reads the current key map itself.
    CBindManager::msRelabelAbilityKeys = [](unsigned) {};
    CMouseCaster::msIsPlaying = [] { return false; };
    return world;
}

void RestoreWorldHooks(const SWorldHooks& hooks)
{
    System::Input::CBindManager::msRelabelAbilityKeys = hooks.mRelabelAbilityKeys;
    CMouseCaster::msIsPlaying = hooks.mIsPlaying;
}

void CheckNoGameMade()
{
    EXPECT_EQ(CGame::msSingleton, nullptr) << "the engine test made the game object";
    EXPECT_EQ(CLogic::msSingleton, nullptr) << "the engine test made the logic controller";
}

} // namespace TestSupport
