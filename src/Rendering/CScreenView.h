#pragma once
// Lends the window a view of the configured resolution in screen pixels for the life of the object, then puts
// back the view it had (the camera's). Screen drawables draw inside one.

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

private:
    sf::RenderWindow& mWindow;
    sf::View mSaved;
};
