#pragma once
// The graphical effects: turn a short effect name ("blood-splat", "frost-wave", "lightning-red", "smoke", ...)
// into something visible and keep it alive for its duration. An effect is a world displayable (a static image or
// an animation, optionally shaped over time by a keyframe track), a particle system (handed to the particle
// manager), a linear effect between two points (lightning or a beam) or a colour tint on a physical. Callers
// (logical effects, bleeding, item drops, the console) Prepare a parameter set by name, may change it, then
// ShowEffect it at a position or on physicals; the record returned is their handle for RemoveEffect.
//
// A singleton created on first use; "effects-init" calls Initialize, which reads the effects-system file and
// makes the manager a frame listener, so effects age only from then on. The running effects and the tracks live
// at file scope and are owned here: records, their displayables and their linear effects.

#include "Platform/IFrameListener.h"
#include "Rendering/ZLayers.h"
#include "Utils/CSingleton.h"
#include "Utils/Vector2.h"

#include <string>
#include <vector>

class CDisplayable;
class ITrackedBody;
class ILinearEffect;

// What an effect looks like and how long it lasts; Prepare fills one by name, callers may change it before
// showing it.
struct SEffectParamSet
{
    SEffectParamSet() = default;
    ~SEffectParamSet() = default;

    // Decides the kind of the effect in ShowEffect.
    std::string mName;
    int mZIndex = ZLayers::EFFECTS;
    // Image name of a static-image displayable.
    std::string mImage;
    // Animation name of an animated displayable.
    std::string mAnimation;
    // Particle system template name.
    std::string mParticleSystem;
    // Keyframe track name.
    std::string mTrack;
    // Seconds.
    float mDuration = 1.f;
    // Multiplied into the track's scale.
    float mScale = 1.f;
    // Degrees added to the track's rotation.
    float mRotation = 0.f;
    // Size driver of "blood-splat".
    float mIntensity = 0.f;
    // Offsets in tiles across and along the source's facing (linear effects).
    float mSideOffset = 0.f;
    float mForwardOffset = 0.f;
    // Colour 0..1; the tint colour of "colorize".
    float mR = 1.f, mG = 1.f, mB = 1.f, mA = 1.f;
    bool mEndsWithPhysical = false;
};

// One running effect; ShowEffect hands out a pointer to it as the caller's handle.
struct SDisplayableEffect
{
    SEffectParamSet mParams;
    CDisplayable* mDisplayable = nullptr;   // owned, may be null
    ILinearEffect* mLinearEffect = nullptr; // owned, may be null
    ITrackedBody* mPhysical = nullptr;      // followed or tinted, not owned, may be null
    float mTimeLeft = 0.f;
};

// One keyframe: the segment starting here is mWeight long relative to the sum of the track's weights.
struct SDisplayableEffectFrame
{
    float mWeight = 1.f;
    float mScale = 1.f;
    float mAlpha = 1.f;
    float mRotation = 0.f; // degrees
};

class CGraphicalEffects : public CSingleton<CGraphicalEffects>, public IFrameListener
{
public:
    CGraphicalEffects();
    ~CGraphicalEffects() override;

    // Reads the effects-system file (particle renderer and particle files) and builds the keyframe tracks; also
    // makes the manager a frame listener, even when loading fails. False for a wrong or unreadable file, with
    // what is wrong printed and also given in *reason when asked for.
    bool Initialize(const std::string& path, std::string* reason = nullptr);

    // The parameter set of a named effect.
    SEffectParamSet Prepare(const std::string& name);

    // Starts the effect at a position in tiles, or on `from` when given; `to` is the far end of a beam. Returns
    // the new record, or null for particle effects and on failure. The set may be changed ("frost-wave",
    // "blood-splat").
    SDisplayableEffect* ShowEffect(SEffectParamSet& set, const Vector2<float>& position, ITrackedBody* from,
                                   ITrackedBody* to);
    SDisplayableEffect* ShowEffect(SEffectParamSet& set, ITrackedBody* from, ITrackedBody* to);

    // Ends a running effect in the next step; an unknown handle is ignored.
    void RemoveEffect(SDisplayableEffect* handle);
    // Called while a physical is destroyed: effects let go of it, and those that end with it end.
    void NoticePhysicalDestroyed(const ITrackedBody* physical);
    // Deletes every running effect and every particle system.
    void ClearEffects();

    void FrameStarted(float dt) override;

    // The running effects in the order they were shown.
    static const std::vector<SDisplayableEffect*>& GetEffects();
    // The track of a name; null when there is none.
    static const std::vector<SDisplayableEffectFrame>* FindTrack(const std::string& name);
};

// The frame at t (0 at the start of the track, 1 at its end), interpolated linearly between keyframes.
SDisplayableEffectFrame CalculateInterpolatedFrame(const std::vector<SDisplayableEffectFrame>& track, float t);
// The physical's displayable gets the physical's own colour times the average of its running tints.
void RecalculateColorForPhysical(ITrackedBody* physical);
// Destroys the record's displayable and linear effect and frees the record.
void DeleteDisplayableEffect(SDisplayableEffect* effect);
