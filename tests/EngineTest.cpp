#include "EngineTest.h"

#include "CGame.h"
#include "GUI/CMouseCaster.h"
#include "Input/CBindManager.h"
#include "Logic/CLogic.h"
#include "Platform/EngineProviders.h"
#include "TestSupport.h"

namespace TestSupport {

static_assert(STEP == CGame::STEP, "engine tests step as the game does");

namespace {

// The game's providers but for the loop: the engine's loop is the game control too.
class CEngineProviders final : public IEngineProviders
{
public:
    CEngineProviders(CEngineLoop& loop, IEngineProviders& game) : mLoop(loop), mGame(game) {}

    IGameLoop& GameLoop() override { return mLoop; }
    IGameControl& GameControl() override { return mLoop; }
    const IEngineSettings& Settings() override { return mGame.Settings(); }
    ICommandInterpreter& Interpreter() override { return mGame.Interpreter(); }

private:
    CEngineLoop& mLoop;
    IEngineProviders& mGame;
};

} // namespace

CEngineLoop& HeadlessEngine()
{
    Cleaner();
    // Never uninstalled: the singletons that registered with it live to the end of the process and may still
    // ask for the loop, which must not make the game then.
    static CEngineLoop* loop = [] {
        auto* made = new CEngineLoop;
        IEngineProviders::Install(new CEngineProviders(*made, IEngineProviders::Get()));
        return made;
    }();
    CHeadlessLoop::msInstalled = loop;
    return *loop;
}

SWorldHooks AnswerWorldHooks()
{
    using System::Input::CBindManager;
    // No world screens hold ability keys to relabel: a widget under test reads the current key map itself; and no
    // game is played.
    const SWorldHooks world{CBindManager::msRelabelAbilityKeys, CMouseCaster::SetPlayState(nullptr)};
    CBindManager::msRelabelAbilityKeys = [](unsigned) {};
    return world;
}

void RestoreWorldHooks(const SWorldHooks& hooks)
{
    System::Input::CBindManager::msRelabelAbilityKeys = hooks.mRelabelAbilityKeys;
    CMouseCaster::SetPlayState(hooks.mPlayState);
}

void CheckNoGameMade()
{
    EXPECT_EQ(CGame::msSingleton, nullptr) << "the engine test made the game object";
    EXPECT_EQ(CLogic::msSingleton, nullptr) << "the engine test made the logic controller";
}

} // namespace TestSupport
