/*
 * Turns window input into widget events and lays the widget tree out at the configured resolution.
 * A mouse event is scaled to that resolution, offered to the active object and then walked through
 * the hit-test list until a widget stops it and gets the focus, which in turn decides what the
 * wheel scrolls. Mouse and key deliveries are counted by CDelivery; while the count is above zero,
 * DefersRemoval queues dying widgets and the end of the outermost delivery deletes them. A version
 * number on the hit-test list lets the walk find its place again after a handler has added or
 * removed widgets.
 */
#include "GUI/CRoot.h"

#include "Platform/IConsoleOutput.h"
#include "Platform/IGameLoop.h"
#include "Platform/IEngineSettings.h"
#include "GUI/CImageBox.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/Localization/CLocalizator.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Platform/StepOrder.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace GUI {

namespace {
// The root's own widgets.
constexpr int FPS_LAYER = 10;
// In the top left corner, percent of the screen.
constexpr float FPS_POSITION = 2.f;
constexpr float FPS_WIDTH = 20.f;
constexpr float FPS_HEIGHT = 10.f;
constexpr float FPS_FONT_PIXELS = 14.f;
constexpr int CURSOR_LAYER = 1;
constexpr float CURSOR_PIXELS = 32.f;
constexpr int DRAG_LAYER = 2;
// Window buttons as the platform layer numbers them.
constexpr int BUTTON_LEFT = 0;
constexpr int BUTTON_RIGHT = 1;
// The wheel first nudges a bar into its next step, so that its panel measures its content again.
constexpr float WHEEL_NUDGE = 0.011f;
constexpr float WHEEL_SHARE = 5.f;

// The edges count as inside, so a point on the border shared by two neighbours hits both. The clip
// rectangle must hold the point as well, which keeps the part of a widget that is scrolled out of
// view from being hit.
bool IsHit(const CGUIObject* w, float x, float y)
{
    return w->GetVisible() && w->GetGlobalPosition().x <= x && x <= w->GetGlobalPosition().x + w->GetGlobalSize().x &&
           w->GetGlobalPosition().y <= y && y <= w->GetGlobalPosition().y + w->GetGlobalSize().y &&
           w->GetClipRect().Left <= x && x <= w->GetClipRect().Right && w->GetClipRect().Top <= y &&
           y <= w->GetClipRect().Bottom;
}

// Keeps deliveries nested: widgets removed inside one are deleted when the outermost ends.
class CDelivery
{
public:
    CDelivery(int& depth, CRoot& root) : mDepth(depth), mRoot(root) { ++mDepth; }
    ~CDelivery()
    {
        // The count is already zero when the deletion starts, so a removal made by a dying widget
        // is no longer deferred but carried out at once.
        if (--mDepth == 0)
            mRoot.DeleteDeferred();
    }
    // A copy would count down a second time for a single count up.
    CDelivery(const CDelivery&) = delete;
    CDelivery& operator=(const CDelivery&) = delete;

private:
    int& mDepth;
    CRoot& mRoot;
};

float Clamp01(float v)
{
    return std::min(1.f, std::max(0.f, v));
}
} // namespace

CRoot::CRoot() : CGUIObject("Root", GUI_ROOT, nullptr, ROOT_LAYER)
{
    fprintf(stderr, "GUI::CRoot::CRoot()\n");
    IGameLoop* game = &IGameLoop::Get();
    // Only the frame subscription depends on this answer; keys and mouse are listened to either
    // way.
    if (!StepOrder::ByRoot())
        game->AddFrameListener(this, EStepPriority::Interface);
    game->AddKeyListener(this);
    game->AddMouseListener(this);

    CTextArea* fps = CreateTextArea("fpstext", true, FPS_LAYER);
    fps->SetPosition(FPS_POSITION, FPS_POSITION, FPS_WIDTH, FPS_HEIGHT, UNIT_PERCENT, false);
    fps->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_DIALOG), FPS_FONT_PIXELS, UNIT_PIXEL);
    fps->SetVisible(false, true);

    mCursor = CreateImageBox("cursor", true, CURSOR_LAYER);
    mCursor->AddImageToSequence(CURSOR_IMAGE);
    mCursor->SetSequenceState(0.f);
    mCursor->SetPosition(0.f, 0.f, CURSOR_PIXELS, CURSOR_PIXELS, UNIT_PIXEL, false);

    mDraggedImage = CreateImageBox("dragged-image", true, DRAG_LAYER);
    mDraggedImage->SetVisible(false, true);

    // Both images follow the pointer with their top left corner on it. Left in the hit-test list,
    // with layers this low, they would be hit before nearly everything the player points at.
    UnregisterObject(mCursor);
    UnregisterObject(mDraggedImage);
}

CRoot::~CRoot()
{
    // The tree is gone by now (the clean-up deletes it first): what is held outside it (widgets, the mouse
    // caster) holds the root through safe pointers, which read null once it has gone.
    mHitTestList.clear();
}

void CRoot::Cleanup()
{
    // Deletes the whole tree and then the root itself.
    Remove();
}

void CRoot::RegisterObject(CGUIObject* widget)
{
    if (!widget || widget->GetType() == GUI_ROOT)
        return;
    const unsigned layer = widget->GetLayer();
    auto place = std::find_if(mHitTestList.begin(), mHitTestList.end(),
                              [layer](const CGUIObject* w) { return w->GetLayer() >= layer; });
    // Placed before the first widget whose layer is not lower. With layers 2, 10, 10, 28 in the
    // list, a new widget on layer 10 goes to index 1, ahead of both older ones, and so hears
    // events before them.
    mHitTestList.insert(place, widget);
    ++mHitTestListVersion;
}

void CRoot::UnregisterObject(CGUIObject* widget)
{
    if (!widget || widget->GetType() == GUI_ROOT)
        return;
    auto found = std::find(mHitTestList.begin(), mHitTestList.end(), widget);
    if (found != mHitTestList.end()) {
        mHitTestList.erase(found);
        ++mHitTestListVersion;
    }
}

void CRoot::SetActiveObject(CGUIObject* widget)
{
    CGUIObject* previous = mActiveObject.Get();
    if (widget == previous)
        return;
    CDelivery delivery(mDeliveryDepth, *this);
    // Switched before the old holder is told, so its handler already sees the new capture, and a
    // further change made in that handler is not overwritten here.
    mActiveObject = widget;
    if (previous)
        previous->OnMouseEvent(0.f, 0.f, MOUSE_CAPTURE_LOST);
}

void CRoot::SetFocusedObject(CGUIObject* widget)
{
    CGUIObject* previous = mFocusedObject.Get();
    if (widget == previous)
        return;
    CDelivery delivery(mDeliveryDepth, *this);
    mFocusedObject = widget;
    if (previous)
        previous->OnMouseEvent(0.f, 0.f, MOUSE_OUT);
    // The previous widget's handler may have removed the new one.
    if (widget && mFocusedObject.Get() == widget)
        widget->OnMouseEvent(0.f, 0.f, MOUSE_OVER);
}

void CRoot::SendMouseEvent(float x, float y, mouseEvent event)
{
    CDelivery delivery(mDeliveryDepth, *this);
    CGUIObject* active = mActiveObject.Get();
    bool activeAnswer = false;
    // The capture holder hears the event wherever the pointer is. Its answer is kept for the walk
    // below, which uses it if the same widget is also hit.
    if (active)
        activeAnswer = active->OnMouseEvent(x, y, event);

    // The walk's next index after the widget at i: the list may have changed while the widget was handling its
    // event. A widget that left the list (removed) ends the walk.
    auto next = [this](CGUIObject* w, size_t i, unsigned version) -> size_t {
        if (version == mHitTestListVersion)
            return i + 1;
        // If w stood at 3 and its handler registered a widget in front of it, w now stands at 4
        // and the walk goes on at 5. Going on at 4 would deliver to w twice.
        auto found = std::find(mHitTestList.begin(), mHitTestList.end(), w);
        return found == mHitTestList.end() ? std::string::npos : static_cast<size_t>(found - mHitTestList.begin()) + 1;
    };

    for (size_t i = 0; i < mHitTestList.size();) {
        CGUIObject* w = mHitTestList[i];
        if (!IsHit(w, x, y)) {
            ++i;
            continue;
        }
        // The release that ends a drag reaches the topmost hit widget as a drop. The picture and
        // the slot highlight end first, while the source stays readable until the handler returns.
        if (event == MOUSE_RELEASE_LEFT && mDragSource) {
            CGUIObject* source = mDragSource.Get();
            EndDragImage();
            const unsigned version = mHitTestListVersion;
            // The drop target may look at the drag source while it handles the drop.
            w->OnMouseEvent(x, y, MOUSE_DROP);
            mDragSource.Reset();
            // A foreign target hears only the drop, and the walk goes on to the widgets beneath,
            // which hear a plain release because the source is reset by now. Dropped on itself,
            // the source falls through and hears the release too, so a simple click on a draggable
            // widget still works.
            if (w != source) {
                i = next(w, i, version);
                continue;
            }
            // The source may have been removed by its own drop handler; nothing more is sent to it
            // then.
            if (version != mHitTestListVersion && next(w, i, version) == std::string::npos)
                return;
        }
        if (event == MOUSE_PRESS_LEFT) {
            if (w->IsDraggable())
                StartDrag(w, x, y);
            // A press 0.15 s after a release becomes a double click, one after 0.25 s stays a
            // press. A move that reached a hit widget in between also keeps it a press, since it
            // has replaced the previous event. The changed event goes to the rest of the walk as
            // well, but the active object has already heard a plain press.
            const float since = std::chrono::duration<float>(std::chrono::steady_clock::now() - mPrevEventTime).count();
            if (mPrevEvent == MOUSE_RELEASE_LEFT && since < DOUBLE_CLICK_SECONDS)
                event = MOUSE_DOUBLE_CLICK;
        }
        mPrevEvent = event;
        mPrevEventTime = std::chrono::steady_clock::now();

        // Read just before the delivery, so that a difference afterwards can only come from this
        // handler.
        const unsigned version = mHitTestListVersion;
        // The active object never hears one event twice.
        const bool passOn = w == active ? activeAnswer : w->OnMouseEvent(x, y, event);
        const size_t after = next(w, i, version);
        if (after == std::string::npos)
            return;
        // A false answer means that the widget keeps the event for itself.
        if (!passOn) {
            SetFocusedObject(w);
            return;
        }
        i = after;
    }
    // Reached when no hit widget stopped the event, or when a drop target left the list; the old
    // focus then hears that the pointer is gone.
    SetFocusedObject(nullptr);
}

void CRoot::StartDrag(CGUIObject* widget, float x, float y)
{
    // A draggable widget may have nothing to drag at the moment, such as an empty slot; no drag
    // starts then.
    CHudSprite* sprite = widget->GetDragSprite();
    if (!sprite)
        return;
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    if (CHudSprite* old = mDraggedImage->GetUpperSprite())
        drawables->DestroyDrawable(old);
    // The picture is a clone, so EndDragImage can destroy it while the widget keeps its own
    // sprite.
    mDraggedImage->SetUpperSprite(drawables->CloneHudSprite(sprite, DRAG_LAYER));
    const Vector2<float> size = widget->GetGlobalSize();
    mDraggedImage->SetPosition(x, y, size.x, size.y, UNIT_PIXEL, false);
    // Placed at once: the layout reaches it only at the next step.
    mDraggedImage->PlaceNow({x, y}, size, mDraggedImage->GetInnerRect(), GetClipRect());
    mDraggedImage->SetVisible(true, true);
    mDraggedImage->UpdateSprites(0.f);
    // From here on the next left release over a widget is treated as a drop.
    mDragSource = widget;
    if (mSetSlotBackground)
        mSetSlotBackground(SLOT_BACKGROUND_HIGHLIGHT);
}

void CRoot::CancelDrag()
{
    if (!mDragSource)
        return;
    EndDragImage();
    mDragSource.Reset();
}

void CRoot::EndDragImage()
{
    if (mSetSlotBackground)
        mSetSlotBackground(SLOT_BACKGROUND);
    if (!mDraggedImage)
        return;
    mDraggedImage->SetVisible(false, true);
    if (CHudSprite* upper = mDraggedImage->GetUpperSprite()) {
        CDrawableManager::GetSingleton()->DestroyDrawable(upper);
        // Cleared so that the next StartDrag does not find the destroyed sprite and destroy it
        // again.
        mDraggedImage->SetUpperSprite(nullptr);
    }
}

void CRoot::ForgetObject(CGUIObject* widget)
{
    UnregisterObject(widget);
    if (mActiveObject.Get() == widget)
        mActiveObject.Reset();
    if (mFocusedObject.Get() == widget)
        mFocusedObject.Reset();
    // The picture goes along with the source: without this the dragged image would keep following
    // the pointer with nothing left to drop.
    if (mDragSource.Get() == widget) {
        EndDragImage();
        mDragSource.Reset();
    }
    // These two pointers are tested for null where the cursor and the drag image are moved, shown
    // or ended, so the root can outlive both images during the clean-up.
    if (widget == mCursor)
        mCursor = nullptr;
    if (widget == mDraggedImage)
        mDraggedImage = nullptr;
}

void CRoot::DeleteDeferred()
{
    while (!mDeferredRemovals.empty()) {
        // Taken off the list before it is deleted, because deleting it may change the list.
        CGUIObject* doomed = mDeferredRemovals.back();
        mDeferredRemovals.pop_back();
        doomed->RemoveChilds();
        delete doomed;
    }
}

bool CRoot::DefersRemoval(CGUIObject* widget)
{
    if (!widget || mDeliveryDepth == 0)
        return false;
    // A second removal within the same delivery is answered as already done; queued twice, the
    // widget would be deleted twice.
    if (std::find(mDeferredRemovals.begin(), mDeferredRemovals.end(), widget) != mDeferredRemovals.end())
        return true;
    std::vector<CGUIObject*> subtree{widget};
    // Goes through the subtree level by level. The vector grows inside the loop, which is why it
    // is walked by index: iterators would not survive the growth.
    for (size_t i = 0; i < subtree.size(); ++i) {
        ForgetObject(subtree[i]);
        for (CGUIObject* child : subtree[i]->GetChildren())
            subtree.push_back(child);
    }
    // Only the top widget is queued, as DeleteDeferred removes its children with it. Until then it
    // is hidden, so that it is neither seen nor hit.
    widget->SetVisible(false, true);
    mDeferredRemovals.push_back(widget);
    return true;
}

void CRoot::ShowCursor(bool show)
{
    if (!mCursor)
        return;
    if (show)
        mCursor->SetVisible(true, true);
    else if (!(mCursorNeededByPlay && mCursorNeededByPlay()))
        mCursor->SetVisible(false, true);
}

Vector2<float> CRoot::GetConfiguredResolution()
{
    const IEngineSettings& options = IEngineSettings::Get();
    return {static_cast<float>(options.GetScreenWidth()), static_cast<float>(options.GetScreenHeight())};
}

void CRoot::FrameStarted(float dt)
{
    const Vector2<float> resolution = GetConfiguredResolution();
    const float width = resolution.x;
    const float height = resolution.y;
    const Rect<float> screen(0.f, 0.f, width, height);
    // The root is placed anew at every step, before its children, so a changed resolution reaches
    // the whole tree at the next step. The screen is also the clip rectangle that the tree starts
    // from.
    PlaceNow({0.f, 0.f}, {width, height}, screen, screen);
    UpdateChilds(dt);
}

void CRoot::KeyPressed(const Platform::KeyEvent& key)
{
    // While the console is shown every key is typed there: no screen's widget takes one.
    if (IConsoleOutput::Get().GetVisible())
        return;
    CDelivery delivery(mDeliveryDepth, *this);
    if (CGUIObject* active = mActiveObject.Get())
        active->OnKeyEvent(key, true);
}

void CRoot::KeyReleased(const Platform::KeyEvent& key)
{
    // Unlike a press, a release passes even while the console is shown, so a widget that took the
    // press before the console opened is not left with a key held down.
    CDelivery delivery(mDeliveryDepth, *this);
    if (CGUIObject* active = mActiveObject.Get())
        active->OnKeyEvent(key, false);
}

Vector2<float> CRoot::ToConfigured(int x, int y) const
{
    const sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    Vector2<float> p(static_cast<float>(x), static_cast<float>(y));
    if (!window)
        return p;
    // The window opens at the configured size and the player may resize it.
    const Vector2<float> configured = GetConfiguredResolution();
    const sf::Vector2u size = window->getSize();
    // With a configured width of 1280 and a window 1920 wide, x = 960 becomes 640. A side of zero
    // is left unscaled to avoid dividing by it.
    if (size.x > 0)
        p.x = p.x * configured.x / static_cast<float>(size.x);
    if (size.y > 0)
        p.y = p.y * configured.y / static_cast<float>(size.y);
    return p;
}

void CRoot::MousePressed(const Platform::MouseButtonEvent& e)
{
    const Vector2<float> p = ToConfigured(e.X, e.Y);
    // Other buttons are ignored, here and on release.
    if (e.Button == BUTTON_LEFT)
        SendMouseEvent(p.x, p.y, MOUSE_PRESS_LEFT);
    else if (e.Button == BUTTON_RIGHT)
        SendMouseEvent(p.x, p.y, MOUSE_PRESS_RIGHT);
}

void CRoot::MouseReleased(const Platform::MouseButtonEvent& e)
{
    const Vector2<float> p = ToConfigured(e.X, e.Y);
    if (e.Button == BUTTON_LEFT)
        SendMouseEvent(p.x, p.y, MOUSE_RELEASE_LEFT);
    else if (e.Button == BUTTON_RIGHT)
        SendMouseEvent(p.x, p.y, MOUSE_RELEASE_RIGHT);
}

void CRoot::MouseMoved(const Platform::MouseMoveEvent& e)
{
    const Vector2<float> p = ToConfigured(e.X, e.Y);
    SendMouseEvent(p.x, p.y, MOUSE_MOVE);
    // The pointers are read after the delivery, so an image that a handler has removed is already
    // null here. Each keeps its size and only moves.
    for (CImageBox* follower : {mCursor, mDraggedImage})
        if (follower)
            follower->SetPosition(p.x, p.y, follower->GetSize(UNIT_PIXEL).x, follower->GetSize(UNIT_PIXEL).y,
                                  UNIT_PIXEL, false);
}

void CRoot::MouseWheelMoved(const Platform::MouseWheelEvent& e)
{
    CScrollPanel* panel = nullptr;
    // The search climbs from the focused widget and takes the nearest scroll panel around it, so
    // an inner panel wins over an outer one and the wheel does nothing without a focus.
    for (CGUIObject* w = mFocusedObject.Get(); w && w != this && w->GetParent(); w = w->GetParent())
        if (w->GetType() == GUI_SCROLL_PANEL) {
            panel = static_cast<CScrollPanel*>(w);
            break;
        }
    if (!panel)
        return;
    // A panel with both bars scrolls vertically.
    CScrollBar* bar = panel->mVerticalBar ? panel->mVerticalBar : panel->mHorizontalBar;
    if (!bar)
        return;
    const bool vertical = bar == panel->mVerticalBar;
    bar->mValue = Clamp01(bar->GetStepValue() + WHEEL_NUDGE);
    panel->UpdateContentSize();
    const Vector2<float> end = panel->ConvertToGlobalPosition(panel->GetSize(UNIT_PERCENT));
    const Vector2<float> content = panel->GetContentSize();
    const float extent = vertical ? content.y : content.x;
    // Compares the panel's far end with the length of its content, so that longer content moves by
    // a smaller share for each notch. Empty content gives 0 and avoids a division by zero.
    const float r = extent != 0.f ? (vertical ? end.y : end.x) / extent : 0.f;
    // With r = 0.2 a delta of -1 adds 0.2 / 5 = 0.04 and a delta of 1 takes 0.04 away, both before
    // the nudge is taken off again. The clamp holds the bar at its ends.
    bar->mValue = Clamp01(bar->GetStepValue() + r / WHEEL_SHARE * -static_cast<float>(e.Delta) - WHEEL_NUDGE);
}

} // namespace GUI
