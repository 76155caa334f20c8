/*
 * Builds a player's badge out of image boxes and radial bars, then refreshes it from a player
 * state that is read afresh on each update. Init must run first, since it stores the player number
 * that the placing and reading use, and drops the previous window along with the pointers into it.
 * Update turns health, mana and experience into bar values and picture states, runs the mana
 * flare, and hands the typed keys to UpdateSequence, which sets their icons on an arc and starts
 * the next flare. FindActionKey stands apart from this state and needs only a player's key map.
 */
#include "GUI/CHud.h"

#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/IGameScreenWorld.h"
#include "Input/CBindManager.h"
#include "Utils/KeyStrings.h"
#include "Utils/Maths.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

// The slots of SHudPlayerState::mImages.
enum EHudImage
{
    IMG_CIRCLE1 = 0,
    IMG_BG = 1,
    // The portraits fill slots 2 to 6, AVATAR_COUNT in a row, so IMG_CIRCLE2 has to stay at 7.
    IMG_AVATAR0 = 2,
    IMG_CIRCLE2 = 7,
    IMG_CIRCLE3 = 8,
    IMG_HP = 9,
    IMG_MANA = 10,
    IMG_MANA_FLARED = 11,
    IMG_XP = 12,
    IMG_FG = 13,
    IMG_FG_FLARED = 14,
    // First of SEQUENCE_KEYS slots, 15 to 18; a key's number in a sequence is its offset from
    // here.
    IMG_SEQ_Q = 15,
};
constexpr int AVATAR_COUNT = 5;
constexpr int SEQUENCE_KEYS = 4;
// Half of CHud::FLARE_TIME, the moment the flare peaks; the two have to change together.
constexpr float FLARE_HALF = 0.15f;

float Clamp01(float v)
{
    // Written as a negated comparison so that NaN also ends up as 0.
    if (!(v > 0.f))
        return 0.f;
    return std::min(v, 1.f);
}

float Ratio(float part, float whole)
{
    // A zero or negative whole gives an empty bar instead of a division by zero.
    return whole > 0.f ? Clamp01(part / whole) : 0.f;
}

CImageBox* FullImage(CGUIObject* parent, const std::string& name, const std::string& image)
{
    CImageBox* box = parent->CreateImageBox(name);
    box->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    box->AddImageToSequence(image);
    return box;
}

CProgressBar* RadialBar(CGUIObject* parent, const std::string& name, const std::string& image, float start, float end,
                        Vector2<float> point)
{
    CProgressBar* bar = parent->CreateProgressBar(name);
    bar->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    bar->SetProgressImage(image);
    bar->mStartAngle = start;
    bar->mEndAngle = end;
    // Start and end point are the same, so the pivot stays put and only the angle changes with the
    // value.
    bar->mStartPoint = point;
    bar->mEndPoint = point;
    return bar;
}

// The words a text may name walking by, and the actions tried for each, the scheme's own first: the absolute
// keys, else the forward and back keys and the turning keys (a scheme without turning keys steps sideways).
constexpr unsigned WALK_TRIES = 4;
struct SWalkWord
{
    const char* mWord;
    const char* mAbsolute[WALK_TRIES];
    const char* mRelative[WALK_TRIES];
};
const SWalkWord WALK_WORDS[] = {
    {"Walk-Up", {"MoveUpAbs", "MoveUp"}, {"MoveUp", "MoveUpAbs"}},
    {"Walk-Down", {"MoveDownAbs", "MoveDown"}, {"MoveDown", "MoveDownAbs"}},
    {"Walk-Left", {"MoveLeftAbs", "TurnLeft", "MoveLeft"}, {"TurnLeft", "MoveLeft", "MoveLeftAbs"}},
    {"Walk-Right", {"MoveRightAbs", "TurnRight", "MoveRight"}, {"TurnRight", "MoveRight", "MoveRightAbs"}},
};

} // namespace

bool CHud::FindActionKey(unsigned player, const std::string& action, std::wstring& name)
{
    // Every player has a key map once the options are read; a run without options has none.
    System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(player);
    if (!keys)
        return false;
    // An action bound under the very name asked for wins: the walking words are tried only while
    // this search has found nothing.
    auto bound = keys->mBinds.find(action);
    // A text that tells a newcomer to walk cannot know his scheme: the words for walking name the keys his own
    // scheme walks (or turns) him with.
    for (const SWalkWord& word : WALK_WORDS) {
        if (action != word.mWord)
            continue;
        const char* const* tried = keys->GetIsAbsolute() ? word.mAbsolute : word.mRelative;
        // Stops at the first bound action. Rows name fewer than WALK_TRIES actions, and the rest
        // of the row is null, hence the test before the search.
        for (unsigned i = 0; i < WALK_TRIES && bound == keys->mBinds.end(); ++i)
            if (tried[i])
                bound = keys->mBinds.find(tried[i]);
    }
    if (bound == keys->mBinds.end())
        return false;
    const std::string key = KeyStrings::KeyToString(bound->second);
    name.assign(key.begin(), key.end());
    return true;
}

void CHud::Init(unsigned player)
{
    mPlayerNumber = player;
    const std::string prefix = "pl" + std::to_string(player) + "-";
    // A new player of this number gets a new badge: the old one must not stay drawn under it.
    if (mWindow)
        mWindow->Remove();
    // These are cleared before the player is read, because a failed read returns early and Update
    // takes a null mHpBar as the sign that there are no widgets to refresh.
    mWindow = nullptr;
    mHpBar = mManaBar = mManaFlaredBar = mXpBar = nullptr;
    mAvatar = mForeground = nullptr;
    mForegroundText = nullptr;
    mSequenceIcons.clear();
    mShownSequence.clear();
    mFlareTime = 0.f;

    mWindow = CRoot::GetSingleton()->CreateWindow(prefix + "hud");
    UpdatePosition();

    SHudPlayerState state;
    if (!IGameScreenWorld::Get().ReadPlayer(player, state))
        return;
    const auto& img = state.mImages;

    CImageBox* circle1 = FullImage(mWindow, prefix + "hud-circle1", img[IMG_CIRCLE1]);
    circle1->mRotationSpeed = 200.f;
    CImageBox* bg = FullImage(mWindow, prefix + "hud-bg", img[IMG_BG]);
    mAvatar = bg->CreateImageBox("avatar");
    mAvatar->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    for (int i = 0; i < AVATAR_COUNT; ++i)
        mAvatar->AddImageToSequence(img[IMG_AVATAR0 + i]);
    FullImage(mWindow, prefix + "hud-circle2", img[IMG_CIRCLE2])->mRotationSpeed = -100.f;
    FullImage(mWindow, prefix + "hud-circle3", img[IMG_CIRCLE3])->mRotationSpeed = 100.f;
    // The hit-point and mana bars turn their edge about the centre their half-ring pictures are drawn round (the
    // experience bar's ring is drawn round the window's centre): a point beside it would keep more or less than
    // the value's share of the arc.
    const Vector2<float> ringCentre{RING_CENTRE_X, RING_CENTRE_Y};
    mHpBar = RadialBar(bg, prefix + "hp", img[IMG_HP], 60.f, 240.f, ringCentre);
    mManaBar = RadialBar(bg, prefix + "mana", img[IMG_MANA], 60.f, 240.f, ringCentre);
    mManaFlaredBar = RadialBar(bg, prefix + "mana-flared", img[IMG_MANA_FLARED], 60.f, 240.f, ringCentre);
    // The flared ring stays full whatever the mana is; Update changes only its alpha.
    mManaFlaredBar->mValue = 1.f;
    mManaFlaredBar->mAlpha = 0.f;
    mXpBar = RadialBar(bg, prefix + "xp", img[IMG_XP], 225.f, 85.f, {0.5f, 0.5f});
    mForeground = mHpBar->CreateImageBox(prefix + "hud-fg");
    mForeground->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    mForeground->AddImageToSequence(img[IMG_FG]);
    mForeground->AddImageToSequence(img[IMG_FG_FLARED]);
    mForegroundText = mHpBar->CreateTextArea(prefix + "hud-fg-text");
    mForegroundText->SetPosition(0.f, 0.f, 100.f, 30.f, UNIT_PERCENT);
    mForegroundText->SetCenter(true);
    mForegroundText->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_MESSAGE), 20.f, UNIT_PIXEL);
    mForegroundText->SetColor(sf::Color::Green);
    mForegroundText->SetVisible(false);
    // Each icon holds all the key pictures, so showing another key is just a change of its
    // sequence state.
    for (unsigned i = 0; i < SEQUENCE_ICONS; ++i) {
        CImageBox* icon = mWindow->CreateImageBox(prefix + "seq-" + std::to_string(i));
        for (int k = 0; k < SEQUENCE_KEYS; ++k)
            icon->AddImageToSequence(img[IMG_SEQ_Q + k]);
        icon->SetVisible(false);
        mSequenceIcons.push_back(icon);
    }
}

void CHud::UpdatePosition()
{
    if (!mWindow)
        return;
    const float width = CRoot::GetConfiguredResolution().x;
    // Player 1's window reaches past the right edge; the badge's art is drawn to stand whole in what stays.
    const float left = mPlayerNumber == 0 ? 0.f : width - RIGHT_BADGE_INSET;
    // Zeroes the percent part of the position, so that the pixel values of the next call alone
    // place the badge.
    mWindow->SetPosition(0.f, 0.f, 0.f, 0.f, UNIT_PERCENT);
    mWindow->SetPosition(left, 0.f, BADGE_SIZE, BADGE_SIZE, UNIT_PIXEL);
}

void CHud::Show()
{
    UpdatePosition();
    if (mWindow)
        mWindow->SetVisible(true);
    // With nothing held from before, the first update after showing cannot take an old sequence's
    // end for a fresh failure and flare.
    mShownSequence.clear();
}

void CHud::Hide()
{
    if (mWindow)
        mWindow->SetVisible(false);
}

void CHud::Update(float dt)
{
    SHudPlayerState p;
    if (!IGameScreenWorld::Get().ReadPlayer(mPlayerNumber, p)) {
        // Update never shows the window again by itself; once the player is back, Show has to be
        // called.
        Hide();
        return;
    }
    // A HUD built before its player existed has only its window.
    if (!mHpBar)
        return;

    float manaAlpha = 1.f, flashAlpha = 0.f;
    if (mFlareTime > 0.f) {
        mFlareTime -= dt;
        // Falls from 1 to 0 at mid-flare and climbs back to 1, so the two mana rings cross-fade
        // there and back. With 0.25 s left, a = 0.1 / 0.15 = 0.67: the plain ring has alpha 0.67,
        // the flared one 0.33. Once the time runs below zero, a exceeds 1 and the defaults hold.
        const float a = std::fabs(mFlareTime - FLARE_HALF) / FLARE_HALF;
        if (a <= 1.f) {
            manaAlpha = a;
            flashAlpha = 1.f - a;
        }
    }
    mManaBar->mValue = Ratio(p.mMana, p.mMaxMana);
    mManaBar->mAlpha = manaAlpha;
    mManaFlaredBar->mAlpha = flashAlpha;

    // Full health gives state 0, the first portrait. With five portraits, 75 of 100 points give
    // 0.25, which is exactly the second one; values between blend two neighbours.
    mAvatar->SetSequenceState(1.f - Ratio(p.mHP, p.mMaxHP));
    mHpBar->mValue = Ratio(p.mHP, p.mMaxHP);
    // Measures progress within the current level only: 150 points between thresholds 100 and 300
    // give 50 / 200 = 0.25.
    mXpBar->mValue = Ratio(p.mXP - p.mXPPreviouslyRequired, p.mXPRequired - p.mXPPreviouslyRequired);

    if (p.mSkillPoints > 0) {
        mForeground->SetSequenceState(1.f);
        if (mForeground->GetVisible())
            mForegroundText->SetVisible(true);
        // Stays empty when the action has no key, which then blanks the text.
        std::wstring key;
        FindActionKey(mPlayerNumber, "Abilities", key);
        if (mForegroundText->GetText() != key)
            mForegroundText->SetText(key);
    } else {
        mForeground->SetSequenceState(0.f);
        mForegroundText->SetVisible(false);
        mForegroundText->SetText(L"");
    }
    // The values and alphas above are written straight into the bars' fields, so the bars must be
    // told of the change here.
    for (CGUIObject* w : {static_cast<CGUIObject*>(mManaBar), static_cast<CGUIObject*>(mManaFlaredBar),
                          static_cast<CGUIObject*>(mHpBar), static_cast<CGUIObject*>(mXpBar)})
        w->MarkChanged();

    UpdateSequence(p.mSequence, p.mLastSequence, p.mIdleTime, p.mPerformerState, p.mLastResult);
}

void CHud::UpdateSequence(const std::vector<int>& sequence, const std::vector<int>& last, float idle, int state,
                          int lastResult)
{
    const bool casting = state == 1 || state == 2;
    if (sequence.empty() && casting) {
        // The typed keys are already gone while the player is in state 1 or 2, so the last
        // performed sequence stays on show.
        mShownSequence = last;
    } else {
        // Has to be read before the assignment below. The flare starts only on the step where a
        // held sequence becomes empty; on the next step nothing is held, so it does not restart.
        // Update has already handled the flare by now, so it is first seen on the following
        // update.
        const bool held = !mShownSequence.empty();
        mShownSequence = sequence;
        if (held && mShownSequence.empty() && lastResult == 1)
            mFlareTime = FLARE_TIME;
    }
    if (idle >= SEQUENCE_SHOW_TIME) {
        for (CImageBox* icon : mSequenceIcons)
            icon->SetVisible(false);
        return;
    }
    // A sequence of one key is not shown while the player is in states 1 to 3.
    const bool singleKeyCast = (state >= 1 && state <= 3) && mShownSequence.size() == 1;
    // The icons drift by 15 degrees, one icon's spacing, per MAX_SEQUENCE_IDLE_TIME: base is 60 at
    // idle 0, 52.5 at 0.3 s and 45 at 0.6 s.
    const float base = 60.f - 15.f * idle / MAX_SEQUENCE_IDLE_TIME;
    const std::size_t n = mShownSequence.size();
    for (std::size_t i = 0; i < mSequenceIcons.size(); ++i) {
        CImageBox* icon = mSequenceIcons[i];
        if (i >= n || singleKeyCast) {
            icon->SetVisible(false);
            continue;
        }
        if (!mWindow->GetVisible())
            continue;
        icon->SetVisible(true);
        icon->SetSequenceState(mShownSequence[i]);
        // The newest key sits 15 degrees below base and each older one 15 further. With two keys
        // at idle 0.6 the newer stands at 45 - 15 = 30; when a third key arrives and idle is 0
        // again, that icon gets 60 - 30 = 30, so it does not jump.
        const float theta = base - 15.f * static_cast<float>(n - i);
        const Vector2<float> dir = RotationToVector(theta);
        // Centres the icon on a circle of radius 50 % about the window's centre; the 5 is half the
        // icon's size. A direction of (1, 0) gives x = -5, y = 45, the middle of the left edge.
        icon->SetPosition(50.f - 50.f * dir.x - 5.f, 50.f - 50.f * dir.y - 5.f, 10.f, 10.f, UNIT_PERCENT);
    }
}

} // namespace GUI
