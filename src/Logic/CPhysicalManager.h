#pragma once
// The game's one physical registry (CPhysicalRegistry) as one of the world's managers (CWorld) and a frame listener:
// templates, map descriptors, lairs, abilities, effects and the console create physicals here, the game-flow controller
// updates the listed ones each step, and its frame step deletes the physicals marked for deletion. It steps while
// player input is suspended (editor, cutscene, dialogue, focus loss), not in the other pauses. New physicals are filed
// in the map manager's scene index. The world owns it; the game-flow controller hooks it into the game's frame
// loop. The logic lives in the registry, which the world's tests build on their own.

#include "Logic/CWorld.h"
#include "Logic/CPhysicalRegistry.h"
#include "Platform/IFrameListener.h"

#include <string>

class CActor;
class CBullet;
class CDetector;
class CDoor;
class CDynamicRegion;
class CEnemy;
class CHook;
class CItem;
class CLair;
class CNPC;
class CObstacle;
class CPlayer;
class CWall;

class CPhysicalManager : public IFrameListener
{
public:
    // The world's physicals (CWorld::Physicals).
    static CPhysicalManager* GetSingleton() { return &CWorld::Get().Physicals(); }

    CPhysicalManager();
    ~CPhysicalManager() override;

    // The most monsters, characters, items and bullets that live at once: eight times the five hundred monsters a
    // map is built to fight with, so that no game meets it, while a save or a mod that makes a hundred thousand
    // of them on one spot cannot stop the world.
    static constexpr size_t MAX_CROWD = 4096;

    template <typename T> T* Create(const std::wstring& id = L"") { return mRegistry.Create<T>(id); }
    // One entry per kind of physical; the object templates, the map's region descriptors and the console use these.
    // The kinds made in numbers (enemies, characters, items, bullets) count in the crowd: past MAX_CROWD of them
    // alive, each answers null (their templates make nothing) with a message, once until the crowd thins.
    CActor* CreateActor(const std::wstring& id);
    CBullet* CreateBullet(const std::wstring& id);
    CDetector* CreateDetector(const std::wstring& id);
    CDoor* CreateDoor(const std::wstring& id);
    CEnemy* CreateEnemy(const std::wstring& id);
    CHook* CreateHook(const std::wstring& id);
    CItem* CreateItem(const std::wstring& id);
    CLair* CreateLair(const std::wstring& id);
    CNPC* CreateNPC(const std::wstring& id);
    CObstacle* CreateObstacle(const std::wstring& id);
    CPhysical* CreatePhysical(const std::wstring& id);
    CPlayer* CreatePlayer(const std::wstring& id);
    // A trigger region of the map.
    CDynamicRegion* CreateRegion(const std::wstring& id);
    CWall* CreateWall(const std::wstring& id);

    void CheckUniqueId(std::wstring& id) { mRegistry.CheckUniqueId(id); }
    CPhysical* GetPhysicalById(const std::wstring& id) const { return mRegistry.GetPhysicalById(id); }
    const std::vector<CPhysical*>& GetPhysicals() const { return mRegistry.GetPhysicals(); }
    const std::map<std::wstring, CPhysical*>& GetNamedPhysicals() const { return mRegistry.GetNamedPhysicals(); }
    void DestroyPhysical(const std::wstring& id) { mRegistry.DestroyPhysical(id); }
    void DestroyPhysical(CPhysical* physical) { mRegistry.DestroyPhysical(physical); }
    void Clear(bool now) { mRegistry.Clear(now); }

    void FrameStarted(float) override { mRegistry.DeleteMarked(); }
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

    CPhysicalRegistry& GetRegistry() { return mRegistry; }

private:
    // Create, counted in the crowd; null past its bound.
    template <typename T> T* CreateInCrowd(const std::wstring& id);

    CPhysicalRegistry mRegistry;
    // The crowd's bound was reported and has not been left since.
    bool mCrowdFullTold = false;
};
