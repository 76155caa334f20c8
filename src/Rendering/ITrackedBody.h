#pragma once
// What the drawing side knows of a world object it follows: the camera trails one, graphical effects and particle
// emitters stay on one, point masses pull particles toward some. The world's physicals (Logic/CPhysical)
// implement it, so the engine never names their class. It does not own or outlive anything: whoever holds a body
// is told when it goes, through CBodyGoneNotice below.

#include "Utils/CSubscribers.h"
#include "Utils/Vector2.h"

#include <utility>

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

// What a body says as it goes. Whoever holds bodies (the camera, the particle manager, the graphical effects)
// subscribes when it is made; the body's owner tells the notice from its destructor and so never asks who exists.
// Subscribers live for good, as the singletons that subscribe do.
class CBodyGoneNotice
{
public:
    using Subscribers = CSubscribers<const ITrackedBody*>;

    static void Subscribe(Subscribers::Subscriber subscriber) { List().Subscribe(std::move(subscriber)); }
    static void Tell(const ITrackedBody* body) { List().Tell(body); }

private:
    // Never freed: a body may still go while the program's statics are torn down.
    static Subscribers& List()
    {
        static auto* subscribers = new Subscribers;
        return *subscribers;
    }
};
