#pragma once
// The current map, its scene and collision grid; switches maps through CGame's loading routine.

#include "Utils/CSingleton.h"

namespace Map {

class CMapManager : public CSingleton<CMapManager>
{
public:
    CMapManager() = default;
};

} // namespace Map
