#pragma once
// The root of the widget tree and the interface's link to the main loop. Created on first use (by the first
// widget or GetSingleton), it owns every top-level widget (screens, the mouse caster's key buttons, on-screen
// messages) and deletes the whole tree in its clean-up at shutdown.
// - As a frame listener it lays the tree out every logic step at the configured resolution, in every pause.
// - As a mouse listener it turns window events into widget events: the widget holding the capture (the active
//   object) hears every event first, then the widgets under the pointer in layer order (topmost first) until
//   one stops the event and becomes the focused object; it detects double clicks, runs drag and drop and
//   scrolls scroll panels with the wheel.
// - As a key listener it hands keys to the active object.
// It owns the frame-rate text "fpstext", the cursor image "cursor" and the drag image "dragged-image".
//
// Widgets that are removed while an event is being delivered are taken out of the tree and forgotten at once,
// but deleted only when the delivery ends, so no widget's code ever runs on a deleted widget.

#include "GUI/CGUIObject.h"
#include "Platform/IFrameListener.h"
#include "Platform/IKeyListener.h"
#include "Platform/IMouseListener.h"
#include "Utils/CSingleton.h"
#include "Utils/DataFiles.h"
#include "Utils/Delegate.h"

#include <chrono>
#include <string>
#include <vector>

namespace GUI {

class CImageBox;

class CRoot : public CSingleton<CRoot>,
              public CGUIObject,
              public IFrameListener,
              private IKeyListener,
              private IMouseListener
{
public:
    // The root lies on this layer; widgets made with the default layer lie on it too.
    static constexpr unsigned ROOT_LAYER = 28;
    // A left press this soon after a left release is a double click.
    static constexpr float DOUBLE_CLICK_SECONDS = 0.2f;
    static constexpr const char* CURSOR_IMAGE = "data/GUI/cur-0.png";
    static constexpr const char* SLOT_BACKGROUND = DataFiles::ABILITY_SLOT;
    static constexpr const char* SLOT_BACKGROUND_HIGHLIGHT = "data/GUI/abi-bar/abi-bar-scroll-hl.png";

    CRoot();
    ~CRoot() override;

    // Hit-testing: every widget but the root, in ascending layer order, a later widget before earlier ones of
    // its layer. A widget taken out stays in the tree and is drawn, but is never hit.
    void RegisterObject(CGUIObject* widget);
    void UnregisterObject(CGUIObject* widget);
    const std::vector<CGUIObject*>& GetHitTestList() const { return mHitTestList; }

    // The previous active object hears that it lost the capture (7).
    void SetActiveObject(CGUIObject* widget);
    CGUIObject* GetActiveObject() const { return mActiveObject.Get(); }
    // The previous focused object hears 6, then the new one 5.
    void SetFocusedObject(CGUIObject* widget);
    CGUIObject* GetFocusedObject() const { return mFocusedObject.Get(); }
    // The widget a drag started from, while a drag is in progress.
    CGUIObject* GetDragSource() const { return mDragSource.Get(); }
    // Ends a drag in progress without a drop, as when the screen it started on closes under the pointer.
    void CancelDrag();

    // Routes one event at a point in configured-resolution pixels.
    void SendMouseEvent(float x, float y, mouseEvent event);
    // Shows the cursor image; hiding it is refused while play steers with the mouse.
    void ShowCursor(bool show);
    // The configured resolution in pixels, which the interface is laid out at; zero before the options are read.
    static Vector2<float> GetConfiguredResolution();
    CImageBox* GetCursor() const { return mCursor; }
    CImageBox* GetDraggedImage() const { return mDraggedImage; }

    // Called by a dying widget: it stops being the active, focused or drag source and leaves the hit-test list,
    // without hearing any event.
    void ForgetObject(CGUIObject* widget);
    // While an event is being delivered, takes the widget's subtree out of reach and keeps it for deletion when
    // the delivery ends (true); otherwise answers false and the caller deletes at once.
    bool DefersRemoval(CGUIObject* widget);
    // Deletes what was removed during the delivery that just ended.
    void DeleteDeferred();

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }
    void KeyPressed(const Platform::KeyEvent& key) override;
    void KeyReleased(const Platform::KeyEvent& key) override;
    void MousePressed(const Platform::MouseButtonEvent& e) override;
    void MouseReleased(const Platform::MouseButtonEvent& e) override;
    void MouseMoved(const Platform::MouseMoveEvent& e) override;
    void MouseWheelMoved(const Platform::MouseWheelEvent& e) override;

    void Cleanup() override;

    // Set by the game flow, which knows the players: whether play needs the cursor now (mouse look or a mouse
    // caster); and the background of the ability bars' slots, highlighted while a drag is in progress. Unset,
    // the cursor may always be hidden and there are no bars.
    CDelegate<bool()> mCursorNeededByPlay;
    CDelegate<void(const std::string&)> mSetSlotBackground;

    // The last event delivered to a hit widget and when, for double clicks.
    mouseEvent mPrevEvent = MOUSE_MOVE;
    std::chrono::steady_clock::time_point mPrevEventTime = std::chrono::steady_clock::now();

private:
    // A window point in configured-resolution pixels.
    Vector2<float> ToConfigured(int x, int y) const;
    void StartDrag(CGUIObject* widget, float x, float y);
    // Ends the drag's picture and the slot highlight; the drag source itself is the caller's.
    void EndDragImage();

    Memory::CSafePtr<CGUIObject> mActiveObject;
    Memory::CSafePtr<CGUIObject> mFocusedObject;
    Memory::CSafePtr<CGUIObject> mDragSource;
    std::vector<CGUIObject*> mHitTestList;
    // Owned by the tree, as every widget.
    CImageBox* mCursor = nullptr;
    CImageBox* mDraggedImage = nullptr;

    int mDeliveryDepth = 0;
    std::vector<CGUIObject*> mDeferredRemovals;
    // Counts changes of the hit-test list, so that a walk can tell that widgets came or went under it.
    unsigned mHitTestListVersion = 0;
};

} // namespace GUI
