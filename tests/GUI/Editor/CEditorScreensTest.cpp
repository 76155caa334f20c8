// The map editor's side window at the smallest window, in both languages: the hint keeps every line on its plate
// without a map (how to get one first), and the question names the maps whose changes would go.

#include "GUI/CTextArea.h"
#include "GUI/Editor/CEditorResourceSet.h"
#include "GUI/Editor/CEditorScreens.h"
#include "GUI/Editor/IEditorControl.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/GuiFixture.h"

#include <SFML/Graphics/Text.hpp>

namespace {

// An editor with empty palettes and no map.
class CIdleEditor : public GUI::IEditorControl
{
public:
    int GetMode() const override { return 0; }
    void SetMode(int, bool) override {}
    CEditorResourceSet* GetPalette(int) override { return &mEmpty; }
    void SetSelected(IEditorResource*) override {}
    IEditorResource* GetSelected() const override { return nullptr; }
    void SetEditorWorkspace(float, float, float, float) override {}
    bool HasMap() const override { return false; }
    void RequestLeave() override {}
    void Leave() override {}

private:
    CEditorResourceSet mEmpty;
};

class CEditorScreensTest : public GuiFixture
{
};

TEST_F(CEditorScreensTest, TheHintWithoutAMapKeepsEveryLineOnItsPlateAndTheQuestionNamesTheMaps)
{
    CLocalizator* texts = CLocalizator::GetSingleton();
    for (const char* language : {"en", "pl"}) {
        SCOPED_TRACE(language);
        texts->LoadLanguage(language);
        CIdleEditor editor;
        GUI::CEditorScreens screens;
        screens.SetControl(&editor);
        screens.Show();
        for (int i = 0; i < 3; ++i) {
            screens.Update();
            Step();
        }
        GUI::CTextArea* hint = screens.GetHint();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->GetText(), texts->GetText("EDITOR_NO_MAP") + L"\n" + texts->GetText("EDITOR_HINT"));
        EXPECT_EQ(hint->GetLineCount(), 4u);
        // Whole, at the size asked for, inside the plate.
        const sf::Text* drawn = hint->GetSFString();
        EXPECT_EQ(drawn->getCharacterSize(), 11u);
        const sf::FloatRect bounds = drawn->getGlobalBounds();
        const sf::Vector2f at = {hint->GetGlobalPosition().x, hint->GetGlobalPosition().y};
        EXPECT_GE(bounds.top, at.y - 0.5f);
        EXPECT_LE(bounds.top + bounds.height, at.y + hint->GetGlobalSize().y + 0.5f);
        EXPECT_LE(bounds.left + bounds.width, at.x + hint->GetGlobalSize().x + 0.5f);

        screens.AskToLeave(L"meadow-b.xml, /tmp/mine.xml");
        EXPECT_TRUE(screens.IsLeaveQuestionShown());
        const auto* question =
            dynamic_cast<GUI::CTextArea*>(screens.GetLeaveQuestion()->FindObject("editor-confirm-text"));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->GetText(),
                  texts->GetTextf("EDITOR_CONFIRM_LEAVE", std::wstring(L"meadow-b.xml, /tmp/mine.xml")));
        EXPECT_NE(question->GetText().find(L"meadow-b.xml, /tmp/mine.xml"), std::wstring::npos);
        screens.ShowLeaveQuestion(false);
        screens.Hide();
    }
}

} // namespace
