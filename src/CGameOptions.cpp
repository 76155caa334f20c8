#include "CGameOptions.h"

#include "Audio/CAudioManager.h"
#include "CGame.h"
#include "Console/CConsole.h"
#include "GUI/CMouseCaster.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Input/CInputHandler.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Platform/FullscreenQuestion.h"
#include "Platform/GameWindow.h"
#include "Platform/IGameLoop.h"
#include "Platform/Platform.h"
#include "Rendering/CCamera.h"
#include "Utils/CAtomicFile.h"
#include "Utils/CXml.h"
#include "Utils/DataFiles.h"
#include "Utils/DataPaths.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

using System::Input::CBindManager;

namespace {
// The window when nothing usable is configured, and the full-screen question's smallest offer.
constexpr unsigned FALLBACK_WIDTH = 800;
constexpr unsigned FALLBACK_HEIGHT = 600;
constexpr unsigned FALLBACK_BPP = 32;

// The lock of a rebound ability key: it keeps one press from entering a key twice.
constexpr float ABILITY_LOCK = 0.1f;
// Diagonal presses of the screen-direction keys that fall within this window start together.
constexpr float ABSOLUTE_SYNC_TIME = 0.05f;

// The mouse caster of a scheme that casts with the mouse.
constexpr float CASTER_RADIUS = 80.f;
constexpr float CASTER_FONT_SIZE = 16.f;
constexpr float CASTER_KEY_SIZE = 60.f;
const char* const CASTER_IMAGE_UP = DataFiles::BUTTON_UP;
const char* const CASTER_IMAGE_HOVER = DataFiles::BUTTON_HOVER;
const char* const CASTER_FONT = DataFiles::DIALOG_FONT;

// The key overrides of this platform replace a binding's key; overrides for other platforms are kept.
const char* const OVERRIDE_PLATFORM = "linux";

const char* const DATA_CONFIG = DataFiles::CONFIG;
// The language of a game without a usable configuration.
const char* const DEFAULT_LANG = "en";
const char* const ACHIEVEMENT_QUESTS_DIR = "data/plot/achievements";
const char* const SKIPPED_ENTRY = ".svn";
const char* const USER_SCHEME = "$CTRL_SET_USER";

bool FileExists(const std::string& path)
{
    // Opened for reading without waiting, and a regular file.
    return FileUtils::IsFileExists(path);
}

bool ValidPlayer(int player)
{
    return player >= 0 && player < CGameOptions::PLAYERS;
}

// The entries of a directory, sorted by name so that loading does not depend on the file system's order. A
// missing directory gives nothing silently (mods and data sets may leave one out); one that exists and cannot
// be listed is reported.
std::vector<boost::filesystem::path> ListDirectory(const std::string& dir)
{
    std::vector<boost::filesystem::path> entries;
    boost::system::error_code ec;
    if (!boost::filesystem::exists(dir, ec))
        return entries;
    boost::filesystem::directory_iterator it(dir, ec), end;
    if (ec) {
        fprintf(stderr, "WARNING: CGameOptions: cannot list the directory %s: %s\n", dir.c_str(), ec.message().c_str());
        return entries;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            fprintf(stderr, "WARNING: CGameOptions: cannot list the directory %s: %s\n", dir.c_str(),
                    ec.message().c_str());
            break;
        }
        entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return entries;
}

bool IsDirectory(const boost::filesystem::path& path)
{
    boost::system::error_code ec;
    return boost::filesystem::is_directory(path, ec);
}

// Walks a directory tree with a stack: a directory's own files first, then its subdirectories, the one listed
// last walked first.
template <typename F> void WalkTree(const std::string& root, F onFile)
{
    std::vector<std::string> stack{root};
    while (!stack.empty()) {
        const std::string dir = stack.back();
        stack.pop_back();
        for (const auto& entry : ListDirectory(dir)) {
            const std::string name = entry.filename().string();
            if (name == SKIPPED_ENTRY)
                continue;
            const std::string path = dir + "/" + name;
            if (IsDirectory(entry))
                stack.push_back(path);
            else
                onFile(path);
        }
    }
}

bool IsLanguageCode(const std::string& code)
{
    return std::all_of(code.begin(), code.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

unsigned ReadVersion(CXml& xml)
{
    return static_cast<unsigned>(xml.GetInt(xml.GetRootNode(), "version", 0));
}

std::string Attr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + StringUtils::EscapeXml(value) + "\"";
}

bool IsAbilityAction(const std::string& action)
{
    static const char* const abilityActions[] = {"Abi-0",  "Abi-1",  "Abi-2",  "Abi-3",
                                                 "AbiX-0", "AbiX-1", "AbiX-2", "AbiX-3"};
    return std::any_of(std::begin(abilityActions), std::end(abilityActions),
                       [&](const char* a) { return action == a; });
}

// The player's key map of a narrow display name. For names of 7-bit characters this is the map named by the
// name widened; for others the maps' names are narrowed the same way as the display name.
CBindManager* FindKeyMap(const std::string& name, int player)
{
    const unsigned count = CBindManager::GetBindManagersCount(static_cast<unsigned>(player));
    for (unsigned i = 0; i < count; ++i) {
        CBindManager* map = CBindManager::GetBindManagerAt(i, static_cast<unsigned>(player));
        if (StringUtils::ConvertToString(map->GetId()) == name)
            return map;
    }
    return nullptr;
}

void WarnPlayer(const char* element, int player)
{
    fprintf(stderr, "WARNING: CGameOptions: \"%s\" for player %d ignored (players are 0 and 1)\n", element, player);
}

template <typename Node> void ReadControlScheme(CGameOptions& options, CXml& xml, Node* node)
{
    const int flags = xml.GetInt(node, "flags", 0);
    const std::string menuDesc = xml.GetString(node, "menuDesc");
    const std::string desc = xml.GetString(node, "desc");
    const std::string name = xml.GetString(node, "name");
    const int player = xml.GetInt(node, "player", 0);
    if (!ValidPlayer(player)) {
        WarnPlayer("controlsScheme", player);
        return;
    }
    const unsigned long index = options.AddControlScheme(player, name, desc, menuDesc, flags);
    const std::string display = CGameOptions::DisplayName(name);
    for (auto* binding = xml.GetChild(node, "keyBinding"); binding; binding = xml.GetSibl(binding, "keyBinding")) {
        const std::string action = xml.GetString(binding, "name");
        const int ownKey = xml.GetInt(binding, "key", 0);
        int key = ownKey;
        std::vector<std::pair<std::string, int>> overrides;
        for (auto* o = xml.GetChild(binding, "override"); o; o = xml.GetSibl(o, "override")) {
            const std::string platform = xml.GetString(o, "platform");
            const int overrideKey = xml.GetInt(o, "key", 0);
            overrides.emplace_back(platform, overrideKey);
            if (platform == OVERRIDE_PLATFORM)
                key = overrideKey;
        }
        options.AddControlSchemeBind(player, index, action, ownKey,
                                     xml.GetFloat(binding, "lock", CGameOptions::NO_LOCK), overrides);
        options.SetKeyBinding(display, action, key, player, xml.GetFloat(binding, "lock", CBindManager::KEEP_LOCK),
                              true);
    }
}
} // namespace

CGameOptions::CGameOptions()
{
    mUserDir = GetUserDir();
    fprintf(stderr, "CGameOptions::CGameOptions(), userDir = %s\n", mUserDir.c_str());
    CInputHandler::GetSingleton();
}

CGameOptions::~CGameOptions()
{
    fprintf(stderr, "CGameOptions::~CGameOptions()\n");
    SaveOptions();
}

const std::string& CGameOptions::GetUserDir()
{
    if (mUserDir.empty()) {
        mUserDir = Platform::GetUserDataRoot();
        const std::string modName = ModUserDirName(mModDir);
        if (!modName.empty())
            mUserDir += "/" + modName;
        fprintf(stderr, "User preferences directory: %s\n", mUserDir.c_str());
        boost::system::error_code error;
        if (!boost::filesystem::is_directory(mUserDir, error))
            fprintf(stderr, "Creating user preferences directory...\n");
        if (!Platform::CreateDirectoryIfNotExists(mUserDir))
            fprintf(stderr, "ERROR: cannot create the user directory %s\n", mUserDir.c_str());
        DataPaths::userDirectory = mUserDir + "/";
    }
    return mUserDir;
}

void CGameOptions::SetUserDir(const std::string& dir)
{
    mUserDir = dir;
    DataPaths::userDirectory = dir.empty() ? std::string() : dir + "/";
}

std::string CGameOptions::ModUserDirName(const std::string& modDir)
{
    size_t end = modDir.size();
    while (end > 0 && modDir[end - 1] == '/')
        --end;
    const size_t slash = modDir.rfind('/', end == 0 ? 0 : end - 1);
    const size_t start = slash == std::string::npos || end == 0 ? 0 : slash + 1;
    const std::string name = modDir.substr(start, end - start);
    return name == "." || name == ".." ? std::string() : name;
}

std::string CGameOptions::ModUserDirRefusal(const std::string& modDir, const std::string& userRoot)
{
    const std::string name = ModUserDirName(modDir);
    if (name.empty())
        return "it has no usable directory name";
    // The names the user directory keeps for itself, whether or not their files are there yet.
    std::vector<std::string> reserved = {"config.xml",
                                         "first_game",
                                         CAchievementManager::USER_FILE + 1,
                                         "bestiary.save",
                                         CConsole::HISTORY_FILE_NAME + 1,
                                         "data"};
    for (const char* slot : {"", "0", "1", "2", "3"})
        for (const char* extension : {".save", ".jpg"})
            reserved.push_back(std::string("game") + slot + extension);
    const bool screenshot =
        name.rfind("screenshot", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    boost::system::error_code error;
    const boost::filesystem::path there = boost::filesystem::path(userRoot) / name;
    const bool fileThere = boost::filesystem::exists(boost::filesystem::symlink_status(there, error)) &&
                           !boost::filesystem::is_directory(boost::filesystem::symlink_status(there, error));
    if (screenshot || fileThere || std::find(reserved.begin(), reserved.end(), name) != reserved.end())
        return "its user folder would take the place of the user file " + there.string();
    return std::string();
}

std::string CGameOptions::DisplayName(const std::string& name)
{
    return StringUtils::ConvertToString(CLocalizator::GetSingleton()->Localize(name));
}

void CGameOptions::RemoveFirstGameMarker()
{
    std::remove((mUserDir + "/first_game").c_str());
}

bool CGameOptions::LoadOptions()
{
    // Each file is read once: the newer of the two is the one whose settings are taken.
    std::unique_ptr<CXml> dataXml;
    if (FileExists(DATA_CONFIG))
        dataXml = std::make_unique<CXml>(DATA_CONFIG, "root");
    const unsigned dataVersion = dataXml ? ReadVersion(*dataXml) : 0;
    const std::string userConfig = mUserDir + "/config.xml";
    const bool firstRun = !FileExists(userConfig);
    std::unique_ptr<CXml> userXml;
    unsigned userVersion = 0;
    if (!firstRun) {
        userXml = std::make_unique<CXml>(userConfig, "root");
        userVersion = ReadVersion(*userXml);
    } else {
        CAtomicFile::WriteWholeFile(mUserDir + "/first_game", "");
    }

    if (userVersion + dataVersion == 0) {
        fprintf(stderr, "Cannot open config file\n");
        // The options keep their defaults, but the game still needs its texts to say anything at all.
        fprintf(stderr, "WARNING: CGameOptions: no usable configuration; the default language \"%s\" is used\n",
                DEFAULT_LANG);
        mLang = DEFAULT_LANG;
        CLocalizator::GetSingleton()->LoadLanguage(mLang);
        return false;
    }
    // One of the two has a version above 0, so it was read.
    CXml& xml = userVersion < dataVersion ? *dataXml : *userXml;

    mLang = xml.GetString("locale", "lang");
    // The code names a directory under "data/locale/": a code that climbs out of it, or into another tree, would
    // have every file there read as locale texts.
    if (!IsLanguageCode(mLang)) {
        fprintf(stderr, "WARNING: CGameOptions: language \"%s\" is not a language code, ignored\n", mLang.c_str());
        mLang.clear();
    }

    // The common texts first, then the language's, which override them.
    CLocalizator::GetSingleton()->LoadLanguage(mLang);

    CAchievementManager::GetSingleton()->LoadUserOrDefault(mUserDir, "data/achievements.xml");
    WalkTree(ACHIEVEMENT_QUESTS_DIR,
             [](const std::string& path) { Quests::CQuestManager::GetSingleton()->LoadQuest(path); });

    CInputHandler::GetSingleton()->InitControlSets();

    mVersion = static_cast<unsigned>(xml.GetInt(xml.GetRootNode(), "version", 0));
    mWidth = static_cast<unsigned>(xml.GetInt("video", "width", 0));
    mHeight = static_cast<unsigned>(xml.GetInt("video", "height", 0));
    mSetWidth = mSetHeight = 0;
    mBpp = static_cast<unsigned>(xml.GetInt("video", "bpp", 0));
    if (firstRun) {
        // A newcomer who declines full screen starts in the smallest window the game lays out for, whatever the
        // shipped configuration names.
        mFullscreen = AskForFullscreen(mWidth, mHeight);
        if (!mFullscreen) {
            mWidth = FALLBACK_WIDTH;
            mHeight = FALLBACK_HEIGHT;
        }
    } else {
        mFullscreen = xml.GetInt("video", "fs", 0) != 0;
    }
    SetVSync(xml.GetInt("video", "vsync", 0) != 0);
    SetSoundVolume(xml.GetFloat("audio", "sound", 1.f));
    SetMusicVolume(xml.GetFloat("audio", "music", 1.f));
    mStereo = xml.GetInt("audio", "stereo", 1) != 0;

    auto* root = xml.GetRootNode();
    if (root)
        for (auto* node = xml.GetChild(root, "controlsScheme"); node; node = xml.GetSibl(node, "controlsScheme"))
            ReadControlScheme(*this, xml, node);

    AddFallbackSchemes();

    if (root) {
        for (auto* node = xml.GetChild(root, "controls"); node; node = xml.GetSibl(node, "controls")) {
            const int player = xml.GetInt(node, "player", 0);
            if (!ValidPlayer(player)) {
                WarnPlayer("controls", player);
                continue;
            }
            SetControls(static_cast<unsigned long>(xml.GetInt(node, "controls", 0)), player);
        }
        for (auto* node = xml.GetChild(root, "keyBinding"); node; node = xml.GetSibl(node, "keyBinding")) {
            const int player = xml.GetInt(node, "player", 0);
            if (!ValidPlayer(player)) {
                WarnPlayer("keyBinding", player);
                continue;
            }
            SetKeyBinding(xml.GetString(node, "controls"), xml.GetString(node, "name"), xml.GetInt(node, "key", 0),
                          player, xml.GetFloat(node, "lock", CBindManager::KEEP_LOCK), false);
        }
    }
    // Nothing is written here: until the player first saves the options, every start asks the question again.
    return true;
}

void CGameOptions::AddFallbackSchemes()
{
    if (!mControlSchemes[0].empty() && !mControlSchemes[1].empty())
        return;
    fprintf(stderr, "WARNING: no control schemes found! Please update data/config.xml!\n");
    for (int player = 0; player < PLAYERS; ++player) {
        if (!mControlSchemes[player].empty())
            continue;
        AddControlScheme(player, USER_SCHEME, "$CTRL_SET_USER_DESC", "$CTRL_SET_USER_MENU_DESC", 0);
        AddControlScheme(player, "$ERR", "$ERR_NO_CTRL_SCHEMES", "$ERR_NO_CTRL_SCHEMES", CF_SHOW_ON_FIRST_GAME);
    }
}

bool CGameOptions::SaveOptions()
{
    std::ostringstream out;
    // The version is read back as an int: a version that came from a negative text is written as that text, or
    // the next start would not read the file at all.
    out << "<root" << Attr("type", "config") << Attr("version", StringUtils::ToString(static_cast<int>(mVersion)))
        << ">\n";
    out << "\t<!-- VideoMode Config -->\n";
    const bool cut = mSetWidth > 0 && mSetHeight > 0;
    out << "\t<video" << Attr("width", StringUtils::ToString(cut ? mSetWidth : mWidth))
        << Attr("height", StringUtils::ToString(cut ? mSetHeight : mHeight)) << Attr("fs", mFullscreen ? "1" : "0")
        << Attr("bpp", StringUtils::ToString(mBpp)) << Attr("vsync", mVSync ? "1" : "0") << " />\n";
    out << "\t<audio" << Attr("sound", StringUtils::ToString(mSoundVolume))
        << Attr("music", StringUtils::ToString(mMusicVolume)) << Attr("stereo", mStereo ? "1" : "0") << " />\n";
    out << "\t<locale" << Attr("lang", mLang) << " />\n\n";
    for (int player = 0; player < PLAYERS; ++player)
        for (const controlScheme& scheme : mControlSchemes[player])
            out << scheme.Serialize();
    for (int player = 0; player < PLAYERS; ++player) {
        const unsigned p = static_cast<unsigned>(player);
        // A chosen name that names no key map still stands for the map in use: write that one, so that the
        // file reads back as the same choice. A player with no key map at all gets the id of none.
        unsigned id = CBindManager::GetBindId(mControls[player], p);
        if (id == CBindManager::NO_BIND_ID && CBindManager::GetBindManagersCount(p) > 0)
            id = CBindManager::GetActualBindId(p);
        out << "\t<controls" << Attr("controls", StringUtils::ToString(id))
            << Attr("player", StringUtils::ToString(player)) << " />\n";
    }
    out << "</root>\n";

    CAtomicFile file;
    if (!file.Open(mUserDir + "/config.xml")) {
        fprintf(stderr, "Error opening %s/config.xml for writing, options not saved!\n", mUserDir.c_str());
        fprintf(stderr, "(%s)\n", file.GetError().c_str());
        return false;
    }
    if (!file.Write(out.str()) || !file.Commit()) {
        fprintf(stderr, "Error writing %s/config.xml, options not saved!\n", mUserDir.c_str());
        fprintf(stderr, "(%s)\n", file.GetError().c_str());
        return false;
    }
    return true;
}

std::string CGameOptions::controlScheme::Serialize() const
{
    std::ostringstream out;
    out << "\t<controlsScheme" << Attr("player", StringUtils::ToString(player)) << Attr("name", name)
        << Attr("desc", desc) << Attr("menuDesc", menuDesc) << Attr("flags", StringUtils::ToString(flags)) << ">\n";
    for (const keyBinding& b : bindings) {
        out << "\t\t<keyBinding" << Attr("name", b.action) << Attr("key", StringUtils::ToString(b.key));
        if (b.lock != NO_LOCK)
            out << Attr("lock", StringUtils::ToString(b.lock));
        if (b.overrides.empty()) {
            out << " />\n";
            continue;
        }
        out << ">\n";
        for (const auto& [platform, key] : b.overrides)
            out << "\t\t\t<override" << Attr("platform", platform) << Attr("key", StringUtils::ToString(key))
                << " />\n";
        out << "\t\t</keyBinding>\n";
    }
    out << "\t</controlsScheme>\n";
    return out.str();
}

void CGameOptions::SetVideoMode(unsigned width, unsigned height, unsigned bpp, bool fullscreen)
{
    // The options screen sets the size it shows (the window's) when the player changed none: the user's own
    // setting stays. Another size is the user's new setting.
    if (width != mWidth || height != mHeight)
        mSetWidth = mSetHeight = 0;
    mWidth = width;
    mHeight = height;
    mBpp = bpp;
    mFullscreen = fullscreen;
}

void CGameOptions::SetScreenSize(unsigned width, unsigned height)
{
    if (width != mWidth || height != mHeight)
        mSetWidth = mSetHeight = 0;
    mWidth = width;
    mHeight = height;
}

void CGameOptions::SetVSync(bool vsync)
{
    mVSync = vsync;
    // The options are read before the loop's window exists; the window is made with them.
    if (mWindowLoop)
        if (sf::RenderWindow* window = mWindowLoop->GetRenderWindow())
            Platform::SetWindowVSync(*window, vsync);
}

namespace {

// A volume is a finite fraction of full loudness: anything else would reach the audio library as an error of its
// own, or as silence or distortion. A value that is no number at all stands for full loudness, the reading's
// default.
float SaneVolume(float volume, const char* which)
{
    if (std::isnan(volume)) {
        fprintf(stderr, "WARNING: CGameOptions: %s volume is not a number; full volume is used\n", which);
        return 1.f;
    }
    const float clamped = std::clamp(volume, 0.f, 1.f);
    if (clamped != volume)
        fprintf(stderr, "WARNING: CGameOptions: %s volume %g is out of 0..1; %g is used\n", which,
                static_cast<double>(volume), static_cast<double>(clamped));
    return clamped;
}

} // namespace

void CGameOptions::SetSoundVolume(float volume)
{
    volume = SaneVolume(volume, "sound");
    mSoundVolume = volume;
    Audio::CAudioManager::GetSingleton()->GetSoundPlayer().SetVolume(volume);
}

void CGameOptions::SetMusicVolume(float volume)
{
    volume = SaneVolume(volume, "music");
    mMusicVolume = volume;
    Audio::CAudioManager::GetSingleton()->GetMusicPlayer().SetMusicVolume(volume);
}

// --- Control schemes and key bindings ---

unsigned long CGameOptions::AddControlScheme(int player, const std::string& name, const std::string& desc,
                                             const std::string& menuDesc, int flags)
{
    if (!ValidPlayer(player)) {
        WarnPlayer("controlsScheme", player);
        return static_cast<unsigned long>(-1);
    }
    const unsigned p = static_cast<unsigned>(player);
    auto& schemes = mControlSchemes[player];
    const unsigned long index = schemes.size();
    controlScheme scheme;
    scheme.player = player;
    scheme.name = name;
    scheme.desc = desc;
    scheme.menuDesc = menuDesc;
    scheme.flags = flags;
    schemes.push_back(scheme);

    CLocalizator* localizator = CLocalizator::GetSingleton();
    CBindManager::AddBindManager(localizator->Localize(name), p);
    CBindManager* map = CBindManager::GetActualBindManager(p);
    map->SetControlsDescription(localizator->Localize(desc));
    map->SetControlsMenuDescription(localizator->Localize(menuDesc));
    map->SetMouseLook(flags & CF_MOUSE_LOOK);
    map->SetShowOnFirstGame(flags & CF_SHOW_ON_FIRST_GAME);
    map->SetIsAbsolute(flags & CF_ABSOLUTE);
    if (flags & CF_ABSOLUTE)
        map->AddSyncGroup(CBindManager::CKeySyncGroup({"MoveUpAbs", "MoveDownAbs", "MoveLeftAbs", "MoveRightAbs"},
                                                      ABSOLUTE_SYNC_TIME));
    if (flags & CF_MOUSE_CASTER) {
        auto* caster = new CMouseCaster;
        std::vector<std::wstring> keys{L"Q", L"W", L"E", L"R"};
        caster->Initialize(keys, CASTER_RADIUS);
        caster->SetKeyImage(CASTER_IMAGE_UP, CASTER_IMAGE_HOVER);
        caster->SetKeyFont(CASTER_FONT, CASTER_FONT_SIZE, GUI::UNIT_PIXEL);
        caster->SetKeyColor(sf::Color::White);
        caster->SetKeySize(sf::Vector2f(CASTER_KEY_SIZE, CASTER_KEY_SIZE), GUI::UNIT_PIXEL);
        delete map->mMouseCaster;
        map->mMouseCaster = caster;
    }
    return index;
}

void CGameOptions::AddControlSchemeBind(int player, unsigned long scheme, const std::string& action, int key,
                                        float lock, std::vector<std::pair<std::string, int>>& overrides)
{
    if (!ValidPlayer(player) || scheme >= mControlSchemes[player].size())
        return;
    keyBinding binding;
    binding.action = action;
    binding.key = key;
    binding.lock = lock;
    binding.overrides = overrides;
    mControlSchemes[player][scheme].bindings.push_back(binding);
}

void CGameOptions::SetKeyBinding(const std::string& scheme, const std::string& action, int key, int player, float lock,
                                 bool fromScheme)
{
    if (key == -1)
        return;
    if (!ValidPlayer(player)) {
        WarnPlayer("keyBinding", player);
        return;
    }
    if (!fromScheme) {
        auto& user = mKeyBindings[player];
        auto it = std::find_if(user.begin(), user.end(),
                               [&](const keyBinding& b) { return b.scheme == scheme && b.action == action; });
        if (it == user.end()) {
            keyBinding binding;
            binding.scheme = scheme;
            binding.action = action;
            user.push_back(binding);
            it = user.end() - 1;
        }
        it->key = key;

        auto& schemes = mControlSchemes[player];
        for (auto s = schemes.rbegin(); s != schemes.rend(); ++s) {
            if (DisplayName(s->name) != scheme)
                continue;
            keyBinding binding;
            binding.scheme = scheme;
            binding.action = action;
            binding.key = key;
            binding.lock = IsAbilityAction(action) ? ABILITY_LOCK : NO_LOCK;
            auto found = std::find_if(s->bindings.begin(), s->bindings.end(),
                                      [&](const keyBinding& b) { return b.action == action; });
            if (found != s->bindings.end())
                *found = binding;
            else
                s->bindings.push_back(binding);
            break;
        }
        RemoveFirstGameMarker();
    }
    if (CBindManager* map = FindKeyMap(scheme, player))
        map->Change(action, key, lock, false);
}

void CGameOptions::SetControls(unsigned long id, int player)
{
    if (!ValidPlayer(player))
        return;
    const unsigned p = static_cast<unsigned>(player);
    mControls[player] = StringUtils::ConvertToString(CBindManager::GetBindName(id, p));
    CBindManager::SetActualBindManager(id, p);
}

void CGameOptions::SetControls(const std::string& name, int player)
{
    if (!ValidPlayer(player))
        return;
    mControls[player] = name;
    if (CBindManager* map = FindKeyMap(name, player))
        CBindManager::SetActualBindManager(map->GetId(), static_cast<unsigned>(player));
    RemoveFirstGameMarker();
}

void CGameOptions::SetUserControlsFlags(int player, int flags)
{
    if (!ValidPlayer(player))
        return;
    auto& schemes = mControlSchemes[player];
    for (auto s = schemes.rbegin(); s != schemes.rend(); ++s) {
        if (s->name == USER_SCHEME) {
            s->flags = flags;
            return;
        }
    }
}

int CGameOptions::GetKeyBinding(const std::string& scheme, const std::string& action, int player)
{
    if (!ValidPlayer(player))
        return -1;
    for (const keyBinding& b : mKeyBindings[player])
        if (b.scheme == scheme && b.action == action)
            return b.key;
    return -1;
}

// --- Window and the full-screen question ---

bool CanCreateWindowInFullScreen()
{
    return true;
}

void ChooseFullscreenMode(const std::vector<std::pair<unsigned, unsigned>>& modes, unsigned& width, unsigned& height)
{
    width = FALLBACK_WIDTH;
    height = FALLBACK_HEIGHT;
    for (const auto& [w, h] : modes) {
        if (w > width) {
            width = w;
            height = h;
        }
    }
}

bool AskForFullscreen(unsigned int& width, unsigned int& height)
{
    // The modes come from the X server; without one there is nothing to list (and nobody to ask but the
    // answer set in the environment).
    const std::vector<std::pair<unsigned, unsigned>> modes = Platform::GetFullscreenModes();
    ChooseFullscreenMode(modes, width, height);
    CLocalizator* localizator = CLocalizator::GetSingleton();
    const std::wstring title = localizator->GetText("FULLSCREEN_TITLE");
    const std::wstring message = localizator->GetText("FULLSCREEN_MESSAGE");
    return Platform::AskFullscreenQuestion(title.c_str(), message.c_str(), static_cast<int>(width),
                                           static_cast<int>(height)) == 1;
}

void CGameOptions::UpdateWindow()
{
    // Without a configured size the window cannot be made: play in the smallest supported window.
    if (mWidth == 0 || mHeight == 0) {
        fprintf(stderr, "WARNING: CGameOptions::UpdateWindow: no video mode configured, using %ux%u in a window\n",
                FALLBACK_WIDTH, FALLBACK_HEIGHT);
        mWidth = FALLBACK_WIDTH;
        mHeight = FALLBACK_HEIGHT;
        mFullscreen = false;
    }
    if (mBpp == 0)
        mBpp = FALLBACK_BPP;

    CGame* game = CGame::GetSingleton();
    if (sf::RenderWindow* previous = game->GetRenderWindow()) {
        game->SetRenderWindow(nullptr);
        Platform::DestroyGameWindow(previous);
    }

    Platform::SWindowSettings settings;
    settings.mWidth = mWidth;
    settings.mHeight = mHeight;
    settings.mBpp = mBpp;
    settings.mFullscreen = mFullscreen && CanCreateWindowInFullScreen();
    settings.mVSync = mVSync;
    // SFML takes the whole Unicode title, so the title is not cut to 8-bit characters.
    settings.mTitle = CLocalizator::GetSingleton()->GetText("GAME_TITLE");
    game->SetRenderWindow(Platform::CreateGameWindow(settings));
    mWindowLoop = game;
    // An unusable size was replaced: the rest of the game lays itself out for the window it has. A size cut to the
    // display stays the user's setting all the same.
    if (settings.mCutToDisplay) {
        mSetWidth = mWidth;
        mSetHeight = mHeight;
    }
    mWidth = settings.mWidth;
    mHeight = settings.mHeight;
    if (!settings.mFullscreen)
        mFullscreen = false;

    CPlayerManager::GetSingleton()->MovePlayersToFirstPlayer();
    // The view follows the new resolution.
    CCamera* camera = CCamera::GetSingleton();
    camera->UpdateSettings();
    camera->Update(0.f);
}
