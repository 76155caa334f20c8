#pragma once
// A text of the interface, drawn in screen pixels of the configured resolution whatever the camera does. Its font
// is the font resource "name:size" of the resource registry, looked up again whenever the name or size changes.
// Created through CDrawableManager::CreateHudStaticText and owned by the widget or screen that asked for it, which
// sets the characters, colour and style on the sf::Text directly.

#include "Rendering/IDrawable.h"
#include "Rendering/SClipping.h"
#include "Utils/Rect.h"

#include <SFML/Graphics/Text.hpp>
#include <string>

class CHudStaticText : public IDrawable
{
public:
    CHudStaticText() = default;

    void Draw(sf::RenderWindow* window) override;

    sf::Text* GetSFString() { return &mText; }

    // Screen pixels, each coordinate rounded down.
    void SetPosition(float x, float y);
    // Stores the name and size and takes the font "name:size" when it exists; otherwise the text keeps its look.
    void SetFont(const std::string& name, unsigned int size);
    void SetFontSize(unsigned int size);
    const std::string& GetFontName() const { return mFontName; }
    unsigned int GetFontSize() const { return mFontSize; }

    void SetClipRect(int left, int top, int right, int bottom);
    void SetClipRect(const Rect<float>& rect);
    const SClipping& GetClipping() const { return mClipping; }

private:
    sf::Text mText;
    std::string mFontName;
    unsigned int mFontSize = 1;
    SClipping mClipping;
};
