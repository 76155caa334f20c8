#include "GUI/CGUIObject.h"

#include "Platform/IEngineSettings.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CAnimatedImage.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/Editor/CEditorResourcePanel.h"
#include "GUI/CImageBox.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMultipanel.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocale.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>

namespace GUI {

namespace {
constexpr float PERCENT = 0.01f;
constexpr float TO_PERCENT = 100.f;

float UnitFactor(guiUnit unit)
{
    return unit == UNIT_PERCENT ? PERCENT : 1.f;
}
} // namespace

CGUIObject::CGUIObject(const std::string& name, guiType kind, CGUIObject* parent, unsigned layer)
    : mName(name), mType(kind), mParent(parent), mLayer(layer)
{
    if (kind != GUI_ROOT) {
        CRoot* root = CRoot::GetSingleton();
        mRoot = root;
        root->RegisterObject(this);
    }
}

CGUIObject::~CGUIObject()
{
    // A dying widget gets no events: its derived parts are gone, and its owner's callbacks would run on them.
    if (CGUIObject* root = mRoot.Get())
        static_cast<CRoot*>(root)->ForgetObject(this);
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

bool CGUIObject::SetSpriteImage(CHudSprite* sprite, const std::string& path)
{
    System::Resource::CImage* image = sprite ? GetImage(path) : nullptr;
    if (!image)
        return false;
    sprite->GetSFSprite()->setTexture(image->GetTexture(), true);
    return true;
}

bool CGUIObject::CDeferredImage::Apply(CHudSprite* sprite)
{
    bool loaded = false;
    for (size_t i = mPaths.size(); i-- > 0 && !loaded;)
        loaded = SetSpriteImage(sprite, mPaths[i]);
    mPaths.clear();
    return loaded;
}

void CGUIObject::StretchSprite(CHudSprite* sprite, const Vector2<float>& position, const Vector2<float>& size)
{
    sf::Sprite* s = sprite->GetSFSprite();
    const sf::IntRect rect = s->getTextureRect();
    s->setPosition(position.x, position.y);
    if (rect.width > 0 && rect.height > 0)
        s->setScale(size.x / static_cast<float>(rect.width), size.y / static_cast<float>(rect.height));
}

void CGUIObject::KeepGraphicsContext()
{
    // The window library closes its graphics context with the last texture and cannot open it again without a
    // window; a failed load destroys its texture, so without a window (tests, tools) the next image would stop
    // the program. One texture kept for good keeps the context open.
    static sf::Texture* const keepContext = new sf::Texture;
    (void)keepContext;
}

System::Resource::CImage* CGUIObject::GetImage(const std::string& path)
{
    KeepGraphicsContext();
    return System::Resource::CResourceManager::GetSingleton()->GetImage(path);
}

CHudSprite* CGUIObject::CreateSprite(int layer)
{
    CHudSprite* sprite = CDrawableManager::GetSingleton()->CreateHudSprite(layer);
    if (sprite)
        sprite->SetVisible(false);
    return sprite;
}

CHudStaticText* CGUIObject::CreateText(int layer)
{
    CHudStaticText* text = CDrawableManager::GetSingleton()->CreateHudStaticText(layer);
    if (text)
        text->SetVisible(false);
    return text;
}

void CGUIObject::PressOnSurface(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    if (event == MOUSE_PRESS_LEFT)
        CRoot::GetSingleton()->SetActiveObject(nullptr);
}

void CGUIObject::PlaceTextInside(CHudStaticText* text, bool centred) const
{
    // The text's bounds start below and right of its position by the font's bearings: take them out, so that the
    // visible glyphs are what is placed.
    const sf::FloatRect bounds = text->GetSFString()->getLocalBounds();
    const float y = (mInnerRect.Top + mInnerRect.Bottom - bounds.height) * 0.5f - bounds.top;
    const float x =
        centred ? (mInnerRect.Left + mInnerRect.Right - bounds.width) * 0.5f - bounds.left : mInnerRect.Left;
    text->SetPosition(x, y);
}

void CGUIObject::MarkChanged()
{
    // Always up to the root: a flag below an already flagged widget may have been cleared by a layout that was
    // visiting that widget when the change came.
    for (CGUIObject* widget = this; widget; widget = widget->mParent)
        widget->mChanged = true;
}

void CGUIObject::SetVisible(bool visible, bool recursive)
{
    // Only a change marks the widget: some kinds set their parts' visibility at every step.
    if (visible != mVisible) {
        mVisible = visible;
        MarkChanged();
    }
    if (!visible && mTooltip)
        mTooltip->SetVisible(false, true);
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
        const IEngineSettings& options = IEngineSettings::Get();
        if (options.GetScreenWidth() > 0)
            w = static_cast<float>(options.GetScreenHeight()) / static_cast<float>(options.GetScreenWidth()) * f *
                width;
    }
    mSize[unit] = {w, height * f};
    MarkChanged();
}

void CGUIObject::SetPadding(float left, float top, float right, float bottom, guiUnit unit)
{
    const float f = UnitFactor(unit);
    mPadding[unit] = Rect<float>(left * f, top * f, right * f, bottom * f);
    MarkChanged();
}

void CGUIObject::SetPadding(const STextPadding& padding)
{
    SetPadding(padding.mLeft, padding.mTop, padding.mRight, padding.mBottom, UNIT_PERCENT);
}

void CGUIObject::SetHeight(float fraction, float pixels)
{
    mSize[UNIT_PERCENT].y = fraction;
    mSize[UNIT_PIXEL].y = pixels;
    MarkChanged();
}

float CGUIObject::TakeLeftPadding(guiUnit unit)
{
    const float left = mPadding[unit].Left;
    mPadding[unit].Left = 0.f;
    return left;
}

void CGUIObject::PlaceNow(const Vector2<float>& position, const Vector2<float>& size, const Rect<float>& inner,
                          const Rect<float>& clip)
{
    mGlobalPosition = position;
    mGlobalSize = size;
    mInnerRect = inner;
    mClipRect = clip;
}

void CGUIObject::SetChildsClipping(bool clip)
{
    mChildsClipping = clip;
    MarkChanged();
}

void CGUIObject::UpdateChilds(float dt)
{
    const Vector2<float> parentSize = mGlobalSize;
    const Rect<float> childClip = mChildsClipping ? mInnerRect : mClipRect;
    // By index: a widget's update may add children to it (a drop list's options).
    for (size_t i = 0; i < mChildren.size(); ++i) {
        CGUIObject* c = mChildren[i];
        const float x = c->mPosition[0].x * parentSize.x + mInnerRect.Left + c->mPosition[1].x + c->mScrollOffset.x;
        const float y = c->mPosition[0].y * parentSize.y + mInnerRect.Top + c->mPosition[1].y + c->mScrollOffset.y;
        const float w = c->mSize[0].x * parentSize.x + c->mSize[1].x;
        const float h = c->mSize[0].y * parentSize.y + c->mSize[1].y;
        const Rect<float> padding(
            c->mPadding[0].Left * w + c->mPadding[1].Left, c->mPadding[0].Top * h + c->mPadding[1].Top,
            c->mPadding[0].Right * w + c->mPadding[1].Right, c->mPadding[0].Bottom * h + c->mPadding[1].Bottom);
        const Rect<float> outer(x, y, x + w, y + h);
        const Rect<float> inner(x + padding.Left, y + padding.Top, x + w - padding.Right, y + h - padding.Bottom);

        SLayoutCache& cache = c->mLayoutCache;
        const bool unmoved = cache.mValid && cache.mOuter == outer && cache.mInner == inner && cache.mClip == childClip;
        c->mGlobalPosition = {x, y};
        c->mGlobalSize = {w, h};
        c->mPaddingPixels = padding;
        c->mInnerRect = inner;
        c->mClipRect = childClip;
        // A hidden, unmoved and unchanged subtree has nothing to do: its drawables were hidden at its last visit.
        if (unmoved && !c->mChanged && c->mSubtreeHidden)
            continue;
        cache = {outer, inner, childClip, true};
        c->mChanged = false;
        c->UpdateSprites(dt);
        c->UpdateChilds(dt);
        bool hidden = !c->mVisible;
        for (size_t k = 0; hidden && k < c->mChildren.size(); ++k)
            hidden = c->mChildren[k]->mSubtreeHidden;
        c->mSubtreeHidden = hidden;
    }
}

Vector2<float> CGUIObject::ConvertToGlobalPosition(Vector2<float> v) const
{
    return {v.x * mGlobalSize.x + mGlobalPosition.x, v.y * mGlobalSize.y + mGlobalPosition.y};
}

Vector2<float> CGUIObject::ConvertFromGlobalPosition(Vector2<float> p) const
{
    if (mGlobalSize.x > 0.f && mGlobalSize.y > 0.f)
        return {(p.x - mGlobalPosition.x) / mGlobalSize.x, (p.y - mGlobalPosition.y) / mGlobalSize.y};
    return p;
}

unsigned CGUIObject::ChildLayer(bool useLayer, int layer) const
{
    if (useLayer)
        return static_cast<unsigned>(std::max(layer, 0));
    return mLayer >= mChildLayerStep ? mLayer - mChildLayerStep : 0;
}

CWindow* CGUIObject::CreateWindow(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CWindow(name, this, ChildLayer(useLayer, layer)));
}

CButton* CGUIObject::CreateButton(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CButton(name, this, ChildLayer(useLayer, layer)));
}

CCheckBox* CGUIObject::CreateCheckBox(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CCheckBox(name, this, ChildLayer(useLayer, layer)));
}

CDropList* CGUIObject::CreateDropList(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CDropList(name, this, ChildLayer(useLayer, layer)));
}

CTextArea* CGUIObject::CreateTextArea(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CTextArea(name, this, ChildLayer(useLayer, layer)));
}

CImageBox* CGUIObject::CreateImageBox(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CImageBox(name, this, ChildLayer(useLayer, layer)));
}

CScrollBar* CGUIObject::CreateScrollBar(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CScrollBar(name, this, ChildLayer(useLayer, layer)));
}

CScrollPanel* CGUIObject::CreateScrollPanel(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CScrollPanel(name, this, ChildLayer(useLayer, layer)));
}

CProgressBar* CGUIObject::CreateProgressBar(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CProgressBar(name, this, ChildLayer(useLayer, layer)));
}

CAnimatedImage* CGUIObject::CreateAnimatedImage(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CAnimatedImage(name, this, ChildLayer(useLayer, layer)));
}

CKeyReader* CGUIObject::CreateKeyReader(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CKeyReader(name, this, ChildLayer(useLayer, layer)));
}

CAbilityTreeDisplayer* CGUIObject::CreateAbilityTreeDisplayer(const std::string& name, int player,
                                                              const std::string& tree, bool useLayer, int layer)
{
    return AddChild(new CAbilityTreeDisplayer(name, this, ChildLayer(useLayer, layer), player, tree));
}

CAbilitySlot* CGUIObject::CreateAbilitySlot(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CAbilitySlot(name, this, ChildLayer(useLayer, layer)));
}

CEditorResourcePanel* CGUIObject::CreateEditorResourcePanel(const std::string& name, bool useLayer, int layer)
{
    return AddChild(new CEditorResourcePanel(name, this, ChildLayer(useLayer, layer)));
}

CMultipanel* CGUIObject::CreateMultipanel(const std::string& name, unsigned panelCount, bool useLayer, int layer)
{
    return AddChild(new CMultipanel(name, this, ChildLayer(useLayer, layer), panelCount));
}

void CGUIObject::Remove()
{
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        mParent->MarkChanged();
        mParent = nullptr;
    }
    // While the root delivers an event the widget receiving it may be this one or lie below it: the root
    // forgets the subtree now and deletes it once the event is delivered.
    if (CGUIObject* root = mRoot.Get(); root && static_cast<CRoot*>(root)->DefersRemoval(this))
        return;
    RemoveChilds();
    delete this;
}

void CGUIObject::RemoveChilds()
{
    std::vector<CGUIObject*> children;
    children.swap(mChildren);
    for (CGUIObject* child : children) {
        child->mParent = nullptr;
        child->RemoveChilds();
        delete child;
    }
    MarkChanged();
}

bool CGUIObject::OnMouseEvent(float, float, mouseEvent event)
{
    if (event < 0 || event >= MOUSE_EVENT_COUNT)
        return false;
    // A callback may remove this widget; the root then deletes it only after the event, so the rest is safe.
    if (mCallbacks[event])
        mCallbacks[event]();
    if (mStringCallbacks[event])
        mStringCallbacks[event](mStringArguments[event]);
    if (mPointerCallbacks[event])
        mPointerCallbacks[event](mPointerArguments[event]);

    CGUIObject* tooltip = mTooltip.Get();
    if (!tooltip)
        return false;
    if (event == MOUSE_OVER) {
        // Shown at the widget's corner, pushed left and up so that it stays inside the window.
        CRoot* root = CRoot::GetSingleton();
        const Vector2<float> first = root->ConvertToGlobalPosition({0.f, 0.f});
        const Vector2<float> last = root->ConvertToGlobalPosition({1.f, 1.f});
        // The tooltip is drawn at its place plus its offset: that drawn box is what must stay inside, on every
        // side (an offset to the left or up would otherwise carry it past the left or top edge). One larger than
        // the window starts at its top-left corner.
        const Vector2<float> offset = tooltip->mScrollOffset;
        const Vector2<float> size = tooltip->mGlobalSize;
        auto inside = [](float wanted, float low, float high, float length) {
            return std::max(low, std::min(wanted, high - length));
        };
        const Vector2<float> target(inside(mGlobalPosition.x + offset.x, first.x, last.x, size.x) - offset.x,
                                    inside(mGlobalPosition.y + offset.y, first.y, last.y, size.y) - offset.y);
        const Vector2<float> p = root->ConvertFromGlobalPosition(target) * TO_PERCENT;
        tooltip->SetPosition(p.x, p.y, 0.f, 0.f, UNIT_PERCENT, false);
        tooltip->SetVisible(true, true);
    } else if (event == MOUSE_OUT) {
        tooltip->SetVisible(false, true);
    }
    return false;
}

} // namespace GUI
