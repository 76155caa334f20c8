#include "Logic/AI/CActorFlock.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CActor.h"
#include "Utils/AIGeometry.h"

namespace {

// Members this many spreads from the centre or nearer are trimmed.
constexpr float TRIM_SPREADS = 3.f;

} // namespace

CActorFlock::CActorFlock()
{
    mAIData.mFlock = this;
}

CActorFlock::~CActorFlock()
{
    for (Memory::CSafePtr<CActorAI>& member : mMembers)
        if (member && member->mData.mFlock == this)
            member->mData.mFlock = nullptr;
}

void CActorFlock::AddActor(Memory::CSafePtr<CActorAI> ai)
{
    mMembers.push_back(ai);
    ++mMembership;
    if (ai)
        ai->mData.mFlock = this;
}

void CActorFlock::RemoveActor(int index)
{
    mMembers[size_t(index)] = mMembers.back();
    mMembers.pop_back();
    ++mMembership;
}

void CActorFlock::Update(float dt)
{
    mAge += dt;
    for (size_t i = 0; i < mMembers.size();) {
        if (!mMembers[i])
            RemoveActor(int(i));
        else
            ++i;
    }
    RecalculateParams();
}

void CActorFlock::RecalculateParams()
{
    // An empty flock keeps its last centre and a spread of 0: its own record then finds no one to chase from a
    // meaningless place.
    if (mMembers.empty()) {
        mSpread = 0.f;
        return;
    }
    Vector2f sum;
    int count = 0;
    for (const Memory::CSafePtr<CActorAI>& member : mMembers)
        if (member) {
            sum += member->mActor->GetPosition();
            ++count;
        }
    if (count == 0) {
        mSpread = 0.f;
        return;
    }
    mCentre = sum / float(count);
    float distances = 0.f;
    for (const Memory::CSafePtr<CActorAI>& member : mMembers)
        if (member)
            distances += AIGeometry::Length(member->mActor->GetPosition() - mCentre);
    mSpread = distances / (2.f * float(count));
}

int CActorFlock::Trim()
{
    for (size_t i = 0; i < mMembers.size();) {
        const bool near =
            !mMembers[i] || AIGeometry::Length(mMembers[i]->mActor->GetPosition() - mCentre) <= TRIM_SPREADS * mSpread;
        if (near)
            RemoveActor(int(i));
        else
            ++i;
    }
    return int(mMembers.size());
}

void CActorFlock::Merge(CActorFlock* other)
{
    if (!other || other == this)
        return;
    for (const Memory::CSafePtr<CActorAI>& member : other->mMembers)
        AddActor(member);
    // The members now name this flock: the other one's destructor leaves them alone.
    delete other;
    RecalculateParams();
}

int CActorFlock::Split()
{
    return 0;
}
