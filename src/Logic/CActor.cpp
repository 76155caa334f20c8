/*
 * Runs an actor through its updates: Update settles mState, then advances animations, applied
 * effects, mana and the ability performer, adds the knockback to the velocity and ends with the
 * base class. Death is spread over updates when the animation set has a death animation: Kill sets
 * STATE_DYING and clears mAnimTimer, and UpdateAnimations then plays the animation and marks the
 * actor for deletion when its time has run out. A nonzero mAnimTimer means that a timed animation
 * holds the actor, and no other is picked until it ends.
 */
#include "Logic/CActor.h"

#include "Audio/CAudioManager.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/CActorController.h"
#include "Logic/CGameRules.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CWorld.h"
#include "Logic/Factory/CActorTemplate.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Rendering/Animations/CAnimSet.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <cmath>

namespace {

float Length(const Vector2<float>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

CActor::CActor(const std::wstring& id) : CPhysical(id), mAbilityPerformer(this)
{
    mHasShadow = true;
    mSummonContainer = &mSummons;
}

CActor::~CActor()
{
    // Callbacks see the actor whole; the lair counts its spawnees this way.
    mDeathCallbacks.Dispatch();
    delete mController;
    mController = nullptr;
}

void CActor::Update(float dt)
{
    // Dying is final. The other states are worked out anew on each update, which would bring a
    // corpse back to active; stun and strong knockback are looked at before the condition.
    if (mState != STATE_DYING) {
        if (mStunCount > 0 || Length(mKnockback) * mKnockbackFactor > KNOCKBACK_INACTIVE)
            mState = STATE_INACTIVE;
        else if (!mCondition)
            mState = STATE_ACTIVE;
        else
            mState = mCondition->SpecificCheck() ? STATE_ACTIVE : STATE_INACTIVE;
    }

    UpdateAnimations(dt);
    mAppliedEffects.Update(dt);
    mStats.RestoreMana(dt * mStats.GetCurrAspects()[Aspects::manaregen]);
    GetAbilityPerformer()->Update(dt);

    if (mKnockbackFactor > 0.f) {
        const float length = Length(mKnockback);
        // With a factor of 0.25 and a length of 40 the push is 0.5 * 40 = 20 before clamping. For
        // a zero length the direction is zero, so nothing is added whatever the lower bound. The
        // factor wears off with time, not the vector.
        const float push = std::clamp(std::sqrt(mKnockbackFactor) * length, KNOCKBACK_PUSH_MIN, KNOCKBACK_PUSH_MAX);
        const Vector2<float> direction = length > 0.f ? mKnockback / length : Vector2<float>(0.f, 0.f);
        SetVelocity(GetVelocity() + direction * push);
        mKnockbackFactor -= KNOCKBACK_DECAY * dt;
    }

    // DoHeal does not ask whether the actor is dying, so hit points gained meanwhile are taken
    // away again here.
    if (mState == STATE_DYING)
        mStats.SetHP(0.f);

    // Larger actors animate more slowly.
    if (mDisplayable && mDisplayable->GetAnimationState()) {
        const float scale = mDisplayable->GetScale().x;
        // Scale 2 gives speed 0.25 and scale 0.5 gives 4; a zero scale keeps 1 instead of dividing
        // by zero. The shadow gets the same speed to stay in step with the body.
        const float speed = scale != 0.f ? 1.f / (scale * scale) : 1.f;
        mDisplayable->GetAnimationState()->speed = speed;
        if (mShadow && mShadow->GetAnimationState())
            mShadow->GetAnimationState()->speed = speed;
    }

    CPhysical::Update(dt);
}

// False tells the caller to try another class; the current animation is then left alone. An
// animation already playing is not set again, so a call on each update does not restart it.
bool CActor::SetAnimClass(int animClass)
{
    SAnimation* animation = mAnimSet ? mAnimSet->GetAnim(animClass) : nullptr;
    if (!animation)
        return false;
    if (animation != mAnimation)
        SetAnimation(animation);
    return true;
}

void CActor::UpdateAnimations(float dt)
{
    CAbilityPerformer* performer = GetAbilityPerformer();
    if (mAnimTimer != 0.f) {
        mAnimTimer -= dt;
        // The timer is left below zero here, unlike in the next branch, so the death animation is
        // not started a second time.
        if (mState == STATE_DYING) {
            if (mAnimTimer < 0.f)
                MarkForDelete();
        } else if (mAnimTimer < 0.f) {
            mAnimTimer = 0.f;
            if (mActionAnimation) {
                SetAnimClass(CLASS_DEFAULT);
                mActionAnimation = nullptr;
            }
        } else if ((performer->GetState() == CAbilityPerformer::STATE_CASTING ||
                    performer->GetState() == CAbilityPerformer::STATE_DELAYING) &&
                   mActionAnimation && mAnimDuration > 0.f) {
            // RewindTo takes a fraction of the length: with a duration of 0.8 and 0.2 left it is
            // 0.75. Taking the position from the timer fits the animation to the cast, whatever
            // speed Update set for the actor's size.
            if (mDisplayable && mDisplayable->GetAnimationState())
                mDisplayable->GetAnimationState()->RewindTo(1.f - mAnimTimer / mAnimDuration);
        }
        return;
    }

    if (mState == STATE_DYING) {
        SAnimation* death = mAnimSet ? mAnimSet->GetAnim(CLASS_DEATH) : nullptr;
        if (!death) {
            // A wounded set without a death animation: the corpse goes at once.
            MarkForDelete();
            return;
        }
        SetAnimation(death);
        mAnimDuration = mAnimTimer = death->TotalLength();
        if (mDisplayable && mDisplayable->GetAnimationState()) {
            mDisplayable->GetAnimationState()->loop = false;
            mDisplayable->GetAnimationState()->RewindTo(0.f);
        }
        // With a zero timer the next update would take the actor as free and start the death
        // again, so an animation without length ends at once.
        if (mAnimTimer <= 0.f)
            MarkForDelete();
        return;
    }

    const int performerState = performer->GetState();
    if (performerState == CAbilityPerformer::STATE_READYING) {
        SetAnimation(performer->GetReadyingAnim());
        return;
    }
    if (performerState == CAbilityPerformer::STATE_CASTING || performerState == CAbilityPerformer::STATE_DELAYING) {
        // The cast animation spans the delay and cast time the cast was evaluated with; a cast without a slot
        // keeps its own.
        float cooldown = 0.f;
        float delay = 0.f;
        float castTime = 0.f;
        mAnimDuration = performer->GetActiveAbilityComputedValues(cooldown, delay, castTime)
                            ? delay + castTime
                            : performer->GetActiveDuration();
        SAnimation* animation = nullptr;
        if (mAnimSet && performer->GetActiveAnimClass() >= 0)
            animation = mAnimSet->GetAnim(performer->GetActiveAnimClass());
        if (!animation && mAnimSet)
            animation = mAnimSet->GetAnim(CLASS_ATTACK);
        if (animation) {
            SetAnimation(animation);
            mActionAnimation = animation;
            // A cast of 0.4 with an animation of 0.6 gets 0.4 and is squeezed into it by the
            // rewinding above; a cast of 1.5 gets 0.6.
            mAnimDuration = std::min(mAnimDuration, animation->TotalLength());
        }
        mAnimTimer = mAnimDuration;
        return;
    }

    switch (mMoveAnimState) {
    case ANIM_WALK:
    case ANIM_TURN:
        if (!SetAnimClass(CLASS_MOVE))
            SetAnimClass(CLASS_DEFAULT);
        break;
    case ANIM_STRAFE:
        if (!SetAnimClass(CLASS_STRAFE) && !SetAnimClass(CLASS_MOVE))
            SetAnimClass(CLASS_DEFAULT);
        break;
    default:
        SetAnimClass(CLASS_DEFAULT);
        break;
    }
}

void CActor::SetAnimSet(CAnimSet* set)
{
    if (mAnimSet && set && mAnimation) {
        for (size_t index = 0; index < mAnimSet->GetSlotCount(); ++index) {
            if (mAnimSet->GetAnim(static_cast<int>(index)) != mAnimation)
                continue;
            // The same slot is looked up in the new set; when it is empty there, the current
            // animation plays on.
            SAnimation* replacement = set->GetAnim(static_cast<int>(index));
            if (replacement && replacement != mAnimation) {
                // The same fraction of the length: both animations show the same moment of the move.
                float fraction = 0.f;
                SAnimationState* state = mDisplayable ? mDisplayable->GetAnimationState() : nullptr;
                if (state && mAnimation->TotalLength() > 0.f)
                    fraction = state->time / mAnimation->TotalLength();
                // Compares with the animation of the old set, so it comes before SetAnimation, as
                // does the fraction: 0.3 into a length of 1.2 is 0.25.
                if (mActionAnimation == mAnimation)
                    mActionAnimation = replacement;
                SetAnimation(replacement);
                if (mDisplayable && mDisplayable->GetAnimationState())
                    mDisplayable->GetAnimationState()->RewindTo(fraction);
            }
            break;
        }
    }
    mAnimSet = set;
}

void CActor::ApplyForce(const Vector2<float>& force)
{
    // What is left of the former knockback is worked into the vector before the factor is set
    // anew. With factor 0.5, knockback (8, 0), force (30, 0) and mass 10 it becomes (4, 0) + (3,
    // 0) = (7, 0), and the factor sqrt(7), about 2.65, before clamping.
    mKnockback *= mKnockbackFactor;
    mKnockback += force / mStats.GetCurrAspects()[Aspects::mass];
    mKnockbackFactor = std::clamp(std::sqrt(Length(mKnockback)), KNOCKBACK_FACTOR_MIN, KNOCKBACK_FACTOR_MAX);
}

void CActor::DoDamage(float amount, DamageTypes::EDamageType type, Memory::RefCntPtr<CEffectSource> source)
{
    // One marked for deletion without dying (annihilated, destroyed) takes no more damage.
    if (IsDead() || IsMarkedForDelete())
        return;
    float damage = CRPGCalc::GetSingleton()->CalculateDamageAfterResistance(amount, type, mStats.GetCurrAspects());
    // With 30 left after resistance and a factor of 1.5, an actor other than a player loses 20 and
    // shows 30, while a player loses and shows 45.
    const float difficulty = World::Rules().GetDifficultyFactor();
    float loss = damage / difficulty;
    if (IsPlayer()) {
        damage *= difficulty;
        loss = damage;
    }
    mStats.DoDamage(loss);
    // Damage over time is shown summed, at most once a second, by the effect that deals it: the hit points it
    // took, while a single hit shows the damage before the difficulty divides it.
    const bool collected = source && source->mPrimary.mKind == CEffectSource::KIND_APPLIED_EFFECT &&
                           mAppliedEffects.TryCumulateUnbledDamage(loss, source->mPrimary.mAppliedEffect);
    if (!collected)
        mBleeder.Bleed(damage, source);

    // Also on the blow that kills: the corpse then lies in the wounded look.
    auto* actorTemplate = dynamic_cast<CActorTemplate*>(mTemplate);
    // Falling below half swaps the set: 49 of 100 qualifies, 50 does not. The test for the first
    // set stops repeats, and DoHeal does not switch back.
    if (actorTemplate && actorTemplate->mAnimSets.size() >= 2 && mAnimSet == actorTemplate->mAnimSets[0].get() &&
        2.f * mStats.mHP < mStats.GetCurrAspects()[Aspects::maxhp])
        SetAnimSet(actorTemplate->mAnimSets[1].get());
    if (mController)
        mController->GotDamageFrom(loss, source);
}

void CActor::DoHeal(float amount)
{
    mStats.SetHP(mStats.mHP + amount);
    CMessageSystem::GetSingleton()->AddMessageTof(this, sf::Color::Green, L"%.0f", static_cast<double>(amount));
}

void CActor::PlaySound(const std::string& name)
{
    PlaySound(GetSounds(name));
}

void CActor::PlaySound(const SoundList& sounds)
{
    if (sounds.empty())
        return;
    System::Resource::CSound* sound = sounds[CWorld::Get().Random().Index(sounds.size())];
    Audio::CAudioManager::GetSingleton()->GetSoundPlayer().Play(sound, GetPosition());
}

void CActor::Kill()
{
    // One marked for deletion without dying (annihilated, destroyed) leaves without a death.
    if (!mKilled && IsMarkedForDelete())
        return;
    if (!mKilled) {
        // Set first, so that a further call, also one made from within the calls below, does not
        // grant experience and score or report the death again.
        mKilled = true;
        const bool hasDeathAnimation = mAnimSet && mAnimSet->GetAnim(CLASS_DEATH);
        if (!hasDeathAnimation) {
            MarkForDelete();
        } else {
            SetZIndex(Z_CORPSE);
            mState = STATE_DYING;
            // Otherwise the time left of a running cast would be counted as the death's, and the
            // actor would go without playing it.
            mAnimTimer = 0.f;
            PlaySound("death");
        }
        CPlayerManager::GetSingleton()->XPGained(mXPValue, false, false);
        if (!IsPlayer())
            World::Rules().ScoreGained(Maths::SaturateToUnsigned(std::max(mXPValue, 0.f)));
        // The quests hear of the death now, not when the corpse goes: the world may stand still meanwhile (a
        // paused game, a window without focus), and the kill is what the story counts.
        ReportDeath();
    }
}
