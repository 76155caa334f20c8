// Drop lists: opening and closing, choosing with synthetic clicks, the selection and the padding hand-off.

#include "GUI/CButton.h"
#include "GUI/CDropList.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudStaticText.h"

using namespace GUI;

class CDropListTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mScreen = mRoot->CreateWindow("screen", true, 27);
        mScreen->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
        mList = mScreen->CreateDropList("mode", true, 25);
        mList->SetPosition(100, 100, 200, 30, UNIT_PIXEL);
        mList->SetImage("data/GUI/droplist-up.png", "data/GUI/droplist-hover.png");
        mList->SetFont("data/GUI/font-menu.ttf", 60, UNIT_PERCENT);
        mList->SetOptionImage("data/GUI/option-up.png", "data/GUI/option-hover.png");
        mList->SetOptionFont("data/GUI/font-menu.ttf", 16, UNIT_PIXEL);
        for (const wchar_t* option : {L"tiles", L"walls", L"tiles"})
            mList->AddOption(option);
        mList->SetSelectedOption(L"walls");
        Step();
    }
    CWindow* mScreen = nullptr;
    CDropList* mList = nullptr;
};

TEST_F(CDropListTest, OptionsAreButtonsNamedByIndexOnTheirOwnLayer)
{
    ASSERT_EQ(mList->GetOptions().size(), 3u);
    EXPECT_EQ(mList->FindObject("mode_selected"), mList->GetSelectedButton());
    EXPECT_EQ(mList->FindObject("mode2"), mList->GetOptions()[2]);
    for (CButton* option : mList->GetOptions()) {
        EXPECT_EQ(option->GetLayer(), 22u);
        EXPECT_FALSE(option->GetVisible());
    }
    EXPECT_EQ(mList->GetSelectedButton()->GetLayer(), 24u);
    EXPECT_EQ(mList->GetSelectedIndex(), 1);
    // Two options of one caption: the first counts.
    mList->SetSelectedOption(L"tiles");
    EXPECT_EQ(mList->GetSelectedIndex(), 0);
    // Any text may be shown; it is no option.
    mList->SetSelectedOption(L"doors");
    EXPECT_EQ(mList->GetSelectedOption(), L"doors");
    EXPECT_EQ(mList->GetSelectedIndex(), -1);
}

// The option colour applies to the options added after it, as the other option settings do.
TEST_F(CDropListTest, OptionColourAppliesToLaterOptions)
{
    mList->SetOptionColor(sf::Color(200, 40, 40));
    mList->AddOption(L"doors");
    const std::vector<CButton*>& options = mList->GetOptions();
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0]->GetCaption()->GetSFString()->getFillColor(), sf::Color::White);
    EXPECT_EQ(options[3]->GetCaption()->GetSFString()->getFillColor(), sf::Color(200, 40, 40));
}

TEST_F(CDropListTest, OpeningCoversTheWholeListAndClosingRestoresIt)
{
    mList->ShowList();
    Step();
    EXPECT_EQ(mList->GetGlobalSize().y, 120.f);
    EXPECT_EQ(mList->GetSelectedButton()->GetGlobalSize().y, 30.f);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mList->GetOptions()[i]->GetGlobalPosition().y, 130.f + 30.f * static_cast<float>(i));
        EXPECT_TRUE(mList->GetOptions()[i]->GetVisible());
    }
    EXPECT_EQ(mRoot->GetActiveObject(), mList);
    // Adding while open is ignored.
    mList->AddOption(L"doors");
    EXPECT_EQ(mList->GetOptions().size(), 3u);
    mList->HideList();
    Step();
    EXPECT_EQ(mList->GetSize(UNIT_PIXEL).y, 30.f);
    EXPECT_EQ(mList->GetGlobalSize().y, 30.f);
    EXPECT_EQ(mList->GetSelectedButton()->GetGlobalSize().y, 30.f);
    EXPECT_FALSE(mList->GetOptions()[0]->GetVisible());
}

TEST_F(CDropListTest, ClickingChoosesAndClickingElsewhereCloses)
{
    Click(150, 110);
    ASSERT_TRUE(mList->IsListShown());
    Step();
    // A click on the selected button while open closes and opens it again: it stays open.
    Send(151, 111, MOUSE_MOVE);
    Click(151, 111);
    EXPECT_TRUE(mList->IsListShown());
    Step();
    // The third option lies at 190..220.
    Send(150, 200, MOUSE_MOVE);
    Click(150, 200);
    EXPECT_FALSE(mList->IsListShown());
    EXPECT_EQ(mList->GetSelectedOption(), L"tiles");
    EXPECT_EQ(mList->GetSelectedIndex(), 0);
    Step();
    EXPECT_EQ(mList->GetGlobalSize().y, 30.f);

    // A press on the window behind closes the list without a choice.
    Send(151, 111, MOUSE_MOVE);
    Click(151, 111);
    ASSERT_TRUE(mList->IsListShown());
    Step();
    Send(600, 500, MOUSE_MOVE);
    Send(600, 500, MOUSE_PRESS_LEFT);
    EXPECT_FALSE(mList->IsListShown());
    EXPECT_EQ(mList->GetSelectedOption(), L"tiles");
}

TEST_F(CDropListTest, ALeftPaddingIndentsEveryCaption)
{
    mList->SetPadding(8, 0, 0, 0, UNIT_PIXEL);
    // The step that hands the padding over still lays the buttons out inside it; the next one no longer.
    Step();
    Step();
    EXPECT_EQ(mList->GetPadding(UNIT_PIXEL).Left, 0.f);
    EXPECT_EQ(mList->GetSelectedButton()->GetInnerRect().Left, 108.f);
    for (CButton* option : mList->GetOptions())
        EXPECT_EQ(option->GetPadding(UNIT_PIXEL).Left, 8.f);
}
