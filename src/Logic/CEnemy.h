#pragma once
// A hostile monster, driven by an AI controller it creates and owns. Killing it may drop an item (once), tells
// the boss manager and the bestiary, and gives experience and score once. Created by the enemy template (from
// maps, lairs, the console and saved games), which then sets its AI scheme.

#include "Logic/CActor.h"

class CActorAI;

class CEnemy : public CActor
{
public:
    explicit CEnemy(const std::wstring& id = L"");

    // The controller first, then the actor step.
    void Update(float dt) override;
    void Kill() override;

    CActorAI* GetAI();
};
