/*
 * Hands out the game and options singletons as interfaces, with CGame serving as both loop and
 * control.
 */
#include "GameProviders.h"

#include "CGame.h"
#include "CGameOptions.h"

IGameLoop& CGameProviders::GameLoop()
{
    return *CGame::GetSingleton();
}

IGameControl& CGameProviders::GameControl()
{
    return *CGame::GetSingleton();
}

const IEngineSettings& CGameProviders::Settings()
{
    return *CGameOptions::GetSingleton();
}
