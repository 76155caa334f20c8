/*
 * Turns steering orders into motion and animation for the actor. Move and strafe, set beforehand,
 * become a velocity in SetSpeed, while TurnBy advances the exact facing angle and hands it on in
 * whole degrees. Update wipes both orders, so a SetSpeed after it does nothing until one is set
 * again.
 */
#include "Logic/CActorController.h"

#include "Logic/CActor.h"
#include "Utils/Maths.h"

#include <cmath>

CActorController::CActorController(CActor* actor) : mActor(actor) {}

void CActorController::Update(float)
{
    if (!mActor->IsActive())
        mActor->SetVelocity(Vector2<float>(0.f, 0.f));
    mActor->SetMoveAnim(CActor::ANIM_IDLE);
    mMove = 0;
    mStrafe = 0;
}

void CActorController::GotDamageFrom(float, Memory::RefCntPtr<CEffectSource> source)
{
    if (source)
        source->DeterminePhysicalSource();
}

void CActorController::SetSpeed(float speed)
{
    if (!mActor->IsActive() || (mMove == 0 && mStrafe == 0))
        return;
    const Vector2<float> facing = RotationToVector(float(mActor->GetRotation()));
    // The facing turned by a quarter: (0, -1) gives (1, 0).
    const Vector2<float> side(-facing.y, facing.x);
    Vector2<float> direction = facing * float(mMove) + side * float(mStrafe);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Without this a diagonal would be faster: move 1 and strafe 1 add up to length 1.41.
    if (length > 0.f)
        direction /= length;
    mActor->SetVelocity(direction * speed);
    // Walking forwards while strafing shows the walk.
    mActor->SetMoveAnim(mMove != 0 ? CActor::ANIM_WALK : CActor::ANIM_STRAFE);
}

void CActorController::TurnBy(float degrees)
{
    if (!mActor->IsActive())
        return;
    mTrueRot += degrees;
    if (!std::isfinite(mTrueRot))
        mTrueRot = 0.f;
    // A full turn itself stays 360, as the physical's rotation does (1 to 360).
    if (mTrueRot < 0.f || mTrueRot > FULL_TURN) {
        const bool positive = mTrueRot > 0.f;
        // Examples: 370 becomes 10, -30 becomes 330, and 720 leaves 0, which the positive sign
        // turns into 360.
        mTrueRot = std::fmod(mTrueRot, FULL_TURN);
        if (mTrueRot < 0.f)
            mTrueRot += FULL_TURN;
        if (mTrueRot == 0.f && positive)
            mTrueRot = FULL_TURN;
        // fmod of a value just below 0 can round up to a full turn.
        if (mTrueRot > FULL_TURN)
            mTrueRot = FULL_TURN;
    }
    mActor->SetRotation(int(mTrueRot));
    if (std::fabs(degrees) >= MIN_VISIBLE_TURN)
        mActor->SetMoveAnim(CActor::ANIM_TURN);
}
