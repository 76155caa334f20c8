#pragma once
// The data paths that more than one part of the game names: the shared widget art and fonts, and the folders and
// files that several subsystems read. Each is spelled here once; a path that only one class uses stays a constant of
// that class. Plain names, relative to the data root (DataPaths resolves them); the base reads none of them itself.

namespace DataFiles {

// --- Folders and files ---
// The file whose presence marks the data root; the options read it too.
inline constexpr const char* CONFIG = "data/config.xml";
inline constexpr const char* LOCALE_FOLDER = "data/locale/";
inline constexpr const char* MAPS_FOLDER = "data/maps/";
inline constexpr const char* PHYSICALS_FOLDER = "data/physicals";
inline constexpr const char* INVISIBLE_WALL_IMAGE = "data/physicals/walls/invisible-wall.png";

// --- Fonts ---
inline constexpr const char* MENU_FONT = "data/GUI/font-menu.ttf";
inline constexpr const char* DIALOG_FONT = "data/GUI/font-dialog.ttf";

// --- Widget art ---
inline constexpr const char* BUTTON_UP = "data/GUI/btn-up.png";
inline constexpr const char* BUTTON_HOVER = "data/GUI/btn-hover.png";
inline constexpr const char* BUTTON_DOWN = "data/GUI/btn-down.png";
// The big buttons of the in-game windows and the editor.
inline constexpr const char* BIG_BUTTON_UP = "data/GUI/bbtn-up.png";
inline constexpr const char* BIG_BUTTON_HOVER = "data/GUI/bbtn-hover.png";
inline constexpr const char* BIG_BUTTON_DOWN = "data/GUI/bbtn-down.png";
inline constexpr const char* SCROLLBAR = "data/GUI/scrollbar.png";
inline constexpr const char* SCROLLBAR_VERTICAL = "data/GUI/scrollbar-v.png";
inline constexpr const char* SCROLLBAR_HANDLE = "data/GUI/scrollbar-handle.png";
inline constexpr const char* DROPLIST = "data/GUI/droplist.png";
inline constexpr const char* DROPLIST_HOVER = "data/GUI/droplistd.png";
inline constexpr const char* DROPLIST_OPTION = "data/GUI/droplist-option.png";
inline constexpr const char* DROPLIST_OPTION_HOVER = "data/GUI/droplist-optiond.png";
// The half-transparent ground of tooltips.
inline constexpr const char* TRANSPARENT_BLACK = "data/GUI/transparent-black.png";
// Opaque: tooltips stand out from whatever lies under them.
inline constexpr const char* TOOLTIP_BACKGROUND = "data/GUI/tooltip-bg.png";

// --- Screens and bars ---
inline constexpr const char* OPTIONS_BACKGROUND = "data/GUI/bg-options.jpg";
inline constexpr const char* LOADING_BACKGROUND = "data/GUI/loading-screen.jpg";
// The boss's bar, which the loading screen's bar wears too.
inline constexpr const char* BOSS_BAR_FRAME = "data/GUI/boss-hud/bg.png";
inline constexpr const char* BOSS_BAR_FILL = "data/GUI/boss-hud/bar.png";
inline constexpr const char* ABILITIES_HOLDER = "data/GUI/abilities-holder.png";
inline constexpr const char* ABILITY_SLOT = "data/GUI/abi-bar/abi-bar-scroll.png";
// The players' portraits, player 0 then player 1.
inline constexpr const char* PORTRAITS[] = {"data/GUI/mag0.png", "data/GUI/mag20.png"};
// The box of a cutscene's and a dialog's text.
inline constexpr const char* TALK_BACKGROUND = "data/cutscene/bg.png";

} // namespace DataFiles
