// Lightning bolts and straight beams: shape, fading, a missing texture, and drawing into a real window.

#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/LinearEffects/CLightning.h"
#include "Rendering/Effects/LinearEffects/CStraightLightning.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The comparison is exact, without a tolerance. That works for the two ends of a bolt, which must
// be kept unchanged while the points between them are displaced.
bool HasSegmentStartingAt(const std::list<CLightning::line>& bolt, Vector2<float> point)
{
    for (const CLightning::line& l : bolt)
        if (l.mStart == point)
            return true;
    return false;
}

using Lightning = TestSupport::EngineTest;

// The pass counts fit halving the length until it drops below 10: 100 goes to 50, 25, 12.5 and
// 6.25, which is 4 passes. The offsets fit 2 to the power of the passes but at least 32, so 4
// passes give 32 rather than 16, and 7 give 128.
TEST_F(Lightning, PassesAndOffsetFollowTheLength)
{
    struct Case
    {
        float length;
        int passes;
        float offset;
    };
    const Case cases[] = {{8.f, 0, 32.f},   {9.99f, 0, 32.f},  {10.f, 1, 32.f},
                          {100.f, 4, 32.f}, {640.f, 7, 128.f}, {2000.f, 8, 256.f}};
    for (const Case& c : cases) {
        EXPECT_EQ(CLightning::PassesForLength(c.length), c.passes) << c.length;
        EXPECT_FLOAT_EQ(CLightning::OffsetForLength(c.length), c.offset) << c.length;
    }
}

// Each lightning holds two bolts made at random. The test checks limits that hold for any outcome,
// and the fixed seed makes a failure repeatable.
TEST_F(Lightning, BoltsJoinSourceAndTarget)
{
    CRandomGenerator::Shared().Seed(7);
    // A length of 8 gives no passes, so each bolt stays one undivided segment.
    CLightning shortBolt(Vector2<float>(0.f, 0.f), Vector2<float>(8.f, 0.f), 1.f, 1.f, 1.f, 1.f);
    for (const auto* bolt : {&shortBolt.GetMainBolt(), &shortBolt.GetSecondBolt()}) {
        ASSERT_EQ(bolt->size(), 1u);
        EXPECT_EQ(bolt->front().mStart, Vector2<float>(0.f, 0.f));
        EXPECT_EQ(bolt->front().mEnd, Vector2<float>(8.f, 0.f));
    }

    const Vector2<float> source(100.f, 100.f), target(200.f, 100.f);
    CLightning bolt(source, target, 1.f, 1.f, 1.f, 1.f);
    for (const auto* b : {&bolt.GetMainBolt(), &bolt.GetSecondBolt()}) {
        // 16 halves after 4 passes, plus forks (at most three segments come from one).
        EXPECT_GE(b->size(), 16u);
        // If every segment gave three in each of the 4 passes, there would be 3 * 3 * 3 * 3 = 81.
        EXPECT_LE(b->size(), 81u);
        EXPECT_TRUE(HasSegmentStartingAt(*b, source));
        EXPECT_TRUE(HasSegmentStartingAt(*b, target)) << "the second half of a segment runs from its end";
        for (const CLightning::line& l : *b) {
            // No point strays further from the straight line than the offsets allow (32 + 16 + 8 + 4).
            EXPECT_LE(std::fabs(l.mStart.y - 100.f), 60.f + 1e-3f);
        }
    }
    // Size and first end point are folded into one number per bolt, so a difference in either
    // normally shows. Only two bolts alike in both would pass for copies.
    EXPECT_NE(bolt.GetMainBolt().size() + 1000 * bolt.GetMainBolt().front().mEnd.y,
              bolt.GetSecondBolt().size() + 1000 * bolt.GetSecondBolt().front().mEnd.y)
        << "the two bolts are generated independently";

    // Source and target coincide, and a length of 0 must still leave one segment.
    CLightning same(source, source, 1.f, 1.f, 1.f, 1.f);
    EXPECT_EQ(same.GetMainBolt().size(), 1u);
}

// Each step takes 0.125 / 0.5 = 0.25 off the alpha. The fifth step goes past the end and must stay
// at 0 rather than turn negative. With a duration of 0, the first step must give plain 0 in spite
// of the division.
TEST_F(Lightning, FadesLinearlyOverItsDuration)
{
    CLightning bolt(Vector2<float>(), Vector2<float>(50.f, 50.f), 0.5f, 1.f, 1.f, 1.f);
    CStraightLightning beam(Vector2<float>(), Vector2<float>(50.f, 50.f), 6.4f, 0.5f, 1.f, 1.f, 1.f);
    for (float expected : {0.75f, 0.5f, 0.25f, 0.f, 0.f}) {
        bolt.Animate(0.125f);
        beam.Animate(0.125f);
        EXPECT_FLOAT_EQ(bolt.GetAlpha(), expected);
        EXPECT_FLOAT_EQ(beam.GetAlpha(), expected);
    }
    CLightning instant(Vector2<float>(), Vector2<float>(50.f, 50.f), 0.f, 1.f, 1.f, 1.f);
    instant.Animate(0.025f);
    EXPECT_FLOAT_EQ(instant.GetAlpha(), 0.f);
}

// The corners are built by going half the width to either side of the axis. The slanted beam shows
// that the width is measured across the beam and not along x or y.
TEST_F(Lightning, BeamIsItsWidthAcrossItsWholeLength)
{
    CStraightLightning beam(Vector2<float>(10.f, 20.f), Vector2<float>(110.f, 120.f), 6.4f, 1.f, 1.f, 1.f, 1.f);
    Vector2<float> c[4];
    beam.GetCorners(c);
    EXPECT_NEAR(std::hypot(c[0].x - c[3].x, c[0].y - c[3].y), 6.4f, 1e-4f);
    EXPECT_NEAR(std::hypot(c[1].x - c[2].x, c[1].y - c[2].y), 6.4f, 1e-4f);
    EXPECT_NEAR((c[1].x + c[2].x) / 2.f, 10.f, 1e-4f);
    EXPECT_NEAR((c[0].y + c[3].y) / 2.f, 120.f, 1e-4f);

    // A beam without length has no direction to measure the width across, so its corner falls on
    // the point itself instead of becoming an invalid number.
    CStraightLightning point(Vector2<float>(5.f, 5.f), Vector2<float>(5.f, 5.f), 6.4f, 1.f, 1.f, 1.f, 1.f);
    point.GetCorners(c);
    EXPECT_EQ(c[0], Vector2<float>(5.f, 5.f));
}

// Creating an effect adds it to the drawing layer, and deleting it must take it out, or the layer
// would keep a dangling pointer. The size is taken after creation, hence one less afterwards.
TEST_F(Lightning, RegistersAtLayer40AndLeavesItWhenDeleted)
{
    auto* bolt = new CLightning(Vector2<float>(), Vector2<float>(30.f, 0.f), 1.f, 1.f, 1.f, 1.f);
    EXPECT_EQ(bolt->GetZIndex(), 40);
    const size_t before = CDrawableManager::GetSingleton()->GetLayer(40).size();
    delete bolt;
    EXPECT_EQ(CDrawableManager::GetSingleton()->GetLayer(40).size(), before - 1);
}

// Draws into a small window, reads the back buffer before it is shown, and counts the lit pixels.
int LitPixels(sf::RenderWindow& window, ILinearEffect& effect)
{
    // Clearing to black first means that any lit pixel comes from the effect. Only red above 40
    // counts, so faint edges are left out.
    window.clear(sf::Color::Black);
    effect.Draw(&window);
    sf::Texture shot;
    shot.create(window.getSize().x, window.getSize().y);
    shot.update(window);
    const sf::Image image = shot.copyToImage();
    int lit = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, y).r > 40)
                ++lit;
    window.display();
    return lit;
}

// A missing picture must not hide the effect: the bolt and the beam fall back to plain coloured
// shapes.
TEST_F(Lightning, MissingImageDrawsUntexturedWithOneWarning)
{
    const std::string dir = TestSupport::MakeTempDir();
    // The pictures are looked up by relative path, so moving to an empty directory makes them
    // impossible to find.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    TestSupport::KeepGraphicsContext();
    sf::RenderWindow window(sf::VideoMode(200, 200), "lightning");
    window.setView(sf::View(sf::FloatRect(0.f, 0.f, 200.f, 200.f)));

    testing::internal::CaptureStderr();
    CLightning bolt(Vector2<float>(20.f, 100.f), Vector2<float>(180.f, 100.f), 1.f, 1.f, 1.f, 1.f);
    CStraightLightning beam(Vector2<float>(100.f, 20.f), Vector2<float>(100.f, 180.f), 6.4f, 1.f, 1.f, 1.f, 1.f);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bolt.GetTexture(), nullptr);
    EXPECT_EQ(beam.GetTexture(), nullptr);
    const std::string warning = "warning: CLightning: unable to obtain image `data/effects/lightning.png'";
    EXPECT_NE(err.find(warning), std::string::npos) << err;
    // The first and the last match are the same one, so the warning was printed just once.
    EXPECT_EQ(err.find(warning), err.rfind(warning));
    EXPECT_NE(err.find("warning: CStraightLightning: unable to obtain image `data/effects/straight-lightning.png'"),
              std::string::npos)
        << err;

    // Both shapes are 160 pixels long, so more than 200 lit pixels means they are wider than a
    // single-pixel line.
    EXPECT_GT(LitPixels(window, bolt), 200);
    EXPECT_GT(LitPixels(window, beam), 200);
}

TEST_F(Lightning, TexturedBoltAndBeamDrawThroughTheView)
{
    sf::RenderWindow window(sf::VideoMode(200, 200), "lightning");
    // The view looks at world pixels 1000..1200: effects draw in world pixels.
    window.setView(sf::View(sf::FloatRect(1000.f, 1000.f, 200.f, 200.f)));
    // These coordinates lie far outside the 200-pixel window, so the bolt is visible only if
    // drawing goes through the view.
    CLightning bolt(Vector2<float>(1020.f, 1100.f), Vector2<float>(1180.f, 1100.f), 1.f, 1.f, 1.f, 1.f);
    CStraightLightning beam(Vector2<float>(1100.f, 1020.f), Vector2<float>(1100.f, 1180.f), 6.4f, 1.f, 1.f, 1.f, 1.f);
    EXPECT_NE(bolt.GetTexture(), nullptr);
    EXPECT_GT(LitPixels(window, bolt), 200);
    const int beamPixels = LitPixels(window, beam);
    // Over a length of 160 pixels the limits of 240 and 1440 allow an average lit width between
    // 1.5 and 9, around the beam's 6.4. Soft edges in the picture make an exact count unsuitable.
    EXPECT_GT(beamPixels, 160 + 80);
    EXPECT_LT(beamPixels, 160 * 9);

    // The window library finds its own states again after the direct drawing.
    window.clear(sf::Color::Black);
    // The beam is drawn first so that any texture, colour or blending it left set would spoil the
    // square that follows.
    beam.Draw(&window);
    sf::RectangleShape square(sf::Vector2f(20.f, 20.f));
    square.setPosition(1010.f, 1010.f);
    window.draw(square);
    sf::Texture shot;
    shot.create(200, 200);
    shot.update(window);
    // The square covers window pixels 10 to 30, well away from the beam at x = 100. Shapes are
    // filled with white by default, so pure white here means that nothing carried over.
    EXPECT_EQ(shot.copyToImage().getPixel(20, 20), sf::Color::White);
}

} // namespace
