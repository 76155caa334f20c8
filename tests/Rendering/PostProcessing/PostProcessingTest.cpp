// The post-processing manager and its effects without a window: the fader's timing, the hole's delay, the order
// of the effects, the types and pauses, and every word of "toggle-fx".

#include "Commands/CCommands.h"
#include "Commands/PostFxCommand.h"
#include "Console/CConsole.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Rendering/PostProcessing/Effects/CColorize.h"
#include "Rendering/PostProcessing/Effects/CFader.h"
#include "Rendering/PostProcessing/Effects/CHole.h"
#include "Rendering/PostProcessing/Effects/CLight.h"
#include "Rendering/PostProcessing/Effects/CNormalMapping.h"
#include "ResourceManager/CResourceManager.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using pfx::effect::CFader;

namespace {

pfx::CPostProcessing* Manager()
{
    // Built now, so that their greetings stay out of the captured output.
    CCommands::GetSingleton();
    CConsole::GetSingleton();
    System::Resource::CResourceManager::GetSingleton();
    return pfx::CPostProcessing::GetSingleton();
}

// Runs a console line and answers what it printed.
std::string RunLine(const wchar_t* line)
{
    testing::internal::CaptureStderr();
    CCommands::GetSingleton()->ParseCommand(line);
    return testing::internal::GetCapturedStderr();
}

CFader* Fader()
{
    return static_cast<CFader*>(pfx::CPostProcessing::GetSingleton()->mEffects["fade"]);
}

// An effect that records when it is applied.
struct SRecorder : pfx::CPostFX
{
    SRecorder(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
    void Init(pfx::PFX_TYPE::Type type) override { mLog.push_back("init " + mName + std::to_string(type)); }
    void Apply(pfx::PFX_TYPE::Type, float step) override
    {
        mLog.push_back(mName);
        mTime += step;
    }
    std::vector<std::string>& mLog;
    std::string mName;
    float mTime = 0.f;
};

} // namespace

using PostFxCommand = TestSupport::EngineTest;
using PostProcessing = TestSupport::EngineTest;

TEST_F(PostProcessing, FaderRunsItsFadesOverTheDuration)
{
    struct SCase
    {
        int mode;
        int halfway;
        int end;
    };
    for (const SCase& c : {SCase{CFader::MODE_FADE_OUT, 127, 255}, SCase{CFader::MODE_FADE_IN, 128, 0}}) {
        CFader fader(2.f, sf::Color(0, 0, 0, 255));
        fader.Init(pfx::PFX_TYPE::SOFTWARE);
        EXPECT_EQ(fader.mColor.a, 0);
        EXPECT_EQ(fader.mMode, CFader::MODE_IDLE);
        fader.mMode = c.mode;
        int steps = 0;
        while (fader.mMode != CFader::MODE_IDLE && steps < 200) {
            fader.Apply(pfx::PFX_TYPE::SOFTWARE, TestSupport::STEP);
            ++steps;
            if (steps == 40) {
                EXPECT_EQ(fader.mColor.a, c.halfway) << c.mode;
            }
        }
        // The fade ends on the step where the elapsed time reaches the duration.
        EXPECT_GE(fader.mElapsed, 2.f);
        EXPECT_LT(fader.mElapsed - TestSupport::STEP, 2.f);
        EXPECT_NEAR(steps, 80, 1);
        EXPECT_EQ(fader.mColor.a, c.end) << c.mode;
        // The cover stays where the fade ended.
        fader.Apply(pfx::PFX_TYPE::SOFTWARE, TestSupport::STEP);
        EXPECT_EQ(fader.mColor.a, c.end);
    }

    // Without a type it neither draws nor counts time.
    CFader fader(2.f, sf::Color::Black);
    fader.mMode = CFader::MODE_FADE_OUT;
    fader.Apply(pfx::PFX_TYPE::NONE, 1.f);
    EXPECT_EQ(fader.mElapsed, 0.f);
}

TEST_F(PostProcessing, HoleShowsAfterItsDelayAndKeepsItsTime)
{
    pfx::effect::CHole hole(0.1f);
    // Time passes for every type; drawing needs one.
    hole.Apply(pfx::PFX_TYPE::NONE, 0.5f);
    EXPECT_EQ(hole.mDrawCount, 0u);
    EXPECT_FLOAT_EQ(hole.mElapsed, 0.5f);

    pfx::effect::CHole fresh(0.1f);
    for (int i = 0; i < 3; ++i)
        fresh.Apply(pfx::PFX_TYPE::SOFTWARE, TestSupport::STEP);
    EXPECT_EQ(fresh.mDrawCount, 0u);
    fresh.Apply(pfx::PFX_TYPE::SOFTWARE, TestSupport::STEP);
    fresh.Apply(pfx::PFX_TYPE::SOFTWARE, TestSupport::STEP);
    EXPECT_EQ(fresh.mDrawCount, 1u);
    fresh.Init(pfx::PFX_TYPE::SHADER);
    fresh.Apply(pfx::PFX_TYPE::SHADER, TestSupport::STEP);
    EXPECT_EQ(fresh.mDrawCount, 2u);
}

TEST_F(PostProcessing, ManagerAppliesSwitchedOnEffectsInNameOrderOncePerFrame)
{
    pfx::CPostProcessing* post = Manager();
    std::vector<std::string> log;
    auto* light = new SRecorder(log, "light");
    auto* colorize = new SRecorder(log, "colorize");
    auto* hole = new SRecorder(log, "hole");
    post->mEffects["light"] = light;
    post->mEffects["colorize"] = colorize;
    post->mEffects["hole"] = hole;
    light->mEnabled = colorize->mEnabled = true;

    // Type none: nothing is applied and no time is kept for later.
    post->FrameStarted(TestSupport::STEP);
    post->ApplyEffects();
    EXPECT_TRUE(log.empty());

    // Shaders where the system has none: false, and nothing is prepared.
    post->mShadersAvailable = [] { return false; };
    EXPECT_FALSE(post->SetType(pfx::PFX_TYPE::SHADER));
    EXPECT_EQ(post->GetType(), pfx::PFX_TYPE::SHADER);
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(post->SetType(pfx::PFX_TYPE::SOFTWARE));
    EXPECT_EQ(log, (std::vector<std::string>{"init colorize2", "init hole2", "init light2"}));
    log.clear();
    // Three logic steps, then one drawn frame: each switched-on effect once, with the time of the three steps.
    for (int i = 0; i < 3; ++i)
        post->FrameStarted(TestSupport::STEP);
    post->ApplyEffects();
    EXPECT_EQ(log, (std::vector<std::string>{"colorize", "light"}));
    EXPECT_FLOAT_EQ(light->mTime, 3 * TestSupport::STEP);
    // A frame drawn with no step in between (a pause) draws again without moving time on.
    post->ApplyEffects();
    EXPECT_FLOAT_EQ(light->mTime, 3 * TestSupport::STEP);
    EXPECT_EQ(log.size(), 4u);

    for (EPauseVariant variant : {PV_PAUSED, PV_CONSOLE, PV_PAUSE_MENU, PV_LOADING})
        EXPECT_FALSE(post->FramesDuringPause(variant)) << variant;
    EXPECT_TRUE(post->FramesDuringPause(PV_INPUT_SUSPENDED));

    // The manager owns its effects and lets them go at shutdown.
    post->Cleanup();
    EXPECT_TRUE(post->mEffects.empty());
}

TEST_F(PostFxCommand, FirstRunCreatesTheFiveEffectsSwitchedOff)
{
    pfx::CPostProcessing* post = Manager();
    EXPECT_EQ(RunLine(L"toggle-fx"), "usage: toggle-fx <mode, fade, light, hole, colorize> [options]\n");
    ASSERT_EQ(post->mEffects.size(), 5u);
    const std::map<std::string, pfx::CPostFX*> first = post->mEffects;
    for (const auto& [name, effect] : first)
        EXPECT_FALSE(effect->mEnabled) << name;
    EXPECT_NE(dynamic_cast<pfx::effect::CLight*>(first.at("light")), nullptr);
    EXPECT_NE(dynamic_cast<pfx::effect::CColorize*>(first.at("colorize")), nullptr);
    EXPECT_NE(dynamic_cast<pfx::effect::CNormalMapping*>(first.at("nm")), nullptr);
    auto* hole = dynamic_cast<pfx::effect::CHole*>(first.at("hole"));
    ASSERT_NE(hole, nullptr);
    EXPECT_FLOAT_EQ(hole->mDelay, 0.1f);
    EXPECT_FLOAT_EQ(Fader()->mDuration, 2.f);
    EXPECT_EQ(Fader()->mColor, sf::Color(0, 0, 0, 255));
    EXPECT_EQ(static_cast<pfx::effect::CColorize*>(first.at("colorize"))->mColor, sf::Color(200, 40, 40, 255));
    EXPECT_EQ(post->GetType(), pfx::PFX_TYPE::NONE);

    // Later runs create nothing new.
    RunLine(L"toggle-fx colorize");
    EXPECT_EQ(post->mEffects, first);
}

TEST_F(PostFxCommand, WordsAndTheirMessages)
{
    pfx::CPostProcessing* post = Manager();
    struct SCase
    {
        const wchar_t* line;
        const char* output;
        const char* switchedOn; // the effect switched on afterwards, or null for none
    };
    const SCase cases[] = {
        {L"toggle-fx colorize", "usage: toggle-fx <mode, fade, light, hole, colorize> [options]\n", nullptr},
        {L"toggle-fx sparkle on", "usage: toggle-fx <mode, fade, light, hole, colorize> [options]\n", nullptr},
        {L"toggle-fx mode fast", "usage: toggle-fx mode <type: rtt, shd or non>\n", nullptr},
        {L"toggle-fx fade sideways", "usage: toggle-fx fade <in, out>\n", nullptr},
        {L"toggle-fx light On", "usage: toggle-fx light <on, off>\n", nullptr},
        {L"toggle-fx hole maybe", "usage: toggle-fx hole <on, off>\n", nullptr},
        {L"toggle-fx colorize yes", "usage: toggle-fx colorize <on, off>\n", nullptr},
        {L"toggle-fx experiment 1", "usage: toggle-fx experiment <on, off>\n", nullptr},
        {L"toggle-fx light on", "", "light"},
        {L"toggle-fx hole on extra words", "", "hole"},
        {L"toggle-fx colorize on", "", "colorize"},
        {L"toggle-fx experiment on", "", "nm"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(RunLine(c.line), c.output) << c.line;
        for (const auto& [name, effect] : post->mEffects)
            EXPECT_EQ(effect->mEnabled, c.switchedOn && name == c.switchedOn) << c.line << " " << name;
        for (const auto& [name, effect] : post->mEffects)
            effect->mEnabled = false;
    }
    EXPECT_EQ(post->GetType(), pfx::PFX_TYPE::NONE);

    // Switched on before any mode: nothing is drawn until one is chosen; "non" keeps the switches.
    RunLine(L"toggle-fx light on");
    // (The first preparation also opens the data archive, which may say so.)
    const std::string software = RunLine(L"toggle-fx mode rtt");
    EXPECT_EQ(software.substr(software.rfind('\n', software.size() - 2) + 1), "Uruchamiam Software Effects!\n");
    EXPECT_EQ(post->GetType(), pfx::PFX_TYPE::SOFTWARE);
    EXPECT_EQ(RunLine(L"toggle-fx mode non"), "Wylaczone wszystkie efekty.\n");
    EXPECT_EQ(post->GetType(), pfx::PFX_TYPE::NONE);
    EXPECT_TRUE(post->mEffects["light"]->mEnabled);
    RunLine(L"toggle-fx light off");
    EXPECT_FALSE(post->mEffects["light"]->mEnabled);

    // No shaders on this system: software instead.
    post->mShadersAvailable = [] { return false; };
    EXPECT_EQ(RunLine(L"toggle-fx mode shd"), "Shadery nie dostepne, uruchamiam Software Effects!\n");
    EXPECT_EQ(post->GetType(), pfx::PFX_TYPE::SOFTWARE);
}

TEST_F(PostFxCommand, FadeWordsStartFadesWithoutRestartingThem)
{
    pfx::CPostProcessing* post = Manager();
    RunLine(L"toggle-fx");
    RunLine(L"toggle-fx mode rtt");
    EXPECT_EQ(RunLine(L"toggle-fx fade in"), "");
    // Asking for a fade switches the fader on, so that it shows.
    EXPECT_TRUE(Fader()->mEnabled);
    EXPECT_EQ(Fader()->mMode, CFader::MODE_FADE_IN);
    EXPECT_EQ(Fader()->mColor.a, 255);
    for (int i = 0; i < 20; ++i)
        post->FrameStarted(TestSupport::STEP);
    post->ApplyEffects();
    EXPECT_FLOAT_EQ(Fader()->mElapsed, 0.5f);
    const sf::Uint8 alpha = Fader()->mColor.a;
    EXPECT_LT(alpha, 255);

    // The same fade again does not restart it.
    RunLine(L"toggle-fx fade in");
    EXPECT_FLOAT_EQ(Fader()->mElapsed, 0.5f);
    EXPECT_EQ(Fader()->mColor.a, alpha);

    // A fade out during a fade in starts over from clear.
    RunLine(L"toggle-fx fade out");
    EXPECT_EQ(Fader()->mMode, CFader::MODE_FADE_OUT);
    EXPECT_FLOAT_EQ(Fader()->mElapsed, 0.f);
    EXPECT_EQ(Fader()->mColor.a, 0);
    for (int i = 0; i < 100; ++i)
        post->FrameStarted(TestSupport::STEP);
    post->ApplyEffects();
    EXPECT_EQ(Fader()->mMode, CFader::MODE_IDLE);
    EXPECT_EQ(Fader()->mColor.a, 255);

    // Choosing a type again prepares the fader afresh: clear and idle.
    RunLine(L"toggle-fx mode rtt");
    EXPECT_EQ(Fader()->mColor.a, 0);
    EXPECT_EQ(Fader()->mMode, CFader::MODE_IDLE);
}
