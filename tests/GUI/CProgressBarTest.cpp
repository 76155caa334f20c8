// Progress bars: the clip plane that cuts the fill for linear and radial bars, the fill's alpha, and hiding.

#include "GUI/CProgressBar.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"

using namespace GUI;

namespace {

// Which side of the plane a screen point lies on: drawn when not negative.
double Side(const SClipping& clip, float x, float y)
{
    return clip.plane[0] * x + clip.plane[1] * y + clip.plane[2] * 0.0 + clip.plane[3];
}

class CProgressBarTest : public GuiFixture
{
protected:
    CProgressBar* MakeBar()
    {
        CProgressBar* bar = mRoot->CreateProgressBar("bar");
        bar->SetPosition(0, 0, 200, 20, UNIT_PIXEL);
        bar->SetProgressImage("data/GUI/btn-up.png");
        bar->SetBorderImage("data/GUI/window-bg.png");
        return bar;
    }
};

} // namespace

TEST_F(CProgressBarTest, ClipPlaneFollowsValueAndAngles)
{
    struct Case
    {
        float startAngle, endAngle;
        Vector2<float> start, end;
        float value;
        double plane[4];
    };
    // Radians are taken with pi as 3.14: 150 degrees give 2.616667, not 2.617994.
    const double a150 = 150.0 * 3.14 / 180.0;
    const Case cases[] = {
        // Linear, left to right: the edge at x = 200 * value, the kept side to its left.
        {270, 270, {0, 0.5f}, {1, 0.5f}, 0.25f, {std::sin(270 * 3.14 / 180), -std::cos(270 * 3.14 / 180), 0, 0}},
        // Radial about the centre (100, 10), halfway from 60 to 240 degrees.
        {60, 240, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.5f, {std::sin(a150), -std::cos(a150), 0, 0}},
        {0, 360, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.f, {0, -1, 0, 0}},
        // Values beyond 1 are not clamped: the edge passes its end.
        {90, 90, {0, 0}, {1, 0}, 1.5f, {std::sin(90 * 3.14 / 180), -std::cos(90 * 3.14 / 180), 0, 0}},
    };
    for (const Case& c : cases) {
        CProgressBar* bar = MakeBar();
        bar->mStartAngle = c.startAngle;
        bar->mEndAngle = c.endAngle;
        bar->mStartPoint = c.start;
        bar->mEndPoint = c.end;
        bar->mValue = c.value;
        Step();
        const SClipping& clip = bar->GetFillSprite()->GetClipping();
        ASSERT_TRUE(clip.planeEnabled);
        EXPECT_NEAR(clip.plane[0], c.plane[0], 1e-5) << c.value;
        EXPECT_NEAR(clip.plane[1], c.plane[1], 1e-5) << c.value;
        EXPECT_EQ(clip.plane[2], 0.0);
        // The edge passes through c = start + value * (end - start), in pixels.
        const float cx = 200 * ((1 - c.value) * c.start.x + c.value * c.end.x);
        const float cy = 20 * ((1 - c.value) * c.start.y + c.value * c.end.y);
        EXPECT_NEAR(Side(clip, cx, cy), 0.0, 1e-3) << c.value;
        bar->Remove();
    }
}

TEST_F(CProgressBarTest, LinearBarKeepsTheFilledShare)
{
    CProgressBar* bar = MakeBar();
    bar->mStartAngle = bar->mEndAngle = 270;
    bar->mStartPoint = {0, 0.5f};
    bar->mEndPoint = {1, 0.5f};
    struct Case
    {
        float value;
        float edge; // x of the cut
    };
    for (const Case& c : {Case{0.25f, 50}, Case{0.f, 0}, Case{1.f, 200}, Case{0.5f, 100}}) {
        bar->mValue = c.value;
        Step();
        const SClipping& clip = bar->GetFillSprite()->GetClipping();
        // Drawn left of the edge, cut right of it; at 0 nothing inside the bar is kept, at 1 all of it.
        if (c.edge > 1) {
            EXPECT_GT(Side(clip, c.edge - 1, 10), 0) << c.value;
        }
        if (c.edge < 199) {
            EXPECT_LT(Side(clip, c.edge + 1, 10), 0) << c.value;
        }
        EXPECT_NEAR(Side(clip, c.edge, 10), 0, 0.01) << c.value;
    }
}

TEST_F(CProgressBarTest, FillAlphaSpritesAndHiding)
{
    CProgressBar* bar = MakeBar();
    bar->SetPadding(10, 2, 10, 2, UNIT_PIXEL);
    bar->mAlpha = 0.5f;
    bar->mValue = 0.5f;
    bar->mStartAngle = bar->mEndAngle = 270;
    bar->mEndPoint = {1, 0};
    Step();
    CHudSprite* fill = bar->GetFillSprite();
    CHudSprite* border = bar->GetBorderSprite();
    EXPECT_EQ(fill->GetSFSprite()->getColor().a, 127);
    EXPECT_EQ(fill->GetZIndex(), CRoot::ROOT_LAYER);
    EXPECT_EQ(border->GetZIndex(), CRoot::ROOT_LAYER - 1);
    EXPECT_TRUE(fill->GetVisible());
    EXPECT_TRUE(border->GetVisible());
    // The border covers the bar, the fill only its padded inside.
    const sf::FloatRect f = fill->GetSFSprite()->getGlobalBounds();
    const sf::FloatRect b = border->GetSFSprite()->getGlobalBounds();
    EXPECT_NEAR(b.left, 0, 0.01);
    EXPECT_NEAR(b.width, 200, 0.01);
    EXPECT_NEAR(f.left, 10, 0.01);
    EXPECT_NEAR(f.width, 180, 0.01);
    EXPECT_NEAR(f.height, 16, 0.01);

    // Hidden, both sprites hide and the cut stays where it was.
    const double d = fill->GetClipping().plane[3];
    bar->mValue = 0.9f;
    bar->SetVisible(false);
    Step();
    EXPECT_FALSE(fill->GetVisible());
    EXPECT_FALSE(border->GetVisible());
    EXPECT_EQ(fill->GetClipping().plane[3], d);
}
