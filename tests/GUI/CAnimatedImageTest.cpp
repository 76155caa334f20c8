// Animated images: the displayable kept on the widget through the camera, the frame factor and the animation's
// time, which moves only while the widget shows.

#include "GUI/CAnimatedImage.h"
#include "GuiFixture.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"

using namespace GUI;

namespace {

class CAnimatedImageTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mImage = mRoot->CreateAnimatedImage("monster");
        mImage->SetPosition(100, 200, 64, 64, UNIT_PIXEL);
    }

    // One frame of the given size, then a second one, 0.1 s each.
    void Play(int width, int height)
    {
        mAnimation.name = "test-" + std::to_string(width) + "x" + std::to_string(height);
        mAnimation.frames.clear();
        for (int i = 0; i < 2; ++i) {
            STimedAnimationFrame frame;
            frame.endTime = 0.1f * static_cast<float>(i + 1);
            frame.frame.imageName = "data/GUI/btn-up.png";
            frame.frame.rect = Rect<int>(0, 0, width, height);
            mAnimation.frames.push_back(frame);
        }
        mImage->SetAnimation(&mAnimation);
    }

    float Scale() const { return mImage->GetDisplayable()->GetScale().x; }

    CAnimatedImage* mImage = nullptr;
    SAnimation mAnimation;
};

} // namespace

TEST_F(CAnimatedImageTest, StaysOnTheWidgetWhateverTheCamera)
{
    CCamera* camera = CCamera::GetSingleton();
    struct Case
    {
        float zoom;
        Vector2<float> centre; // of the view, in tiles
    };
    for (const Case& c : {Case{1.f, {0, 0}}, Case{2.f, {10, 5}}, Case{0.5f, {-3, 7}}}) {
        camera->SetZoom(c.zoom);
        camera->SetPosition(c.centre);
        Step();
        const float k = 1.f / camera->GetZoom();
        // The widget's centre (132, 232) on the screen is that point of the world.
        const Vector2<float> expected = camera->GetViewTopLeft() + Vector2<float>(132 * k, 232 * k);
        const Vector2<float> at = mImage->GetDisplayable()->GetPosition();
        EXPECT_NEAR(at.x, expected.x, 1e-2f) << c.zoom;
        EXPECT_NEAR(at.y, expected.y, 1e-2f) << c.zoom;
        // Without an animation: scale k.
        EXPECT_FLOAT_EQ(Scale(), k) << c.zoom;
    }
}

TEST_F(CAnimatedImageTest, FrameFactorAndTime)
{
    CCamera::GetSingleton()->SetZoom(1.f);
    struct Case
    {
        int width, height;
        float factor;
    };
    for (const Case& c : {Case{32, 64, 0.5f}, Case{256, 256, 1.f}, Case{64, 16, 0.25f}}) {
        Play(c.width, c.height);
        Step();
        EXPECT_FLOAT_EQ(Scale(), c.factor / CCamera::GetSingleton()->GetZoom()) << c.width;
    }
    SAnimationState* state = mImage->GetDisplayable()->GetAnimationState();
    ASSERT_NE(state, nullptr);
    const float before = state->time;
    Step();
    EXPECT_NEAR(state->time, before + TestSupport::STEP, 1e-5f);
    // The animation manager's step leaves the widget's time alone: it would run twice as fast.
    CAnimationManager::GetSingleton()->FrameStarted(TestSupport::STEP);
    EXPECT_NEAR(state->time, before + TestSupport::STEP, 1e-5f);
    // Hidden, the displayable hides at once and the time stands.
    mImage->SetVisible(false);
    EXPECT_FALSE(mImage->GetDisplayable()->GetVisible());
    const float hidden = state->time;
    Step();
    Step();
    EXPECT_FLOAT_EQ(state->time, hidden);
    mImage->SetVisible(true);
    EXPECT_TRUE(mImage->GetDisplayable()->GetVisible());
}
