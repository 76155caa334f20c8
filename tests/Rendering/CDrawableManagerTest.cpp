#include "CGameOptions.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Rendering/CScreenView.h"
#include "Rendering/IDrawable.h"
#include "ResourceManager/OpaqueBounds.h"
#include "Platform/IEngineSettings.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "../../bench/FragmentCount.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gDrawn;

class CRecorder : public IDrawable
{
public:
    explicit CRecorder(std::string name) : mName(std::move(name)) {}
    void Draw(sf::RenderWindow*) override { gDrawn.push_back(mName); }
    std::string mName;
};

class DrawableManager : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        manager = CDrawableManager::GetSingleton();
        gDrawn.clear();
    }

    std::vector<std::string> DrawnNames()
    {
        gDrawn.clear();
        manager->DrawFrame(nullptr);
        return gDrawn;
    }

    CDrawableManager* manager = nullptr;
};

} // namespace

TEST_F(DrawableManager, DrawsFromLayer100DownToZeroInRegistrationOrder)
{
    CRecorder top("top"), bottom("bottom"), first("first"), second("second");
    manager->RegisterDrawable(&top, 0);
    manager->RegisterDrawable(&bottom, 100);
    manager->RegisterDrawable(&first, 50);
    manager->RegisterDrawable(&second, 50);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"bottom", "first", "second", "top"}));
    EXPECT_EQ(second.mZIndex, 50);
    EXPECT_EQ(second.mIndexInLayer, 1);
}

TEST_F(DrawableManager, RemovalMovesTheLastDrawableIntoTheGap)
{
    CRecorder a("A"), b("B"), c("C");
    for (CRecorder* d : {&a, &b, &c})
        manager->RegisterDrawable(d, 10);
    manager->UnregisterDrawable(&a);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(c.mIndexInLayer, 0);
    EXPECT_EQ(b.mIndexInLayer, 1);
    EXPECT_EQ(a.mIndexInLayer, -1);
    EXPECT_EQ(a.mZIndex, -1);
    // Removing the last one simply shortens the layer; removing an unregistered one changes nothing.
    manager->UnregisterDrawable(&b);
    manager->UnregisterDrawable(&b);
    manager->UnregisterDrawable(nullptr);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"C"}));
}

TEST_F(DrawableManager, RegisteringAgainMovesToTheEndOrToAnotherLayer)
{
    CRecorder a("A"), b("B");
    manager->RegisterDrawable(&a, 20);
    manager->RegisterDrawable(&b, 20);
    manager->RegisterDrawable(&a, 20);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"B", "A"}));
    manager->RegisterDrawable(&b, 10);
    EXPECT_EQ(manager->GetLayer(20).size(), 1u);
    EXPECT_EQ(b.mZIndex, 10);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DrawableManager, InvisibleDrawableKeepsItsPlaceButIsNotDrawn)
{
    CRecorder a("A"), b("B");
    manager->RegisterDrawable(&a, 5);
    manager->RegisterDrawable(&b, 5);
    a.mVisible = false;
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(a.mIndexInLayer, 0);
    a.mVisible = true;
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DrawableManager, BadZIndexWarnsAndChangesNothing)
{
    CRecorder a("A");
    manager->RegisterDrawable(&a, 7);
    testing::internal::CaptureStderr();
    manager->RegisterDrawable(&a, 101);
    EXPECT_EQ(manager->CreateHudSprite(-1), nullptr);
    EXPECT_EQ(manager->CreateDisplayable(101), nullptr);
    EXPECT_EQ(manager->CreateHudStaticText(-5), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("warning, CDrawableManager::CreateMooMoo, zIndex > Z_MAX; returning null\n"), std::string::npos);
    EXPECT_NE(err.find("warning: CDrawableManager::CreateMooMoo, zIndex < 0 ; returning null\n"), std::string::npos);
    EXPECT_EQ(a.mZIndex, 7);
    for (int z = 0; z <= CDrawableManager::Z_MAX; ++z)
        EXPECT_EQ(manager->GetLayer(z).size(), z == 7 ? 1u : 0u) << z;
}

TEST_F(DrawableManager, DeletingADrawableTakesItOutOfItsLayer)
{
    CRecorder keep("keep");
    manager->RegisterDrawable(&keep, 3);
    auto* gone = new CRecorder("gone");
    manager->RegisterDrawable(gone, 3);
    manager->RegisterDrawable(new CRecorder("destroyed"), 3);
    manager->DestroyDrawable(manager->GetLayer(3)[2]);
    delete gone;
    delete new CRecorder("never registered");
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"keep"}));

    testing::internal::CaptureStderr();
    manager->DestroyDrawable(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: CDrawableManager::DestroyDrawable: tried to destroy null drawable\n");
}

TEST_F(DrawableManager, CloneOfHudSpriteGoesOnTopOfTheSourceLayer)
{
    EXPECT_EQ(manager->CloneHudSprite(nullptr, 2), nullptr);
    CHudSprite* source = manager->CreateHudSprite(28);
    ASSERT_NE(source, nullptr);
    CHudSprite* clone = manager->CloneHudSprite(source, -1);
    EXPECT_EQ(clone->mZIndex, 28);
    EXPECT_EQ(clone->mIndexInLayer, 1);
    CHudSprite* dragged = manager->CloneHudSprite(source, 2);
    EXPECT_EQ(dragged->mZIndex, 2);
    // A bad layer still makes the clone, unregistered.
    testing::internal::CaptureStderr();
    CHudSprite* lost = manager->CloneHudSprite(source, 300);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->mZIndex, -1);
    for (IDrawable* d : {static_cast<IDrawable*>(source), static_cast<IDrawable*>(clone),
                         static_cast<IDrawable*>(dragged), static_cast<IDrawable*>(lost)})
        manager->DestroyDrawable(d);
    EXPECT_TRUE(manager->GetLayer(28).empty());
}

TEST_F(DrawableManager, DrawableMayDestroyAnotherWhileDrawing)
{
    struct CKiller : IDrawable
    {
        IDrawable* victim = nullptr;
        void Draw(sf::RenderWindow*) override
        {
            gDrawn.push_back("killer");
            if (victim)
                CDrawableManager::GetSingleton()->DestroyDrawable(victim);
            victim = nullptr;
        }
    } killer;
    manager->RegisterDrawable(&killer, 9);
    killer.victim = new CRecorder("victim");
    manager->RegisterDrawable(killer.victim, 9);
    CRecorder last("last");
    manager->RegisterDrawable(&last, 9);
    // The victim's place is taken by "last", which is still drawn in the same pass.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"killer", "last"}));
}

TEST_F(DrawableManager, RunsOfDisplayablesGoOutAsOneDrawCallInTheirOrder)
{
    auto* window = new sf::RenderWindow(sf::VideoMode(200, 200), "batch", sf::Style::None);
    mLoop->mWindow = window;
    // Different images: they share a page of the sprite atlas, so they still share a draw call.
    const char* images[] = {"data/effects/anims/explosion-fire-1.png", "data/effects/anims/explosion-green-2.png"};
    std::vector<CDisplayable*> displayables;
    for (int i = 0; i < 6; ++i) {
        CDisplayable* d = manager->CreateDisplayable(30);
        d->SetStaticImage(images[i % 2]);
        d->SetPosition(float(i), 1.f);
        displayables.push_back(d);
    }
    CDisplayable* hidden = manager->CreateDisplayable(30);
    hidden->SetCanDraw(false);
    CDisplayable* behind = manager->CreateDisplayable(31);
    behind->SetStaticImage(images[0]);

    const size_t before = manager->GetBatch().GetDrawCalls();
    EXPECT_TRUE(DrawnNames().empty());
    EXPECT_EQ(manager->GetBatch().GetDrawCalls() - before, 1u) << "two layers, one texture: one vertex array";

    // Something that draws on its own splits the run, and is drawn between the two halves.
    CRecorder recorder("recorder");
    manager->RegisterDrawable(&recorder, 30);
    manager->RegisterDrawable(displayables[4], 30);
    manager->RegisterDrawable(displayables[5], 30);
    const size_t split = manager->GetBatch().GetDrawCalls();
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"recorder"});
    EXPECT_EQ(manager->GetBatch().GetDrawCalls() - split, 2u);

    // A clipped displayable draws alone too.
    manager->UnregisterDrawable(&recorder);
    displayables[1]->SetClipRect(0, 0, 100, 100);
    const size_t clipped = manager->GetBatch().GetDrawCalls();
    DrawnNames();
    EXPECT_EQ(manager->GetBatch().GetDrawCalls() - clipped, 2u);

    for (CDisplayable* d : displayables)
        manager->DestroyDrawable(d);
    manager->DestroyDrawable(hidden);
    manager->DestroyDrawable(behind);
}

// Opaque pictures drawn untinted replace what lies below rather than blend with it; the picture is the same as
// drawing every displayable on its own with blending, and the change of blend mode splits the vertex array.
TEST_F(DrawableManager, OpaquePicturesReplaceWhatLiesBelowWithTheSameLook)
{
    auto* window = new sf::RenderWindow(sf::VideoMode(200, 200), "opaque", sf::Style::None);
    mLoop->mWindow = window;
    CDisplayable* behind = manager->CreateDisplayable(31);
    behind->SetStaticImage("data/effects/anims/explosion-fire-1.png");
    behind->SetPosition(1.f, 1.f);
    CDisplayable* tile = manager->CreateDisplayable(30);
    tile->SetStaticImage("data/maps/themes/meadow/grass1.png");
    tile->SetPosition(1.3f, 1.2f);
    CDisplayable* tinted = manager->CreateDisplayable(30);
    tinted->SetStaticImage("data/maps/themes/meadow/dirt1.png");
    tinted->SetPosition(0.8f, 1.6f);
    tinted->SetColor(sf::Color(255, 255, 255, 120));
    const auto picture = [window] {
        sf::Texture capture;
        capture.create(window->getSize().x, window->getSize().y);
        capture.update(*window);
        return capture.copyToImage();
    };

    window->clear(sf::Color(20, 40, 60, 0));
    const size_t before = manager->GetBatch().GetDrawCalls();
    EXPECT_TRUE(DrawnNames().empty());
    EXPECT_EQ(manager->GetBatch().GetDrawCalls() - before, 3u) << "blended, replaced, blended";
    const sf::Image batched = picture();

    window->clear(sf::Color(20, 40, 60, 0));
    for (CDisplayable* d : {behind, tile, tinted})
        d->Draw(window);
    const sf::Image alone = picture();
    ASSERT_EQ(batched.getSize(), alone.getSize());
    int different = 0;
    for (unsigned y = 0; y < alone.getSize().y; ++y)
        for (unsigned x = 0; x < alone.getSize().x; ++x)
            different += batched.getPixel(x, y) != alone.getPixel(x, y) ? 1 : 0;
    EXPECT_EQ(different, 0);

    for (CDisplayable* d : {behind, tile, tinted})
        manager->DestroyDrawable(d);
}

// Pictures with clear parts (rings, splashes, an explosion's first frame) draw only the cells that hold colour,
// and the picture is exactly the one drawing each sprite whole gives, in views at the window's size, zoomed and
// off whole pixels, for sprites at their size, shrunk, grown, mirrored or tinted.
TEST_F(DrawableManager, SpritesDrawOnlyTheirColouredCellsWithTheSameLook)
{
    auto* window = new sf::RenderWindow(sf::VideoMode(320, 240), "cells", sf::Style::None);
    mLoop->mWindow = window;
    std::vector<CDisplayable*> displayables;
    auto add = [&](const char* image, float x, float y) {
        CDisplayable* d = manager->CreateDisplayable(30);
        d->SetStaticImage(image);
        d->SetPosition(x, y);
        displayables.push_back(d);
        return d;
    };
    add("data/maps/themes/meadow/grass1.png", 1.5f, 1.5f)->SetScale(3.f); // opaque, under the rest
    add("data/effects/magic/magiccircle1.png", 1.5f, 1.5f);               // 256 texels on 64 pixels
    add("data/effects/blood/blood1.png", 2.5f, 0.5f);                     // 128 on 64
    add("data/effects/blood/blood2.png", 2.31f, 1.77f);
    add("data/effects/firecircle.png", 0.62f, 2.43f)->SetScale(0.7f);
    CDisplayable* first = add("data/effects/anims/explosion-fire-1.png", 3.37f, 2.41f);
    first->SetSubRect(0, 0, 64, 64); // the first frame: a small flame amid clear texels
    CDisplayable* mirrored = add("data/effects/anims/explosion-fire-1.png", 4.f, 1.f);
    mirrored->SetSubRect(64, 0, 128, 64);
    mirrored->GetSFSprite()->SetMirror(true);
    add("data/effects/frost-wave.png", 3.5f, 0.5f)->SetColor(sf::Color(255, 200, 120, 150));
    // Large on screen, a ring keeps its clear middle apart from its sides.
    add("data/effects/magic/magiccircle2.png", 2.6f, 1.9f)->SetScale(2.5f);
    const auto picture = [window] {
        sf::Texture capture;
        capture.create(window->getSize().x, window->getSize().y);
        capture.update(*window);
        return capture.copyToImage();
    };
    struct SView
    {
        const char* mName;
        sf::FloatRect mSeen;
    };
    const SView views[] = {
        {"the window's size", sf::FloatRect(0.f, 0.f, 320.f, 240.f)},
        {"zoomed twice", sf::FloatRect(40.f, 30.f, 160.f, 120.f)},
        {"zoomed by 1.25 off whole pixels", sf::FloatRect(13.3f, 7.7f, 256.f, 192.f)},
    };
    for (const SView& v : views) {
        window->setView(sf::View(v.mSeen));
        window->clear(sf::Color(20, 40, 60, 0));
        const double batchedFragments = CountFragments([&] { DrawnNames(); });
        const sf::Image batched = picture();
        window->clear(sf::Color(20, 40, 60, 0));
        const double wholeFragments = CountFragments([&] {
            for (CDisplayable* d : displayables)
                d->Draw(window);
        });
        const sf::Image whole = picture();
        int different = 0;
        for (unsigned y = 0; y < whole.getSize().y; ++y)
            for (unsigned x = 0; x < whole.getSize().x; ++x)
                different += batched.getPixel(x, y) != whole.getPixel(x, y) ? 1 : 0;
        EXPECT_EQ(different, 0) << v.mName;
        if (wholeFragments >= 0.) {
            EXPECT_LT(batchedFragments, wholeFragments * 0.9) << v.mName;
        }
    }
    for (CDisplayable* d : displayables)
        manager->DestroyDrawable(d);
}

// The coloured part of a picture: the margins in which every pixel is fully transparent are left out.
TEST(OpaqueBounds, MeasuresTheRectangleOfPixelsWithAnyAlpha)
{
    struct SCase
    {
        const char* mName;
        std::vector<sf::Vector2u> mColoured;
        sf::IntRect mExpected;
    };
    const SCase cases[] = {
        {"no coloured pixel", {}, sf::IntRect()},
        {"one pixel inside", {{3, 2}}, sf::IntRect(3, 2, 1, 1)},
        {"the corners", {{0, 0}, {7, 5}}, sf::IntRect(0, 0, 8, 6)},
        {"a diagonal", {{2, 4}, {5, 1}}, sf::IntRect(2, 1, 4, 4)},
        {"the last column alone", {{7, 3}}, sf::IntRect(7, 3, 1, 1)},
    };
    for (const SCase& c : cases) {
        sf::Image image;
        image.create(8, 6, sf::Color(255, 255, 255, 0));
        for (const sf::Vector2u& at : c.mColoured)
            image.setPixel(at.x, at.y, sf::Color(0, 0, 0, 1));
        EXPECT_EQ(OpaqueBounds::Measure(image), c.mExpected) << c.mName;
    }
    EXPECT_EQ(OpaqueBounds::Measure(sf::Image()), sf::IntRect());
}

// The cells a smooth draw can take colour from: those within one texel of a coloured pixel, cut to the coloured
// rectangle grown by one texel; a picture whose side is no multiple of the cell has narrower cells at its edge.
TEST(OpaqueBounds, KeepsTheCellsWithinAFiltersReachOfColour)
{
    constexpr int C = OpaqueBounds::CELL;
    struct SCase
    {
        const char* mName;
        std::vector<sf::Vector2u> mColoured;
        std::vector<sf::IntRect> mExpected;
    };
    const SCase cases[] = {
        {"no coloured pixel", {}, {}},
        {"inside one cell", {{C + 3, C + 4}}, {sf::IntRect(C + 2, C + 3, 3, 3)}},
        {"on a cell's right edge, the next cell too",
         {{C - 1, 5}},
         {sf::IntRect(C - 2, 4, 2, 3), sf::IntRect(C, 4, 1, 3)}},
        {"on a corner, four cells",
         {{C, C}},
         {sf::IntRect(C - 1, C - 1, 1, 1), sf::IntRect(C, C - 1, 2, 1), sf::IntRect(C - 1, C, 1, 2),
          sf::IntRect(C, C, 2, 2)}},
        {"colour in two far corners leaves the cells between out",
         {{0, 0}, {2 * C + 4, 2 * C + 4}},
         {sf::IntRect(0, 0, C, C), sf::IntRect(2 * C, 2 * C, 5, 5)}},
    };
    for (const SCase& c : cases) {
        sf::Image image;
        image.create(2 * C + 5, 2 * C + 5, sf::Color(255, 255, 255, 0));
        for (const sf::Vector2u& at : c.mColoured)
            image.setPixel(at.x, at.y, sf::Color(0, 0, 0, 1));
        const OpaqueBounds::SColouredPart part = OpaqueBounds::MeasurePart(image);
        EXPECT_EQ(part.mBounds, OpaqueBounds::Measure(image)) << c.mName;
        EXPECT_EQ(part.mCells, c.mExpected) << c.mName;
    }
}

// Pieces join into the rectangle round them only where it adds fewer texels than a quad costs; whatever joins,
// the rectangles hold every piece and never overlap (an overlap would blend a pixel twice).
TEST(OpaqueBounds, JoinsPiecesOnlyWhereTheRectangleRoundThemIsCheap)
{
    using R = sf::IntRect;
    struct SCase
    {
        const char* mName;
        std::vector<R> mPieces;
        float mQuadTexels;
        std::vector<R> mExpected;
    };
    const SCase cases[] = {
        {"a ring's row keeps its clear middle",
         {R(0, 0, 16, 16), R(48, 0, 16, 16)},
         100.f,
         {R(0, 0, 16, 16), R(48, 0, 16, 16)}},
        {"a narrow middle is drawn over", {R(0, 0, 16, 16), R(48, 0, 16, 16)}, 600.f, {R(0, 0, 64, 16)}},
        {"rows of one piece make a band",
         {R(0, 0, 32, 16), R(0, 16, 32, 16), R(8, 32, 16, 16)},
         0.f,
         {R(0, 0, 32, 32), R(8, 32, 16, 16)}},
        {"a band steps over an empty row", {R(0, 0, 32, 16), R(0, 32, 32, 16)}, 600.f, {R(0, 0, 32, 48)}},
        {"a row of two pieces joins neither row round it",
         {R(0, 0, 64, 16), R(0, 16, 16, 16), R(60, 16, 16, 16), R(0, 32, 64, 16)},
         500.f,
         {R(0, 0, 64, 16), R(0, 16, 16, 16), R(60, 16, 16, 16), R(0, 32, 64, 16)}},
        {"nothing", {}, 1000.f, {}},
    };
    for (const SCase& c : cases) {
        std::vector<R> pieces = c.mPieces;
        OpaqueBounds::JoinPieces(pieces, c.mQuadTexels);
        EXPECT_EQ(pieces, c.mExpected) << c.mName;
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(pieces[i].intersects(pieces[j])) << c.mName << ": " << i << " and " << j;
        for (const R& piece : c.mPieces) {
            int covered = 0;
            for (const R& joined : pieces) {
                R common;
                if (joined.intersects(piece, common))
                    covered += common.width * common.height;
            }
            EXPECT_EQ(covered, piece.width * piece.height) << c.mName;
        }
    }
}

// A sprite sheet's frames are drawn again and again: the pieces kept with the picture answer each frame's rectangle
// and quad cost as working them out afresh would, whichever was asked before and however many were kept.
TEST(OpaqueBounds, KeptPiecesAnswerEachRectangleAsWorkingThemOutAgain)
{
    constexpr int C = OpaqueBounds::CELL;
    sf::Image image;
    image.create(4 * C, 2 * C, sf::Color(255, 255, 255, 0));
    // Coloured cells at both ends of the top row and below the first: pieces that join only where a quad costs more
    // than the clear cells between them.
    for (const sf::Vector2u at : {sf::Vector2u(5, 5), sf::Vector2u(3 * C + 5, 5), sf::Vector2u(5, C + 5)})
        image.setPixel(at.x, at.y, sf::Color(0, 0, 0, 200));
    const OpaqueBounds::SColouredPart part = OpaqueBounds::MeasurePart(image);
    const sf::IntRect frames[] = {sf::IntRect(0, 0, 2 * C, 2 * C), sf::IntRect(2 * C, 0, 2 * C, 2 * C),
                                  sf::IntRect(0, 0, 4 * C, C)};
    const auto fresh = [&](const sf::IntRect& rect, float quadTexels) {
        std::vector<sf::IntRect> pieces;
        OpaqueBounds::CellPieces(part, rect, true, pieces);
        OpaqueBounds::JoinPieces(pieces, quadTexels);
        return pieces;
    };
    for (int round = 0; round < 3; ++round)
        for (int cost = 0; cost < 30; ++cost) // more costs than are kept, so the kept ones start again
            for (const sf::IntRect& rect : frames) {
                const float quadTexels = 40.f * static_cast<float>(cost);
                EXPECT_EQ(OpaqueBounds::JoinedPieces(part, rect, quadTexels), fresh(rect, quadTexels))
                    << rect.left << "," << rect.top << " at " << quadTexels;
            }
}

// The clear middle of a ring: grown to the last texel whose filter reach stays clear of colour, never taken from
// the clear margins round the colour; the picture less that middle is cut into triangles that cover the rest of
// the picture's rectangle exactly, and only when the middle lies inside the part of the picture drawn.
TEST(OpaqueBounds, FindsTheClearMiddleOfARingAndCutsItOut)
{
    constexpr int C = OpaqueBounds::CELL;
    constexpr int SIDE = 6 * C;
    struct SCase
    {
        const char* mName;
        int mFrom, mTo;           // the coloured square [mFrom, mTo) on each axis
        int mClearFrom, mClearTo; // and the clear square inside it
        sf::IntRect mExpected;
    };
    const SCase cases[] = {
        {"a frame two texels wide", 0, SIDE, 2, SIDE - 2, sf::IntRect(3, 3, SIDE - 6, SIDE - 6)},
        {"a frame amid clear margins", C + 3, SIDE - C - 3, C + 5, SIDE - C - 5,
         sf::IntRect(C + 6, C + 6, SIDE - 2 * C - 12, SIDE - 2 * C - 12)},
        {"a clear middle narrower than a cell and the filter's reach", 0, SIDE, C + 1, 2 * C + 1, sf::IntRect()},
        {"a filled square", C + 3, SIDE - C - 3, 0, 0, sf::IntRect()},
    };
    for (const SCase& c : cases) {
        sf::Image image;
        image.create(SIDE, SIDE, sf::Color(255, 255, 255, 0));
        for (int y = c.mFrom; y < c.mTo; ++y)
            for (int x = c.mFrom; x < c.mTo; ++x)
                if (x < c.mClearFrom || x >= c.mClearTo || y < c.mClearFrom || y >= c.mClearTo)
                    image.setPixel(unsigned(x), unsigned(y), sf::Color(0, 0, 0, 1));
        const OpaqueBounds::SColouredPart part = OpaqueBounds::MeasurePart(image);
        EXPECT_EQ(part.mHole, c.mExpected) << c.mName;
        std::vector<sf::Vector2f> corners;
        const sf::IntRect whole(0, 0, SIDE, SIDE);
        ASSERT_EQ(OpaqueBounds::AroundHole(part, whole, corners), c.mExpected.width > 0) << c.mName;
        double area = 0.;
        for (size_t i = 0; i + 2 < corners.size(); i += 3) {
            const sf::Vector2f a = corners[i + 1] - corners[i], b = corners[i + 2] - corners[i];
            area += std::abs(double(a.x) * b.y - double(a.y) * b.x) / 2.;
        }
        EXPECT_EQ(area, corners.empty() ? 0. : SIDE * SIDE - c.mExpected.width * c.mExpected.height) << c.mName;
        // A part of the picture that the middle reaches the edge of, or goes past, keeps the picture whole.
        if (c.mExpected.width > 0) {
            EXPECT_FALSE(OpaqueBounds::AroundHole(part, sf::IntRect(0, 0, SIDE, c.mExpected.top + 4), corners));
            EXPECT_FALSE(OpaqueBounds::AroundHole(part, sf::IntRect(c.mExpected.left, 0, SIDE, SIDE), corners));
            EXPECT_TRUE(corners.empty());
        }
    }
}

namespace {

// How many pixels of two pictures of one size differ.
int DifferingPixels(const sf::Image& a, const sf::Image& b)
{
    int count = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
            count += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
    return count;
}

// The interface shown at its own size in a small window (the configured resolution is the window's), and one
// sprite of it drawn through CHudSprite or whole through the window library.
class HudPicture : public DrawableManager
{
protected:
    void SetUp() override
    {
        DrawableManager::SetUp();
        CGameOptions* options = CGameOptions::GetSingleton();
        mSavedSize = sf::Vector2u(options->GetScreenWidth(), options->GetScreenHeight());
        options->SetScreenSize(400, 300);
        ASSERT_EQ(IEngineSettings::Get().GetScreenWidth(), 400u);
        // The window closes with the test; the pictures' textures stay loaded for the next one in the process.
        TestSupport::KeepGraphicsContext();
        mWindow = new sf::RenderWindow(sf::VideoMode(400, 300), "coloured part", sf::Style::None);
        mLoop->mWindow = mWindow;
        mSprite = manager->CreateHudSprite(20);
    }

    void TearDown() override
    {
        manager->DestroyDrawable(mSprite);
        mLoop->mWindow = nullptr;
        delete mWindow;
        CGameOptions::GetSingleton()->SetScreenSize(mSavedSize.x, mSavedSize.y);
        DrawableManager::TearDown();
    }

    // Sets the picture on the sprite and gives its coloured part (null when it was never measured).
    const OpaqueBounds::SColouredPart* Show(const char* name)
    {
        System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(name);
        if (!image)
            return nullptr;
        mSprite->GetSFSprite()->setTexture(image->GetTexture(), true);
        return OpaqueBounds::Find(&image->GetTexture());
    }

    sf::Image DrawnByTheSprite()
    {
        return Drawn([this] { mSprite->Draw(mWindow); });
    }

    sf::Image DrawnWhole()
    {
        return Drawn([this] {
            CScreenView screen(*mWindow);
            mWindow->draw(*mSprite->GetSFSprite());
        });
    }

    template <class F> sf::Image Drawn(F draw)
    {
        mWindow->clear(mBackground);
        draw();
        sf::Texture capture;
        capture.create(mWindow->getSize().x, mWindow->getSize().y);
        capture.update(*mWindow);
        return capture.copyToImage();
    }

    const sf::Color mBackground = sf::Color(20, 40, 60, 0);
    sf::RenderWindow* mWindow = nullptr;
    CHudSprite* mSprite = nullptr;
    sf::Vector2u mSavedSize;
};

} // namespace

// Interface pictures with wide transparent margins or a transparent middle (the badge's lit foreground, a ring
// and a radial bar) drawn upright by their coloured cells give exactly the pixels of the whole picture: plain or
// tinted, at whole pixels or partly off the screen, by a part of the picture; at half a pixel, drawn whole, too.
TEST_F(HudPicture, UprightPictureDrawnByItsColouredPartLooksTheSameAsTheWholePicture)
{
    struct SCase
    {
        sf::Vector2f mPosition;
        sf::Color mColor;
        sf::IntRect mRect; // the whole picture when empty
    };
    const SCase cases[] = {{{0.f, 0.f}, sf::Color::White, {}},
                           {{37.f, 11.f}, sf::Color(255, 200, 100, 150), {}},
                           {{-90.f, -60.f}, sf::Color::White, {}},
                           {{150.f, 40.f}, sf::Color::White, {30, 50, 117, 90}},
                           {{300.5f, 100.f}, sf::Color::White, {}}};
    sf::Sprite& drawn = *mSprite->GetSFSprite();
    for (const char* name : {"data/GUI/hud/fg.png", "data/GUI/hud/p0-circle1.png", "data/GUI/hud/hp.png"}) {
        const OpaqueBounds::SColouredPart* coloured = Show(name);
        ASSERT_NE(coloured, nullptr) << name;
        const sf::IntRect full = drawn.getTextureRect();
        int cellArea = 0;
        for (const sf::IntRect& cell : coloured->mCells)
            cellArea += cell.width * cell.height;
        EXPECT_LT(cellArea, full.width * full.height / 2) << name;
        for (const SCase& c : cases) {
            drawn.setTextureRect(c.mRect.width > 0 ? c.mRect : full);
            drawn.setPosition(c.mPosition);
            drawn.setColor(c.mColor);
            const sf::Image part = DrawnByTheSprite(), whole = DrawnWhole();
            int different = 0;
            for (unsigned y = 0; y < whole.getSize().y; ++y)
                for (unsigned x = 0; x < whole.getSize().x; ++x)
                    different += part.getPixel(x, y) != whole.getPixel(x, y) ? 1 : 0;
            EXPECT_EQ(different, 0) << name << " at " << c.mPosition.x << ", " << c.mPosition.y;
        }
    }
}

// A picture drawn again after anything it is drawn from has changed (its place, turn, size, colour, rectangle,
// picture, or the measure of its picture) looks as a sprite drawing it for the first time.
TEST_F(HudPicture, PictureDrawnAgainAfterAChangeLooksAsDrawnTheFirstTime)
{
    ASSERT_NE(Show("data/GUI/hud/p0-circle1.png"), nullptr);
    const sf::Texture* ring = mSprite->GetSFSprite()->getTexture();
    System::Resource::CImage* fg = System::Resource::CResourceManager::GetSingleton()->GetImage("data/GUI/hud/fg.png");
    ASSERT_NE(fg, nullptr);
    const OpaqueBounds::SColouredPart kept = *OpaqueBounds::Find(ring);
    OpaqueBounds::SColouredPart cornerOnly = kept;
    cornerOnly.mCells.assign(1, kept.mCells.front());
    cornerOnly.mHole = sf::IntRect();
    const std::pair<const char*, std::function<void(sf::Sprite&)>> changes[] = {
        {"nothing", [](sf::Sprite&) {}},
        {"moved", [](sf::Sprite& s) { s.move(13.f, -7.f); }},
        {"half a pixel", [](sf::Sprite& s) { s.move(0.5f, 0.f); }},
        {"turned", [](sf::Sprite& s) { s.setRotation(30.f); }},
        {"turned on", [](sf::Sprite& s) { s.setRotation(s.getRotation() + 12.f); }},
        {"sized", [](sf::Sprite& s) { s.setScale(1.5f, 0.75f); }},
        {"centred", [](sf::Sprite& s) { s.setOrigin(20.f, 3.f); }},
        {"coloured", [](sf::Sprite& s) { s.setColor(sf::Color(200, 100, 50, 180)); }},
        {"rectangle", [](sf::Sprite& s) { s.setTextureRect(sf::IntRect(20, 10, 100, 120)); }},
        {"picture", [fg](sf::Sprite& s) { s.setTexture(fg->GetTexture(), true); }},
        {"measured anew", [&](sf::Sprite&) { OpaqueBounds::Set(ring, cornerOnly); }},
    };
    for (const auto& [what, change] : changes) {
        sf::Sprite& drawn = *mSprite->GetSFSprite();
        drawn = sf::Sprite(*ring);
        drawn.setPosition(60.f, 40.f);
        drawn.setRotation(what == std::string("turned on") ? 10.f : 0.f);
        OpaqueBounds::Set(ring, kept);
        DrawnByTheSprite();
        change(drawn);
        const sf::Image again = DrawnByTheSprite();
        CHudSprite* fresh = manager->CloneHudSprite(mSprite, -1);
        *fresh->GetSFSprite() = drawn;
        const sf::Image first = Drawn([this, fresh] { fresh->Draw(mWindow); });
        EXPECT_EQ(DifferingPixels(again, first), 0) << what;
        EXPECT_NE(DifferingPixels(again, Drawn([] {})), 0) << what;
        manager->DestroyDrawable(fresh);
    }
    OpaqueBounds::Set(ring, kept);
}

// The badge's rings turn, and a turned or stretched ring is drawn by its cells apart. Past them the screen keeps
// its pixels; on the ring a pixel may differ from the whole picture's only by the rounding of where it samples
// the picture: by a step or two of 255, in a small share of the ring's pixels. The outer ring, whose colour
// reaches its picture's edge, is drawn whole but for its clear middle, which the same holds for.
TEST_F(HudPicture, TurnedRingDrawnByItsCellsDiffersFromTheWholePictureOnlyByRounding)
{
    sf::Sprite& drawn = *mSprite->GetSFSprite();
    for (const char* name : {"data/GUI/hud/p0-circle1.png", "data/GUI/hud/p0-circle2.png"}) {
        const OpaqueBounds::SColouredPart* coloured = Show(name);
        ASSERT_NE(coloured, nullptr) << name;
        EXPECT_GT(coloured->mHole.width, 60) << name;
        drawn.setOrigin(90.f, 90.f);
        int changed = 0, different = 0, largest = 0;
        for (float angle = 0.f; angle < 360.f; angle += 13.7f)
            for (float scale : {1.f, 1.3f}) {
                drawn.setRotation(angle);
                drawn.setScale(scale, scale);
                drawn.setPosition(200.25f, 150.5f);
                const sf::Image part = DrawnByTheSprite(), whole = DrawnWhole();
                for (unsigned y = 0; y < whole.getSize().y; ++y)
                    for (unsigned x = 0; x < whole.getSize().x; ++x) {
                        const sf::Color a = part.getPixel(x, y), b = whole.getPixel(x, y);
                        changed += b != mBackground ? 1 : 0;
                        const int step = std::max(
                            {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                        different += step > 0 ? 1 : 0;
                        largest = std::max(largest, step);
                    }
            }
        EXPECT_GT(changed, 0) << name;
        EXPECT_LE(largest, 2) << name;
        EXPECT_LT(different * 100, changed) << name;
    }
}

// Near the screen's edges an interface sprite or text left out as lying off the screen must be one that would
// have drawn nothing, and a scissor left off as taking in the whole window one that would have cut nothing: each
// case gives the pixels the window library gives drawing it as it is, with the scissor on where one is asked for.
TEST_F(HudPicture, SpritesAndTextsAtTheScreensEdgesAndScissorsLookAsDrawnDirectly)
{
    sf::Image white;
    white.create(1, 1, sf::Color::White);
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(white));
    sf::Sprite& drawn = *mSprite->GetSFSprite();
    drawn.setTexture(texture, true);
    drawn.setScale(10.f, 10.f);
    struct SSpriteCase
    {
        sf::Vector2f mPosition;
        float mRotation;
        bool mShows; // covers some pixel's middle
    };
    const SSpriteCase sprites[] = {
        {{-9.4f, 50.f}, 0.f, true},   {{-9.6f, 50.f}, 0.f, false},  {{50.f, -9.4f}, 0.f, true},
        {{50.f, -9.6f}, 0.f, false},  {{399.4f, 50.f}, 0.f, true},  {{399.6f, 50.f}, 0.f, false},
        {{50.f, 299.4f}, 0.f, true},  {{50.f, 299.6f}, 0.f, false}, {{-6.f, -6.f}, 45.f, true},
        {{-6.9f, -5.f}, 45.f, false}, {{-14.5f, 0.f}, 135.f, false}};
    for (const SSpriteCase& c : sprites) {
        drawn.setPosition(c.mPosition);
        drawn.setRotation(c.mRotation);
        const sf::Image part = DrawnByTheSprite(), whole = DrawnWhole();
        EXPECT_EQ(DifferingPixels(part, whole), 0)
            << c.mPosition.x << ", " << c.mPosition.y << " turned " << c.mRotation;
        EXPECT_EQ(DifferingPixels(whole, Drawn([] {})) > 0, c.mShows) << c.mPosition.x << ", " << c.mPosition.y;
    }

    // Scissors round the window, and a pixel short of it on each side.
    drawn.setRotation(0.f);
    drawn.setScale(400.f, 300.f);
    drawn.setPosition(0.f, 0.f);
    struct SScissorCase
    {
        int mLeft, mTop, mRight, mBottom;
        int mCut; // pixels the scissor keeps as they were
    };
    const SScissorCase scissors[] = {{0, 0, 400, 300, 0},         {-5, -5, 405, 305, 0}, {1, 0, 400, 300, 300},
                                     {0, 1, 400, 300, 400},       {0, 0, 399, 300, 300}, {0, 0, 400, 299, 400},
                                     {100, 100, 200, 150, 115000}};
    for (const SScissorCase& c : scissors) {
        mSprite->SetClipRect(c.mLeft, c.mTop, c.mRight, c.mBottom);
        const sf::Image part = DrawnByTheSprite();
        EXPECT_EQ(DifferingPixels(part, Drawn([] {})), 400 * 300 - c.mCut)
            << c.mLeft << " " << c.mTop << " " << c.mRight << " " << c.mBottom;
        // The test is off again after the sprite.
        sf::Image after = Drawn([this] {
            CScreenView screen(*mWindow);
            mWindow->draw(*mSprite->GetSFSprite());
        });
        EXPECT_EQ(DifferingPixels(after, DrawnWhole()), 0);
    }

    // The console's lines sit above the screen while it is up, and its last line comes in first as it slides
    // down; a turned, outlined text reaches past its glyphs' bounds on the left.
    CHudStaticText* text = manager->CreateHudStaticText(3);
    text->SetFont("data/GUI/font-console.ttf", 14);
    sf::Text& lines = *text->GetSFString();
    lines.setString("first line\nlast line, gjpqy");
    lines.setFillColor(sf::Color::White);
    const sf::FloatRect bounds = lines.getLocalBounds();
    struct STextCase
    {
        sf::Vector2f mPosition;
        float mRotation;
        float mOutline;
    };
    const float above = -(bounds.top + bounds.height);
    const float left = -(bounds.left + bounds.width);
    const STextCase texts[] = {{{10.f, above + 3.f}, 0.f, 0.f},  {{10.f, above + 0.6f}, 0.f, 0.f},
                               {{10.f, above - 0.6f}, 0.f, 0.f}, {{10.f, above - 5.f}, 0.f, 0.f},
                               {{left + 2.f, 40.f}, 0.f, 2.f},   {{left - 1.f, 40.f}, 0.f, 2.f},
                               {{-3.f, 60.f}, 90.f, 1.f},        {{10.f, 300.4f}, 0.f, 0.f}};
    for (const STextCase& c : texts) {
        lines.setPosition(c.mPosition);
        lines.setRotation(c.mRotation);
        lines.setOutlineThickness(c.mOutline);
        lines.setOutlineColor(sf::Color::Red);
        const sf::Image ours = Drawn([text, this] { text->Draw(mWindow); });
        const sf::Image theirs = Drawn([&lines, this] {
            CScreenView screen(*mWindow);
            mWindow->draw(lines);
        });
        EXPECT_EQ(DifferingPixels(ours, theirs), 0)
            << c.mPosition.x << ", " << c.mPosition.y << " turned " << c.mRotation;
    }
    lines.setPosition(10.f, above + 3.f);
    lines.setRotation(0.f);
    lines.setOutlineThickness(0.f);
    EXPECT_GT(DifferingPixels(Drawn([text, this] { text->Draw(mWindow); }), Drawn([] {})), 0);
    manager->DestroyDrawable(text);
}

// A radial bar's fill is cut by a plane through the badge. Whatever side of it the fill's cells lie on, or
// across it, the bar looks as drawing every cell with the plane on does; a sprite drawn whole looks as it does
// drawn with the plane on. An empty bar leaves the screen as it was.
TEST_F(HudPicture, BarCutByAPlaneLooksAsAllItsCellsDrawnWithThePlane)
{
    sf::Image white;
    white.create(1, 1, sf::Color::White);
    sf::Texture plain;
    ASSERT_TRUE(plain.loadFromImage(white));
    const sf::Vector2f at(110.f, 60.f);
    // Drawn by hand: every cell of the picture (or the whole quad), the plane on.
    auto drawnWithThePlane = [this, at](const sf::Texture* texture, const OpaqueBounds::SColouredPart* coloured) {
        return Drawn([this, at, texture, coloured] {
            CScreenView screen(*mWindow);
            mSprite->GetClipping().Begin(*mWindow);
            if (coloured) {
                std::vector<sf::IntRect> pieces;
                OpaqueBounds::CellPieces(*coloured, mSprite->GetSFSprite()->getTextureRect(), true, pieces);
                std::vector<sf::Vertex> vertices;
                for (const sf::IntRect& p : pieces) {
                    const sf::Vector2f corners[] = {{float(p.left), float(p.top)},
                                                    {float(p.left), float(p.top + p.height)},
                                                    {float(p.left + p.width), float(p.top)},
                                                    {float(p.left + p.width), float(p.top + p.height)}};
                    for (int i : {0, 1, 2, 1, 2, 3})
                        vertices.emplace_back(at + corners[i], sf::Color::White, corners[i]);
                }
                sf::RenderStates states(sf::BlendAlpha);
                states.texture = texture;
                mWindow->draw(vertices.data(), vertices.size(), sf::Triangles, states);
            } else {
                mWindow->draw(*mSprite->GetSFSprite());
            }
            mSprite->GetClipping().End();
        });
    };
    const OpaqueBounds::SColouredPart* coloured = Show("data/GUI/hud/hp.png");
    ASSERT_NE(coloured, nullptr);
    const sf::Texture* bar = mSprite->GetSFSprite()->getTexture();
    sf::Sprite& drawn = *mSprite->GetSFSprite();
    drawn.setPosition(at);
    const sf::Vector2f middle = at + sf::Vector2f(90.f, 90.f);
    const sf::Image background = Drawn([] {});
    for (bool whole : {false, true}) {
        if (whole) {
            drawn.setTexture(plain, true);
            drawn.setScale(180.f, 180.f);
        }
        int empty = 0, shown = 0;
        for (float angle = 0.f; angle < 360.f; angle += 22.5f) {
            const double nx = std::sin(angle * 3.14159265 / 180.), ny = -std::cos(angle * 3.14159265 / 180.);
            // Through the middle, then past either side of the picture.
            for (double offset : {0.0, 140.0, -140.0, 37.5}) {
                mSprite->SetClipPlane(nx, ny, 0.0, -(middle.x * nx + middle.y * ny) + offset);
                const sf::Image ours = DrawnByTheSprite();
                const sf::Image theirs = drawnWithThePlane(whole ? nullptr : bar, whole ? nullptr : coloured);
                EXPECT_EQ(DifferingPixels(ours, theirs), 0) << (whole ? "whole " : "cells ") << angle << " " << offset;
                (DifferingPixels(ours, background) == 0 ? empty : shown)++;
            }
        }
        EXPECT_GT(empty, 0);
        EXPECT_GT(shown, 0);
    }
}

// Bars cut by planes one after another in a layer, among sprites whose planes cut all or nothing of them and
// drawables that draw without clipping: the frame is the same as each drawn on its own, its plane on around it.
TEST_F(HudPicture, DrawablesAfterOneCutByAPlaneAreCutOnlyByTheirOwn)
{
    // Draws a white veil over the whole window, without any clipping of its own.
    class CVeil : public IDrawable
    {
    public:
        void Draw(sf::RenderWindow* window) override
        {
            CScreenView screen(*window);
            sf::Vertex quad[4] = {
                {{0.f, 0.f}, mColor}, {{0.f, 300.f}, mColor}, {{400.f, 0.f}, mColor}, {{400.f, 300.f}, mColor}};
            window->draw(quad, 4, sf::TriangleStrip);
        }
        sf::Color mColor = sf::Color(255, 255, 255, 70);
    };
    ASSERT_NE(Show("data/GUI/hud/hp.png"), nullptr);
    // The plane through a bar's middle at an angle, moved by offset (past the bar's size it keeps or cuts all).
    auto cut = [](CHudSprite* bar, float x, float y, double degrees, double offset) {
        bar->GetSFSprite()->setPosition(x, y);
        const double nx = std::sin(degrees * 3.14159265 / 180.), ny = -std::cos(degrees * 3.14159265 / 180.);
        bar->SetClipPlane(nx, ny, 0.0, -((x + 90.) * nx + (y + 90.) * ny) + offset);
    };
    std::vector<CHudSprite*> bars{mSprite};
    for (int i = 0; i < 4; ++i)
        bars.push_back(manager->CloneHudSprite(mSprite, -1));
    CVeil veil;
    cut(bars[0], 10.f, 10.f, 30., 0.);
    cut(bars[1], 120.f, 60.f, 200., 20.);
    cut(bars[2], 150.f, 40.f, 90., 500.);  // cut away whole: draws nothing
    cut(bars[3], 200.f, 100.f, 0., -500.); // kept whole: drawn without the plane
    cut(bars[4], 40.f, 110.f, 300., -10.);
    // Layer 20 in drawing order: bar 0, bar 1, bar 2 (nothing), the veil, bar 3, bar 4; layer 19 another veil.
    manager->UnregisterDrawable(bars[3]);
    manager->UnregisterDrawable(bars[4]);
    manager->RegisterDrawable(&veil, 20);
    manager->RegisterDrawable(bars[3], 20);
    manager->RegisterDrawable(bars[4], 20);
    CVeil top;
    top.mColor = sf::Color(0, 0, 255, 90);
    manager->RegisterDrawable(&top, 19);
    const sf::Image frame = Drawn([this] { manager->DrawFrame(mWindow); });
    const sf::Image alone = Drawn([&] {
        for (IDrawable* d : std::initializer_list<IDrawable*>{bars[0], bars[1], bars[2], &veil, bars[3], bars[4], &top})
            d->Draw(mWindow);
    });
    EXPECT_EQ(DifferingPixels(frame, alone), 0);
    // And nothing drawn after the frame is cut.
    const sf::Image after = Drawn([&] {
        manager->DrawFrame(mWindow);
        veil.Draw(mWindow);
    });
    const sf::Image afterAlone = Drawn([&] {
        for (IDrawable* d : std::initializer_list<IDrawable*>{bars[0], bars[1], bars[2], &veil, bars[3], bars[4], &top})
            d->Draw(mWindow);
        veil.Draw(mWindow);
    });
    EXPECT_EQ(DifferingPixels(after, afterAlone), 0);
    manager->UnregisterDrawable(&veil);
    manager->UnregisterDrawable(&top);
    for (size_t i = 1; i < bars.size(); ++i)
        manager->DestroyDrawable(bars[i]);
}
