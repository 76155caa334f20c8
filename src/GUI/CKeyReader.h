#pragma once
// The key-binding field of the menus' key-binding windows: a button-like widget that shows the name of one key.
// Clicked (pressed and released), it shows "???" and takes the mouse capture; the next key or mouse button
// pressed becomes its key, and Escape gives up without a key. The owner sets the key to show, hears through the
// two callbacks when the reader starts and stops waiting and reads the chosen key from the public field; the
// reader binds nothing itself. Created through its parent's CreateKeyReader and owned by the parent; owns its
// background sprite (at its layer) and the key name over it (one layer above).

#include "GUI/CGUIObject.h"
#include "Utils/DataFiles.h"

#include <SFML/Graphics/Color.hpp>
#include <string>

class CHudSprite;
class CHudStaticText;

namespace GUI {

class CKeyReader : public CGUIObject
{
public:
    // What a reader without a key, or waiting for one, shows.
    static constexpr const wchar_t* NO_KEY = L"???";
    // Used when the font asked for cannot be loaded and the reader has none yet.
    static constexpr const char* FALLBACK_FONT = DataFiles::MENU_FONT;

    CKeyReader(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CKeyReader() override;

    // Shows the key's name; a key without a name shows "???" and stores -1.
    void SetKey(int key);
    // An empty path keeps that state's image; an image that cannot be loaded leaves the state without one.
    void SetImage(const std::string& normal, const std::string& hover, const std::string& waiting);
    // Percent sizes are of the reader's height; the other unit's size stays and both are added.
    void SetFont(const std::string& font, float size, guiUnit unit);
    void SetColor(const sf::Color& color);
    // Centres the key name horizontally; it is always centred vertically.
    void SetCenter(bool center);
    std::wstring GetText() const;

    bool IsWaiting() const { return mWaiting; }
    bool IsPressed() const { return mPressed; }
    bool IsHovered() const { return mHovered; }
    CHudSprite* GetBackground() const { return mBackground; }
    CHudStaticText* GetKeyName() const { return mKeyName; }

    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void OnKeyEvent(const Platform::KeyEvent& event, bool pressed) override;
    void UpdateSprites(float dt) override;

    // The key code shown, -1 for none.
    int mKey = -1;
    // Fired when the waiting ends with a key (not when Escape gives up).
    Callback mKeyChosenCallback;
    // Fired with the press argument on a left press of the reader that is not waiting.
    StringCallback mPressCallback;
    std::wstring mPressArgument;

private:
    // Ends the waiting with the key.
    void Choose(int key, bool tell);

    bool mHovered = false;
    bool mWaiting = false;
    bool mPressed = false;
    bool mCentered = false;
    CHudSprite* mBackground = nullptr;
    const System::Resource::CImage* mNormalImage = nullptr;
    const System::Resource::CImage* mHoverImage = nullptr;
    const System::Resource::CImage* mWaitingImage = nullptr;
    CHudStaticText* mKeyName = nullptr;
    float mFontSize[2] = {0.f, 0.f};
};

} // namespace GUI
