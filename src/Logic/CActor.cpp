#include "Logic/CActor.h"

#include "Logic/CActorController.h"

CActor::CActor() : mAbilityPerformer(this) {}

CActor::~CActor()
{
    delete mController;
}

void CActor::Update(float dt)
{
    CPhysical::Update(dt);
}
