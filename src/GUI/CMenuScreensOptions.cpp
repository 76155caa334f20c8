// The options screen of the menu screen set: the video mode, the volumes, the sound and the two players' control
// schemes, with a button to each player's key-binding screen.

#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CMenuScreens.h"
#include "GUI/MenuScreenParts.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Utils/DataFiles.h"
#include "Utils/StringUtils.h"

#include <SFML/Window/VideoMode.hpp>
#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

using namespace MenuParts;
using System::Input::CBindManager;

constexpr const char* DROPLIST = DataFiles::DROPLIST;
constexpr const char* DROPLIST_HOVER = DataFiles::DROPLIST_HOVER;
constexpr const char* DROPLIST_OPTION = DataFiles::DROPLIST_OPTION;
constexpr const char* DROPLIST_OPTION_HOVER = DataFiles::DROPLIST_OPTION_HOVER;

// A bar with 100 steps has 99 intervals, so SnapToSteps can yield 0, 1/99, 2/99 and so on up to 1.
// The count is stored in each bar, and the code that reads a volume back takes it from there.
constexpr unsigned VOLUME_STEPS = 100;
// The save and cancel captions, in percent of the button's height.
constexpr float SAVE_CANCEL_FONT = 38.f;

// The caption is looked up by its key once, while the label is built, and nothing on this screen
// sets it again afterwards.
CTextArea* MakeLabel(CGUIObject* parent, const std::string& name, const char* textKey, float x, float y)
{
    CTextArea* label = parent->CreateTextArea(name);
    label->SetPosition(x, y, 30.f, 5.f, UNIT_PERCENT);
    label->SetFont(MenuFont(), 55.f, UNIT_PERCENT);
    label->SetText(CLocalizator::GetSingleton()->GetText(textKey));
    return label;
}

// The list comes back without options. InitOptions fills the resolution list from the video modes
// and the two control lists from the key maps.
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

// Only the height differs between the bars: x 51 and width 20 are fixed here to line up with the
// drop lists, which InitOptions places at the same x.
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

} // namespace

// The text doubles as the identity of a mode, for example "1920 x 1080 x 32". UpdateOptions
// selects by it and SaveOptions finds the picked mode by comparing it, so all of them must build
// it here; a change of format in one place alone would break the match.
std::wstring CMenuScreens::GenVideoMode(int width, int height, int bitsPerPixel)
{
    return std::to_wstring(width) + L" x " + std::to_wstring(height) + L" x " + std::to_wstring(bitsPerPixel);
}

// Modes of another colour depth than the desktop's are left out, and the order of the input is
// kept. No match gives an empty list.
std::vector<std::wstring> CMenuScreens::ListVideoModes(const std::vector<SVideoMode>& modes, unsigned desktopBpp)
{
    std::vector<std::wstring> texts;
    for (const SVideoMode& mode : modes)
        if (mode.bpp == desktopBpp)
            texts.push_back(
                GenVideoMode(static_cast<int>(mode.width), static_cast<int>(mode.height), static_cast<int>(mode.bpp)));
    return texts;
}

// Rounds down to the nearest step, so a value between two steps takes the lower one and the top is
// reached only at 1. With 5 steps, 0.6 gives 0.6 * 4 = 2.4, then 2, then 2 / 4 = 0.5.
float CMenuScreens::SnapToSteps(float value, unsigned steps)
{
    // One step would make the divisor below zero, and no steps would wrap the unsigned subtraction
    // around. Such a bar keeps its value, merely limited to 0..1.
    if (steps < 2)
        return std::clamp(value, 0.f, 1.f);
    const float last = static_cast<float>(steps - 1);
    return std::floor(std::clamp(value, 0.f, 1.f) * last) / last;
}

namespace {

// An installed service replaces the SFML query entirely: even an empty list from it is taken as
// the answer. SFML is asked only when no service is set.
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

// Without the service the screen works on a default-constructed set of values, so the callers need
// no check of their own.
SOptionValues CMenuScreens::GetOptionValues() const
{
    return mServices.mGetOptions ? mServices.mGetOptions() : SOptionValues();
}

// Builds the screen once; later calls return at once. The widget names given here are the contract
// with UpdateOptions, StoreOptions, RestoreOptions and SaveOptions, which find the widgets by name
// and silently skip one that is not found. Rename a widget in all of them together.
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
        // Both buttons share one callback, and the argument tells it whose screen to open:
        // "binding-options0" for the first player, "binding-options1" for the second.
        define->mClickArgument = L"binding-options" + std::to_wstring(p);
    }
    CButton* save = MakeButton(window, "save-options-button", "OPT_SAVE", 19.f, 80.f, 30.f, 6.f);
    save->SetFont(MenuFont(), SAVE_CANCEL_FONT, UNIT_PERCENT);
    save->mClickCallback = MakeDelegate(this, &CMenuScreens::SaveOptions);
    CButton* cancel = MakeButton(window, "exit-options-button", "OPT_CANCEL", 51.f, 80.f, 30.f, 6.f);
    cancel->SetFont(MenuFont(), SAVE_CANCEL_FONT, UNIT_PERCENT);
    cancel->mClickCallback = MakeDelegate(this, &CMenuScreens::CancelOptions);

    // The list offers the desktop's colour depth only, whereas SaveOptions searches all modes.
    // That is enough for a match, as the depth is part of the text.
    for (const std::wstring& mode : ListVideoModes(LibraryVideoModes(mServices), DesktopBpp(mServices)))
        resolution->AddOption(mode);
    for (unsigned p = 0; p < 2; ++p) {
        const std::string listName = "controls" + std::to_string(p);
        for (unsigned i = 0; i < CBindManager::GetBindManagersCount(p); ++i) {
            CBindManager* map = CBindManager::GetBindManagerAt(i, p);
            if (!map)
                continue;
            controls[p]->AddOption(map->GetName());
            // The option is looked up by the list's name followed by its index, so the second
            // scheme of the first player is "controls01". The tooltip is attached only if that
            // widget is found.
            CGUIObject* option = controls[p]->FindObject(listName + std::to_string(i));
            if (option)
                MakeTooltip(option, listName + std::to_string(i) + "_tooltip",
                            map->GetControlsMenuDescription() + L"\n" + map->GetControlsDescription(), -TOOLTIP_WIDTH,
                            TOOLTIP_MARGIN);
        }
    }
    // The window is published only when it is complete, and it must be set before the two calls
    // below, since both return at once while mOptions is null. UpdateOptions goes first so that
    // StoreOptions records the configured values and not the widgets' initial ones.
    mOptions = window;
    UpdateOptions();
    StoreOptions();
}

// Fills the widgets from the current settings and the key maps in use, overwriting whatever the
// player had picked. InitOptions uses it for the first fill and CancelOptions to drop unsaved
// picks.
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
            // The finite check has to come before the clamp, because std::clamp hands a NaN
            // through unchanged. A NaN or an infinity therefore shows as 0, while 1.5 shows as 1.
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

// Copies the widgets into the mStored members, from which RestoreOptions can put them back, and
// then sets the tick boxes of both key-binding screens to match the schemes picked here. It
// changes no setting; that is left to SaveOptions.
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
    // The stored volume is the snapped one, the same value SaveOptions would pass on, so a
    // restored bar may stand slightly lower than where it was left.
    if (auto* bar = Find<CScrollBar>(mOptions, "sound-volume"))
        mStoredSoundVolume = SnapToSteps(bar->mValue, bar->mSteps);
    if (auto* bar = Find<CScrollBar>(mOptions, "music-volume"))
        mStoredMusicVolume = SnapToSteps(bar->mValue, bar->mSteps);
    for (unsigned p = 0; p < 2; ++p)
        if (auto* list = Find<CDropList>(mOptions, "controls" + std::to_string(p)))
            mStoredControls[p] = list->GetSelectedOption();

    for (unsigned p = 0; p < 2; ++p) {
        // The key-binding screens are built on demand, since their boxes are filled just below.
        if (!mBindingOptions[p])
            InitBindingOptions();
        // The map is looked up by the name picked in the list, which may differ from the one in
        // use until the options are saved. If no map has that name, the player's boxes keep their
        // ticks.
        CBindManager* map = CBindManager::GetBindManager(mStoredControls[p], p);
        if (!map)
            continue;
        // The flags service wants the scheme's position among the player's maps, not its name, so
        // the map is searched for by address.
        unsigned index = 0;
        while (index < CBindManager::GetBindManagersCount(p) && CBindManager::GetBindManagerAt(index, p) != map)
            ++index;
        const int flags = mServices.mGetSchemeFlags ? mServices.mGetSchemeFlags(static_cast<int>(p), index) : 0;
        // The order must follow BINDING_BOXES, because the loop below pairs the two arrays by
        // index; a box added there needs its value here too, or the loop reads past the end.
        // Without the flags service the fourth box is unticked.
        const bool ticked[] = {map->GetIsAbsolute(), map->GetMouseLook(), map->mMouseCaster != nullptr,
                               (flags & 8) != 0};
        for (size_t b = 0; b < std::size(BINDING_BOXES); ++b)
            if (auto* box = Find<CCheckBox>(mBindingOptions[p], BINDING_BOXES[b])) {
                box->mChecked = ticked[b];
                box->MarkChanged();
            }
    }
}

// The counterpart of StoreOptions: it brings back the picks last stored, saved or not, whereas
// UpdateOptions goes back to the settings themselves.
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

// Passes the picks to the services in a fixed order: sound, control schemes, video mode, vsync,
// then the saving, and the window last. A service that is not set is skipped, and the rest still
// run.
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
    // A box that is not found counts as unticked, so its setting is then switched off rather than
    // left alone.
    auto ticked = [this](const char* name) {
        auto* box = Find<CCheckBox>(mOptions, name);
        return box && box->mChecked;
    };
    if (mServices.mSetStereo)
        mServices.mSetStereo(ticked("3d-sound"));

    // Taken before the setters for the controls and the video mode run, because the comparisons
    // below need the old values. Read any later, a change could no longer be told from no change.
    const SOptionValues before = GetOptionValues();
    for (unsigned p = 0; p < 2; ++p) {
        auto* list = Find<CDropList>(mOptions, "controls" + std::to_string(p));
        if (!list)
            continue;
        // The list holds wide text while the settings keep narrow names, so the pick is converted
        // before it is compared. A scheme is set only if its name differs from the old one.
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
                // A field that is zero in the matched mode falls back to the old value, so a mode
                // without a depth keeps the current one.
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
    // Must stay behind the setters above, so that they have all been called by the time the
    // options are saved.
    if (mServices.mSaveOptions)
        mServices.mSaveOptions();
    // The window is updated only for a new size, depth or fullscreen state. A change of vsync,
    // volume or controls alone does not touch it.
    const bool windowChanged =
        width != before.width || height != before.height || bpp != before.bpp || fullscreen != before.fullscreen;
    if (windowChanged && mServices.mUpdateWindow)
        mServices.mUpdateWindow();
    // Brings the stored picks and the boxes of the key-binding screens in line with what was just
    // saved, before the screen is left.
    StoreOptions();
    ShowPrevious();
}

// Moving the widgets calls no setter by itself, so there are no settings to roll back: refilling
// the widgets is enough.
void CMenuScreens::CancelOptions()
{
    UpdateOptions();
    ShowPrevious();
}

} // namespace GUI
