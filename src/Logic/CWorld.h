#pragma once
// The world's managers, owned in one place: the role-playing rules, the story (quests and their flags, the quest
// items, the polled conditions, the boss fights), the AI schemes, the players' roster, the physicals and the drops. The
// world makes them all at once, in the order its constructor states, and destroys them in the reverse order, so that
// whatever a manager's objects tell on their way out still finds the managers made before it.
//
// The game's composition root makes the world at its place in the list of services (in practice when loading the
// options first asks for the quests), and tears it down after the logic controller and the interface. The world
// tests make it in their fixture and destroy it after each test. Anything else that asks for a manager first (a
// unit test, a benchmark) gets the whole world made then, never a manager on its own. Each manager's
// GetSingleton() is a thin accessor that hands the world's one on.
//
// Every random draw of the running game but the music's shuffle (which follows the wall clock) comes from the
// world's one generator (Random()), which the world installs as the base layer's shared one
// (CRandomGenerator::Shared) for the map generator and the engine's effects. A new world's generator starts from
// CRandomGenerator::DEFAULT_SEED; the game seeds it from the clock when its services make the world
// (GameServices), the tests of the real loop and the benchmarks with fixed seeds of their own.

#include "Utils/CCleanupable.h"

#include <memory>

class CAISchemeManager;
class CConditionManager;
class CDropManager;
class CEquipment;
class CRPGCalc;
class CPhysicalManager;
class CPlayerManager;
class CBossManager;
class CRandomGenerator;

namespace Quests {
class CQuestManager;
}

class CWorld final : public CCleanupable
{
public:
    // The world, made whole if it is not made yet. Inline: the managers' accessors are asked in every step.
    static CWorld& Get() { return msWorld ? *msWorld : Make(); }
    // Makes the world if it is not made yet.
    static CWorld& Make();
    // Destroys the world, its managers newest first; the next Get makes a new one. Nothing may hold a manager
    // across it.
    static void Destroy();

    CRPGCalc& RpgCalc() { return *mRpgCalc; }
    CConditionManager& Conditions() { return *mConditions; }
    CEquipment& Equipment() { return *mEquipment; }
    Quests::CQuestManager& Quests() { return *mQuests; }
    CAISchemeManager& AISchemes() { return *mAISchemes; }
    CPlayerManager& Players() { return *mPlayers; }
    CPhysicalManager& Physicals() { return *mPhysicals; }
    CDropManager& Drops() { return *mDrops; }
    CBossManager& Bosses() { return *mBosses; }
    CRandomGenerator& Random() { return *mRandom; }

    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

private:
    CWorld();
    ~CWorld() override;

    // Made before the managers, so that whatever they draw while they are made comes from it, and gone after them.
    std::unique_ptr<CRandomGenerator> mRandom;
    std::unique_ptr<CRPGCalc> mRpgCalc;
    std::unique_ptr<CConditionManager> mConditions;
    std::unique_ptr<CEquipment> mEquipment;
    std::unique_ptr<Quests::CQuestManager> mQuests;
    std::unique_ptr<CAISchemeManager> mAISchemes;
    std::unique_ptr<CPlayerManager> mPlayers;
    std::unique_ptr<CPhysicalManager> mPhysicals;
    std::unique_ptr<CDropManager> mDrops;
    std::unique_ptr<CBossManager> mBosses;

    static CWorld* msWorld;
};
