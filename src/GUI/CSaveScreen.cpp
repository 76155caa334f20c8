/*
 * Runs one screen in two modes, loading a game with a choice of difficulty, or saving one.
 * UpdateSlots sets the mode and fills the slots and mSlotPaths, which share their index; it has to
 * run before the screen is shown, as SetVisible hides slots without a path. When loading, a press
 * selects a slot and sets the difficulty bar from its save, and a double click or the load button
 * loads it; when saving, a click on a slot saves there at once. The game itself is reached through
 * the service delegates. The static functions at the end find, read and replace the difficulty
 * number in a save's bytes.
 */
#include "GUI/CSaveScreen.h"

#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/DataFiles.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace GUI {

namespace {

constexpr const char* BUTTON_UP = DataFiles::BUTTON_UP;
constexpr const char* BUTTON_HOVER = DataFiles::BUTTON_HOVER;
constexpr const char* BUTTON_DOWN = DataFiles::BUTTON_DOWN;
constexpr const char* BACKGROUND = DataFiles::OPTIONS_BACKGROUND;
constexpr const char* SCROLLBAR = DataFiles::SCROLLBAR;
constexpr const char* SCROLLBAR_HANDLE = DataFiles::SCROLLBAR_HANDLE;

// The slots stand in the middle of the screen's frame, as far from its right edge as from its left.
constexpr float SLOT_LEFT = 14.f;
// This gives 72, so the slots run from 14 to 86 percent.
constexpr float SLOT_WIDTH = 100.f - 2.f * SLOT_LEFT;

// The game flow's difficulty levels, easiest first.
constexpr float LEVEL_FACTORS[CSaveScreen::DIFFICULTY_LEVELS] = {1.0f, 1.2f, 1.5f, 2.0f, 3.0f};

CButton* MakeButton(CGUIObject* parent, const std::string& name, const char* textKey, float x, float y, float w,
                    float h, float fontPercent)
{
    CButton* button = parent->CreateButton(name);
    button->SetPosition(x, y, w, h, UNIT_PERCENT);
    button->SetImage(BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
    button->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_MENU), fontPercent, UNIT_PERCENT);
    // The slot buttons pass null here and get their captions later, from UpdateSlot.
    if (textKey)
        button->SetText(CLocalizator::GetSingleton()->GetText(textKey));
    button->SetCenter(true);
    return button;
}

// Where the number of the first difficulty line runs: [begin, end); npos when there is no such line.
std::pair<size_t, size_t> DifficultyNumber(const std::string& bytes)
{
    const std::string line = CSaveScreen::DIFFICULTY_LINE;
    const size_t at = bytes.find(line);
    if (at == std::string::npos)
        return {std::string::npos, std::string::npos};
    const size_t begin = at + line.size();
    // When the last line has no line break the search gives npos, which the minimum turns into the
    // end of the bytes. The range may still hold a carriage return at its end.
    const size_t end = std::min(bytes.find('\n', begin), bytes.size());
    return {begin, end};
}

} // namespace

CSaveScreen::CSaveScreen(CScreens* owner, SMenuServices* services) : mOwner(owner), mServices(services)
{
    CLocalizator* locale = CLocalizator::GetSingleton();
    mWindow = CRoot::GetSingleton()->CreateWindow("save-screen");
    mWindow->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    mWindow->SetBackgroundImage(BACKGROUND);

    mDifficultyText = mWindow->CreateTextArea("difficulty-string");
    mDifficultyText->SetPosition(15.f, 73.f, 30.f, 4.f, UNIT_PERCENT);
    mDifficultyText->SetFont(locale->GetFont(FONT_DIALOG), 14.f, UNIT_PIXEL);
    mDifficultyText->SetText(locale->GetText("DIFFICULTY") + locale->GetText("DIFFICULTY_1"));

    mDifficultyBar = mWindow->CreateScrollBar("difficulty-bar");
    mDifficultyBar->SetPosition(45.f, 72.f, 20.f, 4.f, UNIT_PERCENT);
    mDifficultyBar->mSteps = DIFFICULTY_LEVELS;
    mDifficultyBar->mHandleRatio = 0.16f;
    mDifficultyBar->SetHandleImage(SCROLLBAR_HANDLE);
    mDifficultyBar->SetBackgroundImage(SCROLLBAR);
    mDifficultyBar->mOrientation = 0;
    mDifficultyBar->mValue = 0.f;
    // Called with the step whenever the bar moves to another one; UpdateDifficultyBar calls it
    // too, after setting the bar from a save.
    mDifficultyBar->mStepCallback = MakeDelegate(this, &CSaveScreen::DifficultyChanged);
    mDifficultyBar->mStepArgument = mDifficultyText;

    mLoadButton = MakeButton(mWindow, "load-button", "MENU_LOAD", 66.f, 71.f, 29.f, 6.f, 38.f);
    // Shares its handler with the slots. Its argument is the path of the selected slot and stays
    // empty until one is selected, which SlotPressed answers with a hint.
    mLoadButton->mClickCallbackArg = MakeDelegate(this, &CSaveScreen::SlotPressed);

    for (unsigned n = 0; n < SLOTS; ++n) {
        // UpdateSlot and SelectSlot find the button and the thumbnail again by these names, so a
        // change here has to be made there as well.
        const std::string name = "save-slot" + std::to_string(n);
        CWindow* slot = mWindow->CreateWindow(name);
        // Each slot starts 12 percent below the one before and is 9 high, leaving a gap of 3: slot
        // 2 runs from 34 to 43.
        slot->SetPosition(SLOT_LEFT, 10.f + 12.f * static_cast<float>(n), SLOT_WIDTH, 9.f, UNIT_PERCENT);
        CImageBox* thumb = slot->CreateImageBox(name + "-thumb");
        thumb->SetPosition(0.f, 0.f, 12.f, 100.f, UNIT_PERCENT);
        MakeButton(slot, name + "-button", nullptr, 12.f, 0.f, 88.f, 100.f, 25.f);
        slot->SetVisible(false, true);
        mSlots.push_back(slot);
    }
    // Kept at the same length as mSlots, so that one index serves both; an empty path marks an
    // unused slot.
    mSlotPaths.assign(SLOTS, std::string());

    mStatus = mWindow->CreateTextArea("save-status");
    mStatus->SetPosition(7.f, 87.f, 86.f, 5.f, UNIT_PERCENT);
    mStatus->SetFont(locale->GetFont(FONT_DIALOG), 16.f, UNIT_PIXEL);
    mStatus->SetColor(sf::Color(255, 140, 110));
    mStatus->SetCenter(true);

    CButton* exit = MakeButton(mWindow, "save-screen-exit", "OPT_CANCEL", 35.f, 80.f, 30.f, 6.f, 38.f);
    // Without an owner the button is still there but has nothing to call.
    if (owner)
        exit->mClickCallback = MakeDelegate(owner, &CScreens::ShowPrevious);
    mWindow->SetVisible(false, true);
}

void CSaveScreen::SetVisible(bool visible)
{
    mWindow->SetVisible(visible, true);
    if (visible) {
        // The mode decides which of the difficulty widgets stay.
        for (CGUIObject* widget : {static_cast<CGUIObject*>(mDifficultyText), static_cast<CGUIObject*>(mDifficultyBar),
                                   static_cast<CGUIObject*>(mLoadButton)})
            widget->SetVisible(!mSaveMode, true);
        // Showing the window has just shown everything in it, so the unused slots must be hidden
        // again.
        for (unsigned n = 0; n < SLOTS; ++n)
            mSlots[n]->SetVisible(!mSlotPaths[n].empty(), true);
    }
}

std::string CSaveScreen::UserDir() const
{
    return mServices && mServices->mGetUserDir ? mServices->mGetUserDir() : std::string();
}

void CSaveScreen::UpdateSlots(bool save)
{
    mSaveMode = save;
    // The slots are about to be filled anew, so an earlier selection no longer means the same
    // save.
    mSelected = -1;
    mStatus->SetText(L"");
    for (CGUIObject* widget : {static_cast<CGUIObject*>(mDifficultyText), static_cast<CGUIObject*>(mDifficultyBar),
                               static_cast<CGUIObject*>(mLoadButton)})
        widget->SetVisible(!save, true);
    // A path left here would let the load button load a save chosen on an earlier showing.
    mLoadButton->mClickArgument.clear();
    mSlotPaths.assign(SLOTS, std::string());

    const std::string dir = UserDir();
    CLocalizator* locale = CLocalizator::GetSingleton();
    auto canLoad = [this](const std::string& path) {
        return mServices && mServices->mCanLoadGame && mServices->mCanLoadGame(path);
    };
    int n = 0;
    // The autosave is offered for loading only, never as a place to save to.
    if (!save && canLoad(dir + "/game.save")) {
        UpdateSlot(n++, locale->GetText("MENU_AUTOSAVE"), dir + "/game.save", dir + "/game.jpg");
    }
    for (unsigned j = 0; j < NUMBERED_SAVES; ++j) {
        const std::string base = dir + "/game" + std::to_string(j);
        // When loading, numbers without a usable save are skipped and the slots close up: an
        // autosave, game0 and game2 fill slots 0, 1 and 2. When saving, each number gets its slot,
        // so game j stands in slot j; a file that cannot be loaded is shown as empty there and may
        // be saved over.
        if (canLoad(base + ".save")) {
            const std::wstring info =
                mServices->mGetGameInfo ? mServices->mGetGameInfo(base + ".save") : std::wstring();
            UpdateSlot(n++, info, base + ".save", base + ".jpg");
        } else if (save) {
            UpdateSlot(n++, locale->GetText("MENU_EMPTY_SAVE_SLOT"), base + ".save", EMPTY_SLOT_IMAGE);
        }
    }
    // The paths of these slots were emptied above, so SetVisible will keep them hidden too.
    for (unsigned k = static_cast<unsigned>(n); k < SLOTS; ++k)
        mSlots[k]->SetVisible(false, true);
}

void CSaveScreen::UpdateSlot(int index, const std::wstring& text, const std::string& savePath,
                             const std::string& imagePath)
{
    // Saves beyond the last slot are left out.
    if (index < 0 || static_cast<unsigned>(index) >= SLOTS)
        return;
    CWindow* slot = mSlots[static_cast<unsigned>(index)];
    const std::string name = "save-slot" + std::to_string(index);
    auto* button = dynamic_cast<CButton*>(slot->FindObject(name + "-button"));
    auto* thumb = dynamic_cast<CImageBox*>(slot->FindObject(name + "-thumb"));
    if (!button || !thumb)
        return;
    mSlotPaths[static_cast<unsigned>(index)] = savePath;
    button->SetText(text);
    // Takes back the lit picture and gold caption that SelectSlot may have left on this button.
    button->SetImage(BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
    button->SetColor(sf::Color::White);
    const std::wstring wide = StringUtils::WidenBytes(savePath);
    // The same buttons serve both modes, so each branch also clears the callbacks of the other.
    // Otherwise a slot last used for loading would still load on a double click while the player
    // is saving.
    if (mSaveMode) {
        button->SetPointerCallback(MOUSE_PRESS_LEFT, {});
        button->SetStringCallback(MOUSE_DOUBLE_CLICK, {});
        button->mClickCallbackArg = MakeDelegate(this, &CSaveScreen::SlotPressed);
        button->mClickArgument = wide;
    } else {
        button->mClickCallbackArg.Clear();
        button->SetStringCallback(MOUSE_DOUBLE_CLICK, MakeDelegate(this, &CSaveScreen::SlotPressed), wide);
        // The slot's index itself travels in the pointer, which is never followed; SelectSlot
        // turns it back into a number.
        button->SetPointerCallback(MOUSE_PRESS_LEFT, MakeDelegate(this, &CSaveScreen::SelectSlot),
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
    }
    // A thumbnail written since the last showing is read again. One that cannot be a save's picture (a pipe, a
    // device, a file larger than any thumbnail) leaves the slot without a picture, and is never read.
    thumb->ReleaseImages();
    // The box has let go of its picture first. Without dropping the cached one as well, the old
    // thumbnail would be shown again after the save was written anew.
    System::Resource::CResourceManager::GetSingleton()->DropResource(imagePath);
    // Receives the reason for a refusal. A thumbnail that is merely missing is ordinary and goes
    // unreported; other reasons are logged.
    std::string why;
    if (imagePath == EMPTY_SLOT_IMAGE || FileUtils::IsReadableWithin(imagePath, FileUtils::MAX_THUMBNAIL_BYTES, &why))
        thumb->AddImageToSequence(imagePath);
    else if (!FileUtils::IsMissingReason(why))
        fprintf(stderr, "WARNING: CSaveScreen: the thumbnail %s is not shown (it %s)\n", imagePath.c_str(),
                why.c_str());
    thumb->SetSequenceState(0);
    slot->SetVisible(true, true);
}

void CSaveScreen::SelectSlot(void* slot)
{
    const auto selected = static_cast<unsigned>(reinterpret_cast<uintptr_t>(slot));
    if (selected >= SLOTS)
        return;
    // The chosen slot is lit and its caption gold, so that the player sees which save "Load" loads.
    const sf::Color gold((SELECTED_TEXT_RGB >> 16) & 0xFF, (SELECTED_TEXT_RGB >> 8) & 0xFF, SELECTED_TEXT_RGB & 0xFF);
    // Goes over all the buttons, so the slot selected before loses its light without having to be
    // remembered.
    for (unsigned n = 0; n < SLOTS; ++n) {
        auto* button = dynamic_cast<CButton*>(mSlots[n]->FindObject("save-slot" + std::to_string(n) + "-button"));
        if (!button)
            continue;
        button->SetImage(n == selected ? SELECTED_BUTTON : BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
        button->SetColor(n == selected ? gold : sf::Color::White);
    }
    mSelected = static_cast<int>(selected);
    mStatus->SetText(L"");
    // From now on the load button hands this path to SlotPressed.
    mLoadButton->mClickArgument = StringUtils::WidenBytes(mSlotPaths[selected]);
    UpdateDifficultyBar(slot);
}

void CSaveScreen::UpdateDifficultyBar(void* slot)
{
    const auto selected = static_cast<unsigned>(reinterpret_cast<uintptr_t>(slot));
    // On this and the later early returns the bar and the chosen level stay as they were.
    if (mSaveMode || selected >= SLOTS || mSlotPaths[selected].empty())
        return;
    const std::string& path = mSlotPaths[selected];
    if (!mServices || !mServices->mCanLoadGame || !mServices->mCanLoadGame(path))
        return;
    // Only the head of the save, where its difficulty line stands: the whole file is read once, by the load.
    std::string bytes;
    if (!FileUtils::ReadRegularFileStart(path, DIFFICULTY_SEARCH_BYTES, &bytes))
        return;
    // A save with the factor 1.5 gives level 2, and 2 / 4 puts the bar at 0.5. A factor that is
    // not in the table gives the last level and puts the bar at 1.
    mSavedLevel = LevelOfFactor(ReadDifficultyFactor(bytes));
    mDifficultyBar->mValue =
        std::clamp(static_cast<float>(mSavedLevel) / static_cast<float>(DIFFICULTY_LEVELS - 1), 0.f, 1.f);
    mDifficultyBar->MarkChanged();
    // As a drag of the handle to that position would: the text shows it and the game takes it at once.
    if (mDifficultyBar->mStepCallback)
        mDifficultyBar->mStepCallback(mDifficultyBar->mStepArgument, mDifficultyBar->GetStepIndex());
}

void CSaveScreen::DifficultyChanged(void*, unsigned step)
{
    // Goes first because it limits the step and stores it in mLevel, which is what the game is
    // then given.
    ShowDifficulty(step);
    if (mServices && mServices->mSetDifficultyLevel)
        mServices->mSetDifficultyLevel(mLevel);
}

void CSaveScreen::ShowDifficulty(unsigned level)
{
    mLevel = std::min(level, DIFFICULTY_LEVELS - 1);
    CLocalizator* locale = CLocalizator::GetSingleton();
    // The text keys count from 1 and the levels from 0: level 0 shows "DIFFICULTY_1".
    const std::string key = "DIFFICULTY_" + std::to_string(mLevel + 1);
    mDifficultyText->SetText(locale->GetText("DIFFICULTY") + locale->GetText(key.c_str()));
}

void CSaveScreen::ShowStatus(const char* key)
{
    mStatus->SetText(CLocalizator::GetSingleton()->GetText(key));
    mStatus->SetVisible(true, true);
}

void CSaveScreen::SlotPressed(const std::wstring& savePath)
{
    // The callbacks carry wide strings, so the path's bytes were widened one way in UpdateSlot or
    // SelectSlot and are narrowed back here.
    const std::string path = StringUtils::NarrowBytes(savePath);
    if (path.empty()) {
        // "Load" before any slot was chosen: the player is told how to choose one.
        if (!mSaveMode)
            ShowStatus("MSG_CHOOSE_SAVE");
        return;
    }
    CLocalizator* locale = CLocalizator::GetSingleton();
    if (mSaveMode) {
        const bool saved = mServices && mServices->mSaveGameTo && mServices->mSaveGameTo(path);
        if (!saved) {
            // Nothing was written (a full disk, a folder that cannot be written): the screen stays, and says so.
            fprintf(stderr, "error: CSaveScreen::SlotPressed: the game could not be saved to %s\n", path.c_str());
            ShowStatus("MSG_GAME_NOT_SAVED");
            return;
        }
        // The services need no test here, since the save can only have succeeded through them.
        if (mServices->mReturnToGame)
            mServices->mReturnToGame();
        CMessageSystem::GetSingleton()->AddMessage(locale->GetText("MSG_GAME_SAVED").c_str());
        return;
    }
    // The game flow reads the file once, behind the loading screen, and there the save's difficulty line gets the
    // game's current factor (the one the bar set) unless it holds that very factor already.
    if (mServices && mServices->mLoadGame)
        mServices->mLoadGame(path, static_cast<int>(mLevel));
}

// --- The difficulty line ---

float CSaveScreen::ReadDifficultyFactor(const std::string& bytes)
{
    // A save without the line, or with a number that cannot be read, counts as factor 1, the
    // easiest level.
    const auto [begin, end] = DifficultyNumber(bytes);
    if (begin == std::string::npos)
        return 1.f;
    float factor = 1.f;
    if (!StringUtils::ReadNumber(StringUtils::WidenBytes(bytes.substr(begin, end - begin)), factor))
        return 1.f;
    return factor;
}

bool CSaveScreen::NeedsDifficultyRewrite(const std::string& bytes, float current)
{
    const auto [begin, end] = DifficultyNumber(bytes);
    // With no line there is nothing to replace, and ReplaceDifficulty would return the bytes
    // unchanged.
    if (begin == std::string::npos)
        return false;
    float factor = 0.f;
    // A line whose number cannot be read is rewritten, so that it ends up holding a proper one.
    if (!StringUtils::ReadNumber(StringUtils::WidenBytes(bytes.substr(begin, end - begin)), factor))
        return true;
    return factor != current;
}

unsigned CSaveScreen::LevelOfFactor(float factor)
{
    for (unsigned level = 0; level < DIFFICULTY_LEVELS; ++level)
        if (LEVEL_FACTORS[level] == factor)
            return level;
    // Only an exact match finds a level. Anything else, such as 1.3, counts as the hardest, level
    // 4.
    return DIFFICULTY_LEVELS - 1;
}

float CSaveScreen::FactorOfLevel(unsigned level)
{
    // A level past the end gives the last factor: 7 gives 3.0.
    return LEVEL_FACTORS[std::min(level, DIFFICULTY_LEVELS - 1)];
}

std::string CSaveScreen::FormatFactor(float factor)
{
    std::ostringstream out;
    // Six significant digits without trailing zeros: 1.2 is written as "1.2" and 2.0 as "2".
    out.precision(6);
    out << factor;
    return out.str();
}

std::string CSaveScreen::ReplaceDifficulty(const std::string& bytes, float factor)
{
    // Only the first difficulty line is changed, and the bytes around its number are copied as
    // they are. The length may change: putting "2" in place of "1.5" makes the result two bytes
    // shorter.
    const auto [begin, end] = DifficultyNumber(bytes);
    if (begin == std::string::npos)
        return bytes;
    // A line that ends in "\r\n" keeps its carriage return.
    size_t stop = end;
    // The first test matters when the number is empty: the byte before would then belong to the
    // line's key and not to its ending.
    if (stop > begin && bytes[stop - 1] == '\r')
        --stop;
    return bytes.substr(0, begin) + FormatFactor(factor) + bytes.substr(stop);
}

} // namespace GUI
