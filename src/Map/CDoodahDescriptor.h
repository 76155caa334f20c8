#pragma once
// One decorative sprite of a map (a doodah): an image or an animation at a place, scale, rotation and layer
// (foreground over objects, background under them). The map (CMap) reads it from a "sprite" element, owns it and
// writes it back; each time the map becomes current it makes the sprite (Create) and files it in the map
// manager's scene index, which owns the sprite from then on.

#include "Rendering/ZLayers.h"

#include <string>

class CSceneNode;

namespace Map {

class CDoodahDescriptor
{
public:
    CDoodahDescriptor() : mId(++msLastId) {}

    // The sprite's scene entry, filed in the map manager's scene; null when its image cannot be had.
    CSceneNode* Create();

    std::string mFile;
    std::string mAnimName;
    float mX = 0.f;
    float mY = 0.f;
    float mScale = 1.f;
    float mRot = 0.f;
    int mLayer = ZLayers::FOREGROUND_DECORATIONS;
    int mId;

private:
    static inline int msLastId = 0;
};

} // namespace Map
