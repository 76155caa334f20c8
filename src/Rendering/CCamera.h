#pragma once
// The view: centre, zoom and the camera's task (go to a point, trail a physical, trail the players).

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

class CCamera : public CSingleton<CCamera>, public IFrameListener
{
public:
    CCamera();
    void FrameStarted(float) override {}
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }
};
