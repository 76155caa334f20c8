#pragma once
// Base of every widget: a named node of the widget tree with a parent and an ordered list of owned children, a
// position and a size as a fraction of the parent plus pixels, a padding, a drawing layer, visibility, an
// optional tooltip, a draggable flag and three arrays of callbacks indexed by mouse event. Widgets are created by
// their parent's factory operations (CreateWindow, CreateButton, ...), belong to their parent and are destroyed
// with it through Remove(); the tree is rooted in the singleton GUI::CRoot, which lays it out every logic step
// (UpdateChilds) and routes mouse and key events into it (OnMouseEvent, OnKeyEvent). Widgets draw through the
// screen sprites and texts of the drawable manager that each kind owns and places in UpdateSprites.
//
// The layout skips work whose inputs did not change: a subtree that is wholly hidden, whose geometry is what it
// was at the last step and in which nothing was changed since, is not visited again (its drawables are hidden
// already). Everything that changes a widget's state outside the layout calls MarkChanged().

#include "Platform/Event.h"
#include "Utils/Delegate.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <string>
#include <vector>

class CHudSprite;
class CHudStaticText;
struct STextPadding;
namespace System::Resource {
class CImage;
}

namespace GUI {

class CAbilitySlot;
class CAbilityTreeDisplayer;
class CAnimatedImage;
class CButton;
class CCheckBox;
class CDropList;
class CEditorResourcePanel;
class CImageBox;
class CKeyReader;
class CMultipanel;
class CProgressBar;
class CScrollBar;
class CScrollPanel;
class CTextArea;
class CWindow;

// Unit of a position, size, padding or font size: percent (stored as a fraction) or pixels.
enum guiUnit
{
    UNIT_PERCENT = 0,
    UNIT_PIXEL = 1,
};

// The widget kind, fixed at construction.
enum guiType
{
    GUI_ROOT = 0,
    GUI_WINDOW = 1,
    GUI_BUTTON = 2,
    GUI_PROGRESS_BAR = 3,
    GUI_TEXT_AREA = 4,
    GUI_CHECK_BOX = 5,
    GUI_SCROLL_BAR = 6,
    GUI_DROP_LIST = 7,
    GUI_IMAGE_BOX = 8,
    GUI_MULTIPANEL = 9,
    GUI_ABILITY_TREE_DISPLAYER = 10,
    GUI_SCROLL_PANEL = 11,
    GUI_EDITOR_RESOURCE_PANEL = 12,
    GUI_KEY_READER = 13,
    GUI_ABILITY_SLOT = 14,
    GUI_ANIMATED_IMAGE = 15,
};

// The events the root delivers to widgets; also the index of the callback arrays.
enum mouseEvent
{
    MOUSE_PRESS_LEFT = 0,
    MOUSE_PRESS_RIGHT = 1,
    MOUSE_RELEASE_LEFT = 2,
    MOUSE_RELEASE_RIGHT = 3,
    MOUSE_MOVE = 4,
    MOUSE_OVER = 5,         // the pointer entered: the widget became the root's focused object
    MOUSE_OUT = 6,          // the pointer left: the widget stopped being the focused object
    MOUSE_CAPTURE_LOST = 7, // the widget stopped being the root's active object
    MOUSE_DROP = 8,         // a dragged item was dropped on the widget
    MOUSE_DOUBLE_CLICK = 9, // a left press within 0.2 s of a left release
    MOUSE_EVENT_COUNT = 10,
};

class CGUIObject : public Memory::CSafePtrable<CGUIObject>
{
public:
    using Callback = CDelegate<void()>;
    using StringCallback = CDelegate<void(const std::wstring&)>;
    using PointerCallback = CDelegate<void(void*)>;

    // Registers the widget with the root for hit-testing (creating the root first); the factory operations add
    // it to the parent's children.
    CGUIObject(const std::string& name, guiType kind, CGUIObject* parent, unsigned layer);
    // Forgets the widget in the root without delivering it any event; deletes no children (Remove does).
    virtual ~CGUIObject();

    CGUIObject(const CGUIObject&) = delete;
    CGUIObject& operator=(const CGUIObject&) = delete;

    const std::string& GetName() const { return mName; }
    guiType GetType() const { return mType; }
    CGUIObject* GetParent() const { return mParent; }
    unsigned GetLayer() const { return mLayer; }
    const std::vector<CGUIObject*>& GetChildren() const { return mChildren; }

    // Depth-first search of the descendants (not this widget), each child tested before its subtree.
    CGUIObject* FindObject(const std::string& name);
    // Whether the widget is one of this widget's descendants (compared by address, never dereferenced).
    bool HasDescendant(const CGUIObject* widget) const;

    // Hiding also hides the tooltip; recursive does the same to every descendant.
    virtual void SetVisible(bool visible, bool recursive = true);
    bool GetVisible() const { return mVisible; }

    // Position and size in one unit; the other unit's values stay and both are added at layout. With
    // keepSquare the width is scaled by the configured height over width.
    void SetPosition(float x, float y, float width, float height, guiUnit unit, bool keepSquare = false);
    void SetPadding(float left, float top, float right, float bottom, guiUnit unit);
    // The percent padding of a localized text.
    void SetPadding(const STextPadding& padding);
    void SetChildsClipping(bool clip);

    // Lays the children out from this widget's geometry, each before its own subtree.
    void UpdateChilds(float dt);
    // Screen pixels of a point given in fractions of this widget's size, and back (unchanged when the widget
    // has no area).
    Vector2<float> ConvertToGlobalPosition(Vector2<float> v) const;
    Vector2<float> ConvertFromGlobalPosition(Vector2<float> p) const;

    // Factory operations: a new widget of the kind as the last child. With useLayer it lies on the given layer,
    // otherwise this widget's child-layer step above this widget.
    CWindow* CreateWindow(const std::string& name, bool useLayer = false, int layer = 0);
    CButton* CreateButton(const std::string& name, bool useLayer = false, int layer = 0);
    CCheckBox* CreateCheckBox(const std::string& name, bool useLayer = false, int layer = 0);
    CDropList* CreateDropList(const std::string& name, bool useLayer = false, int layer = 0);
    CTextArea* CreateTextArea(const std::string& name, bool useLayer = false, int layer = 0);
    CImageBox* CreateImageBox(const std::string& name, bool useLayer = false, int layer = 0);
    CScrollBar* CreateScrollBar(const std::string& name, bool useLayer = false, int layer = 0);
    CScrollPanel* CreateScrollPanel(const std::string& name, bool useLayer = false, int layer = 0);
    CProgressBar* CreateProgressBar(const std::string& name, bool useLayer = false, int layer = 0);
    CAnimatedImage* CreateAnimatedImage(const std::string& name, bool useLayer = false, int layer = 0);
    CKeyReader* CreateKeyReader(const std::string& name, bool useLayer = false, int layer = 0);
    // The tree widget of a player's ability tree, by the tree's code.
    CAbilityTreeDisplayer* CreateAbilityTreeDisplayer(const std::string& name, int player, const std::string& tree,
                                                      bool useLayer = false, int layer = 0);
    // One slot of an ability bar.
    CAbilitySlot* CreateAbilitySlot(const std::string& name, bool useLayer = false, int layer = 0);
    // One page of the map editor's palettes.
    CEditorResourcePanel* CreateEditorResourcePanel(const std::string& name, bool useLayer = false, int layer = 0);
    // panelCount must not be 0.
    CMultipanel* CreateMultipanel(const std::string& name, unsigned panelCount, bool useLayer = false, int layer = 0);

    // Takes the widget out of its parent and destroys it with all its descendants.
    void Remove();
    // Destroys every descendant, each child's own descendants before the child.
    void RemoveChilds();

    // Calls the callbacks of the event and shows or hides the tooltip; answers whether the event goes on to the
    // widgets below (never, in the base). Kinds that override it call it first.
    virtual bool OnMouseEvent(float x, float y, mouseEvent event);
    virtual void OnKeyEvent(const Platform::KeyEvent&, bool /*pressed*/) {}
    // Places the widget's drawables after the layout computed its geometry; nothing in the base.
    virtual void UpdateSprites(float) {}
    // The sprite a drag from this widget shows under the pointer; widgets that cannot be dragged answer null.
    virtual CHudSprite* GetDragSprite() { return nullptr; }

    // An image of the resource registry for a widget's sprite; null when it cannot be loaded.
    static System::Resource::CImage* GetImage(const std::string& path);
    // Opens the window library's graphics context for good (GetImage does it first); needs a display. The game
    // opens it before it reads its options, while the audio device opens on another thread.
    static void KeepGraphicsContext();

    // Asks the layout to visit this widget and its ancestors at the next step, even when hidden and unmoved.
    void MarkChanged();

    // The position, size and padding as set: a fraction of the parent's size for UNIT_PERCENT (a percent given
    // as 50 reads 0.5), pixels for UNIT_PIXEL.
    const Vector2<float>& GetPosition(guiUnit unit) const { return mPosition[unit]; }
    const Vector2<float>& GetSize(guiUnit unit) const { return mSize[unit]; }
    const Rect<float>& GetPadding(guiUnit unit) const { return mPadding[unit]; }

    // Where the last layout put the widget, in screen pixels: its outer corner and size, its padding, the
    // rectangle inside the padding and the rectangle its drawing is clipped to.
    const Vector2<float>& GetGlobalPosition() const { return mGlobalPosition; }
    const Vector2<float>& GetGlobalSize() const { return mGlobalSize; }
    const Rect<float>& GetPaddingPixels() const { return mPaddingPixels; }
    const Rect<float>& GetInnerRect() const { return mInnerRect; }
    const Rect<float>& GetClipRect() const { return mClipRect; }
    // Gives the widget its laid-out geometry before the layout reaches it at the next step: the root's own, a
    // dragged picture shown under the pointer at once, a tooltip measured before it is first shown.
    void PlaceNow(const Vector2<float>& position, const Vector2<float>& size, const Rect<float>& inner,
                  const Rect<float>& clip);

    // Pixels added to the global position at layout: a scroll panel moves its children by it, a tooltip is
    // kept off its owner's corner by it, a sliding screen is slid by it.
    const Vector2<float>& GetScrollOffset() const { return mScrollOffset; }
    void SetScrollOffset(const Vector2<float>& offset) { mScrollOffset = offset; }

    // A widget elsewhere in the tree (not owned), shown while the pointer is over this one; null for none.
    CGUIObject* GetTooltip() const { return mTooltip.Get(); }
    void SetTooltip(CGUIObject* tooltip) { mTooltip = tooltip; }

    // A left press on a draggable widget that has a drag sprite starts a drag.
    bool IsDraggable() const { return mDraggable; }
    void SetDraggable(bool draggable) { mDraggable = draggable; }

    // What the widget calls on a mouse event, in this order: the plain callback, the string callback with its
    // argument, the pointer callback with its argument. An empty delegate removes the callback.
    void SetCallback(mouseEvent event, const Callback& callback) { mCallbacks[event] = callback; }
    void SetStringCallback(mouseEvent event, const StringCallback& callback, const std::wstring& argument = {})
    {
        mStringCallbacks[event] = callback;
        mStringArguments[event] = argument;
    }
    void SetPointerCallback(mouseEvent event, const PointerCallback& callback, void* argument = nullptr)
    {
        mPointerCallbacks[event] = callback;
        mPointerArguments[event] = argument;
    }

protected:
    template <typename T> T* AddChild(T* child)
    {
        mChildren.push_back(child);
        child->MarkChanged();
        return child;
    }
    // The layer of a child made by a factory operation.
    unsigned ChildLayer(bool useLayer, int layer) const;
    // A widget's drawables start hidden: the layout shows them once it has placed them, so that one made after
    // this step's layout does not flash in the corner for a frame. Null for a layer out of range.
    static CHudSprite* CreateSprite(int layer);
    static CHudStaticText* CreateText(int layer);
    // Gives the sprite the image; false, the sprite keeping the picture it had, when it cannot be loaded.
    static bool SetSpriteImage(CHudSprite* sprite, const std::string& path);
    // Stretches the sprite's picture over the rectangle.
    static void StretchSprite(CHudSprite* sprite, const Vector2<float>& position, const Vector2<float>& size);
    // Places a one-line text in the inner rectangle: its visible glyphs centred from top to bottom, and from left
    // to right when centred, otherwise starting at the left edge.
    void PlaceTextInside(CHudStaticText* text, bool centred) const;
    // What a press on a plain surface (a window, a text) does: the base's callbacks, and a left press takes the
    // keyboard focus from the widget that held it.
    void PressOnSurface(float x, float y, mouseEvent event);
    // Sets the height, a fraction of the parent plus pixels, keeping the width and position: a text that grows
    // with its lines, a drop list that opens over its options.
    void SetHeight(float fraction, float pixels);
    // Answers the left padding in the unit and clears it: a drop list hands its padding on to its buttons. The
    // layout that calls this sees the change at its next step by the changed inner rectangle.
    float TakeLeftPadding(guiUnit unit);

    // A background named when a screen is built and decoded when the widget is first shown: screens are built
    // at start-up or on first use, and many (game over, options, help, loading) are long hidden or never shown.
    // The result is that of setting each named picture in turn: the last one that loads, the sprite keeping its
    // picture when none does.
    class CDeferredImage
    {
    public:
        void Name(const std::string& path) { mPaths.push_back(path); }
        bool Pending() const { return !mPaths.empty(); }
        // Gives the sprite the picture now; true when one of the names loaded.
        bool Apply(CHudSprite* sprite);

    private:
        std::vector<std::string> mPaths;
    };

    std::string mName;
    guiType mType;
    CGUIObject* mParent;
    std::vector<CGUIObject*> mChildren;
    bool mVisible = true;
    bool mChildsClipping = false;
    unsigned mLayer = 0;
    // How many layers above this widget a child made with the default layer lies.
    unsigned mChildLayerStep = 0;

private:
    Vector2<float> mPosition[2];
    Vector2<float> mSize[2];
    Rect<float> mPadding[2];
    Vector2<float> mGlobalPosition;
    Vector2<float> mGlobalSize;
    Rect<float> mPaddingPixels;
    Rect<float> mInnerRect;
    Rect<float> mClipRect;
    Vector2<float> mScrollOffset;
    Memory::CSafePtr<CGUIObject> mTooltip;
    // The root the widget registered with; null once it went. The tree goes with the root, but a widget held
    // outside the tree may go after it, and then has no root to leave.
    Memory::CSafePtr<CGUIObject> mRoot;
    bool mDraggable = false;

    Callback mCallbacks[MOUSE_EVENT_COUNT];
    StringCallback mStringCallbacks[MOUSE_EVENT_COUNT];
    PointerCallback mPointerCallbacks[MOUSE_EVENT_COUNT];
    std::wstring mStringArguments[MOUSE_EVENT_COUNT];
    void* mPointerArguments[MOUSE_EVENT_COUNT] = {};

    // What the layout skips by: the geometry of the last visit, whether anything changed since, and whether the
    // whole subtree was hidden then.
    struct SLayoutCache
    {
        Rect<float> mOuter;
        Rect<float> mInner;
        Rect<float> mClip;
        bool mValid = false;
    };
    SLayoutCache mLayoutCache;
    bool mChanged = true;
    bool mSubtreeHidden = false;
};

} // namespace GUI
