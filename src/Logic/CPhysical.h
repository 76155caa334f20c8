#pragma once
// Base of every world object: players, monsters, non-player characters, lairs, bullets, detectors, items, doors,
// hooks, obstacles, walls, trigger regions, and plain physicals made at the console. It holds what they share:
// the unique id (empty: anonymous) and genre, the category bits (physCategory), position, previous position and
// velocity in tiles, rotation in whole degrees (0 up the screen, counter-clockwise), a circle or rectangle shape,
// colour, drawing layer, its main displayable and optional shadow, its entry in the map's scene index and the
// template it came from.
//
// Physicals are made and deleted only by the physical manager (CPhysicalRegistry), which files each new one in
// the scene index. Where it dies it is only marked (MarkForDelete, Kill); it keeps being updated, drawn and
// collided until the manager's next step deletes it. Its destructor takes it out of the scene, destroys its
// drawables, detaches particles, graphical effects and the camera and, last, tells the quests of its death by id and by
// genre, unless the death was told already: a killed actor tells them at the kill (ReportDeath), so that its
// death counts at once, even while the world stands still (a paused game, a window without focus) and a death
// animation has not run out. A world cleared by the registry tells nothing, nor does a map the players leave of what
// goes with it. World objects that keep a physical across steps hold it through Memory::CSafePtr; the drawing side
// sees it as an ITrackedBody and is told of its end, the map's scene index and collision grid as a CSceneBody.

#include "Map/CSceneBody.h"
#include "Rendering/ITrackedBody.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Vector2.h"

#include <string>

namespace Aspects {
enum EAspect : int;
}

class CAppliedEffectContainer;
class CBleeder;
class CDisplayable;
class CPhysicalRegistry;
class CPhysicalTemplate;
class CStats;
class CSummonContainer;
struct SAnimation;

class CPhysical : public Memory::CSafePtrable<CPhysical>, public ITrackedBody, public CSceneBody
{
public:
    // Layers of the drawable manager: physicals by default, and their shadows.
    static constexpr int Z_DEFAULT = 50;
    static constexpr int Z_SHADOW = 83;
    static constexpr int SHAPE_CIRCLE = 0;
    static constexpr int SHAPE_RECT = 1;

    explicit CPhysical(const std::wstring& id = L"");
    ~CPhysical() override;
    CPhysical(const CPhysical&) = delete;
    CPhysical& operator=(const CPhysical&) = delete;
    // The category, position, circle radius, rectangle size, main displayable, colour, scene entry and the mark for
    // deletion are kept in the CSceneBody it is built on, where the map's scene index reads them.

    const std::wstring& GetUniqueId() const { return mUniqueId; }
    const std::wstring& GetGenre() const { return mGenre; }
    void SetGenre(const std::wstring& genre) { mGenre = genre; }
    void SetCategory(int mask)
    {
        mCategory = mask;
        GeometryChanged();
    }
    // The console's names: only "detector", "player", "monster", "bullet", "lair" and "item"; any other name is
    // reported and changes nothing.
    void SetCategory(const std::wstring& name);

    const Vector2<float>& GetOldPosition() const { return mOldPosition; }
    // A jump rather than a move when alsoOld is set: the previous position becomes the new one too.
    void SetPosition(const Vector2<float>& position, bool alsoOld = false);
    // The position, and what the scene index keeps of a still body when it moved: SetPosition without the watch
    // and the drawables. The collision pass pushes with it while it moves the drawables itself and watches nothing
    // (Collisions::gDrawablesDeferred set, gGeometryWatch null): a crowd's bodies are pushed many times a step.
    void PushTo(const Vector2<float>& position)
    {
        const bool moved = position.x != mPosition.x || position.y != mPosition.y;
        mPosition = position;
        if (moved) {
            GeometryChanged();
            if (mSetAside)
                BringBack();
        }
    }
    const Vector2<float>& GetVelocity() const { return mVelocity; }
    // Tiles per second.
    void SetVelocity(const Vector2<float>& velocity)
    {
        mVelocity = velocity;
        if (mSetAside)
            BringBack();
    }
    int GetRotation() const { return mRotation; }
    void SetRotation(int degrees);

    int GetCollisionShape() const { return mCollisionShape; }
    // Both shapes keep both values: a circle's rectangle is its bounding square, a rectangle's radius half its
    // diagonal.
    virtual void SetBoundingCircle(float radius);
    void SetBoundingRect(const Vector2<float>& size);

    const std::string& GetImage() const { return mImage; }
    void SetImage(const std::string& image);
    SAnimation* GetAnimation() const { return mAnimation; }
    std::string GetAnimationName() const;
    void SetAnimation(SAnimation* animation);
    void SetAnimation(const std::string& name);
    float GetShadowOffset() const { return mShadowOffset; }
    void SetShadowOffset(float offset) { mShadowOffset = offset; }
    int GetZIndex() const { return mZIndex; }
    void SetZIndex(int z);
    // Makes the main displayable and the shadow that are wanted and missing.
    void CheckDisplayable();

    // What the camera, graphical effects and particles follow of it.
    const Vector2<float>& GetTrackedPosition() const override { return mPosition; }
    int GetTrackedRotation() const override { return mRotation; }
    CDisplayable* GetTrackedDisplayable() const override { return mDisplayable; }
    void GetTrackedColor(float* r, float* g, float* b, float* a) const override { GetColor(r, g, b, a); }
    CDisplayable* GetShadow() const { return mShadow; }

    virtual void Kill() { MarkForDelete(); }
    virtual bool IsDead() { return mMarkedForDelete; }
    // Tells the quests of the death by id and by genre, once: a later call and the destructor tell nothing more.
    void ReportDeath();
    // One logic step: moves by the velocity, keeping the position it left.
    virtual void Update(float dt);
    // A step in which the world's logic is held (the map editor): nothing moves, thinks or triggers, but what the
    // physical shows keeps up with what it is, as Update would show it.
    virtual void StepLooks(float) {}
    // Null for physicals without statistics, running effects or bleeding; actors have them.
    virtual CStats* GetStats() { return nullptr; }
    // Sets one aspect's current value again from its base and the modifiers of the effects applied to the
    // physical: the statistics call it when a base value changes, knowing nothing of the effects.
    void RecalculateModifier(Aspects::EAspect aspect);
    virtual CAppliedEffectContainer* GetAppliedEffectContainer() { return nullptr; }
    virtual CBleeder* GetBleeder() { return nullptr; }

    int GetManagerIndex() const { return mManagerIndex; }

    // Written by whoever creates the object, before its first displayable is made.
    bool mHasShadow = false;
    bool mHasDisplayable = true;
    CPhysicalTemplate* mTemplate = nullptr;
    // Actors point it at their summon container; summoners add through it.
    CSummonContainer* mSummonContainer = nullptr;

protected:
    std::wstring mUniqueId;
    std::wstring mGenre;
    Vector2<float> mOldPosition;
    Vector2<float> mVelocity;
    std::string mImage;
    SAnimation* mAnimation = nullptr;
    int mRotation = 0;
    int mCollisionShape = SHAPE_CIRCLE;
    float mShadowOffset = 0.1f;
    int mZIndex = Z_DEFAULT;
    CDisplayable* mShadow = nullptr;

private:
    friend class CPhysicalRegistry;
    // Back among those the world's step visits: it moves or was given a speed.
    void BringBack();

    // The registry that lists it, and its place in the list; null and -1 while not listed.
    CPhysicalRegistry* mRegistry = nullptr;
    int mManagerIndex = -1;
    // The world's step passes over it: a wall at rest (see CPhysicalRegistry::SetAside).
    bool mSetAside = false;
    // The quests were told of the death, or must never be (the registry cleared the world).
    bool mDeathReported = false;
};
