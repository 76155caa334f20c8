/*
 * Checks how SFML key codes and events become the integer codes the game uses, with no window
 * opened. Key codes are tried in both directions, so the two lookups must stay inverse to each
 * other. Events go one way: a hand-filled sf::Event is translated into a Platform::Event, and the
 * boolean result tells whether there is anything to dispatch.
 */
#include "Platform/EventTranslation.h"

#include <gtest/gtest.h>

TEST(EventTranslationTest, KeyCodesFollowTheGameNumbering)
{
    struct Case
    {
        sf::Keyboard::Key key;
        int code;
    } cases[] = {
        {sf::Keyboard::A, 97},        {sf::Keyboard::Z, 122},      {sf::Keyboard::Num0, 48},
        {sf::Keyboard::Num9, 57},     {sf::Keyboard::Escape, 256}, {sf::Keyboard::LControl, 257},
        {sf::Keyboard::Space, 277},   {sf::Keyboard::Return, 278}, {sf::Keyboard::Left, 291},
        {sf::Keyboard::Numpad0, 295}, {sf::Keyboard::F1, 305},     {sf::Keyboard::Pause, 320},
        {sf::Keyboard::Unknown, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::TranslateKeyCode(c.key), c.code) << c.key;
        // Unknown maps to -1, which is no key's code, so only real codes make the round trip.
        if (c.code >= 0) {
            EXPECT_EQ(Platform::ToLibraryKey(c.code), c.key);
        }
    }
    // 200 falls in the gap between Z at 122 and Escape at 256; 321 is one past Pause at 320.
    EXPECT_EQ(Platform::ToLibraryKey(200), sf::Keyboard::Unknown);
    EXPECT_EQ(Platform::ToLibraryKey(321), sf::Keyboard::Unknown);
}

TEST(EventTranslationTest, EventsMapOntoTheDispatchCodes)
{
    Platform::Event out;
    // The event's payloads share one union, so each step sets the type together with the member
    // that belongs to it.
    sf::Event in;

    in.type = sf::Event::KeyPressed;
    in.key = {sf::Keyboard::B, true, false, true, false};
    ASSERT_TRUE(Platform::TranslateEvent(in, out));
    EXPECT_EQ(out.Type, 5);
    EXPECT_EQ(out.Key.Code, 98);
    EXPECT_TRUE(out.Key.Alt);
    EXPECT_TRUE(out.Key.Shift);

    in.key.code = sf::Keyboard::Unknown;
    EXPECT_FALSE(Platform::TranslateEvent(in, out)); // unknown keys are dropped

    // One wheel notch arrives twice on X11; only one event reaches the listeners.
    in.type = sf::Event::MouseWheelMoved;
    in.mouseWheel = {-1, 10, 20};
    EXPECT_FALSE(Platform::TranslateEvent(in, out));
    in.type = sf::Event::MouseWheelScrolled;
    // The scroll delta is a float in SFML and arrives as the integer -1.
    in.mouseWheelScroll = {sf::Mouse::VerticalWheel, -1.f, 10, 20};
    ASSERT_TRUE(Platform::TranslateEvent(in, out));
    EXPECT_EQ(out.Type, 7);
    EXPECT_EQ(out.MouseWheel.Delta, -1);
    in.mouseWheelScroll.wheel = sf::Mouse::HorizontalWheel;
    EXPECT_FALSE(Platform::TranslateEvent(in, out));

    in.type = sf::Event::MouseButtonReleased;
    in.mouseButton = {sf::Mouse::Right, 3, 4};
    ASSERT_TRUE(Platform::TranslateEvent(in, out));
    EXPECT_EQ(out.Type, 9);
    EXPECT_EQ(out.MouseButton.Button, 1);
    EXPECT_EQ(out.MouseButton.X, 3);

    in.type = sf::Event::JoystickMoved;
    // PovY is the eighth axis in SFML's enumeration, counted from zero, hence 7 below.
    in.joystickMove = {1, sf::Joystick::PovY, 50.f};
    ASSERT_TRUE(Platform::TranslateEvent(in, out));
    EXPECT_EQ(out.Type, 15);
    EXPECT_EQ(out.JoyMove.Axis, 7);

    const std::pair<sf::Event::EventType, int> plain[] = {
        {sf::Event::Closed, 0},        {sf::Event::LostFocus, 2},  {sf::Event::GainedFocus, 3},
        {sf::Event::MouseEntered, 11}, {sf::Event::MouseLeft, 12},
    };
    // Only the type changes here, so the joystick payload left in the union must not matter. Each
    // expected code differs from the one before it, so a stale Type would fail.
    for (auto [type, code] : plain) {
        in.type = type;
        ASSERT_TRUE(Platform::TranslateEvent(in, out));
        EXPECT_EQ(out.Type, code);
    }
}
