/*
 * Runs a small state machine on mouse and key events. A left press arms the widget, the release
 * after it starts the waiting and makes the widget the root's active object, and the next key or
 * mouse button pressed ends the waiting through Choose. The event handlers only change flags, key
 * and text. UpdateSprites turns those flags, the images and the widget's rectangle into the look
 * of the background and the name.
 */
#include "GUI/CKeyReader.h"

#include "GUI/CRoot.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "ResourceManager/CImage.h"
#include "Utils/KeyStrings.h"

#include <algorithm>

namespace GUI {

namespace {
constexpr unsigned KEY_READER_CHILD_LAYER_STEP = 2;
constexpr int KEY_NONE = -1;
constexpr int KEY_ESCAPE = 256;
constexpr int KEY_LEFT_MOUSE = 321;
constexpr int KEY_RIGHT_MOUSE = 322;
constexpr float PERCENT = 0.01f;
// Added before a size is cut to whole pixels, so that a product that comes out as 19.9999 still
// counts as 20.
constexpr float PIXEL_SLACK = 0.001f;
} // namespace

CKeyReader::CKeyReader(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_KEY_READER, parent, layer)
{
    mChildLayerStep = KEY_READER_CHILD_LAYER_STEP;
    mBackground = CreateSprite(static_cast<int>(layer));
    mKeyName = CreateText(static_cast<int>(layer) - 1);
    if (mKeyName)
        mKeyName->GetSFString()->setString(sf::String(NO_KEY));
}

CKeyReader::~CKeyReader()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    if (mBackground)
        drawables->DestroyDrawable(mBackground);
    if (mKeyName)
        drawables->DestroyDrawable(mKeyName);
}

void CKeyReader::SetKey(int key)
{
    const std::string name = KeyStrings::KeyToString(key);
    mKey = name.empty() ? KEY_NONE : key;
    // Key names are ASCII: each byte is one character.
    const std::wstring text = name.empty() ? std::wstring(NO_KEY) : std::wstring(name.begin(), name.end());
    if (mKeyName)
        mKeyName->GetSFString()->setString(sf::String(text));
    MarkChanged();
}

std::wstring CKeyReader::GetText() const
{
    return mKeyName ? mKeyName->GetSFString()->getString().toWideString() : std::wstring();
}

void CKeyReader::SetImage(const std::string& normal, const std::string& hover, const std::string& waiting)
{
    // Paths and images are matched by index, so a further state needs an entry at the same place
    // in both arrays and a higher loop bound.
    const std::string* paths[3] = {&normal, &hover, &waiting};
    const System::Resource::CImage** images[3] = {&mNormalImage, &mHoverImage, &mWaitingImage};
    for (int i = 0; i < 3; ++i)
        if (!paths[i]->empty())
            *images[i] = CGUIObject::GetImage(*paths[i]);
    MarkChanged();
}

void CKeyReader::SetFont(const std::string& font, float size, guiUnit unit)
{
    // Index 0 holds the share of the height, index 1 plain pixels. With 50 percent, 2 pixels and a
    // height of 40 the size is 0.5 * 40 + 2 = 22.
    mFontSize[unit] = unit == UNIT_PERCENT ? size * PERCENT : size;
    if (mKeyName) {
        const unsigned pixels = std::max(1u, static_cast<unsigned>(mFontSize[0] * GetGlobalSize().y + mFontSize[1]));
        mKeyName->SetFont(font, pixels);
        // Without a font the name would not show at all.
        if (!mKeyName->GetSFString()->getFont())
            mKeyName->SetFont(FALLBACK_FONT, pixels);
    }
    MarkChanged();
}

void CKeyReader::SetColor(const sf::Color& color)
{
    if (mKeyName)
        mKeyName->GetSFString()->setFillColor(color);
}

void CKeyReader::SetCenter(bool center)
{
    mCentered = center;
    MarkChanged();
}

void CKeyReader::Choose(int key, bool tell)
{
    // The waiting flag falls and the key is stored before the callback runs, so the owner finds
    // the new mKey and IsWaiting() false when it is called.
    mWaiting = false;
    SetKey(key);
    CRoot::GetSingleton()->SetActiveObject(nullptr);
    if (tell && mKeyChosenCallback)
        mKeyChosenCallback();
}

bool CKeyReader::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    switch (event) {
    case MOUSE_PRESS_LEFT:
        // While waiting, the press itself is the answer. It leaves mPressed false, so the release
        // that follows does not start a new wait.
        if (mWaiting) {
            Choose(KEY_LEFT_MOUSE, true);
        } else {
            mPressed = true;
            if (mPressCallback)
                mPressCallback(mPressArgument);
        }
        break;
    case MOUSE_PRESS_RIGHT:
        if (mWaiting)
            Choose(KEY_RIGHT_MOUSE, true);
        break;
    case MOUSE_RELEASE_LEFT:
        // Needs a press that arrived here first, and uses it up, so one press starts one wait.
        if (mPressed && !mWaiting) {
            mPressed = false;
            SetKey(KEY_NONE);
            mWaiting = true;
            CRoot::GetSingleton()->SetActiveObject(this);
        }
        break;
    case MOUSE_OVER:
        mHovered = true;
        break;
    case MOUSE_OUT:
        mHovered = false;
        break;
    default:
        break;
    }
    MarkChanged();
    return false;
}

void CKeyReader::OnKeyEvent(const Platform::KeyEvent& event, bool pressed)
{
    // Releases are ignored; otherwise letting go of a key held since before the wait would choose
    // it.
    if (!pressed || !mWaiting)
        return;
    Choose(event.Code, event.Code != KEY_ESCAPE);
}

void CKeyReader::UpdateSprites(float)
{
    // Waiting goes before hovering, and a state without an image falls through: a waiting reader
    // under the pointer shows the hover image when there is no waiting image, and the normal one
    // when both are missing.
    const System::Resource::CImage* image = mNormalImage;
    if (mWaiting && mWaitingImage)
        image = mWaitingImage;
    else if (mHovered && mHoverImage)
        image = mHoverImage;
    if (mBackground) {
        mBackground->SetVisible(mVisible);
        sf::Sprite* s = mBackground->GetSFSprite();
        // Passing true makes the sprite take the new texture's full rectangle, which the scale
        // below is worked out from.
        if (mVisible && image && s->getTexture() != &image->GetTexture())
            s->setTexture(image->GetTexture(), true);
        if (mVisible) {
            const sf::IntRect rect = s->getTextureRect();
            s->setPosition(GetGlobalPosition().x, GetGlobalPosition().y);
            // Stretches the picture over the widget: a texture 64 pixels wide on a reader 128
            // pixels wide gets a scale of 2. An empty rectangle is left out, as it would divide by
            // zero.
            if (rect.width > 0 && rect.height > 0)
                s->setScale(GetGlobalSize().x / static_cast<float>(rect.width),
                            GetGlobalSize().y / static_cast<float>(rect.height));
            mBackground->SetClipRect(GetClipRect());
        }
    }
    if (!mKeyName)
        return;
    mKeyName->SetVisible(mVisible);
    if (!mVisible)
        return;
    // Worked out at each update because the percent part follows the widget's height. The floor at
    // 0 keeps a negative sum from being cast to unsigned.
    mKeyName->SetFontSize(
        static_cast<unsigned>(std::max(0.f, mFontSize[0] * GetGlobalSize().y + mFontSize[1] + PIXEL_SLACK)));
    mKeyName->SetClipRect(GetClipRect());
    PlaceTextInside(mKeyName, mCentered);
}

} // namespace GUI
