// The control-help sheets and the game-over window of the in-game screen set (the other screens are in
// CGameScreens.cpp). A sheet explains the keys of the player's key map and lists the abilities on the player's
// slots and those typed as key sequences, each with its keys level beside it; it is refilled on every opening.

#include "GUI/CAbiSlotsBar.h"
#include "GUI/CButton.h"
#include "GUI/CGameScreens.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/IGameScreenWorld.h"
#include "Input/CBindManager.h"
#include "Utils/DataFiles.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/Color.hpp>

namespace GUI {

namespace {

using System::Input::CBindManager;

constexpr const char* PAPER = "data/GUI/paper-bkg.jpg";
constexpr const char* CLOSE_UP = DataFiles::BIG_BUTTON_UP;
constexpr const char* CLOSE_HOVER = DataFiles::BIG_BUTTON_HOVER;
constexpr const char* CLOSE_DOWN = DataFiles::BIG_BUTTON_DOWN;
constexpr const char* SCROLLBAR_VERTICAL = DataFiles::SCROLLBAR_VERTICAL;
constexpr const char* SCROLLBAR_HANDLE = DataFiles::SCROLLBAR_HANDLE;
constexpr const char* BLANK_BUTTON = "data/GUI/btn-blank.png";
constexpr const char* BLANK_BUTTON_HOVER = "data/GUI/btn-blankd.png";
constexpr const char* PORTRAITS[CGameScreens::PLAYERS] = {DataFiles::PORTRAITS[0], DataFiles::PORTRAITS[1]};
constexpr float HELP_TEXT = 20.f;
constexpr float ABILITY_TEXT = 24.f;
constexpr float PORTRAIT = 120.f;
constexpr int CLOSE_LAYER = 14;
constexpr float CLOSE_SIZE = 5.f;
// Shown for an action no key is bound to.
constexpr const wchar_t* NO_KEY = L"-";

// The name of the key bound to the action, or empty when the map binds none (or there is no map).
std::wstring KeyName(const CBindManager* keys, const std::string& action)
{
    return keys ? StringUtils::WidenBytes(keys->BoundKeyName(action)) : std::wstring();
}

// The key of the first of the actions that has one; empty when none has.
std::wstring FirstKeyName(const CBindManager* keys, const std::string& action, const std::string& fallback)
{
    const std::wstring key = KeyName(keys, action);
    return key.empty() ? KeyName(keys, fallback) : key;
}

CTextArea* MakeSheetText(CGUIObject* parent, const std::string& name, float x, float y, float w, float size)
{
    CTextArea* text = parent->CreateTextArea(name);
    text->SetPosition(x, y, w, 0.f, UNIT_PERCENT);
    text->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_MESSAGE), size, UNIT_PIXEL);
    text->SetColor(sf::Color::Black);
    text->SetAutoHeight(true);
    return text;
}

CTextArea* SheetText(CGUIObject* window, const std::string& name)
{
    return window ? dynamic_cast<CTextArea*>(window->FindObject(name)) : nullptr;
}

CButton* MakeBlankButton(CGUIObject* parent, const std::string& name, const char* textKey, float x)
{
    CButton* button = parent->CreateButton(name);
    button->SetPosition(x, 90.f, 20.f, 6.f, UNIT_PERCENT);
    button->SetImage(BLANK_BUTTON, BLANK_BUTTON_HOVER, "");
    button->SetText(CLocalizator::GetSingleton()->GetText(textKey));
    button->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_MENU), 50.f, UNIT_PERCENT);
    button->SetCenter(true);
    return button;
}

} // namespace

std::wstring CGameScreens::HelpText()
{
    const CBindManager* keys[PLAYERS] = {CBindManager::GetActualBindManager(0), CBindManager::GetActualBindManager(1)};
    auto key = [&](unsigned player, const char* action) {
        const std::wstring name = KeyName(keys[player], action);
        return name.empty() ? std::wstring(NO_KEY) : name;
    };
    return CLocalizator::GetSingleton()->GetTextf("HELP_SCREENS_CONTROLS", key(0, "Help"), key(1, "Help"),
                                                  key(0, "Abilities"), key(1, "Abilities"), key(0, "Notes"),
                                                  key(1, "Notes"));
}

void CGameScreens::ListAbilityKeys(const SHelpAbilities& abilities, const CBindManager* keys, std::wstring& left,
                                   std::wstring& right)
{
    left.clear();
    right.clear();
    for (unsigned slot = 0; slot < SHelpAbilities::SLOTS; ++slot) {
        if (abilities.mSlots[slot].empty())
            continue;
        left += abilities.mSlots[slot] + L"\n";
        if (!keys)
            continue;
        const std::string n = std::to_string(slot);
        const std::wstring key = FirstKeyName(keys, "Abi-" + n, "Slot-" + n);
        if (!key.empty())
            right += key + L"\n";
    }
    left += L"\n";
    right += L"\n";
    // The keys that type the letters a to d of a sequence.
    std::wstring letterKeys[4];
    for (unsigned k = 0; k < 4; ++k)
        letterKeys[k] = FirstKeyName(keys, "Abi-" + std::to_string(k), "AbiX-" + std::to_string(k));
    for (const SHelpAbility& ability : abilities.mOwned) {
        if (ability.mPassive || ability.mTrigger.size() < 2)
            continue;
        std::wstring sequence;
        for (size_t i = 0; i < ability.mTrigger.size(); ++i) {
            if (i)
                sequence += L", ";
            const char letter = ability.mTrigger[i];
            sequence += letterKeys[letter >= 'a' && letter <= 'c' ? letter - 'a' : 3];
        }
        left += ability.mName + L"\n";
        right += sequence + L"\n";
    }
}

void CGameScreens::InitControlListing(unsigned player)
{
    if (player >= PLAYERS || mControls[player])
        return;
    CWindow* window = CRoot::GetSingleton()->CreateWindow("controls", true, OVERLAY_LAYER);
    window->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    window->SetBackgroundImage(PAPER);
    mControls[player] = window;

    // Square: 5 % of the width across, as many pixels down.
    const Vector2<float> screen = CRoot::GetConfiguredResolution();
    const float aspect = screen.y > 0.f ? screen.x / screen.y : 1.f;
    CButton* close = window->CreateButton("close-button", true, CLOSE_LAYER);
    close->SetPosition(91.5f, 2.5f, CLOSE_SIZE, CLOSE_SIZE * aspect, UNIT_PERCENT);
    close->SetImage(CLOSE_UP, CLOSE_HOVER, CLOSE_DOWN);
    close->SetText(L"X");
    close->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_DIALOG), 14.f, UNIT_PIXEL);
    close->SetCenter(true);
    close->mClickCallback = MakeDelegate(this, &CGameScreens::ReturnToGame);

    CScrollBar* bar = window->CreateScrollBar("sy");
    bar->SetPosition(82.f, 12.f, 2.5f, 75.f, UNIT_PERCENT);
    bar->SetBackgroundImage(SCROLLBAR_VERTICAL);
    bar->SetHandleImage(SCROLLBAR_HANDLE);
    bar->mOrientation = 1;
    bar->mHandleRatio = 0.04f;

    CScrollPanel* panel = window->CreateScrollPanel("controls-scroll");
    panel->SetPosition(14.f, 12.f, 68.f, 75.f, UNIT_PERCENT);
    panel->SetChildsClipping(true);
    panel->mVerticalBar = bar;

    // The portrait in the panel's top right corner: the right edge less its own width.
    CImageBox* avatar = panel->CreateImageBox("avatar");
    avatar->SetPosition(100.f, 0.f, 0.f, 0.f, UNIT_PERCENT);
    avatar->SetPosition(-PORTRAIT, 0.f, PORTRAIT, PORTRAIT, UNIT_PIXEL);
    avatar->AddImageToSequence(PORTRAITS[player]);
    avatar->mZoom = 0.5f;
    avatar->mPan = {0.5f, 0.5f};

    // Each text starts right under the one it belongs to, so the sheet reads top to bottom.
    // The help text keeps clear of the portrait.
    CTextArea* help = MakeSheetText(panel, "help", 0.f, 0.f, 80.f, HELP_TEXT);
    help->SetText(HelpText());
    CTextArea* controls = MakeSheetText(help, "controls-txt", 0.f, 100.f, 100.f, HELP_TEXT);
    MakeSheetText(controls, "abilities-txt-left", 0.f, 100.f, 40.f, ABILITY_TEXT);
    MakeSheetText(controls, "abilities-txt-right", 40.f, 100.f, 60.f, ABILITY_TEXT);
}

void CGameScreens::UpdateControlListing(unsigned player)
{
    SHelpAbilities abilities;
    if (player >= PLAYERS || !IGameScreenWorld::Get().ReadAbilities(player, abilities))
        return;
    // The slots as the player's ability bar holds them.
    for (unsigned slot = 0; slot < SHelpAbilities::SLOTS; ++slot) {
        SAbilityView view;
        CAbility* ability = mAbiBar[player] ? mAbiBar[player]->GetSelectedAbility(slot) : nullptr;
        abilities.mSlots[slot] = ability && IGameScreenWorld::Get().ReadAbility(ability, view) ? view.mName : L"";
    }
    CGUIObject* window = mControls[player];
    CBindManager* keys = CBindManager::GetActualBindManager(player);
    if (CTextArea* help = SheetText(window, "help"))
        help->SetText(HelpText());
    if (CTextArea* controls = SheetText(window, "controls-txt"))
        controls->SetText(keys ? keys->GetControlsDescription() : std::wstring());
    std::wstring left, right;
    ListAbilityKeys(abilities, keys, left, right);
    if (CTextArea* text = SheetText(window, "abilities-txt-left"))
        text->SetText(left);
    if (CTextArea* text = SheetText(window, "abilities-txt-right"))
        text->SetText(right);
}

CGUIObject* CGameScreens::InitGameOver()
{
    if (mGameOver)
        return mGameOver;
    CLocalizator* locale = CLocalizator::GetSingleton();
    CWindow* window = CRoot::GetSingleton()->CreateWindow("game-over", true, OVERLAY_LAYER);
    window->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    // The picture is the locale's choice.
    std::string picture;
    for (wchar_t c : locale->GetText("GUI_POSTMORTEM_BG"))
        picture += static_cast<char>(c & 0xFF);
    window->SetBackgroundImage(picture);
    mGameOver = window;

    CButton* load = MakeBlankButton(window, "load-game-button", "MENU_LOAD_GAME", 20.f);
    load->mClickCallback = MakeDelegate(this, &CGameScreens::ShowLoadGame);
    CButton* exit = MakeBlankButton(window, "exit-button", "MENU_EXIT", 60.f);
    exit->mClickCallback = MakeDelegate(this, &CGameScreens::CheckRestart);
    return window;
}

} // namespace GUI
