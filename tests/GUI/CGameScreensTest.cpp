// The in-game screens on a headless game, with the world replaced by a fake installed as the screens' view of it: the
// screen set's Show/Hide table, both players' HUDs following a fake player source, the boss bar and the compass, the
// notepad's pages, the cutscene timetable and Escape, and the dialog display's walk, choices, keys and key names.

#include "GUI/CBossHud.h"
#include "GUI/CButton.h"
#include "GUI/CCompass.h"
#include "GUI/CGameScreens.h"
#include "GUI/CHud.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CSaveScreen.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Notepad/CNotepad.h"
#include "GUI/IGameScreenWorld.h"
#include "GuiFixture.h"
#include "Input/CBindManager.h"
#include "Platform/KeyCodes.h"
#include "Utils/KeyStrings.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace GUI;

namespace {

// The world as the screens see it.
struct SFakeWorld
{
    std::map<unsigned, SHudPlayerState> mPlayers;
    bool mBoss = false;
    SBossState mBossState;
    int mMap = 0;
    Vector2<float> mExit;
    Vector2<float> mPlayer0;
    Vector2<float> mCamera;
    bool mSuspended = false;
    std::vector<std::wstring> mFlags;
    std::vector<std::wstring> mItems;
    std::vector<std::wstring> mEvents;
    std::map<unsigned, SHelpAbilities> mAbilities;
    std::map<const CAbility*, std::wstring> mAbilityNames;
    int mRestarts = 0;
};
SFakeWorld gWorld;
int gMaps[2];

// Reads and records through gWorld.
class CFakeWorld final : public CNullGameScreenWorld
{
public:
    bool ReadPlayer(unsigned n, SHudPlayerState& s) override
    {
        auto it = gWorld.mPlayers.find(n);
        if (it == gWorld.mPlayers.end())
            return false;
        s = it->second;
        return true;
    }
    bool ReadBoss(SBossState& s) override
    {
        s = gWorld.mBossState;
        return gWorld.mBoss;
    }
    const void* ReadMap(Vector2<float>& exit) override
    {
        exit = gWorld.mExit;
        return gWorld.mMap ? &gMaps[gWorld.mMap - 1] : nullptr;
    }
    bool ReadPlayer0Position(Vector2<float>& p) override
    {
        p = gWorld.mPlayer0;
        return gWorld.mPlayers.count(0) > 0;
    }
    Vector2<float> ReadCamera() override { return gWorld.mCamera; }
    bool ReadAbilities(unsigned player, SHelpAbilities& out) override
    {
        auto it = gWorld.mAbilities.find(player);
        if (it == gWorld.mAbilities.end())
            return false;
        out = it->second;
        return true;
    }
    void SetInputSuspended(bool s) override { gWorld.mSuspended = s; }
    bool FlagDefined(const std::wstring& f) override
    {
        return std::find(gWorld.mFlags.begin(), gWorld.mFlags.end(), f) != gWorld.mFlags.end();
    }
    bool HasItem(const std::wstring& id) override
    {
        return std::find(gWorld.mItems.begin(), gWorld.mItems.end(), id) != gWorld.mItems.end();
    }
    void GiveItem(const std::wstring& id, const std::wstring&) override
    {
        gWorld.mItems.push_back(id);
        gWorld.mEvents.push_back(L"given " + id);
    }
    void TakeItem(const std::wstring& id) override
    {
        auto it = std::find(gWorld.mItems.begin(), gWorld.mItems.end(), id);
        if (it != gWorld.mItems.end())
            gWorld.mItems.erase(it);
        gWorld.mEvents.push_back(L"taken " + id);
    }
    void StatementShown(const std::wstring& id) override { gWorld.mEvents.push_back(L"said " + id); }
    void CheckRestart() override { ++gWorld.mRestarts; }
    // Abilities stand for themselves by their address in gWorld.mAbilityNames.
    bool ReadAbility(const CAbility* ability, SAbilityView& view) override
    {
        auto it = gWorld.mAbilityNames.find(ability);
        if (it == gWorld.mAbilityNames.end())
            return false;
        view.mName = it->second;
        return true;
    }
};

void InstallFakeWorld()
{
    gWorld = SFakeWorld();
    static CFakeWorld world;
    IGameScreenWorld::Install(&world);
}

std::wstring KeyName(int code)
{
    const std::string s = KeyStrings::KeyToString(code);
    return std::wstring(s.begin(), s.end());
}

SHudPlayerState Player(float hp, float maxHp, float mana, float maxMana, float xp, float prev, float next)
{
    SHudPlayerState s;
    s.mHP = hp;
    s.mMaxHP = maxHp;
    s.mMana = mana;
    s.mMaxMana = maxMana;
    s.mXP = xp;
    s.mXPPreviouslyRequired = prev;
    s.mXPRequired = next;
    s.mIdleTime = 5.f;
    for (unsigned i = 0; i < SHudPlayerState::IMAGE_COUNT; ++i)
        s.mImages[i] = "data/GUI/hud/fg.png";
    return s;
}

class GameScreensTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        InstallFakeWorld();
        const auto& found = mRoot->GetChildren();
        mFoundWindows.assign(found.begin(), found.end());
    }
    // The screens a test makes live on its stack, but their windows belong to the root, which stays for the rest
    // of the process (in the game both last as long): the windows they left go with the test, so the next one
    // finds the root as this one did. The singletons' windows (the notepad, the cutscene, the dialogs) stay, as
    // the singletons keep them.
    void TearDown() override
    {
        static const std::set<std::string> screens = {
            "pl0-hud",    "pl1-hud",  "pl0-abi-bar", "pl1-abi-bar", "compass",       "Boss_hud",      "abilities0",
            "abilities1", "controls", "game-over",   "save-screen", "editor-window", "editor-confirm"};
        const std::vector<CGUIObject*> children = mRoot->GetChildren();
        for (CGUIObject* child : children)
            if (std::find(mFoundWindows.begin(), mFoundWindows.end(), child) == mFoundWindows.end() &&
                screens.count(child->GetName()))
                child->Remove();
        GuiFixture::TearDown();
    }
    void Key(int code)
    {
        Platform::KeyEvent key{};
        key.Code = code;
        if (CDialogDisplayer::msSingleton)
            CDialogDisplayer::msSingleton->KeyPressed(key);
        if (CCutscenePlayer::msSingleton)
            CCutscenePlayer::msSingleton->KeyPressed(key);
    }

private:
    std::vector<CGUIObject*> mFoundWindows;
};

TEST_F(GameScreensTest, ShowAndHideByName)
{
    CGameScreens screens;
    gWorld.mPlayers[0] = Player(10, 10, 10, 10, 0, 0, 10);
    screens.GetHud(0)->Init(0);
    CGUIObject* hud = screens.GetHud(0)->mWindow;
    auto visible = [](CGUIObject* w) { return w && w->GetVisible(); };
    const struct
    {
        const wchar_t* mCall;
        std::wstring mName;
        bool mHud, mAbilities0, mControls1, mGameOver, mNotepad;
    } steps[] = {
        {L"show", L"hud", true, false, false, false, false},
        {L"show", L"controls1", true, false, true, false, false},
        {L"hide", L"controls1", true, false, false, false, false},
        {L"show", L"abilities0", false, true, false, false, false},
        {L"hide", L"abilities1", true, false, false, false, false},
        {L"show", L"notepad", true, false, false, false, true},
        {L"hide", L"notepad", true, false, false, false, false},
        {L"show", L"game-over", true, false, false, true, false},
        {L"show", L"", true, false, false, false, false},
        {L"show", L"no-such-screen", true, false, false, false, false},
        {L"hide", L"hud", false, false, false, false, false},
    };
    for (const auto& s : steps) {
        if (std::wstring(s.mCall) == L"show")
            screens.Show(s.mName);
        else
            screens.Hide(s.mName);
        SCOPED_TRACE(std::wstring(s.mCall) + L" " + s.mName);
        EXPECT_EQ(visible(hud), s.mHud);
        EXPECT_EQ(visible(screens.GetAbilities(0)), s.mAbilities0);
        EXPECT_EQ(visible(screens.GetControls(1)), s.mControls1);
        EXPECT_EQ(visible(screens.GetGameOver()), s.mGameOver);
        EXPECT_EQ(visible(CNotepad::GetSingleton()->GetWindow()), s.mNotepad);
    }
    screens.Show(L"hud");
    screens.HideAll();
    EXPECT_FALSE(visible(hud));
}

TEST_F(GameScreensTest, HudsFollowTwoPlayers)
{
    gWorld.mPlayers[0] = Player(50, 100, 30, 60, 150, 100, 200);
    gWorld.mPlayers[1] = Player(37.5f, 100, 60, 60, 100, 100, 200);
    CHud huds[2];
    for (unsigned n = 0; n < 2; ++n) {
        huds[n].Init(n);
        huds[n].Show();
        huds[n].Update(TestSupport::STEP);
    }
    EXPECT_FLOAT_EQ(huds[0].mHpBar->mValue, 0.5f);
    EXPECT_FLOAT_EQ(huds[0].mManaBar->mValue, 0.5f);
    EXPECT_FLOAT_EQ(huds[0].mXpBar->mValue, 0.5f);
    EXPECT_FLOAT_EQ(huds[0].mAvatar->GetSequenceState(), 0.5f);
    EXPECT_FLOAT_EQ(huds[1].mHpBar->mValue, 0.375f);
    EXPECT_FLOAT_EQ(huds[1].mManaBar->mValue, 1.f);
    EXPECT_FLOAT_EQ(huds[1].mXpBar->mValue, 0.f);
    EXPECT_FLOAT_EQ(huds[1].mAvatar->GetSequenceState(), 0.625f);

    // Damage and casting show at the next step; values outside the ranges are held to them.
    gWorld.mPlayers[0].mHP = 0.f;
    gWorld.mPlayers[0].mMana = 90.f;
    gWorld.mPlayers[0].mXP = 199.f;
    huds[0].Update(TestSupport::STEP);
    EXPECT_FLOAT_EQ(huds[0].mHpBar->mValue, 0.f);
    EXPECT_FLOAT_EQ(huds[0].mManaBar->mValue, 1.f);
    EXPECT_NEAR(huds[0].mXpBar->mValue, 0.99f, 1e-4);
    EXPECT_FLOAT_EQ(huds[0].mAvatar->GetSequenceState(), CImageBox::MAX_STATE);

    // Skill points light the foreground; none darken it and empty the hint.
    gWorld.mPlayers[1].mSkillPoints = 2;
    huds[1].Update(0.f);
    EXPECT_NEAR(huds[1].mForeground->GetSequenceState(), 1.f, 1e-5);
    EXPECT_TRUE(huds[1].mForegroundText->GetVisible());
    gWorld.mPlayers[1].mSkillPoints = 0;
    huds[1].Update(0.f);
    EXPECT_FLOAT_EQ(huds[1].mForeground->GetSequenceState(), 0.f);
    EXPECT_FALSE(huds[1].mForegroundText->GetVisible());
    EXPECT_EQ(huds[1].mForegroundText->GetText(), L"");
    // The hint names the "Abilities" key whether the badge shows or not; it shows only with the badge.
    using System::Input::CBindManager;
    CBindManager::AddBindManager(L"hud-keys", 1);
    CBindManager::SetActualBindManager(CBindManager::GetBindManagersCount(1) - 1, 1);
    CBindManager::GetActualBindManager(1)->Add("Abilities", 'k', 0.f, false);
    huds[1].Hide();
    gWorld.mPlayers[1].mSkillPoints = 1;
    huds[1].Update(0.f);
    EXPECT_FALSE(huds[1].mForegroundText->GetVisible());
    EXPECT_EQ(huds[1].mForegroundText->GetText(), KeyName('k'));
    huds[1].Show();
    huds[1].Update(0.f);
    EXPECT_TRUE(huds[1].mForegroundText->GetVisible());
    EXPECT_EQ(huds[1].mForegroundText->GetText(), KeyName('k'));

    // Player 1 leaves: its HUD hides itself at every step, even right after Show.
    gWorld.mPlayers.erase(1);
    huds[1].Show();
    huds[1].Update(TestSupport::STEP);
    EXPECT_FALSE(huds[1].mWindow->GetVisible());
}

TEST_F(GameScreensTest, HudPlacementAtTwoWidths)
{
    for (unsigned width : {800u, 1024u}) {
        SetResolution(width, 600);
        CHud hud;
        hud.Init(1);
        // Player 2's window reaches 20 pixels past the right edge (its art keeps to the 160 on screen).
        EXPECT_FLOAT_EQ(hud.mWindow->GetPosition(UNIT_PIXEL).x, static_cast<float>(width) - 160.f);
        EXPECT_FLOAT_EQ(hud.mWindow->GetSize(UNIT_PIXEL).x, 180.f);
        CHud left;
        left.Init(0);
        EXPECT_FLOAT_EQ(left.mWindow->GetPosition(UNIT_PIXEL).x, 0.f);
    }
}

// The badge's pictures are drawn for that placement: nothing right of the 160 pixels player 2 keeps on screen.
TEST_F(GameScreensTest, BadgeArtKeepsToThePartOnScreen)
{
    std::vector<std::string> pictures = {"hp", "mana", "mana-flared", "xp", "fg", "fg-flared"};
    for (const char* hero : {"p0-", "p1-"})
        for (const char* part : {"circle1", "circle2", "circle3", "bg", "avatar0", "avatar4"})
            pictures.push_back(std::string(hero) + part);
    for (const std::string& name : pictures) {
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile("data/GUI/hud/" + name + ".png")) << name;
        ASSERT_EQ(image.getSize().x, static_cast<unsigned>(CHud::BADGE_SIZE)) << name;
        unsigned drawn = 0;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = static_cast<unsigned>(CHud::RIGHT_BADGE_INSET); x < image.getSize().x; ++x)
                drawn += image.getPixel(x, y).a > 0;
        EXPECT_EQ(drawn, 0u) << name << " draws past the screen's edge for player 2";
    }
}

TEST_F(GameScreensTest, NewPlayerReplacesTheOldBadge)
{
    gWorld.mPlayers[0] = Player(1, 1, 1, 1, 0, 0, 1);
    CHud hud;
    hud.Init(0);
    hud.Init(0);
    int badges = 0;
    for (CGUIObject* child : mRoot->GetChildren())
        badges += child->GetName() == "pl0-hud";
    EXPECT_EQ(badges, 1);
    EXPECT_EQ(hud.mSequenceIcons.size(), CHud::SEQUENCE_ICONS);
}

TEST_F(GameScreensTest, SequenceIconsAndManaFlash)
{
    gWorld.mPlayers[0] = Player(1, 1, 1, 1, 0, 0, 1);
    CHud hud;
    hud.Init(0);
    hud.Show();
    SHudPlayerState& p = gWorld.mPlayers[0];
    p.mSequence = {0, 2};
    p.mIdleTime = 0.2f;
    hud.Update(0.f);
    // base = 60 - 15 * 0.2 / 0.6 = 55: icon 0 at 25 degrees, icon 1 at 40.
    const float angles[] = {25.f, 40.f};
    const int keys[] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        CImageBox* icon = hud.mSequenceIcons[i];
        ASSERT_TRUE(icon->GetVisible());
        const float t = angles[i] * 3.14159265f / 180.f;
        EXPECT_NEAR(icon->GetPosition(UNIT_PERCENT).x * 100.f, 50.f + 50.f * std::sin(t) - 5.f, 1e-3);
        EXPECT_NEAR(icon->GetPosition(UNIT_PERCENT).y * 100.f, 50.f + 50.f * std::cos(t) - 5.f, 1e-3);
        EXPECT_FLOAT_EQ(icon->GetSequenceState(), static_cast<float>(keys[i]) / 3.f);
    }
    for (unsigned i = 2; i < CHud::SEQUENCE_ICONS; ++i)
        EXPECT_FALSE(hud.mSequenceIcons[i]->GetVisible());

    // The perform failed for lack of mana: the sequence is cleared and the mana ring flashes.
    p.mSequence.clear();
    p.mLastResult = 1;
    hud.Update(0.f);
    EXPECT_FLOAT_EQ(hud.mFlareTime, CHud::FLARE_TIME);
    hud.Update(0.15f);
    EXPECT_NEAR(hud.mManaFlaredBar->mAlpha, 1.f, 1e-4);
    EXPECT_NEAR(hud.mManaBar->mAlpha, 0.f, 1e-4);

    // A one-key ability shows no icon while it casts; a sequence goes after 1.5 s without a key.
    p.mLastSequence = {3};
    p.mPerformerState = 1;
    hud.Update(0.f);
    EXPECT_FALSE(hud.mSequenceIcons[0]->GetVisible());
    p.mPerformerState = 0;
    p.mSequence = {1, 1, 1};
    p.mIdleTime = 1.5f;
    hud.Update(0.f);
    for (CImageBox* icon : hud.mSequenceIcons)
        EXPECT_FALSE(icon->GetVisible());
}

TEST_F(GameScreensTest, BossBarFollowsTheFight)
{
    CBossHud boss;
    boss.Init();
    boss.Show();
    EXPECT_FALSE(boss.mWindow->GetVisible());
    int wolf = 0;
    gWorld.mBoss = true;
    gWorld.mBossState = {&wolf, L"wolf", 50.f, 100.f};
    boss.Update(TestSupport::STEP);
    EXPECT_TRUE(boss.mWindow->GetVisible());
    EXPECT_FLOAT_EQ(boss.mBar->mValue, 0.5f);
    const struct
    {
        float mHP;
        float mValue;
    } bars[] = {{100.f, 1.f}, {150.f, 1.f}, {-5.f, 0.f}, {25.f, 0.25f}};
    for (const auto& b : bars) {
        gWorld.mBossState.mHP = b.mHP;
        boss.Update(TestSupport::STEP);
        EXPECT_FLOAT_EQ(boss.mBar->mValue, b.mValue) << b.mHP;
    }
    // The bar's name is the locale's text for the id, whatever its letter case; an id the locale does not name
    // shows the locale's answer for a missing text.
    CLocalizator::GetSingleton()->LoadLanguage("en");
    const struct
    {
        const wchar_t* mId;
        std::wstring mShown;
    } names[] = {
        {L"goblin-chief", L"The Goblin Chief"},
        {L"Wolf-Greyfang", L"Greyfang"},
        {L"pack-leader", CLocalizator::notFound},
    };
    for (const auto& n : names) {
        gWorld.mBossState.mId = n.mId;
        boss.Update(TestSupport::STEP);
        EXPECT_EQ(boss.mName->GetText(), n.mShown) << n.mId;
    }
    gWorld.mBoss = false;
    boss.Update(TestSupport::STEP);
    EXPECT_FALSE(boss.mWindow->GetVisible());
    boss.Show();
    EXPECT_FALSE(boss.mWindow->GetVisible());
}

TEST_F(GameScreensTest, CompassPointsAtTheExitAndSlides)
{
    const struct
    {
        float mDx, mDy, mSlide;
    } slides[] = {{0.f, 0.f, 1.f}, {0.5f, 0.5f, 1.f}, {0.8f, 0.f, 0.72f}, {1.f, 0.f, 0.f}, {3.f, 4.f, 0.f}};
    for (const auto& s : slides)
        EXPECT_NEAR(CCompass::SlideFor(s.mDx, s.mDy), s.mSlide, 1e-5) << s.mDx << "," << s.mDy;

    CCompass compass;
    compass.Init();
    gWorld.mPlayers[0] = Player(1, 1, 1, 1, 0, 0, 1);
    gWorld.mPlayer0 = {10.f, 10.f};
    // Without a map nothing is found and the compass stays hidden.
    compass.Show();
    EXPECT_FALSE(compass.mWindow->GetVisible());
    gWorld.mMap = 1;
    gWorld.mExit = {10.f, 2.f};
    compass.Show();
    EXPECT_TRUE(compass.mWindow->GetVisible());
    const struct
    {
        Vector2<float> mExit;
        int mRotation;
    } directions[] = {{{10.f, 2.f}, 360}, {{2.f, 10.f}, 90}, {{10.f, 20.f}, 180}, {{20.f, 10.f}, 270}};
    for (const auto& d : directions) {
        gWorld.mExit = d.mExit;
        gWorld.mMap = gWorld.mMap == 1 ? 2 : 1; // another map: the exit is looked up again
        compass.Update(TestSupport::STEP);
        EXPECT_EQ(compass.mRotation, d.mRotation);
        EXPECT_FLOAT_EQ(compass.mArrow->GetRotation(), static_cast<float>(d.mRotation));
    }
    // Player 0 under the compass pushes it below the screen edge.
    gWorld.mCamera = {640.f, 640.f - 300.f + 40.f};
    compass.Update(TestSupport::STEP);
    EXPECT_FLOAT_EQ(compass.mWindow->GetPosition(UNIT_PIXEL).y, 600.f);
    gWorld.mPlayer0 = {13.f, 10.f};
    compass.Update(TestSupport::STEP);
    EXPECT_FLOAT_EQ(compass.mWindow->GetPosition(UNIT_PIXEL).y, 510.f);
    // A map without exit keeps the compass hidden.
    gWorld.mMap = gWorld.mMap == 1 ? 2 : 1;
    gWorld.mExit = {0.f, 0.f};
    compass.Update(TestSupport::STEP);
    compass.Show();
    EXPECT_FALSE(compass.mWindow->GetVisible());
}

TEST_F(GameScreensTest, NotepadPages)
{
    CNotepad* notepad = CNotepad::GetSingleton();
    // Opened by its key with no page chosen: the text stays as it was, new pages or not.
    notepad->Show(L"");
    EXPECT_EQ(notepad->GetPageText()->GetText(), L"");
    notepad->AddNote(L"Stones", L"Three stones stand.");
    notepad->Show(L"");
    EXPECT_EQ(notepad->GetPageText()->GetText(), L"");
    notepad->Clear();
    notepad->AddNote(L"Wolves", L"Howling in the east.");
    notepad->AddNote(L"Stones", L"Three stones stand.");
    notepad->AddNote(L"Wolves", L"The pack leader is grey.");
    notepad->AddNote(L"wolves", L"A page of its own.");
    ASSERT_EQ(notepad->GetPages().size(), 3u);
    EXPECT_EQ(notepad->GetPages()[0].mNotes.size(), 2u);
    EXPECT_EQ(notepad->GetPages()[2].mCaptionButton->GetPosition(UNIT_PIXEL).y, 40.f);
    notepad->Show(L"Wolves");
    EXPECT_TRUE(notepad->GetWindow()->GetVisible());
    EXPECT_EQ(notepad->GetPageText()->GetText(), L"Howling in the east.\n\nThe pack leader is grey.\n\n");
    // Opened again by its key (the screen set shows the empty caption): the chosen page as it is now, with the note a
    // quest wrote while the notepad was closed.
    notepad->Hide();
    notepad->AddNote(L"Wolves", L"The pack is scattered.");
    notepad->Show(L"");
    EXPECT_EQ(notepad->GetPageText()->GetText(),
              L"Howling in the east.\n\nThe pack leader is grey.\n\nThe pack is scattered.\n\n");
    // Clicking a caption shows its page.
    notepad->GetPages()[1].mCaptionButton->mClickCallbackArg(notepad->GetPages()[1].mCaptionButton->mClickArgument);
    EXPECT_EQ(notepad->GetPageText()->GetText(), L"Three stones stand.\n\n");
    notepad->Clear();
    EXPECT_TRUE(notepad->GetPages().empty());
    EXPECT_EQ(notepad->FindPage(L"Wolves"), nullptr);
    // A new game's notepad has no page chosen, even where a page of the old caption comes back.
    notepad->AddNote(L"Stones", L"Four stones now.");
    notepad->Show(L"");
    EXPECT_EQ(notepad->GetPageText()->GetText(), L"");
}

// More pages than the caption list shows: its bar stands upright beside the list with a handle a twentieth of its
// height, a drag down the bar brings the last caption into the list (a sideways drag moves nothing), and a click on
// that caption shows its page. The page's own bar is upright too.
TEST_F(GameScreensTest, NotepadOfFortyPagesScrollsToItsLastPageByItsBar)
{
    CNotepad* notepad = CNotepad::GetSingleton();
    notepad->Clear();
    for (int n = 0; n < 40; ++n)
        notepad->AddNote(L"Page " + std::to_wstring(n), L"Note of page " + std::to_wstring(n) + L".");
    notepad->Show(L"");
    Step();
    Step();
    for (CScrollBar* bar : {notepad->GetCaptionBar(), notepad->GetPageBar()}) {
        Vector2<float> position, size;
        bar->GetHandleData(position, size);
        EXPECT_FLOAT_EQ(size.x, bar->GetGlobalSize().x) << bar->GetName();
        EXPECT_FLOAT_EQ(size.y, bar->GetGlobalSize().y * 0.05f) << bar->GetName();
    }
    CButton* last = notepad->GetPages().back().mCaptionButton;
    const CGUIObject* list = last->GetParent();
    auto inList = [&](const CGUIObject* w) {
        const float top = w->GetGlobalPosition().y;
        return top >= list->GetGlobalPosition().y &&
               top + w->GetGlobalSize().y <= list->GetGlobalPosition().y + list->GetGlobalSize().y + 0.5f;
    };
    ASSERT_FALSE(inList(last)) << "forty captions are more than the list shows";
    ASSERT_TRUE(inList(notepad->GetPages().front().mCaptionButton));

    CScrollBar* bar = notepad->GetCaptionBar();
    const float x = bar->GetGlobalPosition().x + bar->GetGlobalSize().x / 2.f;
    const float top = bar->GetGlobalPosition().y + 2.f;
    mRoot->mPrevEvent = MOUSE_MOVE;
    Send(x, top, MOUSE_PRESS_LEFT);
    Send(x + 200.f, top, MOUSE_MOVE);
    Send(x + 200.f, top, MOUSE_RELEASE_LEFT);
    Step();
    Step();
    EXPECT_EQ(bar->GetStepIndex(), 0u) << "a sideways drag scrolls nothing";
    EXPECT_TRUE(inList(notepad->GetPages().front().mCaptionButton));

    mRoot->mPrevEvent = MOUSE_MOVE;
    Send(x, top, MOUSE_PRESS_LEFT);
    Send(x, bar->GetGlobalPosition().y + bar->GetGlobalSize().y + 50.f, MOUSE_MOVE);
    Send(x, bar->GetGlobalPosition().y + bar->GetGlobalSize().y + 50.f, MOUSE_RELEASE_LEFT);
    Step();
    Step();
    EXPECT_FLOAT_EQ(bar->GetStepValue(), 1.f);
    ASSERT_TRUE(inList(last)) << last->GetGlobalPosition().y;
    EXPECT_FALSE(inList(notepad->GetPages().front().mCaptionButton));
    mRoot->mPrevEvent = MOUSE_MOVE;
    Click(last->GetGlobalPosition().x + 10.f, last->GetGlobalPosition().y + last->GetGlobalSize().y / 2.f);
    EXPECT_EQ(notepad->GetPageText()->GetText(), L"Note of page 39.\n\n");
    notepad->Hide();
    notepad->Clear();
}

TEST_F(GameScreensTest, CutsceneTimetable)
{
    CCutscenePlayer* player = CCutscenePlayer::GetSingleton();
    player->PlayCutscene("tests/fixtures/GUI/timetable.xml");
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_TRUE(gWorld.mSuspended);
    // The caption box lies at the bottom of the picture and shows for the whole cutscene, between captions too: as
    // high as its lines, it stands on 98 % of the picture's height.
    EXPECT_NEAR(player->GetText()->GetPosition(UNIT_PERCENT).x, 0.05f, 1e-4f);
    EXPECT_NEAR(player->GetText()->GetPosition(UNIT_PERCENT).y, 0.98f, 1e-4f);
    EXPECT_NEAR(player->GetText()->GetSize(UNIT_PERCENT).x, 0.90f, 1e-4f);
    EXPECT_EQ(player->GetText()->GetSize(UNIT_PERCENT).y, 0.f);
    struct SState
    {
        float mClock;
        std::string mImage;
        std::wstring mCaption;
        float mZoom;
        bool mPlaying;
    };
    const SState timetable[] = {
        {0.025f, "data/cutscene/opening-1.png", L"first", 1.f, true},
        {1.0f, "data/cutscene/opening-1.png", L"first", 1.f, true},
        {1.025f, "data/cutscene/opening-2.png", L"second", 0.99375f, true},
        // The first caption's expiry leaves the second, which replaced it, on screen.
        {1.55f, "data/cutscene/opening-2.png", L"second", 0.8625f, true},
        {2.0f, "data/cutscene/opening-2.png", L"second", 0.75f, true},
        {2.55f, "data/cutscene/opening-2.png", L"", 0.6125f, true},
        {2.95f, "data/cutscene/opening-2.png", L"", 0.5125f, true},
        // The camera reaches its target as its time runs out, and with it the timetable ends.
        {3.05f, "", L"", 0.5f, false},
    };
    float clock = 0.f;
    for (const SState& s : timetable) {
        while (clock < s.mClock - 1e-4f) {
            player->FrameStarted(TestSupport::STEP);
            clock += TestSupport::STEP;
        }
        SCOPED_TRACE(s.mClock);
        EXPECT_EQ(player->IsPlaying(), s.mPlaying);
        EXPECT_EQ(player->GetImage()->GetVisible(), s.mPlaying);
        EXPECT_EQ(player->GetText()->GetVisible(), s.mPlaying);
        if (!s.mPlaying)
            continue;
        ASSERT_EQ(player->GetImage()->GetSequence().size(), 1u);
        EXPECT_EQ(player->GetImage()->GetSequence()[0], s.mImage);
        EXPECT_EQ(player->GetText()->GetText(), s.mCaption);
        EXPECT_NEAR(player->GetImage()->mZoom, s.mZoom, 0.01);
    }
    EXPECT_NEAR(player->GetImage()->mZoom, 0.5f, 1e-3);
    EXPECT_NEAR(player->GetImage()->mPan.x, 1.f, 1e-3);
    EXPECT_FALSE(gWorld.mSuspended);
}

TEST_F(GameScreensTest, CutsceneEscapeAndBadFiles)
{
    CCutscenePlayer* player = CCutscenePlayer::GetSingleton();
    Key(KeyCodes::ESCAPE); // idle: nothing
    EXPECT_FALSE(player->IsPlaying());
    player->PlayCutscene("data/cutscene/opening.xml");
    player->FrameStarted(TestSupport::STEP);
    ASSERT_TRUE(player->IsPlaying());
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->GetImage()->GetVisible());
    EXPECT_FALSE(player->GetText()->GetVisible());
    EXPECT_FALSE(gWorld.mSuspended);
    // A missing file, or a file of another kind, ends what plays and starts nothing.
    for (const char* bad : {"tests/fixtures/GUI/missing.xml", "data/player/player0.xml"}) {
        player->PlayCutscene("data/cutscene/opening.xml");
        ASSERT_TRUE(player->IsPlaying());
        player->PlayCutscene(bad);
        EXPECT_FALSE(player->IsPlaying()) << bad;
    }
}

// A dialog: start -> npc "hello" (said) -> three options; one needs a flag, one is forbidden by a flag, one
// gives an item away; an npc line hands an item over.
SDialogView SampleDialog()
{
    SDialogView view;
    auto node = [&](std::string type, std::wstring text, std::vector<unsigned> children) {
        SDialogNodeView n;
        n.mType = std::move(type);
        n.mText = std::move(text);
        n.mChildren = std::move(children);
        view.mNodes.push_back(n);
        return view.mNodes.size() - 1;
    };
    node("start", L"", {1});
    node("npc", L"Hello, wanderer.", {2, 3, 4, 5, 99});
    node("option", L"Who are you?", {6});
    node("option", L"I have the key.", {});
    node("option", L"Secret.", {});
    node("option", L"Goodbye.", {});
    node("npc", L"A keeper. Take this.", {});
    view.mNodes[1].mUniqueId = L"hello";
    view.mNodes[3].mItemId = L"key";
    view.mNodes[4].mRequiredFlag = L"secret";
    view.mNodes[5].mForbiddenFlag = L"rude";
    view.mNodes[6].mItemId = L"amulet";
    view.mNodes[6].mItemName = L"Amulet";
    return view;
}

TEST_F(GameScreensTest, DialogAvailability)
{
    CDialogDisplayer* d = CDialogDisplayer::GetSingleton();
    SDialogNodeView n;
    const struct
    {
        const char* mType;
        std::wstring mRequired, mForbidden, mItem;
        std::vector<std::wstring> mFlags, mItems;
        bool mAvailable;
    } cases[] = {
        {"npc", L"", L"", L"", {}, {}, true},        {"npc", L"a", L"", L"", {}, {}, false},
        {"npc", L"a", L"", L"", {L"a"}, {}, true},   {"option", L"", L"b", L"", {L"b"}, {}, false},
        {"option", L"", L"b", L"", {}, {}, true},    {"npc", L"", L"", L"gem", {}, {}, true},
        {"player", L"", L"", L"gem", {}, {}, false}, {"option", L"", L"", L"gem", {}, {L"gem"}, true},
        {"start", L"", L"", L"gem", {}, {}, false},
    };
    for (const auto& c : cases) {
        n.mType = c.mType;
        n.mRequiredFlag = c.mRequired;
        n.mForbiddenFlag = c.mForbidden;
        n.mItemId = c.mItem;
        gWorld.mFlags = c.mFlags;
        gWorld.mItems = c.mItems;
        EXPECT_EQ(d->IsNodeAvailable(&n), c.mAvailable) << c.mType << " " << &c - cases;
    }
}

TEST_F(GameScreensTest, DialogWalksLinesChoicesAndKeys)
{
    CDialogDisplayer* d = CDialogDisplayer::GetSingleton();
    const SDialogView view = SampleDialog();
    gWorld.mFlags = {L"rude"};
    d->DisplayDialog(&view);
    EXPECT_TRUE(gWorld.mSuspended);
    EXPECT_EQ(d->GetState(), CDialogDisplayer::CHOOSE_NEXT);
    d->FrameStarted(TestSupport::STEP);
    ASSERT_EQ(d->GetState(), CDialogDisplayer::LINE_SHOWN);
    EXPECT_TRUE(d->GetStatement()->GetVisible());
    EXPECT_EQ(d->GetStatement()->GetText(), L"Hello, wanderer.");
    EXPECT_EQ(gWorld.mEvents, std::vector<std::wstring>{L"said hello"});
    Key(KeyCodes::SPACE);
    EXPECT_EQ(d->GetState(), CDialogDisplayer::CHOOSE_NEXT);
    d->FrameStarted(TestSupport::STEP);
    // Only "Who are you?" is on offer: no key, no secret flag, the player was rude.
    ASSERT_EQ(d->GetState(), CDialogDisplayer::CHOICES_SHOWN);
    ASSERT_EQ(d->GetChoiceWidgets().size(), 1u);
    d->ExitDialog();
    EXPECT_FALSE(gWorld.mSuspended);

    gWorld.mFlags = {L"secret"};
    gWorld.mItems = {L"key"};
    gWorld.mEvents.clear();
    d->DisplayDialog(&view);
    d->FrameStarted(TestSupport::STEP);
    Key(KeyCodes::SPACE);
    d->FrameStarted(TestSupport::STEP);
    ASSERT_EQ(d->GetChoiceWidgets().size(), 4u);
    EXPECT_EQ(d->GetChoiceWidgets()[0]->GetText(), L"Who are you?");
    // Down three times and once more wraps to the first; Up from the first selects the last.
    const struct
    {
        int mKey;
        unsigned mSelected;
    } moves[] = {{KeyCodes::DOWN, 1}, {KeyCodes::DOWN, 2}, {KeyCodes::DOWN, 3}, {KeyCodes::DOWN, 0},
                 {KeyCodes::UP, 3},   {KeyCodes::UP, 2},   {KeyCodes::DOWN, 3}, {KeyCodes::DOWN, 0}};
    for (const auto& m : moves) {
        Key(m.mKey);
        EXPECT_EQ(d->GetSelected(), m.mSelected);
    }
    // Return on "Who are you?" shows it as a line; the keeper's answer hands the amulet over.
    Key(KeyCodes::RETURN);
    EXPECT_EQ(d->GetState(), CDialogDisplayer::LINE_SHOWN);
    EXPECT_EQ(d->GetStatement()->GetText(), L"Who are you?");
    EXPECT_TRUE(d->GetChoiceWidgets().empty());
    EXPECT_FALSE(d->GetOptions()->GetVisible());
    Key(KeyCodes::SPACE);
    d->FrameStarted(TestSupport::STEP);
    EXPECT_EQ(d->GetStatement()->GetText(), L"A keeper. Take this.");
    EXPECT_EQ(gWorld.mEvents, (std::vector<std::wstring>{L"said hello", L"given amulet"}));
    // The answer has no children: the dialog ends at the step after Space, and the input comes back.
    Key(KeyCodes::SPACE);
    d->FrameStarted(TestSupport::STEP);
    EXPECT_EQ(d->GetState(), CDialogDisplayer::NO_DIALOG);
    EXPECT_FALSE(gWorld.mSuspended);
    EXPECT_FALSE(d->GetStatement()->GetVisible());

    // Giving the key away takes it.
    d->DisplayDialog(&view);
    d->FrameStarted(TestSupport::STEP);
    Key(KeyCodes::SPACE);
    d->FrameStarted(TestSupport::STEP);
    Key(KeyCodes::DOWN);
    Key(KeyCodes::SPACE);
    EXPECT_EQ(gWorld.mEvents.back(), L"taken key");
    EXPECT_EQ(gWorld.mItems, std::vector<std::wstring>{L"amulet"});
}

// The talk box and the choices open under the HUD badges' band, except while the talking player stands in the
// upper half of the screen: one who talks to it would be under that band, so they open low, above the compass.
TEST_F(GameScreensTest, TalkBoxesOpenAwayFromTheTalkingPlayer)
{
    CDialogDisplayer* d = CDialogDisplayer::GetSingleton();
    const SDialogView view = SampleDialog();
    gWorld.mFlags = {L"secret"};
    gWorld.mItems = {L"key"};
    gWorld.mCamera = {640.f, 640.f};
    const float band = CHud::TALK_BAR_TOP;
    const float low = 600.f - 100.f; // where a low box ends
    const struct
    {
        const char* mWhere;
        bool mPlayer;
        float mTileY;
        bool mLow;
    } cases[] = {
        {"a tile above the middle", true, 9.f, true},
        {"in the middle", true, 10.f, true},
        {"a tile below the middle", true, 11.f, false},
        {"no player", false, 0.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhere);
        gWorld.mPlayers.clear();
        if (c.mPlayer)
            gWorld.mPlayers[0] = Player(100, 100, 10, 10, 0, 0, 100);
        gWorld.mPlayer0 = {10.f, c.mTileY};
        d->DisplayDialog(&view);
        d->FrameStarted(TestSupport::STEP);
        ASSERT_EQ(d->GetState(), CDialogDisplayer::LINE_SHOWN);
        Step();
        const CGUIObject* line = d->GetStatement();
        ASSERT_GT(line->GetGlobalSize().y, 40.f);
        if (c.mLow)
            EXPECT_FLOAT_EQ(line->GetGlobalPosition().y + line->GetGlobalSize().y, low);
        else
            EXPECT_FLOAT_EQ(line->GetGlobalPosition().y, band);
        Key(KeyCodes::SPACE);
        d->FrameStarted(TestSupport::STEP);
        ASSERT_EQ(d->GetState(), CDialogDisplayer::CHOICES_SHOWN);
        Step();
        const CGUIObject* choices = d->GetOptions();
        if (c.mLow)
            EXPECT_FLOAT_EQ(choices->GetGlobalPosition().y + choices->GetGlobalSize().y, low);
        else
            EXPECT_FLOAT_EQ(choices->GetGlobalPosition().y, band);
        d->ExitDialog();
    }
    gWorld.mPlayers.clear();
}

// Percent widths are of the parent's whole width while a child starts inside its padding: the choices keep inside
// the box's padding, so a long choice wraps there instead of running past the box's edge.
TEST_F(GameScreensTest, ALongChoiceWrapsInsideTheChoicesBox)
{
    CLocalizator::GetSingleton()->LoadLanguage("en");
    CDialogDisplayer* d = CDialogDisplayer::GetSingleton();
    SDialogView view;
    view.mNodes.resize(3);
    view.mNodes[0].mType = "start";
    view.mNodes[0].mChildren = {1, 2};
    std::wstring longText;
    for (int n = 0; n < 12; ++n)
        longText += L"I will go past the old stones and the ford and ask the hermit again. ";
    for (unsigned n : {1u, 2u}) {
        view.mNodes[n].mType = "option";
        view.mNodes[n].mText = longText;
    }
    d->DisplayDialog(&view);
    d->FrameStarted(TestSupport::STEP);
    ASSERT_EQ(d->GetState(), CDialogDisplayer::CHOICES_SHOWN);
    Step();
    Step();
    const float right = d->GetOptions()->GetInnerRect().Right;
    for (CTextArea* choice : d->GetChoiceWidgets()) {
        ASSERT_NE(choice->GetSFString(), nullptr);
        EXPECT_GT(choice->GetLineCount(), 1u);
        EXPECT_LE(choice->GetGlobalPosition().x + choice->GetGlobalSize().x, right + 0.5f);
        // A glyph's overhang past its advance may reach a pixel or two further.
        EXPECT_LE(choice->GetSFString()->getGlobalBounds().left + choice->GetSFString()->getGlobalBounds().width,
                  right + 3.f);
    }
    d->ExitDialog();
}

// A dialog whose silent nodes lead back to themselves shows nothing and would hold the input for good: it ends,
// with a warning, after a bounded number of steps, and the input comes back. A dialog that loops through shown
// lines goes on as long as the player reads it.
TEST_F(GameScreensTest, DialogThatLeadsBackToItselfEnds)
{
    CDialogDisplayer* d = CDialogDisplayer::GetSingleton();
    const struct
    {
        const char* mName;
        std::vector<std::pair<std::string, std::vector<unsigned>>> mNodes;
    } loops[] = {
        {"a silent node of its own", {{"start", {1}}, {"", {1}}}},
        {"two silent nodes", {{"start", {1}}, {"", {2}}, {"pause", {1}}}},
        {"silent back to the start", {{"start", {1}}, {"", {0}}}},
    };
    for (const auto& loop : loops) {
        SDialogView view;
        for (const auto& [type, children] : loop.mNodes) {
            SDialogNodeView n;
            n.mType = type;
            n.mUniqueId = L"step";
            n.mChildren = children;
            view.mNodes.push_back(n);
        }
        gWorld.mEvents.clear();
        d->DisplayDialog(&view);
        unsigned steps = 0;
        while (d->IsOpen() && steps < 10 * CDialogDisplayer::MAX_SILENT_PASSES) {
            d->FrameStarted(TestSupport::STEP);
            ++steps;
        }
        EXPECT_FALSE(d->IsOpen()) << loop.mName;
        EXPECT_LE(steps, CDialogDisplayer::MAX_SILENT_PASSES + 1) << loop.mName;
        EXPECT_FALSE(gWorld.mSuspended) << loop.mName;
        EXPECT_LE(gWorld.mEvents.size(), CDialogDisplayer::MAX_SILENT_PASSES + 1u) << loop.mName;
    }

    SDialogView talk;
    for (const auto& [type, children] :
         std::vector<std::pair<std::string, std::vector<unsigned>>>{{"start", {1}}, {"npc", {2}}, {"player", {1}}}) {
        SDialogNodeView n;
        n.mType = type;
        n.mText = L"again";
        n.mChildren = children;
        talk.mNodes.push_back(n);
    }
    d->DisplayDialog(&talk);
    for (unsigned line = 0; line < 2 * CDialogDisplayer::MAX_SILENT_PASSES; ++line) {
        d->FrameStarted(TestSupport::STEP);
        ASSERT_EQ(d->GetState(), CDialogDisplayer::LINE_SHOWN) << line;
        Key(KeyCodes::SPACE);
    }
    d->ExitDialog();
}

TEST_F(GameScreensTest, DialogKeyNamesFillPlaceholders)
{
    using System::Input::CBindManager;
    CBindManager::AddBindManager(L"test-keys", 0);
    CBindManager::SetActualBindManager(L"test-keys", 0);
    CBindManager* keys = CBindManager::GetActualBindManager(0);
    ASSERT_NE(keys, nullptr);
    keys->Add("Abi-0", 'q', 0.f, false);
    keys->Add("MoveUp", 'w', 0.f, false);
    auto name = [](int code) {
        const std::string s = KeyStrings::KeyToString(code);
        return std::wstring(s.begin(), s.end());
    };
    const std::wstring q = name('q'), w = name('w');
    const struct
    {
        std::wstring mText;
        std::vector<std::string> mParameters;
        std::wstring mResult;
    } cases[] = {
        {L"Cast with %1, walk with %2.",
         {"PLAYER0_BIND_Abi-0", "PLAYER0_BIND_MoveUp"},
         L"Cast with " + q + L", walk with " + w + L"."},
        {L"%1 and %1", {"PLAYER0_BIND_Abi-0"}, q + L" and " + q},
        // An unbound action gives no value; the next parameter takes its number.
        {L"%1 %2", {"PLAYER0_BIND_Nothing", "PLAYER0_BIND_MoveUp"}, w + L" %2"},
        {L"%1", {"SOMETHING_ELSE"}, L"%1"},
        // A text is never a format.
        {L"100%s %d %1", {"PLAYER0_BIND_Abi-0"}, L"100%s %d " + q},
        {L"%1", {}, L"%1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDialogDisplayer::ParametrizeText(c.mText, c.mParameters), c.mResult) << c.mText;
    // Ten values: only %1 to %9 are filled.
    std::vector<std::string> ten(10, "PLAYER0_BIND_MoveUp");
    EXPECT_EQ(CDialogDisplayer::ParametrizeText(L"%9%10", ten), w + w + L"0");
}

// A line that says where to walk names the keys of the player's own scheme: turning keys where it turns, the
// absolute keys where it walks by the screen's sides, the sidestep keys where the mouse turns.
TEST_F(GameScreensTest, TheWalkWordsNameTheKeysThePlayersSchemeWalksWith)
{
    using System::Input::CBindManager;
    const struct
    {
        const wchar_t* mScheme;
        bool mAbsolute;
        std::vector<std::pair<const char*, int>> mBinds;
        std::string mWalked;
    } cases[] = {
        {L"walk-turning",
         false,
         {{"MoveUp", 'w'},
          {"MoveDown", 's'},
          {"TurnLeft", 'a'},
          {"TurnRight", 'd'},
          {"MoveLeft", 'q'},
          {"MoveRight", 'e'}},
         "wasd"},
        {L"walk-absolute",
         true,
         {{"MoveUpAbs", 'i'}, {"MoveDownAbs", 'k'}, {"MoveLeftAbs", 'j'}, {"MoveRightAbs", 'l'}},
         "ijkl"},
        {L"walk-mouse-look",
         false,
         {{"MoveUp", 'w'}, {"MoveDown", 's'}, {"MoveLeft", 'a'}, {"MoveRight", 'd'}},
         "wasd"},
        // An absolute scheme that binds the forward key alone: what it binds is named, the rest gives no value.
        {L"walk-forward-only", true, {{"MoveUp", 'u'}}, "u"},
    };
    for (const auto& c : cases) {
        CBindManager::AddBindManager(c.mScheme, 0);
        CBindManager::SetActualBindManager(c.mScheme, 0);
        CBindManager* keys = CBindManager::GetActualBindManager(0);
        ASSERT_NE(keys, nullptr);
        keys->SetIsAbsolute(c.mAbsolute);
        for (const auto& [action, key] : c.mBinds)
            keys->Add(action, key, 0.f, false);
        std::wstring expected;
        for (size_t i = 0; i < 4; ++i) {
            const std::string name =
                i < c.mWalked.size() ? KeyStrings::KeyToString(c.mWalked[i]) : "%" + std::to_string(i + 1);
            expected += (i ? L" " : L"") + std::wstring(name.begin(), name.end());
        }
        EXPECT_EQ(
            CDialogDisplayer::ParametrizeText(L"%1 %2 %3 %4", {"PLAYER0_BIND_Walk-Up", "PLAYER0_BIND_Walk-Left",
                                                               "PLAYER0_BIND_Walk-Down", "PLAYER0_BIND_Walk-Right"}),
            expected)
            << c.mScheme;
    }
}

} // namespace

TEST_F(GameScreensTest, ControlHelpListsAbilitiesWithTheirKeys)
{
    using System::Input::CBindManager;
    CBindManager keys(L"help-keys", 0);
    const std::wstring q = KeyName('q'), w = KeyName('w'), e = KeyName('e'), r = KeyName('r'), z = KeyName('z'),
                       s = KeyName('s');
    SHelpAbilities owned;
    owned.mOwned = {
        {L"Spark", "a", false}, {L"Fireball", "ab", false}, {L"Nova", "dca", false}, {L"Aura", "abc", true}};
    SHelpAbilities slotted = owned;
    slotted.mSlots = {L"Heal", L"", L"Frost"};
    const struct
    {
        const char* mName;
        std::vector<std::pair<const char*, int>> mBinds;
        const SHelpAbilities* mAbilities;
        std::wstring mLeft, mRight;
    } cases[] = {
        // Single letters are the slots' business and passives are never typed.
        {"sequences",
         {{"Abi-0", 'q'}, {"Abi-1", 'w'}, {"Abi-2", 'e'}, {"Abi-3", 'r'}},
         &owned,
         L"\nFireball\nNova\n",
         L"\n" + q + L", " + w + L"\n" + r + L", " + e + L", " + q + L"\n"},
        {"second keys stand in",
         {{"Abi-0", 'q'}, {"AbiX-1", 'z'}, {"Abi-2", 'e'}, {"Abi-3", 'r'}},
         &owned,
         L"\nFireball\nNova\n",
         L"\n" + q + L", " + z + L"\n" + r + L", " + e + L", " + q + L"\n"},
        // A slot is named by its ability key, as the ability bar labels it, else by its own quick key; an empty
        // slot has no line.
        {"slots",
         {{"Slot-0", 's'}, {"Abi-0", 'q'}, {"Slot-2", 'z'}, {"AbiX-2", 'e'}},
         &slotted,
         L"Heal\nFrost\n\nFireball\nNova\n",
         q + L"\n" + z + L"\n\n" + q + L", \n" + L", " + e + L", " + q + L"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        keys.mBinds.clear();
        for (const auto& [action, key] : c.mBinds)
            keys.mBinds[action] = key;
        std::wstring left, right;
        CGameScreens::ListAbilityKeys(*c.mAbilities, &keys, left, right);
        EXPECT_EQ(left, c.mLeft);
        EXPECT_EQ(right, c.mRight);
    }
    // Without a key map the slots keep their names and no key is shown.
    std::wstring left, right;
    CGameScreens::ListAbilityKeys(slotted, nullptr, left, right);
    EXPECT_EQ(left, L"Heal\nFrost\n\nFireball\nNova\n");
    EXPECT_EQ(right, L"\n, \n, , \n");
}

TEST_F(GameScreensTest, ControlHelpFillsOnOpeningOnlyForAPlayerThere)
{
    gWorld.mAbilities[0].mOwned = {{L"Fireball", "ab", false}};
    CGameScreens screens;
    auto text = [&](unsigned player, const char* name) {
        auto* area = dynamic_cast<CTextArea*>(screens.GetControls(player)->FindObject(name));
        return area ? area->GetText() : L"<none>";
    };
    const std::wstring help = text(1, "help");
    screens.Show(L"controls0");
    EXPECT_TRUE(screens.GetControls(0)->GetVisible());
    EXPECT_EQ(text(0, "abilities-txt-left"), L"\nFireball\n");
    // The slots are those of the player's ability bar, as the player dragged them there.
    int frost = 0;
    auto* ability = reinterpret_cast<CAbility*>(&frost);
    gWorld.mAbilityNames[ability] = L"Frost";
    screens.SetSlotAbility(0, 2, ability);
    screens.Show(L"controls0");
    EXPECT_EQ(text(0, "abilities-txt-left"), L"Frost\n\nFireball\n");
    screens.SetSlotAbility(0, 2, nullptr);
    // Player 1 is not there: the window opens with its texts as they were.
    screens.Show(L"controls1");
    EXPECT_TRUE(screens.GetControls(1)->GetVisible());
    EXPECT_EQ(text(1, "help"), help);
    EXPECT_EQ(text(1, "abilities-txt-left"), L"");
}

// The help sheet's close button is square whatever the screen's shape: 5 % of the width across, as many pixels
// down, near the top right corner.
TEST_F(GameScreensTest, TheHelpSheetsCloseButtonIsSquareAtEverySize)
{
    for (const auto& [width, height] : {std::pair{800u, 600u}, std::pair{1280u, 1024u}, std::pair{1920u, 1080u}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        SetResolution(width, height);
        CGameScreens screens;
        screens.Show(L"controls0");
        Step();
        const CGUIObject* close = screens.GetControls(0)->FindObject("close-button");
        ASSERT_NE(close, nullptr);
        EXPECT_NEAR(close->GetGlobalSize().x, 0.05f * static_cast<float>(width), 0.01f);
        EXPECT_NEAR(close->GetGlobalSize().y, close->GetGlobalSize().x, 0.01f);
        EXPECT_NEAR(close->GetGlobalPosition().x, 0.915f * static_cast<float>(width), 0.01f);
    }
}

TEST_F(GameScreensTest, GameOverButtonsOpenTheLoadScreenAndLeave)
{
    CGameScreens screens;
    CSaveScreen* load = screens.GetSaveScreen();
    ASSERT_NE(load, nullptr);
    screens.Show(L"game-over");
    auto* loadButton = dynamic_cast<CButton*>(screens.GetGameOver()->FindObject("load-game-button"));
    auto* exitButton = dynamic_cast<CButton*>(screens.GetGameOver()->FindObject("exit-button"));
    ASSERT_NE(loadButton, nullptr);
    ASSERT_NE(exitButton, nullptr);
    loadButton->mClickCallback();
    EXPECT_FALSE(screens.GetGameOver()->GetVisible());
    EXPECT_TRUE(load->GetWindow()->GetVisible());
    EXPECT_FALSE(load->IsSaveMode());
    // Leaving the load screen comes back to the game over.
    screens.AsScreens()->ShowPrevious();
    EXPECT_TRUE(screens.GetGameOver()->GetVisible());
    EXPECT_FALSE(load->GetWindow()->GetVisible());
    exitButton->mClickCallback();
    EXPECT_EQ(gWorld.mRestarts, 1);
}
