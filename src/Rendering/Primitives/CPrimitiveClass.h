#pragma once
// A named style of debug shapes: outline colour and default lifetime. Owned by CPrimitivesDrawer, which hands out
// constant pointers to its classes; they live as long as the drawer.

#include <SFML/Graphics/Color.hpp>
#include <string>

class CPrimitiveClass
{
public:
    // Seconds a shape of the class lives when queued with a negative lifetime.
    static constexpr float DEFAULT_LIFETIME = 0.5f;

    explicit CPrimitiveClass(const std::string& name) : mName(name) {}

    std::string mName;
    sf::Color mColor = sf::Color(0, 0, 0, 255);
    float mDefaultLifetime = DEFAULT_LIFETIME;
    // World pixels; a view drawn smaller than the world (a small window) thins it, and an outline thinner than a
    // pixel on screen can fall between the pixels and vanish.
    float mOutlineThickness = 1.f;
};
