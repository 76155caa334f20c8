#pragma once
// A player's bar of ability slots on the HUD, owned by the in-game screens. Here only the slots' background,
// which the root highlights while an ability is dragged; the slots themselves come with the in-game screens.

#include <string>

namespace GUI {

class CAbiSlotsBar
{
public:
    void SetSlotBackground(const std::string& path) { mSlotBackground = path; }
    const std::string& GetSlotBackground() const { return mSlotBackground; }

private:
    std::string mSlotBackground;
};

} // namespace GUI
