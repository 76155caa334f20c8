#include "Rendering/CCamera.h"

#include "CGame.h"
#include "Commands/CCommands.h"

#include <cstdio>

CCamera::CCamera()
{
    fprintf(stderr, "CCamera::CCamera()\n");
    CCommands::GetSingleton();
    CGame::GetSingleton()->AddFrameListener(this);
}
