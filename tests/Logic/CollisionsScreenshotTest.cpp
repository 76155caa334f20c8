// Bullets and a door in a real window under Xvfb: a script puts a row of goblins on a small map, three fire bolts
// fly at them, the one in front of the closed door stops there, and once the door is opened the next bolt passes
// and hits. The frames go to the test's temporary directory ("brannoc-collisions-*.png").

#include "FrameCapture.h"
#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/MapObjects/CDoor.h"
#include "Map/CMapManager.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "TestSupport.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace {

constexpr unsigned WIDTH = 800;
constexpr unsigned HEIGHT = 600;
const char* const MAP = "tests/fixtures/maps/shooting-range.xml";
const char* const SCRIPT = "spawn-physical-rot data/physicals/monsters/goblin.xml g1 10.5 3.5 90\n"
                           "spawn-physical-rot data/physicals/monsters/goblin.xml g2 10.5 5 90\n"
                           "spawn-physical-rot data/physicals/monsters/goblin.xml g3 10.5 6.5 90\n";
const float ROWS[] = {3.5f, 5.f, 6.5f};

// A bolt's hit: enough damage to kill a goblin.
class CKillingBolt : public CEffectHandle
{
public:
    void Apply(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
               Memory::RefCntPtr<CExecutionContext>) override
    {
        if (CActor* actor = dynamic_cast<CActor*>(target))
            actor->DoDamage(10000.f, DamageTypes::dtPhysical, source);
        ++mHits;
    }
    int mHits = 0;
};

// Camera on (8, 5) at zoom 2: tile (x, y) shows at ((64x - 312) × 2, (64y - 170) × 2).
int ScreenX(float x)
{
    return static_cast<int>((64.f * x - 312.f) * 2.f);
}
int ScreenY(float y)
{
    return static_cast<int>((64.f * y - 170.f) * 2.f);
}

sf::Image Capture(sf::RenderWindow* window, const char* name)
{
    return TestSupport::DrawAndCapture(window, std::string("collisions-") + name);
}

// Fiery pixels (a bolt) within the box around a point.
int FirePixels(const sf::Image& image, int cx, int cy, int box)
{
    int count = 0;
    for (int y = cy - box; y < cy + box; ++y)
        for (int x = cx - box; x < cx + box; ++x)
            if (x >= 0 && y >= 0 && x < int(WIDTH) && y < int(HEIGHT)) {
                const sf::Color c = image.getPixel(x, y);
                count += c.r > 200 && c.g > 60 && c.b < 120 && c.r > c.b + 100;
            }
    return count;
}

void Step(int steps)
{
    for (int i = 0; i < steps; ++i) {
        // Re-files the scene and shows the tiles and cells under the view.
        Map::CMapManager::GetSingleton()->FrameStarted(CGame::STEP);
        CLogic::GetSingleton()->UpdatePhysicals(CGame::STEP);
        CAnimationManager::GetSingleton()->FrameStarted(CGame::STEP);
        CPhysicalManager::GetSingleton()->FrameStarted(CGame::STEP);
    }
}

CBullet* Fire(float y, CEffectHandle* hit)
{
    CBullet* bolt = CPhysicalManager::GetSingleton()->CreateBullet(L"");
    bolt->SetBoundingCircle(0.15f);
    bolt->SetImage("data/physicals/bullets/fire-bolt.png");
    bolt->SetRotation(270);
    bolt->SetPosition({5.5f, y}, true);
    bolt->SetVelocity({6.f, 0.f});
    bolt->Arm({.hitMask = CBullet::DEFAULT_HIT_MASK, .hitEffect = hit});
    return bolt;
}

} // namespace

TEST(CollisionsScreenshot, BoltsHitARowOfGoblinsAndPassTheDoorOnlyOnceItIsOpen)
{
    CGame* game = TestSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetScreenSize(WIDTH, HEIGHT);
    auto* window = new sf::RenderWindow(sf::VideoMode(WIDTH, HEIGHT), "collisions", sf::Style::None);
    game->SetRenderWindow(window);
    CConsole::GetSingleton();
    CAnimationManager::GetSingleton();
    RegisterLogicCommands();
    CLogic::GetSingleton()->SetState(L"playing");
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(maps->SetMap(MAP, true, ""));
    CCamera* camera = CCamera::GetSingleton();
    camera->SetZoomExpression("resX / 400");
    camera->UpdateSettings();
    CCommands::GetSingleton()->ParseCommand(L"set-camera-position 8 5");
    camera->FrameStarted(CGame::STEP);

    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/range.console", SCRIPT);
    CCommands::GetSingleton()->ParseCommand(L"exec " + std::wstring(dir.begin(), dir.end()) + L"/range.console");
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    auto goblin = [&](const wchar_t* id) { return dynamic_cast<CEnemy*>(physicals->GetPhysicalById(id)); };
    ASSERT_NE(goblin(L"g1"), nullptr);
    ASSERT_NE(goblin(L"g3"), nullptr);
    // Targets that stand still: the goblins only turn.
    for (const wchar_t* id : {L"g1", L"g2", L"g3"})
        goblin(id)->GetAI()->SetScheme(CAISchemeManager::GetSingleton()->GetScheme(L"turning-only"), 0.f);

    CDoor* door = physicals->Create<CDoor>(L"gate");
    door->SetBoundingRect({1.f, 1.f});
    door->SetImage("data/physicals/doors/door-closed.png");
    door->SetPosition({8.5f, 6.5f}, true);

    CKillingBolt hit;
    for (float row : ROWS)
        Fire(row, &hit);
    Step(6);
    const sf::Image flying = Capture(window, "flying");
    for (float row : ROWS)
        EXPECT_GT(FirePixels(flying, ScreenX(6.5f), ScreenY(row), 40), 20) << "a bolt flies on row " << row;

    Step(30);
    Capture(window, "closed-door");
    EXPECT_TRUE(goblin(L"g1") == nullptr || goblin(L"g1")->IsDead());
    EXPECT_TRUE(goblin(L"g2") == nullptr || goblin(L"g2")->IsDead());
    ASSERT_NE(goblin(L"g3"), nullptr);
    EXPECT_FALSE(goblin(L"g3")->IsDead()) << "the closed door stopped the third bolt";
    // Two goblins and the door were hit.
    EXPECT_EQ(hit.mHits, 3);

    door->SetOpened(true);
    door->SetImage("data/physicals/doors/door-open.png");
    Capture(window, "door-opened");
    Fire(6.5f, &hit);
    Step(12);
    const sf::Image passing = Capture(window, "passing");
    EXPECT_GT(FirePixels(passing, ScreenX(7.3f), ScreenY(6.5f), 40), 20) << "the bolt flies at the open door";
    Step(24);
    Capture(window, "open-door");
    EXPECT_EQ(hit.mHits, 4);
    EXPECT_TRUE(goblin(L"g3") == nullptr || goblin(L"g3")->IsDead());
}
