#pragma once
// Summons the monsters of a "summon" effect. Created by the effect compiler, which defers its load until the enclosing
// effect is compiled. Reading the summoner's element and summoning come with the summoners; until then loading only
// notes that it happened, and summoning summons nobody.

#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/IDefferedLoadable.h"

class CPhysical;

class CSummoner : public IDefferedLoadable
{
public:
    void Load(CXml&, CXml::Node*) override { mLoaded = true; }

    // Summons around the target; the number of actors summoned.
    int Summon(CPhysical*, Memory::RefCntPtr<CExecutionContext>)
    {
        ++mSummons;
        return 0;
    }

    bool mLoaded = false;
    // Summonings asked for so far.
    int mSummons = 0;
};
