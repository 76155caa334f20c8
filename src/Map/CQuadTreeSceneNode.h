#pragma once
// One cell of the map's quad-tree scene index: its rectangle in tiles. The root cell covers the whole map,
// (0, 0, map width, map height); the camera keeps its view within it.

#include "Utils/Rect.h"

class CQuadTreeSceneNode
{
public:
    CQuadTreeSceneNode() = default;
    explicit CQuadTreeSceneNode(const Rect<float>& rect) : mRect(rect) {}

    Rect<float> GetBoundingRect() const { return mRect; }

private:
    Rect<float> mRect;
};
