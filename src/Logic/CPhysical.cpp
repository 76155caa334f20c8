/*
 * Changes a world object's state and passes the change on: a new place or shape goes to the scene
 * index and the geometry watch list, looks go to the main displayable and the shadow.
 * CheckDisplayable makes those two late, so the setters skip whichever is null, and one made later
 * starts from the stored position and rotation. Destruction goes from the outside in: the scene
 * and the drawables let go first, and the quests hear of the death last.
 */
#include "Logic/CPhysical.h"

#include "Logic/CPhysicalRegistry.h"
#include "Logic/Collisions.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CDeathNotice.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float SHADOW_COLOR[4] = {0.f, 0.f, 0.f, 0.25f};

// The categories the console may give by name.
const struct
{
    const wchar_t* mName;
    int mCategory;
} CONSOLE_CATEGORIES[] = {
    {L"detector", 1}, {L"player", 2}, {L"monster", 4}, {L"bullet", 16}, {L"lair", 32}, {L"item", 128},
};

} // namespace

CPhysical::CPhysical(const std::wstring& id) : mUniqueId(id)
{
    mSceneNode.mPhysical = this;
}

CPhysical::~CPhysical()
{
    // The node is a member and goes with this object, so a scene that lists it must drop it first.
    // A physical filed in no scene has null here.
    if (mSceneNode.mScene)
        mSceneNode.mScene->RemoveSceneNode(&mSceneNode, false);
    // Neither drawing manager is created just to be told: without one nothing follows this physical.
    if (mDisplayable)
        CDrawableManager::GetSingleton()->DestroyDrawable(mDisplayable);
    if (mShadow)
        CDrawableManager::GetSingleton()->DestroyDrawable(mShadow);
    // Cleared before the notices below: a listener that still asks this object for its displayable
    // or shadow gets null, not a destroyed one.
    mDisplayable = nullptr;
    mShadow = nullptr;
    // The camera, the particles and the graphical effects drop what they hold of it, those that were made.
    CBodyGoneNotice::Tell(this);
    // Last, so that the quests' console lines find the physical gone from the screen.
    ReportDeath();
}

void CPhysical::ReportDeath()
{
    // What goes with a map the players left did not die: the wolf left alive on the first meadow is not slain.
    if (mDeathReported || LeftWithMap())
        return;
    // Set before the quests are told, so that a console line run by the notice that leads back
    // here finds the death already reported.
    mDeathReported = true;
    if (!mUniqueId.empty()) {
        Quests::CPhysicalDeathById event(mUniqueId);
        Quests::CDeathNotice::Tell(&event);
    }
    if (!mGenre.empty()) {
        Quests::CPhysicalDeathByGenre event(mGenre);
        Quests::CDeathNotice::Tell(&event);
    }
}

// The name must match exactly, case included, and its value replaces the whole mask: a physical
// with mask 6 given "monster" ends with 4.
void CPhysical::SetCategory(const std::wstring& name)
{
    for (const auto& entry : CONSOLE_CATEGORIES) {
        if (name == entry.mName) {
            mCategory = entry.mCategory;
            GeometryChanged();
            return;
        }
    }
    fprintf(stderr, "unrecognised physical category: %ls for physical %ls\n", name.c_str(), mUniqueId.c_str());
}

void CPhysical::SetPosition(const Vector2<float>& position, bool alsoOld)
{
    // Every physical is set where it stands at each step: only a real move renews what the scene index and the
    // collision pass keep of a still one.
    PushTo(position);
    // Added even when the position is unchanged, so one physical can stand in the list several
    // times.
    if (Collisions::gGeometryWatch)
        Collisions::gGeometryWatch->push_back(this);
    if (!Collisions::gDrawablesDeferred) {
        if (mDisplayable)
            mDisplayable->SetPosition(position);
        if (mShadow)
            mShadow->SetPosition(position.x + mShadowOffset, position.y + mShadowOffset);
    }
    if (alsoOld)
        mOldPosition = position;
}

void CPhysical::BringBack()
{
    mSetAside = false;
    if (mRegistry)
        mRegistry->BringBack(this);
}

void CPhysical::Update(float dt)
{
    // Saved before the move and kept by passing false below: from (2, 3) with velocity (4, 0) and
    // dt 0.05 the physical goes to (2.2, 3), and the old position stays (2, 3).
    mOldPosition = mPosition;
    SetPosition(mPosition + mVelocity * dt, false);
}

void CPhysical::RecalculateModifier(Aspects::EAspect aspect)
{
    CEffectManager::GetSingleton()->RecalculateModifier(this, aspect);
}

void CPhysical::SetRotation(int degrees)
{
    mRotation = degrees;
    if (mDisplayable)
        mDisplayable->SetRotation(static_cast<float>(degrees));
    if (mShadow)
        mShadow->SetRotation(static_cast<float>(degrees));
}

void CPhysical::SetBoundingCircle(float radius)
{
    mCollisionShape = SHAPE_CIRCLE;
    mCircleRadius = radius;
    mRectSize = Vector2<float>(2.f * radius, 2.f * radius);
    GeometryChanged();
    if (Collisions::gGeometryWatch)
        Collisions::gGeometryWatch->push_back(this);
}

void CPhysical::SetBoundingRect(const Vector2<float>& size)
{
    mCollisionShape = SHAPE_RECT;
    mRectSize = size;
    // A 3 by 4 rectangle gets 0.5 * sqrt(9 + 16) = 2.5, so the circle reaches its corners.
    mCircleRadius = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
    GeometryChanged();
    if (Collisions::gGeometryWatch)
        Collisions::gGeometryWatch->push_back(this);
}

void CPhysical::CheckDisplayable()
{
    // Fetched only when something has to be made: a physical that wants no drawable, or already
    // has what it wants, does not ask for the manager.
    CDrawableManager* drawables = nullptr;
    if (mHasDisplayable && !mDisplayable) {
        drawables = CDrawableManager::GetSingleton();
        mDisplayable = drawables->CreateDisplayable(mZIndex);
        if (!mDisplayable) {
            fprintf(stderr, "error: CPhysical::CheckDisplayable, mDisplayable null, returning\n");
            return;
        }
        mDisplayable->SetPosition(mPosition);
        mDisplayable->SetRotation(static_cast<float>(mRotation));
        mDisplayable->SetColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    }
    // Not reached when making the main displayable failed. The shadow takes a fixed layer and
    // colour, whatever mZIndex and mColor hold.
    if (mHasShadow && !mShadow) {
        if (!drawables)
            drawables = CDrawableManager::GetSingleton();
        mShadow = drawables->CreateDisplayable(Z_SHADOW);
        if (!mShadow) {
            fprintf(stderr, "error: CPhysical::CheckDisplayable, mShadow null, returning\n");
            return;
        }
        mShadow->SetPosition(mPosition.x + mShadowOffset, mPosition.y + mShadowOffset);
        mShadow->SetRotation(static_cast<float>(mRotation));
        mShadow->SetColor(SHADOW_COLOR[0], SHADOW_COLOR[1], SHADOW_COLOR[2], SHADOW_COLOR[3]);
    }
}

void CPhysical::SetImage(const std::string& image)
{
    mImage = image;
    CheckDisplayable();
    if (mDisplayable)
        mDisplayable->SetStaticImage(image, -1, 0.f);
    if (mShadow)
        mShadow->SetStaticImage(image, -1, 0.f);
}

std::string CPhysical::GetAnimationName() const
{
    return mAnimation ? mAnimation->name : std::string();
}

void CPhysical::SetAnimation(SAnimation* animation)
{
    CheckDisplayable();
    mAnimation = animation;
    if (mDisplayable)
        mDisplayable->SetAnimation(animation);
    if (mShadow)
        mShadow->SetAnimation(animation);
}

void CPhysical::SetAnimation(const std::string& name)
{
    CheckDisplayable();
    if (mDisplayable) {
        mDisplayable->SetAnimation(name);
        SAnimationState* state = mDisplayable->GetAnimationState();
        // The displayable resolves the name, and the pointer is read back from its state, null
        // when it has none. Without a main displayable the earlier pointer stays.
        mAnimation = state ? state->animation : nullptr;
    }
    if (mShadow)
        mShadow->SetAnimation(name);
}

void CPhysical::SetZIndex(int z)
{
    // Before the displayable exists, storing the layer is enough, since CheckDisplayable creates
    // it there. The shadow stays in Z_SHADOW.
    if (z != mZIndex && mDisplayable)
        CDrawableManager::GetSingleton()->RegisterDrawable(mDisplayable, z);
    mZIndex = z;
}
