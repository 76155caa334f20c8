#include "WorldFixture.h"

#include "CGame.h"
#include "Console/CConsole.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/CLogic.h"
#include "Logic/CWorld.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/WorldStep.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <cstdio>

void WorldFixture::SPhysicalsStep::FrameStarted(float dt)
{
    World::StepPhysicals(dt);
}

void WorldFixture::SAIStep::FrameStarted(float dt)
{
    // The schemes of the world there is now: a test may have made a new one.
    CAISchemeManager::GetSingleton()->FrameStarted(dt);
}

void WorldFixture::SPrinted::Print(const std::wstring& text)
{
    mTexts.push_back(text);
    fprintf(stderr, "%s\n", StringUtils::ConvertToString(text).c_str());
}

void WorldFixture::SetUp()
{
    TestSupport::Cleaner();
    mGameConsole = IConsoleOutput::Install(&mPrinted);
    CHeadlessLoop::msInstalled = &mLoop;
    CWorld& world = CWorld::Get();
    mPhysicals = &world.Physicals();
    mMaps = Map::CMapManager::GetSingleton();
    // The world's listeners at the places the game gives them.
    mLoop.AddFrameListener(&world.Conditions(), EStepPriority::Story);
    mLoop.AddFrameListener(&world.Bosses(), EStepPriority::Story);
    mLoop.AddFrameListener(&mPhysicalsStep, EStepPriority::Logic);
    mLoop.AddFrameListener(mPhysicals, EStepPriority::Physicals);
    mLoop.AddFrameListener(mMaps, EStepPriority::Map);
    mLoop.AddFrameListener(&mAIStep, EStepPriority::AI);
}

void WorldFixture::TearDown()
{
    EXPECT_EQ(CGame::msSingleton, nullptr) << "the world test made the game object";
    EXPECT_EQ(CLogic::msSingleton, nullptr) << "the world test made the game's logic controller";
    EXPECT_EQ(CConsole::msSingleton, nullptr) << "the world test made the console";
    mPhysicals->Clear(true);
    // Each test gets a world of its own. The singletons that registered with the loop live on to the end of the
    // process; nothing steps them again.
    CWorld::Destroy();
    mPhysicals = nullptr;
    CHeadlessLoop::msInstalled = nullptr;
    IConsoleOutput::Install(mGameConsole);
}

bool WorldFixture::LoadMap(const std::string& path)
{
    return mMaps->SetMap(path, true, "");
}

void WorldFixture::Step(int steps)
{
    for (int i = 0; i < steps; ++i)
        mLoop.Step(STEP);
}

bool WorldFixture::Alive(const CPhysical* physical) const
{
    for (const CPhysical* p : mPhysicals->GetPhysicals())
        if (p == physical)
            return true;
    return false;
}

std::string WorldFixture::Printed() const
{
    std::string all;
    for (const std::wstring& text : mPrinted.mTexts)
        all += StringUtils::ConvertToString(text);
    std::erase(all, '\n');
    return all;
}
