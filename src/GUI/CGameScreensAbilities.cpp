// The abilities windows of the in-game screen set and its ability bars (the other screens are in CGameScreens.cpp
// and CGameScreensHelp.cpp). Each player's window has one tab per ability tree: the tree widget with the player's
// experience, skill points, level and portrait in it, a row of buttons that switch tabs and a close button that
// acts as Escape. The tab shown last is remembered per player, so it is the one a new opening shows.

#include "GUI/CAbiSlotsBar.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CGameScreens.h"
#include "Utils/DataFiles.h"
#include "Utils/StringUtils.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/IGameScreenWorld.h"

#include <cmath>

namespace GUI {

namespace {

struct STreeTab
{
    const char* mTab;
    const char* mCaption;
    const char* mTree;
};

const STreeTab TREE_TABS[] = {
    {"abilities-fire", "ABITREE_FIRE", "fire"},
    {"abilities-electricity", "ABITREE_ELECTRICITY", "electricity"},
    {"abilities-support", "ABITREE_SUPPORT", "support"},
    {"abilities-special", "ABITREE_SPECIAL", "special"},
};

// The tree widget of every tab.
constexpr const char* TREE_WIDGET = "abilities";
constexpr const char* BUTTON_UP = DataFiles::BIG_BUTTON_UP;
constexpr const char* BUTTON_HOVER = DataFiles::BIG_BUTTON_HOVER;
constexpr const char* BUTTON_DOWN = DataFiles::BIG_BUTTON_DOWN;
constexpr const char* HOLDER_EMPTY = "data/GUI/abilities_scroll_empty.png";
constexpr const char* HOLDER_BOUGHT = "data/GUI/abilities_scroll_bought.png";
constexpr const char* HOLDER_POTENTIAL = "data/GUI/abilities_scroll_potential.png";
constexpr const char* DEPENDENCY_LINE = "data/GUI/abilities-dependency-line.png";
constexpr const char* PORTRAITS[CGameScreens::PLAYERS] = {DataFiles::PORTRAITS[0], DataFiles::PORTRAITS[1]};
constexpr int CLOSE_LAYER = 22;
constexpr float BUTTON_FONT_PIXELS = 14.f;
// The buttons' picture is an oval stretched over the button: a caption kept this far (percent of the width) from
// either end stays on the oval's dark middle instead of running over its rim.
constexpr float OVAL_CAPTION_PADDING = 12.f;
constexpr float TEXT_FONT_PIXELS = 14.f;
// The tab buttons (percent of the window): wide enough at 800 pixels for the longest tree name ("Elektryczność")
// at its own size between the oval's paddings, and clear of the close button.
constexpr float TAB_LEFT = 2.f;
constexpr float TAB_WIDTH = 18.f;
constexpr float TAB_PITCH = 18.5f;
constexpr float CLOSE_LEFT = 77.f;
constexpr unsigned TREE_FONT_PIXELS = 20;
constexpr float PORTRAIT_PIXELS = 120.f;

CButton* MakeTabButton(CGUIObject* parent, const std::string& name, const char* normal, const char* caption, float left)
{
    CButton* button = parent->CreateButton(name);
    button->SetPosition(left, 3.5f, TAB_WIDTH, 5.f, UNIT_PERCENT);
    button->SetImage(normal, BUTTON_HOVER, BUTTON_DOWN);
    button->SetPadding(OVAL_CAPTION_PADDING, 0.f, OVAL_CAPTION_PADDING, 0.f, UNIT_PERCENT);
    button->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_DIALOG), BUTTON_FONT_PIXELS, UNIT_PIXEL);
    button->SetText(CLocalizator::GetSingleton()->GetText(caption));
    button->SetCenter(true);
    return button;
}

void MakeText(CGUIObject* parent, const std::string& name, float top, float height, const wchar_t* text)
{
    CTextArea* area = parent->CreateTextArea(name);
    area->SetPosition(5.f, top, 25.f, height, UNIT_PERCENT);
    area->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_DIALOG), TEXT_FONT_PIXELS, UNIT_PIXEL);
    area->SetText(text);
}

CAbilityTreeDisplayer* TreeOf(CGUIObject* tab)
{
    return tab ? dynamic_cast<CAbilityTreeDisplayer*>(tab->FindObject(TREE_WIDGET)) : nullptr;
}

// Sets a text only when it changes: the texts are refreshed every step and a new text is wrapped again.
void SetText(CGUIObject* parent, const char* name, const std::wstring& text)
{
    auto* area = parent ? dynamic_cast<CTextArea*>(parent->FindObject(name)) : nullptr;
    if (area && area->GetText() != text)
        area->SetText(text);
}

} // namespace

long long CGameScreens::WholePoints(float value)
{
    // Cut towards zero; a value no number can hold shows as 0.
    if (!std::isfinite(value) || std::fabs(value) >= 1e18f)
        return 0;
    return static_cast<long long>(std::trunc(value));
}

void CGameScreens::InitAbilities(unsigned player)
{
    if (!mAbiBar[0]) {
        for (unsigned n = 0; n < PLAYERS; ++n) {
            mAbiBar[n] = std::make_unique<CAbiSlotsBar>();
            mAbiBar[n]->Init(n);
        }
    }
    if (player >= PLAYERS || mAbilities[player])
        return;
    CLocalizator* locale = CLocalizator::GetSingleton();
    CWindow* window = CRoot::GetSingleton()->CreateWindow("abilities" + std::to_string(player));
    window->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    const unsigned tabCount = static_cast<unsigned>(std::size(TREE_TABS));
    CWindow* tabs[std::size(TREE_TABS)] = {};
    for (unsigned t = 0; t < tabCount; ++t) {
        CWindow* tab = window->CreateWindow(TREE_TABS[t].mTab);
        tab->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
        tabs[t] = tab;
        for (unsigned j = 0; j < tabCount; ++j) {
            CButton* button = MakeTabButton(tab, "tree-switcher" + std::to_string(j), j == t ? BUTTON_HOVER : BUTTON_UP,
                                            TREE_TABS[j].mCaption, TAB_PITCH * static_cast<float>(j) + TAB_LEFT);
            const std::string name = TREE_TABS[j].mTab;
            button->mClickArgument.assign(name.begin(), name.end());
            button->mClickCallbackArg = MakeDelegate(this, &CGameScreens::SetActiveAbilityScreen);
        }
        CButton* close = tab->CreateButton("close-button", true, CLOSE_LAYER);
        close->SetPosition(CLOSE_LEFT, 3.5f, 15.f, 5.f, UNIT_PERCENT);
        close->SetImage(BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
        close->SetPadding(OVAL_CAPTION_PADDING, 0.f, OVAL_CAPTION_PADDING, 0.f, UNIT_PERCENT);
        close->SetFont(locale->GetFont(FONT_DIALOG), BUTTON_FONT_PIXELS, UNIT_PIXEL);
        close->SetText(locale->GetText("ABITREE_CLOSE"));
        close->SetCenter(true);
        close->mClickCallback = MakeDelegate(this, &CGameScreens::ReturnToGame);
    }
    for (unsigned t = 0; t < tabCount; ++t) {
        CAbilityTreeDisplayer* tree =
            tabs[t]->CreateAbilityTreeDisplayer(TREE_WIDGET, static_cast<int>(player), TREE_TABS[t].mTree);
        tree->SetPosition(5.f, 8.f, 90.f, 90.f, UNIT_PERCENT);
        tree->SetHolderImage(HOLDER_EMPTY, 0.f);
        tree->mBoughtImage = HOLDER_BOUGHT;
        tree->mPotentialImage = HOLDER_POTENTIAL;
        tree->SetDependencyLineImage(DEPENDENCY_LINE);
        tree->mLabelFont = locale->GetFont(FONT_MESSAGE);
        tree->mLabelFontSize = TREE_FONT_PIXELS;
        // Above the ability bar, which lies over the window's bottom left corner (abilities are dragged onto it):
        // a longer translation of a line would otherwise run under its slots.
        MakeText(tree, "xptext", 81.f, 3.f, L"XP: ?");
        MakeText(tree, "skill-points", 84.f, 3.f, L"SP: ?");
        MakeText(tree, "player-level", 87.f, 3.f, L"LVL: ?");
        CImageBox* avatar = tree->CreateImageBox("avatar");
        avatar->SetPosition(95.f, 5.f, 0.f, 0.f, UNIT_PERCENT);
        avatar->SetPosition(-PORTRAIT_PIXELS, 0.f, PORTRAIT_PIXELS, PORTRAIT_PIXELS, UNIT_PIXEL);
        avatar->AddImageToSequence(PORTRAITS[player]);
        avatar->SetSequenceState(0.f);
        avatar->mZoom = 0.5f;
        avatar->mPan = {0.5f, 0.5f};
    }
    mAbilities[player] = window;
    SetActiveAbilityScreen(L"abilities-fire");
}

void CGameScreens::UpdateAbilities(unsigned player)
{
    SHudPlayerState state;
    if (player >= PLAYERS || !mAbilities[player] || !IGameScreenWorld::Get().ReadPlayer(player, state))
        return;
    Hide(L"hud");
    for (const STreeTab& tab : TREE_TABS)
        if (CAbilityTreeDisplayer* tree = TreeOf(mAbilities[player]->FindObject(tab.mTab)))
            tree->mNeedsRebuild = true;
    UpdateAbilitiesTextboxes(player);
}

void CGameScreens::RelabelAbilityKeys(unsigned player)
{
    if (player >= PLAYERS || !mAbilities[player])
        return;
    for (const STreeTab& tab : TREE_TABS)
        if (CAbilityTreeDisplayer* tree = TreeOf(mAbilities[player]->FindObject(tab.mTab)))
            tree->mNeedsRebuild = true;
}

void CGameScreens::UpdateAbilitiesTextboxes(unsigned player)
{
    SHudPlayerState state;
    if (player >= PLAYERS || !mAbilities[player] || !IGameScreenWorld::Get().ReadPlayer(player, state))
        return;
    CLocalizator* locale = CLocalizator::GetSingleton();
    const std::wstring xp = locale->GetText("UI_XP") + std::to_wstring(WholePoints(state.mXP)) + L"/" +
                            std::to_wstring(WholePoints(state.mXPRequired));
    const std::wstring points = locale->GetText("UI_POINTS") + std::to_wstring(state.mSkillPoints);
    const std::wstring level = locale->GetText("UI_LEVEL") + std::to_wstring(state.mLevel);
    for (const STreeTab& tab : TREE_TABS) {
        CGUIObject* tabWindow = mAbilities[player]->FindObject(tab.mTab);
        SetText(tabWindow, "xptext", xp);
        SetText(tabWindow, "skill-points", points);
        SetText(tabWindow, "player-level", level);
    }
}

void CGameScreens::SetActiveAbilityScreen(const std::wstring& tab)
{
    unsigned player = PLAYERS;
    for (unsigned n = 0; n < PLAYERS && player == PLAYERS; ++n)
        if (mAbilities[n] && mAbilities[n]->GetVisible())
            player = n;
    if (player == PLAYERS)
        return;
    auto* window = dynamic_cast<CWindow*>(mAbilities[player]);
    auto* tabWindow = window ? dynamic_cast<CWindow*>(window->FindObject(StringUtils::NarrowBytes(tab))) : nullptr;
    if (!tabWindow)
        return;
    mActiveAbilityScreen[player] = tab;
    if (window->GetVisible()) {
        window->SetVisible(false, true);
        window->SetVisible(true, false);
        tabWindow->SetVisible(true, true);
    }
    if (CAbilityTreeDisplayer* tree = TreeOf(tabWindow))
        tree->mNeedsRebuild = true;
}

void CGameScreens::EndAbilitiesDrag()
{
    // A drag from a slot or a tree holder cut short by the window closing: its picture would otherwise follow the
    // pointer over play until a release lands on some widget. A lifted slot ability is let go, as by a drop
    // outside the bar.
    // The root made these windows; the screens close them only while it holds them.
    CRoot* root = CRoot::GetSingleton();
    CGUIObject* source = root->GetDragSource();
    if (!source)
        return;
    bool ours = false;
    for (unsigned n = 0; n < PLAYERS; ++n)
        ours = ours || (mAbilities[n] && mAbilities[n]->HasDescendant(source)) ||
               (mAbiBar[n] && mAbiBar[n]->GetWindow() && mAbiBar[n]->GetWindow()->HasDescendant(source));
    if (ours)
        root->CancelDrag();
}

void CGameScreens::SetSlotAbility(unsigned player, unsigned slot, CAbility* ability)
{
    if (player < PLAYERS && mAbiBar[player])
        mAbiBar[player]->SetSlotAbility(slot, ability);
}

} // namespace GUI
