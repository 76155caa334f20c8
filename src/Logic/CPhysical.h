#pragma once
// Base of every world object. This is the part the drawing side relies on: position in tiles, rotation in whole
// degrees (0 up the screen, counter-clockwise), the object's own colour and its displayable, which the physical
// owns. Objects that keep a physical across steps (the camera trailing one) hold it through Memory::CSafePtr,
// which turns null when the physical is destroyed. The player controller and the input handler also move it
// (velocity in tiles per second) and read the statistics and running effects of the actors among them.

#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Vector2.h"

#include <string>

class CAppliedEffectContainer;
class CDisplayable;
class CStats;

class CPhysical : public Memory::CSafePtrable<CPhysical>
{
public:
    CPhysical() = default;
    ~CPhysical() override;
    CPhysical(const CPhysical&) = delete;
    CPhysical& operator=(const CPhysical&) = delete;

    // Empty for an anonymous physical.
    const std::wstring& GetUniqueId() const { return mUniqueId; }
    void SetUniqueId(const std::wstring& id) { mUniqueId = id; }

    const Vector2<float>& GetPosition() const { return mPosition; }
    void SetPosition(const Vector2<float>& position, bool updateScene = true);

    int GetRotation() const { return mRotation; }
    void SetRotation(int degrees) { mRotation = degrees; }

    const Vector2<float>& GetVelocity() const { return mVelocity; }
    // Tiles per second.
    void SetVelocity(const Vector2<float>& velocity) { mVelocity = velocity; }

    // One logic step: moves by the velocity.
    virtual void Update(float dt);
    virtual void SetBoundingCircle(float radius) { mCircleRadius = radius; }
    float GetCircleRadius() const { return mCircleRadius; }
    // Null for physicals without statistics or running effects; actors have both.
    virtual CStats* GetStats() { return nullptr; }
    virtual CAppliedEffectContainer* GetAppliedEffectContainer() { return nullptr; }

    CDisplayable* GetDisplayable() { return mDisplayable; }
    // Takes ownership; the previous displayable is destroyed.
    void SetDisplayable(CDisplayable* displayable);

    void GetColor(float* r, float* g, float* b, float* a) const;
    void SetColor(float r, float g, float b, float a);

protected:
    std::wstring mUniqueId;
    Vector2<float> mPosition;
    Vector2<float> mVelocity;
    float mCircleRadius = 0.f;
    int mRotation = 0;
    CDisplayable* mDisplayable = nullptr;
    float mColor[4] = {1.f, 1.f, 1.f, 1.f};
};
