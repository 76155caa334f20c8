#pragma once
// The clickable widget of every menu and screen: up to three images (normal, hover, pressed) stretched over the
// widget, an optional caption, a click sound on press and two click callbacks that fire when a left press on the
// button is released on it. Created through its parent's CreateButton and owned by the parent, which sets the
// public callbacks directly. A draggable button is a drag source: the root clones its normal image.
// Owns its sprites and caption: the images at the button's layer, the caption one layer above them.

#include "GUI/CGUIObject.h"

#include <SFML/Graphics/Color.hpp>
#include <string>

class CHudSprite;
class CHudStaticText;
struct SLocalizedText;

namespace GUI {

class CButton : public CGUIObject
{
public:
    static constexpr const char* CLICK_SOUND = "data/sounds/GUI_klik.ogg";

    CButton(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CButton() override;

    // An empty hover or pressed path leaves that state without an image of its own; an image that cannot be
    // loaded leaves its sprite as it was. The images are decoded when the button is first shown: most buttons
    // belong to screens that stay hidden for long or for good.
    void SetImage(const std::string& normal, const std::string& hover, const std::string& pressed);
    void SetText(const std::wstring& text);
    // The text, its font size and unit, and its padding as the button's percent padding.
    void SetText(const SLocalizedText& text, const std::string& font);
    // Percent sizes are of the button's height and follow the layout.
    void SetFont(const std::string& font, float size, guiUnit unit);
    void SetColor(const sf::Color& color);
    // Centres the caption horizontally; it is always centred vertically.
    void SetCenter(bool center) { mCentered = center; }
    // Empty when the button has no caption.
    std::wstring GetText() const;

    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;
    CHudSprite* GetDragSprite() override;

    bool IsHovered() const { return mHovered; }
    bool IsPressed() const { return mPressed; }
    CHudSprite* GetImageSprite(int state) const { return mImages[state]; }
    CHudStaticText* GetCaption() const { return mCaption; }

    // Called when a left press on the button is released on it.
    Callback mClickCallback;
    StringCallback mClickCallbackArg;
    std::wstring mClickArgument;

private:
    enum EImage
    {
        IMAGE_NORMAL = 0,
        IMAGE_HOVER = 1,
        IMAGE_PRESSED = 2,
    };
    // Sets the caption's size: the size asked for, or smaller when the caption would not fit the inner rectangle.
    void FitCaption();
    // Decodes the images named since they were last loaded.
    void LoadPendingImages();
    CHudStaticText* Caption();
    // The caption's size in pixels at the button's present height.
    unsigned CaptionPixels() const;

    bool mHovered = false;
    bool mPressed = false;
    bool mCentered = false;
    CHudSprite* mImages[3] = {};
    bool mHasImage[3] = {};
    CDeferredImage mPendingImages[3];
    CHudStaticText* mCaption = nullptr;
    float mCaptionSize[2] = {0.f, 0.f};
};

// Plays the interface's click sound.
void PlayClickSound();

} // namespace GUI
