#pragma once
// The save and load screen: the window "save-screen" with five slots, each a thumbnail and a button that names a
// saved game by its time. In save mode it offers the four numbered saves ("game0.save" to "game3.save" in the
// user directory, empty ones as such) and a click saves into one; in load mode it lists the automatic save
// "game.save" and the numbered saves that can be loaded, a press selects one (its difficulty shows on the bar)
// and a double click or the load button loads it, at the difficulty the bar then shows.
//
// The menu screen set builds one, the game screen set another; each owner shows it with SetVisible after
// UpdateSlots, and the exit button goes back to the owner's previous screen. The saves themselves are written and
// run by the game flow, which the screen reaches through the menu services. The difficulty bar sets the game's
// difficulty the moment it moves (and selecting a save moves it to that save's level), whether or not the player
// then loads; a save that loads gets the game's current factor on its difficulty line first. The widgets belong to the
// widget tree; the object keeps plain pointers to them.

#include <cstdint>
#include <string>
#include <vector>

namespace GUI {

class CScreens;
class CWindow;
class CTextArea;
class CScrollBar;
class CButton;
struct SMenuServices;

class CSaveScreen
{
public:
    static constexpr unsigned SLOTS = 5;
    static constexpr unsigned NUMBERED_SAVES = 4;
    static constexpr unsigned DIFFICULTY_LEVELS = 5;
    static constexpr const char* DIFFICULTY_LINE = "set-difficulty-factor ";
    // The largest save file the game reads; a larger one is refused before it is read. A save is a few hundred
    // bytes of fixed lines and one line per saved object, which with the game's data paths stays under 128
    // bytes: 64 MiB holds over half a million objects, more than the largest map can carry (a generated map
    // places at most 65,535 each of monsters, lairs and items, and lairs keep at most 99,999 monsters alive).
    static constexpr std::uintmax_t MAX_SAVE_BYTES = std::uintmax_t{64} << 20;
    // How much of a save's head a selected slot reads for its difficulty line, which follows the players' few
    // lines; the whole file is read only by the load.
    static constexpr std::int64_t DIFFICULTY_SEARCH_BYTES = std::int64_t{1} << 20;
    static constexpr const char* EMPTY_SLOT_IMAGE = "data/GUI/empty-save-slot.png";
    static constexpr const char* SELECTED_BUTTON = "data/GUI/alt/btn-up.png";
    // The caption colour of the selected slot; the others keep the menus' white.
    static constexpr unsigned SELECTED_TEXT_RGB = 0xFFC83Cu;

    // Builds the window under the root, hidden. The services (may be null: nothing is saved or loaded) must
    // outlive the screen.
    CSaveScreen(CScreens* owner, SMenuServices* services);
    CSaveScreen(const CSaveScreen&) = delete;
    CSaveScreen& operator=(const CSaveScreen&) = delete;

    void SetVisible(bool visible);
    // Sets the mode and lists the saves of the user directory; clears the selection.
    void UpdateSlots(bool save);
    void UpdateSlot(int index, const std::wstring& text, const std::string& savePath, const std::string& imagePath);
    // A left press on a slot in load mode; the slot number as a pointer-sized value.
    void SelectSlot(void* slot);
    // Puts the bar at the difficulty of the selected slot's save.
    void UpdateDifficultyBar(void* slot);
    // Saves into or loads from the file. The load button with no slot selected loads nothing and says so; a
    // save that fails says so on the screen, which stays.
    void SlotPressed(const std::wstring& savePath);
    // The bar's step callback: shows the level and makes it the game's difficulty.
    void DifficultyChanged(void* text, unsigned step);

    bool IsSaveMode() const { return mSaveMode; }
    // The save path bound to each shown slot, in slot order.
    const std::vector<std::string>& GetSlotPaths() const { return mSlotPaths; }
    unsigned GetDifficultyLevel() const { return mLevel; }
    CWindow* GetWindow() const { return mWindow; }
    // The slot selected in load mode; -1 when none is.
    int GetSelectedSlot() const { return mSelected; }
    // The line under the slots that tells the player what went wrong (empty when nothing did).
    CTextArea* GetStatus() const { return mStatus; }

    // --- The difficulty line of a save, as bytes (a save may hold anything, zero bytes too) ---
    // The factor on the first difficulty line; 1 when there is none or it holds no number.
    static float ReadDifficultyFactor(const std::string& bytes);
    // Whether the first difficulty line's number must be replaced by the current factor before the save loads: it
    // holds another factor, or no number; false without a difficulty line.
    static bool NeedsDifficultyRewrite(const std::string& bytes, float current);
    // The level of a factor (exact match of the level table); any other factor is the hardest level.
    static unsigned LevelOfFactor(float factor);
    static float FactorOfLevel(unsigned level);
    // The factor as the line writes it: at most six significant digits, no trailing zeros ("1", "1.2", "3").
    static std::string FormatFactor(float factor);
    // The bytes with only the number of the first difficulty line replaced (unchanged when there is no line).
    static std::string ReplaceDifficulty(const std::string& bytes, float factor);

private:
    std::string UserDir() const;
    void ShowDifficulty(unsigned level);
    void ShowStatus(const char* key);

    CScreens* mOwner = nullptr;
    SMenuServices* mServices = nullptr;
    CWindow* mWindow = nullptr;
    std::vector<CWindow*> mSlots;
    std::vector<std::string> mSlotPaths;
    CTextArea* mDifficultyText = nullptr;
    CScrollBar* mDifficultyBar = nullptr;
    CButton* mLoadButton = nullptr;
    CTextArea* mStatus = nullptr;
    int mSelected = -1;
    bool mSaveMode = false;
    // The level the bar shows, and the level of the selected save as read from it.
    unsigned mLevel = 0;
    unsigned mSavedLevel = 0;
};

} // namespace GUI
