/*
 * Shows a ring of key buttons around the cursor and reports which of them has the GUI focus.
 * Initialize creates the buttons under the GUI root, and the key setters then style those that
 * exist. Cast saves the cursor and lays out the ring, Update shows the buttons and tracks the
 * focused one in each step, and Stop or Focus ends the cast and puts the cursor back. The state
 * decides all of this: buttons are visible and keys tracked only while casting. As the root owns
 * the buttons, each method that touches them first drops the pointers if the root is gone.
 */
#include "GUI/CMouseCaster.h"

#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "Platform/IEngineSettings.h"
#include "Platform/IGameLoop.h"
#include "Utils/CInstalled.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <cmath>

namespace {
// Left padding of a key button, in percent: it pushes the caption towards the middle.
constexpr float KEY_PADDING_LEFT = 40.f;
// The single-precision number just below pi: the ring's angles are computed with it.
constexpr float RING_PI = 3.1415925f;

// Before the game flow installs its answer, no game is played.
class CNoGame final : public CMouseCaster::IPlayState
{
public:
    bool IsPlaying() const override { return false; }
};

const CNoGame gNoGame;
// Constant initialisation means that the holder is ready before any dynamic initialiser runs, so a
// play state can be installed at any point of the start-up.
constinit CInstalled<const CMouseCaster::IPlayState> gPlayState(gNoGame);
} // namespace

const CMouseCaster::IPlayState* CMouseCaster::IPlayState::Install(const IPlayState* state)
{
    return gPlayState.Install(state);
}

CMouseCaster::CMouseCaster() = default;

CMouseCaster::~CMouseCaster()
{
    // The buttons belong to the root; take them out of its tree. A root that went first took them with it.
    ForgetButtonsOfAGoneRoot();
    // With the root gone the list was emptied above, so mRoot is not used when null. The
    // descendant test skips a button that has already left the tree.
    for (GUI::CButton* button : mButtons)
        if (mRoot->HasDescendant(button))
            button->Remove();
}

void CMouseCaster::ForgetButtonsOfAGoneRoot()
{
    // The root's tree took the buttons with it.
    if (!mRoot)
        mButtons.clear();
}

void CMouseCaster::Initialize(std::vector<std::wstring>& keys, float radius)
{
    if (keys.empty())
        return;
    // Has to run before mRoot is set again: once it points to a new root, the loss of the old one
    // can no longer be noticed, and its dead buttons would stay in the list.
    ForgetButtonsOfAGoneRoot();
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    mRoot = root;
    for (size_t i = 0; i < keys.size(); ++i) {
        GUI::CButton* button = root->CreateButton("mc-" + std::to_string(i), true, KEY_LAYER);
        button->SetText(keys[i]);
        button->SetPadding(KEY_PADDING_LEFT, 0.f, 0.f, 0.f, GUI::UNIT_PERCENT);
        mButtons.push_back(button);
    }
    mRadius = radius;
}

void CMouseCaster::SetKeyImage(const std::string& normal, const std::string& hover)
{
    ForgetButtonsOfAGoneRoot();
    for (GUI::CButton* button : mButtons)
        button->SetImage(normal, hover, "");
}

void CMouseCaster::SetKeyFont(const std::string& font, float size, GUI::guiUnit unit)
{
    ForgetButtonsOfAGoneRoot();
    for (GUI::CButton* button : mButtons)
        button->SetFont(font, size, unit);
}

void CMouseCaster::SetKeyColor(sf::Color color)
{
    ForgetButtonsOfAGoneRoot();
    for (GUI::CButton* button : mButtons)
        button->SetColor(color);
}

void CMouseCaster::SetKeySize(const sf::Vector2f& size, GUI::guiUnit unit)
{
    // The two units are kept side by side, percent in slot 0 and pixels in slot 1. UpdatePosition
    // reads them, so a new size takes effect at the next Cast.
    mKeySize[unit == GUI::UNIT_PERCENT ? 0 : 1] = size;
}

void CMouseCaster::Cast()
{
    // The position is saved first because UpdatePosition may move the cursor away from the
    // screen's edge. The buttons themselves appear with the next Update.
    SaveCursorPosition();
    UpdatePosition();
    mState = STATE_CASTING;
}

void CMouseCaster::Stop()
{
    // Only a running cast moves the cursor back. Update calls this in every step outside play, and
    // without the test the cursor would be pinned to the saved place.
    if (mState == STATE_CASTING)
        RestoreCursorPosition();
    mCurrentKey = mPreviousKey = -1;
    mState = STATE_IDLE;
}

// Ends the cast like Stop but keeps the hovered key, so that it can still be read; Update leaves
// both keys alone in this state.
void CMouseCaster::Focus()
{
    if (mState == STATE_CASTING)
        RestoreCursorPosition();
    mPreviousKey = mCurrentKey;
    mState = STATE_FOCUSED;
}

void CMouseCaster::Update()
{
    if (!gPlayState.Get().IsPlaying())
        Stop();
    ForgetButtonsOfAGoneRoot();
    for (GUI::CButton* button : mButtons)
        button->SetVisible(mState == STATE_CASTING, true);
    if (mState != STATE_CASTING)
        return;
    mPreviousKey = mCurrentKey;
    mCurrentKey = -1;
    const GUI::CGUIObject* focused = GUI::CRoot::GetSingleton()->GetFocusedObject();
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i] == focused)
            mCurrentKey = static_cast<int>(i);
}

sf::Vector2i CMouseCaster::GetCursor() const
{
    if (sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow())
        return sf::Mouse::getPosition(*window);
    return mSavedCursor;
}

void CMouseCaster::MoveCursor(const sf::Vector2i& position)
{
    if (sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow())
        sf::Mouse::setPosition(position, *window);
}

void CMouseCaster::SaveCursorPosition()
{
    mSavedCursor = GetCursor();
}

void CMouseCaster::RestoreCursorPosition()
{
    MoveCursor(mSavedCursor);
}

void CMouseCaster::UpdatePosition()
{
    ForgetButtonsOfAGoneRoot();
    float mx = 0.f, my = 0.f;
    if (!mButtons.empty()) {
        const Vector2<float> half =
            mButtons[0]->ConvertToGlobalPosition({0.5f, 0.5f}) - mButtons[0]->ConvertToGlobalPosition({0.f, 0.f});
        mx = mRadius + half.x;
        my = mRadius + half.y;
    }
    const IEngineSettings* options = &IEngineSettings::Get();
    const float width = static_cast<float>(options->GetScreenWidth());
    const float height = static_cast<float>(options->GetScreenHeight());
    const sf::Vector2i cursor = GetCursor();
    const float cx = static_cast<float>(cursor.x);
    const float cy = static_cast<float>(cursor.y);
    // Keeps the whole ring on the screen by moving its centre inwards. With a width of 800 and a
    // margin mx of 150, a cursor at 780 goes to 650 and one at 40 to 150. If the screen is too
    // narrow for both margins, the left one wins.
    const float x = mx > cx ? mx : (width - mx < cx ? width - mx : cx);
    const float y = my > cy ? my : (height - my < cy ? height - my : cy);
    MoveCursor(sf::Vector2i(static_cast<int>(static_cast<unsigned>(std::max(x, 0.f))),
                            static_cast<int>(static_cast<unsigned>(std::max(y, 0.f)))));

    const float n = static_cast<float>(mButtons.size());
    const sf::Vector2f& percent = mKeySize[0];
    const sf::Vector2f& pixels = mKeySize[1];
    for (size_t i = 0; i < mButtons.size(); ++i) {
        const float fi = static_cast<float>(i);
        // The angle is a full turn times i / n, measured clockwise from the top: of four buttons,
        // the first stands above the cursor and the second, at a quarter turn, to its right. An
        // empty ring never gets here, so n is not zero.
        const float a = (fi / n + fi / n) * RING_PI;
        mButtons[i]->SetPosition(-percent.x / 2.f, -percent.y / 2.f, percent.x, percent.y, GUI::UNIT_PERCENT, false);
        mButtons[i]->SetPosition(x + mRadius * std::sin(a) - pixels.x / 2.f, y - mRadius * std::cos(a) - pixels.y / 2.f,
                                 pixels.x, pixels.y, GUI::UNIT_PIXEL, false);
    }
}
