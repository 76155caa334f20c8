#pragma once
// Base of every world object. This is the part the drawing side relies on: position in tiles, rotation in whole
// degrees (0 up the screen, counter-clockwise), the object's own colour and its displayable, which the physical
// owns. Objects that keep a physical across steps (the camera trailing one) hold it through Memory::CSafePtr,
// which turns null when the physical is destroyed.

#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Vector2.h"

#include <string>

class CDisplayable;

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

    CDisplayable* GetDisplayable() { return mDisplayable; }
    // Takes ownership; the previous displayable is destroyed.
    void SetDisplayable(CDisplayable* displayable);

    void GetColor(float* r, float* g, float* b, float* a) const;
    void SetColor(float r, float g, float b, float a);

protected:
    std::wstring mUniqueId;
    Vector2<float> mPosition;
    int mRotation = 0;
    CDisplayable* mDisplayable = nullptr;
    float mColor[4] = {1.f, 1.f, 1.f, 1.f};
};
