#pragma once
// What the drawing side knows of a world object it follows: the camera trails one, graphical effects and particle
// emitters stay on one, point masses pull particles toward some. The world's physicals (Logic/CPhysical)
// implement it, so the engine never names their class. It does not own or outlive anything: whoever holds a body
// is told when it goes (the physical's destructor tells the camera, the particle manager and the graphical
// effects).

#include "Utils/Vector2.h"

class CDisplayable;

class ITrackedBody
{
public:
    // Tiles. The reference stays valid while the body lives, so a holder that reads it for every particle keeps the
    // reference rather than asking again.
    virtual const Vector2<float>& GetTrackedPosition() const = 0;
    // Degrees.
    virtual int GetTrackedRotation() const = 0;
    // Null while the body has no picture.
    virtual CDisplayable* GetTrackedDisplayable() const = 0;
    // The body's own tint, before any effect colours it.
    virtual void GetTrackedColor(float* r, float* g, float* b, float* a) const = 0;

protected:
    ~ITrackedBody() = default;
};
