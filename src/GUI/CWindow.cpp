/*
 * Gives a window a background sprite made on the first image request; the path is only noted then,
 * and the update pass applies it once the window is visible.
 */
#include "GUI/CWindow.h"

#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"

namespace GUI {

namespace {
constexpr unsigned WINDOW_CHILD_LAYER_STEP = 1;
} // namespace

CWindow::CWindow(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_WINDOW, parent, layer)
{
    mChildLayerStep = WINDOW_CHILD_LAYER_STEP;
}

CWindow::~CWindow()
{
    if (mBackground)
        CDrawableManager::GetSingleton()->DestroyDrawable(mBackground);
}

void CWindow::SetBackgroundImage(const std::string& path)
{
    if (!mBackground)
        mBackground = CreateSprite(static_cast<int>(mLayer));
    if (!mBackground)
        return;
    mBackgroundImage.Name(path);
    MarkChanged();
}

bool CWindow::OnMouseEvent(float x, float y, mouseEvent event)
{
    PressOnSurface(x, y, event);
    // False stops the event here, where a text area returns true to pass it on.
    return false;
}

void CWindow::UpdateSprites(float)
{
    if (!mBackground)
        return;
    mBackground->SetVisible(mVisible);
    if (!mVisible)
        return;
    // Must come before the texture rectangle is read, since the scale is worked out from it.
    if (mBackgroundImage.Pending())
        mBackgroundImage.Apply(mBackground);
    sf::Sprite* s = mBackground->GetSFSprite();
    const sf::IntRect rect = s->getTextureRect();
    s->setPosition(GetGlobalPosition().x, GetGlobalPosition().y);
    // A 200 pixel wide image on an 800 pixel wide window gets scale 4; an empty rectangle would
    // divide by zero, so the old scale stays.
    if (rect.width > 0 && rect.height > 0)
        s->setScale(GetGlobalSize().x / static_cast<float>(rect.width),
                    GetGlobalSize().y / static_cast<float>(rect.height));
    mBackground->SetClipRect(GetClipRect());
}

} // namespace GUI
