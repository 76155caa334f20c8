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
#include "Logic/Effects/IEffectOrigin.h"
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

class CAbility : public IResource, public IEffectOrigin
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

    // The texts and pictures the ability screens, the HUD and the console show. The name is localised; effect
    // sources print it.
    const std::wstring& GetName() const override { return mName; }
    const std::wstring& GetDescription() const { return mDescription; }
    const std::string& GetIcon() const { return mIcon; }
    const std::string& GetUnavailableIcon() const { return mUnavailableIcon; }
    // The key sequence over the letters a to d ("ab": ability key 0, then 1); empty for none.
    const std::string& GetTrigger() const { return mTrigger; }
    // The resource is shared: every owner of the ability sees the new key sequence.
    void BindTrigger(const std::string& trigger) { mTrigger = trigger; }
    int GetClass() const { return mClass; }
    // Melee, bullet and self abilities are cast; passive and exported ones never are.
    bool IsCastable() const { return mClass == CLASS_MELEE || mClass == CLASS_BULLET || mClass == CLASS_SELF; }
    // The effect a passive ability keeps on its owner for as long as it is owned; null for the other classes.
    CEffectHandle* GetPassiveEffect() const { return mClass == CLASS_PASSIVE ? mEffect : nullptr; }
    // The effect the ability applies (the hit of its strike or bullets, or its own on the caster); null for none.
    CEffectHandle* GetEffect() const { return mEffect; }

    // The price and the times of one cast, evaluated against the caster's context for this slot.
    float ManaCost(Memory::RefCntPtr<CExecutionContext> context) const { return mManaCost.Evaluate(context); }
    float CastTime(Memory::RefCntPtr<CExecutionContext> context) const { return mCastTime.Evaluate(context); }
    float Delay(Memory::RefCntPtr<CExecutionContext> context) const { return mDelay.Evaluate(context); }
    float Cooldown(Memory::RefCntPtr<CExecutionContext> context) const { return mCooldown.Evaluate(context); }
    // The effects that last while the ability is being cast and while its delay runs, applied under the source
    // the performer removes when the phase ends.
    bool HasCastTimeEffect() const { return mCastTimeEffect != nullptr; }
    bool HasDelayEffect() const { return mDelayEffect != nullptr; }
    void ApplyCastTimeEffect(CPhysical* caster, Memory::RefCntPtr<CEffectSource> source,
                             Memory::RefCntPtr<CExecutionContext> context);
    void ApplyDelayEffect(CPhysical* caster, Memory::RefCntPtr<CEffectSource> source);

    // A channelled ability lasts while its last key is held, paying its focus cost every second up to its longest
    // duration.
    bool IsChanneled() const { return mIsChanneled; }
    float FocusManaCost(Memory::RefCntPtr<CExecutionContext> context) const { return mFocusManaCost.Evaluate(context); }
    float FocusMaxDuration(Memory::RefCntPtr<CExecutionContext> context) const
    {
        return mFocusMaxDuration.Evaluate(context);
    }

    // When the AI uses the ability; null without a hint, and then the AI uses it within melee range.
    CAIAbilityHint* GetAIHint() const { return mAIHint.get(); }
    // The reach of a strike, and the full opening angle of its cone in degrees (melee only).
    const CComputedValue& GetRange() const { return mRange; }
    float GetWidth() const { return mWidth; }
    // Bullet class only; null for the others.
    const CBulletEmitter* GetBulletEmitter() const { return mBulletEmitter; }

    // Whether a player may buy it from an ability tree, and the level it cannot rise above.
    bool IsBuyable() const { return mBuyable; }
    int GetMaxLevel() const { return mMaxLevel; }
    bool IsAtMaxLevel(int level) const { return level >= mMaxLevel; }

    // An ability made in code rather than read (the checks of the casting engine and of the trees).
    void SetName(const std::wstring& name) { mName = name; }
    void SetChanneled(bool channeled) { mIsChanneled = channeled; }
    void SetMaxLevel(int level) { mMaxLevel = level; }
    void SetBuyable(bool buyable) { mBuyable = buyable; }

private:
    std::wstring mName;
    std::wstring mDescription;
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
    float mWidth = 0.f;
    // Set by "focus-mana-cost".
    bool mIsChanneled = false;
    CComputedValue mFocusManaCost;
    CComputedValue mFocusMaxDuration;
    // From the file's "ai-hint" element.
    std::shared_ptr<CAIAbilityHint> mAIHint;
    // -1 until Load, which gives every ability read from a file its limit (2147483647 when it names none).
    int mMaxLevel = -1;
    bool mBuyable = true;
};
