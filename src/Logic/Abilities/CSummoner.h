#pragma once
// Summons the monsters of a "summon" effect. Created by the effect compiler, which defers its load until the enclosing
// effect is compiled. Reading the summoner's element and summoning come with the summoners; until then loading only
// notes that it happened.

#include "Logic/Effects/IDefferedLoadable.h"

class CSummoner : public IDefferedLoadable
{
public:
    void Load(CXml&, CXml::Node*) override { mLoaded = true; }

    bool mLoaded = false;
};
