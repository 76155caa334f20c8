#pragma once
// Base of every widget: a name, a parent and owned children, visibility. Widgets belong to their parent and are
// destroyed with it; the root is the singleton GUI::CRoot.

#include <string>
#include <vector>

namespace GUI {

// Unit of a position, size or padding: percent (stored as a fraction) or pixels.
enum guiUnit
{
    UNIT_PERCENT = 0,
    UNIT_PIXEL = 1,
};

class CGUIObject
{
public:
    explicit CGUIObject(const std::string& name, CGUIObject* parent = nullptr);
    virtual ~CGUIObject();

    CGUIObject(const CGUIObject&) = delete;
    CGUIObject& operator=(const CGUIObject&) = delete;

    const std::string& GetName() const { return mName; }
    CGUIObject* GetParent() const { return mParent; }

    // Depth-first search of the descendants (not this widget), each child tested before its subtree.
    CGUIObject* FindObject(const std::string& name);

    virtual void SetVisible(bool visible, bool recursive = true);
    bool GetVisible() const { return mVisible; }

    // Takes the widget out of its parent and destroys it with its children.
    void Remove();

protected:
    template <typename T> T* AddChild(T* child)
    {
        mChildren.push_back(child);
        return child;
    }

    std::string mName;
    CGUIObject* mParent;
    std::vector<CGUIObject*> mChildren;
    bool mVisible = true;
};

} // namespace GUI
