/*
 * Checks screen-space text and sprites, both made by CDrawableManager and given back with
 * DestroyDrawable. The text test reads position, font and clipping out of the wrapped SFML text.
 * The sprite test draws a real frame under a moved and zoomed camera and reads the window's pixels
 * back. Both work on shared singletons, so the screen size has to be set before the clipping or
 * drawing that depends on it.
 */
#include "CGameOptions.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

using Hud = TestSupport::EngineTest;

TEST_F(Hud, TextPositionAndFonts)
{
    CHudStaticText* text = CDrawableManager::GetSingleton()->CreateHudStaticText(3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetFontSize(), 1u);
    text->SetPosition(10.7f, 3.2f);
    EXPECT_EQ(text->GetSFString()->getPosition(), sf::Vector2f(10.f, 3.f));
    // Coordinates are floored, not cut towards zero: 10.7 gives 10 either way, but -0.5 has to
    // give -1.
    text->SetPosition(-0.5f, 0.f);
    EXPECT_EQ(text->GetSFString()->getPosition(), sf::Vector2f(-1.f, 0.f));

    text->SetFont("data/GUI/font-console.ttf", 14);
    ASSERT_NE(text->GetSFString()->getFont(), nullptr);
    // Kept to compare by address, since the failed load below must leave this very font in use.
    const sf::Font* console = text->GetSFString()->getFont();
    EXPECT_EQ(text->GetSFString()->getCharacterSize(), 14u);

    // A font that cannot be had changes the stored name and size, not the look.
    testing::internal::CaptureStderr();
    text->SetFont("data/GUI/no-such-font.ttf", 20);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(text->GetFontName(), "data/GUI/no-such-font.ttf");
    EXPECT_EQ(text->GetFontSize(), 20u);
    EXPECT_EQ(text->GetSFString()->getFont(), console);
    EXPECT_EQ(text->GetSFString()->getCharacterSize(), 14u);

    text->SetFont("data/GUI/font-menu.ttf", 14);
    const sf::Font* menu14 = text->GetSFString()->getFont();
    text->SetFontSize(14); // same size: nothing, not even a look-up
    EXPECT_EQ(text->GetSFString()->getFont(), menu14);
    // A font object belongs to one name and size, so the new size brings a different sf::Font.
    text->SetFontSize(18);
    EXPECT_NE(text->GetSFString()->getFont(), menu14);
    EXPECT_EQ(text->GetSFString()->getCharacterSize(), 18u);

    CGameOptions::GetSingleton()->SetScreenSize(CGameOptions::GetSingleton()->GetScreenWidth(), 768);
    // The scissor box counts y from the bottom of the screen, so it is the height less the clip's
    // lower edge: 768 - 20 = 748. That is why the height is pinned first.
    text->SetClipRect(0, 0, 100, 20);
    EXPECT_EQ(std::vector<int>(text->GetClipping().scissor, text->GetClipping().scissor + 4),
              (std::vector<int>{0, 748, 100, 20}));
    CDrawableManager::GetSingleton()->DestroyDrawable(text);
}

// A sprite at (0, 0) sized 10 × 10 covers the window's top-left 10 × 10 pixels whatever the camera does, and the
// camera's view is as it was afterwards.
TEST_F(Hud, SpriteIsPlacedInScreenPixelsWhateverTheCamera)
{
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetScreenSize(320, 240);
    auto* window = new sf::RenderWindow(sf::VideoMode(320, 240), "hud");
    mLoop->mWindow = window;
    CCamera* camera = CCamera::GetSingleton();
    Map::CMapManager::GetSingleton()->GetScene()->GetQuadTreeNodes().emplace_back(Rect<float>(0, 0, 100, 100));
    camera->SetZoom(2.5f);
    camera->GoTo(20.f, 30.f, 0.f);
    camera->Update(0.f);

    sf::Image white;
    white.create(1, 1, sf::Color::White);
    sf::Texture texture;
    texture.loadFromImage(white);
    CHudSprite* sprite = CDrawableManager::GetSingleton()->CreateHudSprite(1);
    // The true resets the texture rectangle to the whole 1 × 1 texture, which the scale of 10
    // turns into 10 × 10 pixels. The sprite keeps only a pointer to the texture, so it must be
    // destroyed before the local texture goes.
    sprite->GetSFSprite()->setTexture(texture, true);
    sprite->GetSFSprite()->setScale(10.f, 10.f);

    const sf::Vector2f centre = camera->GetView().getCenter();
    window->clear(sf::Color::Black);
    CDrawableManager::GetSingleton()->DrawFrame(nullptr);
    sf::Texture shot;
    // The update from the window does not resize the texture, so it is created at the window's
    // size.
    shot.create(320, 240);
    shot.update(*window);
    const sf::Image pixels = shot.copyToImage();
    EXPECT_EQ(pixels.getPixel(0, 0), sf::Color::White);
    EXPECT_EQ(pixels.getPixel(9, 9), sf::Color::White);
    // (9, 9) is the last pixel covered and (10, 10) the first one outside; (5, 12) lies under the
    // square and would show one stretched downwards.
    EXPECT_EQ(pixels.getPixel(10, 10), sf::Color::Black);
    EXPECT_EQ(pixels.getPixel(5, 12), sf::Color::Black);
    EXPECT_FLOAT_EQ(camera->GetZoom(), 2.5f);
    EXPECT_EQ(camera->GetView().getCenter(), centre);
    EXPECT_EQ(window->getView().getCenter(), centre);
    EXPECT_EQ(window->getView().getSize(), camera->GetView().getSize());
    CDrawableManager::GetSingleton()->DestroyDrawable(sprite);
}
