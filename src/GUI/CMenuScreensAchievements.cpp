// The achievements screen of the menu screen set: a picture for every achievement, the locked ones alike, with its
// name and, once earned, its description in a tooltip.

#include "GUI/CImageBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/MenuScreenParts.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"

namespace GUI {

namespace {

using namespace MenuParts;

constexpr const char* LOCKED_ACHIEVEMENT = "data/GUI/achievements/default.png";

// The pictures are 128 pixels wide and high, so this pitch leaves a gap of 10 pixels between
// neighbours.
constexpr float ACHIEVEMENT_PITCH = 138.f;

} // namespace

void CMenuScreens::InitAchievementsScreen()
{
    // The window is built once and kept, so UpdateAchievementsScreen can call this every time it
    // runs.
    if (mAchievements)
        return;
    mAchievements = MakeScreen("achievements-screen", OPTIONS_BACKGROUND);
    MakeListFrame(*this, mAchievements, "achievements");
}

// Throws the old cells away and builds the grid anew from the service's list, so achievements
// earned since the last call show up. An unset service gives an empty grid.
void CMenuScreens::UpdateAchievementsScreen()
{
    InitAchievementsScreen();
    auto* panel = Find<CScrollPanel>(mAchievements, "achievements-panel");
    if (!panel)
        return;
    // Cells are numbered from 0 without gaps, so the first name not found ends the sweep. The
    // names made in the loop below must keep to this, or old cells would stay behind.
    for (unsigned n = 0;; ++n) {
        CGUIObject* cell = panel->FindObject("achievement-" + std::to_string(n));
        if (!cell)
            break;
        // The tooltip goes first because it is reached through its cell.
        if (CGUIObject* tooltip = cell->GetTooltip())
            tooltip->Remove();
        cell->Remove();
    }
    const unsigned columns = GridColumns(PANEL_SHARE, CRoot::GetConfiguredResolution().x, ACHIEVEMENT_PITCH);
    const std::vector<SAchievementEntry> list =
        mServices.mGetAchievements ? mServices.mGetAchievements() : std::vector<SAchievementEntry>();
    CLocalizator* locale = CLocalizator::GetSingleton();
    for (size_t i = 0; i < list.size(); ++i) {
        const SAchievementEntry& a = list[i];
        const std::string name = "achievement-" + std::to_string(i);
        CImageBox* cell = panel->CreateImageBox(name);
        // With 5 columns, cell 7 stands in column 2 of row 1, at 276 and 138 pixels.
        cell->SetPosition(static_cast<float>(i % columns) * ACHIEVEMENT_PITCH,
                          static_cast<float>(i / columns) * ACHIEVEMENT_PITCH, 128.f, 128.f, UNIT_PIXEL);
        cell->AddImageToSequence(a.completed ? a.image : LOCKED_ACHIEVEMENT);
        cell->SetSequenceState(0);
        std::wstring text = locale->Localize(a.name);
        if (a.completed)
            text += L"\n\n" + locale->Localize(a.description);
        MakeTooltip(cell, name + "_tooltip", text, 128.f, TOOLTIP_MARGIN);
    }
}

} // namespace GUI
