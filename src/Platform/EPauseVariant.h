#pragma once
// Which kind of pause is in force; CGame computes it once per step and each frame listener decides from it
// whether it steps (IFrameListener::FramesDuringPause).

enum EPauseVariant
{
    PV_PAUSED = 0,
    PV_CONSOLE = 1,
    PV_INPUT_SUSPENDED = 2,
    PV_PAUSE_MENU = 3,
    PV_LOADING = 4,
};
