// The particle sprite renderer: its file, and where a particle's picture lands on screen.

#include "Rendering/Particles/CParticle.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/Texture.hpp>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::string FIXTURES = BRANNOC_FIXTURES "/Rendering/Particles/";

using SpriteRenderer = TestSupport::EngineTest;

TEST_F(SpriteRenderer, SubRectanglesAccumulateOverFilesInReadingOrder)
{
    part::renderer::CSpriteRenderer* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(renderer->LoadConfiguration(FIXTURES + "renderer3.xml"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(renderer->GetTexture(), nullptr) << "a missing sheet still loads the file";
    EXPECT_TRUE(renderer->LoadConfiguration(FIXTURES + "renderer2.xml"));
    EXPECT_NE(renderer->GetTexture(), nullptr);

    const std::vector<Rect<int>> expected = {
        {0, 0, 32, 16}, {32, 0, 48, 16}, {48, 8, 48, 8}, {0, 32, 32, 64}, {32, 32, 64, 64}};
    EXPECT_EQ(renderer->GetRects(), expected);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(renderer->LoadConfiguration(FIXTURES + "renderer-wrong-type.xml"));
    EXPECT_FALSE(renderer->LoadConfiguration(FIXTURES + "no-such-file.xml"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(renderer->GetRectCount(), 5u) << "a refused file leaves the renderer as it was";
    EXPECT_NE(renderer->GetTexture(), nullptr);

    // A file that names no sheet leaves the renderer without one; the pictures read before stay.
    EXPECT_TRUE(renderer->LoadConfiguration(FIXTURES + "renderer-no-sheet.xml"));
    EXPECT_EQ(renderer->GetTexture(), nullptr);
    EXPECT_EQ(renderer->GetRects(), expected);
}

TEST_F(SpriteRenderer, PicturesPastTheBoundAreLeftOutWithAMessage)
{
    part::renderer::CSpriteRenderer* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    const std::string dir = TestSupport::MakeTempDir();
    // Every picture the whole 64 x 64 sheet, one more than the renderer holds.
    std::string file =
        "<root type=\"particle-renderer\"><spriterenderer images=\"data/effects/particles/particles.png\">";
    for (unsigned i = 0; i <= part::renderer::CSpriteRenderer::MAX_PICTURES; ++i)
        file += "<img x-offset=\"0\" y-offset=\"0\" w=\"64\" h=\"64\"/>";
    TestSupport::WriteFile(dir + "/renderer.xml", file + "</spriterenderer></root>");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(renderer->LoadConfiguration(dir + "/renderer.xml"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(renderer->GetRectCount(), part::renderer::CSpriteRenderer::MAX_PICTURES);
    EXPECT_NE(err.find("names more than 4096 pictures; the rest are left out"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

TEST_F(SpriteRenderer, ValuesOutsideAPicturesRangeLeaveItEmptyWithAMessage)
{
    // Each value is checked as it is read, so that no sum of two (an edge, a middle) overflows: the fuzzer's
    // y-offset of 1617807161 made the middle overflow although the bottom edge fitted.
    part::renderer::CSpriteRenderer* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/renderer.xml";
    TestSupport::WriteFile(path, "<root type=\"particle-renderer\"><spriterenderer>"
                                 "<img x-offset=\"0\" y-offset=\"1617807161\" w=\"1\" h=\"1\"/>"
                                 "<img x-offset=\"2147483647\" y-offset=\"0\" w=\"1\" h=\"1\"/>"
                                 "<img x-offset=\"-5\" y-offset=\"0\" w=\"4\" h=\"4\"/>"
                                 "<img x-offset=\"0\" y-offset=\"0\" w=\"-2147483648\" h=\"4\"/>"
                                 "<img x-offset=\"16380\" y-offset=\"2\" w=\"4\" h=\"16384\"/>"
                                 "</spriterenderer></root>");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(renderer->LoadConfiguration(path));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::vector<Rect<int>> expected = {
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {16380, 2, 16384, 16386}};
    EXPECT_EQ(renderer->GetRects(), expected);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_NE(err.find("WARNING: picture " + std::to_string(i) + " of the particle renderer"), std::string::npos)
            << err;
    EXPECT_EQ(err.find("WARNING: picture 4 "), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

TEST_F(SpriteRenderer, ParticleIsItsPictureScaledRotatedAndCentred)
{
    part::renderer::CSpriteRenderer* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(renderer->LoadConfiguration(FIXTURES + "renderer3.xml"));
    testing::internal::GetCapturedStderr();

    part::CParticle slots[4];
    slots[0].mLife = 1.f;
    slots[0].mSize = 0.5f;
    slots[0].mPosition = Vector2<float>(100.f, 50.f);
    slots[0].mColor = sf::Color(10, 20, 30, 40);
    slots[1].mLife = 0.f; // dead: not drawn
    slots[2].mLife = 1.f;
    slots[2].mTexture = 7; // no such picture: not drawn
    slots[3].mLife = 0.5f;
    slots[3].mTexture = 1;
    slots[3].mRotation = 90.f;

    const std::span<const sf::Vertex> v = renderer->BuildVertices(slots, 4);
    ASSERT_EQ(v.size(), 8u);
    // 32 x 16 at size 0.5: 16 x 8 pixels around the position.
    EXPECT_EQ(v[0].position, sf::Vector2f(92.f, 46.f));
    EXPECT_EQ(v[2].position, sf::Vector2f(108.f, 54.f));
    EXPECT_EQ(v[0].texCoords, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(v[2].texCoords, sf::Vector2f(32.f, 16.f));
    EXPECT_EQ(v[0].color, sf::Color(10, 20, 30, 40));
    // A quarter turn counter-clockwise on screen: the picture's top-left corner goes to the bottom-left.
    EXPECT_NEAR(v[4].position.x, -8.f, 1e-4f);
    EXPECT_NEAR(v[4].position.y, 8.f, 1e-4f);
    EXPECT_EQ(v[4].texCoords, sf::Vector2f(32.f, 0.f));
}

TEST_F(SpriteRenderer, TrimmedQuadsCoverOnlyWhatIsNotTransparentInTheSamePlace)
{
    part::renderer::CSpriteRenderer* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    ASSERT_TRUE(renderer->LoadConfiguration("data/effects/particles/renderer.xml"));
    part::CParticle slots[3];
    for (part::CParticle& p : slots) {
        p.mLife = 1.f;
        p.mSize = 1.f;
        p.mPosition = Vector2<float>(100.f, 100.f);
    }
    slots[0].mTexture = 1; // the dot: opaque from pixel 7 to 24 of its 32 x 32 cell at (32, 0)
    slots[1].mTexture = 2; // the spark reaches every edge of its cell
    slots[2].mColor.a = 0; // wholly transparent: nothing to fill when pixels are weighed by their alpha
    struct Case
    {
        bool trimmed;
        size_t vertices;
        sf::Vector2f dotTopLeft, dotBottomRight, dotTexTopLeft, sparkTopLeft;
    };
    const Case cases[] = {
        {false, 12u, {84.f, 84.f}, {116.f, 116.f}, {32.f, 0.f}, {84.f, 84.f}},
        // One pixel of margin kept around the opaque part for smooth sampling.
        {true, 8u, {90.f, 90.f}, {110.f, 110.f}, {38.f, 6.f}, {84.f, 84.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trimmed ? "trimmed" : "whole");
        const std::span<const sf::Vertex> v = renderer->BuildVertices(slots, 3, c.trimmed);
        ASSERT_EQ(v.size(), c.vertices);
        EXPECT_EQ(v[0].position, c.dotTopLeft);
        EXPECT_EQ(v[2].position, c.dotBottomRight);
        EXPECT_EQ(v[0].texCoords, c.dotTexTopLeft);
        EXPECT_EQ(v[4].position, c.sparkTopLeft);
    }
}

TEST_F(SpriteRenderer, ParticlesWhollyOffTheScreenAreLeftOutAndAnyCornerInsideKeepsOne)
{
    part::renderer::CSpriteRenderer* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    ASSERT_TRUE(renderer->LoadConfiguration("data/effects/particles/renderer.xml"));
    const Rect<float> screen(0.f, 0.f, 800.f, 600.f);
    // The spark fills its 32 x 32 cell: its corners lie 16 * sqrt(2) = 22.6 pixels from the middle at size 1, and a
    // particle is kept while that reach and a pixel more touch the screen.
    struct Case
    {
        Vector2<float> at;
        float size;
        float rotation;
        bool drawn;
    };
    const Case cases[] = {
        {{400.f, 300.f}, 1.f, 0.f, true},
        {{-24.f, 300.f}, 1.f, 0.f, false},
        // A corner turned by 45 degrees reaches 22.6 pixels out: 1.6 pixels of it on the screen.
        {{-21.f, 300.f}, 1.f, 45.f, true},
        {{400.f, 624.5f}, 1.f, 45.f, false},
        {{820.f, 300.f}, 2.f, 0.f, true},
        {{820.f, 300.f}, -2.f, 0.f, true},
        {{400.f, -47.5f}, 2.f, 0.f, false},
    };
    for (const Case& c : cases) {
        part::CParticle p;
        p.mLife = 1.f;
        p.mTexture = 2;
        p.mPosition = c.at;
        p.mSize = c.size;
        p.mRotation = c.rotation;
        const std::span<const sf::Vertex> all = renderer->BuildVertices(&p, 1, true);
        ASSERT_EQ(all.size(), 4u);
        bool inside = false;
        for (const sf::Vertex& v : all)
            inside = inside ||
                     (v.position.x >= 0.f && v.position.x <= 800.f && v.position.y >= 0.f && v.position.y <= 600.f);
        const std::span<const sf::Vertex> shown = renderer->BuildVertices(&p, 1, true, &screen);
        EXPECT_EQ(shown.size(), c.drawn ? 4u : 0u) << c.at.x << ", " << c.at.y;
        // Nothing with a corner on the screen is ever left out.
        if (inside) {
            EXPECT_EQ(shown.size(), 4u) << c.at.x << ", " << c.at.y;
        }
    }
}

TEST_F(SpriteRenderer, BlendModesMapOntoTheWindowLibrary)
{
    using R = part::renderer::CSpriteRenderer;
    EXPECT_EQ(R::ToSfBlendMode(0), sf::BlendAlpha);
    EXPECT_EQ(R::ToSfBlendMode(1), sf::BlendAdd);
    EXPECT_EQ(R::ToSfBlendMode(2), sf::BlendMultiply);
    EXPECT_EQ(R::ToSfBlendMode(3), sf::BlendNone);
}

} // namespace
