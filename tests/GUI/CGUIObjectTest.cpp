// The widget base: layout in percent plus pixels, padding and clipping, the factory layers, FindObject, removal,
// callbacks and tooltips, the layout skipping hidden subtrees that nothing changed, and pictures decoded when
// their widget is first shown.

#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/StringUtils.h"

using namespace GUI;

namespace {

struct SCallOrder
{
    void Plain() { mOrder += L"plain "; }
    void Text(const std::wstring& s) { mOrder += L"text:" + s + L" "; }
    void Pointer(void* p) { mOrder += p == this ? L"pointer" : L"other"; }
    std::wstring mOrder;
};

} // namespace

using CGUIObjectTest = GuiFixture;

TEST_F(CGUIObjectTest, LayoutAddsPercentOfTheParentAndPixelsFromItsInnerCorner)
{
    struct Case
    {
        unsigned width, height;
        float px, py, pw, ph; // percent position and size
        float xx, xy, xw, xh; // pixel position and size
        Rect<float> outer;    // expected global rectangle (the parent is the whole screen, padded 20 px left)
    };
    const Case cases[] = {
        {800, 600, 50, 0, 100, 0, 0, 0, 0, 10, {420, 0, 1220, 10}},
        {1280, 1024, 50, 0, 100, 0, 0, 0, 0, 10, {660, 0, 1940, 10}},
        {800, 600, 10, 10, 25, 50, 5, -5, 10, 20, {105, 55, 315, 375}},
        {1280, 1024, 10, 10, 25, 50, 5, -5, 10, 20, {153, 97.4f, 483, 629.4f}},
    };
    for (const Case& c : cases) {
        SetResolution(c.width, c.height);
        CWindow* parent = mRoot->CreateWindow("parent");
        parent->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
        parent->SetPadding(20, 0, 0, 0, UNIT_PIXEL);
        CWindow* child = parent->CreateWindow("child");
        child->SetPosition(c.px, c.py, c.pw, c.ph, UNIT_PERCENT);
        // Pixels set afterwards keep the percent part: both are added.
        child->SetPosition(c.xx, c.xy, c.xw, c.xh, UNIT_PIXEL);
        Step();
        EXPECT_FLOAT_EQ(child->GetGlobalPosition().x, c.outer.Left) << c.width;
        EXPECT_FLOAT_EQ(child->GetGlobalPosition().y, c.outer.Top) << c.width;
        EXPECT_FLOAT_EQ(child->GetGlobalPosition().x + child->GetGlobalSize().x, c.outer.Right) << c.width;
        EXPECT_FLOAT_EQ(child->GetGlobalPosition().y + child->GetGlobalSize().y, c.outer.Bottom) << c.width;
        parent->Remove();
    }
}

TEST_F(CGUIObjectTest, PaddingAndClipping)
{
    CWindow* parent = mRoot->CreateWindow("parent");
    parent->SetPosition(100, 100, 300, 200, UNIT_PIXEL);
    // 10 % of 300 is 30 px, plus 5 px.
    parent->SetPadding(10, 0, 0, 0, UNIT_PERCENT);
    parent->SetPadding(5, 10, 15, 20, UNIT_PIXEL);
    CWindow* child = parent->CreateWindow("child");
    child->SetPosition(0, 0, 50, 50, UNIT_PERCENT);
    CWindow* grandchild = child->CreateWindow("grandchild");
    Step();
    EXPECT_EQ(parent->GetInnerRect(), Rect<float>(135, 110, 385, 280));
    EXPECT_EQ(parent->GetPaddingPixels(), Rect<float>(35, 10, 15, 20));
    // The child sits at the inner corner; its percent size is of the parent's whole size.
    EXPECT_EQ(child->GetGlobalPosition(), Vector2<float>(135, 110));
    EXPECT_EQ(child->GetGlobalSize(), Vector2<float>(150, 100));
    // Without clipping the parent's own clip rectangle is handed down unchanged.
    EXPECT_EQ(child->GetClipRect(), Rect<float>(0, 0, 800, 600));

    // With clipping, the children get the inner rectangle as it is, even past the parent's own clip.
    child->SetPosition(700, 500, 300, 300, UNIT_PIXEL);
    child->SetChildsClipping(true);
    Step();
    EXPECT_EQ(grandchild->GetClipRect(), child->GetInnerRect());
    EXPECT_GT(grandchild->GetClipRect().Right, 800.f);
}

TEST_F(CGUIObjectTest, KeepSquareScalesTheWidthByTheAspect)
{
    CWindow* w = mRoot->CreateWindow("square");
    w->SetPosition(0, 0, 10, 10, UNIT_PERCENT, true);
    EXPECT_FLOAT_EQ(w->GetSize(UNIT_PERCENT).x, 0.075f);
    EXPECT_FLOAT_EQ(w->GetSize(UNIT_PERCENT).y, 0.1f);
}

TEST_F(CGUIObjectTest, FactoryLayers)
{
    CWindow* screen = mRoot->CreateWindow("screen", true, 20);
    EXPECT_EQ(screen->GetType(), GUI_WINDOW);
    // A window's children lie one layer above it, a button's two above it.
    CButton* button = screen->CreateButton("button");
    EXPECT_EQ(button->GetLayer(), 19u);
    EXPECT_EQ(button->CreateTextArea("caption")->GetLayer(), 17u);
    EXPECT_EQ(screen->CreateButton("chosen", true, 5)->GetLayer(), 5u);
    // The root's default children lie on its own layer.
    EXPECT_EQ(mRoot->CreateWindow("top")->GetLayer(), CRoot::ROOT_LAYER);
}

TEST_F(CGUIObjectTest, FindObjectSearchesDescendantsDepthFirst)
{
    CWindow* a = mRoot->CreateWindow("a");
    CWindow* deep = a->CreateWindow("x")->CreateWindow("twin");
    CWindow* b = a->CreateWindow("twin");
    // A descendant named like the widget itself is found, never the widget.
    CWindow* self = a->CreateWindow("a");
    EXPECT_EQ(a->FindObject("twin"), deep);
    EXPECT_EQ(a->FindObject("a"), self);
    EXPECT_EQ(a->FindObject("tw"), nullptr);
    EXPECT_EQ(mRoot->FindObject("twin"), deep);

    b->Remove();
    deep->GetParent()->Remove();
    EXPECT_EQ(a->FindObject("twin"), nullptr);
    a->RemoveChilds();
    EXPECT_TRUE(a->GetChildren().empty());
    EXPECT_EQ(mRoot->FindObject("a"), a);
}

TEST_F(CGUIObjectTest, ConvertsToAndFromFractions)
{
    CWindow* w = mRoot->CreateWindow("w");
    w->SetPosition(100, 50, 200, 100, UNIT_PIXEL);
    Step();
    EXPECT_EQ(w->ConvertToGlobalPosition({0.5f, 1.f}), Vector2<float>(200, 150));
    EXPECT_EQ(w->ConvertFromGlobalPosition({200, 150}), Vector2<float>(0.5f, 1.f));
    w->SetPosition(0, 0, 0, 0, UNIT_PIXEL);
    Step();
    EXPECT_EQ(w->ConvertFromGlobalPosition({200, 150}), Vector2<float>(200, 150));
}

TEST_F(CGUIObjectTest, CallbacksRunPlainThenTextThenPointer)
{
    CWindow* w = mRoot->CreateWindow("w");
    SCallOrder calls;
    w->SetPointerCallback(MOUSE_DROP, MakeDelegate(&calls, &SCallOrder::Pointer), &calls);
    w->SetStringCallback(MOUSE_DROP, MakeDelegate(&calls, &SCallOrder::Text), L"hi");
    w->SetCallback(MOUSE_DROP, MakeDelegate(&calls, &SCallOrder::Plain));
    EXPECT_FALSE(w->OnMouseEvent(0, 0, MOUSE_DROP));
    EXPECT_EQ(calls.mOrder, L"plain text:hi pointer");
    calls.mOrder.clear();
    w->OnMouseEvent(0, 0, MOUSE_MOVE);
    EXPECT_EQ(calls.mOrder, L"");
}

TEST_F(CGUIObjectTest, TooltipShowsAtTheWidgetKeptOnScreen)
{
    CWindow* tip = mRoot->CreateWindow("tip");
    tip->SetPosition(0, 0, 400, 100, UNIT_PIXEL);
    tip->SetVisible(false);
    CWindow* widget = mRoot->CreateWindow("widget");
    widget->SetPosition(700, 550, 50, 20, UNIT_PIXEL);
    CWindow* child = widget->CreateWindow("child");
    widget->SetTooltip(tip);
    Step();
    widget->OnMouseEvent(0, 0, MOUSE_OVER);
    Step();
    EXPECT_TRUE(tip->GetVisible());
    // At the widget's corner, pushed left and up to the window's edges: a 400 x 100 tooltip of a widget at
    // (700, 550) in an 800 x 600 window stands at (400, 500).
    EXPECT_FLOAT_EQ(tip->GetGlobalPosition().x, 400.f);
    EXPECT_FLOAT_EQ(tip->GetGlobalPosition().y, 500.f);
    widget->OnMouseEvent(0, 0, MOUSE_OUT);
    EXPECT_FALSE(tip->GetVisible());

    // Hiding the widget alone hides its tooltip but not its children.
    widget->OnMouseEvent(0, 0, MOUSE_OVER);
    widget->SetVisible(false, false);
    EXPECT_FALSE(tip->GetVisible());
    EXPECT_TRUE(child->GetVisible());

    // A tooltip that goes away leaves no dangling pointer behind.
    tip->Remove();
    EXPECT_EQ(widget->GetTooltip(), nullptr);
    widget->OnMouseEvent(0, 0, MOUSE_OVER);
}

// A tooltip drawn off its widget by an offset (one that opens to the left of its widget, or to the right of a cell)
// is kept inside by where it is drawn, at every size of the window, on all four sides.
TEST_F(CGUIObjectTest, TooltipsDrawnAtAnOffsetStayInsideTheWindow)
{
    const struct
    {
        unsigned width, height;
        float x, y;             // the widget's corner in pixels
        float offsetX, offsetY; // the tooltip's offset
    } cases[] = {
        {800, 600, 30, 30, -400, 20},    // opens left of a widget near the left edge
        {800, 600, 700, 560, 128, 20},   // opens right of a cell near the bottom-right corner
        {1280, 1024, 1200, 40, 0, 20},   // a box near the right edge
        {1280, 1024, 20, 1000, -400, 20} // bottom-left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        SetResolution(c.width, c.height);
        CWindow* tip = mRoot->CreateWindow("tip");
        tip->SetPosition(0, 0, 400, 150, UNIT_PIXEL);
        tip->SetScrollOffset({c.offsetX, c.offsetY});
        tip->SetVisible(false);
        CWindow* widget = mRoot->CreateWindow("widget");
        widget->SetPosition(c.x, c.y, 20, 20, UNIT_PIXEL);
        widget->SetTooltip(tip);
        Step();
        widget->OnMouseEvent(0, 0, MOUSE_OVER);
        Step();
        const Vector2<float> drawn = tip->GetGlobalPosition();
        EXPECT_GE(drawn.x, -0.01f);
        EXPECT_GE(drawn.y, -0.01f);
        EXPECT_LE(drawn.x + 400.f, static_cast<float>(c.width) + 0.01f);
        EXPECT_LE(drawn.y + 150.f, static_cast<float>(c.height) + 0.01f);
        widget->Remove();
        tip->Remove();
    }
}

TEST_F(CGUIObjectTest, HiddenUnchangedSubtreesAreNotVisitedAgain)
{
    CWindow* screen = mRoot->CreateWindow("screen");
    screen->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
    CWindow* hidden = screen->CreateWindow("hidden");
    CButton* leaf = hidden->CreateButton("leaf");
    leaf->SetText(L"caption");
    leaf->SetPosition(0, 0, 100, 20, UNIT_PIXEL);
    hidden->SetVisible(false);
    // A visit of the hidden button hides its caption again: showing the caption behind the layout's back tells
    // whether the layout came by.
    auto visited = [&] {
        leaf->GetCaption()->SetVisible(true);
        Step();
        return !leaf->GetCaption()->GetVisible();
    };
    Step();
    EXPECT_FALSE(leaf->GetCaption()->GetVisible());
    EXPECT_FALSE(visited());
    EXPECT_FALSE(visited());

    // A move of an ancestor, a change inside the subtree or showing it brings the visits back.
    screen->SetPosition(10, 0, 0, 0, UNIT_PIXEL);
    EXPECT_TRUE(visited());
    EXPECT_EQ(leaf->GetGlobalPosition().x, 10.f);
    EXPECT_FALSE(leaf->GetCaption()->GetVisible());
    EXPECT_FALSE(visited());
    leaf->SetText(L"other");
    EXPECT_TRUE(visited());
    EXPECT_FALSE(visited());
    hidden->SetVisible(true);
    Step();
    EXPECT_TRUE(leaf->GetCaption()->GetVisible());
    // A visible child of a hidden parent keeps being laid out.
    hidden->SetVisible(false, false);
    Step();
    EXPECT_TRUE(leaf->GetCaption()->GetVisible());
    leaf->SetVisible(false);
    EXPECT_TRUE(visited());
    EXPECT_FALSE(visited());
}

TEST_F(CGUIObjectTest, PicturesOfHiddenWidgetsAreDecodedWhenFirstShown)
{
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    auto loaded = [&](const char* name) { return resources->mResources.count(StringUtils::GetStringHash(name)) > 0; };
    const char* const windowPicture = "data/GUI/bg-options.jpg";
    const char* const areaPicture = "data/GUI/paper-bkg.jpg";
    const char* const boxPicture = "data/GUI/compass-bg.png";
    CWindow* screen = mRoot->CreateWindow("screen");
    screen->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
    // A later name that cannot be loaded leaves the earlier picture, as it did when pictures loaded at once.
    screen->SetBackgroundImage(windowPicture);
    screen->SetBackgroundImage("data/GUI/no-such-picture.png");
    CTextArea* area = screen->CreateTextArea("area");
    area->SetPosition(0, 0, 50, 50, UNIT_PERCENT);
    area->SetBackgroundImage(areaPicture);
    CImageBox* box = screen->CreateImageBox("box");
    box->SetPosition(50, 50, 50, 50, UNIT_PERCENT);
    box->AddImageToSequence(boxPicture);
    screen->SetVisible(false);
    for (int i = 0; i < 3; ++i)
        Step();
    for (const char* name : {windowPicture, areaPicture, boxPicture})
        EXPECT_FALSE(loaded(name)) << name;

    screen->SetVisible(true);
    Step();
    for (const char* name : {windowPicture, areaPicture, boxPicture})
        EXPECT_TRUE(loaded(name)) << name;
    const struct
    {
        CHudSprite* sprite;
        const char* picture;
    } shown[] = {{screen->GetBackground(), windowPicture},
                 {area->GetBackground(), areaPicture},
                 {box->GetLowerSprite(), boxPicture}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.picture);
        ASSERT_NE(s.sprite, nullptr);
        EXPECT_TRUE(s.sprite->GetVisible());
        EXPECT_EQ(s.sprite->GetSFSprite()->getTexture(), &resources->GetImage(s.picture)->GetTexture());
    }
    // Stretched over the widget as before.
    EXPECT_EQ(screen->GetBackground()->GetSFSprite()->getGlobalBounds().width, 800.f);
}

// Buttons, check boxes and bars of a hidden screen decode their pictures when the screen is first shown; shown,
// each sprite draws what it would have drawn had its picture been decoded at once, and a drag from a button shows
// its picture.
TEST_F(CGUIObjectTest, PicturesOfHiddenControlsAreDecodedWhenFirstShown)
{
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    auto loaded = [&](const std::string& name) {
        return resources->mResources.count(StringUtils::GetStringHash(name)) > 0;
    };
    CWindow* screen = mRoot->CreateWindow("screen");
    screen->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
    CButton* button = screen->CreateButton("button");
    button->SetPosition(0, 0, 200, 50, UNIT_PIXEL);
    button->SetImage("data/GUI/bbtn-up.png", "data/GUI/bbtn-hover.png", "data/GUI/bbtn-down.png");
    // A later name that cannot be loaded leaves the picture named before it.
    button->SetImage("data/GUI/no-such-button.png", "", "");
    CCheckBox* box = screen->CreateCheckBox("box");
    box->SetPosition(0, 100, 30, 30, UNIT_PIXEL);
    box->SetImage("data/GUI/checkbox-on.png", "data/GUI/checkbox-off.png");
    CScrollBar* bar = screen->CreateScrollBar("bar");
    bar->SetPosition(100, 100, 20, 200, UNIT_PIXEL);
    bar->SetBackgroundImage("data/GUI/scrollbar-v.png");
    bar->SetHandleImage("data/GUI/scrollbar-handle.png");
    CProgressBar* progress = screen->CreateProgressBar("progress");
    progress->SetPosition(200, 100, 100, 20, UNIT_PIXEL);
    progress->SetProgressImage("data/GUI/mag20.png");
    progress->SetBorderImage("data/GUI/mag0.png");
    const struct
    {
        CHudSprite* sprite;
        std::string picture;
        bool shown;
    } cases[] = {
        {button->GetImageSprite(0), "data/GUI/bbtn-up.png", true},
        {button->GetImageSprite(1), "data/GUI/bbtn-hover.png", false},
        {button->GetImageSprite(2), "data/GUI/bbtn-down.png", false},
        {box->GetCheckedSprite(), "data/GUI/checkbox-on.png", false},
        {box->GetUncheckedSprite(), "data/GUI/checkbox-off.png", true},
        {bar->GetBackgroundSprite(), "data/GUI/scrollbar-v.png", true},
        {bar->GetHandleSprite(), "data/GUI/scrollbar-handle.png", true},
        {progress->GetFillSprite(), "data/GUI/mag20.png", true},
        {progress->GetBorderSprite(), "data/GUI/mag0.png", true},
    };
    // As the game builds its screens: the widgets first, then the screen hidden with them.
    screen->SetVisible(false);
    for (int i = 0; i < 3; ++i)
        Step();
    for (const auto& c : cases)
        EXPECT_FALSE(loaded(c.picture)) << c.picture;

    screen->SetVisible(true);
    Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_TRUE(loaded(c.picture));
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->GetSFSprite()->getTexture(), &resources->GetImage(c.picture)->GetTexture());
        EXPECT_EQ(c.sprite->GetVisible(), c.shown);
    }
    // Stretched over the widget from the first frame shown.
    EXPECT_FLOAT_EQ(button->GetImageSprite(0)->GetSFSprite()->getGlobalBounds().width, 200.f);
    EXPECT_FLOAT_EQ(box->GetUncheckedSprite()->GetSFSprite()->getGlobalBounds().height, 30.f);
    EXPECT_EQ(button->GetDragSprite(), button->GetImageSprite(0));

    // A button whose picture was never shown still hands a drag its picture.
    CButton* hidden = screen->CreateButton("hidden");
    hidden->SetImage("data/GUI/option-up.png", "", "");
    hidden->SetVisible(false);
    Step();
    EXPECT_FALSE(loaded("data/GUI/option-up.png"));
    ASSERT_NE(hidden->GetDragSprite(), nullptr);
    EXPECT_EQ(hidden->GetDragSprite()->GetSFSprite()->getTexture(),
              &resources->GetImage("data/GUI/option-up.png")->GetTexture());
}
