// The two key-binding screens of the menu screen set, one a player: four boxes that choose the control style and
// a row for each action the style uses, with a key reader that waits for the key pressed.

#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CMouseCaster.h"
#include "GUI/MenuScreenParts.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Utils/DataFiles.h"
#include "Utils/KeyStrings.h"
#include "Utils/StringUtils.h"

#include <cstdint>
#include <cstdio>
#include <map>

namespace GUI {

namespace {

using namespace MenuParts;
using System::Input::CBindManager;

constexpr const char* CASTER_FONT = DataFiles::DIALOG_FONT;

// A reader that holds this code counts as given up, and UpdateBindingOptions puts the former key
// back.
constexpr int KEY_ESCAPE = 256;

// The action groups of the binding screens.
enum EBindingGroup
{
    // Each group is one bit, so the groups a screen shows fit in one mask, and an action is shown
    // when its group shares a bit with that mask.
    BG_RELATIVE = 1,
    BG_ABSOLUTE = 2,
    BG_SCREENS = 4,
    BG_MOUSE_CAST = 8,
    BG_TURNING = 16,
    BG_SEQUENCES = 32,
    BG_SEPARATE = 64,
};

// The boxes and their labels, in percent of the screen: a box every 20 % from 10 %, its label beside it.
constexpr float BOX_TOP = 13.f;
// The four boxes stand at 10, 30, 50 and 70 percent.
constexpr float BOX_PITCH = 20.f;
// Counted from the left edge of the box, which is 4 wide. Offset and label width add up to 20, the
// whole pitch, so a wider label would run into the next box.
constexpr float BOX_LABEL_LEFT = 5.f;
constexpr float BOX_LABEL_TOP = 14.f;
constexpr float BOX_LABEL_WIDTH = 15.f;
constexpr float BOX_LABEL_HEIGHT = 8.f;

} // namespace

// Some boxes overrule others: mouse look counts only without absolute control, and separate
// sequences only without mouse casting. With mouse look alone ticked the result is 4 + 1 + 32 =
// 37: screens, relative movement and sequences, but no turning keys.
int CMenuScreens::ShownBindingGroups(bool absolute, bool mouseLook, bool mouseCast, bool separateSeq)
{
    int groups = BG_SCREENS;
    if (absolute)
        groups |= BG_ABSOLUTE;
    else
        groups |= BG_RELATIVE | (mouseLook ? 0 : BG_TURNING);
    if (mouseCast)
        groups |= BG_MOUSE_CAST;
    else
        groups |= separateSeq ? BG_SEPARATE : BG_SEQUENCES;
    return groups;
}

// Builds the frame of each player's screen: buttons, boxes and labels. The rows of actions are not
// made here but in UpdateBindingOptions, since they depend on the boxes. A window that exists
// already is skipped.
void CMenuScreens::InitBindingOptions()
{
    // This array and the next run parallel to BINDING_BOXES, whose length drives the loop; a box
    // added there needs an entry at the same index in both.
    static const char* const LABELS[] = {"CTRL_BIND_ABS", "CTRL_BIND_MOUSE_LOOK", "CTRL_BIND_MOUSECAST",
                                         "CTRL_BIND_SEPARATE_SEQUENCES"};
    static const char* const TOOLTIPS[] = {"CTRL_BIND_ABS_TOOLTIP", "CTRL_BIND_MOUSE_LOOK_TOOLTIP",
                                           "CTRL_BIND_MOUSECAST_TOOLTIP", "CTRL_BIND_SEPARATE_SEQ_TOOLTIP"};
    CLocalizator* locale = CLocalizator::GetSingleton();
    for (int p = 0; p < 2; ++p) {
        if (mBindingOptions[p])
            continue;
        const std::string n = std::to_string(p);
        CWindow* window = MakeScreen("binding-options" + n, OPTIONS_BACKGROUND);
        CButton* save = MakeButton(window, "save-options-button", "OPT_SAVE", 19.f, 80.f, 30.f, 6.f);
        save->mClickCallbackArg = MakeDelegate(this, &CMenuScreens::SaveBindingOptions);
        // The player number travels as text and is parsed back in SaveBindingOptions.
        save->mClickArgument = std::to_wstring(p);
        MakeButton(window, "exit-options-button", "OPT_CANCEL", 51.f, 80.f, 30.f, 6.f)->mClickCallback =
            MakeDelegate(static_cast<CScreens*>(this), &CScreens::ShowPrevious);
        for (size_t b = 0; b < std::size(BINDING_BOXES); ++b) {
            const float x = 10.f + BOX_PITCH * static_cast<float>(b);
            CCheckBox* box = MakeCheckBox(window, BINDING_BOXES[b], x, BOX_TOP, 4.f, 5.f);
            // The pointer holds the player number itself, not an address. UpdateBindingOptions
            // casts it back and must not dereference it.
            box->SetPointerCallback(MOUSE_RELEASE_LEFT, MakeDelegate(this, &CMenuScreens::UpdateBindingOptions),
                                    reinterpret_cast<void*>(static_cast<uintptr_t>(p)));
            CTextArea* label = window->CreateTextArea(std::string(BINDING_BOXES[b]) + "-txt");
            label->SetPosition(x + BOX_LABEL_LEFT, BOX_LABEL_TOP, BOX_LABEL_WIDTH, BOX_LABEL_HEIGHT, UNIT_PERCENT);
            label->SetFont(DialogFont(), SMALL_TEXT, UNIT_PIXEL);
            label->SetText(locale->GetText(LABELS[b]));
            MakeTooltip(box, "binding" + n + "-" + BINDING_BOXES[b] + "_tooltip", locale->GetText(TOOLTIPS[b]), 0.f,
                        TOOLTIP_MARGIN);
        }
        mBindingOptions[p] = window;
    }
}

// Called by a reader that starts to wait. "binding-options1:3" puts "binding-options1" on the
// stack and notes row 3 of player 1 along with the key it has.
void CMenuScreens::PushScreen(const std::wstring& argument)
{
    // The argument is the screen name, a colon and the row of the reader that starts waiting.
    const size_t colon = argument.find(L':');
    // Without a colon the position is npos, and substr then takes the whole argument as the name.
    const std::wstring name = argument.substr(0, colon);
    mScreenStack.push_back(name);
    if (colon == std::wstring::npos || name.size() < 2)
        return;
    // The last character of the screen name is the player number.
    const unsigned p = name.back() == L'1' ? 1 : 0;
    const int row = StringUtils::Parse<int>(argument.substr(colon + 1), -1);
    if (row >= 0 && static_cast<size_t>(row) < mBindings[p].size() && mBindings[p][row].reader) {
        mReading[p].row = row;
        // Taken now, because the reader's own key may be Escape or none by the time the rows are
        // rebuilt.
        mReading[p].oldKey = mBindings[p][row].reader->mKey;
    }
}

// Takes off the extra entry PushScreen added and forgets the waiting row of both players, after
// which a rebuild takes each reader's key as it stands.
void CMenuScreens::PopScreen()
{
    if (!mScreenStack.empty())
        mScreenStack.pop_back();
    mReading[0].row = mReading[1].row = -1;
}

// Rebuilds one player's rows after a change of the boxes: it notes the keys on the present rows,
// removes them, works out the shown groups and makes a row for each matching action with its noted
// key.
void CMenuScreens::UpdateBindingOptions(void* player)
{
    const auto p = static_cast<unsigned>(reinterpret_cast<uintptr_t>(player));
    // Comes before the scheme list is read further down, so that the key map is chosen from the
    // kept values.
    RestoreOptions();
    if (p > 1 || !mBindingOptions[p])
        return;
    CWindow* window = mBindingOptions[p];

    // The keys typed so far stay with their actions; a read given up with Escape keeps the key it had.
    std::map<std::string, int> typed;
    for (size_t r = 0; r < mBindings[p].size(); ++r) {
        keyBinding& row = mBindings[p][r];
        int key = row.reader ? row.reader->mKey : -1;
        // A row without a reader has key -1, which ends the test before the reader is used. A
        // waiting row of -1 matches no index.
        if (static_cast<int>(r) == mReading[p].row && (key == KEY_ESCAPE || key == -1 || row.reader->IsWaiting()))
            key = mReading[p].oldKey;
        typed.emplace(row.action, key);
        if (row.caption)
            row.caption->Remove();
        if (row.reader)
            row.reader->Remove();
    }
    // The rows' widgets have just been removed, so these pointers must go as well; PushScreen and
    // SaveBindingOptions read through them.
    mBindings[p].clear();
    mReading[p].row = -1;

    auto ticked = [&](const char* name) {
        auto* box = Find<CCheckBox>(window, name);
        return box && box->mChecked;
    };
    const int groups =
        ShownBindingGroups(ticked("absolute"), ticked("mouse-look"), ticked("mouse-cast"), ticked("separate-seq"));
    auto* list = Find<CDropList>(mOptions, "controls" + std::to_string(p));
    CBindManager* map = list ? CBindManager::GetBindManager(list->GetSelectedOption(), p) : nullptr;
    if (!map)
        return;

    // A row's key: the one the row showed before (a typed key, or none), else the key map's, else none ("???").
    auto keyOf = [&](const std::string& action) {
        if (const auto found = typed.find(action); found != typed.end())
            return found->second;
        // Reached for actions that were not on screen before, such as the turning keys once mouse
        // look is unticked.
        if (const auto bound = map->mBinds.find(action); bound != map->mBinds.end())
            return bound->second;
        return -1;
    };
    const std::wstring screen = L"binding-options" + std::to_wstring(p);
    // Counts the shown rows, not the actions, so skipped actions leave no holes in the grid. It is
    // also the row's index in mBindings.
    int c = 0;
    for (int a = 0; a < CBindManager::availableActionsCount; ++a) {
        const auto& [action, group] = CBindManager::availableActions[a];
        if (!(group & groups))
            continue;
        const float left = static_cast<float>(c % 2) * 40.f;
        // Two columns, with rows 5 percent apart from 25 percent down, below the boxes. Row number
        // 5 goes to the right column at 35 percent.
        const float top = static_cast<float>(c / 2 + 5) * 5.f;
        CTextArea* caption = window->CreateTextArea("binding-txt");
        caption->SetFont(DialogFont(), 55.f, UNIT_PERCENT);
        caption->SetText(KeyStrings::GetBindDesc(action));
        caption->SetPosition(left + 10.f, top, 25.f, 4.f, UNIT_PERCENT);
        caption->UpdateText();

        CKeyReader* reader = window->CreateKeyReader("key-reader");
        reader->SetFont(DialogFont(), 55.f, UNIT_PERCENT);
        reader->SetImage(BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
        reader->SetKey(keyOf(action));
        reader->SetCenter(true);
        reader->SetPosition(left + 35.f, top, 10.f, 4.f, UNIT_PERCENT);
        reader->mPressCallback = MakeDelegate(this, &CMenuScreens::PushScreen);
        // PushScreen uses this number as an index into mBindings, so exactly one entry must be
        // pushed for each count of c.
        reader->mPressArgument = screen + L":" + std::to_wstring(c);
        reader->mKeyChosenCallback = MakeDelegate(this, &CMenuScreens::PopScreen);
        mBindings[p].push_back({action, caption, reader});
        ++c;
    }
}

void CMenuScreens::ShowBindingOptions(const std::wstring& screenName)
{
    // Must come before the switch: it keeps the values that UpdateBindingOptions puts back, and
    // sets the boxes that decide which rows appear.
    StoreOptions();
    Show(screenName);
}

// Saves boxes and keys under the user scheme, whichever scheme the rows were filled from, and
// makes that scheme the player's current one. A bad player number only leads back to the previous
// screen.
void CMenuScreens::SaveBindingOptions(const std::wstring& player)
{
    const int p = StringUtils::Parse<int>(player, -1);
    if (p < 0 || p > 1 || !mBindingOptions[p]) {
        ShowPrevious();
        return;
    }
    CWindow* window = mBindingOptions[p];
    auto ticked = [&](const char* name) {
        auto* box = Find<CCheckBox>(window, name);
        return box && box->mChecked;
    };
    const std::wstring user = CLocalizator::GetSingleton()->GetText("CTRL_SET_USER");
    const std::string userNarrow = StringUtils::NarrowBytes(user);
    CBindManager::SetActualBindManager(user, static_cast<unsigned>(p));
    // The kept choice has to follow, or the next RestoreOptions would put the former scheme back
    // on the list.
    mStoredControls[p] = user;
    CBindManager* map = CBindManager::GetBindManager(user, static_cast<unsigned>(p));
    if (!map) {
        fprintf(stderr, "ERROR: bind manger not found: %s (CMenuScreens::SaveBindingOptions)\n", userNarrow.c_str());
    } else {
        // The key map's old caster is freed and the pointer cleared first, so that with the box
        // unticked no pointer to a deleted caster remains. Deleting null does nothing.
        delete map->mMouseCaster;
        map->mMouseCaster = nullptr;
        if (ticked("mouse-cast")) {
            auto* caster = new CMouseCaster;
            std::vector<std::wstring> keys{L"Q", L"W", L"E", L"R"};
            caster->Initialize(keys, 80.f);
            caster->SetKeyImage(BUTTON_UP, BUTTON_HOVER);
            caster->SetKeyFont(CASTER_FONT, 16.f, UNIT_PIXEL);
            caster->SetKeyColor(sf::Color::White);
            caster->SetKeySize(sf::Vector2f(60.f, 60.f), UNIT_PIXEL);
            // From here the key map's pointer is the only one to the caster, and the next save
            // deletes it through that pointer.
            map->mMouseCaster = caster;
        }
        map->SetIsAbsolute(ticked("absolute"));
        map->SetMouseLook(ticked("mouse-look"));
    }
    // These bits are the scheme's flags, not the EBindingGroup values: 16 means absolute here but
    // turning there. Absolute control with mouse casting gives 16 + 2 = 18.
    const int flags = (ticked("absolute") ? 16 : 0) + (ticked("mouse-look") ? 1 : 0) + (ticked("mouse-cast") ? 2 : 0) +
                      (ticked("separate-seq") ? 8 : 0);
    if (mServices.mSetUserControlsFlags)
        mServices.mSetUserControlsFlags(p, flags);
    // The keys reach the options even without the key map, which then changes nothing.
    if (mServices.mSetKeyBinding)
        for (const keyBinding& row : mBindings[p])
            if (row.reader)
                mServices.mSetKeyBinding(userNarrow, row.action, row.reader->mKey, p);
    ShowPrevious();
}

} // namespace GUI
