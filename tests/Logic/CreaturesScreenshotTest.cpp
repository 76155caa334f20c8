// The creatures of the game's data, spawned by a script with "spawn-physical-rot" near the camera, stepped as the
// world steps them and drawn into a real window under Xvfb: each kind shows, plays its idle animation, and faces
// its rotation counter-clockwise on screen. The game itself runs the same script as its start-up without errors.

#include "FrameCapture.h"
#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMapManager.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace {

constexpr unsigned WIDTH = 800;
constexpr unsigned HEIGHT = 600;
// Half the side of the square searched around each creature, in screen pixels.
constexpr int BOX = 70;

// Tiles (x, y) with the camera on (10, 8) at zoom 2 show at screen ((64x - 440) × 2, (64y - 362) × 2).
const char* const SCRIPT = "spawn-physical-rot data/physicals/monsters/wolf.xml wolf 7.5 7 0\n"
                           "spawn-physical-rot data/physicals/monsters/spider.xml spider 9 7 90\n"
                           "spawn-physical-rot data/physicals/monsters/slime.xml slime0 10.5 7 0\n"
                           "spawn-physical-rot data/physicals/monsters/goblin.xml goblin 12 7 270\n"
                           "spawn-physical-rot data/physicals/monsters/slime.xml slime90 7.5 9.3 90\n"
                           "spawn-physical-rot data/physicals/monsters/slime.xml slime180 9 9.3 180\n"
                           "spawn-physical-rot data/physicals/npc/hermit.xml hermit 10.5 9.3 45\n"
                           "spawn-physical-rot data/physicals/monsters/slime.xml slime270 12 9.3 270\n";

struct SPlaced
{
    const wchar_t* mId;
    int mX, mY;
};
const SPlaced PLACED[] = {{L"wolf", 80, 172},    {L"spider", 272, 172},  {L"slime0", 464, 172},
                          {L"goblin", 656, 172}, {L"slime90", 80, 466},  {L"slime180", 272, 466},
                          {L"hermit", 464, 466}, {L"slime270", 656, 466}};

bool Drawn(const sf::Color& c)
{
    return c.r + c.g + c.b > 60;
}

// The number of drawn pixels around a point and their mean offset from it.
struct SMass
{
    int mCount = 0;
    float mX = 0.f, mY = 0.f;
};

SMass MassAround(const sf::Image& image, int cx, int cy)
{
    SMass mass;
    for (int y = cy - BOX; y < cy + BOX; ++y)
        for (int x = cx - BOX; x < cx + BOX; ++x)
            if (x >= 0 && y >= 0 && x < int(WIDTH) && y < int(HEIGHT) && Drawn(image.getPixel(x, y))) {
                ++mass.mCount;
                mass.mX += float(x - cx);
                mass.mY += float(y - cy);
            }
    if (mass.mCount) {
        mass.mX /= float(mass.mCount);
        mass.mY /= float(mass.mCount);
    }
    return mass;
}

sf::Image Capture(sf::RenderWindow* window)
{
    return TestSupport::DrawAndCapture(window);
}

// One step of the world: the physicals, their animations and the manager's deletions.
void Step(int steps)
{
    for (int i = 0; i < steps; ++i) {
        CLogic::GetSingleton()->UpdatePhysicals(CGame::STEP);
        CAnimationManager::GetSingleton()->FrameStarted(CGame::STEP);
        CPhysicalManager::GetSingleton()->FrameStarted(CGame::STEP);
    }
}

} // namespace

TEST(CreaturesScreenshot, SpawnedCreaturesShowAnimatedAndFaceTheirRotation)
{
    CGame* game = TestSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetScreenSize(WIDTH, HEIGHT);
    auto* window = new sf::RenderWindow(sf::VideoMode(WIDTH, HEIGHT), "creatures", sf::Style::None);
    game->SetRenderWindow(window);
    CConsole::GetSingleton();
    CAnimationManager::GetSingleton();
    RegisterLogicCommands();
    CCamera* camera = CCamera::GetSingleton();
    Map::CMapManager::GetSingleton()->GetScene()->GetQuadTreeNodes().emplace_back(Rect<float>(0, 0, 100, 100));
    camera->SetZoomExpression("resX / 400");
    camera->UpdateSettings();
    CCommands::GetSingleton()->ParseCommand(L"set-camera-position 10 8");
    camera->FrameStarted(CGame::STEP);

    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/creatures.console", SCRIPT);
    CCommands::GetSingleton()->ParseCommand(L"exec " + std::wstring(dir.begin(), dir.end()) + L"/creatures.console");

    Step(4);
    for (const SPlaced& placed : PLACED) {
        auto* actor = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(placed.mId));
        ASSERT_NE(actor, nullptr) << std::wstring(placed.mId).size();
        ASSERT_NE(actor->GetDisplayable(), nullptr);
        // Idle: the animation of class 0, playing.
        EXPECT_NE(actor->GetAnimationName().find("/idle"), std::string::npos) << actor->GetAnimationName();
    }
    const sf::Image first = Capture(window);
    first.saveToFile(::testing::TempDir() + "brannoc-creatures.png");
    Step(9);
    const sf::Image later = Capture(window);

    for (const SPlaced& placed : PLACED) {
        const std::string id(placed.mId, placed.mId + wcslen(placed.mId));
        const SMass mass = MassAround(first, placed.mX, placed.mY);
        EXPECT_GT(mass.mCount, 600) << id << " is drawn";
        int changed = 0;
        for (int y = placed.mY - BOX; y < placed.mY + BOX; ++y)
            for (int x = placed.mX - BOX; x < placed.mX + BOX; ++x)
                changed += first.getPixel(x, y) != later.getPixel(x, y);
        EXPECT_GT(changed, 30) << id << " is animated";
    }
    // A slime's heavy body lies behind its head: at rotation 0 below its centre, and turned counter-clockwise
    // with the rotation (90 to the right, 180 above, 270 to the left).
    const struct
    {
        int mIndex;
        float mX, mY;
    } facings[] = {{2, 0.f, 1.f}, {4, 1.f, 0.f}, {5, 0.f, -1.f}, {7, -1.f, 0.f}};
    for (const auto& facing : facings) {
        const SPlaced& placed = PLACED[facing.mIndex];
        const SMass mass = MassAround(first, placed.mX, placed.mY);
        const float along = mass.mX * facing.mX + mass.mY * facing.mY;
        const float across = mass.mX * facing.mY - mass.mY * facing.mX;
        EXPECT_GT(along, 3.f) << facing.mIndex;
        EXPECT_LT(std::abs(across), along) << facing.mIndex;
    }
}

TEST(CreaturesScreenshot, GameRunsTheSpawningStartUpScript)
{
    TestSupport::GameDir dir;
    TestSupport::WriteFile(dir.mPath + "/data/console/startup.console",
                           std::string(SCRIPT) + "kill-actor wolf\nkill-all monster\nquit\n");
    const TestSupport::RunResult run = TestSupport::RunBrannoc({}, "", dir.mPath);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* fault :
         {"Couldn't find template", "ERROR: Resource", "usage:", "unable to find", "actor wolf not found"})
        EXPECT_EQ(run.output.find(fault), std::string::npos) << fault << "\n" << run.output;
}
