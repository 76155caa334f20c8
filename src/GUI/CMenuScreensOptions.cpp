// The options, key-binding, bestiary, achievements and save and load screens of the menu screen set (the other
// screens are in CMenuScreens.cpp).

#include "GUI/CAnimatedImage.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CImageBox.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CMouseCaster.h"
#include "GUI/CRoot.h"
#include "GUI/CSaveScreen.h"
#include "GUI/MenuScreenParts.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Rendering/CDisplayable.h"
#include "Utils/KeyStrings.h"
#include "Utils/StringUtils.h"

#include <SFML/Window/VideoMode.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

namespace GUI {

namespace {

using namespace MenuParts;
using System::Input::CBindManager;

constexpr const char* DROPLIST = "data/GUI/droplist.png";
constexpr const char* DROPLIST_HOVER = "data/GUI/droplistd.png";
constexpr const char* DROPLIST_OPTION = "data/GUI/droplist-option.png";
constexpr const char* DROPLIST_OPTION_HOVER = "data/GUI/droplist-optiond.png";
constexpr const char* BEAST_BACKGROUND = "data/GUI/bestiary/background.png";
constexpr const char* LOCKED_ACHIEVEMENT = "data/GUI/achievements/default.png";
constexpr const char* CASTER_FONT = "data/GUI/font-dialog.ttf";

constexpr unsigned VOLUME_STEPS = 100;
constexpr float BEAST_PITCH = 90.f;
constexpr float ACHIEVEMENT_PITCH = 138.f;
constexpr float PANEL_SHARE = 0.8f;
constexpr int KEY_ESCAPE = 256;
constexpr int RIGHT_MOUSE_BUTTON = 322;

// The action groups of the binding screens.
enum EBindingGroup
{
    BG_RELATIVE = 1,
    BG_ABSOLUTE = 2,
    BG_SCREENS = 4,
    BG_MOUSE_CAST = 8,
    BG_TURNING = 16,
    BG_SEQUENCES = 32,
    BG_SEPARATE = 64,
};

const char* const BINDING_BOXES[] = {"absolute", "mouse-look", "mouse-cast", "separate-seq"};
// The boxes and their labels (percent of the screen) fill the background's top plank, above its seam at 20 %, with
// room for three lines of a label and a gap before the next box.
constexpr float BOX_TOP = 7.f;
constexpr float BOX_PITCH = 20.f;
constexpr float BOX_LABEL_WIDTH = 13.5f;
constexpr float BOX_LABEL_HEIGHT = 11.f;

// The quick attack and the ability bar's slot keys work whichever style the player chose: their rows are offered
// on every binding screen, not only with the style whose group they belong to.
bool ActsInEveryStyle(const std::string& action)
{
    return action == "QuickAttack" || action.rfind("Slot-", 0) == 0;
}

// The actions whose key an unbound row starts with, in order: the sequence key of a separate ability key ("Abi-2"
// for "AbiX-2"), and between the two ways of walking the key that went the same way, turning standing in for
// walking sideways. An absolute key held wins over the relative keys, so one key bound to both moves by the screen.
std::vector<std::string> KeysStandingInFor(const std::string& action)
{
    if (action.rfind("AbiX-", 0) == 0)
        return {"Abi-" + action.substr(5)};
    static const std::map<std::string, std::vector<std::string>> walking = {
        {"MoveUpAbs", {"MoveUp"}},
        {"MoveDownAbs", {"MoveDown"}},
        {"MoveLeftAbs", {"TurnLeft", "MoveLeft"}},
        {"MoveRightAbs", {"TurnRight", "MoveRight"}},
        {"MoveUp", {"MoveUpAbs"}},
        {"MoveDown", {"MoveDownAbs"}},
        {"TurnLeft", {"MoveLeftAbs"}},
        {"TurnRight", {"MoveRightAbs"}},
    };
    const auto found = walking.find(action);
    return found == walking.end() ? std::vector<std::string>() : found->second;
}

CTextArea* MakeLabel(CGUIObject* parent, const std::string& name, const char* textKey, float x, float y)
{
    CTextArea* label = parent->CreateTextArea(name);
    label->SetPosition(x, y, 30.f, 5.f, UNIT_PERCENT);
    label->SetFont(MenuFont(), 55.f, UNIT_PERCENT);
    label->SetText(CLocalizator::GetSingleton()->GetText(textKey));
    return label;
}

CCheckBox* MakeCheckBox(CGUIObject* parent, const std::string& name, float x, float y, float w, float h)
{
    CCheckBox* box = parent->CreateCheckBox(name);
    box->SetPosition(x, y, w, h, UNIT_PERCENT);
    box->SetImage(CHECKBOX_TRUE, CHECKBOX_FALSE);
    return box;
}

CDropList* MakeDropList(CGUIObject* parent, const std::string& name, float x, float y)
{
    CDropList* list = parent->CreateDropList(name);
    list->SetPosition(x, y, 20.f, 4.f, UNIT_PERCENT);
    list->SetImage(DROPLIST, DROPLIST_HOVER);
    list->SetCaptionPadding(CDropList::PICTURE_CAPTION_LEFT, CDropList::PICTURE_CAPTION_RIGHT);
    list->SetFont(DialogFont(), 45.f, UNIT_PERCENT);
    list->SetCenter(true);
    list->SetOptionImage(DROPLIST_OPTION, DROPLIST_OPTION_HOVER);
    list->SetOptionFont(DialogFont(), 45.f, UNIT_PERCENT);
    list->SetOptionCenter(true);
    return list;
}

CScrollBar* MakeVolumeBar(CGUIObject* parent, const std::string& name, float y)
{
    CScrollBar* bar = parent->CreateScrollBar(name);
    bar->SetPosition(51.f, y, 20.f, 4.f, UNIT_PERCENT);
    bar->mOrientation = 0;
    bar->mSteps = VOLUME_STEPS;
    bar->mHandleRatio = 0.16f;
    bar->SetHandleImage(SCROLLBAR_HANDLE);
    bar->SetBackgroundImage(SCROLLBAR);
    return bar;
}

// A text tooltip under the root, above every menu; a tooltip the widget had before leaves the tree first.
CTextArea* MakeTooltip(CGUIObject* owner, const std::string& name, const std::wstring& text, float offsetX,
                       float offsetY)
{
    if (CGUIObject* old = owner->GetTooltip())
        old->Remove();
    // The tooltip of a window that was rebuilt goes with it.
    if (CGUIObject* stale = CRoot::GetSingleton()->FindObject(name))
        stale->Remove();
    CTextArea* tooltip = CRoot::GetSingleton()->CreateTextArea(name, true, TOOLTIP_LAYER);
    tooltip->SetPosition(0.f, 0.f, TOOLTIP_WIDTH, 0.f, UNIT_PIXEL);
    tooltip->SetBackgroundImage(TOOLTIP_BACKGROUND);
    tooltip->SetAutoHeight(true);
    tooltip->SetFont(DialogFont(), SMALL_TEXT, UNIT_PIXEL);
    tooltip->SetPadding(TOOLTIP_MARGIN, TOOLTIP_MARGIN, TOOLTIP_MARGIN, TOOLTIP_MARGIN, UNIT_PIXEL);
    tooltip->SetText(text);
    tooltip->SetScrollOffset({offsetX, offsetY});
    tooltip->SetVisible(false, true);
    owner->SetTooltip(tooltip);
    return tooltip;
}

// The frame of the bestiary and achievements: a scrolling panel and a return button.
CScrollPanel* MakeListFrame(CMenuScreens& screens, CWindow* window, const std::string& prefix)
{
    CScrollPanel* panel = MakeScrollFrame(window, prefix);
    panel->SetPadding(0.f, 0.f, 0.f, 0.f, UNIT_PIXEL);
    CButton* back = MakeButton(window, prefix + "-return-button", "MENU_RETURN", 30.f, 80.f, 40.f, 10.f);
    back->mClickCallback = MakeDelegate(static_cast<CScreens*>(&screens), &CScreens::ShowPrevious);
    return panel;
}

} // namespace

template <typename T> T* CMenuScreens::Find(CWindow* window, const std::string& name) const
{
    return window ? dynamic_cast<T*>(window->FindObject(name)) : nullptr;
}

// --- Options ---

std::wstring CMenuScreens::GenVideoMode(int width, int height, int bitsPerPixel)
{
    return std::to_wstring(width) + L" x " + std::to_wstring(height) + L" x " + std::to_wstring(bitsPerPixel);
}

std::vector<std::wstring> CMenuScreens::ListVideoModes(const std::vector<SVideoMode>& modes, unsigned desktopBpp)
{
    std::vector<std::wstring> texts;
    for (const SVideoMode& mode : modes)
        if (mode.bpp == desktopBpp)
            texts.push_back(
                GenVideoMode(static_cast<int>(mode.width), static_cast<int>(mode.height), static_cast<int>(mode.bpp)));
    return texts;
}

float CMenuScreens::SnapToSteps(float value, unsigned steps)
{
    if (steps < 2)
        return std::clamp(value, 0.f, 1.f);
    const float last = static_cast<float>(steps - 1);
    return std::floor(std::clamp(value, 0.f, 1.f) * last) / last;
}

namespace {

std::vector<SVideoMode> LibraryVideoModes(const SMenuServices& services)
{
    if (services.mGetVideoModes)
        return services.mGetVideoModes();
    std::vector<SVideoMode> modes;
    for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes())
        modes.push_back({mode.width, mode.height, mode.bitsPerPixel});
    return modes;
}

unsigned DesktopBpp(const SMenuServices& services)
{
    return services.mGetDesktopBpp ? services.mGetDesktopBpp() : sf::VideoMode::getDesktopMode().bitsPerPixel;
}

} // namespace

SOptionValues CMenuScreens::GetOptionValues() const
{
    return mServices.mGetOptions ? mServices.mGetOptions() : SOptionValues();
}

void CMenuScreens::InitOptions()
{
    if (mOptions)
        return;
    CWindow* window = MakeScreen("options", OPTIONS_BACKGROUND);
    MakeLabel(window, "resolution-txt", "OPT_RESOLUTION", 19.f, 15.f);
    CDropList* resolution = MakeDropList(window, "resolution", 51.f, 15.f);
    MakeLabel(window, "fullscreen-txt", "OPT_FULLSCREEN", 19.f, 23.f);
    MakeCheckBox(window, "fullscreen", 51.f, 23.f, 3.25f, 4.f);
    MakeLabel(window, "vsync-txt", "OPT_VSYNC", 19.f, 31.f);
    MakeCheckBox(window, "vsync", 51.f, 31.f, 3.25f, 4.f);
    MakeLabel(window, "sound-txt", "OPT_SOUND_LEVEL", 19.f, 41.f);
    MakeVolumeBar(window, "sound-volume", 41.f);
    MakeLabel(window, "music-txt", "OPT_MUSIC_LEVEL", 19.f, 49.f);
    MakeVolumeBar(window, "music-volume", 50.f);
    MakeLabel(window, "3d-sound-txt", "OPT_3D_SOUND", 19.f, 57.f);
    MakeCheckBox(window, "3d-sound", 51.f, 57.f, 3.25f, 4.f);
    CDropList* controls[2] = {};
    for (int p = 0; p < 2; ++p) {
        const float y = p == 0 ? 64.f : 71.f;
        const std::string n = std::to_string(p);
        MakeLabel(window, "controls-txt" + n, p == 0 ? "OPT_CONTROLS1" : "OPT_CONTROLS2", 19.f, y);
        controls[p] = MakeDropList(window, "controls" + n, 51.f, y);
        CButton* define = window->CreateButton("binding-btn" + n);
        const SLocalizedText text = CLocalizator::GetSingleton()->Get("OPT_DEFINE");
        define->SetText(text, DialogFont());
        define->SetPadding(text.mPadding);
        define->SetImage(BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
        define->SetPosition(75.f, y, 10.f, 4.f, UNIT_PERCENT);
        define->SetCenter(true);
        define->mClickCallbackArg = MakeDelegate(this, &CMenuScreens::ShowBindingOptions);
        define->mClickArgument = L"binding-options" + std::to_wstring(p);
    }
    MakeButton(window, "save-options-button", "OPT_SAVE", 19.f, 80.f, 30.f, 6.f)->mClickCallback =
        MakeDelegate(this, &CMenuScreens::SaveOptions);
    MakeButton(window, "exit-options-button", "OPT_CANCEL", 51.f, 80.f, 30.f, 6.f)->mClickCallback =
        MakeDelegate(this, &CMenuScreens::CancelOptions);

    for (const std::wstring& mode : ListVideoModes(LibraryVideoModes(mServices), DesktopBpp(mServices)))
        resolution->AddOption(mode);
    for (unsigned p = 0; p < 2; ++p) {
        const std::string listName = "controls" + std::to_string(p);
        for (unsigned i = 0; i < CBindManager::GetBindManagersCount(p); ++i) {
            CBindManager* map = CBindManager::GetBindManagerAt(i, p);
            if (!map)
                continue;
            controls[p]->AddOption(map->GetName());
            CGUIObject* option = controls[p]->FindObject(listName + std::to_string(i));
            if (option)
                MakeTooltip(option, listName + std::to_string(i) + "_tooltip",
                            map->GetControlsMenuDescription() + L"\n" + map->GetControlsDescription(), -TOOLTIP_WIDTH,
                            TOOLTIP_MARGIN);
        }
    }
    mOptions = window;
    UpdateOptions();
    StoreOptions();
}

void CMenuScreens::UpdateOptions()
{
    if (!mOptions)
        return;
    const SOptionValues values = GetOptionValues();
    if (auto* resolution = Find<CDropList>(mOptions, "resolution"))
        resolution->SetSelectedOption(GenVideoMode(static_cast<int>(values.width), static_cast<int>(values.height),
                                                   static_cast<int>(values.bpp)));
    const struct
    {
        const char* name;
        bool ticked;
    } boxes[] = {{"fullscreen", values.fullscreen}, {"vsync", values.vsync}, {"3d-sound", values.stereo}};
    for (const auto& b : boxes)
        if (auto* box = Find<CCheckBox>(mOptions, b.name)) {
            box->mChecked = b.ticked;
            box->MarkChanged();
        }
    const struct
    {
        const char* name;
        float value;
    } bars[] = {{"sound-volume", values.soundVolume}, {"music-volume", values.musicVolume}};
    for (const auto& b : bars)
        if (auto* bar = Find<CScrollBar>(mOptions, b.name)) {
            bar->mValue = std::isfinite(b.value) ? std::clamp(b.value, 0.f, 1.f) : 0.f;
            bar->MarkChanged();
        }
    for (unsigned p = 0; p < 2; ++p) {
        auto* list = Find<CDropList>(mOptions, "controls" + std::to_string(p));
        CBindManager* map = CBindManager::GetActualBindManager(p);
        if (list && map)
            list->SetSelectedOption(map->GetName());
    }
}

void CMenuScreens::StoreOptions()
{
    if (!mOptions)
        return;
    if (auto* resolution = Find<CDropList>(mOptions, "resolution"))
        mStoredResolution = resolution->GetSelectedOption();
    if (auto* box = Find<CCheckBox>(mOptions, "fullscreen"))
        mStoredFullscreen = box->mChecked;
    if (auto* box = Find<CCheckBox>(mOptions, "vsync"))
        mStoredVSync = box->mChecked;
    if (auto* box = Find<CCheckBox>(mOptions, "3d-sound"))
        mStored3DSound = box->mChecked;
    if (auto* bar = Find<CScrollBar>(mOptions, "sound-volume"))
        mStoredSoundVolume = SnapToSteps(bar->mValue, bar->mSteps);
    if (auto* bar = Find<CScrollBar>(mOptions, "music-volume"))
        mStoredMusicVolume = SnapToSteps(bar->mValue, bar->mSteps);
    for (unsigned p = 0; p < 2; ++p)
        if (auto* list = Find<CDropList>(mOptions, "controls" + std::to_string(p)))
            mStoredControls[p] = list->GetSelectedOption();

    for (unsigned p = 0; p < 2; ++p) {
        if (!mBindingOptions[p])
            InitBindingOptions();
        CBindManager* map = CBindManager::GetBindManager(mStoredControls[p], p);
        if (!map)
            continue;
        unsigned index = 0;
        while (index < CBindManager::GetBindManagersCount(p) && CBindManager::GetBindManagerAt(index, p) != map)
            ++index;
        const int flags = mServices.mGetSchemeFlags ? mServices.mGetSchemeFlags(static_cast<int>(p), index) : 0;
        const bool ticked[] = {map->GetIsAbsolute(), map->GetMouseLook(), map->mMouseCaster != nullptr,
                               (flags & 8) != 0};
        for (size_t b = 0; b < std::size(BINDING_BOXES); ++b)
            if (auto* box = Find<CCheckBox>(mBindingOptions[p], BINDING_BOXES[b])) {
                box->mChecked = ticked[b];
                box->MarkChanged();
            }
    }
}

void CMenuScreens::RestoreOptions()
{
    if (!mOptions)
        return;
    const struct
    {
        const char* name;
        bool ticked;
    } boxes[] = {{"fullscreen", mStoredFullscreen}, {"vsync", mStoredVSync}, {"3d-sound", mStored3DSound}};
    for (const auto& b : boxes)
        if (auto* box = Find<CCheckBox>(mOptions, b.name)) {
            box->mChecked = b.ticked;
            box->MarkChanged();
        }
    // The mode picked stays picked over a visit to a key-binding screen, whatever that screen's own answer.
    if (auto* resolution = Find<CDropList>(mOptions, "resolution"); resolution && !mStoredResolution.empty())
        resolution->SetSelectedOption(mStoredResolution);
    if (auto* bar = Find<CScrollBar>(mOptions, "sound-volume"))
        bar->mValue = std::clamp(mStoredSoundVolume, 0.f, 1.f);
    if (auto* bar = Find<CScrollBar>(mOptions, "music-volume"))
        bar->mValue = std::clamp(mStoredMusicVolume, 0.f, 1.f);
    for (unsigned p = 0; p < 2; ++p)
        if (auto* list = Find<CDropList>(mOptions, "controls" + std::to_string(p)))
            list->SetSelectedOption(mStoredControls[p]);
}

void CMenuScreens::SaveOptions()
{
    if (!mOptions)
        return;
    auto* music = Find<CScrollBar>(mOptions, "music-volume");
    auto* sound = Find<CScrollBar>(mOptions, "sound-volume");
    if (music && mServices.mSetMusicVolume)
        mServices.mSetMusicVolume(SnapToSteps(music->mValue, music->mSteps));
    if (sound && mServices.mSetSoundVolume)
        mServices.mSetSoundVolume(SnapToSteps(sound->mValue, sound->mSteps));
    auto ticked = [this](const char* name) {
        auto* box = Find<CCheckBox>(mOptions, name);
        return box && box->mChecked;
    };
    if (mServices.mSetStereo)
        mServices.mSetStereo(ticked("3d-sound"));

    const SOptionValues before = GetOptionValues();
    for (unsigned p = 0; p < 2; ++p) {
        auto* list = Find<CDropList>(mOptions, "controls" + std::to_string(p));
        if (!list)
            continue;
        const std::string name = StringUtils::NarrowBytes(list->GetSelectedOption());
        if (name != before.controls[p] && mServices.mSetControls)
            mServices.mSetControls(name, static_cast<int>(p));
    }

    // A shown mode the library does not list (the configured one, never changed) keeps the current size.
    unsigned width = before.width, height = before.height, bpp = before.bpp;
    if (auto* resolution = Find<CDropList>(mOptions, "resolution")) {
        const std::wstring shown = resolution->GetSelectedOption();
        for (const SVideoMode& mode : LibraryVideoModes(mServices))
            if (GenVideoMode(static_cast<int>(mode.width), static_cast<int>(mode.height), static_cast<int>(mode.bpp)) ==
                shown) {
                width = mode.width ? mode.width : before.width;
                height = mode.height ? mode.height : before.height;
                bpp = mode.bpp ? mode.bpp : before.bpp;
                break;
            }
    }
    const bool fullscreen = ticked("fullscreen");
    if (mServices.mSetVideoMode)
        mServices.mSetVideoMode(width, height, bpp, fullscreen);
    if (mServices.mSetVSync)
        mServices.mSetVSync(ticked("vsync"));
    if (mServices.mSaveOptions)
        mServices.mSaveOptions();
    const bool windowChanged =
        width != before.width || height != before.height || bpp != before.bpp || fullscreen != before.fullscreen;
    if (windowChanged && mServices.mUpdateWindow)
        mServices.mUpdateWindow();
    StoreOptions();
    ShowPrevious();
}

void CMenuScreens::CancelOptions()
{
    // The edits are dropped: going back must not put them back on the screen.
    UpdateOptions();
    StoreOptions();
    ShowPrevious();
}

// --- Key binding ---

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

void CMenuScreens::InitBindingOptions()
{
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
        save->mClickArgument = std::to_wstring(p);
        MakeButton(window, "exit-options-button", "OPT_CANCEL", 51.f, 80.f, 30.f, 6.f)->mClickCallback =
            MakeDelegate(static_cast<CScreens*>(this), &CScreens::ShowPrevious);
        for (size_t b = 0; b < std::size(BINDING_BOXES); ++b) {
            const float x = 10.f + BOX_PITCH * static_cast<float>(b);
            CCheckBox* box = MakeCheckBox(window, BINDING_BOXES[b], x, BOX_TOP, 4.f, 5.f);
            box->SetPointerCallback(MOUSE_RELEASE_LEFT, MakeDelegate(this, &CMenuScreens::UpdateBindingOptions),
                                    reinterpret_cast<void*>(static_cast<uintptr_t>(p)));
            CTextArea* label = window->CreateTextArea(std::string(BINDING_BOXES[b]) + "-txt");
            label->SetPosition(x + 5.f, BOX_TOP + 0.5f, BOX_LABEL_WIDTH, BOX_LABEL_HEIGHT, UNIT_PERCENT);
            label->SetFont(DialogFont(), SMALL_TEXT, UNIT_PIXEL);
            label->SetText(locale->GetText(LABELS[b]));
            MakeTooltip(box, "binding" + n + "-" + BINDING_BOXES[b] + "_tooltip", locale->GetText(TOOLTIPS[b]), 0.f,
                        TOOLTIP_MARGIN);
        }
        mBindingOptions[p] = window;
    }
}

void CMenuScreens::PushScreen(const std::wstring& argument)
{
    // The argument is the screen name, a colon and the row of the reader that starts waiting.
    const size_t colon = argument.find(L':');
    const std::wstring name = argument.substr(0, colon);
    mScreenStack.push_back(name);
    if (colon == std::wstring::npos || name.size() < 2)
        return;
    const unsigned p = name.back() == L'1' ? 1 : 0;
    const int row = StringUtils::Parse<int>(argument.substr(colon + 1), -1);
    if (row >= 0 && static_cast<size_t>(row) < mBindings[p].size() && mBindings[p][row].reader) {
        mReading[p].row = row;
        mReading[p].oldKey = mBindings[p][row].reader->mKey;
    }
}

void CMenuScreens::PopScreen()
{
    if (!mScreenStack.empty())
        mScreenStack.pop_back();
    mReading[0].row = mReading[1].row = -1;
}

void CMenuScreens::UpdateBindingOptions(void* player)
{
    const auto p = static_cast<unsigned>(reinterpret_cast<uintptr_t>(player));
    RestoreOptions();
    if (p > 1 || !mBindingOptions[p])
        return;
    CWindow* window = mBindingOptions[p];

    // The keys typed so far stay with their actions; a read given up with Escape keeps the key it had.
    std::map<std::string, int> typed;
    for (size_t r = 0; r < mBindings[p].size(); ++r) {
        keyBinding& row = mBindings[p][r];
        int key = row.reader ? row.reader->mKey : -1;
        if (static_cast<int>(r) == mReading[p].row && (key == KEY_ESCAPE || key == -1 || row.reader->IsWaiting()))
            key = mReading[p].oldKey;
        typed.emplace(row.action, key);
        if (row.caption)
            row.caption->Remove();
        if (row.reader)
            row.reader->Remove();
    }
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

    // A row's key: the one typed, else the key map's; a separate ability key not bound yet starts as the
    // sequence key of the same letter, which is what the player pressed for it so far, a move by the screen not
    // bound yet as the relative key that went that way (and the other way round), and the special attack as the
    // right mouse button, as the mouse-casting scheme has it.
    auto boundTo = [&](const std::string& name) {
        if (const auto found = typed.find(name); found != typed.end() && found->second >= 0)
            return found->second;
        if (const auto bound = map->mBinds.find(name); bound != map->mBinds.end())
            return bound->second;
        return -1;
    };
    auto keyOf = [&](const std::string& action) {
        if (const int key = boundTo(action); key >= 0)
            return key;
        for (const std::string& name : KeysStandingInFor(action))
            if (const int key = boundTo(name); key >= 0)
                return key;
        return action == "SpecialAttack" ? RIGHT_MOUSE_BUTTON : -1;
    };
    const std::wstring screen = L"binding-options" + std::to_wstring(p);
    int c = 0;
    for (int a = 0; a < CBindManager::availableActionsCount; ++a) {
        const auto& [action, group] = CBindManager::availableActions[a];
        if (!(group & groups) && !ActsInEveryStyle(action))
            continue;
        const float left = static_cast<float>(c % 2) * 40.f;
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
        reader->mPressArgument = screen + L":" + std::to_wstring(c);
        reader->mKeyChosenCallback = MakeDelegate(this, &CMenuScreens::PopScreen);
        mBindings[p].push_back({action, caption, reader});
        ++c;
    }
}

void CMenuScreens::ShowBindingOptions(const std::wstring& screenName)
{
    StoreOptions();
    Show(screenName);
}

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
    mStoredControls[p] = user;
    CBindManager* map = CBindManager::GetBindManager(user, static_cast<unsigned>(p));
    if (!map) {
        fprintf(stderr, "ERROR: bind manger not found: %s (CMenuScreens::SaveBindingOptions)\n", userNarrow.c_str());
    } else {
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
            map->mMouseCaster = caster;
        }
        map->SetIsAbsolute(ticked("absolute"));
        map->SetMouseLook(ticked("mouse-look"));
    }
    const int flags = (ticked("absolute") ? 16 : 0) + (ticked("mouse-look") ? 1 : 0) + (ticked("mouse-cast") ? 2 : 0) +
                      (ticked("separate-seq") ? 8 : 0);
    if (mServices.mSetUserControlsFlags)
        mServices.mSetUserControlsFlags(p, flags);
    if (map && mServices.mSetKeyBinding)
        for (const keyBinding& row : mBindings[p])
            if (row.reader)
                mServices.mSetKeyBinding(userNarrow, row.action, row.reader->mKey, p);
    ShowPrevious();
}

// --- Save and load ---

void CMenuScreens::InitSaveScreen()
{
    if (mSaveScreen)
        return;
    mSaveScreenObject = new CSaveScreen(this, &mServices);
    mSaveScreen = mSaveScreenObject->GetWindow();
}

void CMenuScreens::UpdateSaveScreen(bool save)
{
    InitSaveScreen();
    mSaveScreenObject->UpdateSlots(save);
}

CMenuScreens::~CMenuScreens()
{
    delete mSaveScreenObject;
}

// --- Bestiary and achievements ---

unsigned CMenuScreens::GridColumns(float panelShare, float screenWidth, float pitch)
{
    const float columns = std::floor(panelShare * screenWidth / pitch);
    return columns >= 1.f && std::isfinite(columns) ? static_cast<unsigned>(columns) : 1u;
}

void CMenuScreens::InitBestiaryScreen()
{
    if (mBestiary)
        return;
    mBestiary = MakeScreen("bestiary-screen", OPTIONS_BACKGROUND);
    MakeListFrame(*this, mBestiary, "bestiary");
}

void CMenuScreens::InitAchievementsScreen()
{
    if (mAchievements)
        return;
    mAchievements = MakeScreen("achievements-screen", OPTIONS_BACKGROUND);
    MakeListFrame(*this, mAchievements, "achievements");
}

void CMenuScreens::UpdateBestiaryScreen()
{
    InitBestiaryScreen();
    auto* panel = Find<CScrollPanel>(mBestiary, "bestiary-panel");
    if (!panel)
        return;
    CGUIObject* page = CRoot::GetSingleton()->FindObject("bestiary-page_tooltip");
    for (unsigned n = 0;; ++n) {
        CGUIObject* card = panel->FindObject("beast" + std::to_string(n));
        if (!card)
            break;
        card->Remove();
    }
    const unsigned columns = GridColumns(PANEL_SHARE, CRoot::GetConfiguredResolution().x, BEAST_PITCH);
    const std::vector<std::string> names =
        mServices.mGetBestiary ? mServices.mGetBestiary() : std::vector<std::string>();
    if (!names.empty() && !page) {
        CWindow* window = CRoot::GetSingleton()->CreateWindow("bestiary-page_tooltip", true, TOOLTIP_LAYER);
        window->SetPosition(0.f, 0.f, 600.f, 450.f, UNIT_PIXEL);
        window->SetBackgroundImage(TOOLTIP_BACKGROUND);
        window->SetScrollOffset({80.f, 20.f});
        CAnimatedImage* img = window->CreateAnimatedImage("img");
        img->SetPosition(20.f, 20.f, 80.f, 80.f, UNIT_PIXEL);
        const struct
        {
            const char* name;
            float x, y, w, h, size;
        } texts[] = {{"name", 120.f, 20.f, 460.f, 80.f, 24.f},
                     {"stats", 20.f, 120.f, 150.f, 310.f, 12.f},
                     {"description", 190.f, 120.f, 390.f, 310.f, 12.f}};
        for (const auto& t : texts) {
            CTextArea* area = window->CreateTextArea(t.name);
            area->SetPosition(t.x, t.y, t.w, t.h, UNIT_PIXEL);
            area->SetFont(DialogFont(), t.size, UNIT_PIXEL);
            area->SetCenter(t.name == std::string("name"));
        }
        window->SetVisible(false, true);
        CRoot::GetSingleton()->UnregisterObject(window);
        CRoot::GetSingleton()->UnregisterObject(img);
        page = window;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const float left = static_cast<float>(i % columns) * BEAST_PITCH;
        const float top = static_cast<float>(i / columns) * BEAST_PITCH;
        CImageBox* card = panel->CreateImageBox("beast" + std::to_string(i));
        card->SetPosition(left, top, 80.f, 80.f, UNIT_PIXEL);
        card->AddImageToSequence(BEAST_BACKGROUND);
        card->SetSequenceState(0);
        CAnimatedImage* avatar = card->CreateAnimatedImage("avatar");
        SBestiaryEntry entry;
        // A name without an enemy behind it keeps an empty card.
        if (mServices.mGetBestiaryEntry && mServices.mGetBestiaryEntry(names[i], entry)) {
            avatar->SetAnimation(entry.figure);
            if (avatar->GetDisplayable())
                avatar->GetDisplayable()->SetColor(entry.color);
        }
        avatar->SetPosition(10.f, 10.f, 80.f, 80.f, UNIT_PERCENT);
        avatar->SetStringCallback(MOUSE_OVER, MakeDelegate(this, &CMenuScreens::UpdateBestiaryTooltip),
                                  StringUtils::WidenBytes(names[i]));
        avatar->SetTooltip(page);
    }
}

void CMenuScreens::UpdateBestiaryTooltip(const std::wstring& templateName)
{
    CGUIObject* page = CRoot::GetSingleton()->FindObject("bestiary-page_tooltip");
    if (!page || !mServices.mGetBestiaryEntry)
        return;
    auto* img = dynamic_cast<CAnimatedImage*>(page->FindObject("img"));
    auto* name = dynamic_cast<CTextArea*>(page->FindObject("name"));
    auto* description = dynamic_cast<CTextArea*>(page->FindObject("description"));
    auto* stats = dynamic_cast<CTextArea*>(page->FindObject("stats"));
    SBestiaryEntry entry;
    if (!mServices.mGetBestiaryEntry(StringUtils::NarrowBytes(templateName), entry))
        return;
    if (img) {
        img->SetAnimation(entry.figure);
        if (img->GetDisplayable())
            img->GetDisplayable()->SetColor(entry.color);
    }
    if (name)
        name->SetText(entry.name);
    if (description)
        description->SetText(entry.description);
    if (stats)
        stats->SetText(entry.stats);
}

void CMenuScreens::UpdateAchievementsScreen()
{
    InitAchievementsScreen();
    auto* panel = Find<CScrollPanel>(mAchievements, "achievements-panel");
    if (!panel)
        return;
    for (unsigned n = 0;; ++n) {
        CGUIObject* cell = panel->FindObject("achievement-" + std::to_string(n));
        if (!cell)
            break;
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
