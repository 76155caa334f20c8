// The text area as messages use it: its text drawn where the layout puts it, wrapped to its width.

#include "CGameOptions.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "TestSupport.h"

#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::wstring Without(std::wstring text, wchar_t dropped)
{
    text.erase(std::remove(text.begin(), text.end(), dropped), text.end());
    return text;
}

} // namespace

TEST(CTextArea, TextFollowsTheLayoutAndWrapsToTheWidth)
{
    TestSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->mWidth = 800;
    options->mHeight = 600;
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    GUI::CTextArea* area = root->CreateTextArea("words", true, 31);
    ASSERT_EQ(root->FindObject("words"), area);
    area->SetFont("data/GUI/font-message.ttf", 22, GUI::UNIT_PIXEL);
    ASSERT_NE(area->GetSFString()->getFont(), nullptr);
    area->SetPosition(10, 20, 15, 50, GUI::UNIT_PERCENT, false);
    const std::wstring text = L"the quick brown fox\njumps over abcdefghijklmnopqrstuvwxyz";
    area->SetText(text);
    root->FrameStarted(0.025f);

    const sf::Text* drawn = area->GetSFString();
    EXPECT_EQ(drawn->getPosition(), sf::Vector2f(80.f, 120.f));
    const std::wstring wrapped = drawn->getString().toWideString();
    // Only blanks became breaks, except inside the long word, which is broken where it overflows.
    EXPECT_EQ(Without(Without(wrapped, L'\n'), L' '), Without(Without(text, L'\n'), L' '));
    EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), L'\n'), 3);
    std::wistringstream lines(wrapped);
    sf::Text measure(*drawn);
    for (std::wstring line; std::getline(lines, line);) {
        measure.setString(line);
        EXPECT_LE(measure.getLocalBounds().width, 120.f) << std::string(line.begin(), line.end());
    }
    // The stored text stays as it was set.
    EXPECT_EQ(area->GetText(), text);

    // Hiding hides the drawn text; removing takes the area away.
    area->SetVisible(false);
    area->Remove();
    EXPECT_EQ(root->FindObject("words"), nullptr);
}
