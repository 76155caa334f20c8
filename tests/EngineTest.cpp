#include "EngineTest.h"

#include "CGame.h"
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

void CheckNoGameMade()
{
    EXPECT_EQ(CGame::msSingleton, nullptr) << "the engine test made the game object";
}

} // namespace TestSupport
