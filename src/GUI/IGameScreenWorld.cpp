#include "GUI/IGameScreenWorld.h"

namespace GUI {

namespace {

CNullGameScreenWorld gNullScreenWorld;
IGameScreenWorld* gScreenWorld = &gNullScreenWorld;

} // namespace

IGameScreenWorld& IGameScreenWorld::Get()
{
    return *gScreenWorld;
}

void IGameScreenWorld::Install(IGameScreenWorld* world)
{
    gScreenWorld = world ? world : &gNullScreenWorld;
}

} // namespace GUI
