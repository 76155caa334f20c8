#pragma once
// Turns each player's bound actions into movement and ability keys of its controller, once per step.

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

class CInputHandler : public CSingleton<CInputHandler>, public IFrameListener
{
public:
    CInputHandler();
    void FrameStarted(float) override {}
};
