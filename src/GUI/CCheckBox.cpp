/*
 * Implements a toggle with one sprite for the checked state and one for the unchecked state.
 * SetImage creates the sprites and records the paths, a left press flips mChecked, and
 * UpdateSprites decodes named images once the box is visible and shows the sprite that matches the
 * state. Since UpdateSprites reads mChecked afresh, a value written directly by an owner is drawn
 * the same way as a click.
 */
#include "GUI/CCheckBox.h"

#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

namespace GUI {

namespace {
constexpr unsigned CHECK_BOX_CHILD_LAYER_STEP = 1;
} // namespace

CCheckBox::CCheckBox(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_CHECK_BOX, parent, layer)
{
    mChildLayerStep = CHECK_BOX_CHILD_LAYER_STEP;
}

CCheckBox::~CCheckBox()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    for (CHudSprite* sprite : {mCheckedImage, mUncheckedImage})
        if (sprite)
            drawables->DestroyDrawable(sprite);
}

// The sprites are made once and reused, so calling this again swaps the images without creating
// further drawables.
void CCheckBox::SetImage(const std::string& checked, const std::string& unchecked)
{
    if (!mCheckedImage)
        mCheckedImage = CreateSprite(static_cast<int>(mLayer));
    if (!mUncheckedImage)
        mUncheckedImage = CreateSprite(static_cast<int>(mLayer));
    mCheckedPending.Name(checked);
    mUncheckedPending.Name(unchecked);
    MarkChanged();
}

bool CCheckBox::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    // The state flips on the press itself, so releasing the button elsewhere does not undo it.
    if (event == MOUSE_PRESS_LEFT) {
        CRoot::GetSingleton()->SetActiveObject(nullptr);
        mChecked = !mChecked;
        PlayClickSound();
    }
    return false;
}

void CCheckBox::UpdateSprites(float)
{
    // Both images at once: a press flips the state without a layout in between.
    if (mVisible && mCheckedPending.Pending())
        mHasChecked = mCheckedPending.Apply(mCheckedImage) || mHasChecked;
    if (mVisible && mUncheckedPending.Pending())
        mHasUnchecked = mUncheckedPending.Apply(mUncheckedImage) || mHasUnchecked;
    struct SState
    {
        CHudSprite* sprite;
        bool hasImage;
        bool shown;
    };
    // The two conditions exclude each other: at most one sprite is shown, and neither while the
    // box is hidden.
    const SState states[2] = {{mCheckedImage, mHasChecked, mVisible && mChecked},
                              {mUncheckedImage, mHasUnchecked, mVisible && !mChecked}};
    for (const SState& state : states) {
        // A state whose image never loaded draws nothing; the other image does not stand in for
        // it.
        if (!state.sprite || !state.hasImage)
            continue;
        state.sprite->SetVisible(state.shown);
        if (!state.shown)
            continue;
        sf::Sprite* s = state.sprite->GetSFSprite();
        const sf::IntRect rect = s->getTextureRect();
        s->setPosition(GetGlobalPosition().x, GetGlobalPosition().y);
        // Stretches the image over the widget: a 32 pixel image in a 24 pixel box gets scale 0.75.
        // An empty texture rectangle is skipped to avoid dividing by zero.
        if (rect.width > 0 && rect.height > 0)
            s->setScale(GetGlobalSize().x / static_cast<float>(rect.width),
                        GetGlobalSize().y / static_cast<float>(rect.height));
        state.sprite->SetClipRect(GetClipRect());
    }
}

} // namespace GUI
