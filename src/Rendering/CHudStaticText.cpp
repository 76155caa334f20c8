/*
 * Draws a text over the camera's picture: Draw first leaves out a text that lies off the screen,
 * then lends the window the screen's view and puts the clipping around the one draw call. The
 * setters only prepare state for that call, and a size change goes through SetFont, so one place
 * looks fonts up.
 */
#include "Rendering/CHudStaticText.h"

#include "Platform/IEngineSettings.h"
#include "Rendering/CScreenView.h"
#include "ResourceManager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cmath>

void CHudStaticText::Draw(sf::RenderWindow* window)
{
    if (!window)
        return;
    // The console keeps its lines above the screen while it is up. The bounds are those of the glyphs; their
    // quads reach a texel further, which the margin takes in.
    constexpr float GLYPH_MARGIN = 2.f;
    // An outline thickness may be negative, hence the absolute value: -3 gives a margin of 5 on
    // each side.
    const float margin = GLYPH_MARGIN + std::fabs(mText.getOutlineThickness());
    const sf::FloatRect bounds = mText.getLocalBounds();
    if (!CScreenView::Shows(mText.getTransform().transformRect(sf::FloatRect(
            bounds.left - margin, bounds.top - margin, bounds.width + 2.f * margin, bounds.height + 2.f * margin))))
        return;
    CScreenView screen(*window);
    mClipping.Begin(*window);
    window->draw(mText);
    mClipping.End();
}

void CHudStaticText::SetPosition(float x, float y)
{
    // Floor goes down below zero too, so -0.5 becomes -1.
    mText.setPosition(std::floor(x), std::floor(y));
}

void CHudStaticText::SetFont(const std::string& name, unsigned int size)
{
    // Kept even when the font is not found, so SetFontSize with this same size does not look
    // again.
    mFontName = name;
    mFontSize = size;
    const std::string key = name + ":" + std::to_string(size);
    if (const sf::Font* font = System::Resource::CResourceManager::GetSingleton()->GetFont(key)) {
        mText.setFont(*font);
        mText.setCharacterSize(size);
    }
}

void CHudStaticText::SetFontSize(unsigned int size)
{
    if (size == mFontSize)
        return;
    SetFont(mFontName, size);
}

void CHudStaticText::SetClipRect(int left, int top, int right, int bottom)
{
    mClipping.SetClipRect(left, top, right, bottom, static_cast<int>(IEngineSettings::Get().GetScreenHeight()));
}

void CHudStaticText::SetClipRect(const Rect<float>& rect)
{
    SetClipRect(static_cast<int>(rect.Left), static_cast<int>(rect.Top), static_cast<int>(rect.Right),
                static_cast<int>(rect.Bottom));
}
