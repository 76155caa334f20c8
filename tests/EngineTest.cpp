#include "EngineTest.h"

#include "CGame.h"
#include "GUI/CMouseCaster.h"
#include "Logic/CLogic.h"
#include "Platform/EngineProviders.h"
#include "Platform/IWorldView.h"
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

namespace {

// The world's players and map, without its screens: no world screens hold ability keys to relabel, and a widget
// under test reads the current key map itself.
class CWorldWithoutScreens final : public IWorldView
{
public:
    size_t PlayerCount() const override { return mWorld->PlayerCount(); }
    IPlayerInput* PlayerInput(int number) const override { return mWorld->PlayerInput(number); }
    void AddPlayerPositions(int maxPlayers, Vector2<float>& sum, int& count) const override
    {
        mWorld->AddPlayerPositions(maxPlayers, sum, count);
    }
    bool MapBounds(Rect<float>& bounds) const override { return mWorld->MapBounds(bounds); }
    void RelabelAbilityKeys(unsigned) override {}

    IWorldView* mWorld = nullptr;
};

} // namespace

SWorldHooks AnswerWorldHooks()
{
    // No world screens hold ability keys to relabel: a widget under test reads the current key map itself; and no
    // game is played.
    static CWorldWithoutScreens withoutScreens;
    static SWorldHooks found;
    const CMouseCaster::IPlayState* playState = CMouseCaster::IPlayState::Install(nullptr);
    // A fixture that answered before and never gave the hooks back (a test stopped short, or a TearDown that
    // skipped its base's) leaves these answers installed. They keep forwarding to the world found before them, and
    // that is what a restore puts back: forwarding to themselves would recurse until the stack ran out.
    if (&IWorldView::Get() != &withoutScreens) {
        found = {&IWorldView::Get(), playState};
        withoutScreens.mWorld = found.mWorldView;
    }
    IWorldView::Install(&withoutScreens);
    return found;
}

void RestoreWorldHooks(const SWorldHooks& hooks)
{
    IWorldView::Install(hooks.mWorldView);
    CMouseCaster::IPlayState::Install(hooks.mPlayState);
}

void CheckNoGameMade()
{
    EXPECT_EQ(CGame::msSingleton, nullptr) << "the engine test made the game object";
    EXPECT_EQ(CLogic::msSingleton, nullptr) << "the engine test made the logic controller";
}

} // namespace TestSupport
