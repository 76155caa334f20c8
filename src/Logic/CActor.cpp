#include "Logic/CActor.h"

#include "Logic/CActorController.h"

CActor::CActor(const std::wstring& id) : CPhysical(id), mAbilityPerformer(this) {}

CActor::~CActor()
{
    delete mController;
}

void CActor::Update(float dt)
{
    CPhysical::Update(dt);
}
