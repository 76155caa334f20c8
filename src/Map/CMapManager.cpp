#include "Map/CMapManager.h"

#include "Audio/CAudioManager.h"
#include "Audio/CPlayList.h"
#include "Map/WorldPrint.h"
#include "Map/CMap.h"
#include "Map/CRegionDescriptor.h"
#include "Map/IMapWorld.h"
#include "Map/MapFiles.h"
#include "Map/MapXml.h"
#include "Rendering/CCamera.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/DataPaths.h"
#include "Utils/Delegate.h"
#include "Utils/StringUtils.h"
#include "Utils/LoadProgress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Map {

namespace {

const char* const EMPTY_MAP_TILE = "data/maps/themes/test/rgrass.png";

bool InWorldPass()
{
    return IMapWorld::Get().InPass();
}

} // namespace

CMapManager::CMapManager()
    : mScene(std::make_unique<CQuadTreeSceneManager>()), mCollisionMap(std::make_unique<CCollisionMap>())
{
    fprintf(stderr, "CMapManager::CMapManager()\n");
    mFrameViewToken = CCamera::FrameViewNotice().Subscribe([this](const Rect<float>& view) { CullToView(view); });
}

CMapManager::~CMapManager()
{
    fprintf(stderr, "CMapManager::~CMapManager()\n");
    CCamera::FrameViewNotice().Unsubscribe(mFrameViewToken);
    mScene.reset();
    // Dropping a name twice does nothing; the names are copied first, as a drop destroys the map. The maps came
    // from the registry, so while there are any, it exists.
    std::vector<std::string> names;
    if (mCurrentMap)
        names.push_back(mCurrentMap->GetFilename());
    for (CMap* map : mVisitedMaps)
        names.push_back(map->GetFilename());
    mCurrentMap = nullptr;
    mVisitedMaps.clear();
    for (const std::string& name : names)
        System::Resource::CResourceManager::GetSingleton()->DropResource(name);
}

bool CMapManager::SetMap(const std::string& file, bool respawnAll, const std::string& region)
{
    // Never under a running loop over the world's physicals: the switch waits for the manager's next step.
    if (InWorldPass()) {
        mDeferred = std::make_unique<SSetMapData>(SSetMapData{file, region, respawnAll});
        return true;
    }
    return PerformSetMap(file, respawnAll, region);
}

bool CMapManager::PerformSetMap(const std::string& given, bool respawnAll, const std::string& region)
{
    // However the caller spelt the path ("./rnd1.xml", "rnd1.xml"), one file is one map.
    const std::string file = MapFiles::NormalisedMapFile(given);
    const auto start = std::chrono::steady_clock::now();
    // A long switch keeps the window answering and shows the loading screen.
    const LoadProgress::CScope loading;
    // A map whose file was written anew (generated, saved or replaced since it was read) is read again.
    ForgetOutdatedMap(file);
    if (mCurrentMap && mCurrentMap->GetFilename() == file) {
        // The same map: the players move to the region and the view jumps with them (were it left behind while it
        // follows them, the next step would pull them back to its edge).
        if (!region.empty()) {
            IMapWorld::Get().MovePlayersToRegion(region);
            FrameCamera(region);
            mCullDue = true;
        }
        return true;
    }

    // The loading screen counts these stages: reading the map, its tiles, objects and doodahs, the walls of the
    // collision grid and its regions.
    constexpr unsigned STAGES = 6;
    LoadProgress::SetWork("LOADING_MAP");
    LoadProgress::Stage(0, STAGES);
    // The new map is read and checked before the old one is left: a map that fails keeps the players where they
    // are.
    CMap* map = ReadMap(given);
    if (!map) {
        if (mMapFailed)
            mMapFailed(given);
        return false;
    }

    SetCurrentMapAsVisited();
    // Each map traces its own bosses: the fight and the traces of the old map end here.
    IMapWorld& world = IMapWorld::Get();
    world.ForgetBosses();
    mCurrentMap = map;
    fprintf(stderr, "mapFile = %s\n", file.c_str());
    fprintf(stderr, "m_CurrentMap->GetFilename() = %s\n", mCurrentMap->GetFilename().c_str());

    LoadProgress::Stage(1, STAGES);
    mCurrentMap->CreateTileDisplayables();
    mScene->Initialize(mCurrentMap->GetSize());
    LoadProgress::Stage(2, STAGES);
    mCurrentMap->RespawnMapObjects(respawnAll);
    LoadProgress::Stage(3, STAGES);
    mCurrentMap->RespawnDoodahs();

    LoadProgress::Stage(4, STAGES);
    const Vector2<int> size = mCurrentMap->GetSize();
    mCollisionMap->Reset(Vector2<int>(size.x * CELLS_PER_TILE, size.y * CELLS_PER_TILE), size);
    world.BlockPaths(*mCollisionMap);
    LoadProgress::Stage(5, STAGES);
    mCollisionMap->UpdateRegions();

    world.FilePlayers(*mScene);
    if (!region.empty())
        world.MovePlayersToRegion(region);
    FrameCamera(region);
    PlayMapMusic();
    mTimeOnMap = 0.f;
    world.ResetCompass();
    // The editor keeps its own screen over the map it edits; the game shows the HUD only in play, so a map loaded
    // from a menu's console leaves the menu as it was.
    if (!world.IsEditing())
        world.ShowHud();

    const float elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    fprintf(stderr, "Map %s loaded in %.4fs, will %s loading screen\n", file.c_str(), elapsed,
            elapsed >= QUICK_LOAD_SECONDS ? "show" : "hide");
    mQuickLoad = elapsed < QUICK_LOAD_SECONDS;
    mCullDue = true;
    return true;
}

CMap* CMapManager::ReadMap(const std::string& file)
{
    System::Resource::CResourceManager* registry = System::Resource::CResourceManager::GetSingleton();
    // Looked up by its one normalised name; the lines name the map as the caller named it.
    const std::string name = MapFiles::NormalisedMapFile(file);
    CMap* map = registry->GetMap(StringUtils::GetStringHash(name));
    // A file that is not there is no map of a wrong version: one line says what is wrong.
    if (!map && DataPaths::Candidates(name).empty()) {
        Map::WorldPrintf(L"Cannot load map: %s: there is no such file\n", file.c_str());
        return nullptr;
    }
    if (!map)
        map = registry->GetMap(file);
    if (!map)
        Map::WorldPrintf(L"Cannot load map: %s\n", file.c_str());
    return map;
}

void CMapManager::ForgetOutdatedMap(const std::string& file)
{
    System::Resource::CResourceManager* registry = System::Resource::CResourceManager::GetSingleton();
    // Looked up under the name the registry keeps it by, however the caller spelt the path.
    CMap* kept = registry->GetMap(StringUtils::GetStringHash(MapFiles::NormalisedMapFile(file)));
    if (!kept || !kept->FileChangedSinceRead())
        return;
    if (kept->HasUnsavedChanges())
        Map::WorldPrintf(L"Map %s was written anew since it was read: the changes not saved to it are dropped",
                         file.c_str());
    fprintf(stderr, "CMapManager: %s was written anew since it was read; reading it again\n", file.c_str());
    if (kept == mCurrentMap)
        SetCurrentMapAsVisited();
    mVisitedMaps.erase(std::remove(mVisitedMaps.begin(), mVisitedMaps.end(), kept), mVisitedMaps.end());
    registry->DropResource(file);
}

void CMapManager::PlayMapMusic()
{
    if (!mCurrentMap)
        return;
    const std::string& file = mCurrentMap->GetPlaylist();
    if (file.empty() || !mAudio)
        return;
    Audio::CPlayList list;
    if (!list.Load(StringUtils::WidenBytes(file))) {
        fprintf(stderr, "error @ CMapManager: cannot load the playlist %s of map %s\n", file.c_str(),
                mCurrentMap->GetFilename().c_str());
        return;
    }
    // Two maps of one playlist in a row: the song playing goes on instead of starting over.
    Audio::CMusicPlayer& music = mAudio->GetMusicPlayer();
    if (music.mSongs == list.mSongs && music.mCurrent)
        return;
    music.SetPlayList(list);
}

void CMapManager::FrameCamera(const std::string& region)
{
    CCamera* camera = mCamera;
    if (!camera)
        return;
    if (IMapWorld::Get().PlayerCount() == 0) {
        // No player to follow yet: the view opens on the region asked for, else on the map's "entry", else on the
        // middle of the map; the camera keeps it inside the map.
        const CRegionDescriptor* target = mCurrentMap->GetRegionDescriptorByName(region.empty() ? "entry" : region);
        const Vector2<int> size = mCurrentMap->GetSize();
        camera->StopCamera();
        camera->SetPosition(target ? target->mPosition : Vector2<float>(size.x * 0.5f, size.y * 0.5f));
    } else if (IMapWorld::Get().IsEditing()) {
        // The editor steers the view itself.
        camera->Update(0.f);
    } else {
        // The players are on the map: the view is on them from the first frame and follows them.
        camera->TrailPlayers(0.f);
    }
}

void CMapManager::ScheduleSetMap(const std::string& file, bool respawnAll, const std::string& region)
{
    // The main loop has one slot: this record replaces one scheduled before and not yet run.
    mScheduled = std::make_unique<SSetMapData>(SSetMapData{file, region, respawnAll});
    if (!mScheduleLoading) {
        SetMapFromData(mScheduled.get());
        return;
    }
    mScheduleLoading(MakeDelegate(this, &CMapManager::SetMapFromData), mScheduled.get(), mQuickLoad);
}

bool CMapManager::SetMapFromData(const void* data)
{
    if (!data)
        return false;
    // Copied first: the switch may schedule again and replace the record.
    const SSetMapData record = *static_cast<const SSetMapData*>(data);
    return SetMap(record.mFile, record.mRespawnAll, record.mRegion);
}

void CMapManager::SetCurrentMapAsVisited()
{
    if (InWorldPass()) {
        mDeferred.reset();
        mDeferredLeave = mCurrentMap != nullptr;
        return;
    }
    if (!mCurrentMap)
        return;
    if (mBeforeSceneCleared)
        mBeforeSceneCleared();
    mScene->ClearScene();
    bool known = false;
    for (const CMap* map : mVisitedMaps)
        known = known || map->GetFilename() == mCurrentMap->GetFilename();
    if (!known)
        mVisitedMaps.push_back(mCurrentMap);
    mCurrentMap->HideAllTiles();
    mCurrentMap = nullptr;
}

bool CMapManager::SaveMap(const std::string& file, std::string* why)
{
    if (!mCurrentMap) {
        if (why)
            *why = "no map is loaded";
        return false;
    }
    if (mBeforeSave)
        mBeforeSave();
    return mCurrentMap->Save(file, why);
}

bool CMapManager::SaveEmptyMap(const std::string& file, const Vector2<int>& size, std::string* why)
{
    if (size.x < 1 || size.y < 1 || size.x > CMap::MAX_SIDE || size.y > CMap::MAX_SIDE) {
        if (why)
            *why = "a side is outside 1 to " + std::to_string(CMap::MAX_SIDE);
        return false;
    }
    std::ostringstream out;
    out << "<map>\n<version>" << CMap::VERSION << "</version>\n<width>" << size.x << "</width>\n<height>" << size.y
        << "</height>\n<tiletype";
    MapXml::Attribute(out, "code", std::string("aa"));
    MapXml::Attribute(out, "image", std::string(EMPTY_MAP_TILE));
    out << "/>\n<tiles>";
    for (int i = 0; i < size.x * size.y; ++i)
        out << "aa ";
    out << "</tiles>\n</map>\n";
    std::string error;
    if (!CAtomicFile::WriteWholeFile(file, out.str(), &error)) {
        fprintf(stderr, "Cannot write map %s: %s\n", file.c_str(), error.c_str());
        if (why)
            *why = error;
        return false;
    }
    return true;
}

void CMapManager::RunDeferredSwitch()
{
    if ((!mDeferred && !mDeferredLeave) || InWorldPass())
        return;
    if (mDeferredLeave) {
        mDeferredLeave = false;
        SetCurrentMapAsVisited();
    }
    if (!mDeferred)
        return;
    const SSetMapData record = *mDeferred;
    mDeferred.reset();
    PerformSetMap(record.mFile, record.mRespawnAll, record.mRegion);
}

void CMapManager::FrameStarted(float dt)
{
    RunDeferredSwitch();
    mScene->UpdateScene();
    mCullDue = true;
    mTimeOnMap += dt;
}

void CMapManager::CullToView(const Rect<float>& view)
{
    // The tiles look for themselves whether anything changed (a tile painted at the console counts too).
    if (mCurrentMap)
        mCurrentMap->CullVisibility(view);
    // Told once a frame, and often several frames a step: the scene is culled again only when the view moved or
    // the scene changed.
    if (!mCullDue && view == mCulledView)
        return;
    mCullDue = false;
    mCulledView = view;
    // The same spare tile on every side as the map's tiles keep: a picture larger than its object near the edge
    // still shows.
    const Rect<float> spare(view.Left - CULL_SPARE_TILES, view.Top - CULL_SPARE_TILES, view.Right + CULL_SPARE_TILES,
                            view.Bottom + CULL_SPARE_TILES);
    mScene->CullVisibility(spare);
}

bool CMapManager::FramesDuringPause(EPauseVariant variant)
{
    return variant == PV_INPUT_SUSPENDED || variant == PV_PAUSE_MENU || variant == PV_LOADING;
}

bool CMapManager::HasUnsavedMaps() const
{
    if (mCurrentMap && mCurrentMap->HasUnsavedChanges())
        return true;
    return std::any_of(mVisitedMaps.begin(), mVisitedMaps.end(),
                       [](const CMap* map) { return map->HasUnsavedChanges(); });
}

int CMapManager::DiscardUnsavedMaps()
{
    if (mCurrentMap && mCurrentMap->HasUnsavedChanges())
        SetCurrentMapAsVisited();
    int dropped = 0;
    for (auto it = mVisitedMaps.begin(); it != mVisitedMaps.end();) {
        if (!(*it)->HasUnsavedChanges()) {
            ++it;
            continue;
        }
        const std::string file = (*it)->GetFilename();
        it = mVisitedMaps.erase(it);
        System::Resource::CResourceManager::GetSingleton()->DropResource(file);
        ++dropped;
    }
    return dropped;
}

} // namespace Map
