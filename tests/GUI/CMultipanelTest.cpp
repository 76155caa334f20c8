// Multipanels: the named panels, switching by a press in the strip, the switchers' pictures and hiding.

#include "GUI/CMultipanel.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"

using namespace GUI;

namespace {

class CMultipanelTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mPanel = mRoot->CreateMultipanel("panel", 3);
        mPanel->SetPosition(100, 50, 300, 400, UNIT_PIXEL);
        for (unsigned i = 0; i < 3; ++i)
            mPanel->SetSwitcherImage(i, "data/GUI/btn-up.png");
        Step();
    }

    void ExpectShown(unsigned active)
    {
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(mPanel->GetWindow(i)->GetVisible(), i == active) << i;
            EXPECT_EQ(mPanel->GetSwitcherImage(i)->GetVisible(), i == active) << i;
        }
    }

    CMultipanel* mPanel = nullptr;
};

} // namespace

TEST_F(CMultipanelTest, PanelsAreNamedAndTheFirstShows)
{
    for (unsigned i = 0; i < 3; ++i) {
        ASSERT_NE(mPanel->GetWindow(i), nullptr);
        EXPECT_EQ(mPanel->GetWindow(i)->GetName(), "panel_" + std::to_string(i));
        EXPECT_EQ(mRoot->FindObject("panel_" + std::to_string(i)), mPanel->GetWindow(i));
    }
    EXPECT_EQ(mPanel->GetWindow(3), nullptr);
    EXPECT_EQ(mPanel->GetSwitcherImage(3), nullptr);
    mPanel->SetSwitcherImage(3, "data/GUI/btn-up.png");
    EXPECT_EQ(mPanel->GetActiveWindow(), mPanel->GetWindow(0));
    ExpectShown(0);
    // Below the strip of 10 %, full width, the rest of the height.
    const CWindow* page = mPanel->GetWindow(0);
    EXPECT_FLOAT_EQ(page->GetGlobalPosition().x, 100);
    EXPECT_FLOAT_EQ(page->GetGlobalPosition().y, 90);
    EXPECT_FLOAT_EQ(page->GetGlobalSize().x, 300);
    EXPECT_FLOAT_EQ(page->GetGlobalSize().y, 360);
    // The active switcher covers the strip.
    const sf::FloatRect strip = mPanel->GetSwitcherImage(0)->GetSFSprite()->getGlobalBounds();
    EXPECT_NEAR(strip.left, 100, 1e-3);
    EXPECT_NEAR(strip.top, 50, 1e-3);
    EXPECT_NEAR(strip.width, 300, 1e-3);
    EXPECT_NEAR(strip.height, 40, 1e-3);
    EXPECT_EQ(mPanel->GetSwitcherImage(0)->GetZIndex(), CMultipanel::SWITCHER_LAYER);
}

TEST_F(CMultipanelTest, APressInTheStripSwitches)
{
    struct Case
    {
        float x, y;
        unsigned active;
    };
    const Case cases[] = {
        {250, 60, 1},                    // 150 px from the left: w = 1.5
        {120, 60, 0},                    //
        {399, 89, 2},                    // the strip's bottom-right corner
        {399.99f, 60, 2}, {350, 200, 2}, // below the strip: no switch
    };
    for (const Case& c : cases) {
        mPanel->OnMouseEvent(c.x, c.y, MOUSE_PRESS_LEFT);
        Step();
        EXPECT_EQ(mPanel->GetActiveWindowIndex(), c.active) << c.x << "," << c.y;
        ExpectShown(c.active);
    }
    // Only a left press switches.
    mPanel->OnMouseEvent(120, 60, MOUSE_PRESS_RIGHT);
    EXPECT_EQ(mPanel->GetActiveWindowIndex(), 2u);

    // A press on the strip's very right edge selects one past the last panel: no panel and no switcher shows
    // until another press selects one.
    mPanel->OnMouseEvent(400, 60, MOUSE_PRESS_LEFT);
    Step();
    EXPECT_EQ(mPanel->GetActiveWindowIndex(), 3u);
    EXPECT_EQ(mPanel->GetActiveWindow(), nullptr);
    ExpectShown(3);
    mPanel->OnMouseEvent(120, 60, MOUSE_PRESS_LEFT);
    Step();
    ExpectShown(0);
}

TEST_F(CMultipanelTest, HidingHidesEveryPanelAndShowingOnlyTheActive)
{
    CWindow* inside = mPanel->GetWindow(1)->CreateWindow("inside");
    mPanel->OnMouseEvent(250, 60, MOUSE_PRESS_LEFT);
    Step();
    EXPECT_TRUE(inside->GetVisible());
    mPanel->SetVisible(false, false);
    Step();
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_FALSE(mPanel->GetWindow(i)->GetVisible());
        EXPECT_FALSE(mPanel->GetSwitcherImage(i)->GetVisible());
    }
    EXPECT_FALSE(inside->GetVisible());
    mPanel->SetVisible(true, false);
    Step();
    ExpectShown(1);
    EXPECT_TRUE(inside->GetVisible());
}

// A multipanel of no panels is a programming error: it stops the program in a Release build as well.
TEST_F(CMultipanelTest, NoPanelsStopTheProgramInEveryBuild)
{
    EXPECT_DEATH(mRoot->CreateMultipanel("empty", 0), "check failed: panelCount > 0");
}
