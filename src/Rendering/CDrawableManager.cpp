#include "Rendering/CDrawableManager.h"

#include "CGame.h"

#include <cstdio>

CDrawableManager::CDrawableManager()
{
    fprintf(stderr, "CDrawableManager::CDrawableManager()\n");
    CGame::GetSingleton()->AddFrameListener(this);
}

void CDrawableManager::DrawFrame(sf::RenderWindow*)
{
}
