/*
 * Spawns monsters in timed groups at a point that a detector watches. Each Update advances the
 * timer, moves the detector to the spawn point and, if nothing blocked it, opens a due group and
 * releases at most one monster of it. Update lists each monster and registers for its death, which
 * later lowers the count and may restart the wait. Lair, detector and spawnees can be destroyed in
 * any order, so each side's pointers are cleared through callbacks or in the destructor.
 */
#include "Logic/CLair.h"

#include "Audio/CAudioManager.h"
#include "Logic/CDetector.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/Animations/CAnimSet.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/ZLayers.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/CSound.h"
#include "Utils/CRandomGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

// The blocking detector reacts to players and monsters and records whether one touched it.
constexpr int BLOCKERS = PHYSICAL_PLAYER | PHYSICAL_MONSTER;

} // namespace

CLair::CLair(const std::wstring& id) : CActor(id)
{
    SetZIndex(ZLayers::LAIRS);
    mBlockDetector = CPhysicalManager::GetSingleton()->CreateDetector(L"");
    mBlockDetector->SetCategory(PHYSICAL_DETECTOR);
    mBlockDetector->SetCollidingPhysicals(BLOCKERS)->SetBehaviour(CDetector::BEHAVIOUR_HIT_ONCE);
    // If the detector is destroyed first, this callback clears the pointer; Update then skips
    // spawning altogether.
    mBlockDetector->GetDeathCallbacks().RegisterEventDeath(&CLair::DetectorDestroyed, this, nullptr);
}

CLair::~CLair()
{
    // The spawnees live on, so both their callback into this lair and their pointer back to it
    // must go before the lair does.
    for (CEnemy* spawnee : mSpawnees) {
        spawnee->mDeathCallbacks.UnregisterCallee(this);
        spawnee->SetHomeLair(nullptr);
    }
    mSpawnees.clear();
    if (mBlockDetector) {
        // Unregistered before it is marked, because the detector's destructor dispatches its
        // callbacks and would otherwise write into a lair that no longer exists.
        mBlockDetector->GetDeathCallbacks().UnregisterCallee(this);
        mBlockDetector->MarkForDelete();
        mBlockDetector = nullptr;
    }
}

void CLair::SetSpawning(const SSpawning& spawning)
{
    mSpawnLimit = spawning.limit;
    mSpawnRate = spawning.rate;
    mSpawnPosition = spawning.offset;
    mSpawnSound = spawning.sound;
    mGrouping = spawning.grouping;
}

void CLair::AddEnemyType(const std::string& file)
{
    CPhysicalTemplate* enemyType = System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(file);
    if (!enemyType)
        return;
    mEnemyTypes.push_back(enemyType);
    mSpawnRadius = std::max(mSpawnRadius, enemyType->mRadiusMax);
}

void CLair::Ready()
{
    // The offset spans half of 1 / rate either way: at a rate of 0.2 and u = 0.25 the timer starts
    // at 1.25 seconds. It reads the rate, so SetSpawning has to come first.
    const float u = CPhysicalTemplate::DrawFraction();
    // Without a rate the lair never spawns; the timer stays at 0 rather than turning infinite.
    mSpawnTimer = mSpawnRate > 0.f ? (0.5f - u) / mSpawnRate : 0.f;
}

Vector2<float> CLair::GetSpawnPoint() const
{
    // The angle is negated and turned into radians. At a rotation of 90 an offset of (0, 10)
    // becomes (10, 0).
    const double a = -GetRotation() * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const Vector2<float>& o = mSpawnPosition;
    return GetPosition() + Vector2<float>(static_cast<float>(o.x * c - o.y * s), static_cast<float>(o.x * s + o.y * c));
}

// Counts the monsters of the whole scene, not just this lair's. Without a map the default cap
// applies, and without a scene the count is 0.
bool CLair::MapHasRoom()
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    const Map::CMap* map = maps->GetCurrentMap();
    const int cap = map ? map->GetMaxLivingMonsters() : Map::CMap::DEFAULT_MAX_LIVING_MONSTERS;
    const CQuadTreeSceneManager* scene = maps->GetSceneManager();
    const int monsters = scene ? scene->GetPhysicalCount(PHYSICAL_MONSTER) : 0;
    return monsters < cap;
}

void CLair::Update(float dt)
{
    const float g = static_cast<float>(mGrouping);
    // A grouping of 3 at a rate of 0.2 gives 15 seconds. Without a rate the period is infinite and
    // the timer can't pass it.
    const float period = mSpawnRate > 0.f ? g / mSpawnRate : INFINITY;
    if (mGroupLeft == 0) {
        // A full lair stops its timer in the last half second before the period, so no group falls
        // due while it has no place. The timer also rests while a group is still being released.
        const bool holds = mSpawnedCount == mSpawnLimit && mSpawnTimer > period - 0.5f;
        if (!holds)
            mSpawnTimer += dt;
    }

    if (mBlockDetector && IsActive()) {
        mBlockDetector->SetPosition(GetSpawnPoint());
        mBlockDetector->SetBoundingCircle(mSpawnRadius);
        if (!mBlockDetector->WasHitLastStep()) {
            if (mSpawnTimer > period && mGroupLeft == 0)
                mGroupLeft = mGrouping;
            // One monster per Update at most; the rest of the group stays due while the point, the
            // limit or the map holds it back. A count of -1 passes this test as unlimited, while 0
            // ends spawning for good unless it is set again.
            if (mGroupLeft > 0 && mMonsterCount != 0 && mSpawnedCount < mSpawnLimit && MapHasRoom()) {
                // Only a monster that came out counts: a lair without enemy types does not fill up with nobody.
                if (CEnemy* enemy = Spawn()) {
                    ++mSpawnedCount;
                    mSpawnees.push_back(enemy);
                    enemy->mDeathCallbacks.RegisterEventDeath(&CLair::SpawneeDeath, this, nullptr);
                }
                // Spawn lowers mGroupLeft, so 0 here means the group's last monster has just come
                // out and the wait for the next begins.
                if (mGroupLeft == 0)
                    Ready();
            }
        }
    }

    CActor::Update(dt);
}

// Lowers the monsters left and the group's remainder itself, but leaves the living count, the list
// and the death callback to Update.
CEnemy* CLair::Spawn()
{
    if (mEnemyTypes.empty())
        return nullptr;
    CPhysicalTemplate* enemyType = mEnemyTypes[CWorld::Get().Random().Index(mEnemyTypes.size())];
    CEnemy* enemy = dynamic_cast<CEnemy*>(enemyType->Create(L""));
    // A monster the world refused (its crowd is full) never came out: the lair still owes it, and the group
    // waits for room as it waits for a free spawn point.
    if (!enemy)
        return nullptr;
    if (mMonsterCount > 0)
        --mMonsterCount;
    if (mGroupLeft > 0)
        --mGroupLeft;
    enemy->SetPosition(GetSpawnPoint(), true);
    enemy->SetHomeLair(this);

    // The attack animation shows the spawning. It is played once and rewound, so a spawn that
    // follows during the previous one starts it from the beginning.
    if (SAnimation* attack = mAnimSet ? mAnimSet->GetAnim(CLASS_ATTACK) : nullptr) {
        SetAnimation(attack);
        StartActionAnimation(attack, attack->TotalLength());
        if (mDisplayable && mDisplayable->GetAnimationState()) {
            mDisplayable->GetAnimationState()->loop = false;
            mDisplayable->GetAnimationState()->RewindTo(0.f);
        }
    }

    Audio::CSoundPlayer& sounds = Audio::CAudioManager::GetSingleton()->GetSoundPlayer();
    if (!mSpawnSound.empty())
        if (System::Resource::CSound* sound = System::Resource::CResourceManager::GetSingleton()->GetSound(mSpawnSound))
            sounds.Play(sound, GetPosition());
    SoundList& spawnSounds = enemy->GetSounds("spawn");
    if (!spawnSounds.empty())
        sounds.Play(spawnSounds[CWorld::Get().Random().Index(spawnSounds.size())], GetPosition());
    return enemy;
}

void CLair::RemoveSpawnee(CPhysical* dying)
{
    // Found by address: by the time the callback runs the spawnee is being destroyed and is no longer an enemy.
    const auto it = std::find_if(mSpawnees.begin(), mSpawnees.end(),
                                 [dying](CEnemy* spawnee) { return static_cast<CPhysical*>(spawnee) == dying; });
    if (it != mSpawnees.end())
        mSpawnees.erase(it);
    // Must come before the decrement, which would hide that the lair was full. With a limit of 15,
    // a death at 15 restarts the full wait, while one at 14 leaves the timer running.
    if (mSpawnedCount == mSpawnLimit)
        mSpawnTimer = 0.f;
    --mSpawnedCount;
}

void CLair::SpawneeDeath(CPhysical* dying, void* callee, void*)
{
    static_cast<CLair*>(callee)->RemoveSpawnee(dying);
}

void CLair::DetectorDestroyed(CPhysical*, void* callee, void*)
{
    static_cast<CLair*>(callee)->mBlockDetector = nullptr;
}
