#pragma once
// Owns the sound and music players; reads the audio library's error state at start.

#include "Utils/CSingleton.h"

namespace Audio {

class CAudioManager : public CSingleton<CAudioManager>
{
public:
    CAudioManager();
};

} // namespace Audio
