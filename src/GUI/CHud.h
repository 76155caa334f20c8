#pragma once
// A player's heads-up display: a round badge in a top corner (player 0 left, player 1 right) with three turning
// rings, a portrait that looks worse as health drops, radial hit-point, mana and experience bars (each turns an
// edge about the centre of their picture's arc, uncovering the value's share of it), a mana ring
// that flashes when an ability fails for lack of mana, a lit foreground with the "Abilities" key while there are
// skill points to spend, and up to ten icons of the ability key sequence being typed. Owned by the in-game
// screen set (CGameScreens) and reached through CLogic::GetHud; the player manager calls Init when it creates
// the player, the player controller calls Update(0) after performing a key sequence, and the screen set calls
// Update(dt) every step of play. The player is read through IGameScreenWorld::ReadPlayer. The widgets belong
// to the widget tree.

#include <string>
#include <vector>

namespace GUI {

class CGUIObject;
class CImageBox;
class CProgressBar;
class CTextArea;

class CHud
{
public:
    static constexpr unsigned SEQUENCE_ICONS = 10;
    static constexpr float BADGE_SIZE = 180.f;
    // Player 1's window stands this far from the right edge: the 180-pixel window reaches 20 pixels past it, and
    // the badge's art keeps within the 160 pixels left on screen.
    static constexpr float RIGHT_BADGE_INSET = 160.f;
    // Where the hit-point and mana bars turn their edge, in fractions of the badge: the centre of their rings.
    static constexpr float RING_CENTRE_X = 0.55f;
    static constexpr float RING_CENTRE_Y = 0.45f;
    // The talk bar of a dialog stands this many pixels from the top, under the badges.
    static constexpr float TALK_BAR_TOP = BADGE_SIZE + 10.f;
    static constexpr float FLARE_TIME = 0.3f;
    // A shown sequence disappears after this long without a key.
    static constexpr float SEQUENCE_SHOW_TIME = 1.5f;
    // The player controller's longest wait between two keys of a sequence.
    static constexpr float MAX_SEQUENCE_IDLE_TIME = 0.6f;

    CHud() = default;
    virtual ~CHud() = default;

    // Builds the widgets of the player; without that player only the empty window. A repeated Init removes the
    // window of the previous one first.
    void Init(unsigned player);
    // Refreshes the widgets from the player; hides the HUD while there is no such player.
    virtual void Update(float dt);
    void Show();
    void Hide();
    void UpdatePosition();

    // The display name of the key bound to the action in the player's current key map; false when the player
    // has no key map or the action is not bound. "Walk-Up", "Walk-Down", "Walk-Left" and "Walk-Right" name the keys
    // that walk the player that way in the scheme of his key map (turning ones for left and right where it turns).
    static bool FindActionKey(unsigned player, const std::string& action, std::wstring& name);

    unsigned mPlayerNumber = 0;
    CGUIObject* mWindow = nullptr;
    CProgressBar* mHpBar = nullptr;
    CProgressBar* mManaBar = nullptr;
    CProgressBar* mManaFlaredBar = nullptr;
    CProgressBar* mXpBar = nullptr;
    CImageBox* mAvatar = nullptr;
    CImageBox* mForeground = nullptr;
    CTextArea* mForegroundText = nullptr;
    std::vector<CImageBox*> mSequenceIcons;
    std::vector<int> mShownSequence;
    float mFlareTime = 0.f;

private:
    void UpdateSequence(const std::vector<int>& sequence, const std::vector<int>& last, float idle, int state,
                        int lastResult);
};

} // namespace GUI
