#pragma once
// Base of every widget: a name, a parent and owned children, visibility, a drawing layer, and the geometry of
// the layout (position and size as a fraction of the parent plus pixels, padding), which the root recomputes
// every logic step. Widgets are created by their parent's factory operations, belong to their parent and are
// destroyed with it through Remove(); the root is the singleton GUI::CRoot.

#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <string>
#include <vector>

namespace GUI {

class CButton;
class CTextArea;

// Unit of a position, size or padding: percent (stored as a fraction) or pixels.
enum guiUnit
{
    UNIT_PERCENT = 0,
    UNIT_PIXEL = 1,
};

class CGUIObject
{
public:
    explicit CGUIObject(const std::string& name, CGUIObject* parent = nullptr, unsigned layer = 0);
    virtual ~CGUIObject();

    CGUIObject(const CGUIObject&) = delete;
    CGUIObject& operator=(const CGUIObject&) = delete;

    const std::string& GetName() const { return mName; }
    CGUIObject* GetParent() const { return mParent; }
    unsigned GetLayer() const { return mLayer; }

    // Depth-first search of the descendants (not this widget), each child tested before its subtree.
    CGUIObject* FindObject(const std::string& name);
    // Whether the widget is one of this widget's descendants (compared by address, never dereferenced).
    bool HasDescendant(const CGUIObject* widget) const;

    virtual void SetVisible(bool visible, bool recursive = true);
    bool GetVisible() const { return mVisible; }

    // Position and size in one unit; the other unit's values stay and both are added at layout. With
    // keepSquare the width is scaled by the configured height over width.
    void SetPosition(float x, float y, float width, float height, guiUnit unit, bool keepSquare = false);
    void SetPadding(float left, float top, float right, float bottom, guiUnit unit);

    // Lays the children out from this widget's geometry, each before its own subtree.
    void UpdateChilds(float dt);
    // Screen pixels of a point given in fractions of this widget's size.
    Vector2<float> ConvertToGlobalPosition(Vector2<float> v) const;

    // Creates a button as a child; with useLayer it lies on the given layer, otherwise just above this widget.
    CButton* CreateButton(const std::string& name, bool useLayer, int layer);
    // Creates a text area as a child; with useLayer it lies on the given layer, otherwise just above this widget.
    CTextArea* CreateTextArea(const std::string& name, bool useLayer, int layer);

    // Refreshes the widget's drawables after the layout has placed it; nothing in the base.
    virtual void UpdateSprites(float) {}

    // Takes the widget out of its parent and destroys it with its children.
    void Remove();

    Vector2<float> mPosition[2];
    Vector2<float> mSize[2];
    Rect<float> mPadding[2];
    Vector2<float> mGlobalPosition;
    Vector2<float> mGlobalSize;
    Rect<float> mInnerRect;

protected:
    template <typename T> T* AddChild(T* child)
    {
        mChildren.push_back(child);
        return child;
    }
    // The layer of a child made by a factory operation.
    unsigned ChildLayer(bool useLayer, int layer) const;

    std::string mName;
    CGUIObject* mParent;
    std::vector<CGUIObject*> mChildren;
    bool mVisible = true;
    unsigned mLayer = 0;
    // How many layers above this widget a child made with the default layer lies.
    unsigned mChildLayerStep = 0;
};

} // namespace GUI
