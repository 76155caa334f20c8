// Buttons and check boxes: the images each state shows, the caption's size and place, and the check box's toggle.

#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"

#include <SFML/Graphics/Text.hpp>

using namespace GUI;

using CButtonTest = GuiFixture;

TEST_F(CButtonTest, EachStateShowsItsImage)
{
    CButton* button = mRoot->CreateButton("button", true, 20);
    button->SetPosition(100, 100, 200, 50, UNIT_PIXEL);
    // No hover image: the normal one stays while hovered.
    button->SetImage("data/GUI/btn-up.png", "", "data/GUI/btn-down.png");
    ASSERT_EQ(button->GetImageSprite(1), nullptr);
    auto shown = [&] {
        Step();
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += button->GetImageSprite(i) && button->GetImageSprite(i)->GetVisible() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    button->OnMouseEvent(0, 0, MOUSE_OVER);
    EXPECT_EQ(shown(), "100");
    button->OnMouseEvent(0, 0, MOUSE_PRESS_LEFT);
    EXPECT_EQ(shown(), "001");
    const sf::Sprite* pressed = button->GetImageSprite(2)->GetSFSprite();
    EXPECT_EQ(pressed->getPosition(), sf::Vector2f(100, 100));
    EXPECT_FLOAT_EQ(pressed->getGlobalBounds().width, 200.f);
    EXPECT_FLOAT_EQ(pressed->getGlobalBounds().height, 50.f);
    button->OnMouseEvent(0, 0, MOUSE_OUT);
    EXPECT_EQ(shown(), "100");

    // With a hover image, hovering shows it.
    button->SetImage("data/GUI/btn-up.png", "data/GUI/btn-hover.png", "");
    button->OnMouseEvent(0, 0, MOUSE_OVER);
    EXPECT_EQ(shown(), "010");

    // Scrolled wholly out of its clipping parent, nothing is shown.
    button->SetText(L"Play");
    CWindow* clipper = mRoot->CreateWindow("clipper");
    clipper->SetPosition(0, 0, 50, 50, UNIT_PIXEL);
    clipper->SetChildsClipping(true);
    CButton* inside = clipper->CreateButton("inside");
    inside->SetImage("data/GUI/btn-up.png", "", "");
    inside->SetText(L"Hidden");
    inside->SetPosition(0, 0, 40, 40, UNIT_PIXEL);
    inside->SetScrollOffset({0, 100});
    Step();
    EXPECT_FALSE(inside->GetImageSprite(0)->GetVisible());
    EXPECT_FALSE(inside->GetCaption()->GetVisible());
    EXPECT_TRUE(button->GetCaption()->GetVisible());
}

TEST_F(CButtonTest, CaptionSizeAndPlace)
{
    CButton* button = mRoot->CreateButton("button", true, 20);
    EXPECT_EQ(button->GetText(), L"");
    button->SetPosition(10, 100, 200, 40, UNIT_PIXEL);
    button->SetText(L"Options");
    button->SetFont("data/GUI/font-menu.ttf", 50, UNIT_PERCENT);
    Step();
    EXPECT_EQ(button->GetCaption()->GetFontSize(), 20u);
    button->SetFont("data/GUI/font-menu.ttf", 4, UNIT_PIXEL);
    Step();
    EXPECT_EQ(button->GetCaption()->GetFontSize(), 24u);
    EXPECT_EQ(button->GetText(), L"Options");

    // Left-aligned at the inner left, the glyphs centred vertically; centred, the glyphs centred both ways.
    const sf::Text* text = button->GetCaption()->GetSFString();
    auto glyphs = [&] { return text->getGlobalBounds(); };
    EXPECT_FLOAT_EQ(text->getPosition().x, 10.f);
    EXPECT_NEAR(glyphs().top + glyphs().height / 2, 120.f, 1.f);
    button->SetCenter(true);
    Step();
    EXPECT_NEAR(glyphs().left + glyphs().width / 2, 110.f, 1.f);
    EXPECT_NEAR(glyphs().top + glyphs().height / 2, 120.f, 1.f);
    // A left padding moves the inner rectangle: centring is within it.
    button->SetPadding(100, 0, 0, 0, UNIT_PIXEL);
    Step();
    EXPECT_NEAR(glyphs().left + glyphs().width / 2, 160.f, 1.f);
}

TEST_F(CButtonTest, ACheckBoxFlipsOnEveryPressButNotOnADoubleClick)
{
    CWindow* screen = mRoot->CreateWindow("screen", true, 27);
    screen->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
    CCheckBox* box = screen->CreateCheckBox("box", true, 20);
    box->SetPosition(100, 100, 32, 32, UNIT_PIXEL);
    box->SetImage("data/GUI/checkbox-on.png", "data/GUI/checkbox-off.png");
    Step();
    EXPECT_FALSE(box->GetCheckedSprite()->GetVisible());
    EXPECT_TRUE(box->GetUncheckedSprite()->GetVisible());
    mRoot->SetActiveObject(screen);
    Click(110, 110);
    EXPECT_TRUE(box->mChecked);
    EXPECT_EQ(mRoot->GetActiveObject(), nullptr);
    Step();
    EXPECT_TRUE(box->GetCheckedSprite()->GetVisible());
    EXPECT_FALSE(box->GetUncheckedSprite()->GetVisible());
    // A quick second click arrives as a double click and does not toggle; a move in between lets it.
    Click(110, 110);
    EXPECT_TRUE(box->mChecked);
    Send(111, 111, MOUSE_MOVE);
    Click(111, 111);
    EXPECT_FALSE(box->mChecked);
    box->SetVisible(false);
    Step();
    EXPECT_FALSE(box->GetCheckedSprite()->GetVisible());
    EXPECT_FALSE(box->GetUncheckedSprite()->GetVisible());
}
