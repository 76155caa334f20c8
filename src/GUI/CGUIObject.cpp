#include "GUI/CGUIObject.h"

#include <algorithm>

namespace GUI {

CGUIObject::CGUIObject(const std::string& name, CGUIObject* parent) : mName(name), mParent(parent)
{
}

CGUIObject::~CGUIObject()
{
    for (CGUIObject* child : mChildren) {
        child->mParent = nullptr;
        delete child;
    }
}

CGUIObject* CGUIObject::FindObject(const std::string& name)
{
    for (CGUIObject* child : mChildren) {
        if (child->mName == name)
            return child;
        if (CGUIObject* found = child->FindObject(name))
            return found;
    }
    return nullptr;
}

void CGUIObject::SetVisible(bool visible, bool recursive)
{
    mVisible = visible;
    if (recursive)
        for (CGUIObject* child : mChildren)
            child->SetVisible(visible, true);
}

void CGUIObject::Remove()
{
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        mParent = nullptr;
    }
    delete this;
}

} // namespace GUI
