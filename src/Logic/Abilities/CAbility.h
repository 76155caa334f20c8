#pragma once
// An ability: what a player or a monster casts (a melee strike, a shot of bullets, an effect on itself), a passive
// bonus, or an exported ability that a player's pinned ability batch publishes. Read from an XML file under
// "data/abilities" or "data/player" whose root has the "type" "ability" and a "class"; a resource owned by the
// registry (CResourceManager::GetAbility), shared by every actor that owns it: an actor's level of it lives in its
// own ability instance. The casting engine (CAbilityPerformer) decides when it is performed and Perform carries the
// performance out; the AI asks InMeleeRange; the ability screens and the HUD read the texts and icons.
//
// Every number is a computed value evaluated against the caster's execution context, so it may grow with the
// level. The four effects are compiled handles kept for the whole run.

#include "Logic/Effects/CComputedValue.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "ResourceManager/IResource.h"
#include "Utils/Memory/RefCntPtr.h"

#include <climits>
#include <memory>
#include <string>

class CActor;
class CAIAbilityHint;
class CBulletEmitter;
class CEffectHandle;
class CPhysical;

class CAbility : public IResource
{
public:
    enum EAbilityClass
    {
        CLASS_NONE = 0,
        CLASS_MELEE = 1,
        CLASS_BULLET = 2,
        CLASS_SELF = 3,
        CLASS_PASSIVE = 4,
        CLASS_EXPORT = 5,
    };

    CAbility() = default;
    ~CAbility() override;
    CAbility(const CAbility&) = delete;
    CAbility& operator=(const CAbility&) = delete;

    std::string GetType() override { return "CAbility"; }
    // Reads the file named by params["name"]; false when it is no ability or its class word is unknown.
    bool Load(std::map<std::string, std::string>& params) override;
    void Drop() override { delete this; }

    // Performs the ability once, now. Nothing for a null caster.
    void Perform(CActor* caster, Memory::RefCntPtr<CExecutionContext> context, Memory::RefCntPtr<CFocusObject> focus);
    // The melee strike: a one-step detector around the caster that applies the effect within the cone.
    void PerformMelee(CActor* caster, Memory::RefCntPtr<CExecutionContext> context,
                      Memory::RefCntPtr<CFocusObject> focus);
    // Whether the target lies within reach and within the cone of the ability's width around the attacker's facing.
    // The reach test compares the squared distance with r + R² (the target's radius unsquared), as the game always
    // has.
    bool InMeleeRange(CPhysical* attacker, CPhysical* target, Memory::RefCntPtr<CExecutionContext> context);

    // A fresh source naming this ability, with the caster behind it.
    Memory::RefCntPtr<CEffectSource> MakeSource(CActor* caster);

    // The display name, localised; effect sources print it.
    std::wstring mName;
    std::wstring mDescription;
    // The key sequence over the letters a to d ("ab": ability key 0, then 1); empty for none.
    std::string mTrigger;
    std::string mIcon;
    std::string mUnavailableIcon;
    CComputedValue mManaCost;
    CComputedValue mCooldown;
    CComputedValue mDelay;
    CComputedValue mCastTime;
    int mClass = CLASS_NONE;
    // Compiled effects, kept for the whole run; null when absent.
    CEffectHandle* mEffect = nullptr;
    CEffectHandle* mSelfEffect = nullptr;
    CEffectHandle* mCastTimeEffect = nullptr;
    CEffectHandle* mDelayEffect = nullptr;
    // Bullet class only; owned.
    CBulletEmitter* mBulletEmitter = nullptr;
    CComputedValue mRange;
    // Melee only: the full opening angle of the hit cone, degrees.
    float mWidth = 0.f;
    // Lasts while its last key is held; set by "focus-mana-cost".
    bool mIsChanneled = false;
    CComputedValue mFocusManaCost;
    CComputedValue mFocusMaxDuration;
    // When the AI uses the ability, from the file's "ai-hint" element; null without one.
    std::shared_ptr<CAIAbilityHint> mAIHint;
    int mMaxLevel = 2147483647;
    bool mBuyable = true;
};
