#include "GUI/CMouseCaster.h"

#include "CGameOptions.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "Utils/CSingletonCleaner.h"

#include <cmath>

namespace {

// Without a game window the caster takes its saved position for the cursor, so the layout can be checked
// headless.
class MouseCasterTest : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CGameOptions* options = CGameOptions::GetSingleton();
        options->SetScreenSize(800, 600);
        mRoot = GUI::CRoot::GetSingleton();
    }

    // The caster as the control schemes build it.
    void Build(CMouseCaster& caster)
    {
        std::vector<std::wstring> keys{L"Q", L"W", L"E", L"R"};
        caster.Initialize(keys, 80.f);
        caster.SetKeyImage("data/GUI/btn-up.png", "data/GUI/btn-hover.png");
        caster.SetKeyFont("data/GUI/font-dialog.ttf", 16.f, GUI::UNIT_PIXEL);
        caster.SetKeyColor(sf::Color::White);
        caster.SetKeySize(sf::Vector2f(60.f, 60.f), GUI::UNIT_PIXEL);
    }

    void Layout() { mRoot->FrameStarted(TestSupport::STEP); }

    GUI::CRoot* mRoot = nullptr;
};

TEST_F(MouseCasterTest, InitializeBuildsTheKeyButtonsUnderTheRoot)
{
    CMouseCaster caster;
    Build(caster);
    ASSERT_EQ(caster.mButtons.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        auto* button = dynamic_cast<GUI::CButton*>(mRoot->FindObject("mc-" + std::to_string(i)));
        ASSERT_EQ(button, caster.mButtons[i]);
        EXPECT_EQ(button->GetParent(), mRoot);
        EXPECT_EQ(button->GetLayer(), 28u);
        EXPECT_FLOAT_EQ(button->GetPadding(GUI::UNIT_PERCENT).Left, 0.4f);
        EXPECT_NE(button->GetImageSprite(0), nullptr);
        EXPECT_NE(button->GetImageSprite(1), nullptr);
        EXPECT_EQ(button->GetImageSprite(2), nullptr);
    }
    EXPECT_EQ(caster.mButtons[1]->GetText(), L"W");
    EXPECT_FLOAT_EQ(caster.mRadius, 80.f);

    CMouseCaster empty;
    std::vector<std::wstring> none;
    empty.Initialize(none, 50.f);
    EXPECT_TRUE(empty.mButtons.empty());
    EXPECT_FLOAT_EQ(empty.mRadius, 0.f);
}

TEST_F(MouseCasterTest, ReplacingACasterLeavesNoButtonsBehind)
{
    for (int rebinding = 0; rebinding < 3; ++rebinding) {
        auto* caster = new CMouseCaster;
        Build(*caster);
        delete caster;
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mRoot->FindObject("mc-" + std::to_string(i)), nullptr);

    // Two schemes casting with the mouse give buttons of the same names: each caster removes its own.
    CMouseCaster kept;
    Build(kept);
    auto* replaced = new CMouseCaster;
    Build(*replaced);
    const GUI::CButton* gone = replaced->mButtons[0];
    delete replaced;
    EXPECT_FALSE(mRoot->HasDescendant(gone));
    for (GUI::CButton* button : kept.mButtons)
        EXPECT_TRUE(mRoot->HasDescendant(button));
}

TEST_F(MouseCasterTest, RingIsLaidOutAroundTheCursorAndKeptOnScreen)
{
    CMouseCaster caster;
    Build(caster);
    struct
    {
        sf::Vector2i cursor;
        float x, y; // where the ring's centre ends up
    } cases[] = {
        {{400, 300}, 400.f, 300.f},
        {{10, 10}, 110.f, 110.f},
        {{795, 590}, 690.f, 490.f},
    };
    for (const auto& c : cases) {
        caster.mSavedCursor = c.cursor;
        caster.UpdatePosition();
        Layout(); // the buttons get their size, and the margin half of it from now on
        caster.UpdatePosition();
        Layout();
        const float expected[4][2] = {
            {c.x - 30.f, c.y - 110.f}, {c.x + 50.f, c.y - 30.f}, {c.x - 30.f, c.y + 50.f}, {c.x - 110.f, c.y - 30.f}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(caster.mButtons[i]->GetGlobalPosition().x, expected[i][0], 0.01f) << c.cursor.x << " key " << i;
            EXPECT_NEAR(caster.mButtons[i]->GetGlobalPosition().y, expected[i][1], 0.01f) << c.cursor.x << " key " << i;
            EXPECT_FLOAT_EQ(caster.mButtons[i]->GetGlobalSize().x, 60.f);
        }
    }
}

TEST_F(MouseCasterTest, CastFocusStopAndHoveredKeys)
{
    CMouseCaster caster;
    Build(caster);
    // What the game flow answers: whether a game is being played.
    struct SPlayState : CMouseCaster::IPlayState
    {
        bool IsPlaying() const override { return mPlaying; }
        bool mPlaying = true;
    } state;
    const CMouseCaster::IPlayState* const world = CMouseCaster::IPlayState::Install(&state);

    caster.Focus();
    EXPECT_EQ(caster.GetState(), CMouseCaster::STATE_FOCUSED);
    caster.Update();
    EXPECT_FALSE(caster.mButtons[0]->GetVisible()) << "no ring unless casting";

    caster.Cast();
    caster.Update();
    EXPECT_EQ(caster.GetState(), CMouseCaster::STATE_CASTING);
    EXPECT_TRUE(caster.mButtons[3]->GetVisible());
    EXPECT_EQ(caster.GetCurrentKey(), -1);

    mRoot->SetFocusedObject(caster.mButtons[2]);
    caster.Update();
    EXPECT_EQ(caster.GetCurrentKey(), 2);
    EXPECT_EQ(caster.GetPreviousKey(), -1);
    caster.Update();
    EXPECT_EQ(caster.GetPreviousKey(), 2) << "the same button twice";
    mRoot->SetFocusedObject(caster.mButtons[1]);
    caster.Update();
    EXPECT_EQ(caster.GetCurrentKey(), 1);
    EXPECT_EQ(caster.GetPreviousKey(), 2);

    caster.Focus();
    EXPECT_EQ(caster.GetPreviousKey(), 1);
    caster.Update();
    EXPECT_EQ(caster.GetCurrentKey(), 1) << "a focused caster keeps the last key";
    EXPECT_FALSE(caster.mButtons[1]->GetVisible());

    caster.Stop();
    EXPECT_EQ(caster.GetState(), CMouseCaster::STATE_IDLE);
    EXPECT_EQ(caster.GetCurrentKey(), -1);

    // Leaving play stops a cast at the next step.
    caster.Cast();
    state.mPlaying = false;
    caster.Update();
    EXPECT_EQ(caster.GetState(), CMouseCaster::STATE_IDLE);
    EXPECT_FALSE(caster.mButtons[0]->GetVisible());
    CMouseCaster::IPlayState::Install(world);
}

TEST_F(MouseCasterTest, DestroyedButtonIsNoLongerTheFocusedObject)
{
    CMouseCaster* caster = new CMouseCaster;
    Build(*caster);
    mRoot->SetFocusedObject(caster->mButtons[0]);
    delete caster;
    EXPECT_EQ(mRoot->GetFocusedObject(), nullptr);
}

} // namespace

// A caster outlives the root when the key maps go after the interface: its buttons went with the root's tree, so
// it has nothing left to remove. A caster built under a new root removes its buttons from that root.
TEST_F(MouseCasterTest, ACasterOutlivingTheRootForgetsItsButtonsAndANewRootGetsNew)
{
    auto* outliving = new CMouseCaster;
    Build(*outliving);
    CSingletonCleaner::GetSingleton()->Unregister(mRoot);
    mRoot->Cleanup();
    // The caster hears of it at its next step.
    outliving->Update();
    EXPECT_TRUE(outliving->mButtons.empty());
    delete outliving;

    mRoot = GUI::CRoot::GetSingleton();
    auto* caster = new CMouseCaster;
    Build(*caster);
    ASSERT_EQ(caster->mButtons.size(), 4u);
    EXPECT_TRUE(mRoot->HasDescendant(caster->mButtons[0]));
    delete caster;
    EXPECT_EQ(mRoot->FindObject("mc-0"), nullptr);
}
