#pragma once
// The current map, its scene and collision grid; switches maps through CGame's loading routine. The manager owns
// its scene index for its whole life.

#include "Map/CQuadTreeSceneManager.h"
#include "Utils/CSingleton.h"

#include <memory>

namespace Map {

class CMapManager : public CSingleton<CMapManager>
{
public:
    CMapManager() : mScene(std::make_unique<CQuadTreeSceneManager>()) {}

    CQuadTreeSceneManager* GetScene() { return mScene.get(); }

private:
    std::unique_ptr<CQuadTreeSceneManager> mScene;
};

} // namespace Map
