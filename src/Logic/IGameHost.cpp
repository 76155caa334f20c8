/*
 * Holds the installed host for the whole program, starting with gNone, so callers of Get need no
 * check for a missing game.
 */
#include "Logic/IGameHost.h"

#include "Utils/CInstalled.h"

namespace World {

namespace {

CNoGameHost gNone;
constinit CInstalled<IGameHost> gInstalled(gNone);

} // namespace

IGameHost& IGameHost::Get()
{
    return gInstalled.Get();
}

void IGameHost::Install(IGameHost* host)
{
    gInstalled.Install(host);
}

} // namespace World
