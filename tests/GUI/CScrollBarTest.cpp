// Scroll bars and scroll panels: step rounding, the handle's rectangle, dragging with the capture and the two
// callbacks, and the panel's content measure and offsets.

#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"

#include <algorithm>

using namespace GUI;

namespace {

struct SStepLog
{
    void Changed() { ++mChanges; }
    void Step(void* argument, unsigned index)
    {
        mArguments.push_back(argument);
        mIndices.push_back(index);
    }
    int mChanges = 0;
    std::vector<void*> mArguments;
    std::vector<unsigned> mIndices;
};

class CScrollBarTest : public GuiFixture
{
protected:
    // A horizontal bar from x = 0 to x = 200, below the frame-rate text.
    CScrollBar* MakeBar()
    {
        CScrollBar* bar = mRoot->CreateScrollBar("bar");
        bar->SetPosition(0, 200, 200, 20, UNIT_PIXEL);
        bar->SetBackgroundImage("data/GUI/window-bg.png");
        bar->SetHandleImage("data/GUI/btn-up.png");
        Step();
        mRoot->mPrevEvent = MOUSE_MOVE;
        return bar;
    }
};

} // namespace

TEST_F(CScrollBarTest, ValueIsRoundedDownToItsSteps)
{
    struct Case
    {
        unsigned steps;
        float value, rounded;
        unsigned index;
    };
    const Case cases[] = {
        {100, 0.5f, 49.f / 99.f, 49}, {5, 0.6f, 0.5f, 2}, {5, 1.f, 1.f, 4}, {5, 0.f, 0.f, 0}, {2, 0.99f, 0.f, 0},
    };
    CScrollBar* bar = MakeBar();
    for (const Case& c : cases) {
        bar->mSteps = c.steps;
        bar->mValue = c.value;
        EXPECT_NEAR(bar->GetStepValue(), c.rounded, 1e-6f) << c.steps << " " << c.value;
        EXPECT_EQ(bar->GetStepIndex(), c.index) << c.steps << " " << c.value;
    }
}

TEST_F(CScrollBarTest, HandleRectangleAndSprites)
{
    CScrollBar* bar = MakeBar();
    Vector2<float> position, size;
    bar->GetHandleData(position, size);
    EXPECT_EQ(size, Vector2<float>(100, 20));
    EXPECT_EQ(position, Vector2<float>(0, 200));
    bar->mValue = 1.f;
    bar->GetHandleData(position, size);
    EXPECT_EQ(position, Vector2<float>(100, 200));

    // Vertical: the handle slides down the inner rectangle.
    bar->mOrientation = 1;
    bar->mHandleRatio = 0.25f;
    bar->SetPadding(0, 4, 0, 4, UNIT_PIXEL);
    Step();
    bar->GetHandleData(position, size);
    EXPECT_EQ(size, Vector2<float>(200, 3));
    EXPECT_EQ(position, Vector2<float>(0, 216 - 3));
    const sf::FloatRect handle = bar->GetHandleSprite()->GetSFSprite()->getGlobalBounds();
    EXPECT_NEAR(handle.top, 213, 1e-3);
    EXPECT_NEAR(handle.height, 3, 1e-3);
    EXPECT_EQ(bar->GetHandleSprite()->GetZIndex(), bar->GetBackgroundSprite()->GetZIndex() - 1);
    bar->SetVisible(false);
    Step();
    EXPECT_FALSE(bar->GetHandleSprite()->GetVisible());
    EXPECT_FALSE(bar->GetBackgroundSprite()->GetVisible());
}

TEST_F(CScrollBarTest, DraggingFollowsThePointerUntilTheRelease)
{
    CScrollBar* bar = MakeBar();
    SStepLog log;
    bar->mChangeCallback = MakeDelegate(&log, &SStepLog::Changed);
    bar->mStepCallback = MakeDelegate(&log, &SStepLog::Step);
    bar->mStepArgument = &log;
    bar->mSteps = 5;

    // A press moves the handle's centre there at once; the value is clamped at the ends.
    Send(50, 210, MOUSE_PRESS_LEFT);
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_EQ(mRoot->GetActiveObject(), bar);
    EXPECT_FLOAT_EQ(bar->mValue, 0.f);
    // With the capture the bar hears moves far outside it.
    Send(150, 300, MOUSE_MOVE);
    EXPECT_FLOAT_EQ(bar->mValue, 1.f);
    Send(110, 300, MOUSE_MOVE);
    EXPECT_FLOAT_EQ(bar->mValue, 0.6f);
    // A release outside the bar still ends the drag.
    Send(600, 500, MOUSE_RELEASE_LEFT);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(mRoot->GetActiveObject(), nullptr);
    Send(10, 210, MOUSE_MOVE);
    EXPECT_FLOAT_EQ(bar->mValue, 0.6f);

    EXPECT_EQ(log.mChanges, 3);
    EXPECT_EQ(log.mIndices, (std::vector<unsigned>{0, 4, 2}));
    EXPECT_EQ(log.mArguments.back(), &log);
}

// A press anywhere on the track of a bar of steps (the difficulty bar) puts the handle's centre under the pointer,
// rounded down to a step: the value is the pointer's, the handle stands at the step at or before it. The press drags
// on, and the callbacks hear each press once. The second click of a quick pair is no press of its own.
TEST_F(CScrollBarTest, ATrackPressPutsTheHandlesCentreUnderThePointerRoundedDownToAStep)
{
    CScrollBar* bar = MakeBar();
    SStepLog log;
    bar->mChangeCallback = MakeDelegate(&log, &SStepLog::Changed);
    bar->mStepCallback = MakeDelegate(&log, &SStepLog::Step);
    bar->mSteps = 5;
    bar->mHandleRatio = 0.16f; // 32 of 200 pixels: the handle's centre runs from 16 to 184, the steps 42 apart
    bar->mValue = 0.f;
    Step();
    const struct
    {
        float x;
        unsigned step;
    } presses[] = {
        {40.f, 0},  // just right of the handle at step 0: the pointer is short of step 1
        {100.f, 2}, // right on step 2
        {99.f, 1},  // a pixel short of it
        {190.f, 4}, // past the last centre: the end
        {5.f, 0},   // before the first centre: the start
        {141.f, 2}, // a pixel short of step 3
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.x);
        const int changes = log.mChanges;
        mRoot->mPrevEvent = MOUSE_MOVE; // a press of its own, not the second of a quick pair
        Send(p.x, 210, MOUSE_PRESS_LEFT);
        EXPECT_EQ(bar->GetStepIndex(), p.step);
        EXPECT_EQ(log.mIndices.back(), p.step);
        EXPECT_EQ(log.mChanges, changes + 1) << "one press, one change";
        EXPECT_NEAR(bar->mValue, std::clamp((p.x - 16.f) / 168.f, 0.f, 1.f), 1e-6f);
        Vector2<float> position, size;
        bar->GetHandleData(position, size);
        EXPECT_FLOAT_EQ(position.x + size.x / 2.f, 16.f + 42.f * static_cast<float>(p.step));
        EXPECT_TRUE(bar->IsDragging());
        EXPECT_EQ(mRoot->GetActiveObject(), bar);
        Send(p.x, 210, MOUSE_RELEASE_LEFT);
        EXPECT_FALSE(bar->IsDragging());
        Step();
    }
    // The press drags on: the handle follows the pointer to the far end and back, with the capture.
    mRoot->mPrevEvent = MOUSE_MOVE;
    Send(150, 210, MOUSE_PRESS_LEFT);
    EXPECT_EQ(bar->GetStepIndex(), 3u);
    Send(400, 300, MOUSE_MOVE);
    EXPECT_EQ(bar->GetStepIndex(), 4u);
    Send(20, 300, MOUSE_MOVE);
    EXPECT_EQ(bar->GetStepIndex(), 0u);
    Send(20, 300, MOUSE_RELEASE_LEFT);
    EXPECT_EQ(log.mIndices.back(), 0u);

    // A quick second click reaches the bar as a double click: it neither moves the handle nor starts a drag.
    Step();
    const int changes = log.mChanges;
    mRoot->mPrevEvent = MOUSE_MOVE;
    Send(150, 210, MOUSE_PRESS_LEFT);
    Send(150, 210, MOUSE_RELEASE_LEFT);
    const float value = bar->mValue;
    Send(60, 210, MOUSE_PRESS_LEFT);
    EXPECT_FLOAT_EQ(bar->mValue, value);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(mRoot->GetActiveObject(), nullptr);
    EXPECT_EQ(log.mChanges, changes + 1);
}

TEST_F(CScrollBarTest, LosingTheCaptureEndsTheDragAndLeavesTheNewHolder)
{
    CScrollBar* bar = MakeBar();
    CScrollBar* other = mRoot->CreateScrollBar("other");
    Send(100, 210, MOUSE_PRESS_LEFT);
    ASSERT_TRUE(bar->IsDragging());
    mRoot->SetActiveObject(other);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(mRoot->GetActiveObject(), other);
}

TEST_F(CScrollBarTest, PanelMovesItsContentByTheBars)
{
    CWindow* screen = mRoot->CreateWindow("screen");
    screen->SetPosition(0, 0, 100, 100, UNIT_PERCENT);
    CScrollPanel* panel = screen->CreateScrollPanel("panel");
    panel->SetPosition(10, 20, 300, 400, UNIT_PIXEL);
    CScrollBar* vertical = screen->CreateScrollBar("vertical");
    CScrollBar* horizontal = screen->CreateScrollBar("horizontal");
    panel->mVerticalBar = vertical;
    panel->mHorizontalBar = horizontal;
    CWindow* page = panel->CreateWindow("page");
    page->SetPosition(0, 0, 200, 100, UNIT_PIXEL);
    // A grandchild reaches 1000 pixels below the panel's top.
    CWindow* deep = page->CreateWindow("deep");
    deep->SetPosition(0, 900, 50, 100, UNIT_PIXEL);
    Step();
    Step();

    // Content smaller than the panel across: no horizontal offset at any value.
    horizontal->mValue = 1.f;
    vertical->mValue = 0.5f;
    vertical->mSteps = 3;
    Step();
    EXPECT_EQ(panel->GetContentSize(), Vector2<float>(300, 1000));
    EXPECT_FLOAT_EQ(page->GetGlobalPosition().y, 20 - 300);
    EXPECT_FLOAT_EQ(page->GetGlobalPosition().x, 10);
    EXPECT_FLOAT_EQ(deep->GetGlobalPosition().y, 20 - 300 + 900);
    // The clip keeps the content inside the panel.
    EXPECT_EQ(deep->GetClipRect(), Rect<float>(10, 20, 310, 420));

    // New content is measured only when a bar moves to another step.
    deep->SetPosition(0, 1400, 50, 100, UNIT_PIXEL);
    Step();
    Step();
    EXPECT_FLOAT_EQ(panel->GetContentSize().y, 1000);
    vertical->mValue = 1.f;
    Step();
    EXPECT_FLOAT_EQ(panel->GetContentSize().y, 1500);
    EXPECT_FLOAT_EQ(page->GetGlobalPosition().y, 20 - 1100);
}
