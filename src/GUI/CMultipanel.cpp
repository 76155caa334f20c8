/*
 * Stacks several windows in one place and shows one at a time, chosen by a press on the switcher
 * strip along the top. A press only records the panel's index and marks the widget changed;
 * UpdateSprites then turns the index into visibility, layout and scaling. Each panel has its own
 * switcher sprite, which is stretched over the whole strip and drawn only while its panel is the
 * active one. The strip's height is a percentage of the widget's, and the panels take the rest.
 */
#include "GUI/CMultipanel.h"

#include "GUI/CWindow.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"
#include "Utils/Check.h"

#include <algorithm>
#include <cstdio>

namespace GUI {

namespace {
constexpr float FULL = 100.f;
constexpr float PERCENT = 0.01f;
} // namespace

CMultipanel::CMultipanel(const std::string& name, CGUIObject* parent, unsigned layer, unsigned panelCount)
    : CGUIObject(name, GUI_MULTIPANEL, parent, layer)
{
    BRANNOC_CHECK(panelCount > 0);
    for (unsigned i = 0; i < panelCount; ++i)
        mPanels.push_back(CreateWindow(name + "_" + std::to_string(i)));
    for (unsigned i = 0; i < panelCount; ++i)
        mSwitchers.push_back(CreateSprite(SWITCHER_LAYER));
    // A switcher stays out of UpdateSprites until SetSwitcherImage has given it a texture.
    mHasSwitcherImage.assign(panelCount, false);
}

// The switcher sprites are handed back to the drawable manager here; the panels are child windows
// and are not deleted by this class.
CMultipanel::~CMultipanel()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    for (CHudSprite* sprite : mSwitchers)
        if (sprite)
            drawables->DestroyDrawable(sprite);
}

CWindow* CMultipanel::GetWindow(unsigned index) const
{
    return index < mPanels.size() ? mPanels[index] : nullptr;
}

void CMultipanel::SetSwitchersToPanelRatio(float percent)
{
    mSwitchersRatio = percent;
    MarkChanged();
}

void CMultipanel::SetSwitcherImage(unsigned index, const std::string& path)
{
    if (index >= mSwitchers.size())
        return;
    if (!mSwitchers[index])
        mSwitchers[index] = CreateSprite(static_cast<int>(mLayer));
    // If the image is not found, the switcher keeps its former texture and its flag.
    System::Resource::CImage* image = CGUIObject::GetImage(path);
    if (mSwitchers[index] && image) {
        mSwitchers[index]->GetSFSprite()->setTexture(image->GetTexture(), true);
        mHasSwitcherImage[index] = true;
    }
    MarkChanged();
}

CHudSprite* CMultipanel::GetSwitcherImage(unsigned index) const
{
    return index < mSwitchers.size() ? mSwitchers[index] : nullptr;
}

bool CMultipanel::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    // The width test also guards the division below. Each path returns false, even when the press
    // switches the panel.
    if (event != MOUSE_PRESS_LEFT || GetGlobalSize().x <= 0.f)
        return false;
    const float dy = y - GetGlobalPosition().y;
    if (dy >= GetGlobalSize().y * mSwitchersRatio * PERCENT)
        return false;
    const float dx = x - GetGlobalPosition().x;
    // The strip is split evenly among the panels: with four panels and a width of 400, a press at
    // 250 gives 2.5 and so index 2. The index is cut at zero because converting a negative float
    // to unsigned is undefined.
    const float w = dx / GetGlobalSize().x * static_cast<float>(mPanels.size());
    // A press on the strip's very right edge selects one past the last panel: none shows until the next press.
    const unsigned index = static_cast<unsigned>(std::max(0.f, w));
    std::fprintf(stderr, "onMouseEvent: got position %f,%f; w is %f, switching to %d\n", static_cast<double>(dx),
                 static_cast<double>(dy), static_cast<double>(w), static_cast<int>(index));
    mActivePanel = index;
    MarkChanged();
    return false;
}

void CMultipanel::UpdateSprites(float)
{
    for (unsigned i = 0; i < mPanels.size(); ++i) {
        CWindow* panel = mPanels[i];
        const bool shown = i == mActivePanel && mVisible;
        // Only a change is handed down the panel's subtree: the editor's pages hold many widgets.
        if (panel->GetVisible() != shown)
            panel->SetVisible(shown, true);
        // The getters are compared with fractions while SetPosition takes percentages: a ratio of
        // 10 is checked as 0.1 and 0.9 but set as 10 and 90.
        const Vector2<float> position(0.f, mSwitchersRatio * PERCENT);
        const Vector2<float> size(FULL * PERCENT, (FULL - mSwitchersRatio) * PERCENT);
        if (panel->GetPosition(UNIT_PERCENT) != position || panel->GetSize(UNIT_PERCENT) != size)
            panel->SetPosition(0.f, mSwitchersRatio, FULL, FULL - mSwitchersRatio, UNIT_PERCENT);
    }
    for (unsigned i = 0; i < mSwitchers.size(); ++i) {
        CHudSprite* sprite = mSwitchers[i];
        if (!sprite || !mHasSwitcherImage[i])
            continue;
        const bool shown = i == mActivePanel && mVisible;
        sprite->SetVisible(shown);
        if (!shown)
            continue;
        sf::Sprite* s = sprite->GetSFSprite();
        const sf::IntRect rect = s->getTextureRect();
        s->setPosition(GetGlobalPosition().x, GetGlobalPosition().y);
        // An empty texture rectangle would divide by zero. Otherwise the sprite fills the strip:
        // with a height of 300, a ratio of 10 and a texture 60 high, the scale is 3000 / 6000 =
        // 0.5, which gives 30 pixels.
        if (rect.width > 0 && rect.height > 0)
            s->setScale(GetGlobalSize().x / static_cast<float>(rect.width),
                        GetGlobalSize().y * mSwitchersRatio / (static_cast<float>(rect.height) * FULL));
    }
}

} // namespace GUI
