// The root's routing with synthetic events: hit-testing in layer order, capture and hover, clicks on release,
// double clicks, drag and drop, the wheel, the conversion from window pixels, and widgets that die while the
// root holds them or while they handle an event.

#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"
#include "TestSupport.h"
#include "Utils/CSingletonCleaner.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <chrono>

using namespace GUI;

namespace {

CButton* MakeButton(CGUIObject* parent, const std::string& name, int layer, float x, float y, float w, float h)
{
    CButton* b = parent->CreateButton(name, true, layer);
    b->SetPosition(x, y, w, h, UNIT_PIXEL);
    b->SetImage("data/GUI/btn-up.png", "data/GUI/btn-hover.png", "data/GUI/btn-down.png");
    return b;
}

struct SClicks
{
    void Click() { ++mClicks; }
    void Remove() { mVictim->Remove(); }
    int mClicks = 0;
    CGUIObject* mVictim = nullptr;
};

} // namespace

class CRootTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mScreen = mRoot->CreateWindow("screen", true, 27);
        mScreen->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
    }
    // Each test meets a root as the program makes it, also when the suite runs in one process: the root goes with
    // all a test built or set in it (screens, the active, focused and dragged widgets, play's answer about the
    // cursor), and a window the test lent the loop closes.
    void TearDown() override
    {
        delete mLoop->mWindow;
        mLoop->mWindow = nullptr;
        CRoot* root = CRoot::GetSingleton();
        CSingletonCleaner::GetSingleton()->Unregister(root);
        root->Cleanup();
        GuiFixture::TearDown();
    }
    CWindow* mScreen = nullptr;
};

TEST_F(CRootTest, TheConstructorBuildsTheRootsOwnWidgets)
{
    EXPECT_EQ(mRoot->GetName(), "Root");
    EXPECT_EQ(mRoot->GetLayer(), 28u);
    CGUIObject* fps = mRoot->FindObject("fpstext");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->GetType(), GUI_TEXT_AREA);
    EXPECT_FALSE(fps->GetVisible());
    CImageBox* cursor = mRoot->GetCursor();
    ASSERT_EQ(mRoot->FindObject("cursor"), cursor);
    EXPECT_EQ(cursor->GetLayer(), 1u);
    EXPECT_EQ(cursor->GetSequence(), std::vector<std::string>{CRoot::CURSOR_IMAGE});
    EXPECT_TRUE(cursor->GetVisible());
    EXPECT_FALSE(mRoot->GetDraggedImage()->GetVisible());
    // Neither the cursor nor the drag image is ever hit.
    for (const CGUIObject* w : mRoot->GetHitTestList())
        EXPECT_TRUE(w != cursor && w != mRoot->GetDraggedImage());
    Step();
    EXPECT_NE(cursor->GetLowerSprite()->GetSFSprite()->getTexture(), nullptr);
    // The frame-rate text in the top left corner: 2 %, 2 % of the screen, a fifth of its width, a tenth of its height.
    EXPECT_EQ(fps->GetLayer(), 10u);
    EXPECT_NEAR(fps->GetGlobalPosition().x, 16.f, 1e-3f);
    EXPECT_NEAR(fps->GetGlobalPosition().y, 12.f, 1e-3f);
    EXPECT_NEAR(fps->GetGlobalSize().x, 160.f, 1e-3f);
    EXPECT_NEAR(fps->GetGlobalSize().y, 60.f, 1e-3f);
}

TEST_F(CRootTest, TheTopmostLayerIsHitFirstAndAnEqualLayerByCreation)
{
    CButton* low = MakeButton(mScreen, "low", 25, 100, 100, 100, 50);
    CButton* high = MakeButton(mScreen, "high", 20, 150, 120, 100, 50);
    CButton* early = MakeButton(mScreen, "early", 15, 400, 100, 100, 50);
    CButton* late = MakeButton(mScreen, "late", 15, 400, 100, 100, 50);
    SEventLog log;
    for (CGUIObject* w : {static_cast<CGUIObject*>(low), static_cast<CGUIObject*>(high),
                          static_cast<CGUIObject*>(early), static_cast<CGUIObject*>(late)})
        log.Watch(w);
    Step();
    Send(160, 130, MOUSE_PRESS_LEFT);
    EXPECT_EQ(mRoot->GetFocusedObject(), high);
    EXPECT_EQ(log.mHeard, (std::vector<std::wstring>{L"high:0", L"high:5"}));
    log.mHeard.clear();
    Send(450, 120, MOUSE_MOVE);
    EXPECT_EQ(mRoot->GetFocusedObject(), late);
    EXPECT_EQ(log.mHeard, (std::vector<std::wstring>{L"late:4", L"high:6", L"late:5"}));

    // The right and bottom edges belong to the widget.
    Send(500, 150, MOUSE_MOVE);
    EXPECT_EQ(mRoot->GetFocusedObject(), late);
    // Moving from the button to the window behind it: the window hears the move, then the button leaves.
    log.Watch(mScreen);
    log.mHeard.clear();
    Send(600, 300, MOUSE_MOVE);
    EXPECT_EQ(log.mHeard, (std::vector<std::wstring>{L"screen:4", L"late:6", L"screen:5"}));
    // Over nothing at all the focus is cleared.
    mScreen->SetVisible(false, false);
    Send(600, 300, MOUSE_MOVE);
    EXPECT_EQ(mRoot->GetFocusedObject(), nullptr);
}

TEST_F(CRootTest, VisibilityAndClippingDecideHits)
{
    CWindow* hiddenParent = mScreen->CreateWindow("hidden-parent", true, 20);
    hiddenParent->SetPosition(0, 0, 400, 400, UNIT_PIXEL);
    CButton* child = MakeButton(hiddenParent, "child", 10, 0, 0, 100, 100);
    CButton* hidden = MakeButton(mScreen, "hidden", 5, 0, 0, 100, 100);
    hidden->SetVisible(false);
    hiddenParent->SetVisible(false, false);
    // A button clipped away by its parent is not hit where the clip ends.
    CWindow* clipper = mScreen->CreateWindow("clipper", true, 20);
    clipper->SetPosition(500, 0, 50, 50, UNIT_PIXEL);
    clipper->SetChildsClipping(true);
    CButton* clipped = MakeButton(clipper, "clipped", 10, 0, 0, 100, 100);
    Step();
    // The visible child of a hidden parent is hit; the hidden button is not.
    Send(50, 50, MOUSE_MOVE);
    EXPECT_EQ(mRoot->GetFocusedObject(), child);
    Send(520, 20, MOUSE_MOVE);
    EXPECT_EQ(mRoot->GetFocusedObject(), clipped);
    Send(580, 80, MOUSE_MOVE);
    EXPECT_EQ(mRoot->GetFocusedObject(), mScreen);

    // An unregistered widget is drawn but never hit.
    mRoot->UnregisterObject(child);
    Send(50, 50, MOUSE_MOVE);
    EXPECT_EQ(mRoot->GetFocusedObject(), mScreen);
}

TEST_F(CRootTest, ATextAreaPassesEventsToTheButtonBelow)
{
    CButton* button = MakeButton(mScreen, "button", 20, 100, 100, 200, 50);
    CTextArea* text = mScreen->CreateTextArea("text", true, 10);
    text->SetPosition(100, 100, 200, 50, UNIT_PIXEL);
    SEventLog log;
    log.Watch(button);
    log.Watch(text);
    SClicks clicks;
    button->mClickCallback = MakeDelegate(&clicks, &SClicks::Click);
    Step();
    Click(150, 120);
    EXPECT_EQ(clicks.mClicks, 1);
    EXPECT_EQ(mRoot->GetFocusedObject(), button);
    EXPECT_EQ(log.mHeard, (std::vector<std::wstring>{L"text:0", L"button:0", L"button:5", L"text:2", L"button:2"}));
}

TEST_F(CRootTest, ClicksHappenOnReleaseOverThePressedButton)
{
    CButton* button = MakeButton(mScreen, "button", 20, 100, 100, 200, 50);
    CButton* other = MakeButton(mScreen, "other", 20, 400, 100, 200, 50);
    SClicks clicks;
    button->mClickCallback = MakeDelegate(&clicks, &SClicks::Click);
    Step();

    // Press, leave, come back and release: no click.
    Send(150, 120, MOUSE_PRESS_LEFT);
    EXPECT_TRUE(button->IsPressed());
    Send(450, 120, MOUSE_MOVE);
    EXPECT_FALSE(button->IsPressed());
    Send(150, 120, MOUSE_MOVE);
    Send(150, 120, MOUSE_RELEASE_LEFT);
    EXPECT_EQ(clicks.mClicks, 0);
    // A release over a button that was not pressed is no click either and leaves the capture alone.
    mRoot->SetActiveObject(other);
    Send(150, 120, MOUSE_RELEASE_LEFT);
    EXPECT_EQ(clicks.mClicks, 0);
    EXPECT_EQ(mRoot->GetActiveObject(), other);
    // A full click clears the capture and calls back.
    Send(150, 120, MOUSE_MOVE);
    Click(150, 120);
    EXPECT_EQ(clicks.mClicks, 1);
    EXPECT_EQ(mRoot->GetActiveObject(), nullptr);
}

TEST_F(CRootTest, APressSoonAfterAReleaseIsADoubleClick)
{
    CButton* button = MakeButton(mScreen, "button", 20, 100, 100, 200, 50);
    SEventLog log;
    log.Watch(button);
    SClicks clicks;
    button->mClickCallback = MakeDelegate(&clicks, &SClicks::Click);
    Step();
    // The first event after start-up is never a double click.
    Send(150, 120, MOUSE_PRESS_LEFT);
    Send(150, 120, MOUSE_RELEASE_LEFT);
    Send(150, 120, MOUSE_PRESS_LEFT);
    Send(150, 120, MOUSE_RELEASE_LEFT);
    EXPECT_EQ(log.mHeard, (std::vector<std::wstring>{L"button:0", L"button:5", L"button:2", L"button:9", L"button:2"}));
    // Its second press does not press the button: one click only.
    EXPECT_EQ(clicks.mClicks, 1);

    // A move in between, or a release longer ago than 0.2 s, gives a plain press.
    log.mHeard.clear();
    Send(150, 120, MOUSE_MOVE);
    Send(150, 120, MOUSE_PRESS_LEFT);
    Send(150, 120, MOUSE_RELEASE_LEFT);
    mRoot->mPrevEventTime -= std::chrono::milliseconds(250);
    Send(150, 120, MOUSE_PRESS_LEFT);
    EXPECT_EQ(log.mHeard, (std::vector<std::wstring>{L"button:4", L"button:0", L"button:2", L"button:0"}));
}

TEST_F(CRootTest, TheActiveObjectHearsEverythingFirstAndOnlyOnce)
{
    CButton* holder = MakeButton(mScreen, "holder", 20, 100, 100, 200, 50);
    CButton* other = MakeButton(mScreen, "other", 20, 400, 100, 200, 50);
    SEventLog log;
    log.Watch(holder);
    log.Watch(other);
    Step();
    mRoot->SetActiveObject(holder);
    Send(450, 120, MOUSE_MOVE);
    Send(150, 120, MOUSE_MOVE);
    EXPECT_EQ(log.mHeard,
              (std::vector<std::wstring>{L"holder:4", L"other:4", L"other:5", L"holder:4", L"other:6", L"holder:5"}));
    // Taking the capture tells the previous holder.
    log.mHeard.clear();
    mRoot->SetActiveObject(other);
    EXPECT_EQ(log.mHeard, std::vector<std::wstring>{L"holder:7"});
}

TEST_F(CRootTest, DragAndDropBetweenButtons)
{
    CButton* source = MakeButton(mScreen, "source", 20, 100, 100, 64, 64);
    CButton* target = MakeButton(mScreen, "target", 20, 300, 100, 64, 64);
    source->SetDraggable(true);
    SEventLog log;
    log.Watch(source);
    log.Watch(target);
    log.Watch(mScreen);
    Step();

    Send(120, 120, MOUSE_PRESS_LEFT);
    EXPECT_EQ(mRoot->GetDragSource(), source);
    CImageBox* dragged = mRoot->GetDraggedImage();
    EXPECT_TRUE(dragged->GetVisible());
    ASSERT_NE(dragged->GetUpperSprite(), nullptr);
    EXPECT_EQ(dragged->GetUpperSprite()->GetSFSprite()->getTexture(),
              source->GetImageSprite(0)->GetSFSprite()->getTexture());
    // A release over nothing leaves the drag going.
    mScreen->SetVisible(false, false);
    Send(700, 500, MOUSE_RELEASE_LEFT);
    EXPECT_EQ(mRoot->GetDragSource(), source);
    mScreen->SetVisible(true, false);

    log.mHeard.clear();
    Send(320, 120, MOUSE_RELEASE_LEFT);
    // The target hears the drop and not the release, which goes on to the window below.
    EXPECT_EQ(log.mHeard, (std::vector<std::wstring>{L"target:8", L"screen:2", L"screen:5"}));
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
    EXPECT_FALSE(dragged->GetVisible());
    EXPECT_EQ(dragged->GetUpperSprite(), nullptr);

    // Dropped back on itself, the source hears the drop and then the release.
    mRoot->mPrevEventTime -= std::chrono::seconds(1);
    Send(120, 120, MOUSE_PRESS_LEFT);
    log.mHeard.clear();
    Send(120, 120, MOUSE_RELEASE_LEFT);
    EXPECT_EQ(log.mHeard, (std::vector<std::wstring>{L"source:8", L"source:2"}));
}

TEST_F(CRootTest, AWidgetDyingWhileHeldHearsNothingAndLeavesNoDrag)
{
    CButton* held = MakeButton(mScreen, "held", 20, 100, 100, 64, 64);
    SEventLog log;
    log.Watch(held);
    held->SetDraggable(true);
    Step();
    Send(120, 120, MOUSE_PRESS_LEFT);
    mRoot->SetActiveObject(held);
    ASSERT_EQ(mRoot->GetFocusedObject(), held);
    ASSERT_EQ(mRoot->GetDragSource(), held);
    log.mHeard.clear();
    held->Remove();
    EXPECT_TRUE(log.mHeard.empty());
    EXPECT_EQ(mRoot->GetActiveObject(), nullptr);
    EXPECT_EQ(mRoot->GetFocusedObject(), nullptr);
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
    EXPECT_FALSE(mRoot->GetDraggedImage()->GetVisible());
    EXPECT_EQ(mRoot->GetDraggedImage()->GetUpperSprite(), nullptr);
    // The next release is an ordinary one.
    Send(120, 120, MOUSE_RELEASE_LEFT);
    EXPECT_EQ(mRoot->GetFocusedObject(), mScreen);
}

TEST_F(CRootTest, ACallbackMayRemoveItsOwnWidgetOrItsScreen)
{
    CWindow* dialog = mScreen->CreateWindow("dialog", true, 22);
    dialog->SetPosition(100, 100, 300, 200, UNIT_PIXEL);
    CButton* close = MakeButton(dialog, "close", 20, 10, 10, 100, 40);
    SClicks clicks;
    clicks.mVictim = dialog;
    close->mClickCallback = MakeDelegate(&clicks, &SClicks::Remove);
    close->SetCallback(MOUSE_RELEASE_LEFT, MakeDelegate(&clicks, &SClicks::Click));
    Step();
    Click(120, 120);
    EXPECT_EQ(clicks.mClicks, 1);
    EXPECT_EQ(mRoot->FindObject("dialog"), nullptr);
    EXPECT_EQ(mRoot->FindObject("close"), nullptr);
    EXPECT_EQ(mRoot->GetFocusedObject(), nullptr);
    Send(120, 120, MOUSE_MOVE);
    EXPECT_EQ(mRoot->GetFocusedObject(), mScreen);
    Step();
}

TEST_F(CRootTest, TheWheelScrollsThePanelUnderThePointer)
{
    CScrollPanel* panel = mScreen->CreateScrollPanel("panel", true, 20);
    panel->SetPosition(0, 0, 50, 50, UNIT_PERCENT);
    CScrollBar* bar = mScreen->CreateScrollBar("bar", true, 20);
    panel->mVerticalBar = bar;
    CButton* content = MakeButton(panel, "content", 19, 0, 0, 100, 600);
    Step();
    Send(50, 50, MOUSE_MOVE);
    ASSERT_EQ(mRoot->GetFocusedObject(), content);
    // The panel's percent size (50 %) taken of the panel itself gives y = 150, over content 600 high: r = 0.25.
    bar->mValue = 0.5f;
    Platform::MouseWheelEvent wheel;
    wheel.Delta = 1;
    mRoot->MouseWheelMoved(wheel);
    EXPECT_NEAR(bar->mValue, 50.f / 99.f - 0.05f - 0.011f, 1e-5f);
    Step();
    EXPECT_NEAR(content->GetGlobalPosition().y, -bar->GetStepValue() * 300.f, 1e-3f);
    // Far down the wheel stops at the ends.
    wheel.Delta = -20;
    mRoot->MouseWheelMoved(wheel);
    EXPECT_FLOAT_EQ(bar->mValue, 1.f);
    // Nothing scrolls without a panel under the pointer.
    Send(700, 500, MOUSE_MOVE);
    wheel.Delta = 1;
    mRoot->MouseWheelMoved(wheel);
    EXPECT_FLOAT_EQ(bar->mValue, 1.f);
}

TEST_F(CRootTest, WindowPixelsBecomeConfiguredPixels)
{
    // The window closes after the test: the graphics library's shared context outlives it.
    TestSupport::KeepGraphicsContext();
    mLoop->mWindow = new sf::RenderWindow(sf::VideoMode(1600, 1200), "root", sf::Style::None);
    CButton* button = MakeButton(mScreen, "button", 20, 190, 140, 20, 20);
    Step();
    Platform::MouseMoveEvent move;
    move.X = 400;
    move.Y = 300;
    mRoot->MouseMoved(move);
    EXPECT_EQ(mRoot->GetFocusedObject(), button);
    Step();
    EXPECT_EQ(mRoot->GetCursor()->GetGlobalPosition(), Vector2<float>(200, 150));
    Platform::MouseButtonEvent press;
    press.Button = 0;
    press.X = 400;
    press.Y = 300;
    mRoot->MousePressed(press);
    EXPECT_TRUE(button->IsPressed());
    // The middle button is not the interface's.
    press.Button = 2;
    mRoot->MouseReleased(press);
    EXPECT_TRUE(button->IsPressed());
}

TEST_F(CRootTest, HidingTheCursorAsksPlay)
{
    CImageBox* cursor = mRoot->GetCursor();
    struct SPlay
    {
        bool Needs() { return mNeeds; }
        bool mNeeds = true;
    } play;
    mRoot->mCursorNeededByPlay = MakeDelegate(&play, &SPlay::Needs);
    mRoot->ShowCursor(false);
    EXPECT_TRUE(cursor->GetVisible());
    play.mNeeds = false;
    mRoot->ShowCursor(false);
    EXPECT_FALSE(cursor->GetVisible());
    mRoot->ShowCursor(true);
    EXPECT_TRUE(cursor->GetVisible());
}

TEST_F(CRootTest, KeysGoToTheActiveObjectOnly)
{
    class CKeyWindow : public CWindow
    {
    public:
        using CWindow::CWindow;
        void OnKeyEvent(const Platform::KeyEvent& key, bool pressed) override
        {
            mHeard.push_back(pressed ? key.Code : -key.Code);
        }
        std::vector<int> mHeard;
    };
    // Built outside the tree (the factories make only the framework's kinds) and deleted by hand.
    auto* reader = new CKeyWindow("reader", mScreen, 20);
    Platform::KeyEvent key;
    key.Code = 97;
    mRoot->KeyPressed(key);
    EXPECT_TRUE(reader->mHeard.empty());
    mRoot->SetActiveObject(reader);
    mRoot->KeyPressed(key);
    mRoot->KeyReleased(key);
    EXPECT_EQ(reader->mHeard, (std::vector<int>{97, -97}));
    delete reader;
    EXPECT_EQ(mRoot->GetActiveObject(), nullptr);
    mRoot->KeyPressed(key);
}

// The root deletes itself with its tree at clean-up. A widget held outside the tree goes after it without touching
// it (the sanitizers catch a use after free), and a widget made under a new root leaves that root when it goes, so
// the new root's routing never meets it again.
TEST_F(CRootTest, AWidgetOutlivingTheRootGoesWithoutItAndANewRootWorks)
{
    // Built outside the tree, as a screen keeps a tooltip of its own.
    auto* loose = new CWindow("loose", nullptr, 20);
    CButton* dragged = MakeButton(mScreen, "dragged", 20, 100, 100, 64, 64);
    dragged->SetDraggable(true);
    dragged->SetTooltip(loose);
    Step();
    Send(120, 120, MOUSE_PRESS_LEFT);
    ASSERT_EQ(mRoot->GetDragSource(), dragged);

    // The clean-up would call a root deleted early: this one goes now, with a drag in progress.
    CSingletonCleaner::GetSingleton()->Unregister(mRoot);
    mRoot->Cleanup();
    loose->Remove();

    mRoot = CRoot::GetSingleton();
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
    CButton* button = MakeButton(mRoot, "button", 20, 100, 100, 64, 64);
    SClicks clicks;
    button->SetCallback(MOUSE_RELEASE_LEFT, MakeDelegate(&clicks, &SClicks::Click));
    Step();
    Click(120, 120);
    EXPECT_EQ(clicks.mClicks, 1);
    button->Remove();
    Click(120, 120);
    EXPECT_EQ(clicks.mClicks, 1);
    EXPECT_EQ(mRoot->GetFocusedObject(), nullptr);
}
