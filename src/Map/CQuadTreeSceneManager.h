#pragma once
// The quad-tree scene index of the current map, owned by Map::CMapManager. Its cells are empty until a map has
// set the scene up; then the first cell is the root, covering the whole map.

#include "Map/CQuadTreeSceneNode.h"

#include <vector>

class CQuadTreeSceneManager
{
public:
    std::vector<CQuadTreeSceneNode>& GetQuadTreeNodes() { return mNodes; }

private:
    std::vector<CQuadTreeSceneNode> mNodes;
};
