/*
 * Implements a button that turns mouse events into hover and press flags, and those flags into the
 * image and caption to draw. Setters only record image paths and caption settings; the images are
 * decoded by UpdateSprites once the button is visible, or by GetDragSprite on demand. OnMouseEvent
 * changes the flags and fires the click callbacks, and the next UpdateSprites picks the matching
 * image, fits the caption into the inner rectangle and places it. The caption is created by the
 * first setter that needs it, so a button without text has none.
 */
#include "GUI/CButton.h"

#include "Audio/CAudioManager.h"
#include "GUI/CRoot.h"
#include "GUI/Localization/CLocale.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "ResourceManager/CResourceManager.h"

#include <algorithm>

namespace GUI {

namespace {
// A button's children lie this many layers above it, over its caption.
constexpr unsigned BUTTON_CHILD_LAYER_STEP = 2;
constexpr float PERCENT = 0.01f;
constexpr float PIXEL_SLACK = 0.001f;
// A caption that does not fit shrinks down to this size at the least, in a few measured steps.
constexpr unsigned MIN_CAPTION_PIXELS = 8;
constexpr int FIT_TRIES = 6;
} // namespace

// Stays silent when the resource manager has no such sound.
void PlayClickSound()
{
    if (System::Resource::CSound* sound =
            System::Resource::CResourceManager::GetSingleton()->GetSound(CButton::CLICK_SOUND))
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer().Play(sound, Vector2<float>(0.f, 0.f));
}

CButton::CButton(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_BUTTON, parent, layer)
{
    mChildLayerStep = BUTTON_CHILD_LAYER_STEP;
}

CButton::~CButton()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    for (CHudSprite* sprite : mImages)
        if (sprite)
            drawables->DestroyDrawable(sprite);
    if (mCaption)
        drawables->DestroyDrawable(mCaption);
}

// Sprites are created on first use and kept, so a later call only names new images for them.
// Skipping an empty hover or pressed path also leaves an image set earlier for that state in
// place.
void CButton::SetImage(const std::string& normal, const std::string& hover, const std::string& pressed)
{
    const std::string* paths[3] = {&normal, &hover, &pressed};
    for (int i = 0; i < 3; ++i) {
        if (i != IMAGE_NORMAL && paths[i]->empty())
            continue;
        if (!mImages[i])
            mImages[i] = CreateSprite(static_cast<int>(mLayer));
        if (mImages[i])
            mPendingImages[i].Name(*paths[i]);
    }
    MarkChanged();
}

// Apply stands on the left of the "or" so that it runs even when the state already has an image;
// the other way round a replacement would never be loaded. The flag stays true once any load has
// succeeded, so a failed replacement keeps the old image in use.
void CButton::LoadPendingImages()
{
    // Until it has an image a sprite shows nothing: a textureless sprite draws no pixels.
    for (int i = 0; i < 3; ++i)
        if (mPendingImages[i].Pending())
            mHasImage[i] = mPendingImages[i].Apply(mImages[i]) || mHasImage[i];
}

CHudStaticText* CButton::Caption()
{
    if (!mCaption)
        mCaption = CreateText(static_cast<int>(mLayer) - 1);
    return mCaption;
}

void CButton::SetText(const std::wstring& text)
{
    if (CHudStaticText* caption = Caption())
        caption->GetSFString()->setString(sf::String(text));
    MarkChanged();
}

void CButton::SetText(const SLocalizedText& text, const std::string& font)
{
    SetText(text.mText);
    SetFont(font, text.mSize, text.mSizeUnit);
    SetPadding(text.mPadding);
}

// Slot 0 is a fraction of the button's height and slot 1 is in pixels: 50 percent on a button 40
// pixels high gives 0.5 * 40 = 20. The small slack keeps a result such as 19.9999 from being cut
// to 19.
unsigned CButton::CaptionPixels() const
{
    // Percent sizes are stored as fractions, which land a hair below whole pixels.
    return static_cast<unsigned>(std::max(0.f, mCaptionSize[0] * GetGlobalSize().y + mCaptionSize[1] + PIXEL_SLACK));
}

// The unit serves as the index into mCaptionSize, so its enum values must match the slots
// CaptionPixels reads. The size set here uses the present height; FitCaption works it out again at
// each update while the button is showable.
void CButton::SetFont(const std::string& font, float size, guiUnit unit)
{
    CHudStaticText* caption = Caption();
    mCaptionSize[unit] = unit == UNIT_PERCENT ? size * PERCENT : size;
    if (caption && !font.empty())
        caption->SetFont(font, CaptionPixels());
    MarkChanged();
}

void CButton::SetColor(const sf::Color& color)
{
    if (CHudStaticText* caption = Caption())
        caption->GetSFString()->setFillColor(color);
}

std::wstring CButton::GetText() const
{
    return mCaption ? mCaption->GetSFString()->getString().toWideString() : std::wstring();
}

bool CButton::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    switch (event) {
    case MOUSE_PRESS_LEFT:
        mPressed = true;
        PlayClickSound();
        break;
    case MOUSE_RELEASE_LEFT:
        // A release counts as a click only if the press began here and the pointer has not left
        // since, because MOUSE_OUT clears mPressed.
        if (mPressed) {
            // Cleared before the callbacks, which may remove the button.
            mPressed = false;
            CRoot::GetSingleton()->SetActiveObject(nullptr);
            if (mClickCallback)
                mClickCallback();
            if (mClickCallbackArg)
                mClickCallbackArg(mClickArgument);
        }
        mPressed = false;
        break;
    case MOUSE_OVER:
        mHovered = true;
        break;
    case MOUSE_OUT:
        mHovered = false;
        mPressed = false;
        break;
    default:
        break;
    }
    return false;
}

void CButton::UpdateSprites(float)
{
    if (mVisible)
        LoadPendingImages();
    const Rect<float> outer(GetGlobalPosition().x, GetGlobalPosition().y, GetGlobalPosition().x + GetGlobalSize().x,
                            GetGlobalPosition().y + GetGlobalSize().y);
    // A button scrolled fully out of its clip rectangle is treated like a hidden one.
    const bool showable = mVisible && GetClipRect().Intersects(outer);
    // A state without its own image must not displace the one below it. With a hover image but no
    // pressed one, a pressed and hovered button keeps showing the hover image, and the pressed
    // entry is skipped in the loop.
    const bool hoverShown = mHovered && mHasImage[IMAGE_HOVER];
    const bool pressedShown = mPressed && mHasImage[IMAGE_PRESSED];
    const bool shown[3] = {showable && !hoverShown && !pressedShown, showable && mHovered && !pressedShown,
                           showable && mPressed};
    const bool placed[3] = {!mHovered, mHovered, mPressed};
    for (int i = 0; i < 3; ++i) {
        if (!mImages[i] || !mHasImage[i])
            continue;
        mImages[i]->SetVisible(shown[i]);
        // An image is placed and clipped in its own state only: the normal one keeps where it lay while hovered.
        if (placed[i]) {
            StretchSprite(mImages[i], GetGlobalPosition(), GetGlobalSize());
            mImages[i]->SetClipRect(GetClipRect());
        }
    }
    if (!mCaption)
        return;
    mCaption->SetVisible(showable);
    if (!showable)
        return;
    // The size has to be settled before the text is placed, since its position inside the button
    // depends on its measured extent.
    FitCaption();
    mCaption->SetClipRect(GetClipRect());
    PlaceTextInside(mCaption, mCentered);
}

// Starts from the requested size each time, so a caption that was shrunk grows back when the
// button does.
void CButton::FitCaption()
{
    // A caption longer than its button (a longer language, a smaller screen) is drawn smaller rather than spilled
    // over the button's edges or cut by them.
    unsigned pixels = CaptionPixels();
    mCaption->SetFontSize(pixels);
    const float width = GetInnerRect().GetWidth();
    const float height = GetInnerRect().GetHeight();
    // Without any inner room there is no meaningful scale, so the requested size stays.
    if (width <= 0.f || height <= 0.f)
        return;
    for (int tries = 0; tries < FIT_TRIES && pixels > MIN_CAPTION_PIXELS; ++tries) {
        const sf::FloatRect bounds = mCaption->GetSFString()->getLocalBounds();
        if (bounds.width <= width && bounds.height <= height)
            return;
        // Takes the tighter of the two directions. A caption at 40 pixels that is 160 wide, in a
        // rectangle 100 wide and high enough, gets 100 / 160 = 0.625 and so 25 pixels. Bounds
        // under one pixel count as one to avoid dividing by zero.
        const float scale = std::min(width / std::max(bounds.width, 1.f), height / std::max(bounds.height, 1.f));
        const unsigned smaller = static_cast<unsigned>(static_cast<float>(pixels) * scale);
        // Text does not scale exactly with its font size, so each pass measures again. Going down
        // by at least one pixel guarantees progress when the computed size rounds back to the
        // present one.
        pixels = std::max(MIN_CAPTION_PIXELS, std::min(pixels - 1, smaller));
        mCaption->SetFontSize(pixels);
    }
}

// Loads first, because a drag image may be asked for before an update has decoded it. Returns null
// when there is no normal image; the button keeps ownership of the sprite.
CHudSprite* CButton::GetDragSprite()
{
    LoadPendingImages();
    return mHasImage[IMAGE_NORMAL] ? mImages[IMAGE_NORMAL] : nullptr;
}

} // namespace GUI
