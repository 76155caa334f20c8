#include "Logic/IGameHost.h"

namespace World {

namespace {

IGameHost* gInstalled = nullptr;

} // namespace

IGameHost& IGameHost::Get()
{
    static CNoGameHost none;
    return gInstalled ? *gInstalled : none;
}

void IGameHost::Install(IGameHost* host)
{
    gInstalled = host;
}

} // namespace World
