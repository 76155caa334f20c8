// Progress bars: the clip plane that cuts the fill for linear and radial bars, the fill's alpha, and hiding; and the
// HUD's radial bars as a player reads them: over the game's own bar pictures, the share of each picture that the
// cut leaves drawn is the share of hit points, mana or the level's experience left, from none at 0 to all at 1.

#include "GUI/CHud.h"
#include "GUI/CProgressBar.h"
#include "GUI/IGameScreenWorld.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>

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

SHudPlayerState gPlayer;

class COnePlayerWorld final : public CNullGameScreenWorld
{
public:
    bool ReadPlayer(unsigned n, SHudPlayerState& s) override
    {
        if (n != 0)
            return false;
        s = gPlayer;
        return true;
    }
};

// The share of the picture's opacity on the drawn side of the bar's cut, the picture laid where the fill sprite
// stands on the screen.
double DrawnShare(const CProgressBar* bar, const sf::Image& picture)
{
    const SClipping& clip = bar->GetFillSprite()->GetClipping();
    const sf::FloatRect at = bar->GetFillSprite()->GetSFSprite()->getGlobalBounds();
    const sf::Vector2u size = picture.getSize();
    double drawn = 0.0, whole = 0.0;
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x) {
            const double alpha = picture.getPixel(x, y).a;
            const double sx = at.left + (x + 0.5) * at.width / size.x;
            const double sy = at.top + (y + 0.5) * at.height / size.y;
            whole += alpha;
            if (!clip.planeEnabled || clip.plane[0] * sx + clip.plane[1] * sy + clip.plane[3] >= 0.0)
                drawn += alpha;
        }
    return whole > 0.0 ? drawn / whole : 0.0;
}

class HudRingTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        gPlayer = SHudPlayerState();
        gPlayer.mIdleTime = 5.f;
        // The pictures player 0's template names.
        const char* const images[] = {"p0-circle1", "p0-bg",       "p0-avatar0", "p0-avatar1", "p0-avatar2",
                                      "p0-avatar3", "p0-avatar4",  "p0-circle2", "p0-circle3", "hp",
                                      "mana",       "mana-flared", "xp",         "fg",         "fg-flared",
                                      "seq-q",      "seq-w",       "seq-e",      "seq-r"};
        for (unsigned i = 0; i < SHudPlayerState::IMAGE_COUNT; ++i)
            gPlayer.mImages[i] = std::string("data/GUI/hud/") + images[i] + ".png";
        IGameScreenWorld::Install(&mWorld);
    }
    void TearDown() override
    {
        IGameScreenWorld::Install(nullptr);
        GuiFixture::TearDown();
    }

    COnePlayerWorld mWorld;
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

TEST_F(HudRingTest, EachRadialBarDrawsTheShareOfItsArcThatIsLeft)
{
    CHud hud;
    hud.Init(0);
    hud.Show();
    ASSERT_NE(hud.mHpBar, nullptr);
    sf::Image hp, mana, xp;
    ASSERT_TRUE(hp.loadFromFile("data/GUI/hud/hp.png"));
    ASSERT_TRUE(mana.loadFromFile("data/GUI/hud/mana.png"));
    ASSERT_TRUE(xp.loadFromFile("data/GUI/hud/xp.png"));
    // Full, three quarters, half, a quarter, near death (a twentieth) and none.
    for (const float share : {1.f, 0.75f, 0.5f, 0.25f, 0.05f, 0.f}) {
        SCOPED_TRACE(share);
        gPlayer.mHP = 130.f * share;
        gPlayer.mMaxHP = 130.f;
        gPlayer.mMana = 100.f * share;
        gPlayer.mMaxMana = 100.f;
        gPlayer.mXPPreviouslyRequired = 100.f;
        gPlayer.mXPRequired = 300.f;
        gPlayer.mXP = 100.f + 200.f * share;
        hud.Update(0.f);
        Step();
        // Within a hundredth: the soft ends of the arcs, the pixels the cut passes through.
        EXPECT_NEAR(DrawnShare(hud.mHpBar, hp), share, 0.01);
        EXPECT_NEAR(DrawnShare(hud.mManaBar, mana), share, 0.01);
        EXPECT_NEAR(DrawnShare(hud.mXpBar, xp), share, 0.01);
    }
    // The mana flash lights the whole arc of the mana bar, whatever is left.
    EXPECT_NEAR(DrawnShare(hud.mManaFlaredBar, mana), 1.0, 0.01);
}
