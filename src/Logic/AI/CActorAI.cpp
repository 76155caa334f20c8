#include "Logic/AI/CActorAI.h"

#include "Logic/AI/CAIScheme.h"
#include "Logic/CActor.h"

CActorAI::CActorAI(CActor* actor) : CActorController(actor) {}

CActorAI::~CActorAI()
{
    if (mScheme)
        mScheme->UnregisterController(this);
}

void CActorAI::Update(float dt)
{
    CActorController::Update(dt);
    // Until a scheme steers, the actor stands: what knock-back added last step does not carry it on.
    mActor->SetVelocity(Vector2<float>(0.f, 0.f));
    if (mScheme)
        mScheme->UpdateController(this, dt);
}

void CActorAI::SetScheme(CAIScheme* scheme, float weight)
{
    if (mScheme)
        mScheme->UnregisterController(this);
    mScheme = scheme;
    mSchemeWeight = weight;
    if (mScheme)
        mScheme->RegisterController(this);
}
