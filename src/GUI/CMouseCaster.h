#pragma once
// Casting with the mouse: while the player holds "SpecialAttack", a ring of key buttons is shown around the
// cursor, and moving the cursor over a button enters that button's ability key. When an ability has been
// performed, or the action is released, the ring disappears and the cursor jumps back to where it was.
//
// A key map (System::Input::CBindManager) owns at most one caster and calls Update in each of its steps; the
// control-scheme code builds it and the key-binding screen replaces it. The input handler calls Cast, Stop and
// Focus and reads the hovered keys. Both sit below the GUI and know the caster as Input/IMouseCaster. The buttons are
// widgets under the GUI root; the caster removes them when it goes, unless they went first with the root's tree.
// Outside play the ring closes: whether the game is playing it asks the play state the composition root installs
// (GameServices::InstallInterfaces); until then no game is played.

#include "GUI/CGUIObject.h"
#include "Input/IMouseCaster.h"
#include "Utils/Memory/CSafePtr.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>
#include <string>
#include <vector>

namespace GUI {
class CButton;
class CRoot;
} // namespace GUI

class CMouseCaster : public IMouseCaster
{
public:
    // The drawing layer of the key buttons.
    static constexpr int KEY_LAYER = 28;
    // What the caster asks of the game flow above it.
    class IPlayState
    {
    public:
        // Whether the game is in play (the game flow's state "playing").
        virtual bool IsPlaying() const = 0;

        // Installs the play state every caster asks (null: none, no game is played) and answers the one it
        // replaces.
        static const IPlayState* Install(const IPlayState* state);

    protected:
        ~IPlayState() = default;
    };

    CMouseCaster();
    ~CMouseCaster() override;

    CMouseCaster(const CMouseCaster&) = delete;
    CMouseCaster& operator=(const CMouseCaster&) = delete;

    void Initialize(std::vector<std::wstring>& keys, float radius);
    void SetKeyImage(const std::string& normal, const std::string& hover);
    void SetKeyFont(const std::string& font, float size, GUI::guiUnit unit);
    void SetKeyColor(sf::Color color);
    void SetKeySize(const sf::Vector2f& size, GUI::guiUnit unit);

    void Cast() override;
    void Stop() override;
    void Focus() override;
    void Update() override;

    // Without a game window the saved position stands for the cursor.
    void SaveCursorPosition();
    void RestoreCursorPosition();
    void UpdatePosition();

    int GetState() const override { return mState; }
    int GetCurrentKey() const override { return mCurrentKey; }
    int GetPreviousKey() const override { return mPreviousKey; }
    const sf::Vector2i& GetSavedCursor() const override { return mSavedCursor; }

    int mState = STATE_IDLE;
    std::vector<GUI::CButton*> mButtons;
    sf::Vector2f mKeySize[2];
    float mRadius = 0.f;
    int mPreviousKey = -1;
    int mCurrentKey = -1;
    sf::Vector2i mSavedCursor;

private:
    // The root the buttons lie under; null once it went, and its tree with it.
    Memory::CSafePtr<GUI::CGUIObject> mRoot;

    void ForgetButtonsOfAGoneRoot();
    // Where the cursor is now, in window pixels.
    sf::Vector2i GetCursor() const;
    void MoveCursor(const sf::Vector2i& position);
};
