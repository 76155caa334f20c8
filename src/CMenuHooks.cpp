#include "CMenuHooks.h"

#include "CGameOptions.h"
#include "GUI/CMenuScreens.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CBestiary.h"
#include "Logic/CLogic.h"
#include "Logic/Factory/CEnemyTemplate.h"
#include "Rendering/Animations/CAnimSet.h"
#include "ResourceManager/CResourceManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// A first line longer than this is not a save time.
constexpr size_t INFO_LIMIT = 64;

// The game's side of the services; stateless, so one object serves every menu screen set.
class CMenuServiceHandlers
{
public:
    GUI::SOptionValues GetOptions()
    {
        const CGameOptions* o = CGameOptions::GetSingleton();
        GUI::SOptionValues v;
        v.width = o->mWidth;
        v.height = o->mHeight;
        v.bpp = o->mBpp;
        v.fullscreen = o->mFullscreen;
        v.vsync = o->mVSync;
        v.stereo = o->mStereo;
        v.soundVolume = o->mSoundVolume;
        v.musicVolume = o->mMusicVolume;
        v.controls[0] = o->mControls[0];
        v.controls[1] = o->mControls[1];
        return v;
    }
    void SetSoundVolume(float v) { CGameOptions::GetSingleton()->SetSoundVolume(v); }
    void SetMusicVolume(float v) { CGameOptions::GetSingleton()->SetMusicVolume(v); }
    void SetStereo(bool stereo) { CGameOptions::GetSingleton()->mStereo = stereo; }
    void SetVideoMode(unsigned width, unsigned height, unsigned bpp, bool fullscreen)
    {
        CGameOptions* o = CGameOptions::GetSingleton();
        o->mWidth = width;
        o->mHeight = height;
        o->mBpp = bpp;
        o->mFullscreen = fullscreen;
    }
    void SetVSync(bool vsync) { CGameOptions::GetSingleton()->SetVSync(vsync); }
    void UpdateWindow() { CGameOptions::GetSingleton()->UpdateWindow(); }
    int GetSchemeFlags(int player, unsigned index)
    {
        const CGameOptions* o = CGameOptions::GetSingleton();
        if (player < 0 || player >= CGameOptions::PLAYERS || index >= o->mControlSchemes[player].size())
            return 0;
        return o->mControlSchemes[player][index].flags;
    }
    void SetUserControlsFlags(int player, int flags)
    {
        CGameOptions::GetSingleton()->SetUserControlsFlags(player, flags);
    }
    void SetKeyBinding(const std::string& scheme, const std::string& action, int key, int player)
    {
        CGameOptions::GetSingleton()->SetKeyBinding(scheme, action, key, player, -2.f, false);
    }

    std::vector<std::string> GetBestiary()
    {
        const std::set<std::string>& monsters = CBestiary::GetSingleton()->GetMonsters();
        return {monsters.begin(), monsters.end()};
    }
    bool GetBestiaryEntry(const std::string& name, GUI::SBestiaryEntry& entry)
    {
        auto* monster = dynamic_cast<CEnemyTemplate*>(
            System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(name));
        if (!monster)
            return false;
        CLocalizator* locale = CLocalizator::GetSingleton();
        if (CAnimSet* set = monster->GetDefaultAnimSet())
            entry.figure = set->GetAnim(0);
        auto channel = [&](int i) {
            const float c = monster->mColor[i];
            return static_cast<sf::Uint8>(std::isfinite(c) ? static_cast<int>(255.f * std::fmin(std::fmax(c, 0.f), 1.f))
                                                           : 255);
        };
        entry.color = sf::Color(channel(0), channel(1), channel(2), channel(3));
        entry.name = locale->Localize(monster->mBestiaryName);
        entry.description = locale->Localize(monster->mBestiaryDesc);
        entry.stats = monster->GetStatsWString();
        return true;
    }
    std::vector<GUI::SAchievementEntry> GetAchievements()
    {
        std::vector<GUI::SAchievementEntry> list;
        for (const auto& a : CAchievementManager::GetSingleton()->mAchievements)
            list.push_back({a.name, a.description, a.image, a.completed});
        return list;
    }

    // The saves as files: a save is listed when it can be read; its time comes from its first line.
    bool CanLoadGame(const std::string& path)
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error)
            return false;
        std::ifstream in(path, std::ios::binary);
        return in.good();
    }
    // The save's first line without its comment mark (the time the game was saved); the file's own time when
    // the line holds nothing to show.
    std::wstring GetGameInfo(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::getline(in, line);
        const size_t start = line.find_first_not_of("#/; \t");
        line = start == std::string::npos ? std::string() : line.substr(start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        const bool printable = !line.empty() && line.size() <= INFO_LIMIT &&
                               std::all_of(line.begin(), line.end(),
                                           [](char c) { return c == '\t' || static_cast<unsigned char>(c) >= 32; });
        if (printable)
            return CLocalizator::GetSingleton()->Localize(line);
        std::error_code error;
        const auto written = std::filesystem::last_write_time(path, error);
        if (error)
            return std::wstring();
        const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
        const std::time_t time = std::chrono::system_clock::to_time_t(system);
        std::tm local{};
        localtime_r(&time, &local);
        char text[32];
        std::strftime(text, sizeof(text), "%Y.%m.%d %H:%M:%S", &local);
        return std::wstring(text, text + std::strlen(text));
    }
    float GetDifficultyFactor() { return CLogic::GetSingleton()->GetDifficultyFactor(); }
    void ReturnToGame() { CLogic::GetSingleton()->ReturnToGame(); }
};

CMenuServiceHandlers gHandlers;

} // namespace

void CMenuHooks::Fill(GUI::SMenuServices& s)
{
    CMenuServiceHandlers* h = &gHandlers;
    s.mGetOptions = MakeDelegate(h, &CMenuServiceHandlers::GetOptions);
    s.mSetSoundVolume = MakeDelegate(h, &CMenuServiceHandlers::SetSoundVolume);
    s.mSetMusicVolume = MakeDelegate(h, &CMenuServiceHandlers::SetMusicVolume);
    s.mSetStereo = MakeDelegate(h, &CMenuServiceHandlers::SetStereo);
    s.mSetVideoMode = MakeDelegate(h, &CMenuServiceHandlers::SetVideoMode);
    s.mSetVSync = MakeDelegate(h, &CMenuServiceHandlers::SetVSync);
    s.mUpdateWindow = MakeDelegate(h, &CMenuServiceHandlers::UpdateWindow);
    s.mGetSchemeFlags = MakeDelegate(h, &CMenuServiceHandlers::GetSchemeFlags);
    s.mSetUserControlsFlags = MakeDelegate(h, &CMenuServiceHandlers::SetUserControlsFlags);
    s.mSetKeyBinding = MakeDelegate(h, &CMenuServiceHandlers::SetKeyBinding);
    s.mGetBestiary = MakeDelegate(h, &CMenuServiceHandlers::GetBestiary);
    s.mGetBestiaryEntry = MakeDelegate(h, &CMenuServiceHandlers::GetBestiaryEntry);
    s.mGetAchievements = MakeDelegate(h, &CMenuServiceHandlers::GetAchievements);
    s.mCanLoadGame = MakeDelegate(h, &CMenuServiceHandlers::CanLoadGame);
    s.mGetGameInfo = MakeDelegate(h, &CMenuServiceHandlers::GetGameInfo);
    s.mGetDifficultyFactor = MakeDelegate(h, &CMenuServiceHandlers::GetDifficultyFactor);
    s.mReturnToGame = MakeDelegate(h, &CMenuServiceHandlers::ReturnToGame);
    // Saving into a slot and loading one (mSaveGameTo, mLoadGame) come with the save system.
}
