/*
 * Gives the map code its access to the live world: it asks through Map::IMapWorld, and the one
 * CMapWorld here passes each request to the managers of physicals, players, bosses and effects or
 * to the game host. Descriptors go in and live objects come out, placed and set up by SpawnObject
 * and SpawnRegion. Conditions, effects and parameters read from a map are handed to the caller and
 * come back to the Drop methods to be deleted. LullMonstersNear stands apart and calms the
 * monsters round an entry region.
 */
#include "Logic/MapWorld.h"

#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CActor.h"
#include "Logic/CActorController.h"
#include "Logic/CEnemy.h"
#include "Logic/IGameHost.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/EffectTypes.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/Quests/CBossManager.h"
#include "Map/CCollisionMap.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CMapObjectDescriptor.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CSceneNode.h"
#include "Map/IMapWorld.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Utils/DataFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int MAX_PLAYERS = 2;
const char* const INVISIBLE_WALL = "invisible-wall";
const char* const INVISIBLE_WALL_IMAGE = DataFiles::INVISIBLE_WALL_IMAGE;

// Keeps no state of its own, so each call works on whatever map and objects the managers hold at
// that moment.
class CMapWorld final : public Map::IMapWorld
{
public:
    bool InPass() const override { return CPhysicalManager::GetSingleton()->GetRegistry().IsInPass(); }

    // Runs the manager's start of a frame with zero seconds, so that no time is counted.
    void DeleteMarked() override { CPhysicalManager::GetSingleton()->FrameStarted(0.f); }

    void ForgetBosses() override { CBossManager::GetSingleton()->Clear(); }

    void BlockPaths(CCollisionMap& grid) override
    {
        grid.UpdatePhysicals(CPhysicalManager::GetSingleton()->GetPhysicals(), CCollisionMap::PATH_BLOCKERS);
    }

    void FilePlayers(CQuadTreeSceneManager& scene) override
    {
        CPlayerManager* players = CPlayerManager::GetSingleton();
        for (int n = 0; n < MAX_PLAYERS; ++n) {
            // A number with no player gives null and is passed over, so a game for one files one
            // node.
            if (CPlayer* player = players->GetPlayerByNumber(n))
                scene.AddSceneNode(player->GetSceneNode());
        }
    }

    // A map without the region the players were sent to (one made in the editor has no "entry"): they start on the
    // free tile nearest the map's middle rather than at its top-left corner, inside the border wall and under the
    // badges, and the player is told why.
    static void PlacePlayersNearMiddle(const std::string& region)
    {
        Map::CMapManager* maps = Map::CMapManager::GetSingleton();
        const Map::CMap* map = maps->GetCurrentMap();
        if (!map)
            return;
        // The halving is done in whole numbers and 0.5 then moves to the tile's centre: a side of
        // 25 gives 12.5, a side of 20 gives 10.5.
        const Vector2<float> middle(static_cast<float>(map->GetSize().x / 2) + 0.5f,
                                    static_cast<float>(map->GetSize().y / 2) + 0.5f);
        Vector2<float> spot = middle;
        // Without a collision map nothing can be tested, and the players go to the middle as it
        // is.
        if (const CCollisionMap* cells = maps->GetCollisionMap()) {
            // Ring after ring of tiles round the middle, a tile's room free for the hero.
            auto free = [&](const Vector2<float>& at) {
                const Vector2<float> half(0.5f, 0.5f);
                // The bounds come first, so the cells are asked only about a one-tile box lying
                // wholly on the map: on a map 20 wide, x runs from 0.5 to 19.5.
                return at.x >= 0.5f && at.y >= 0.5f && at.x <= static_cast<float>(map->GetSize().x) - 0.5f &&
                       at.y <= static_cast<float>(map->GetSize().y) - 0.5f &&
                       !cells->GetCollisionByRect(cells->GetCellByCoords(at - half), cells->GetCellByCoords(at + half));
            };
            // The longer side is more than enough rings to reach every corner from the middle;
            // tiles beyond the shorter side fail the bounds test.
            const int reach = std::max(map->GetSize().x, map->GetSize().y);
            bool found = free(middle);
            for (int ring = 1; ring <= reach && !found; ++ring)
                for (int dy = -ring; dy <= ring && !found; ++dy)
                    for (int dx = -ring; dx <= ring && !found; ++dx) {
                        // Only the rim of the square is new, the inside having been tried by
                        // smaller rings: ring 2 spans 25 offsets, of which 16 are tested. Distance
                        // is thus counted in rings, and within a ring the lowest dy wins, then the
                        // lowest dx.
                        if (std::max(std::abs(dx), std::abs(dy)) != ring)
                            continue;
                        const Vector2<float> at(middle.x + static_cast<float>(dx), middle.y + static_cast<float>(dy));
                        if (free(at)) {
                            spot = at;
                            found = true;
                        }
                    }
        }
        // With no free tile found, spot is still the middle, so the players are placed in any
        // case.
        CPlayerManager::GetSingleton()->GetRoster().PlaceAt(spot, 0);
        const std::wstring name(region.begin(), region.end());
        CMessageSystem::GetSingleton()->AddMessage(
            CLocalizator::GetSingleton()->GetTextf("MSG_NO_REGION_ON_MAP", name.c_str()).c_str());
    }

    void MovePlayersToRegion(const std::string& region) override
    {
        CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
        // The name is widened character by character, just as SpawnRegion does when it names the
        // region, so the two match. An object of that name that is not a region counts as not
        // found.
        auto* target =
            dynamic_cast<CDynamicRegion*>(physicals->GetPhysicalById(std::wstring(region.begin(), region.end())));
        if (!target) {
            fprintf(stderr, "region %s not found on map\n", region.c_str());
            PlacePlayersNearMiddle(region);
            return;
        }
        // The facing is cut to whole degrees: 89.9 becomes 89.
        CPlayerManager::GetSingleton()->GetRoster().PlaceAt(target->GetPosition(), static_cast<int>(target->mRotation));
    }

    int PlayerCount() const override { return static_cast<int>(CPlayerManager::GetSingleton()->GetPlayerCount()); }

    bool IsEditing() const override { return World::IGameHost::Get().IsEditing(); }

    void ResetCompass() override { World::IGameHost::Get().ResetCompass(); }
    void ShowHud() override { World::IGameHost::Get().ShowHud(); }

    CPhysical* SpawnObject(const Map::CMapObjectDescriptor& object) override
    {
        CPhysicalTemplate* kind = object.mTemplate;
        if (!kind)
            return nullptr;
        CPhysical* physical = kind->Create(std::wstring(object.mName.begin(), object.mName.end()));
        if (!physical)
            return nullptr;
        physical->SetPosition(Vector2<float>(object.mX, object.mY), false);
        physical->SetRotation(object.mRot);
        physical->GetSceneNode()->mMapObjectId = object.mId;
        // A radius of 0 means the object is not traced. The id is asked of the physical rather
        // than taken from the descriptor, whose name may be empty.
        if (object.mTriggerRadius > 0.f)
            CBossManager::GetSingleton()->Trace(physical->GetUniqueId(), object.mTriggerAI, object.mTriggerRadius,
                                                object.mTriggerPlaylist);
        // A placed actor faces the way it was placed.
        if (auto* actor = dynamic_cast<CActor*>(physical); actor && actor->GetController())
            actor->GetController()->mTrueRot = static_cast<float>(object.mRot);
        // Parameters come last, so the template applies them to an object that already has its
        // place and rotation.
        if (object.mParams)
            kind->Parametrise(physical, object.mParams);
        return physical;
    }

    bool IsCoreObject(const CPhysicalTemplate* kind) const override { return kind && kind->CoreMapObject(); }

    // The kind must not be null here, unlike in the calls around it, because a reference to its
    // own file name is returned.
    const std::string& TemplateFile(const CPhysicalTemplate* kind) const override { return kind->mFileName; }

    CTemplateParam* ReadObjectParams(CPhysicalTemplate* kind, CXml& xml, CXml::Node* element) override
    {
        // The caller keeps the result and gives it back through DropObjectParams; without a kind
        // there is nothing to read and the result is null.
        return kind ? kind->ReadParam(xml, element, nullptr) : nullptr;
    }

    void WriteObjectParams(std::ostream& out, CPhysicalTemplate* kind, CTemplateParam* params, int indent) override
    {
        if (kind)
            kind->SerializeParam(out, params, indent);
    }

    void DropObjectParams(CTemplateParam* params) override { delete params; }

    void ShowInvisibleWalls(bool show) override
    {
        CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
        for (CQuadTreeSceneNode& cell : scene->GetQuadTreeNodes()) {
            for (CSceneNode* entry : cell.mOtherPhysicals) {
                CPhysical* physical = entry->mPhysical;
                // Invisible walls are told apart only by their template's file name containing
                // this text, so renaming such a file takes its walls out of the switch.
                if (!physical || !physical->mTemplate ||
                    physical->mTemplate->mFileName.find(INVISIBLE_WALL) == std::string::npos)
                    continue;
                // The image is given only once; later calls find the displayable and just switch
                // its visibility.
                if (!physical->GetDisplayable()) {
                    physical->mHasDisplayable = true;
                    physical->SetImage(INVISIBLE_WALL_IMAGE);
                }
                if (CDisplayable* displayable = physical->GetDisplayable())
                    displayable->SetVisible(show);
            }
        }
    }

    CDynamicRegion* SpawnRegion(Map::CRegionDescriptor& descriptor, bool outlined) override
    {
        CDynamicRegion* region = CPhysicalManager::GetSingleton()->CreateRegion(
            std::wstring(descriptor.mName.begin(), descriptor.mName.end()));
        region->SetPosition(descriptor.mPosition, false);
        if (!descriptor.mNextMap.empty())
            region->SetNextMap(descriptor.mNextMap, descriptor.mNextMapRegion);
        // Registers the condition with the region, while the descriptor goes on owning it.
        region->SetCondition(descriptor.mCondition);
        region->SetEffectOnEnter(descriptor.mEffectOnEnter);
        region->mRotation = descriptor.mRot;
        region->mDescriptorId = descriptor.mId;
        // The link back lets ReleaseCondition find the live region later.
        descriptor.mRegion = region;
        // One scale serves for both sides, so the region is square. It must be set before the
        // outline below is drawn, which takes its reach from the region's size.
        region->SetBoundingRect(Vector2<float>(descriptor.mScale, descriptor.mScale));
        // In the editor every region of the map is outlined, those the map brought as well as those placed: an
        // invisible square could not be found again.
        if (outlined || IsEditing())
            region->mDrawDebug = true;
        // Outlined at once: a map loaded from the editor's console shows its regions while the console, which holds
        // the world still, is open.
        if (IsEditing())
            region->StepLooks(0.f);
        return region;
    }

    void ReleaseCondition(Map::CRegionDescriptor& descriptor) override
    {
        // Must run while the condition still exists, since the region unregisters and resets it on
        // letting go; deleting it first would leave the region calling into freed memory.
        if (descriptor.mRegion)
            descriptor.mRegion->SetCondition(nullptr);
    }

    void RemoveLiveRegions(int descriptorId) override
    {
        // Goes by descriptor id over all physicals rather than by the descriptor's link, so every
        // live region made from it is caught.
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals()) {
            auto* live = dynamic_cast<CDynamicRegion*>(physical);
            if (live && live->mDescriptorId == descriptorId) {
                // A marked region lives on until the sweep, and its destructor touches any
                // condition it still holds. Letting go now allows the descriptor's condition and
                // effect to be deleted before that.
                live->SetCondition(nullptr);
                live->SetEffectOnEnter(nullptr);
                live->MarkForDelete();
            }
        }
    }

    CCondition* ReadCondition(CXml& xml, CXml::Node* element) override
    {
        // The caller owns the new condition and frees it through DropCondition.
        auto* condition = new CCondition;
        condition->Load(xml, element);
        return condition;
    }

    void WriteCondition(std::ostream& out, CCondition* condition, int indent) override
    {
        if (condition)
            condition->Serialize(out, indent);
    }

    void DropCondition(CCondition* condition) override { delete condition; }

    CEffectHandle* ReadEffect(CXml& xml, CXml::Node* element) override
    {
        return CEffectManager::GetSingleton()->LoadEffect(xml, element);
    }

    void WriteEffect(std::ostream& out, const char* element, CEffectHandle* effect, int indent) override
    {
        CTemplateParam::WriteEffect(out, element, effect, indent);
    }

    bool IsConsoleEffect(const CEffectHandle* effect) const override { return CTemplateParam::IsConsoleEffect(effect); }

    void DropEffect(CEffectHandle* effect) override { delete effect; }

    bool IsEffectType(const std::wstring& name) const override { return EffectTypes::isEffectName(name); }
};

} // namespace

namespace World {

Map::IMapWorld& MapWorld()
{
    // Never destroyed: maps dropped at shut-down still ask it to free what they hold.
    static CMapWorld* const world = new CMapWorld;
    return *world;
}

// Lowers the notice radius of monsters round the named region, so that players arriving there are
// not noticed at once. Without a current map or a region of that name it does nothing.
void LullMonstersNear(const std::string& region)
{
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    const Map::CRegionDescriptor* place = map ? map->GetRegionDescriptorByName(region) : nullptr;
    if (!place)
        return;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals()) {
        // The category is tested as a bit mask, and monsters already marked for deletion are left
        // alone.
        if (!(physical->GetCategory() & PHYSICAL_MONSTER) || physical->IsMarkedForDelete())
            continue;
        CEnemy* enemy = dynamic_cast<CEnemy*>(physical);
        CActorAI* ai = enemy ? enemy->GetAI() : nullptr;
        if (!ai)
            continue;
        const Vector2<float> d = physical->GetPosition() - place->mPosition;
        // The cap is the distance to the region's centre less the margin, but never below the
        // asleep radius. If the margin were 2 and that radius 3, a monster 10 away would get 8 and
        // one 4 away would get 3.
        const float cap = std::max(std::sqrt(d.x * d.x + d.y * d.y) - ENTRY_CALM_MARGIN, ENTRY_ASLEEP_RADIUS);
        CActorAIData& data = ai->mData;
        // A radius of 0 notices players anywhere.
        if (data.mNoticeRadius <= 0.f || data.mNoticeRadius > cap) {
            // The radius is only ever lowered: under a cap of 8, a radius of 12 becomes 8 and the
            // monster is put back to sleep, while one of 5 keeps both its radius and its waking
            // state.
            data.mNoticeRadius = cap;
            data.mAwake = false;
        }
    }
}

} // namespace World
