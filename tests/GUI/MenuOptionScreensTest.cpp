// The options, key-binding, bestiary, achievements and save and load screens of the menu screen set, on a
// headless game, with the options, the lists and the saves replaced by a recording fake: the video-mode list,
// volume snapping, window re-creation only when needed, unsaved options kept across a visit to a binding screen,
// the shown action groups, key capture and Escape, saving a scheme, the grids and their columns, the slot listing
// in both modes with damaged saves, and the difficulty line of a save rewritten byte for byte.

#include "GUI/CAnimatedImage.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CImageBox.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CMouseCaster.h"
#include "GUI/CSaveScreen.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GuiFixture.h"
#include "TestSupport.h"
#include "Input/CBindManager.h"
#include "Platform/KeyCodes.h"
#include "Rendering/CHudStaticText.h"

#include <boost/filesystem.hpp>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace GUI;
using System::Input::CBindManager;

namespace {

// Takes the place of the options store, the key map writer, the lists and the save files behind
// the menu's services. The option setters write into the same values that GetOptions returns, so a
// screen that saves and is shown again reads back what it saved. Window making, option saves, key
// writes and game loads only leave a count or a log entry for the tests to check.
struct SFakeOptions
{
    SOptionValues GetOptions() { return mValues; }
    std::vector<SVideoMode> GetModes() { return mModes; }
    // At this depth the 800 x 600 x 16 entry of mModes is the one the resolution list has to leave
    // out.
    unsigned GetDesktopBpp() { return 32; }
    void SetSound(float v) { mValues.soundVolume = v; }
    void SetMusic(float v) { mValues.musicVolume = v; }
    void SetStereo(bool s) { mValues.stereo = s; }
    // Changes the values alone. UpdateWindow is counted apart, so a test can tell a stored mode
    // from a window made again.
    void SetVideoMode(unsigned w, unsigned h, unsigned bpp, bool full)
    {
        mValues.width = w;
        mValues.height = h;
        mValues.bpp = bpp;
        mValues.fullscreen = full;
    }
    void SetVSync(bool v) { mValues.vsync = v; }
    void UpdateWindow() { ++mWindowsMade; }
    bool SaveOptions()
    {
        ++mSaves;
        return true;
    }
    const std::wstring& GetState() { return mState; }
    // The player number indexes a pair here and in mUserFlags, so it must be 0 or 1.
    void SetControls(const std::string& name, int player) { mValues.controls[player] = name; }
    // No scheme carries flags, in keeping with the tests' starting point of a binding screen with
    // no box ticked.
    int GetSchemeFlags(int, unsigned) { return 0; }
    void SetUserFlags(int player, int flags) { mUserFlags[player] = flags; }
    // Joins the call into one string, "scheme action key player", so a test can search for a whole
    // call such as "... Help -1 1".
    void SetKey(const std::string& scheme, const std::string& action, int key, int player)
    {
        mKeys.push_back(scheme + " " + action + " " + std::to_string(key) + " " + std::to_string(player));
    }
    std::vector<std::string> GetBestiary() { return mBestiary; }
    // Refuses one fixed name and leaves the entry untouched then. Other names get texts made from
    // the name, such as "Name of bat", which tie a shown page to the card that asked for it.
    bool GetEntry(const std::string& name, SBestiaryEntry& entry)
    {
        if (name == "not-an-enemy")
            return false;
        entry.name = L"Name of " + std::wstring(name.begin(), name.end());
        entry.description = L"About " + std::wstring(name.begin(), name.end());
        entry.stats = L"Strength 3";
        return true;
    }
    std::vector<SAchievementEntry> GetAchievements() { return mAchievements; }
    const std::string& GetUserDir() { return mUserDir; }
    // A save loads when it is a readable file with something in it.
    bool CanLoad(const std::string& path)
    {
        // The kind is tested first, because file_size throws on a directory; the && keeps a
        // directory named like a save from reaching it.
        return boost::filesystem::is_regular_file(path) && boost::filesystem::file_size(path) > 0;
    }
    // Keeps the last six characters, so ".../game1.save" gives "info 1.save". The path must have
    // at least six characters.
    std::wstring GetInfo(const std::string& path) { return L"info " + std::wstring(path.end() - 6, path.end()); }
    // Writes no file: the path is logged before the result is given, so a refused save can be seen
    // in the log too.
    bool SaveTo(const std::string& path)
    {
        mLog.push_back("save " + path);
        return mSaveWorks;
    }
    // Logs the level as well as the path, since the level passed with the load is part of what the
    // save tests check. The file is not opened.
    bool Load(const std::string& path, int level)
    {
        mLog.push_back("load " + path + " at " + std::to_string(level));
        return true;
    }
    void ReturnToGame() { mLog.push_back("return"); }
    void SetPaused(bool) {}
    // The game flow's difficulty: its levels' factors, as the game sets them.
    void SetDifficultyLevel(unsigned level)
    {
        // The index is the level: level 2 gives 1.5 and level 4 gives 3. A level of 5 or more
        // leaves the factor as it was.
        const float factors[] = {1.f, 1.2f, 1.5f, 2.f, 3.f};
        if (level < 5)
            mFactor = factors[level];
    }
    float GetDifficultyFactor() { return mFactor; }
    float mFactor = 1.f;

    // Each delegate holds this object's address, so the fake must stay where it is and live as
    // long as the services can be called.
    void Hook(SMenuServices& s)
    {
        s.mGetOptions = MakeDelegate(this, &SFakeOptions::GetOptions);
        s.mGetVideoModes = MakeDelegate(this, &SFakeOptions::GetModes);
        s.mGetDesktopBpp = MakeDelegate(this, &SFakeOptions::GetDesktopBpp);
        s.mSetSoundVolume = MakeDelegate(this, &SFakeOptions::SetSound);
        s.mSetMusicVolume = MakeDelegate(this, &SFakeOptions::SetMusic);
        s.mSetStereo = MakeDelegate(this, &SFakeOptions::SetStereo);
        s.mSetVideoMode = MakeDelegate(this, &SFakeOptions::SetVideoMode);
        s.mSetVSync = MakeDelegate(this, &SFakeOptions::SetVSync);
        s.mUpdateWindow = MakeDelegate(this, &SFakeOptions::UpdateWindow);
        s.mSaveOptions = MakeDelegate(this, &SFakeOptions::SaveOptions);
        s.mGetState = MakeDelegate(this, &SFakeOptions::GetState);
        s.mSetControls = MakeDelegate(this, &SFakeOptions::SetControls);
        s.mGetSchemeFlags = MakeDelegate(this, &SFakeOptions::GetSchemeFlags);
        s.mSetUserControlsFlags = MakeDelegate(this, &SFakeOptions::SetUserFlags);
        s.mSetKeyBinding = MakeDelegate(this, &SFakeOptions::SetKey);
        s.mGetBestiary = MakeDelegate(this, &SFakeOptions::GetBestiary);
        s.mGetBestiaryEntry = MakeDelegate(this, &SFakeOptions::GetEntry);
        s.mGetAchievements = MakeDelegate(this, &SFakeOptions::GetAchievements);
        s.mGetUserDir = MakeDelegate(this, &SFakeOptions::GetUserDir);
        s.mCanLoadGame = MakeDelegate(this, &SFakeOptions::CanLoad);
        s.mGetGameInfo = MakeDelegate(this, &SFakeOptions::GetInfo);
        s.mSaveGameTo = MakeDelegate(this, &SFakeOptions::SaveTo);
        s.mLoadGame = MakeDelegate(this, &SFakeOptions::Load);
        s.mReturnToGame = MakeDelegate(this, &SFakeOptions::ReturnToGame);
        s.mSetDifficultyLevel = MakeDelegate(this, &SFakeOptions::SetDifficultyLevel);
        s.mGetDifficultyFactor = MakeDelegate(this, &SFakeOptions::GetDifficultyFactor);
        s.mSetPaused = MakeDelegate(this, &SFakeOptions::SetPaused);
    }

    SOptionValues mValues;
    // Mixed depths, with 800 x 600 held twice, so a list filtered by depth differs from the full
    // one while its order can still be compared.
    std::vector<SVideoMode> mModes{{1024, 768, 32}, {800, 600, 16}, {800, 600, 32}, {640, 480, 32}};
    std::wstring mState = L"main-menu";
    int mWindowsMade = 0;
    int mSaves = 0;
    // -1 means that no flags were written for the player; 0 would be a real value, that of a
    // scheme without flags.
    int mUserFlags[2] = {-1, -1};
    std::vector<std::string> mKeys;
    std::vector<std::string> mBestiary;
    std::vector<SAchievementEntry> mAchievements;
    std::string mUserDir;
    // Set to false to make SaveTo report a failure.
    bool mSaveWorks = true;
    // Saves, loads and returns to the game share one log, so the order between them can be checked
    // too.
    std::vector<std::string> mLog;
};

// Sets up two players with a "keyboard" scheme in force and a user scheme beside it, and connects
// the menu screens to the fake. The helpers find widgets by name, read the binding rows, and send
// keys and clicks through the root, so key capture takes the same path as in play.
class MenuOptionScreensTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The language comes before GetText, because the user scheme's name is a translated text
        // and the bind managers below are registered under it.
        CLocalizator::GetSingleton()->LoadLanguage("en");
        mUser = CLocalizator::GetSingleton()->GetText("CTRL_SET_USER");
        for (unsigned p = 0; p < 2; ++p) {
            CBindManager::AddBindManager(L"keyboard", p);
            // Two actions are enough: MoveUp has a row whatever boxes are ticked, while TurnLeft's
            // row comes and goes with "mouse-look".
            CBindManager::GetBindManager(L"keyboard", p)->Add("MoveUp", 'w', -1.f, false);
            CBindManager::GetBindManager(L"keyboard", p)->Add("TurnLeft", 'a', -1.f, false);
            CBindManager::AddBindManager(mUser, p);
            // The user scheme exists but is not in force, so the saving test can see the switch to
            // it.
            CBindManager::SetActualBindManager(L"keyboard", p);
        }
        // The values are given by position and must follow the order of the fields in
        // SOptionValues. 800 x 600 x 32 windowed is a mode the list holds, so saving without an
        // edit changes no mode.
        mFake.mValues = {800, 600, 32, false, true, true, 0.5f, 1.f, {"keyboard", "keyboard"}};
        mFake.mUserDir = TestSupport::MakeTempDir();
        // Done before a test shows its first screen, since the screens get their options and lists
        // through these services.
        mFake.Hook(mMenus.GetServices());
    }
    void TearDown() override
    {
        // Links inside the directory are removed as links and not followed, which matters for the
        // thumbnail that points to a device.
        boost::filesystem::remove_all(mFake.mUserDir);
        GuiFixture::TearDown();
    }

    // Gives null when the window is null, the name is not found or the widget is of another type.
    // Callers that use the result at once count on the widget being there.
    template <typename T> T* In(CWindow* window, const std::string& name)
    {
        return window ? dynamic_cast<T*>(window->FindObject(name)) : nullptr;
    }
    // Keeps the order of the rows, so comparing with a list of names checks the order as well as
    // the choice of actions.
    std::vector<std::string> Actions(unsigned p)
    {
        std::vector<std::string> out;
        for (const auto& row : mMenus.GetBindingRows(p))
            out.push_back(row.action);
        return out;
    }
    // -2 means the action has no row, while -1 is a row that shows no key. The tests rely on the
    // difference.
    int KeyOf(unsigned p, const std::string& action)
    {
        for (const auto& row : mMenus.GetBindingRows(p))
            if (row.action == action)
                return row.reader->mKey;
        return -2;
    }
    // Flips the box, so a second call with the same box undoes the first. Setting mChecked alone
    // calls nothing, hence the update afterwards, which takes the player number itself in the
    // pointer argument and not an address.
    void Tick(unsigned p, const char* box)
    {
        auto* b = In<CCheckBox>(mMenus.GetScreenWindow(L"binding-options" + std::to_wstring(p)), box);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_NE(b, nullptr);
        b->mChecked = !b->mChecked;
        mMenus.UpdateBindingOptions(reinterpret_cast<void*>(static_cast<uintptr_t>(p)));
    }
    void PressKey(int code)
    {
        Platform::KeyEvent e;
        e.Code = code;
        mRoot->KeyPressed(e);
        mRoot->KeyReleased(e);
    }
    // Clicks the middle of the reader. The step first brings the layout up to date, as the rows
    // may just have been made and the click needs their global position.
    void StartReading(CKeyReader* reader)
    {
        Step();
        // Clears what the previous click left as the root's last event, so that each click starts
        // from the same state.
        mRoot->mPrevEvent = MOUSE_MOVE;
        Click(reader->GetGlobalPosition().x + reader->GetGlobalSize().x / 2,
              reader->GetGlobalPosition().y + reader->GetGlobalSize().y / 2);
    }

    // Declared before mMenus and so destroyed after it: the delegates in the menu's services point
    // into this object.
    SFakeOptions mFake;
    CMenuScreens mMenus;
    // The translated name of the user scheme, used both as the bind manager's name and as the
    // option in the "controls" lists.
    std::wstring mUser;
};

TEST_F(MenuOptionScreensTest, ResolutionListHoldsTheDesktopDepthInOrderAndShowsAnUnlistedMode)
{
    EXPECT_EQ(CMenuScreens::ListVideoModes(mFake.mModes, 32),
              (std::vector<std::wstring>{L"1024 x 768 x 32", L"800 x 600 x 32", L"640 x 480 x 32"}));
    // No entry of the list has this depth, so the configured mode has to show as the selected text
    // without being added: the options stay three.
    mFake.mValues.bpp = 16;
    mMenus.Show(L"options");
    auto* list = In<CDropList>(mMenus.GetScreenWindow(L"options"), "resolution");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetOptions().size(), 3u);
    EXPECT_EQ(list->GetSelectedOption(), L"800 x 600 x 16");
}

// A bar of 100 positions has 99 steps between its ends, and a value goes down to the step below:
// 0.5 * 99 = 49.5 becomes 49, giving 49 / 99. Values outside 0 to 1 end at the nearer end.
TEST_F(MenuOptionScreensTest, VolumesSnapToTheBarSteps)
{
    EXPECT_FLOAT_EQ(CMenuScreens::SnapToSteps(1.f, 100), 1.f);
    EXPECT_FLOAT_EQ(CMenuScreens::SnapToSteps(0.5f, 100), 49.f / 99.f);
    EXPECT_FLOAT_EQ(CMenuScreens::SnapToSteps(-3.f, 100), 0.f);
    EXPECT_FLOAT_EQ(CMenuScreens::SnapToSteps(7.f, 100), 1.f);
}

// Goes through four saves on one menu, with mWindowsMade running on from one to the next: 0 after
// the volumes and vsync, still 0 for an unlisted mode, 1 after fullscreen and 2 after a new size.
TEST_F(MenuOptionScreensTest, SavingAppliesEverythingAndMakesTheWindowOnlyWhenItsModeChanged)
{
    mMenus.Show(L"main-menu");
    mMenus.Show(L"options");
    In<CScrollBar>(mMenus.GetScreenWindow(L"options"), "sound-volume")->mValue = 1.f;
    In<CScrollBar>(mMenus.GetScreenWindow(L"options"), "music-volume")->mValue = 0.5f;
    In<CCheckBox>(mMenus.GetScreenWindow(L"options"), "vsync")->mChecked = false;
    mMenus.SaveOptions();
    EXPECT_FLOAT_EQ(mFake.mValues.soundVolume, 1.f);
    // The bar was set to 0.5, so the saved value shows that snapping takes place on saving.
    EXPECT_FLOAT_EQ(mFake.mValues.musicVolume, 49.f / 99.f);
    EXPECT_FALSE(mFake.mValues.vsync);
    EXPECT_EQ(mFake.mSaves, 1);
    EXPECT_EQ(mFake.mWindowsMade, 0);
    EXPECT_FALSE(mMenus.GetScreenWindow(L"options")->GetVisible());

    // A configured mode the list does not hold keeps the size it has.
    mFake.mValues.width = 1000;
    mFake.mValues.height = 700;
    mMenus.Show(L"options");
    mMenus.SaveOptions();
    EXPECT_EQ(mFake.mValues.width, 1000u);
    EXPECT_EQ(mFake.mValues.height, 700u);
    EXPECT_EQ(mFake.mWindowsMade, 0);

    mMenus.Show(L"options");
    // The size is still the unlisted 1000 x 700 here, so the change of fullscreen alone must be
    // enough for a new window.
    In<CCheckBox>(mMenus.GetScreenWindow(L"options"), "fullscreen")->mChecked = true;
    mMenus.SaveOptions();
    EXPECT_TRUE(mFake.mValues.fullscreen);
    EXPECT_EQ(mFake.mWindowsMade, 1);

    mMenus.Show(L"options");
    In<CDropList>(mMenus.GetScreenWindow(L"options"), "resolution")->SetSelectedOption(L"640 x 480 x 32");
    mMenus.SaveOptions();
    EXPECT_EQ(mFake.mValues.width, 640u);
    EXPECT_EQ(mFake.mValues.height, 480u);
    EXPECT_EQ(mFake.mWindowsMade, 2);
}

// The edits live in the widgets of the options screen until they are saved. Going to a binding
// screen and back must keep them, while cancelling must drop them without a call to a setter that
// changes the fake.
TEST_F(MenuOptionScreensTest, UnsavedOptionsSurviveAVisitToABindingScreenAndCancelDropsThem)
{
    mMenus.Show(L"main-menu");
    mMenus.Show(L"options");
    In<CCheckBox>(mMenus.GetScreenWindow(L"options"), "fullscreen")->mChecked = true;
    In<CDropList>(mMenus.GetScreenWindow(L"options"), "controls1")->SetSelectedOption(mUser);
    mMenus.ShowBindingOptions(L"binding-options1");
    EXPECT_TRUE(mMenus.GetScreenWindow(L"binding-options1")->GetVisible());
    // Calls the button's callback directly, so the test does not depend on the layout or on mouse
    // events.
    In<CButton>(mMenus.GetScreenWindow(L"binding-options1"), "exit-options-button")->mClickCallback();
    EXPECT_TRUE(mMenus.GetScreenWindow(L"options")->GetVisible());
    EXPECT_TRUE(In<CCheckBox>(mMenus.GetScreenWindow(L"options"), "fullscreen")->mChecked);
    EXPECT_EQ(In<CDropList>(mMenus.GetScreenWindow(L"options"), "controls1")->GetSelectedOption(), mUser);
    mMenus.CancelOptions();
    EXPECT_FALSE(mMenus.GetScreenWindow(L"options")->GetVisible());
    EXPECT_FALSE(mFake.mValues.fullscreen);
    EXPECT_EQ(mFake.mWindowsMade, 0);
    EXPECT_EQ(mFake.mSaves, 0);
    // Opened again, the screen shows the options in force, not the dropped edits.
    mMenus.Show(L"options");
    EXPECT_FALSE(In<CCheckBox>(mMenus.GetScreenWindow(L"options"), "fullscreen")->mChecked);
    EXPECT_NE(In<CDropList>(mMenus.GetScreenWindow(L"options"), "controls1")->GetSelectedOption(), mUser);
}

// Checks the choice of rows on three levels: the plain rows and their places, the group mask
// worked out from the four boxes, and the rows made again after a box is ticked or the windows are
// replaced.
TEST_F(MenuOptionScreensTest, TheBoxesDecideWhichActionsAreShown)
{
    // With no box ticked: walking, turning, the sequence keys and the screens' keys.
    const std::vector<std::string> plain{"MoveUp",    "MoveDown",  "MoveLeft", "MoveRight", "TurnLeft",
                                         "TurnRight", "Abi-0",     "Abi-1",    "Abi-2",     "Abi-3",
                                         "Help",      "Abilities", "Notes"};
    mMenus.Show(L"options");
    mMenus.ShowBindingOptions(L"binding-options0");
    EXPECT_EQ(Actions(0), plain);
    // Rows run in two columns, two a line from 25 % down.
    EXPECT_FLOAT_EQ(mMenus.GetBindingRows(0)[11].reader->GetPosition(UNIT_PERCENT).y, 0.5f);
    EXPECT_FLOAT_EQ(mMenus.GetBindingRows(0)[11].reader->GetPosition(UNIT_PERCENT).x, 0.75f);
    // The last row stays clear of the save and cancel buttons at 80 %.
    EXPECT_LE(mMenus.GetBindingRows(0).back().reader->GetPosition(UNIT_PERCENT).y + 0.04f, 0.8f);

    // In these rows 4 is present throughout, and 2 takes the place of 1 when absolute is set. 16
    // needs both absolute and mouseLook off. One of 8, 32 and 64 is present: 8 with mouseCast,
    // whatever separate says, else 64 with separate, else 32.
    const struct
    {
        bool absolute, mouseLook, mouseCast, separate;
        int groups;
    } table[] = {
        {false, false, false, false, 1 | 16 | 32 | 4}, {false, true, false, false, 1 | 32 | 4},
        {true, false, false, false, 2 | 32 | 4},       {true, true, false, false, 2 | 32 | 4},
        {false, false, false, true, 1 | 16 | 64 | 4},  {false, false, true, true, 1 | 16 | 8 | 4},
        {false, true, true, false, 1 | 8 | 4},
    };
    for (const auto& row : table)
        EXPECT_EQ(CMenuScreens::ShownBindingGroups(row.absolute, row.mouseLook, row.mouseCast, row.separate),
                  row.groups);

    // Binds Abi-0 to Abi-3 to j, k, l and i. The AbiX rows that follow must not borrow these keys:
    // where the map has no AbiX key, they show none.
    const std::string sequence = "jkli";
    for (int n = 0; n < 4; ++n)
        CBindManager::GetBindManager(L"keyboard", 0)->Add("Abi-" + std::to_string(n), sequence[n], -1.f, false);
    Tick(0, "separate-seq");
    EXPECT_EQ(Actions(0), (std::vector<std::string>{"MoveUp", "MoveDown", "MoveLeft", "MoveRight", "TurnLeft",
                                                    "TurnRight", "AbiX-0", "AbiX-1", "AbiX-2", "AbiX-3", "Slot-0",
                                                    "Slot-1", "Slot-2", "Help", "Abilities", "Notes"}));
    // A separate ability key the key map does not bind waits for the player's key ("???").
    for (int n = 0; n < 4; ++n) {
        // An action the map does bind is passed over, since its row has a key to show.
        if (CBindManager::GetBindManager(L"keyboard", 0)->mBinds.count("AbiX-" + std::to_string(n)) == 0) {
            EXPECT_EQ(KeyOf(0, "AbiX-" + std::to_string(n)), -1) << n;
        }
    }
    // Casting with the mouse puts the two attacks in place of either group of ability keys.
    Tick(0, "mouse-cast");
    EXPECT_EQ(Actions(0),
              (std::vector<std::string>{"MoveUp", "MoveDown", "MoveLeft", "MoveRight", "TurnLeft", "TurnRight",
                                        "SpecialAttack", "QuickAttack", "Help", "Abilities", "Notes"}));
    // Unticking brings the separate keys back as the state in which the windows are made anew.
    Tick(0, "mouse-cast");

    // SetFlag makes the key-binding windows anew: the rows of the screen on top are built again in its new window,
    // never left pointing into the removed one.
    mMenus.SetFlag(CMenuScreens::FLAG_EDITOR, false);
    // Without this check the loop below would pass on an empty list of rows.
    ASSERT_FALSE(mMenus.GetBindingRows(0).empty());
    for (const auto& row : mMenus.GetBindingRows(0))
        EXPECT_EQ(row.reader->GetParent(), mMenus.GetScreenWindow(L"binding-options0"));
}

// Follows typed keys through the ways a row can be made again. A row that stays keeps what it
// shows; a row that goes away and returns takes its key from the key map.
TEST_F(MenuOptionScreensTest, TypedKeysStayWithTheirActionsAndEscapeKeepsTheOldKey)
{
    mMenus.Show(L"main-menu");
    mMenus.Show(L"options");
    mMenus.ShowBindingOptions(L"binding-options0");
    EXPECT_EQ(KeyOf(0, "MoveUp"), 'w');
    StartReading(mMenus.GetBindingRows(0)[0].reader);
    EXPECT_TRUE(mMenus.GetBindingRows(0)[0].reader->IsWaiting());
    // The three screens shown so far and one more while the reader waits for a key; taking the key
    // removes the fourth again.
    EXPECT_EQ(mMenus.GetScreenStack().size(), 4u);
    PressKey('i');
    EXPECT_EQ(KeyOf(0, "MoveUp"), 'i');
    EXPECT_EQ(mMenus.GetScreenStack().size(), 3u);

    // A typed turning key goes with the turning rows and comes back as the key map has it.
    StartReading(mMenus.GetBindingRows(0)[4].reader);
    PressKey('j');
    EXPECT_EQ(KeyOf(0, "TurnLeft"), 'j');
    Tick(0, "mouse-look");
    // The row itself is gone, not just its key.
    EXPECT_EQ(KeyOf(0, "TurnLeft"), -2);
    EXPECT_EQ(KeyOf(0, "MoveUp"), 'i');
    Tick(0, "mouse-look");
    // 'j' was lost with the row, so the key is 'a' again, as SetUp bound it. MoveUp kept its 'i'
    // because its row was never taken away.
    EXPECT_EQ(KeyOf(0, "TurnLeft"), 'a');

    // Escape while a reader waits gives the read up: the game goes back one menu, which is the same screen.
    StartReading(mMenus.GetBindingRows(0)[0].reader);
    PressKey(KeyCodes::ESCAPE);
    // Called by the test in place of the game's own step back. It must close only the waiting
    // screen, so the stack is again three high.
    mMenus.ShowPrevious();
    EXPECT_TRUE(mMenus.GetScreenWindow(L"binding-options0")->GetVisible());
    EXPECT_EQ(KeyOf(0, "MoveUp"), 'i');
    EXPECT_EQ(mMenus.GetScreenStack().size(), 3u);

    // Cancel keeps the key map as it was; the next showing shows the typed keys again.
    In<CButton>(mMenus.GetScreenWindow(L"binding-options0"), "exit-options-button")->mClickCallback();
    // Nothing reached the key map: a typed key is written only when the binding screen is saved.
    EXPECT_TRUE(mFake.mKeys.empty());
    mMenus.ShowBindingOptions(L"binding-options0");
    EXPECT_EQ(KeyOf(0, "MoveUp"), 'i');

    // A row that shows no key ("???") keeps showing none when the rows are made again, though the key map binds
    // its action: what a row showed stays with its action.
    for (const auto& row : mMenus.GetBindingRows(0))
        if (row.action == "TurnLeft")
            row.reader->SetKey(-1);
    // If the map did not bind TurnLeft, a -1 after the rebuild would prove nothing.
    ASSERT_NE(CBindManager::GetBindManager(L"keyboard", 0)->mBinds.count("TurnLeft"), 0u);
    Tick(0, "separate-seq");
    EXPECT_EQ(KeyOf(0, "TurnLeft"), -1);
    EXPECT_EQ(KeyOf(0, "MoveUp"), 'i');
}

// Saving writes the rows under the user scheme, puts that scheme in force for the player and
// selects it in the options screen, though player 1 started with "keyboard".
TEST_F(MenuOptionScreensTest, SavingABindingScreenWritesTheUserSchemeAndItsFlags)
{
    mMenus.Show(L"main-menu");
    mMenus.Show(L"options");
    mMenus.ShowBindingOptions(L"binding-options1");
    // Set without an update of its own; the Tick on the next line runs the update with both boxes
    // ticked.
    In<CCheckBox>(mMenus.GetScreenWindow(L"binding-options1"), "absolute")->mChecked = true;
    Tick(1, "mouse-cast");
    mMenus.SaveBindingOptions(L"1");
    // 18 is 16 + 2, one bit for each of the two ticked boxes. It is not the mask of shown groups,
    // which the table above would make 2 + 8 + 4 for the same boxes.
    EXPECT_EQ(mFake.mUserFlags[1], 18);
    CBindManager* user = CBindManager::GetBindManager(mUser, 1);
    EXPECT_EQ(CBindManager::GetActualBindManager(1), user);
    EXPECT_TRUE(user->GetIsAbsolute());
    EXPECT_NE(user->mMouseCaster, nullptr);
    const std::string userName(mUser.begin(), mUser.end());
    // An action without a key is written as well, with -1, for player 1.
    EXPECT_NE(std::find(mFake.mKeys.begin(), mFake.mKeys.end(), userName + " Help -1 1"), mFake.mKeys.end());
    EXPECT_TRUE(mMenus.GetScreenWindow(L"options")->GetVisible());
    EXPECT_EQ(In<CDropList>(mMenus.GetScreenWindow(L"options"), "controls1")->GetSelectedOption(), mUser);
}

// The columns are the panel's width divided by the cell, rounded down: 0.8 * 800 = 640 gives 7
// cells of 90 and 4 of 138, and 0.8 * 1024 = 819.2 gives 9 of 90. A panel narrower than one cell,
// even of width 0, still gets one column, so later divisions by the count hold.
TEST_F(MenuOptionScreensTest, GridsHaveAtLeastOneColumn)
{
    EXPECT_EQ(CMenuScreens::GridColumns(0.8f, 800.f, 90.f), 7u);
    EXPECT_EQ(CMenuScreens::GridColumns(0.8f, 800.f, 138.f), 4u);
    EXPECT_EQ(CMenuScreens::GridColumns(0.8f, 1024.f, 90.f), 9u);
    EXPECT_EQ(CMenuScreens::GridColumns(0.8f, 100.f, 138.f), 1u);
    EXPECT_EQ(CMenuScreens::GridColumns(0.8f, 0.f, 90.f), 1u);
}

// Nine names on a 640 pixel panel make a line of seven cards and a line of two. The refused name
// gets a card too, as the cards follow the list and not the entries.
TEST_F(MenuOptionScreensTest, BestiaryCardsFollowTheListAndShareOnePage)
{
    mFake.mBestiary = {"ant", "bat", "cave-troll", "d", "e", "f", "g", "h", "not-an-enemy"};
    mMenus.Show(L"bestiary");
    // Shown a second time to prove that the cards and the page are replaced or reused and not
    // added again.
    mMenus.Show(L"bestiary");
    auto* panel = In<CScrollPanel>(mMenus.GetScreenWindow(L"bestiary"), "bestiary-panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetChildren().size(), mFake.mBestiary.size());
    CGUIObject* seventh = panel->FindObject("beast7");
    ASSERT_NE(seventh, nullptr);
    // Card 7 is the eighth, so it opens the second line: 7 / 7 = 1 line of 90 pixels down, and 7 %
    // 7 = 0 columns across.
    EXPECT_FLOAT_EQ(seventh->GetPosition(UNIT_PIXEL).y, 90.f);
    EXPECT_FLOAT_EQ(seventh->GetPosition(UNIT_PIXEL).x, 0.f);
    CGUIObject* page = mRoot->FindObject("bestiary-page_tooltip");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(panel->FindObject("beast0")->FindObject("avatar")->GetTooltip(), page);
    EXPECT_EQ(panel->FindObject("beast8")->FindObject("avatar")->GetTooltip(), page);
    // FindObject returns a single object, so the root's children are counted to catch a second
    // page of the same name.
    size_t pages = 0;
    for (CGUIObject* child : mRoot->GetChildren())
        pages += child->GetName() == "bestiary-page_tooltip";
    EXPECT_EQ(pages, 1u);

    mMenus.UpdateBestiaryTooltip(L"bat");
    EXPECT_EQ(In<CTextArea>(static_cast<CWindow*>(page), "name")->GetText(), L"Name of bat");
    EXPECT_EQ(In<CTextArea>(static_cast<CWindow*>(page), "description")->GetText(), L"About bat");
    // A name that is no enemy leaves the page as it was.
    mMenus.UpdateBestiaryTooltip(L"not-an-enemy");
    EXPECT_EQ(In<CTextArea>(static_cast<CWindow*>(page), "name")->GetText(), L"Name of bat");
}

// A locked achievement shows the default picture and its title alone. A completed one shows its
// own picture, and its tooltip adds the description after a blank line.
TEST_F(MenuOptionScreensTest, AchievementsShowTheirPictureAndDescriptionOnlyWhenCompleted)
{
    mFake.mAchievements = {{"Locked", "Hidden", "data/GUI/btn-up.png", false},
                           {"Done", "Well done", "data/GUI/btn-down.png", true}};
    // Brings the number to five, one more than the four columns hold, so that the last picture
    // starts a second line.
    for (int i = 0; i < 3; ++i)
        mFake.mAchievements.push_back({"x", "y", "data/GUI/btn-up.png", false});
    mMenus.Show(L"achievements");
    mMenus.Show(L"achievements");
    auto* panel = In<CScrollPanel>(mMenus.GetScreenWindow(L"achievements"), "achievements-panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetChildren().size(), 5u);
    auto* locked = dynamic_cast<CImageBox*>(panel->FindObject("achievement-0"));
    auto* done = dynamic_cast<CImageBox*>(panel->FindObject("achievement-1"));
    ASSERT_TRUE(locked && done);
    EXPECT_EQ(locked->GetSequence(), std::vector<std::string>{"data/GUI/achievements/default.png"});
    EXPECT_EQ(done->GetSequence(), std::vector<std::string>{"data/GUI/btn-down.png"});
    EXPECT_EQ(dynamic_cast<CTextArea*>(locked->GetTooltip())->GetText(), L"Locked");
    EXPECT_EQ(dynamic_cast<CTextArea*>(done->GetTooltip())->GetText(), L"Done\n\nWell done");
    // 4 / 4 = 1 line down, at one cell height of 138 pixels.
    EXPECT_FLOAT_EQ(panel->FindObject("achievement-4")->GetPosition(UNIT_PIXEL).y, 138.f);
    // The indexes end at 4, so showing the screen twice must not have numbered tooltips further.
    EXPECT_EQ(mRoot->FindObject("achievement-5_tooltip"), nullptr);
}

// --- Save and load ---

class SaveScreenTest : public MenuOptionScreensTest
{
protected:
    std::string Path(const std::string& name) { return mFake.mUserDir + "/" + name; }
    // The save's path in the wide form that SlotPressed and the load button's argument use.
    std::wstring Wide(const std::string& name)
    {
        const std::string path = Path(name);
        return std::wstring(path.begin(), path.end());
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the bytes are on disk before a screen lists the saves. Binary mode keeps "\r\n" and zero
    // bytes as given.
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const std::string& name)
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Load and save mode share the "save-screen" window, which must have been made by showing one
    // of them first. "?" stands for a slot without a button and differs from an empty caption.
    std::wstring SlotText(unsigned n)
    {
        auto* button = dynamic_cast<CButton*>(
            mMenus.GetScreenWindow(L"save-screen")->FindObject("save-slot" + std::to_string(n) + "-button"));
        return button ? button->GetText() : L"?";
    }
    // A slot that was never made and a hidden one both count as not shown.
    bool SlotShown(unsigned n)
    {
        CGUIObject* slot = mMenus.GetScreenWindow(L"save-screen")->FindObject("save-slot" + std::to_string(n));
        return slot && slot->GetVisible();
    }
};

// Of five saves on disk, an empty file and a directory are left out, and the rest close up without
// gaps: the autosave in slot 0, save 1 in slot 1 and save 3 in slot 2. The slot number is
// therefore not the save's number.
TEST_F(SaveScreenTest, LoadModeListsTheLoadableSavesAndSkipsDamagedOnes)
{
    Write("game.save", "auto\n");
    Write("game1.save", "one\n");
    Write("game0.save", "");
    boost::filesystem::create_directory(Path("game2.save"));
    Write("game3.save", "three\nset-difficulty-factor 2\n");
    mMenus.Show(L"load-screen");
    CSaveScreen* screen = mMenus.GetSaveScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSlotPaths()[0], Path("game.save"));
    EXPECT_EQ(screen->GetSlotPaths()[1], Path("game1.save"));
    EXPECT_EQ(screen->GetSlotPaths()[2], Path("game3.save"));
    EXPECT_EQ(SlotText(0), CLocalizator::GetSingleton()->GetText("MENU_AUTOSAVE"));
    EXPECT_EQ(SlotText(1), L"info 1.save");
    EXPECT_TRUE(SlotShown(2));
    EXPECT_FALSE(SlotShown(3));
    EXPECT_FALSE(SlotShown(4));
    EXPECT_TRUE(mMenus.GetScreenWindow(L"save-screen")->FindObject("load-button")->GetVisible());

    // "Load" before a slot is chosen loads nothing and tells the player to choose one.
    auto* load = dynamic_cast<CButton*>(mMenus.GetScreenWindow(L"save-screen")->FindObject("load-button"));
    ASSERT_NE(load, nullptr);
    // -1 while no slot is chosen, since 0 is a real slot.
    EXPECT_EQ(screen->GetSelectedSlot(), -1);
    load->mClickCallbackArg(load->mClickArgument);
    EXPECT_TRUE(mFake.mLog.empty());
    EXPECT_EQ(screen->GetStatus()->GetText(), CLocalizator::GetSingleton()->GetText("MSG_CHOOSE_SAVE"));

    // Selecting slot 2 marks it, shows save 3's difficulty and makes the game take it at once, and makes the load
    // button load it; nothing is loaded yet.
    screen->SelectSlot(reinterpret_cast<void*>(2));
    EXPECT_EQ(screen->GetSelectedSlot(), 2);
    EXPECT_EQ(screen->GetStatus()->GetText(), L"");
    for (unsigned n = 0; n < 3; ++n) {
        auto* slot = dynamic_cast<CButton*>(
            mMenus.GetScreenWindow(L"save-screen")->FindObject("save-slot" + std::to_string(n) + "-button"));
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->GetCaption(), nullptr);
        // The chosen slot is told by its caption's colour: white on slots 0 and 1, another on slot
        // 2.
        EXPECT_EQ(slot->GetCaption()->GetSFString()->getFillColor() == sf::Color::White, n != 2) << n;
    }
    // The save's factor 2 is entry 3 of the levels 1, 1.2, 1.5, 2 and 3.
    EXPECT_EQ(screen->GetDifficultyLevel(), 3u);
    EXPECT_FLOAT_EQ(mFake.mFactor, 2.f);
    EXPECT_EQ(load->mClickArgument, Wide("game3.save"));
    EXPECT_TRUE(mFake.mLog.empty());
    load->mClickCallbackArg(load->mClickArgument);
    // One entry in all: the earlier press without a slot and the selection itself added none.
    EXPECT_EQ(mFake.mLog, std::vector<std::string>{"load " + Path("game3.save") + " at 3"});
    EXPECT_EQ(Read("game3.save"), "three\nset-difficulty-factor 2\n");
}

// In save mode the slots have fixed numbers, so slot 1 shows save 1 with empty slots around it,
// and there is no slot for the autosave. Pressing a slot saves at once, without the load button or
// the difficulty bar.
TEST_F(SaveScreenTest, SaveModeOffersFourSlotsAndReportsAFailedSave)
{
    Write("game1.save", "one\n");
    mMenus.Show(L"pause-menu");
    mMenus.Show(L"save-screen");
    for (unsigned n : {0u, 2u, 3u})
        EXPECT_EQ(SlotText(n), CLocalizator::GetSingleton()->GetText("MENU_EMPTY_SAVE_SLOT"));
    EXPECT_EQ(SlotText(1), L"info 1.save");
    EXPECT_FALSE(SlotShown(4));
    EXPECT_FALSE(mMenus.GetScreenWindow(L"save-screen")->FindObject("load-button")->GetVisible());
    EXPECT_FALSE(mMenus.GetScreenWindow(L"save-screen")->FindObject("difficulty-bar")->GetVisible());

    mFake.mSaveWorks = false;
    mMenus.GetSaveScreen()->SlotPressed(Wide("game2.save"));
    EXPECT_EQ(mFake.mLog, std::vector<std::string>{"save " + Path("game2.save")});
    // A failed save keeps the screen open and does not return to the game, so the player can try
    // another slot.
    EXPECT_TRUE(mMenus.GetScreenWindow(L"save-screen")->GetVisible());
    // The screen says so itself, where the player looks.
    EXPECT_EQ(mMenus.GetSaveScreen()->GetStatus()->GetText(),
              CLocalizator::GetSingleton()->GetText("MSG_GAME_NOT_SAVED"));
    EXPECT_TRUE(mMenus.GetSaveScreen()->GetStatus()->GetVisible());
    mFake.mSaveWorks = true;
    mMenus.GetSaveScreen()->SlotPressed(Wide("game2.save"));
    // The return comes after the save in the log, and only a save that worked leads to it.
    EXPECT_EQ(mFake.mLog.back(), "return");
}

// First checks the text functions by themselves, then that the screen leaves the file alone while
// the difficulty changes through the bar.
TEST_F(SaveScreenTest, TheDifficultyLineIsRewrittenAloneKeepingEveryOtherByte)
{
    EXPECT_FLOAT_EQ(CSaveScreen::ReadDifficultyFactor("a\nset-difficulty-factor 1.5\nb"), 1.5f);
    EXPECT_FLOAT_EQ(CSaveScreen::ReadDifficultyFactor("no line"), 1.f);
    EXPECT_FLOAT_EQ(CSaveScreen::ReadDifficultyFactor("set-difficulty-factor x\n"), 1.f);
    // 1.7 is none of the levels, so it gives the last one, 4, and not its nearest neighbour.
    EXPECT_EQ(CSaveScreen::LevelOfFactor(1.7f), 4u);
    EXPECT_EQ(CSaveScreen::LevelOfFactor(1.2f), 1u);
    EXPECT_EQ(CSaveScreen::FormatFactor(3.f), "3");
    EXPECT_EQ(CSaveScreen::FormatFactor(1.2f), "1.2");

    // The explicit length keeps the bytes after the zero, where a plain literal would stop. The
    // tail holds a second difficulty line, which must survive: only the first one is replaced.
    const std::string tail("\nspawn x\0\x01\xff more\nset-difficulty-factor 9\n", 40);
    // The '\r' here and the '\n' that opens the tail form one line end, and the replacement must
    // stop before it.
    const std::string save = std::string("# 2026.12.14 10:00:00\r\nset-difficulty-factor 1.5\r") + tail;
    EXPECT_EQ(CSaveScreen::ReplaceDifficulty(save, 3.f),
              std::string("# 2026.12.14 10:00:00\r\nset-difficulty-factor 3\r") + tail);
    EXPECT_EQ(CSaveScreen::ReplaceDifficulty("nothing\0here", 3.f), "nothing\0here");

    // Selecting the slot or moving the bar sets the game's difficulty at once, loaded or not. The screen itself reads
    // only the head of the save and writes nothing: the load reads the file once, behind the loading screen, and
    // puts the game's factor on its difficulty line (SaveFilesTest).
    Write("game0.save", save);
    mMenus.Show(L"load-screen");
    CSaveScreen* screen = mMenus.GetSaveScreen();
    // The slot number is carried in the pointer, so slot 0 arrives as a null pointer and must
    // still count as a selection.
    screen->SelectSlot(reinterpret_cast<void*>(0));
    EXPECT_EQ(screen->GetDifficultyLevel(), 2u);
    EXPECT_FLOAT_EQ(mFake.mFactor, 1.5f);
    screen->SlotPressed(Wide("game0.save"));
    EXPECT_EQ(Read("game0.save"), save);
    // Stands for a move of the bar to its last position, which gives factor 3. The save on disk
    // still says 1.5, so the next load can only get level 4 from the bar.
    screen->DifficultyChanged(nullptr, 4);
    EXPECT_FLOAT_EQ(mFake.mFactor, 3.f);
    screen->SlotPressed(Wide("game0.save"));
    EXPECT_EQ(Read("game0.save"), save);
    EXPECT_EQ(mFake.mLog, (std::vector<std::string>{"load " + Path("game0.save") + " at 2",
                                                    "load " + Path("game0.save") + " at 4"}));

    // A factor set from the console (1.7) puts the bar at its last position, an unreadable number or no line at its
    // first; the load is asked at the level the bar shows.
    const struct
    {
        const char* bytes;
        unsigned step;
    } saves[] = {
        {"# t\nset-difficulty-factor 1.7\n", 4},
        {"# t\nset-difficulty-factor 3\n", 4},
        {"# t\nset-difficulty-factor what\n", 0},
        {"# t\nno difficulty here\n", 0},
    };
    // The bar and the screen are fetched once and used through all the rounds, so this relies on
    // Show keeping both objects.
    auto* bar = dynamic_cast<CScrollBar*>(mMenus.GetScreenWindow(L"save-screen")->FindObject("difficulty-bar"));
    ASSERT_NE(bar, nullptr);
    for (const auto& c : saves) {
        SCOPED_TRACE(c.bytes);
        Write("game0.save", c.bytes);
        // Shown anew after each rewrite, so the list is made from the new file before the slot is
        // selected.
        mMenus.Show(L"load-screen");
        screen->SelectSlot(reinterpret_cast<void*>(0));
        EXPECT_EQ(bar->GetStepIndex(), c.step);
        EXPECT_EQ(screen->GetDifficultyLevel(), c.step);
        screen->SlotPressed(Wide("game0.save"));
        EXPECT_EQ(Read("game0.save"), c.bytes);
        EXPECT_EQ(mFake.mLog.back(), "load " + Path("game0.save") + " at " + std::to_string(c.step));
    }
}

// A thumbnail that cannot be a save's picture (a 1000 MB sparse file, a pipe, a device) leaves its slot without a
// picture and says so, and is never read; the save is listed as any other and a good thumbnail shows.
TEST_F(SaveScreenTest, AThumbnailThatIsNoPictureFileLeavesItsSlotWithoutAPicture)
{
    for (const char* save : {"game0.save", "game1.save", "game2.save", "game3.save"})
        Write(save, "#20261215010101\n");
    // Made empty and then stretched to 1000 * 2^20 bytes, so it has the length of a huge file
    // while using almost no disk space.
    Write("game0.jpg", "");
    ASSERT_EQ(truncate(Path("game0.jpg").c_str(), 1000LL << 20), 0);
    // Opening a pipe for reading waits for a writer, and there is none, so a screen that tried it
    // would hang the test.
    ASSERT_EQ(mkfifo(Path("game1.jpg").c_str(), 0600), 0);
    // Followed through the link, this file has no end: reading until the end would never finish.
    ASSERT_EQ(symlink("/dev/zero", Path("game2.jpg").c_str()), 0);
    Write("game3.jpg", "a small picture");
    // Started before the screen is shown, as the messages are printed while the slots are filled.
    testing::internal::CaptureStderr();
    mMenus.Show(L"load-screen");
    const std::string printed = testing::internal::GetCapturedStderr();
    // There is no autosave here and all four saves load, so slot n holds save n.
    for (unsigned n = 0; n < 4; ++n) {
        EXPECT_TRUE(SlotShown(n)) << n;
        auto* thumb = dynamic_cast<CImageBox*>(
            mMenus.GetScreenWindow(L"save-screen")->FindObject("save-slot" + std::to_string(n) + "-thumb"));
        ASSERT_NE(thumb, nullptr);
        const std::string picture = Path("game" + std::to_string(n) + ".jpg");
        if (n == 3) {
            // The bytes are not a real picture. What counts is that the path was handed to the
            // image box, which the refused thumbnails never are.
            EXPECT_EQ(thumb->GetSequence(), std::vector<std::string>{picture});
        } else {
            EXPECT_TRUE(thumb->GetSequence().empty()) << n;
            EXPECT_NE(printed.find("the thumbnail " + picture + " is not shown"), std::string::npos) << printed;
        }
    }
}

} // namespace
