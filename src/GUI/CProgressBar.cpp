/*
 * Draws a value bar with two sprites, a fill that is cut along one straight edge and a border in
 * front of it. The image setters create a sprite on first use and only note the picture's path;
 * UpdateSprites loads it once the bar is visible. The value, angles, points and opacity are plain
 * fields that UpdateSprites reads afresh, turning them into the fill's clip plane and colour.
 */
#include "GUI/CProgressBar.h"

#include "GUI/CRoot.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"

#include <cmath>

namespace GUI {

namespace {
constexpr unsigned PROGRESS_BAR_CHILD_LAYER_STEP = 2;
// The bars were tuned with pi taken as 3.14: the HUD's ring art lines up with that turn.
constexpr float DEGREES_TO_RADIANS = 3.14f / 180.f;
constexpr float OPAQUE = 255.f;
} // namespace

CProgressBar::CProgressBar(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_PROGRESS_BAR, parent, layer)
{
    mChildLayerStep = PROGRESS_BAR_CHILD_LAYER_STEP;
}

CProgressBar::~CProgressBar()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    for (CHudSprite* sprite : {mBorder, mFill})
        if (sprite)
            drawables->DestroyDrawable(sprite);
}

void CProgressBar::SetProgressImage(const std::string& path)
{
    if (!mFill)
        mFill = CreateSprite(static_cast<int>(mLayer));
    if (mFill)
        mFillPending.Name(path);
    MarkChanged();
}

void CProgressBar::SetBorderImage(const std::string& path)
{
    // Lower layers are drawn in front. The cast comes before the subtraction, so that layer 0
    // gives -1 and not a huge unsigned number.
    if (!mBorder)
        mBorder = CreateSprite(static_cast<int>(mLayer) - 1);
    if (mBorder)
        mBorderPending.Name(path);
    MarkChanged();
}

void CProgressBar::FillFromLeft()
{
    // An upright edge, the kept side to its left, sliding from the left end to the right one.
    mStartAngle = 270.f;
    // Equal angles keep the edge from turning: at 270 degrees (sin a, -cos a) points left.
    mEndAngle = 270.f;
    mStartPoint = {0.f, 0.f};
    mEndPoint = {1.f, 0.f};
}

bool CProgressBar::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    if (event == MOUSE_PRESS_LEFT)
        CRoot::GetSingleton()->SetActiveObject(nullptr);
    // False ends the root's walk, so the bar takes the focus and widgets beneath it do not hear
    // the event.
    return false;
}

void CProgressBar::UpdateSprites(float)
{
    if (mVisible && mBorderPending.Pending())
        mBorderPending.Apply(mBorder);
    if (mVisible && mFillPending.Pending())
        mFillPending.Apply(mFill);
    if (mBorder) {
        mBorder->SetVisible(mVisible);
        if (mVisible) {
            StretchSprite(mBorder, GetGlobalPosition(), GetGlobalSize());
            mBorder->SetClipRect(GetClipRect());
        }
    }
    // The border is dealt with before this return, so a bar with only a border still shows it.
    if (!mFill)
        return;
    mFill->SetVisible(mVisible);
    if (!mVisible)
        return;
    const float v = mValue;
    const float a = ((1.f - v) * mStartAngle + v * mEndAngle) * DEGREES_TO_RADIANS;
    const float nx = std::sin(a);
    const float ny = -std::cos(a);
    // The edge passes through (cx, cy). After FillFromLeft, an inner left of 100, a width of 200
    // and a value of 0.25 give cx = 100 + 0.25 * 200 = 150, and what lies left of 150 stays.
    const float cx =
        GetInnerRect().Left + (1.f - v) * mStartPoint.x * GetGlobalSize().x + v * mEndPoint.x * GetGlobalSize().x;
    const float cy =
        GetInnerRect().Top + (1.f - v) * mStartPoint.y * GetGlobalSize().y + v * mEndPoint.y * GetGlobalSize().y;
    StretchSprite(mFill, Vector2<float>(GetInnerRect().Left, GetInnerRect().Top),
                  Vector2<float>(GetInnerRect().GetWidth(), GetInnerRect().GetHeight()));
    // Drawn only where n . (X - c) >= 0: the side of the edge through c towards n.
    mFill->SetClipPlane(nx, ny, 0.0, -(static_cast<double>(cx) * nx + static_cast<double>(cy) * ny));
    mFill->SetClipRect(GetClipRect());
    sf::Sprite* s = mFill->GetSFSprite();
    sf::Color color = s->getColor();
    // The fraction is cut off: an opacity of 0.5 gives 127.
    color.a = static_cast<sf::Uint8>(static_cast<int>(mAlpha * OPAQUE) & 0xFF);
    s->setColor(color);
}

} // namespace GUI
