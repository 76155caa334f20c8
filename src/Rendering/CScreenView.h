#pragma once
// Lends the window a view of the configured resolution in screen pixels for the life of the object, then puts
// back the view it had (the camera's). Screen drawables draw inside one.

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/View.hpp>

namespace sf {
class RenderWindow;
}

class CScreenView
{
public:
    explicit CScreenView(sf::RenderWindow& window);
    ~CScreenView();
    CScreenView(const CScreenView&) = delete;
    CScreenView& operator=(const CScreenView&) = delete;

    // False when a rectangle in screen pixels lies wholly off the screen, where it could cover no pixel's middle.
    static bool Shows(const sf::FloatRect& bounds);

private:
    sf::RenderWindow& mWindow;
    sf::View mSaved;
};
