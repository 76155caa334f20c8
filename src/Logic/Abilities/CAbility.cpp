/*
 * Loads an ability from its XML file and carries it out for a caster. Load has to succeed before
 * Perform is of use: it reads the common settings first, then the class word, which decides
 * whether a trigger, a melee width or a bullet emitter is read as well. Perform branches on that
 * class: a melee strike becomes a detector, a bullet goes through the emitter, and a self ability
 * applies its effect to the caster. InMeleeRange tests the same range and width without striking,
 * so a caller can ask before performing.
 */
#include "Logic/Abilities/CAbility.h"

#include "GUI/Localization/CLocalizator.h"
#include "Logic/Abilities/CAIAbilityHint.h"
#include "Logic/Effects/CBulletEmitter.h"
#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CComputedValueFactory.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CTargetChooser.h"
#include "Map/PhysicalCategory.h"
#include "Utils/CXml.h"
#include "Utils/Maths.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Class words of the root's "class" attribute, by class value.
struct SClassWord
{
    const char* mWord;
    int mClass;
    bool mHasTrigger;
};

const SClassWord CLASS_WORDS[] = {
    {"melee", CAbility::CLASS_MELEE, true},    {"bullet", CAbility::CLASS_BULLET, true},
    {"self", CAbility::CLASS_SELF, true},      {"passive", CAbility::CLASS_PASSIVE, false},
    {"export", CAbility::CLASS_EXPORT, false},
};

// What a melee strike hits: players for a monster, monsters and lairs for anyone else.
int MeleeTargets(const CActor* caster)
{
    return caster->GetCategory() == PHYSICAL_MONSTER ? PHYSICAL_PLAYER : (PHYSICAL_MONSTER | PHYSICAL_LAIR);
}

std::string ChildText(CXml& xml, const char* name)
{
    CXml::Node* node = xml.GetChild(nullptr, name);
    return node ? xml.GetString(node, "") : std::string();
}

CEffectHandle* ChildEffect(CXml& xml, const char* name)
{
    CXml::Node* node = xml.GetChild(nullptr, name);
    return node ? CEffectManager::GetSingleton()->LoadEffect(xml, node) : nullptr;
}

CComputedValue ChildValue(CXml& xml, const char* name, float def)
{
    return CComputedValueFactory::Parse(xml, xml.GetChild(nullptr, name), def);
}

} // namespace

CAbility::~CAbility()
{
    // The emitter's hit effect is the ability's own, deleted below; the rest of what it read goes with it.
    delete mBulletEmitter;
    // Effects missing from the file are null here, and deleting null does nothing.
    delete mEffect;
    delete mSelfEffect;
    delete mCastTimeEffect;
    delete mDelayEffect;
}

// Meant to run once per object: the raw effect and emitter pointers are assigned without freeing
// earlier ones.
bool CAbility::Load(std::map<std::string, std::string>& params)
{
    const auto found = params.find("name");
    const std::string path = found == params.end() ? std::string() : found->second;
    CXml xml(path, "root");
    CXml::Node* root = xml.GetRootNode();
    // Tested before any member is set, so a file of another type leaves the ability as it was.
    if (!root || xml.GetString(root, "type") != "ability")
        return false;

    CLocalizator* locale = CLocalizator::GetSingleton();
    mName = locale->Localize(ChildText(xml, "name"));
    mIcon = ChildText(xml, "icon");
    mUnavailableIcon = ChildText(xml, "unavailable-icon");
    mDescription = locale->Localize(ChildText(xml, "description"));
    mManaCost = ChildValue(xml, "manacost", 0.f);
    mDelay = ChildValue(xml, "delay", 0.f);
    mCooldown = ChildValue(xml, "cooldown", 0.f);
    mCastTime = ChildValue(xml, "casttime", 0.f);
    mEffect = ChildEffect(xml, "effect");
    mSelfEffect = ChildEffect(xml, "self-effect");
    mCastTimeEffect = ChildEffect(xml, "cast-time-effect");
    mDelayEffect = ChildEffect(xml, "delay-effect");
    // The element's presence alone makes the ability channeled, even at a cost of 0; without it a
    // focus-max-duration in the file is not read.
    if (CXml::Node* focus = xml.GetChild(nullptr, "focus-mana-cost")) {
        mIsChanneled = true;
        mFocusManaCost = CComputedValueFactory::Parse(xml, focus, 0.f);
        mFocusMaxDuration = ChildValue(xml, "focus-max-duration", 0.f);
    }
    mRange = ChildValue(xml, "range", 0.f);
    if (CXml::Node* hint = xml.GetChild(nullptr, "ai-hint")) {
        // The hint keeps a plain pointer back to this ability, so a shared copy of it must not be
        // used once the ability is gone.
        mAIHint = std::make_shared<CAIAbilityHint>(this);
        mAIHint->Load(xml, hint);
    }
    CXml::Node* maxLevel = xml.GetChild(nullptr, "max-level");
    // Without the element the level is in effect unlimited.
    mMaxLevel = maxLevel ? xml.GetInt(maxLevel, "value", INT_MAX) : INT_MAX;
    // Presence alone counts; the element's content is not looked at.
    mBuyable = xml.GetChild(nullptr, "no-buy") == nullptr;

    const std::string word = xml.GetString(root, "class");
    const SClassWord* classWord = nullptr;
    for (const SClassWord& candidate : CLASS_WORDS)
        if (word == candidate.mWord)
            classWord = &candidate;
    // An unknown class word fails only now, with the effects already loaded; the destructor frees
    // them, so a failed ability must still be deleted.
    if (!classWord)
        return false;
    mClass = classWord->mClass;
    // For passive and export abilities a trigger in the file is ignored.
    mTrigger = classWord->mHasTrigger ? ChildText(xml, "trigger") : std::string();
    if (mClass == CLASS_MELEE) {
        CXml::Node* width = xml.GetChild(nullptr, "width");
        mWidth = width ? xml.GetFloat(width, "value", 0.f) : 0.f;
    } else if (mClass == CLASS_BULLET) {
        mBulletEmitter = new CBulletEmitter;
        mBulletEmitter->Load(xml, nullptr);
        // Needs mEffect from above, so the effect has to be loaded before the emitter is set up;
        // ownership stays with the ability.
        mBulletEmitter->CarryAbilityEffect(mEffect);
    }
    return true;
}

void CAbility::ApplyCastTimeEffect(CPhysical* caster, Memory::RefCntPtr<CEffectSource> source,
                                   Memory::RefCntPtr<CExecutionContext> context)
{
    if (mCastTimeEffect)
        mCastTimeEffect->ApplyPermanent(caster, std::move(source), std::move(context));
}

void CAbility::ApplyDelayEffect(CPhysical* caster, Memory::RefCntPtr<CEffectSource> source)
{
    if (mDelayEffect)
        mDelayEffect->ApplyPermanent(caster, std::move(source), Memory::RefCntPtr<CExecutionContext>());
}

// Makes a new source on each call, naming this ability as the origin and the caster as secondary,
// so a self effect and the strike or bullet that follows do not share one.
Memory::RefCntPtr<CEffectSource> CAbility::MakeSource(CActor* caster)
{
    Memory::RefCntPtr<CEffectSource> source(new CEffectSource(this));
    source->mSecondary.Set(caster);
    return source;
}

void CAbility::Perform(CActor* caster, Memory::RefCntPtr<CExecutionContext> context,
                       Memory::RefCntPtr<CFocusObject> focus)
{
    if (!caster)
        return;
    // NaN marks the absence of a duration: it equals no number, so it cannot be mistaken for a
    // real duration such as 0. Test for it with isnan, not with ==.
    const float noDuration = std::numeric_limits<float>::quiet_NaN();
    CEffectManager* effects = CEffectManager::GetSingleton();
    switch (mClass) {
    case CLASS_MELEE:
        if (mSelfEffect)
            effects->Apply(caster, mSelfEffect->GetOffset(), noDuration, MakeSource(caster), context, focus);
        // The focus object goes to the self effect alone; the strike gets an empty one.
        PerformMelee(caster, context, Memory::RefCntPtr<CFocusObject>());
        break;
    case CLASS_BULLET:
        if (mSelfEffect)
            effects->Apply(caster, mSelfEffect->GetOffset(), noDuration, MakeSource(caster), context, focus);
        if (mBulletEmitter)
            mBulletEmitter->Shoot(caster, context, MakeSource(caster));
        break;
    case CLASS_SELF:
        if (mEffect)
            effects->Apply(caster, mEffect->GetOffset(), noDuration, MakeSource(caster), context, focus);
        break;
    // Passive and export abilities do nothing when performed.
    default:
        break;
    }
}

void CAbility::PerformMelee(CActor* caster, Memory::RefCntPtr<CExecutionContext> context,
                            Memory::RefCntPtr<CFocusObject>)
{
    if (!caster || !mEffect)
        return;
    // The strike is not resolved here: the detector is set up with range, angle, targets and
    // effect, and this method returns without a result.
    CDetector* detector = CPhysicalManager::GetSingleton()->CreateDetector(L"");
    if (!detector)
        return;
    detector->SetPosition(caster->GetPosition(), true);
    // The range is evaluated with the context of this use, as in InMeleeRange.
    detector->SetBoundingCircle(mRange.Evaluate(context));
    detector->SetCollidingPhysicals(MeleeTargets(caster));
    detector->SetBehaviour(CDetector::BEHAVIOUR_APPLY_EFFECT | CDetector::BEHAVIOUR_MELEE);
    detector->SetMeleeAngle(mWidth);
    detector->SetRotation(caster->GetRotation());
    detector->SetEffectOffset(mEffect->GetOffset());
    // Nothing here deletes the detector; this limit of one frame keeps the strike from lingering.
    detector->SetFramesToDeath(1);
    detector->SetExecutionContext(context);
    detector->SetSource(MakeSource(caster));
}

bool CAbility::InMeleeRange(CPhysical* attacker, CPhysical* target, Memory::RefCntPtr<CExecutionContext> context)
{
    if (!attacker || !target)
        return false;
    const Vector2<float> d = attacker->GetPosition() - target->GetPosition();
    const float r = target->GetCircleRadius();
    const float range = mRange.Evaluate(context);
    if (d.x * d.x + d.y * d.y > r + range * range)
        return false;
    // Being near enough is not sufficient: the target's circle is also tested against the angle
    // mWidth around the attacker's facing, the same width and rotation that PerformMelee gives its
    // detector.
    return Maths::CircleInAngle(attacker->GetPosition(), RotationToVector(static_cast<float>(attacker->GetRotation())),
                                mWidth, target->GetPosition(), r);
}
