#pragma once
// A lair: an actor that spawns monsters and that they guard. The monsters it spawns keep a reference to it
// (CActor::mHomeLair), which the lair-guardian AI walks around. Spawning comes with the lairs themselves; this is
// the actor they are.

#include "Logic/CActor.h"

class CLair : public CActor
{
public:
    explicit CLair(const std::wstring& id = L"") : CActor(id) {}
};
