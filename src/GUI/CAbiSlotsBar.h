#pragma once
// A player's bar of three ability slots, shown at the bottom of the screen while that player's abilities window
// is open. It builds the bar's widgets (a window, a background window per slot with the slot and the label of the
// slot's key), places them, relabels the keys from the player's key map and hands the slot assignment to the
// player's controller through the screens' view of the world (IGameScreenWorld). Owned by the in-game screen set
// (CGameScreens), which builds one bar per player; its widgets belong to the widget tree. The root lights the slot
// backgrounds while a drag lasts (SetSlotBackground).

#include "Utils/DataFiles.h"

#include <array>
#include <string>

class CAbility;

namespace GUI {

class CAbilitySlot;
class CTextArea;
class CWindow;

class CAbiSlotsBar
{
public:
    static constexpr unsigned SLOTS = 3;
    static constexpr int BAR_LAYER = 22;
    static constexpr int SLOT_LAYER = 21;
    static constexpr float BAR_WIDTH = 180.f;
    static constexpr float BAR_HEIGHT = 60.f;
    static constexpr const char* BAR_BACKGROUND = DataFiles::ABILITIES_HOLDER;
    static constexpr const char* SLOT_BACKGROUND = DataFiles::ABILITY_SLOT;

    CAbiSlotsBar() = default;

    // Builds the widgets, hidden.
    void Init(unsigned player);
    void Show();
    void Hide();
    void UpdatePosition();
    // Labels each slot with the key bound to "Abi-" + slot; an unbound action keeps its label.
    void UpdateKeyStrings();
    // Null for an index of 3 or more, a bar not built yet and an empty slot.
    CAbility* GetSelectedAbility(unsigned index) const;
    // Puts the ability into the slot (null empties it) and hands the bar to the controller.
    void SetSlotAbility(unsigned index, CAbility* ability);
    void SetSlotBackground(const std::string& path);
    // The bar window's own background; nothing before Init has built the window.
    void SetBarBackground(const std::string& path);
    // Writes the slots into the player's controller (nothing without the player).
    void UpdatePlayerData();

    CWindow* GetWindow() const { return mWindow; }
    CAbilitySlot* GetSlot(unsigned index) const { return index < SLOTS ? mSlots[index] : nullptr; }
    CTextArea* GetKeyLabel(unsigned index) const { return index < SLOTS ? mKeys[index] : nullptr; }
    CWindow* GetSlotBackground(unsigned index) const { return index < SLOTS ? mSlotBackgrounds[index] : nullptr; }

private:
    unsigned mPlayer = 0;
    CWindow* mWindow = nullptr;
    std::array<CWindow*, SLOTS> mSlotBackgrounds = {};
    std::array<CTextArea*, SLOTS> mKeys = {};
    std::array<CAbilitySlot*, SLOTS> mSlots = {};
};

} // namespace GUI
