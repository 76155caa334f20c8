/*
 * Checks how a displayable turns its settings into the state of its SFML sprite: texture
 * rectangle, origin, size, mirroring and colour. A picture comes either from SetStaticImage() and
 * its relatives, which act at once, or from an animation, whose current frame is put on the sprite
 * in Draw(). SetUp() registers small animations and creates one displayable through
 * CDrawableManager, which also destroys it in TearDown(). Tests that draw open a small window of
 * their own, and tests of warnings capture stderr around the calls in question.
 */
#include "CGameOptions.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"
#include "Platform/SfmlConvert.h"
#include "Rendering/CDrawableManager.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// A relative path, so it is resolved against the working directory of the test run.
const std::string FIXTURES = "tests/fixtures/rendering/";

class Displayable : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        testing::internal::CaptureStderr();
        // A frame reads: duration, image, left, top, right, bottom, centre x and y, mirror flag,
        // width and height. Four zeros for the rectangle mean the whole image, and zeros for
        // centre or size leave them to the defaults. The second animation has two frames of 0.5 s,
        // so a time of 0.75 picks its second one: the cell 32..64 with centre (48, 16), mirrored,
        // size 128 × 64. The third names an image that cannot be loaded.
        std::istringstream anims("t-disp-a\n{\n0.5 \"" + FIXTURES +
                                 "red.png\" 0 0 0 0 0 0 0 0 0\n}\n"
                                 "t-disp-b\n{\n0.5 \"" +
                                 FIXTURES +
                                 "cells.png\" 32 0 64 32 0 0 0 0 0\n"
                                 "0.5 \"" +
                                 FIXTURES +
                                 "cells.png\" 32 0 64 32 48 16 1 128 64\n}\n"
                                 "t-disp-missing\n{\n0.5 \"" +
                                 FIXTURES + "none.png\" 0 0 0 0 0 0 0 0 0\n}\n");
        CAnimationManager::GetSingleton()->ReadFromStream(anims);
        displayable = CDrawableManager::GetSingleton()->CreateDisplayable(50);
        testing::internal::GetCapturedStderr();
    }

    void TearDown() override
    {
        // Goes before the base class tears down, in the reverse order of SetUp().
        CDrawableManager::GetSingleton()->DestroyDrawable(displayable);
        EngineTest::TearDown();
    }

    // SFML keeps left, top, width and height; the result holds corners instead. The cell at x = 32
    // with width 32 comes back as 32..64.
    Rect<int> ShownRect() { return Platform::FromSf(displayable->GetSFSprite()->getTextureRect()); }

    // Created and destroyed by CDrawableManager; the fixture only borrows the pointer.
    CDisplayable* displayable = nullptr;
};

} // namespace

TEST_F(Displayable, PositionScaleRotationAndColour)
{
    // Positions are given in tiles and kept in pixels: 2 × 64 = 128 and 3 × 64 = 192.
    displayable->SetPosition(2.f, 3.f);
    EXPECT_EQ(displayable->GetPosition(), Vector2<float>(128.f, 192.f));

    ASSERT_NE(System::Resource::CResourceManager::GetSingleton()->GetImage(FIXTURES + "cells.png"), nullptr);
    displayable->SetStaticImage(FIXTURES + "cells.png", 0, 0.f);
    displayable->SetScale(2.f);
    EXPECT_EQ(ShownRect(), Rect<int>(0, 0, 32, 32));
    // The size follows from the tile, not from the picture: a 32-pixel cell at scale 2 still
    // covers 2 × 64 = 128.
    EXPECT_EQ(displayable->GetSFSprite()->GetSize(), Vector2<float>(128.f, 128.f));
    EXPECT_EQ(displayable->GetScale(), Vector2<float>(2.f, 2.f));

    // Counter-clockwise in the game, clockwise for SFML.
    displayable->SetRotation(90.f);
    EXPECT_FLOAT_EQ(displayable->GetRotation(), 90.f);
    // SFML keeps angles within 0..360, so -90 reads back as 270.
    EXPECT_FLOAT_EQ(displayable->GetSFSprite()->getRotation(), 270.f);

    // Channels are multiplied by 255 and cut to a byte, not rounded or clamped: 0.5 gives 127.5
    // and so 127, while 1.5 gives 382, which wraps to 382 - 256 = 126.
    const struct
    {
        float r, g, b, a;
        sf::Color expected;
    } colours[] = {{1.f, 0.5f, 0.f, 1.f, sf::Color(255, 127, 0, 255)}, {1.5f, 0.f, 0.f, 0.f, sf::Color(126, 0, 0, 0)}};
    for (const auto& c : colours) {
        displayable->SetColor(c.r, c.g, c.b, c.a);
        EXPECT_EQ(displayable->GetSFSprite()->getColor(), c.expected);
    }
    float r, g, b, a;
    displayable->GetColor(&r, &g, &b, &a);
    // The colour is read back from the sprite's bytes, so the 1.5 passed in last returns as 126 /
    // 255.
    EXPECT_FLOAT_EQ(r, 126.f / 255.f);
}

TEST_F(Displayable, StaticPicturesFromImagesCellsAndAtlases)
{
    // Cell -1 takes the whole picture, and the last argument trims a border of 2 pixels from each
    // side. The result is stretched to the square 64 × 64 tile although the rectangle is 96 × 46.
    displayable->SetStaticImage(FIXTURES + "wide.png", -1, 2.f);
    EXPECT_EQ(ShownRect(), Rect<int>(2, 2, 98, 48));
    EXPECT_EQ(displayable->GetImageName(), FIXTURES + "wide.png");
    EXPECT_EQ(displayable->GetSFSprite()->GetSize(), Vector2<float>(64.f, 64.f));

    displayable->SetStaticImage(FIXTURES + "cells.png", 1, 0.f);
    EXPECT_EQ(ShownRect(), Rect<int>(32, 0, 64, 32));
    // The origin is counted from the corner of the shown rectangle, not of the image: half of 32
    // is 16, even for the cell that starts at x = 32.
    EXPECT_EQ(displayable->GetSFSprite()->getOrigin(), sf::Vector2f(16.f, 16.f));

    displayable->SetStaticImageFromAtlas(FIXTURES + "cells.atlas", 0);
    EXPECT_EQ(ShownRect(), Rect<int>(0, 0, 32, 32));

    // Corners, not a width and height: this shows 10 × 20 pixels. The sprite scale must be worked
    // out again, or the size checked below would shrink with the rectangle.
    displayable->SetSubRect(1, 2, 11, 22);
    EXPECT_EQ(ShownRect(), Rect<int>(1, 2, 11, 22));
    EXPECT_EQ(displayable->GetSFSprite()->GetSize(), Vector2<float>(64.f, 64.f));

    // What cannot be had leaves the picture as it was.
    testing::internal::CaptureStderr();
    displayable->SetStaticImage(FIXTURES + "none.png", -1, 0.f);
    displayable->SetStaticImageFromAtlas(FIXTURES + "none.atlas", 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("warning: CDisplayable::SetStaticImage: unable to obtain image `" + FIXTURES + "none.png'\n"),
              std::string::npos);
    EXPECT_NE(err.find("warning: CDisplayable::SetStaticImage: unable to obtain image from atlas `" + FIXTURES +
                       "none.atlas'\n"),
              std::string::npos);
    EXPECT_EQ(ShownRect(), Rect<int>(1, 2, 11, 22));
    // The name must not change to the path that failed, just as the rectangle does not.
    EXPECT_EQ(displayable->GetImageName(), FIXTURES + "cells.png");
}

TEST_F(Displayable, AnimationNameRules)
{
    displayable->SetAnimation("t-disp-a");
    SAnimationState* state = displayable->GetAnimationState();
    ASSERT_NE(state, nullptr);
    state->time = 0.3f;
    // Asking for the name already set is a no-op, so a caller may repeat it each frame without
    // restarting the animation: the state object and its time of 0.3 survive.
    displayable->SetAnimation("t-disp-a");
    EXPECT_EQ(displayable->GetAnimationState(), state);
    EXPECT_FLOAT_EQ(state->time, 0.3f);

    // A static picture ends the animation, and asking for the same name again does not bring it back.
    const size_t live = CAnimationManager::GetSingleton()->GetLiveStateCount();
    displayable->SetStaticImage(FIXTURES + "red.png", -1, 0.f);
    EXPECT_EQ(displayable->GetAnimationState(), nullptr);
    // The state is given back to the manager and not merely forgotten, so the count of live states
    // falls by one.
    EXPECT_EQ(CAnimationManager::GetSingleton()->GetLiveStateCount(), live - 1);
    // The name outlives the static picture, so this call still matches it and does nothing.
    displayable->SetAnimation("t-disp-a");
    EXPECT_EQ(displayable->GetAnimationState(), nullptr);
    EXPECT_EQ(displayable->GetAnimationName(), "t-disp-a");

    // The animation itself does.
    displayable->SetAnimation(CAnimationManager::GetSingleton()->GetAnimation("t-disp-a"));
    ASSERT_NE(displayable->GetAnimationState(), nullptr);
    // Going through another name makes the next request for the first one count as a change again.
    displayable->SetAnimation("t-disp-b");
    displayable->SetAnimation("t-disp-a");
    EXPECT_EQ(displayable->GetAnimationState()->animation->name, "t-disp-a");

    testing::internal::CaptureStderr();
    // An unknown name still ends the running animation, unlike a failed static picture, which
    // leaves things as they were.
    displayable->SetAnimation("t-disp-none");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: CAnimationManager::CreateAnimationState - unable to find `t-disp-none' animation in "
              "mAnimations map\nwarning: CDisplayable::SetAnimation: unable to obtain animation `t-disp-none'\n");
    EXPECT_EQ(displayable->GetAnimationState(), nullptr);
}

TEST_F(Displayable, DrawTakesThePictureFromTheCurrentFrame)
{
    sf::RenderWindow window(sf::VideoMode(64, 64), "frames");
    displayable->SetScale(0.5f);
    displayable->SetAnimation("t-disp-a");
    displayable->Draw(&window);
    // A whole-image frame without a centre: the whole image at 64 × scale.
    EXPECT_EQ(ShownRect(), Rect<int>(0, 0, 64, 64));
    EXPECT_EQ(displayable->GetSFSprite()->GetSize(), Vector2<float>(32.f, 32.f));

    // Still at time 0, so the first frame is drawn, which is not mirrored.
    displayable->SetAnimation("t-disp-b");
    displayable->Draw(&window);
    EXPECT_EQ(ShownRect(), Rect<int>(32, 0, 64, 32));
    EXPECT_FALSE(displayable->GetSFSprite()->GetMirror());
    // Frames last 0.5 s each, so 0.75 lies in the second. In the size check below, width is 128 /
    // 64 × 32 = 64 pixels, then halved by the scale of 0.5 to 32; height is 64 / 64 × 32 × 0.5 =
    // 16.
    displayable->GetAnimationState()->time = 0.75f;
    displayable->Draw(&window);
    // The second frame: centre (48, 16) mirrored in (32..64) gives 16; size 128 × 64 in 64ths of 32 × 32 pixels.
    EXPECT_EQ(displayable->GetSFSprite()->getOrigin(), sf::Vector2f(16.f, 16.f));
    EXPECT_EQ(displayable->GetSFSprite()->GetSize(), Vector2<float>(32.f, 16.f));
    EXPECT_TRUE(displayable->GetSFSprite()->GetMirror());

    testing::internal::CaptureStderr();
    displayable->SetAnimation("t-disp-missing");
    displayable->Draw(&window);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "warning: CDisplayable::Draw: animation: unable to obtain image `" + FIXTURES + "none.png'\n"),
              std::string::npos);
    // The failed frame leaves the rectangle of the animation drawn before it.
    EXPECT_EQ(ShownRect(), Rect<int>(32, 0, 64, 32));
}

TEST_F(Displayable, AFrameShowsItsImageAgainOnceTheImageWasDroppedAndLoadedAnew)
{
    sf::RenderWindow window(sf::VideoMode(64, 64), "frames");
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    const std::string red = FIXTURES + "red.png";
    displayable->SetAnimation("t-disp-a");
    displayable->Draw(&window);
    // Compares addresses: an sf::Sprite holds a pointer to its texture and no copy. That is why
    // the image must be looked up again once it has been dropped.
    ASSERT_EQ(displayable->GetSFSprite()->getTexture(), &resources->GetImage(red)->GetTexture());
    // The same frame stays on while its image goes, by name or with everything, and is loaded again.
    for (const bool everything : {false, true}) {
        if (everything)
            resources->Clear();
        else
            resources->DropResource(red);
        // Neither the animation nor its time has changed, so Draw() has to notice by itself that
        // the texture is gone and load it again.
        displayable->Draw(&window);
        EXPECT_EQ(displayable->GetSFSprite()->getTexture(), &resources->GetImage(red)->GetTexture()) << everything;
        EXPECT_EQ(ShownRect(), Rect<int>(0, 0, 64, 64)) << everything;
    }
}

TEST_F(Displayable, AFrameDrawnAgainUndoesWhatWasChangedOnTheSpriteMeanwhile)
{
    sf::RenderWindow window(sf::VideoMode(64, 64), "frames");
    System::Resource::CImage* other =
        System::Resource::CResourceManager::GetSingleton()->GetImage(FIXTURES + "red.png");
    ASSERT_NE(other, nullptr);
    // Each change made between two draws of the second frame (centred, sized, mirrored): the draw after it must
    // leave the sprite as a displayable that never saw the change shows the same frame.
    const std::pair<const char*, std::function<void(CDisplayable&)>> changes[] = {
        {"nothing", [](CDisplayable&) {}},
        {"scale", [](CDisplayable& d) { d.SetScale(0.25f, 2.f); }},
        {"sub-rectangle", [](CDisplayable& d) { d.SetSubRect(0, 0, 16, 16); }},
        {"texture rectangle", [](CDisplayable& d) { d.GetSFSprite()->setTextureRect(sf::IntRect(0, 0, 32, 32)); }},
        {"centre", [](CDisplayable& d) { d.GetSFSprite()->setOrigin(1.f, 2.f); }},
        {"sprite scale", [](CDisplayable& d) { d.GetSFSprite()->setScale(3.f, 3.f); }},
        {"mirror", [](CDisplayable& d) { d.GetSFSprite()->SetMirror(false); }},
        {"texture", [other](CDisplayable& d) { d.GetSFSprite()->setTexture(other->GetTexture()); }},
    };
    for (const auto& [what, change] : changes) {
        CDisplayable* fresh = CDrawableManager::GetSingleton()->CreateDisplayable(50);
        for (CDisplayable* d : {displayable, fresh}) {
            // The main displayable is used for every change, so its scale and time are put back
            // here. From the second round on its SetAnimation() call is a no-op, because the name
            // is the same.
            d->SetScale(0.5f);
            d->SetAnimation("t-disp-b");
            d->GetAnimationState()->time = 0.75f;
        }
        displayable->Draw(&window);
        // The second draw repeats a frame that is already on the sprite; the change arrives in
        // that state.
        displayable->Draw(&window);
        change(*displayable);
        // The fresh one takes the change before its first draw. A lasting setting such as
        // SetScale() thus counts on both sides, while values written straight to the sprite must
        // be replaced by those of the frame.
        change(*fresh);
        displayable->Draw(&window);
        fresh->Draw(&window);
        const CKTSprite& got = *displayable->GetSFSprite();
        const CKTSprite& want = *fresh->GetSFSprite();
        EXPECT_EQ(got.getTexture(), want.getTexture()) << what;
        EXPECT_EQ(got.getTextureRect(), want.getTextureRect()) << what;
        EXPECT_EQ(got.getOrigin(), want.getOrigin()) << what;
        EXPECT_EQ(got.getScale(), want.getScale()) << what;
        EXPECT_EQ(got.GetMirror(), want.GetMirror()) << what;
        // The four corners cover what the separate values produce together, position and rotation
        // included.
        sf::Vertex a[4], b[4];
        got.GetWorldQuad(a, {});
        want.GetWorldQuad(b, {});
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a[i].position, b[i].position) << what << " " << i;
            EXPECT_EQ(a[i].texCoords, b[i].texCoords) << what << " " << i;
        }
        // The checks above are EXPECT and not ASSERT, so a failure still gets here and the
        // displayable is destroyed.
        CDrawableManager::GetSingleton()->DestroyDrawable(fresh);
    }
}

TEST_F(Displayable, WorldQuadIsTheWindowsOwnArithmeticForTheSprite)
{
    struct Case
    {
        float x, y, scaleX, scaleY, degrees;
        bool mirror;
        sf::IntRect rect;
    };
    // The rectangles are left, top, width and height. The last row sits at x = 1e4 × 64 = 640000,
    // where neighbouring floats are 1/16 apart, so the same sums done in another order could give
    // another result.
    const Case cases[] = {{3.3f, 1.7f, 1.f, 1.f, 0.f, false, {0, 0, 64, 64}},
                          {0.51f, 7.123f, 0.37f, 1.9f, 33.3f, false, {32, 0, 32, 32}},
                          {-2.2f, 0.f, 2.5f, 0.7f, -90.f, true, {32, 16, 32, 16}},
                          {1e4f, -1e3f, 1.01f, 1.01f, 179.9f, true, {5, 3, 17, 11}}};
    const sf::Vector2f offset(129.f, 517.f);
    for (const Case& c : cases) {
        displayable->SetStaticImage(FIXTURES + "cells.png");
        // SetSubRect() wants corners, so the sizes are added: {32, 16, 32, 16} becomes (32, 16) to
        // (64, 32).
        displayable->SetSubRect(c.rect.left, c.rect.top, c.rect.left + c.rect.width, c.rect.top + c.rect.height);
        displayable->SetPosition(c.x, c.y);
        displayable->SetScale(c.scaleX, c.scaleY);
        displayable->SetRotation(c.degrees);
        displayable->SetColor(sf::Color(10, 20, 30, 40));
        CKTSprite& sprite = *displayable->GetSFSprite();
        sprite.SetMirror(c.mirror);
        sf::Vertex quad[4];
        sprite.GetWorldQuad(quad, offset);
        const float w = static_cast<float>(c.rect.width), h = static_cast<float>(c.rect.height);
        // Mirroring swaps the texture columns and leaves the corners where they are: for 32..64
        // the left corners read column 64 and the right ones column 32.
        const float left = static_cast<float>(c.mirror ? c.rect.left + c.rect.width : c.rect.left);
        const float right = static_cast<float>(c.mirror ? c.rect.left : c.rect.left + c.rect.width);
        const float top = static_cast<float>(c.rect.top), bottom = top + h;
        // The corner order is top-left, bottom-left, top-right, bottom-right, the order of a
        // triangle strip. Both arrays must keep it, as they are compared index by index.
        const sf::Vector2f local[4] = {{0.f, 0.f}, {0.f, h}, {w, 0.f}, {w, h}};
        const sf::Vector2f texture[4] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
        for (int i = 0; i < 4; ++i) {
            // To the bit: the batch's quads must land on the pixels the sprite drawn alone covers.
            EXPECT_EQ(quad[i].position, sprite.getTransform().transformPoint(local[i])) << c.degrees << " " << i;
            // The offset moves only the texture coordinates: texel (32, 0) becomes (161, 517).
            // Positions are checked without it.
            EXPECT_EQ(quad[i].texCoords, texture[i] + offset) << c.degrees << " " << i;
            EXPECT_EQ(quad[i].color, sf::Color(10, 20, 30, 40));
        }
    }
}

TEST_F(Displayable, ClipRectIsTurnedIntoWindowPixelsFromTheBottom)
{
    // Fixes the height at 600, because the vertical flip below depends on it; the width does not
    // matter here.
    CGameOptions::GetSingleton()->SetScreenSize(CGameOptions::GetSingleton()->GetScreenWidth(), 600);
    displayable->SetClipRect(10, 20, 110, 70);
    // A reference to the displayable's own clipping, so the later calls show through it without
    // fetching it again.
    const SClipping& clip = displayable->GetClipping();
    EXPECT_TRUE(clip.scissorEnabled);
    // The scissor holds x, y, width and height, with y counted from the bottom: 600 - 70 = 530,
    // and the sizes are 110 - 10 and 70 - 20.
    EXPECT_EQ(std::vector<int>(clip.scissor, clip.scissor + 4), (std::vector<int>{10, 530, 100, 50}));
    displayable->SetClipRect(Rect<float>(0.9f, 0.f, 100.5f, 20.7f));
    // The corners are cut to whole numbers before subtracting: 0.9 becomes 0 and 100.5 becomes
    // 100, so the width is 100. Subtracting first would give 99.6 and so 99.
    EXPECT_EQ(std::vector<int>(clip.scissor, clip.scissor + 4), (std::vector<int>{0, 580, 100, 20}));
    EXPECT_FALSE(clip.planeEnabled);
    // The plane has a flag of its own, which setting a scissor rectangle leaves off.
    displayable->SetClipPlane(-1.0, 0.0, 0.0, 200.0);
    EXPECT_TRUE(clip.planeEnabled);
    EXPECT_EQ(clip.plane[3], 200.0);
}

TEST_F(Displayable, FramesSpanningMoreThanAnIntAreDrawnClamped)
{
    // The first row is 4294967295 wide, about twice what an int holds; in 32 bits the difference
    // would wrap to -1. The second row is the same span reversed, the third is vertical, and the
    // last has both axes along with a centre, mirroring and a size.
    const char* const rects[] = {
        "-2147483648 0 2147483647 64 0 0 0 0 0",
        "2147483647 0 -2147483648 64 0 0 0 0 0",
        "0 -2147483648 64 2147483647 5 5 0 0 0",
        "-2147483648 -2147483648 2147483647 2147483647 1 1 1 64 64",
    };
    sf::RenderWindow window(sf::VideoMode(64, 64), "frames");
    for (const char* rect : rects) {
        // Each rectangle needs its own name, or SetAnimation() would take it for the animation
        // already set and keep the earlier frame.
        const std::string name = std::string("t-huge-") + rect;
        std::istringstream anims(name + "\n{\n0.5 \"" + FIXTURES + "cells.png\" " + rect + "\n}\n");
        CAnimationManager::GetSingleton()->ReadFromStream(anims);
        displayable->SetAnimation(name);
        displayable->Draw(&window);
        const sf::IntRect shown = displayable->GetSFSprite()->getTextureRect();
        // Zero would leave nothing to scale, and the smallest int cannot be negated without
        // overflow. It is written as -2147483647 - 1 because 2147483648 does not fit an int.
        EXPECT_TRUE(shown.width != 0 && shown.width != -2147483647 - 1) << rect;
        EXPECT_TRUE(shown.height != 0 && shown.height != -2147483647 - 1) << rect;
    }
}

TEST_F(Displayable, AFrameWhoseImageFailsIsReportedOncePerImage)
{
    struct Case
    {
        const char* image;
        const char* contents; // null: no such file
    };
    const std::string dir = TestSupport::MakeTempDir();
    const Case cases[] = {{"missing.png", nullptr}, {"broken.png", "not a picture"}, {"empty.png", ""}};
    TestSupport::KeepGraphicsContext();
    sf::RenderWindow window(sf::VideoMode(64, 64), "frames");
    // Built before the counting starts: its first use prints lines of its own.
    testing::internal::CaptureStderr();
    System::Resource::CResourceManager::GetSingleton()->GetImage(dir + "/warm-up.png");
    testing::internal::GetCapturedStderr();
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.image;
        // Null writes no file at all, while the empty string is not null and so creates an empty
        // one.
        if (c.contents)
            TestSupport::WriteFile(path, c.contents);
        std::istringstream anims(std::string("t-fail-") + c.image + "\n{\n0.5 \"" + path + "\" 0 0 0 0 0 0 0 0 0\n}\n");
        CAnimationManager::GetSingleton()->ReadFromStream(anims);
        CDisplayable* other = CDrawableManager::GetSingleton()->CreateDisplayable(50);
        testing::internal::CaptureStderr();
        // Two displayables with three draws each make six failed attempts on one image. The
        // warning belongs to the image, so the second displayable must not repeat it.
        for (CDisplayable* d : {displayable, other}) {
            d->SetAnimation(std::string("t-fail-") + c.image);
            for (int frame = 0; frame < 3; ++frame)
                d->Draw(&window);
        }
        const std::string out = testing::internal::GetCapturedStderr();
        // Destroyed before the checks, because the ASSERT below returns from the test when it
        // fails.
        CDrawableManager::GetSingleton()->DestroyDrawable(other);
        const std::string warning = "warning: CDisplayable::Draw: animation: unable to obtain image `" + path + "'\n";
        // Has to be an ASSERT: were the warning absent, find() would return npos, and npos + 1
        // wraps to 0 in the next search.
        ASSERT_NE(out.find(warning), std::string::npos) << c.image << ": " << out;
        // Searches again from one character past the first hit, so only a second copy of the
        // warning is found.
        EXPECT_EQ(out.find(warning, out.find(warning) + 1), std::string::npos) << c.image << ": " << out;
        // Bounds the whole output, whatever its wording: the warning may be joined by at most two
        // other lines over the six draws.
        EXPECT_LE(std::count(out.begin(), out.end(), '\n'), 3) << c.image << ": " << out;
    }
}
