// The ability bars on a headless game, with the screens' view of the world replaced by a fake: the bars'
// widgets and their places, the key labels, drag and drop from the slot's side (slot to slot of the same bar and
// of the other bar, to an empty slot, onto itself, onto a key label, outside any slot), emptying a slot, and what
// each bar hands to the controller; and the abilities windows: the texts, the tabs and the remembered tab.

#include "GUI/CAbiSlotsBar.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CGameScreens.h"
#include "GUI/CImageBox.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/IGameScreenWorld.h"
#include "GuiFixture.h"
#include "Input/CBindManager.h"
#include "Rendering/CHudSprite.h"
#include "Utils/KeyStrings.h"
#include "Utils/StringUtils.h"

#include <array>
#include <map>

using namespace GUI;

namespace {

// Abilities are identities to the screens: any distinct addresses do.
char gAbilityStore[3];
CAbility* const FIRE = reinterpret_cast<CAbility*>(&gAbilityStore[0]);
CAbility* const BOLT = reinterpret_cast<CAbility*>(&gAbilityStore[1]);
CAbility* const HEAL = reinterpret_cast<CAbility*>(&gAbilityStore[2]);

// What the bars handed to each player's controller, by player.
std::map<unsigned, std::array<CAbility*, 3>> gHanded;
std::map<unsigned, SHudPlayerState> gPlayers;

// Two players whose states are gPlayers, abilities with an icon each, and controllers that record their slots.
class CFakeWorld final : public CNullGameScreenWorld
{
public:
    unsigned PlayerCount() override { return static_cast<unsigned>(gPlayers.size()); }
    // One fire tree of one ability, FIRE, owned, for each player there.
    bool ReadAbilityTree(unsigned player, const std::string& code, SAbilityTreeView& tree) override
    {
        if (!gPlayers.count(player) || code != "fire")
            return false;
        SAbilityNodeView node;
        node.mAbility = FIRE;
        node.mRow = 0;
        node.mView.mName = L"Fire arrow";
        node.mView.mTrigger = "ab";
        node.mView.mIcon = "data/player/icons/firearrow.png";
        node.mView.mUnavailableIcon = "data/player/icons/firearrow.png";
        node.mView.mClass = 2;
        tree = SAbilityTreeView();
        tree.mIndex = 0;
        tree.mRowCount = 1;
        tree.mNodes = {node};
        return true;
    }
    int OwnedNodeLevel(unsigned player, int, int) override { return gPlayers.count(player) ? 1 : -1; }
    bool ReadAbility(const CAbility* ability, SAbilityView& view) override
    {
        if (!ability)
            return false;
        view.mIcon = ability == FIRE   ? "data/player/icons/firearrow.png"
                     : ability == BOLT ? "data/player/icons/ball-lightning.png"
                                       : "data/player/icons/healself.png";
        return true;
    }
    bool SetSlotAbilities(unsigned player, const std::array<CAbility*, 3>& slots) override
    {
        gHanded[player] = slots;
        return true;
    }
    bool ReadPlayer(unsigned player, SHudPlayerState& state) override
    {
        const auto found = gPlayers.find(player);
        if (found == gPlayers.end())
            return false;
        state = found->second;
        return true;
    }
};

void InstallFakeWorld()
{
    gHanded.clear();
    gPlayers.clear();
    static CFakeWorld world;
    IGameScreenWorld::Install(&world);
}

class AbiSlotsBarTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        InstallFakeWorld();
        CAbilitySlot::mDraggedAbility = nullptr;
        CAbilitySlot::mDraggedIcon = nullptr;
        // The root lights both bars while a drag lasts, as the game flow has it do.
        mRoot->mSetSlotBackground = MakeDelegate(this, &AbiSlotsBarTest::SetSlotBackgrounds);
        for (unsigned n = 0; n < 2; ++n) {
            mBars[n].Init(n);
            mBars[n].Show();
        }
        Step();
    }

    void SetSlotBackgrounds(const std::string& path)
    {
        mBackgrounds.push_back(path);
        for (CAbiSlotsBar& bar : mBars)
            bar.SetSlotBackground(path);
    }

    static Vector2<float> Middle(const CGUIObject* widget)
    {
        return widget->GetGlobalPosition() + widget->GetGlobalSize() * 0.5f;
    }

    // A left press on one widget, the pointer moved and the button released over a point.
    void Drag(const CGUIObject* from, Vector2<float> to)
    {
        const Vector2<float> start = Middle(from);
        Send(start.x, start.y, MOUSE_PRESS_LEFT);
        Send(to.x, to.y, MOUSE_MOVE);
        Send(to.x, to.y, MOUSE_RELEASE_LEFT);
        Step();
    }

    CAbilitySlot* Slot(unsigned bar, unsigned slot) { return mBars[bar].GetSlot(slot); }

    CAbiSlotsBar mBars[2];
    std::vector<std::string> mBackgrounds;
};

TEST_F(AbiSlotsBarTest, WidgetsAndPlaces)
{
    CWindow* bar0 = mBars[0].GetWindow();
    CWindow* bar1 = mBars[1].GetWindow();
    ASSERT_NE(bar0, nullptr);
    EXPECT_EQ(bar0->GetName(), "pl0-abi-bar");
    EXPECT_EQ(bar1->GetName(), "pl1-abi-bar");
    EXPECT_EQ(bar0->GetLayer(), 22u);
    // 800 by 600: player 0 from 180 px, player 1 at the width less 360 px; both 60 px above the bottom.
    EXPECT_FLOAT_EQ(bar0->GetGlobalPosition().x, 180.f);
    EXPECT_FLOAT_EQ(bar1->GetGlobalPosition().x, 440.f);
    EXPECT_FLOAT_EQ(bar0->GetGlobalPosition().y, 540.f);
    EXPECT_FLOAT_EQ(bar0->GetGlobalSize().x, 180.f);
    EXPECT_FLOAT_EQ(bar0->GetGlobalSize().y, 60.f);
    for (unsigned i = 0; i < CAbiSlotsBar::SLOTS; ++i) {
        SCOPED_TRACE(i);
        CWindow* background = mBars[0].GetSlotBackground(i);
        EXPECT_EQ(background->GetName(), "slot-bg-" + std::to_string(i));
        EXPECT_NEAR(background->GetGlobalPosition().x, 180.f + 1.8f * (30.f * float(i) + 6.f), 0.01f);
        EXPECT_EQ(Slot(0, i)->GetLayer(), 21u);
        // The key label lies on top of the slot's lower part.
        EXPECT_LT(mBars[0].GetKeyLabel(i)->GetLayer(), Slot(0, i)->GetLayer());
        EXPECT_FALSE(Slot(0, i)->IsDraggable());
    }
    // Built hidden; shown with the abilities window; a new resolution moves player 1's bar.
    CAbiSlotsBar hidden;
    hidden.Init(1);
    EXPECT_FALSE(hidden.GetWindow()->GetVisible());
    EXPECT_FALSE(hidden.GetSlot(2)->GetVisible());
    SetResolution(1024, 768);
    mBars[1].Show();
    Step();
    EXPECT_FLOAT_EQ(bar1->GetGlobalPosition().x, 664.f);
    EXPECT_FLOAT_EQ(bar1->GetGlobalPosition().y, 708.f);
}

TEST_F(AbiSlotsBarTest, KeyLabelsFollowTheKeyMap)
{
    using System::Input::CBindManager;
    CBindManager::AddBindManager(L"bar-keys", 0);
    CBindManager::SetActualBindManager(CBindManager::GetBindManagersCount(0) - 1, 0);
    CBindManager* keys = CBindManager::GetActualBindManager(0);
    ASSERT_NE(keys, nullptr);
    keys->Add("Abi-0", 'j', 0.f, false);
    keys->Add("Abi-2", 'l', 0.f, false);
    mBars[0].GetKeyLabel(1)->SetText(L"old");
    mBars[0].UpdateKeyStrings();
    EXPECT_EQ(mBars[0].GetKeyLabel(0)->GetText(), StringUtils::WidenBytes(KeyStrings::KeyToString('j')));
    // The ability key names the slot before its quick key; the quick key names a slot whose ability key is unbound.
    keys->Add("Slot-0", '1', 0.f, false);
    keys->Add("Slot-1", '2', 0.f, false);
    mBars[0].UpdateKeyStrings();
    EXPECT_EQ(mBars[0].GetKeyLabel(0)->GetText(), StringUtils::WidenBytes(KeyStrings::KeyToString('j')));
    EXPECT_EQ(mBars[0].GetKeyLabel(1)->GetText(), StringUtils::WidenBytes(KeyStrings::KeyToString('2')));
    keys->mBinds.erase("Slot-1");
    mBars[0].GetKeyLabel(1)->SetText(L"old");
    // An unbound action keeps its label.
    EXPECT_EQ(mBars[0].GetKeyLabel(1)->GetText(), L"old");
    EXPECT_EQ(mBars[0].GetKeyLabel(2)->GetText(), StringUtils::WidenBytes(KeyStrings::KeyToString('l')));
}

TEST_F(AbiSlotsBarTest, DragAndDrop)
{
    enum EWhere
    {
        SAME_BAR_FILLED,  // slot 1 of the same bar, holding BOLT
        OTHER_BAR_FILLED, // slot 0 of the other bar, holding HEAL
        EMPTY_SLOT,       // slot 2 of the same bar
        ITSELF,
        KEY_LABEL, // slot 1's key label
        OUTSIDE,   // the bar's own window, between the slots
    };
    const struct
    {
        const char* mName;
        EWhere mWhere;
        CAbility* mBar0[3];
        CAbility* mBar1[3];
    } cases[] = {
        {"swap in one bar", SAME_BAR_FILLED, {BOLT, FIRE, nullptr}, {HEAL, nullptr, nullptr}},
        {"swap across bars", OTHER_BAR_FILLED, {HEAL, BOLT, nullptr}, {FIRE, nullptr, nullptr}},
        {"move to an empty slot", EMPTY_SLOT, {nullptr, BOLT, FIRE}, {HEAL, nullptr, nullptr}},
        {"back onto itself", ITSELF, {FIRE, BOLT, nullptr}, {HEAL, nullptr, nullptr}},
        {"onto a key label", KEY_LABEL, {nullptr, BOLT, nullptr}, {HEAL, nullptr, nullptr}},
        {"outside any slot", OUTSIDE, {nullptr, BOLT, nullptr}, {HEAL, nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        mBars[0].SetSlotAbility(0, FIRE);
        mBars[0].SetSlotAbility(1, BOLT);
        mBars[0].SetSlotAbility(2, nullptr);
        mBars[1].SetSlotAbility(0, HEAL);
        Step();
        CHudSprite* fireIcon = Slot(0, 0)->GetIcon();
        ASSERT_NE(fireIcon, nullptr);
        ASSERT_TRUE(Slot(0, 0)->IsDraggable());
        mBackgrounds.clear();

        const CGUIObject* const targets[] = {Slot(0, 1), Slot(1, 0), Slot(0, 2), Slot(0, 0), mBars[0].GetKeyLabel(1),
                                             nullptr};
        const Vector2<float> to = targets[c.mWhere]
                                      ? Middle(targets[c.mWhere])
                                      : mBars[0].GetWindow()->GetGlobalPosition() + Vector2<float>(3.f, 3.f);
        Drag(Slot(0, 0), to);

        for (unsigned i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(mBars[0].GetSelectedAbility(i), c.mBar0[i]);
            EXPECT_EQ(mBars[1].GetSelectedAbility(i), c.mBar1[i]);
            for (unsigned bar = 0; bar < 2; ++bar) {
                CAbilitySlot* slot = Slot(bar, i);
                // A filled slot shows an icon, placed over it, and can be dragged; an empty one neither.
                const bool filled = slot->GetSelectedAbility() != nullptr;
                EXPECT_EQ(slot->GetIcon() != nullptr, filled);
                EXPECT_EQ(slot->IsDraggable(), filled);
                if (filled) {
                    EXPECT_TRUE(slot->GetIcon()->GetVisible());
                    EXPECT_FLOAT_EQ(slot->GetIcon()->GetSFSprite()->getPosition().x, Middle(slot).x);
                }
            }
        }
        // The lifted icon travels with its ability.
        for (unsigned bar = 0; bar < 2; ++bar)
            for (unsigned i = 0; i < 3; ++i) {
                if (mBars[bar].GetSelectedAbility(i) == FIRE) {
                    EXPECT_EQ(Slot(bar, i)->GetIcon(), fireIcon);
                }
            }
        // Both bars were lit while the drag lasted, and put back after it.
        EXPECT_EQ(mBackgrounds, (std::vector<std::string>{"data/GUI/abi-bar/abi-bar-scroll-hl.png",
                                                          "data/GUI/abi-bar/abi-bar-scroll.png"}));
        // A drop that reached no slot leaves the ability lifted, its icon hidden, until the next drop or press.
        const bool lost = c.mWhere == KEY_LABEL || c.mWhere == OUTSIDE;
        EXPECT_EQ(CAbilitySlot::mDraggedAbility, lost ? FIRE : nullptr);
        if (lost) {
            ASSERT_NE(CAbilitySlot::mDraggedIcon, nullptr);
            EXPECT_FALSE(CAbilitySlot::mDraggedIcon->GetVisible());
        }
        for (unsigned bar = 0; bar < 2; ++bar)
            for (unsigned i = 0; i < 3; ++i)
                mBars[bar].SetSlotAbility(i, nullptr);
        // A drop with no usable source lets the lifted ability go.
        const Vector2<float> empty = Middle(Slot(0, 2));
        Send(empty.x, empty.y, MOUSE_DROP);
        EXPECT_EQ(CAbilitySlot::mDraggedAbility, nullptr);
        EXPECT_EQ(CAbilitySlot::mDraggedIcon, nullptr);
    }
}

TEST_F(AbiSlotsBarTest, AClickOnASlotPutsItBack)
{
    mBars[0].SetSlotAbility(1, BOLT);
    Step();
    const Vector2<float> at = Middle(Slot(0, 1));
    // A click, then a second one quick enough to count as a double click: each starts and ends a drag.
    for (int i = 0; i < 2; ++i) {
        Send(at.x, at.y, MOUSE_PRESS_LEFT);
        Send(at.x, at.y, MOUSE_RELEASE_LEFT);
        EXPECT_EQ(mBars[0].GetSelectedAbility(1), BOLT);
        EXPECT_TRUE(Slot(0, 1)->IsDraggable());
    }
    EXPECT_EQ(CAbilitySlot::mDraggedAbility, nullptr);
}

TEST_F(AbiSlotsBarTest, TheControllerHearsOfEverySlotChange)
{
    mBars[1].SetSlotAbility(0, FIRE);
    mBars[1].SetSlotAbility(2, HEAL);
    EXPECT_EQ(gHanded[1], (std::array<CAbility*, 3>{FIRE, nullptr, HEAL}));
    mBars[1].SetSlotAbility(0, nullptr);
    EXPECT_EQ(gHanded[1], (std::array<CAbility*, 3>{nullptr, nullptr, HEAL}));
    EXPECT_EQ(Slot(1, 0)->GetIcon(), nullptr);
    EXPECT_FALSE(Slot(1, 0)->IsDraggable());
    // A slot past the bar changes nothing, and the controller still hears the bar.
    gHanded.clear();
    mBars[1].SetSlotAbility(3, BOLT);
    EXPECT_EQ(gHanded[1], (std::array<CAbility*, 3>{nullptr, nullptr, HEAL}));
    EXPECT_EQ(mBars[1].GetSelectedAbility(3), nullptr);

    // A drop changes the bar, not the controller: that waits for the window to close.
    gHanded.clear();
    mBars[1].SetSlotAbility(0, BOLT);
    gHanded.clear();
    Drag(Slot(1, 0), Middle(Slot(1, 1)));
    EXPECT_EQ(mBars[1].GetSelectedAbility(1), BOLT);
    EXPECT_TRUE(gHanded.empty());
    mBars[1].UpdatePlayerData();
    EXPECT_EQ(gHanded[1], (std::array<CAbility*, 3>{nullptr, BOLT, HEAL}));
}

// --- The abilities windows ---

class AbilitiesWindowTest : public AbiSlotsBarTest
{
protected:
    static CWindow* Tab(CGUIObject* window, const char* name)
    {
        return dynamic_cast<CWindow*>(window->FindObject(name));
    }
    static std::wstring Text(CGUIObject* tab, const char* name)
    {
        auto* area = dynamic_cast<CTextArea*>(tab->FindObject(name));
        return area ? area->GetText() : L"(none)";
    }
};

TEST_F(AbilitiesWindowTest, TextsCutExperienceToWholePoints)
{
    CGameScreens screens;
    SHudPlayerState& state = gPlayers[1];
    state.mXP = 339.7f;
    state.mXPRequired = 500.f;
    state.mSkillPoints = 3;
    state.mLevel = 4;
    CGUIObject* window = screens.GetAbilities(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(Tab(window, "abilities-special"), "xptext"), L"XP: ?");
    screens.UpdateAbilitiesTextboxes(1);
    CLocalizator* locale = CLocalizator::GetSingleton();
    for (const char* tab : {"abilities-fire", "abilities-electricity", "abilities-support", "abilities-special"}) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(Text(Tab(window, tab), "xptext"), locale->GetText("UI_XP") + L"339/500");
        EXPECT_EQ(Text(Tab(window, tab), "skill-points"), locale->GetText("UI_POINTS") + L"3");
        EXPECT_EQ(Text(Tab(window, tab), "player-level"), locale->GetText("UI_LEVEL") + L"4");
    }
    // Player 0 is not there: its texts stay.
    screens.UpdateAbilitiesTextboxes(0);
    EXPECT_EQ(Text(Tab(screens.GetAbilities(0), "abilities-fire"), "xptext"), L"XP: ?");
    const struct
    {
        float mValue;
        long long mShown;
    } numbers[] = {{339.7f, 339}, {-2.5f, -2}, {0.99f, 0}, {1e30f, 0}, {std::nanf(""), 0}};
    for (const auto& n : numbers)
        EXPECT_EQ(CGameScreens::WholePoints(n.mValue), n.mShown) << n.mValue;
}

TEST_F(AbilitiesWindowTest, TabsSwitchAndAreRememberedAcrossOpenings)
{
    CGameScreens screens;
    gPlayers[1] = SHudPlayerState();
    CGUIObject* window = screens.GetAbilities(1);
    const char* const tabs[] = {"abilities-fire", "abilities-electricity", "abilities-support", "abilities-special"};
    auto shownTabs = [&] {
        std::string shown;
        for (const char* tab : tabs)
            if (Tab(window, tab)->GetVisible())
                shown += std::string(shown.empty() ? "" : " ") + tab;
        return shown;
    };
    screens.Show(L"abilities1");
    Step();
    EXPECT_TRUE(window->GetVisible());
    EXPECT_TRUE(screens.GetAbiBar(1)->GetWindow()->GetVisible());
    EXPECT_FALSE(screens.GetAbiBar(0)->GetWindow()->GetVisible());
    EXPECT_EQ(shownTabs(), "abilities-fire");
    // The tab's own button shows the hover image as its normal one.
    auto* own = dynamic_cast<CButton*>(Tab(window, "abilities-fire")->FindObject("tree-switcher0"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetText(), CLocalizator::GetSingleton()->GetText("ABITREE_FIRE"));

    auto* support = Tab(window, "abilities-fire")->FindObject("tree-switcher2");
    ASSERT_NE(support, nullptr);
    const Vector2<float> at = Middle(support);
    Click(at.x, at.y);
    EXPECT_EQ(shownTabs(), "abilities-support");
    EXPECT_EQ(screens.GetActiveAbilityScreen(1), L"abilities-support");

    // Closing hides both windows and both bars; the next opening shows the remembered tab.
    screens.Hide(L"abilities1");
    EXPECT_FALSE(window->GetVisible());
    EXPECT_FALSE(screens.GetAbiBar(1)->GetWindow()->GetVisible());
    screens.Show(L"abilities1");
    EXPECT_EQ(shownTabs(), "abilities-support");
    // A drag cut short by the window closing ends with it: no picture is left following the pointer.
    screens.SetSlotAbility(1, 0, HEAL);
    Step();
    const Vector2<float> slot = Middle(screens.GetAbiBar(1)->GetSlot(0));
    Send(slot.x, slot.y, MOUSE_PRESS_LEFT);
    ASSERT_EQ(mRoot->GetDragSource(), screens.GetAbiBar(1)->GetSlot(0));
    ASSERT_TRUE(mRoot->GetDraggedImage()->GetVisible());
    screens.Hide(L"abilities1");
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
    EXPECT_FALSE(mRoot->GetDraggedImage()->GetVisible());
    EXPECT_EQ(screens.GetAbiBar(1)->GetSelectedAbility(0), nullptr) << "let go, as by a drop outside the bar";
    screens.Show(L"abilities1");
    // A name that is no tab changes nothing.
    screens.SetActiveAbilityScreen(L"abilities-water");
    EXPECT_EQ(shownTabs(), "abilities-support");
    screens.HideAll();
    // With no window open the remembered tab stays.
    screens.SetActiveAbilityScreen(L"abilities-fire");
    EXPECT_EQ(screens.GetActiveAbilityScreen(1), L"abilities-support");
    EXPECT_EQ(screens.GetActiveAbilityScreen(0), L"abilities-fire");
}

// A second player alone in the game drags an ability of its own tree onto its bar, as the first does.
TEST_F(AbilitiesWindowTest, ASecondPlayerAloneTakesItsTreesAbilityOntoItsBar)
{
    CGameScreens screens;
    gPlayers[1] = SHudPlayerState();
    screens.Show(L"abilities1");
    Step();
    Step();
    auto* tree =
        dynamic_cast<CAbilityTreeDisplayer*>(Tab(screens.GetAbilities(1), "abilities-fire")->FindObject("abilities"));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetRecords().size(), 1u);
    const CGUIObject* holder = tree->GetRecords().front().mHolderButton;
    ASSERT_TRUE(holder->IsDraggable());
    Drag(holder, Middle(screens.GetAbiBar(1)->GetSlot(0)));
    EXPECT_EQ(screens.GetAbiBar(1)->GetSelectedAbility(0), FIRE);
}

} // namespace
