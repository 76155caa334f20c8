#pragma once
// Knows which map is current. Owns the scene index of the current map (CQuadTreeSceneManager) and its collision
// grid (CCollisionMap), switches maps at once (SetMap) or as a loading routine of the main loop (ScheduleSetMap),
// starts the playlist a map names as it becomes current, remembers the maps already left (each stays in the
// resource registry, so a return reuses its tiles and re-creates its objects from its descriptors), counts the time
// spent on the current map, and each step re-files the scene index. Before every frame it shows only the scene
// cells and tiles under the view that frame is drawn with, which the camera tells it.
//
// A new map is read and checked before the old one is left: a map that fails to load keeps the current one (and
// the players on it). A switch asked for while the world is in a pass over its physicals (a console line run by
// an effect, a quest, a region) is kept and made at the manager's next step, never under the running loop.
//
// A singleton built on first use, living until shut-down; the game's composition root hands it the camera and the
// audio. The world cannot reach the game object: the game-flow controller hooks the manager into the frame loop and
// hands it the main loop's scheduling of loading routines (mScheduleLoading). The maps belong to the registry; the
// manager drops the current and the visited ones when it goes.

#include "Map/CCollisionMap.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Platform/EPauseVariant.h"
#include "Platform/IFrameListener.h"
#include "Utils/CSingleton.h"
#include "Utils/Delegate.h"
#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <memory>
#include <string>
#include <vector>

class CCamera;

namespace Audio {
class CAudioManager;
}

namespace Map {

class CMap;

class CMapManager : public CSingleton<CMapManager>, public IFrameListener
{
public:
    // Loads taking this long show the loading screen before the next switch.
    static constexpr float QUICK_LOAD_SECONDS = 0.5f;
    static constexpr int CELLS_PER_TILE = 4;

    // The switch a scheduled or deferred load makes; it owns copies of both names.
    struct SSetMapData
    {
        std::string mFile;
        std::string mRegion;
        bool mRespawnAll = true;
    };

    using LoadingRoutine = CDelegate<bool(const void*)>;
    // CGame::ScheduleLoadingRoutine: the routine, its data and whether to skip the loading screen.
    using ScheduleLoading = CDelegate<void(LoadingRoutine, void*, bool)>;

    CMapManager();
    ~CMapManager() override;

    // Set by the game-flow controller; without it a scheduled switch is made at once.
    ScheduleLoading mScheduleLoading;

    CMap* GetCurrentMap() const { return mCurrentMap; }
    CQuadTreeSceneManager* GetSceneManager() { return mScene.get(); }
    // The camera the scene is culled to and the view follows, once handed over; null in a world without one (a
    // test). Whoever needs the camera in the world or its commands reads it here.
    CCamera* GetCamera() const { return mCamera; }
    // The camera, and the audio whose music a map starts; both live until the program ends.
    void SetCamera(CCamera* camera) { mCamera = camera; }
    void SetAudio(Audio::CAudioManager* audio) { mAudio = audio; }
    CQuadTreeSceneManager* GetScene() { return mScene.get(); }
    CCollisionMap* GetCollisionMap() { return mCollisionMap.get(); }
    float GetTimeOnMap() const { return mTimeOnMap; }
    const std::vector<CMap*>& GetVisitedMaps() const { return mVisitedMaps; }

    // Makes the map of the file current; region names the region where the players appear (empty: they stay
    // where they are); without respawnAll only the core objects are made. False (the current map kept) when the
    // map cannot be loaded. Inside a pass of the world the switch is kept for the next step and true returned.
    bool SetMap(const std::string& file, bool respawnAll, const std::string& region);
    // The map of the file, read now unless the registry holds it already; null, with one console line that says
    // why, when it cannot be read. Nothing of the current map changes: a saved game asks before it is run.
    CMap* ReadMap(const std::string& file);
    // The same switch as a loading routine of the main loop; the names are copied.
    void ScheduleSetMap(const std::string& file, bool respawnAll, const std::string& region);
    // The routine: data is an SSetMapData.
    bool SetMapFromData(const void* data);
    // Starts the current map's playlist ("playlist" element), unless the music player already plays that list;
    // nothing without a current map, a playlist or the audio manager. Entering a map and the end of a boss fight
    // call it.
    void PlayMapMusic();
    // Leaves the current map without making another current; it joins the visited maps. Inside a pass of the world
    // (a console line of a region, an item or an effect) the scene is not emptied under the loop that walks it: the
    // map is left at the end of the step, and a switch asked for earlier in the pass is dropped, as leaving right
    // after it would have undone it (one asked for later still follows).
    void SetCurrentMapAsVisited();

    // False without a current map or when the file cannot be written (the old file kept); the reason then goes to
    // *why when given.
    bool SaveMap(const std::string& file, std::string* why = nullptr);
    // A new map file of that size, every tile the test theme's grass; false, with nothing written, for a side
    // outside 1 to 1024 or a file that cannot be written (the reason to *why when given).
    static bool SaveEmptyMap(const std::string& file, const Vector2<int>& size, std::string* why = nullptr);

    // Forgets every map (current or visited) with editing changes that were not saved, so that the next use reads
    // its file again; the current one is left first. How many were dropped.
    int DiscardUnsavedMaps();
    // Whether the current or a visited map has editing changes that were not saved.
    bool HasUnsavedMaps() const;
    // Called before the scene is emptied, while its entries still exist (the editor forgets what it points at).
    CDelegate<void()> mBeforeSceneCleared;
    // Called before the current map is saved (the editor puts back what it carries, so the file holds it).
    CDelegate<void()> mBeforeSave;
    // Told the file of a map that could not be loaded, after the console says so (the current map, if any, is
    // kept): the game flow tells the player and decides where play goes on.
    CDelegate<void(const std::string&)> mMapFailed;

    // Whether a switch (or leaving the map) waits for the world's pass to end.
    bool HasDeferredSwitch() const { return mDeferred != nullptr || mDeferredLeave; }

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant variant) override;

    // Shows the scene cells and the tiles under the view (tiles) a frame is about to be drawn with; the camera tells
    // it before every frame (CCamera::FrameViewNotice), in every pause.
    void CullToView(const Rect<float>& view);
    // Tiles of the scene kept shown beyond each side of the view.
    static constexpr float CULL_SPARE_TILES = 1.f;

private:
    bool PerformSetMap(const std::string& file, bool respawnAll, const std::string& region);
    // Drops the loaded copy of the file's map (current, visited or only kept by the registry) when the file was
    // written anew since it was read, so that the registry reads the new file; the current map is left first.
    void ForgetOutdatedMap(const std::string& file);
    void RunDeferredSwitch();
    // Jumps the view to the players after they were moved; without players, frames the new map.
    void FrameCamera(const std::string& region);

    CMap* mCurrentMap = nullptr;
    // The view last culled to, and whether the scene changed since.
    Rect<float> mCulledView;
    bool mCullDue = true;
    unsigned mFrameViewToken = 0;
    std::unique_ptr<CQuadTreeSceneManager> mScene;
    std::unique_ptr<CCollisionMap> mCollisionMap;
    std::vector<CMap*> mVisitedMaps;
    float mTimeOnMap = 0.f;
    bool mQuickLoad = false;
    // The one scheduled switch (the main loop has one slot: a later schedule replaces it) and the switch waiting
    // for the end of a pass.
    std::unique_ptr<SSetMapData> mScheduled;
    std::unique_ptr<SSetMapData> mDeferred;
    // Leaving the current map waits for the end of the pass too; it goes before the deferred switch.
    bool mDeferredLeave = false;
    // The view the scene is framed by, and the music a map starts; a world never handed them (a test) frames
    // nothing and stays silent.
    CCamera* mCamera = nullptr;
    Audio::CAudioManager* mAudio = nullptr;
};

} // namespace Map
