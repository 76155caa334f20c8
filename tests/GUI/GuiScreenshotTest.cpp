// A test screen of the widget kinds drawn on a real window under Xvfb, at 800 x 600 and at 1280 x 1024: a window
// with its framed background, a button with a centred caption, a checked check box, an open drop list and
// wrapped text. The shots are read back and the drawn parts are found where the layout puts them: the bronze
// rims of the window, the button and the drop list's buttons, the green check mark, the white text inside its
// area. Shots are kept in the test temporary directory ("brannoc-gui-*.png") for a look by eye.

#include "FrameCapture.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "ShotSearch.h"
#include "Rendering/CDrawableManager.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <functional>

using namespace GUI;

namespace {

constexpr const char* FONT = "data/GUI/font-dialog.ttf";

using namespace ShotSearch;

bool White(sf::Color c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
}

Rect<float> Grow(Rect<float> r, float by)
{
    return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

Rect<float> Outer(const CGUIObject* w)
{
    return {w->GetGlobalPosition().x, w->GetGlobalPosition().y, w->GetGlobalPosition().x + w->GetGlobalSize().x,
            w->GetGlobalPosition().y + w->GetGlobalSize().y};
}

void ExpectNear(const Rect<float>& a, const Rect<float>& b, const char* what)
{
    EXPECT_NEAR(a.Left, b.Left, 0.01f) << what;
    EXPECT_NEAR(a.Top, b.Top, 0.01f) << what;
    EXPECT_NEAR(a.Right, b.Right, 0.01f) << what;
    EXPECT_NEAR(a.Bottom, b.Bottom, 0.01f) << what;
}

// Where two shots differ.
SBox Difference(const sf::Image& a, const sf::Image& b)
{
    SBox box;
    const sf::Vector2u size = a.getSize();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24)
                continue;
            box.left = std::min(box.left, static_cast<int>(x));
            box.top = std::min(box.top, static_cast<int>(y));
            box.right = std::max(box.right, static_cast<int>(x));
            box.bottom = std::max(box.bottom, static_cast<int>(y));
            ++box.pixels;
        }
    return box;
}

// The drawn box covers the rectangle, within the anti-aliased edge.
void ExpectCovers(const SBox& box, const Rect<float>& rect, const char* what)
{
    EXPECT_NEAR(box.left, rect.Left, 2.f) << what;
    EXPECT_NEAR(box.top, rect.Top, 2.f) << what;
    EXPECT_NEAR(box.right + 1, rect.Right, 2.f) << what;
    EXPECT_NEAR(box.bottom + 1, rect.Bottom, 2.f) << what;
}

class GuiScreenshotTest : public GuiFixture
{
protected:
    void Open(unsigned width, unsigned height)
    {
        mWidth = width;
        mHeight = height;
        SetResolution(width, height);
        mLoop->mWindow = new sf::RenderWindow(sf::VideoMode(width, height), "gui", sf::Style::None);
        mRoot->ShowCursor(false);
    }

    // What the widget adds to the screen: shots without and with it.
    SBox Drawn(CGUIObject* widget, const std::string& name)
    {
        widget->SetVisible(false);
        Step();
        const sf::Image without = Shot(name + "-without");
        widget->SetVisible(true);
        Step();
        return Difference(without, Shot(name));
    }

    sf::Image Shot(const std::string& name)
    {
        return TestSupport::DrawAndCapture(nullptr, "gui-" + name + "-" + std::to_string(mWidth));
    }

    void BuildAndCheck()
    {
        const float W = static_cast<float>(mWidth), H = static_cast<float>(mHeight);
        CWindow* screen = mRoot->CreateWindow("test-screen", true, 27);
        screen->SetPosition(5, 5, 90, 90, UNIT_PERCENT);
        screen->SetBackgroundImage("data/GUI/window-bg.png");
        screen->SetPadding(2, 2, 2, 2, UNIT_PERCENT);

        CButton* play = screen->CreateButton("play");
        play->SetPosition(5, 5, 30, 10, UNIT_PERCENT);
        play->SetImage("data/GUI/btn-up.png", "data/GUI/btn-hover.png", "data/GUI/btn-down.png");
        play->SetFont(FONT, 50, UNIT_PERCENT);
        play->SetCenter(true);
        play->SetText(L"Play");

        CCheckBox* box = screen->CreateCheckBox("fullscreen");
        box->SetPosition(5, 20, 32, 32, UNIT_PIXEL);
        box->SetPosition(5, 20, 0, 0, UNIT_PERCENT);
        box->SetImage("data/GUI/checkbox-on.png", "data/GUI/checkbox-off.png");
        box->mChecked = true;

        CDropList* list = screen->CreateDropList("resolution");
        list->SetPosition(55, 5, 30, 7, UNIT_PERCENT);
        list->SetImage("data/GUI/droplist-up.png", "data/GUI/droplist-hover.png");
        list->SetFont(FONT, 50, UNIT_PERCENT);
        list->SetOptionImage("data/GUI/option-up.png", "data/GUI/option-hover.png");
        list->SetOptionFont(FONT, 50, UNIT_PERCENT);
        for (const wchar_t* option : {L"800 x 600", L"1024 x 768", L"1280 x 1024"})
            list->AddOption(option);
        list->SetSelectedOption(L"1024 x 768");
        // Handed to its buttons: every caption is indented.
        list->SetPadding(3, 0, 0, 0, UNIT_PERCENT);

        CTextArea* story = screen->CreateTextArea("story");
        story->SetPosition(5, 35, 40, 40, UNIT_PERCENT);
        story->SetFont(FONT, 16, UNIT_PIXEL);
        story->SetText(L"The road to the old keep winds through the marsh, and the lanterns along it have been dark "
                       L"for a hundred winters. Those who walk it now carry their own light.");

        for (int i = 0; i < 2; ++i)
            Step();
        const sf::Image closed = Shot("closed");

        // The window covers 5 % to 95 % of the screen.
        const Rect<float> window(0.05f * W, 0.05f * H, 0.95f * W, 0.95f * H);
        ExpectCovers(Find(closed, {0, 0, W, H}, Lit), window, "window");
        // Percent positions are of the window's whole size, from its padded inner corner.
        const float innerX = window.Left + 0.02f * 0.9f * W, innerY = window.Top + 0.02f * 0.9f * H;
        const float ww = 0.9f * W, wh = 0.9f * H;
        const Rect<float> button(innerX + 0.05f * ww, innerY + 0.05f * wh, innerX + 0.35f * ww, innerY + 0.15f * wh);
        ExpectNear(Outer(play), button, "button layout");
        ExpectCovers(Drawn(play, "button"), button, "button");
        // The caption is centred in the button.
        const SBox caption = Find(closed, Grow(button, -5), White);
        EXPECT_GT(caption.pixels, 20);
        EXPECT_NEAR((caption.left + caption.right) / 2.f, (button.Left + button.Right) / 2.f, 3.f);
        EXPECT_NEAR((caption.top + caption.bottom) / 2.f, (button.Top + button.Bottom) / 2.f, 3.f);

        const Rect<float> check(innerX + 0.05f * ww + 5, innerY + 0.2f * wh + 20, innerX + 0.05f * ww + 37,
                                innerY + 0.2f * wh + 52);
        ExpectCovers(Drawn(box, "check-box"), check, "check box");
        const SBox mark = Find(closed, Grow(check, 8), Leaf);
        EXPECT_GT(mark.pixels, 20);
        EXPECT_GE(mark.left, check.Left);
        EXPECT_LE(mark.right, check.Right);

        const Rect<float> text(innerX + 0.05f * ww, innerY + 0.35f * wh, innerX + 0.45f * ww, innerY + 0.75f * wh);
        const SBox ink = Drawn(story, "text");
        EXPECT_GE(ink.left + 1, text.Left);
        EXPECT_LE(ink.right, text.Right);
        // Wrapped into several lines that start at the area's top.
        EXPECT_NEAR(ink.top, text.Top, 6.f);
        EXPECT_GT(ink.bottom - ink.top, 3 * 16);

        const Rect<float> selected(innerX + 0.55f * ww, innerY + 0.05f * wh, innerX + 0.85f * ww, innerY + 0.12f * wh);
        ExpectCovers(Drawn(list, "drop-list"), selected, "drop list");
        const float rowHeight = selected.GetHeight();
        const Rect<float> options(selected.Left, selected.Bottom, selected.Right, selected.Bottom + 3 * rowHeight);

        // Opened, the options lie below the selected one, each as high as it, with their captions.
        list->ShowList();
        Step();
        const SBox opened = Difference(closed, Shot("open"));
        EXPECT_NEAR(opened.left, options.Left, 2.f);
        EXPECT_NEAR(opened.right + 1, options.Right, 2.f);
        EXPECT_NEAR(opened.bottom + 1, options.Bottom, 2.f);
        // The first option's top rows are wood on wood: its caption at least shows in its upper half.
        EXPECT_GE(opened.top + 2, options.Top);
        EXPECT_LT(opened.top, options.Top + rowHeight / 2);
        ExpectNear(Outer(list->GetOptions()[2]),
                   Rect<float>(options.Left, options.Bottom - rowHeight, options.Right, options.Bottom), "option");
    }

    unsigned mWidth = 0, mHeight = 0;
};

} // namespace

TEST_F(GuiScreenshotTest, TestScreenAt800x600)
{
    Open(800, 600);
    BuildAndCheck();
}

TEST_F(GuiScreenshotTest, TestScreenAt1280x1024)
{
    Open(1280, 1024);
    BuildAndCheck();
}
