#pragma once
// Per-step listener of CGame: FrameStarted gets the fixed step (0.025 s) once per logic step. Registered from
// the listener's constructor with CGame::AddFrameListener and never removed, so it must live for good.

#include "EPauseVariant.h"

class IFrameListener
{
public:
    virtual ~IFrameListener() = default;
    virtual void FrameStarted(float secondsPassed) = 0;
    virtual bool FramesDuringPause(EPauseVariant) { return false; }
};
