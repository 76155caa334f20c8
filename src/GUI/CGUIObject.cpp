#include "GUI/CGUIObject.h"

#include "CGameOptions.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"

#include <algorithm>

namespace GUI {

namespace {
constexpr float PERCENT = 0.01f;

float UnitFactor(guiUnit unit)
{
    return unit == UNIT_PERCENT ? PERCENT : 1.f;
}
} // namespace

CGUIObject::CGUIObject(const std::string& name, CGUIObject* parent, unsigned layer)
    : mName(name), mParent(parent), mLayer(layer)
{
}

CGUIObject::~CGUIObject()
{
    // A widget under the pointer must not outlive its place as the root's focused object.
    if (CRoot* root = CRoot::msSingleton; root && root->GetFocusedObject() == this)
        root->SetFocusedObject(nullptr);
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

bool CGUIObject::HasDescendant(const CGUIObject* widget) const
{
    for (const CGUIObject* child : mChildren)
        if (child == widget || child->HasDescendant(widget))
            return true;
    return false;
}

void CGUIObject::SetVisible(bool visible, bool recursive)
{
    mVisible = visible;
    if (recursive)
        for (CGUIObject* child : mChildren)
            child->SetVisible(visible, true);
}

void CGUIObject::SetPosition(float x, float y, float width, float height, guiUnit unit, bool keepSquare)
{
    const float f = UnitFactor(unit);
    mPosition[unit] = {x * f, y * f};
    float w = width * f;
    if (keepSquare) {
        const CGameOptions* options = CGameOptions::GetSingleton();
        if (options->mWidth > 0)
            w = static_cast<float>(options->mHeight) / static_cast<float>(options->mWidth) * f * width;
    }
    mSize[unit] = {w, height * f};
}

void CGUIObject::SetPadding(float left, float top, float right, float bottom, guiUnit unit)
{
    const float f = UnitFactor(unit);
    mPadding[unit] = Rect<float>(left * f, top * f, right * f, bottom * f);
}

void CGUIObject::UpdateChilds(float dt)
{
    const Vector2<float> parentSize = mGlobalSize;
    for (CGUIObject* c : mChildren) {
        c->mGlobalPosition = {c->mPosition[0].x * parentSize.x + mInnerRect.Left + c->mPosition[1].x,
                              c->mPosition[0].y * parentSize.y + mInnerRect.Top + c->mPosition[1].y};
        const float w = c->mSize[0].x * parentSize.x + c->mSize[1].x;
        const float h = c->mSize[0].y * parentSize.y + c->mSize[1].y;
        c->mGlobalSize = {w, h};
        const float left = c->mPadding[0].Left * w + c->mPadding[1].Left;
        const float right = c->mPadding[0].Right * w + c->mPadding[1].Right;
        const float top = c->mPadding[0].Top * h + c->mPadding[1].Top;
        const float bottom = c->mPadding[0].Bottom * h + c->mPadding[1].Bottom;
        c->mInnerRect = Rect<float>(c->mGlobalPosition.x + left, c->mGlobalPosition.y + top,
                                    c->mGlobalPosition.x + w - right, c->mGlobalPosition.y + h - bottom);
        c->UpdateSprites(dt);
        c->UpdateChilds(dt);
    }
}

Vector2<float> CGUIObject::ConvertToGlobalPosition(Vector2<float> v) const
{
    return {v.x * mGlobalSize.x + mGlobalPosition.x, v.y * mGlobalSize.y + mGlobalPosition.y};
}

unsigned CGUIObject::ChildLayer(bool useLayer, int layer) const
{
    if (useLayer)
        return static_cast<unsigned>(std::max(layer, 0));
    return mLayer >= mChildLayerStep ? mLayer - mChildLayerStep : 0;
}

CButton* CGUIObject::CreateButton(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CButton(name, this, ChildLayer(useLayer, layer)));
}

CTextArea* CGUIObject::CreateTextArea(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CTextArea(name, this, ChildLayer(useLayer, layer)));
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
