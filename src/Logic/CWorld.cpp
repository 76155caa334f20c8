#include "Logic/CWorld.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/Items/CDropManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Services.h"

CWorld* CWorld::msWorld = nullptr;

CWorld& CWorld::Make()
{
    if (!msWorld) {
        // Once the game's services are built, the world is one of them: never made on first use.
        if (Services::Built())
            Services::Missing(typeid(CWorld));
        new CWorld;
    }
    return *msWorld;
}

void CWorld::Destroy()
{
    delete msWorld;
}

CWorld::CWorld()
{
    // Known before the managers are made: what a manager's constructor loads may already ask for the ones made
    // before it.
    msWorld = this;
    // Registered before the managers make anything, so that what they make is torn down before the world, as when
    // each manager was a service of its own.
    CSingletonCleaner::GetSingleton()->Register(this);
    // Why this order:
    // - The random generator before anything that could draw from it, installed as the one the layers below draw
    //   from; it goes last.
    // - The role-playing rules first of the managers: they only read their file and never change, and players and
    //   effects compute with them whenever they are made, so they are there before anything else and go last of
    //   them.
    // - The conditions next: the quests and the trigger regions register theirs, and a condition leaves the
    //   manager when its owner destroys it.
    // - The quest items before the quests, which empty them for a new game and write them into a save: story state,
    //   plain names that nobody points at.
    // - The quests load the story at once; the physicals report their deaths to them, so they outlive the
    //   physicals.
    // - The AI schemes before the physicals: every enemy's controller points at its scheme, so the schemes outlive
    //   the controllers. Made empty: the schemes and their flow fields are created, and join the loop, at the first
    //   request for a scheme, and leave the loop when the manager goes.
    // - The players' roster before the physicals: a player that goes (every player is a physical) leaves it.
    // - The drops and the boss fights only point at physicals, by template or by id and weakly.
    mRandom = std::make_unique<CRandomGenerator>();
    CRandomGenerator::Install(mRandom.get());
    mRpgCalc = std::make_unique<CRPGCalc>();
    mConditions = std::make_unique<CConditionManager>();
    mEquipment = std::make_unique<CEquipment>();
    mQuests = std::make_unique<Quests::CQuestManager>();
    mAISchemes = std::make_unique<CAISchemeManager>();
    mPlayers = std::make_unique<CPlayerManager>();
    mPhysicals = std::make_unique<CPhysicalManager>();
    mDrops = std::make_unique<CDropManager>();
    mBosses = std::make_unique<CBossManager>();
}

CWorld::~CWorld()
{
    CSingletonCleaner::GetSingleton()->Unregister(this);
    // Newest first, while the world is still known: the physicals' and the quests' objects tell the managers
    // made before them that they go.
    mBosses.reset();
    mDrops.reset();
    mPhysicals.reset();
    mPlayers.reset();
    mAISchemes.reset();
    mQuests.reset();
    mEquipment.reset();
    mConditions.reset();
    mRpgCalc.reset();
    CRandomGenerator::Install(nullptr);
    mRandom.reset();
    msWorld = nullptr;
}
