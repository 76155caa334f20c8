// The remaining widget kinds drawn on a real window under Xvfb at 800 x 600: linear progress bars at several
// fills, radial bars turned to a quarter and a half, a scroll panel scrolled to its end by the wheel, an image box
// turned by a positive angle and an animated image. The shot is read back and the cut edges and places are found
// where the widgets put them. The shot is kept in the test temporary directory ("brannoc-widgets-800.png").

#include "FrameCapture.h"
#include "GUI/CAnimatedImage.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GuiFixture.h"
#include "ShotSearch.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <functional>

using namespace GUI;

namespace {

constexpr const char* FILL = "data/GUI/btn-up.png";

using namespace ShotSearch;

class WidgetKindsScreenshotTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mLoop->mWindow = new sf::RenderWindow(sf::VideoMode(800, 600), "widgets", sf::Style::None);
        mRoot->ShowCursor(false);
    }

    sf::Image Shot() { return TestSupport::DrawAndCapture(nullptr, "widgets-800"); }

    CProgressBar* Bar(float x, float y, float w, float h, float value)
    {
        CProgressBar* bar = mRoot->CreateProgressBar("bar" + std::to_string(mRoot->GetChildren().size()));
        bar->SetPosition(x, y, w, h, UNIT_PIXEL);
        bar->SetProgressImage(FILL);
        bar->mValue = value;
        return bar;
    }
};

} // namespace

TEST_F(WidgetKindsScreenshotTest, CutEdgesAndPlaces)
{
    // Linear bars filling from the left, 200 x 20 from x = 20.
    const float fills[] = {0.f, 0.25f, 0.5f, 1.f};
    for (int i = 0; i < 4; ++i) {
        CProgressBar* bar = Bar(20, 40.f + 30.f * i, 200, 20, fills[i]);
        bar->mStartAngle = bar->mEndAngle = 270;
        bar->mStartPoint = {0, 0.5f};
        bar->mEndPoint = {1, 0.5f};
    }
    // Radial bars turning about their centres from 0 to 360 degrees: a quarter keeps the right half, a half the
    // lower half.
    for (int i = 0; i < 2; ++i) {
        CProgressBar* bar = Bar(300.f + 120.f * i, 40, 100, 100, i == 0 ? 0.25f : 0.5f);
        bar->mStartAngle = 0;
        bar->mEndAngle = 360;
        bar->mStartPoint = bar->mEndPoint = {0.5f, 0.5f};
    }
    // A long thin picture turned by 30 degrees in one step: counter-clockwise on screen.
    CImageBox* turned = mRoot->CreateImageBox("turned");
    turned->SetPosition(560, 90, 160, 20, UNIT_PIXEL);
    turned->AddImageToSequence(FILL);
    turned->mRotationSpeed = 30.f / TestSupport::STEP;

    // A panel of 200 x 150 whose content is 600 high: a plain picture on top, the check mark at the bottom.
    CScrollPanel* panel = mRoot->CreateScrollPanel("panel");
    panel->SetPosition(300, 300, 200, 150, UNIT_PIXEL);
    CScrollBar* bar = mRoot->CreateScrollBar("panel-bar");
    bar->SetPosition(510, 300, 20, 150, UNIT_PIXEL);
    bar->mOrientation = 1;
    panel->mVerticalBar = bar;
    CImageBox* top = panel->CreateImageBox("top");
    top->SetPosition(0, 0, 200, 150, UNIT_PIXEL);
    top->AddImageToSequence(FILL);
    CImageBox* bottom = panel->CreateImageBox("bottom");
    bottom->SetPosition(25, 450, 150, 150, UNIT_PIXEL);
    bottom->AddImageToSequence("data/GUI/checkbox-on.png");

    // An animated image of one 64 x 64 frame in a 64 x 64 widget.
    CCamera::GetSingleton()->SetZoom(1.f);
    SAnimation animation;
    animation.name = "widget-test";
    STimedAnimationFrame frame;
    frame.endTime = 1.f;
    frame.frame.imageName = FILL;
    frame.frame.rect = Rect<int>(0, 0, 64, 64);
    animation.frames.push_back(frame);
    CAnimatedImage* animated = mRoot->CreateAnimatedImage("animated");
    animated->SetPosition(100, 300, 64, 64, UNIT_PIXEL);
    animated->SetAnimation(&animation);

    Step();
    turned->mRotationSpeed = 0.f;
    Step();
    // The wheel over the panel's content scrolls it to its end.
    Send(400, 350, MOUSE_MOVE);
    ASSERT_EQ(mRoot->GetFocusedObject(), top);
    Platform::MouseWheelEvent wheel;
    wheel.Delta = -20;
    mRoot->MouseWheelMoved(wheel);
    EXPECT_FLOAT_EQ(bar->mValue, 1.f);
    Step();
    Step();
    const sf::Image shot = Shot();

    const float expectedRight[] = {20, 70, 120, 220};
    for (int i = 0; i < 4; ++i) {
        const int y = 40 + 30 * i;
        const SBox lit = Find(shot, 0, y + 2, 260, y + 18, Lit);
        if (fills[i] == 0.f) {
            EXPECT_EQ(lit.pixels, 0) << "empty bar";
            continue;
        }
        EXPECT_NEAR(lit.left, 20, 2) << fills[i];
        EXPECT_NEAR(lit.right + 1, expectedRight[i], 2) << fills[i];
    }
    // Quarter: right half of 300..400; half: lower half of 40..140 (pi as 3.14 leaves the edge a hair off).
    const SBox quarter = Find(shot, 290, 30, 410, 150, Lit);
    EXPECT_NEAR(quarter.left, 350, 2);
    EXPECT_NEAR(quarter.right + 1, 400, 2);
    EXPECT_NEAR(quarter.top, 40, 2);
    const SBox half = Find(shot, 410, 30, 530, 150, Lit);
    EXPECT_NEAR(half.top, 90, 2);
    EXPECT_NEAR(half.bottom + 1, 140, 2);
    EXPECT_NEAR(half.left, 420, 2);

    // Turned counter-clockwise: the right end rises, the left end falls.
    const SBox rightEnd = Find(shot, 690, 0, 800, 200, Lit);
    const SBox leftEnd = Find(shot, 540, 0, 590, 200, Lit);
    ASSERT_GT(rightEnd.pixels, 20);
    ASSERT_GT(leftEnd.pixels, 20);
    EXPECT_LT((rightEnd.top + rightEnd.bottom) / 2, 100 - 20);
    EXPECT_GT((leftEnd.top + leftEnd.bottom) / 2, 100 + 20);

    // Scrolled to the end: the check mark shows inside the panel and nothing of the content outside it.
    EXPECT_FLOAT_EQ(bottom->GetGlobalPosition().y, 300);
    const SBox mark = Find(shot, 300, 300, 500, 450, Leaf);
    EXPECT_GT(mark.pixels, 20);
    EXPECT_EQ(Find(shot, 290, 150, 510, 299, Lit).pixels, 0);
    EXPECT_EQ(Find(shot, 290, 451, 505, 600, Lit).pixels, 0);

    // The animation lies on its widget.
    const SBox anim = Find(shot, 60, 260, 210, 410, Lit);
    ASSERT_GT(anim.pixels, 100);
    EXPECT_NEAR((anim.left + anim.right + 1) / 2.f, 132, 3);
    EXPECT_NEAR((anim.top + anim.bottom + 1) / 2.f, 332, 3);
}
