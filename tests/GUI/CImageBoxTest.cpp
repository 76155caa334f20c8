// Image boxes: the cross-fading sequence and its states, zoom and pan, rotation, and a released sequence.

#include "GUI/CImageBox.h"
#include "GuiFixture.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

#include <cmath>

using namespace GUI;

namespace {

constexpr const char* A = "data/GUI/btn-up.png";
constexpr const char* B = "data/GUI/btn-hover.png";
constexpr const char* C = "data/GUI/btn-down.png";

class CImageBoxTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mBox = mRoot->CreateImageBox("picture");
        mBox->SetPosition(100, 100, 128, 64, UNIT_PIXEL);
    }

    static const sf::Texture* Texture(const char* path) { return &CGUIObject::GetImage(path)->GetTexture(); }
    const sf::Texture* Lower() const { return mBox->GetLowerSprite()->GetSFSprite()->getTexture(); }
    const sf::Texture* Upper() const { return mBox->GetUpperSprite()->GetSFSprite()->getTexture(); }
    int UpperAlpha() const { return mBox->GetUpperSprite()->GetSFSprite()->getColor().a; }

    CImageBox* mBox = nullptr;
};

} // namespace

TEST_F(CImageBoxTest, StatesCrossFadeTheSequence)
{
    for (const char* path : {A, B, C})
        mBox->AddImageToSequence(path);
    mBox->AddImageToSequence("");
    ASSERT_EQ(mBox->GetSequence().size(), 3u);
    struct Case
    {
        float state;
        const char *lower, *upper;
        int alpha;
    };
    const Case cases[] = {
        {0.f, A, B, 0}, {0.25f, A, B, 127}, {0.5f, B, C, 0}, {0.75f, B, C, 127}, {-1.f, A, B, 0}, {3.f, B, C, 254},
    };
    for (const Case& c : cases) {
        mBox->SetSequenceState(c.state);
        Step();
        EXPECT_EQ(Lower(), Texture(c.lower)) << c.state;
        EXPECT_EQ(Upper(), Texture(c.upper)) << c.state;
        EXPECT_EQ(UpperAlpha(), c.alpha) << c.state;
    }
    mBox->SetSequenceState(-1.f);
    EXPECT_EQ(mBox->GetSequenceState(), 0.f);
    mBox->SetSequenceState(3.f);
    EXPECT_EQ(mBox->GetSequenceState(), CImageBox::MAX_STATE);
    // By index: image i of n.
    mBox->SetSequenceState(1);
    EXPECT_FLOAT_EQ(mBox->GetSequenceState(), 0.5f);
    mBox->SetSequenceState(2);
    EXPECT_EQ(mBox->GetSequenceState(), CImageBox::MAX_STATE);
}

TEST_F(CImageBoxTest, OneImageSelectsItWhateverTheIndex)
{
    mBox->AddImageToSequence(B);
    for (int index : {0, 1, 5, -2}) {
        mBox->SetSequenceState(index);
        EXPECT_EQ(mBox->GetSequenceState(), 0.f) << index;
        EXPECT_FALSE(std::isnan(mBox->GetSequenceState()));
        Step();
        EXPECT_EQ(Lower(), Texture(B));
    }
    // Released, the picture stays until a new sequence shows.
    mBox->ReleaseImages();
    Step();
    EXPECT_EQ(Lower(), Texture(B));
    EXPECT_TRUE(mBox->GetLowerSprite()->GetVisible());
}

TEST_F(CImageBoxTest, ZoomPanAndRotation)
{
    mBox->AddImageToSequence(A);
    const sf::Vector2u size = Texture(A)->getSize();
    mBox->mZoom = 0.5f;
    mBox->mPan = {1.f, 1.f};
    mBox->mRotationSpeed = 100.f;
    Step();
    sf::Sprite* s = mBox->GetLowerSprite()->GetSFSprite();
    const sf::IntRect part = s->getTextureRect();
    EXPECT_EQ(part.left, static_cast<int>(size.x - size.x * 0.5f));
    EXPECT_EQ(part.top, static_cast<int>(size.y - size.y * 0.5f));
    EXPECT_EQ(part.width, static_cast<int>(size.x * 0.5f));
    // The part covers the widget, turned about its centre.
    EXPECT_FLOAT_EQ(s->getPosition().x, 164.f);
    EXPECT_FLOAT_EQ(s->getPosition().y, 132.f);
    EXPECT_NEAR(part.width * s->getScale().x, 128.f, 1e-3f);
    EXPECT_NEAR(part.height * s->getScale().y, 64.f, 1e-3f);
    // Positive speeds turn counter-clockwise: the window library's clockwise angle goes down.
    EXPECT_NEAR(s->getRotation(), 360.f - 2.5f, 1e-3f);
    Step();
    EXPECT_NEAR(s->getRotation(), 360.f - 5.f, 1e-3f);
    EXPECT_EQ(mBox->GetUpperSprite()->GetSFSprite()->getRotation(), s->getRotation());
    // Hidden: both sprites hide and the turn stops.
    mBox->SetVisible(false);
    Step();
    Step();
    EXPECT_FALSE(mBox->GetLowerSprite()->GetVisible());
    EXPECT_FALSE(mBox->GetUpperSprite()->GetVisible());
    mBox->SetVisible(true);
    Step();
    EXPECT_NEAR(s->getRotation(), 360.f - 7.5f, 1e-3f);
}

// A zoom that cuts the picture between texels (a cutscene's slow camera blends through every zoom) still fills the
// box to its last pixel on every side, at every pan: a full-screen picture leaves no strip of the game showing.
TEST_F(CImageBoxTest, AZoomedPictureFillsTheWholeBox)
{
    const struct
    {
        unsigned width, height;
    } screens[] = {{800, 600}, {1024, 768}, {1280, 1024}};
    CImageBox* box = mRoot->CreateImageBox("screen");
    box->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    box->AddImageToSequence("data/cutscene/opening-1.png");
    for (const auto& screen : screens) {
        SetResolution(screen.width, screen.height);
        for (float zoom : {1.f, 0.8f, 0.7531f, 0.3337f, 0.0999f}) {
            for (float pan : {0.f, 0.2f, 0.5f, 1.f}) {
                SCOPED_TRACE(testing::Message()
                             << screen.width << "x" << screen.height << ", zoom " << zoom << ", pan " << pan);
                box->mZoom = zoom;
                box->mPan = {pan, 1.f - pan};
                Step();
                const sf::FloatRect drawn = box->GetLowerSprite()->GetSFSprite()->getGlobalBounds();
                EXPECT_NEAR(drawn.left, 0.f, 1e-3f);
                EXPECT_NEAR(drawn.top, 0.f, 1e-3f);
                EXPECT_NEAR(drawn.left + drawn.width, static_cast<float>(screen.width), 1e-3f);
                EXPECT_NEAR(drawn.top + drawn.height, static_cast<float>(screen.height), 1e-3f);
            }
        }
    }
}

// The root takes the drag image's upper sprite away after a drop: a box left without it does nothing at all.
TEST_F(CImageBoxTest, WithoutItsUpperSpriteTheBoxDoesNothing)
{
    mBox->AddImageToSequence(A);
    mBox->mRotationSpeed = 100.f;
    Step();
    ASSERT_TRUE(mBox->GetLowerSprite()->GetVisible());
    const float turned = mBox->GetLowerSprite()->GetSFSprite()->getRotation();
    CHudSprite* upper = mBox->GetUpperSprite();
    mBox->SetUpperSprite(nullptr);
    CDrawableManager::GetSingleton()->DestroyDrawable(upper);
    mBox->SetVisible(false);
    mBox->AddImageToSequence(B);
    mBox->SetSequenceState(1.f);
    Step();
    EXPECT_TRUE(mBox->GetLowerSprite()->GetVisible());
    EXPECT_EQ(Lower(), Texture(A));
    EXPECT_FLOAT_EQ(mBox->GetLowerSprite()->GetSFSprite()->getRotation(), turned);
}
