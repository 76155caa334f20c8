#include "GUI/CAbiSlotsBar.h"

#include "GUI/CAbilitySlot.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/IGameScreenWorld.h"
#include "Input/CBindManager.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/Color.hpp>

namespace GUI {

namespace {

constexpr float KEY_FONT_PIXELS = 13.f;
// The key name's label stands inside the bronze frame of the slot's picture (4 of its 64 pixels a side) with a
// pixel or two to spare, in letters two pixels smaller than the dialog font's usual 15, so that the keypad's "Num1"
// of the second player fits there whole; a longer name is drawn smaller still rather than run over the frame.
constexpr float KEY_LEFT = 7.f;
constexpr float KEY_TOP = 60.f;
constexpr float KEY_WIDTH = 86.f;
constexpr float KEY_HEIGHT = 30.f;
const sf::Color KEY_COLOUR(255, 255, 255, 150);

} // namespace

void CAbiSlotsBar::Init(unsigned player)
{
    mPlayer = player;
    mWindow = CRoot::GetSingleton()->CreateWindow("pl" + std::to_string(player) + "-abi-bar", true, BAR_LAYER);
    mWindow->SetBackgroundImage(BAR_BACKGROUND);
    UpdatePosition();
    for (unsigned i = 0; i < SLOTS; ++i) {
        CWindow* background = mWindow->CreateWindow("slot-bg-" + std::to_string(i));
        background->SetPosition(30.f * static_cast<float>(i) + 6.f, 10.f, 28.f, 80.f, UNIT_PERCENT);
        background->SetBackgroundImage(SLOT_BACKGROUND);
        mSlotBackgrounds[i] = background;

        CTextArea* key = background->CreateTextArea("key");
        key->SetPosition(KEY_LEFT, KEY_TOP, KEY_WIDTH, KEY_HEIGHT, UNIT_PERCENT);
        key->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_DIALOG), KEY_FONT_PIXELS, UNIT_PIXEL);
        // Centred: from the label's left edge a key name stands on the slot picture's bronze frame.
        key->SetCenter(true);
        key->SetColor(KEY_COLOUR);
        mKeys[i] = key;

        CAbilitySlot* slot = background->CreateAbilitySlot("slot", true, SLOT_LAYER);
        slot->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
        mSlots[i] = slot;
    }
    UpdateKeyStrings();
    mWindow->SetVisible(false, true);
}

void CAbiSlotsBar::Show()
{
    if (!mWindow)
        return;
    UpdatePosition();
    UpdateKeyStrings();
    mWindow->SetVisible(true, true);
}

void CAbiSlotsBar::Hide()
{
    if (mWindow)
        mWindow->SetVisible(false, true);
}

void CAbiSlotsBar::UpdatePosition()
{
    if (!mWindow)
        return;
    const Vector2<float> screen = CRoot::GetConfiguredResolution();
    const float left = mPlayer == 0 ? BAR_WIDTH : screen.x - 2.f * BAR_WIDTH;
    mWindow->SetPosition(left, screen.y - BAR_HEIGHT, BAR_WIDTH, BAR_HEIGHT, UNIT_PIXEL);
}

void CAbiSlotsBar::UpdateKeyStrings()
{
    const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(mPlayer);
    if (!keys)
        return;
    for (unsigned i = 0; i < SLOTS; ++i) {
        // The slot's ability key names it; a key map that binds none there names the slot's own quick key, so
        // that the label still tells a key that casts it. An unbound action leaves the label as it was.
        std::string key = keys->BoundKeyName("Abi-" + std::to_string(i));
        if (key.empty())
            key = keys->BoundKeyName("Slot-" + std::to_string(i));
        if (!key.empty() && mKeys[i])
            mKeys[i]->SetText(StringUtils::WidenBytes(key));
    }
}

CAbility* CAbiSlotsBar::GetSelectedAbility(unsigned index) const
{
    return index < SLOTS && mSlots[index] ? mSlots[index]->GetSelectedAbility() : nullptr;
}

void CAbiSlotsBar::SetSlotAbility(unsigned index, CAbility* ability)
{
    if (index < SLOTS && mSlots[index])
        mSlots[index]->SetSelectedAbility(ability);
    UpdatePlayerData();
}

void CAbiSlotsBar::SetSlotBackground(const std::string& path)
{
    for (CWindow* background : mSlotBackgrounds)
        if (background)
            background->SetBackgroundImage(path);
}

void CAbiSlotsBar::SetBarBackground(const std::string& path)
{
    if (mWindow)
        mWindow->SetBackgroundImage(path);
}

void CAbiSlotsBar::UpdatePlayerData()
{
    std::array<CAbility*, SLOTS> slots{};
    for (unsigned i = 0; i < SLOTS; ++i)
        slots[i] = GetSelectedAbility(i);
    IGameScreenWorld::Get().SetSlotAbilities(mPlayer, slots);
}

} // namespace GUI
