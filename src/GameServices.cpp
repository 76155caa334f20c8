#include "GameServices.h"

#include "GameProviders.h"

#include "Audio/CAudioManager.h"
#include "CGame.h"
#include "CGameOptions.h"
#include "CMenuHooks.h"
#include "CTimeManipulator.h"
#include "CWorldHost.h"
#include "Console/CConsole.h"
#include "Console/ICommandInterpreter.h"
#include "Editor/CEditor.h"
#include "GUI/CMouseCaster.h"
#include "GUI/CRoot.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "GUI/Notepad/CNotepad.h"
#include "GameScreenWorld.h"
#include "IGameCommands.h"
#include "IGameFlow.h"
#include "Input/CInputHandler.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CBestiary.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Logic/WorldResourceKinds.h"
#include "Logic/MapWorld.h"
#include "Logic/WorldView.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/Conditions/IRegionTriggers.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/IEffectConsole.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "Map/IMapWorld.h"
#include "Platform/CPixelImage.h"
#include "Platform/IConsoleOutput.h"
#include "Platform/IWorldView.h"
#include "Platform/StepOrder.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticlePool.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"
#include "ResourceManager/CResourceManager.h"
#include "Platform/Platform.h"
#include "Utils/CAtomicFile.h"
#include "Utils/CClock.h"
#include "Utils/DataFiles.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/LoadProgress.h"
#include "Utils/Delegate.h"
#include "Utils/Services.h"
#include "VFS/VFSReader.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <type_traits>

namespace {

template <typename T> void Make()
{
    T::GetSingleton();
}

// The world is drawn through the camera's view.
void MakeCamera()
{
    CDrawableManager::GetSingleton()->SetCamera(CCamera::GetSingleton());
}

// A map entered is framed by the camera and starts its music.
void MakeMapManager()
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    maps->SetCamera(CCamera::GetSingleton());
    maps->SetAudio(Audio::CAudioManager::GetSingleton());
}

void MakeConsole()
{
    // The console is part of the engine and cannot reach the game: the game steps it, hands it the keys, tells
    // it where its history lives and hears when it is fully open. Making it makes the command interpreter.
    CGame* game = CGame::GetSingleton();
    CConsole* console = CConsole::GetSingleton();
    // The engine below prints here from now on.
    IConsoleOutput::Install(console);
    game->AddKeyListener(console);
    console->mOpenChanged = MakeDelegate(game, &CGame::SetConsoleOpen);
    if (!CGame::dontLoadWindowHack)
        console->SetHistoryFile(CGameOptions::GetSingleton()->GetUserDir() + CConsole::HISTORY_FILE_NAME);
}

// The console's command interpreter (the console makes it); named through the engine's view of it, since the commands
// sit above this file.
void MakeCommandInterpreter()
{
    ICommandInterpreter::Get();
}

void MakeLocalizator()
{
    // The key names' descriptions, in the base, come from the locale.
    KeyStrings::ITextSource::Install(CLocalizator::GetSingleton());
}

void MakeWorld()
{
    // Every game plays out differently: the world's random generator is seeded by the time the game starts.
    CWorld::Make().Random().Seed(static_cast<std::uint32_t>(std::time(nullptr)));
}

void HookStory()
{
    // The story lives in the world and cannot reach the game: the game steps its managers (RegisterFrameListeners)
    // and runs the console lines of quest nodes.
    CWorld& world = CWorld::Get();
    world.Quests().mRunLines = MakeDelegate(&ICommandInterpreter::Get(), &ICommandInterpreter::RunDataLines);
}

// What the game object asks of the logic controller, which outlives its loop (the clean-up never deletes it).
class CLogicFlow final : public IGameFlow
{
public:
    explicit CLogicFlow(CLogic& logic) : mLogic(logic) {}

    bool IsInputHeld() const override { return mLogic.IsInputHeld(); }
    bool ShowLoading(bool show, bool instant) override { return mLogic.ShowLoading(show, instant); }
    void ShowLoadProgress() override { mLogic.ShowLoadProgress(); }
    bool IsInPauseMenu() const override { return mLogic.GetState() == L"pause-menu"; }
    void SaveGame(const std::string& path) override { mLogic.SaveAfterLoading(path); }

private:
    CLogic& mLogic;
};

void MakeLogic()
{
    // The story's hooks need the command interpreter (the console's); the story's managers step before the logic.
    HookStory();
    // The game object asks the logic whether it holds the input and shows the loading screen through it.
    static CLogicFlow flow(*CLogic::GetSingleton());
    CGame::GetSingleton()->SetGameFlow(&flow);
    // The menus reach the options through what the game hands them: the user directory, the control choice and
    // its saving.
    GUI::SMenuServices& services = CLogic::GetSingleton()->GetMenuScreens()->GetServices();
    CGameOptions* options = CGameOptions::GetSingleton();
    services.mGetUserDir = MakeDelegate(options, &CGameOptions::GetUserDir);
    services.mSetControls =
        MakeDelegate(options, static_cast<void (CGameOptions::*)(const std::string&, int)>(&CGameOptions::SetControls));
    services.mSaveOptions = MakeDelegate(options, &CGameOptions::SaveOptions);
    CMenuHooks::Fill(services);
    // The logic's command tables, which the bestiary's lines need; the commands sit above this file.
    dynamic_cast<IGameCommands&>(ICommandInterpreter::Get()).RegisterWorldCommands();
}

// The temporary files of writes a kill or a crash cut short (saves, options, maps, tiles, thumbnails) would
// otherwise stay for good where the game writes: the user directory (and the player's own, when a mod has one of
// its own), the user's copies of game data, and the game's maps folder.
void RemoveUnfinishedWrites()
{
    const std::string& user = CGameOptions::GetSingleton()->GetUserDir();
    const struct
    {
        std::string mFolder;
        bool mSubFolders;
    } places[] = {
        {user, false},
        {Platform::GetUserDataRoot(), false},
        {user + "/data", true},
        {DataFiles::MAPS_FOLDER, true},
    };
    for (const auto& place : places)
        for (const std::string& path : CAtomicFile::RemoveStaleTemporaries(place.mFolder, place.mSubFolders))
            fprintf(stderr, "removed %s, left by a write that was cut short\n", path.c_str());
    // Pictures are written by their own writer, into the user directories and the generated tiles' folder.
    for (const std::string& folder :
         {user, Platform::GetUserDataRoot(), std::string(Map::CRandomMapGenerator::GENERATED_TILES),
          user + "/" + Map::CRandomMapGenerator::GENERATED_TILES})
        Platform::RemoveStaleImageTemporaries(folder);
}

void MakeBestiary()
{
    RemoveUnfinishedWrites();
    // The monsters met in earlier games; its lines need the logic's commands.
    CBestiary::GetSingleton()->Load(CGameOptions::GetSingleton()->GetUserDir() + "/bestiary.save");
}

// The whole step order of the game's services, in one place: within a priority, a listener steps in the order it is
// registered here. Listeners that come and go with what they serve register themselves at their priority: the key
// maps (Bindings) with the control schemes, the AI schemes (AI) at their first request, and the graphical effects
// (Graphics, after the others there) at their first initialisation ("effects-init"), from when effects age.
void RegisterFrameListeners()
{
    CGame* game = CGame::GetSingleton();
    CWorld& world = CWorld::Get();
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    // The interpreter is the console's: named through the engine's view of it, since the commands sit above this
    // file.
    auto* interpreter = dynamic_cast<IFrameListener*>(&ICommandInterpreter::Get());
    const struct
    {
        IFrameListener* mListener;
        EStepPriority mPriority;
    } order[] = {
        // The key maps step first (Bindings), so that the handler turns this step's keys into movement.
        {CInputHandler::GetSingleton(), EStepPriority::Input},
        // The interpreter's running blocks and scripts before the console shows what they printed.
        {interpreter, EStepPriority::Console},
        {CConsole::GetSingleton(), EStepPriority::Console},
        {&world.Conditions(), EStepPriority::Story},
        {&world.Bosses(), EStepPriority::Story},
        {CLogic::GetSingleton(), EStepPriority::Logic},
        {CPhysicalManager::GetSingleton(), EStepPriority::Physicals},
        {Map::CMapManager::GetSingleton(), EStepPriority::Map},
        {CCamera::GetSingleton(), EStepPriority::Camera},
        {CDrawableManager::GetSingleton(), EStepPriority::Graphics},
        {CAnimationManager::GetSingleton(), EStepPriority::Graphics},
        {part::CParticleManager::GetSingleton(), EStepPriority::Graphics},
        {CPrimitivesDrawer::GetSingleton(), EStepPriority::Graphics},
        {pfx::CPostProcessing::GetSingleton(), EStepPriority::Graphics},
        {&audio->GetSoundPlayer(), EStepPriority::Audio},
        {&audio->GetMusicPlayer(), EStepPriority::Audio},
        {GUI::CRoot::GetSingleton(), EStepPriority::Interface},
        {CMessageSystem::GetSingleton(), EStepPriority::Interface},
        {GUI::CCutscenePlayer::GetSingleton(), EStepPriority::Interface},
        {GUI::CDialogDisplayer::GetSingleton(), EStepPriority::Interface},
        {CEditor::GetSingleton(), EStepPriority::Interface},
    };
    for (const auto& step : order)
        if (step.mListener)
            game->AddFrameListener(step.mListener, step.mPriority);
}

// What the world asks of the game, installed once everything it reaches stands: the game's host of the world, the
// interpreter for console effects and the trigger regions for the conditions; and what the logic controller drives
// of the engine and the editor, handed to it.
void InstallWorldHost()
{
    CLogic* logic = CLogic::GetSingleton();
    static CWorldHost host(*logic, *CGame::GetSingleton());
    World::IGameHost::Install(&host);
    // The interpreter is the console's: named through the engine's view of it, since the commands sit above this
    // file.
    IEffectConsole::Install(&dynamic_cast<IEffectConsole&>(ICommandInterpreter::Get()));
    static CTriggerRegions regions;
    IRegionTriggers::Install(&regions);
    logic->Attach({
        .mConsole = CConsole::GetSingleton(),
        .mCamera = CCamera::GetSingleton(),
        .mCutscene = GUI::CCutscenePlayer::GetSingleton(),
        .mDialog = GUI::CDialogDisplayer::GetSingleton(),
        .mEffects = CGraphicalEffects::GetSingleton(),
        .mMessages = CMessageSystem::GetSingleton(),
    });
    logic->SetEditor(CEditor::GetSingleton());
}

bool gBuilt = false;

// The mouse caster's question to the game flow: whether a game is being played.
class CLogicPlayState final : public CMouseCaster::IPlayState
{
public:
    bool IsPlaying() const override { return CLogic::GetSingleton()->GetState() == L"playing"; }
};

} // namespace

namespace GameServices {

const std::vector<SService>& List()
{
    // Why this order:
    // - The loop comes first so that it goes last: its window outlives everything that draws into it or holds its
    //   graphics context. Making it opens the audio device on a thread, starts decoding the menu's picture (the
    //   resources), loads the options and opens the window once, at its configured size.
    // - Loading the options sets the controls (input), the language (the locale) and the achievements with their
    //   quests (which makes the whole world: its managers come as one), and the volumes (audio); opening the window
    //   lays out the interface (the GUI root, the drawables), places the players and fits the camera, its
    //   animations and the map's view to the window's size.
    // - The data archive, the last place a file is looked for, right after the resources that first look there.
    // - The camera after the drawables, which draw the world through its view; the map manager after the camera and
    //   the audio, which frame a map entered and play its music.
    // - The console needs the options' user directory for its history; making it makes the command interpreter,
    //   which every hook below that runs console lines asks for.
    // - The world before the logic controller, which steps the physicals and the map and whose menus and screens
    //   read the world; so the world is torn down after the controller and the interface. The story's managers
    //   step before the logic (EStepPriority::Story), hooked in by the logic's entry once the console is made.
    // - The notepad right after the logic controller, whose quests' notes go to it.
    // - The bestiary's lines need the logic's commands; the clock comes next.
    // - Last, what used to be made on first use after all of the above, in the order a game's first minutes asked
    //   for it: the time's pace, the effects' engine, the graphical effects and the particles, the primitives, the
    //   messages, the cutscene player and the dialogs, the post-processing (which draws nothing until an effect is
    //   chosen) and the editor (idle until it is opened).
    // The order they step in is not this one: RegisterFrameListeners writes it down.
    static const std::vector<SService> services = {
        {"CGame", &Make<CGame>},
        {"System::Resource::CResourceManager", &Make<System::Resource::CResourceManager>},
        {"System::IO::VFSReader", &Make<System::IO::VFSReader>},
        {"CGameOptions", &Make<CGameOptions>},
        {"CInputHandler", &Make<CInputHandler>},
        {"CLocalizator", &MakeLocalizator},
        {"CAchievementManager", &Make<CAchievementManager>},
        {"CWorld", &MakeWorld},
        {"Audio::CAudioManager", &Make<Audio::CAudioManager>},
        {"GUI::CRoot", &Make<GUI::CRoot>},
        {"CDrawableManager", &Make<CDrawableManager>},
        {"CCamera", &MakeCamera},
        {"CAnimationManager", &Make<CAnimationManager>},
        {"Map::CMapManager", &MakeMapManager},
        {"CConsole", &MakeConsole},
        {"CCommands", &MakeCommandInterpreter},
        {"CLogic", &MakeLogic},
        {"GUI::CNotepad", &Make<GUI::CNotepad>},
        {"CBestiary", &MakeBestiary},
        {"CClock", &Make<CClock>},
        {"CTimeManipulator", &Make<CTimeManipulator>},
        {"CEffectManager", &Make<CEffectManager>},
        {"CGraphicalEffects", &Make<CGraphicalEffects>},
        {"part::CParticlePool", &Make<part::CParticlePool>},
        {"part::renderer::CSpriteRenderer", &Make<part::renderer::CSpriteRenderer>},
        {"part::CParticleManager", &Make<part::CParticleManager>},
        {"CPrimitivesDrawer", &Make<CPrimitivesDrawer>},
        {"CMessageSystem", &Make<CMessageSystem>},
        {"GUI::CCutscenePlayer", &Make<GUI::CCutscenePlayer>},
        {"GUI::CDialogDisplayer", &Make<GUI::CDialogDisplayer>},
        {"pfx::CPostProcessing", &Make<pfx::CPostProcessing>},
        {"CEditor", &Make<CEditor>},
    };
    return services;
}

void InstallInterfaces(ICommandInterpreter& (*makeInterpreter)())
{
    // Each stands for good: none has anything to tear down at the program's end, so the accessors may be asked until
    // the statics are torn down. A later call installs the same ones again.
    static_assert(std::is_trivially_destructible_v<CGameProviders>);
    static CGameProviders providers(makeInterpreter);
    IEngineProviders::Install(&providers);
    static const CLogicPlayState playState;
    CMouseCaster::IPlayState::Install(&playState);
    static CGameScreenWorld screens;
    GUI::IGameScreenWorld::Install(&screens);
    // The engine's view of the players and the map, the map's world and the resource registry's world kinds: the
    // tool modes read maps and templates as the game does.
    IWorldView::Install(&World::WorldView());
    Map::IMapWorld::Install(&World::MapWorld());
    World::RegisterResourceKinds();
}

void Build()
{
    if (gBuilt)
        return;
    gBuilt = true;
    // What the root makes leaves its frame listener to the root, which registers them all once they stand.
    StepOrder::SetByRoot(true);
    for (const SService& service : List())
        service.mMake();
    RegisterFrameListeners();
    InstallWorldHost();
    // Inside a long load the game keeps its window answering and shows the loading screen, once it has started.
    LoadProgress::IAnswers::Install(CGame::GetSingleton());
    // From now on a service is only ever asked for, never made.
    Services::SetBuilt(true);
}

} // namespace GameServices
