#include "ResourceManager/CSpriteAtlas.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

using System::Resource::CSpriteAtlas;

// A picture may replace what lies below it (drawn without blending) only when every one of its pixels is fully
// opaque: one texel short of it anywhere, even at the last corner the filter reaches, and it is blended.
TEST(CSpriteAtlasTest, AnImageIsOpaqueOnlyWhenEveryPixelIs)
{
    struct SCase
    {
        const char* mName;
        sf::Vector2u mAt;
        sf::Uint8 mAlpha;
        bool mOpaque;
    };
    const SCase cases[] = {
        {"every pixel opaque", {3, 2}, 255, true},
        {"one pixel nearly opaque in the middle", {3, 2}, 254, false},
        {"the first pixel clear", {0, 0}, 0, false},
        {"the last pixel half clear", {7, 5}, 128, false},
    };
    for (const SCase& c : cases) {
        sf::Image image;
        image.create(8, 6, sf::Color(40, 160, 90, 255));
        image.setPixel(c.mAt.x, c.mAt.y, sf::Color(40, 160, 90, c.mAlpha));
        const CSpriteAtlas::SPlace place = CSpriteAtlas::GetShared().Add(image);
        ASSERT_NE(place.mPage, nullptr) << c.mName;
        EXPECT_EQ(place.mOpaque, c.mOpaque) << c.mName;
    }
    // Too large for a page: no place, and never counted opaque.
    sf::Image large;
    large.create(CSpriteAtlas::MAX_SIDE + 1, 4, sf::Color::White);
    const CSpriteAtlas::SPlace none = CSpriteAtlas::GetShared().Add(large);
    EXPECT_EQ(none.mPage, nullptr);
    EXPECT_FALSE(none.mOpaque);
}
