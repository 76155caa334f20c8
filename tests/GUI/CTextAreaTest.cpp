// Text areas with the real fonts (under Xvfb for the glyphs): placement, word wrapping from glyph advances,
// automatic height, centring, and wrapping only when something changed.

#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudStaticText.h"
#include "ResourceManager/CResourceManager.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

using namespace GUI;

namespace {

constexpr const char* FONT = "data/GUI/font-message.ttf";
constexpr unsigned SIZE = 20;

const sf::Font& Font()
{
    return *System::Resource::CResourceManager::GetSingleton()->GetFont(std::string(FONT) + ":20");
}

float Advance(const std::wstring& text)
{
    float width = 0.f;
    for (wchar_t c : text)
        width += Font().getGlyph(c, SIZE, false).advance;
    return width;
}

} // namespace

class CTextAreaTest : public GuiFixture
{
protected:
    CTextArea* Area(float width)
    {
        CTextArea* area = mRoot->CreateTextArea("area", true, 20);
        area->SetFont(FONT, static_cast<float>(SIZE), UNIT_PIXEL);
        area->SetPosition(0, 0, width, 200, UNIT_PIXEL);
        // The wrap itself: a word longer than the line runs past the edge rather than shrinking the text.
        area->SetFitToArea(false);
        return area;
    }
    std::wstring Drawn(CTextArea* area) { return area->GetSFString()->getString().toWideString(); }
};

TEST_F(CTextAreaTest, TextFollowsThePercentLayout)
{
    CTextArea* area = mRoot->CreateTextArea("words", true, 31);
    area->SetFont(FONT, 22, UNIT_PIXEL);
    area->SetPosition(10, 20, 15, 50, UNIT_PERCENT, false);
    area->SetText(L"the quick brown fox");
    Step();
    EXPECT_EQ(area->GetSFString()->getPosition(), sf::Vector2f(80.f, 120.f));
    EXPECT_EQ(area->GetText(), L"the quick brown fox");
    area->Remove();
    EXPECT_EQ(mRoot->FindObject("words"), nullptr);
}

TEST_F(CTextAreaTest, WrapsAtWordsFromGlyphAdvances)
{
    struct Case
    {
        const wchar_t* text;
        float width;
        const wchar_t* wrapped;
        unsigned lines;
    };
    const Case cases[] = {
        // The space stays at the end of the first line.
        {L"aaa bbb", Advance(L"aaa b") + 0.5f, L"aaa \nbbb", 2},
        // One word wider than the line breaks before the character that overflows...
        {L"abcdefg", Advance(L"abcd") + 0.5f, L"abcd\nefg", 2},
        // ...once only: its rest runs past the edge.
        {L"abcdefghijkl", Advance(L"abcd") + 0.5f, L"abcd\nefghijkl", 2},
        // A word that does not fit after a break moves whole, then breaks once.
        {L"ab cdefghij", Advance(L"ab cd") + 0.5f, L"ab \ncdef\nghij", 3},
        // Line feeds of the text stay and count.
        {L"ab\ncd\n", 500.f, L"ab\ncd\n", 3},
        // Spaces may run past the edge.
        {L"aaa        ", Advance(L"aaa ") + 0.5f, L"aaa        ", 1},
    };
    for (const Case& c : cases) {
        CTextArea* area = Area(c.width);
        area->SetText(c.text);
        Step();
        EXPECT_EQ(Drawn(area), c.wrapped) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(area->GetLineCount(), c.lines);
        EXPECT_EQ(area->GetText(), c.text);
        area->Remove();
    }
}

TEST_F(CTextAreaTest, AutomaticHeightHoldsTheLinesInsideThePadding)
{
    const float lineSpacing = Font().getLineSpacing(SIZE);
    const sf::FloatRect j = Font().getGlyph(L'j', SIZE, false).bounds;
    const float lines = SIZE + 2 * lineSpacing + j.top + j.height;

    CTextArea* area = Area(400);
    area->SetPosition(0, 0, 0, 10, UNIT_PERCENT);
    area->SetPadding(10, 10, 10, 10, UNIT_PIXEL);
    area->SetText(L"one\ntwo\nthree");
    area->SetAutoHeight(true);
    Step();
    EXPECT_EQ(area->GetSize(UNIT_PERCENT).y, 0.f);
    EXPECT_FLOAT_EQ(area->GetSize(UNIT_PIXEL).y, 20.f + lines);
    // Percent padding is solved so that the inner height holds the lines.
    area->SetPadding(0, 0, 0, 0, UNIT_PIXEL);
    area->SetPadding(0, 10, 0, 10, UNIT_PERCENT);
    area->UpdateText();
    EXPECT_FLOAT_EQ(area->GetSize(UNIT_PIXEL).y, lines / 0.8f);
    Step();
    EXPECT_FLOAT_EQ(area->GetInnerRect().GetHeight(), lines);
}

TEST_F(CTextAreaTest, CentredTextIsCentredOnBothAxes)
{
    CTextArea* area = Area(300);
    area->SetPosition(100, 100, 300, 200, UNIT_PIXEL);
    area->SetText(L"Centre");
    area->SetCenter(true);
    Step();
    const sf::FloatRect glyphs = area->GetSFString()->getGlobalBounds();
    EXPECT_NEAR(glyphs.left + glyphs.width / 2, 250.f, 1.f);
    EXPECT_NEAR(glyphs.top + glyphs.height / 2, 200.f, 1.f);
}

TEST_F(CTextAreaTest, PercentFontSizesFollowTheInnerHeight)
{
    CTextArea* area = mRoot->CreateTextArea("area", true, 20);
    area->SetFont(FONT, 10, UNIT_PERCENT);
    area->SetPosition(0, 0, 50, 20, UNIT_PERCENT);
    area->SetText(L"sized");
    Step();
    EXPECT_EQ(area->GetSFString()->getCharacterSize(), 12u);
    SetResolution(1280, 1024);
    Step();
    EXPECT_EQ(area->GetSFString()->getCharacterSize(), 20u);
}

TEST_F(CTextAreaTest, UnchangedTextIsNotWrappedAgain)
{
    CTextArea* area = Area(Advance(L"aaa b") + 0.5f);
    area->SetText(L"aaa bbb");
    Step();
    // A string put in behind the area's back survives steps that change nothing...
    area->GetSFString()->setString(L"marker");
    Step();
    EXPECT_EQ(Drawn(area), L"marker");
    // ...but a new width, size or text wraps again.
    area->SetPosition(0, 0, 1000, 200, UNIT_PIXEL);
    Step();
    EXPECT_EQ(Drawn(area), L"aaa bbb");
    area->GetSFString()->setString(L"marker");
    area->SetFont(FONT, 30, UNIT_PIXEL);
    Step();
    EXPECT_EQ(Drawn(area), L"aaa bbb");
    area->SetVisible(false);
    area->SetText(L"hidden");
    Step();
    EXPECT_EQ(Drawn(area), L"hidden");
    EXPECT_FALSE(area->GetSFString() == nullptr);
}

// A text of a hidden screen is wrapped once the screen shows, in its first frame and as a twin shown from the
// start; one of automatic height is wrapped ahead, since its height may be asked for before it shows.
TEST_F(CTextAreaTest, TextOfAHiddenScreenIsWrappedWhenShown)
{
    const float width = Advance(L"aaa b") + 0.5f;
    CTextArea* twin = Area(width);
    twin->SetText(L"aaa bbb");
    CWindow* screen = mRoot->CreateWindow("screen");
    screen->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
    auto make = [&](bool autoHeight) {
        CTextArea* area = screen->CreateTextArea(autoHeight ? "auto" : "plain", true, 20);
        area->SetFont(FONT, static_cast<float>(SIZE), UNIT_PIXEL);
        area->SetPosition(0, 0, width, 200, UNIT_PIXEL);
        area->SetFitToArea(false);
        area->SetAutoHeight(autoHeight);
        area->SetText(L"aaa bbb");
        return area;
    };
    CTextArea* plain = make(false);
    CTextArea* grown = make(true);
    screen->SetVisible(false);
    Step();
    Step();
    EXPECT_EQ(grown->GetLineCount(), 2u);
    EXPECT_EQ(Drawn(grown), L"aaa \nbbb");

    screen->SetVisible(true);
    Step();
    EXPECT_EQ(Drawn(twin), L"aaa \nbbb");
    EXPECT_EQ(Drawn(plain), Drawn(twin));
    EXPECT_EQ(plain->GetLineCount(), 2u);
    EXPECT_TRUE(plain->GetSFString()->getPosition() == twin->GetSFString()->getPosition());
}
