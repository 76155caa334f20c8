/*
 * Installs a passive AI controller at construction, which each Update call then steps through
 * mController.
 */
#include "Logic/CNPC.h"

#include "Logic/AI/CActorAI.h"

CNPC::CNPC(const std::wstring& id) : CActor(id)
{
    auto* ai = new CActorAI(this);
    ai->mData.mPassive = 1;
    mController = ai;
}

void CNPC::Update(float dt)
{
    mController->Update(dt);
    CActor::Update(dt);
}
