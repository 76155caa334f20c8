/*
 * Keeps the one world the screens read from behind Get and Install, with the null world in place
 * from the start.
 */
#include "GUI/IGameScreenWorld.h"

#include "Utils/CInstalled.h"

namespace GUI {

namespace {

CNullGameScreenWorld gNullScreenWorld;
constinit CInstalled<IGameScreenWorld> gScreenWorld(gNullScreenWorld);

} // namespace

IGameScreenWorld& IGameScreenWorld::Get()
{
    return gScreenWorld.Get();
}

void IGameScreenWorld::Install(IGameScreenWorld* world)
{
    gScreenWorld.Install(world);
}

} // namespace GUI
