// Key readers: the idle, pressed and waiting machine with the game's key codes, the callbacks, the images by
// state and the key name's place.

#include "GUI/CKeyReader.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "ResourceManager/CImage.h"
#include "Utils/KeyStrings.h"

using namespace GUI;

namespace {

constexpr const char* NORMAL = "data/GUI/btn-up.png";
constexpr const char* HOVER = "data/GUI/btn-hover.png";
constexpr const char* WAITING = "data/GUI/btn-down.png";

struct SReaderLog
{
    void Chosen() { ++mChosen; }
    void Pressed(const std::wstring& what) { mPressed.push_back(what); }
    int mChosen = 0;
    std::vector<std::wstring> mPressed;
};

class CKeyReaderTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mReader = mRoot->CreateKeyReader("reader");
        mReader->SetPosition(100, 100, 200, 40, UNIT_PIXEL);
        mReader->SetFont("data/GUI/font-menu.ttf", 50, UNIT_PERCENT);
        mReader->mKeyChosenCallback = MakeDelegate(&mLog, &SReaderLog::Chosen);
        mReader->mPressCallback = MakeDelegate(&mLog, &SReaderLog::Pressed);
        mReader->mPressArgument = L"MoveUp";
        Step();
    }

    void StartWaiting()
    {
        // Not a double click of the last click's release.
        mRoot->mPrevEvent = MOUSE_MOVE;
        Click(150, 120);
        ASSERT_TRUE(mReader->IsWaiting());
    }

    void Key(int code, bool pressed = true)
    {
        Platform::KeyEvent key;
        key.Code = code;
        if (pressed)
            mRoot->KeyPressed(key);
        else
            mRoot->KeyReleased(key);
    }

    const sf::Texture* Shown() const { return mReader->GetBackground()->GetSFSprite()->getTexture(); }

    CKeyReader* mReader = nullptr;
    SReaderLog mLog;
};

} // namespace

TEST_F(CKeyReaderTest, SetKeyShowsTheKeysName)
{
    EXPECT_EQ(mReader->GetText(), L"???");
    EXPECT_EQ(mReader->mKey, -1);
    struct Case
    {
        int key;
        const wchar_t* text;
        int stored;
    };
    const int f12 = KeyStrings::StringToKey("F12");
    for (const Case& c :
         {Case{f12, L"F12", f12}, Case{999, L"???", -1}, Case{321, L"LMB", 321}, Case{256, L"???", -1}}) {
        mReader->SetKey(c.key);
        EXPECT_EQ(mReader->GetText(), c.text) << c.key;
        EXPECT_EQ(mReader->mKey, c.stored) << c.key;
    }
}

TEST_F(CKeyReaderTest, ClickThenAMouseButtonOrKeyBecomesTheKey)
{
    mReader->SetKey(KeyStrings::StringToKey("F12"));
    Send(150, 120, MOUSE_PRESS_LEFT);
    EXPECT_TRUE(mReader->IsPressed());
    EXPECT_EQ(mLog.mPressed, std::vector<std::wstring>{L"MoveUp"});
    EXPECT_FALSE(mReader->IsWaiting());
    Send(150, 120, MOUSE_RELEASE_LEFT);
    EXPECT_TRUE(mReader->IsWaiting());
    EXPECT_EQ(mReader->GetText(), L"???");
    EXPECT_EQ(mReader->mKey, -1);
    EXPECT_EQ(mRoot->GetActiveObject(), mReader);

    // The capture brings the right button from anywhere on the screen.
    Send(700, 500, MOUSE_PRESS_RIGHT);
    EXPECT_FALSE(mReader->IsWaiting());
    EXPECT_EQ(mReader->GetText(), L"RMB");
    EXPECT_EQ(mReader->mKey, 322);
    EXPECT_EQ(mRoot->GetActiveObject(), nullptr);
    EXPECT_EQ(mLog.mChosen, 1);

    StartWaiting();
    Send(10, 10, MOUSE_PRESS_LEFT);
    EXPECT_EQ(mReader->mKey, 321);
    EXPECT_EQ(mLog.mChosen, 2);

    // A key release while waiting does nothing; the press chooses.
    StartWaiting();
    const int a = KeyStrings::StringToKey("A");
    Key(a, false);
    EXPECT_TRUE(mReader->IsWaiting());
    Key(a);
    EXPECT_EQ(mReader->GetText(), L"A");
    EXPECT_EQ(mReader->mKey, a);
    EXPECT_EQ(mLog.mChosen, 3);
    // Keys reach only the reader holding the capture.
    Key(KeyStrings::StringToKey("B"));
    EXPECT_EQ(mReader->mKey, a);
}

TEST_F(CKeyReaderTest, EscapeGivesUpAndNamelessKeysEndWithNone)
{
    StartWaiting();
    Key(256);
    EXPECT_FALSE(mReader->IsWaiting());
    EXPECT_EQ(mReader->GetText(), L"???");
    EXPECT_EQ(mReader->mKey, -1);
    EXPECT_EQ(mRoot->GetActiveObject(), nullptr);
    EXPECT_EQ(mLog.mChosen, 0);

    // Another key without a name ends the waiting without a key, and is told.
    StartWaiting();
    Key(330);
    EXPECT_FALSE(mReader->IsWaiting());
    EXPECT_EQ(mReader->mKey, -1);
    EXPECT_EQ(mLog.mChosen, 1);

    // A right press on an idle reader does nothing.
    Send(150, 120, MOUSE_PRESS_RIGHT);
    EXPECT_FALSE(mReader->IsWaiting());
    EXPECT_FALSE(mReader->IsPressed());
    EXPECT_EQ(mLog.mChosen, 1);
}

TEST_F(CKeyReaderTest, ImagesByStateAndTheNamesPlace)
{
    mReader->SetImage(NORMAL, "", WAITING);
    mReader->SetKey(KeyStrings::StringToKey("F12"));
    Step();
    const sf::Texture* normal = Shown();
    ASSERT_NE(normal, nullptr);
    // No hover image: hovered keeps the normal one.
    Send(150, 120, MOUSE_MOVE);
    ASSERT_TRUE(mReader->IsHovered());
    Step();
    EXPECT_EQ(Shown(), normal);
    mReader->SetImage("", HOVER, "");
    Step();
    const sf::Texture* hover = Shown();
    EXPECT_NE(hover, normal);
    StartWaiting();
    Step();
    EXPECT_NE(Shown(), hover);
    EXPECT_NE(Shown(), normal);
    Send(700, 500, MOUSE_MOVE);
    Send(700, 500, MOUSE_PRESS_RIGHT);
    Step();
    EXPECT_EQ(Shown(), normal);

    const sf::FloatRect back = mReader->GetBackground()->GetSFSprite()->getGlobalBounds();
    EXPECT_EQ(back, sf::FloatRect(100, 100, 200, 40));
    CHudStaticText* name = mReader->GetKeyName();
    EXPECT_EQ(name->GetZIndex(), mReader->GetBackground()->GetZIndex() - 1);
    EXPECT_EQ(name->GetFontSize(), 20u);
    // Centred vertically, at the left edge until centred across too.
    const sf::FloatRect ink = name->GetSFString()->getGlobalBounds();
    EXPECT_NEAR(ink.top + ink.height / 2, 120, 1.5f);
    EXPECT_NEAR(ink.left, 100, 3.f);
    mReader->SetCenter(true);
    Step();
    const sf::FloatRect centred = name->GetSFString()->getGlobalBounds();
    EXPECT_NEAR(centred.left + centred.width / 2, 200, 1.5f);
    mReader->SetVisible(false);
    Step();
    EXPECT_FALSE(name->GetVisible());
    EXPECT_FALSE(mReader->GetBackground()->GetVisible());
}

// Without a waiting image, a waiting reader under the pointer shows the hover image, as any hovered reader does.
TEST_F(CKeyReaderTest, WaitingWithoutItsImageShowsTheHoverImageWhileHovered)
{
    mReader->SetImage(NORMAL, HOVER, "");
    Step();
    const sf::Texture* normal = Shown();
    StartWaiting();
    ASSERT_TRUE(mReader->IsHovered());
    Step();
    const sf::Texture* hover = Shown();
    EXPECT_NE(hover, normal);
    EXPECT_EQ(hover, &CGUIObject::GetImage(HOVER)->GetTexture());
    Send(700, 500, MOUSE_MOVE);
    ASSERT_FALSE(mReader->IsHovered());
    Step();
    EXPECT_EQ(Shown(), normal);
}
