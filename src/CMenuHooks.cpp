#include "CMenuHooks.h"

#include "CGameOptions.h"
#include "GUI/CMenuScreens.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CBestiary.h"
#include "Logic/CLogic.h"
#include "Logic/Factory/CEnemyTemplate.h"
#include "Platform/IGameControl.h"
#include "Rendering/Animations/CAnimSet.h"
#include "ResourceManager/CResourceManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// The game's side of the services; stateless, so one object serves every menu screen set.
class CMenuServiceHandlers
{
public:
    GUI::SOptionValues GetOptions()
    {
        const CGameOptions* o = CGameOptions::GetSingleton();
        GUI::SOptionValues v;
        v.width = o->GetScreenWidth();
        v.height = o->GetScreenHeight();
        v.bpp = o->GetBitsPerPixel();
        v.fullscreen = o->IsFullscreen();
        v.vsync = o->GetVSync();
        v.stereo = o->IsStereo();
        v.soundVolume = o->GetSoundVolume();
        v.musicVolume = o->GetMusicVolume();
        v.controls[0] = o->GetControls(0);
        v.controls[1] = o->GetControls(1);
        return v;
    }
    void SetSoundVolume(float v) { CGameOptions::GetSingleton()->SetSoundVolume(v); }
    void SetMusicVolume(float v) { CGameOptions::GetSingleton()->SetMusicVolume(v); }
    void SetStereo(bool stereo) { CGameOptions::GetSingleton()->SetStereo(stereo); }
    void SetVideoMode(unsigned width, unsigned height, unsigned bpp, bool fullscreen)
    {
        CGameOptions::GetSingleton()->SetVideoMode(width, height, bpp, fullscreen);
    }
    void SetVSync(bool vsync) { CGameOptions::GetSingleton()->SetVSync(vsync); }
    void UpdateWindow() { CGameOptions::GetSingleton()->UpdateWindow(); }
    int GetSchemeFlags(int player, unsigned index)
    {
        const CGameOptions* o = CGameOptions::GetSingleton();
        if (player < 0 || player >= CGameOptions::PLAYERS || index >= o->GetControlSchemes(player).size())
            return 0;
        return o->GetControlSchemes(player)[index].flags;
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

    // The saves: the game flow writes, lists and loads them.
    bool CanLoadGame(const std::string& path) { return CLogic::GetSingleton()->CanLoadGame(path); }
    std::wstring GetGameInfo(const std::string& path) { return CLogic::GetSingleton()->GetGameInfo(path); }
    // The map editor plays no game: a save screen shown over it writes nothing, and a slot keeps the game it holds.
    bool SaveGameTo(const std::string& path)
    {
        CLogic* logic = CLogic::GetSingleton();
        return logic->GetState() != EDITOR_STATE && logic->TrySaveGame(path, true, true);
    }
    // Read and run behind the loading screen, in the loop's next passes: the click itself reads nothing. Chosen on
    // a menu shown over the map editor, the editor is left first (asking first), and the save loads as from the
    // main menu: never into the editor.
    bool LoadGame(const std::string& path, int level)
    {
        CLogic* logic = CLogic::GetSingleton();
        if (logic->GetState() != EDITOR_STATE) {
            logic->ScheduleLoadGame(path, level);
            return true;
        }
        AfterTheEditorsQuestion([logic, path, level] {
            logic->ExitToMainMenu();
            logic->ScheduleLoadGame(path, level);
        });
        return true;
    }
    float GetDifficultyFactor() { return CLogic::GetSingleton()->GetDifficultyFactor(); }
    void ReturnToGame() { BackToEditorOr(&CLogic::ReturnToGame); }

    // --- A menu shown over the map editor (from its console): nothing leaves the editor without its question ---
    // A new game leaves the editor as it starts.
    void StartNewGame(const std::wstring& mode)
    {
        AfterTheEditorsQuestion([mode] { CLogic::GetSingleton()->StartNewGame(mode); });
    }
    // Over the editor, its own button goes back to the editor as it was, rather than open it anew without a map.
    void StartEditor() { BackToEditorOr(&CLogic::StartEditor); }
    // The last menu over the editor closed (Escape, a "back" or "continue" button): back to the editor, not to play.
    void SetState(const std::wstring& state)
    {
        CLogic* logic = CLogic::GetSingleton();
        if (logic->GetState() == EDITOR_STATE && state == L"playing")
            return;
        logic->SetState(state);
    }
    void CloseWindow()
    {
        AfterTheEditorsQuestion([] { IGameControl::Get().Close(); });
    }

private:
    static constexpr const wchar_t* EDITOR_STATE = L"editor";

    // Does what leaves the editor at once outside it or when nothing unsaved stands in the way; otherwise once the
    // editor's question is answered "leave".
    static void AfterTheEditorsQuestion(const std::function<void()>& action)
    {
        if (CLogic::GetSingleton()->MayLeaveEditor(action))
            action();
    }
    // Over the editor the menus go and the editor is as it was; elsewhere the game flow does what the menu asks.
    static void BackToEditorOr(void (CLogic::*elsewhere)())
    {
        CLogic* logic = CLogic::GetSingleton();
        if (logic->GetState() != EDITOR_STATE) {
            (logic->*elsewhere)();
            return;
        }
        GUI::CMenuScreens* menus = logic->GetMenuScreens();
        menus->ClearScreenStack();
        menus->Show(L"");
    }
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
    s.mSaveGameTo = MakeDelegate(h, &CMenuServiceHandlers::SaveGameTo);
    s.mLoadGame = MakeDelegate(h, &CMenuServiceHandlers::LoadGame);
    // In place of the game flow's own: each asks the map editor first when a menu lies over it.
    s.mStartNewGame = MakeDelegate(h, &CMenuServiceHandlers::StartNewGame);
    s.mStartEditor = MakeDelegate(h, &CMenuServiceHandlers::StartEditor);
    s.mSetState = MakeDelegate(h, &CMenuServiceHandlers::SetState);
    s.mCloseWindow = MakeDelegate(h, &CMenuServiceHandlers::CloseWindow);
}
