#pragma once
// The controller of enemies and non-player characters: each step it runs its AI scheme and then steers the actor
// and chooses its abilities, unless its data hold it standing still (non-player characters). Created by CEnemy
// and CNPC and owned by the actor; the enemy template and "set-ai-scheme" choose its scheme. The steering and
// ability choice come with the AI.

#include "Logic/CActorController.h"
#include "Utils/Memory/CSafePtrable.h"

class CAIScheme;

// What the AI keeps about its actor between steps.
struct CActorAIData
{
    // The scheme runs but the controller neither walks nor casts on its own.
    bool mStandStill = false;
};

class CActorAI : public CActorController, public Memory::CSafePtrable<CActorAI>
{
public:
    explicit CActorAI(CActor* actor);
    ~CActorAI() override;

    void Update(float dt) override;

    // Leaves the current scheme and joins this one; never null (callers check).
    void SetScheme(CAIScheme* scheme, float weight);
    CAIScheme* GetScheme() const { return mScheme; }

    CActorAIData mData;

private:
    CAIScheme* mScheme = nullptr;
    float mSchemeWeight = 1.f;
};
