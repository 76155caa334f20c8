#pragma once
// The shared pages the game's images are packed into when they load, so that sprites drawn one after another
// use one texture and the drawable manager can send them to the driver as one vertex array: every change of
// texture between two draws costs the driver a copy of its whole drawing state. Each image keeps its own texture
// as well (widgets, screen sprites and effects draw from it); an image is added here when a world displayable
// first asks for its place, and world displayables draw from the page.
//
// Every image is surrounded by a copy of its own edge pixels, so that smooth sampling at its border reads what
// the image's own texture, clamped at its edge, would read. A page keeps the space of an image that is dropped:
// the game's images load once. One shared instance for the program, created on first use and never destroyed
// (its textures would outlive the graphics context otherwise).

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <vector>

namespace System::Resource {

class CSpriteAtlas
{
public:
    static constexpr unsigned PAGE_SIZE = 2048;
    // Larger images keep only their own texture: they would leave too little room for the others.
    static constexpr unsigned MAX_SIDE = 1024;
    // Edge pixels repeated around each image: linear filtering reads one texel past a border, two when shrunk.
    static constexpr unsigned BORDER = 2;

    // Where an image lies: its page (null when it is not packed) and the page pixel of its top-left corner.
    struct SPlace
    {
        const sf::Texture* mPage = nullptr;
        int mLeft = 0;
        int mTop = 0;
        // Every pixel of the image is fully opaque: drawn untinted, it may replace what lies below instead of
        // blending with it, which looks the same and spares the rasteriser reading the picture back.
        bool mOpaque = false;
    };

    static CSpriteAtlas& GetShared();

    // Copies the pixels into a page and answers where they lie; an empty place for an image too large or
    // empty, or when no page could be made.
    SPlace Add(const sf::Image& pixels);

private:
    struct SPage
    {
        sf::Texture mTexture;
        // The shelf being filled: its top, its height so far and how far along it is filled.
        unsigned mShelfTop = 0;
        unsigned mShelfHeight = 0;
        unsigned mShelfFilled = 0;
    };

    // Finds room for a block in the last page, or opens a page; false when no page can be made.
    bool Place(unsigned width, unsigned height, SPage*& page, unsigned& x, unsigned& y);

    std::vector<std::unique_ptr<SPage>> mPages;
    std::vector<sf::Uint8> mScratch;
};

} // namespace System::Resource
