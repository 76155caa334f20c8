/*
 * Owns the physicals through a list, a map of names and, for each place of the list, a step bit
 * and a crowd flag, which Adopt and Remove must keep in line with each other. Create reserves the
 * name, builds the object and has Adopt list it and file it in the scene. Destruction ends in
 * Remove, reached at once outside a pass or through a mark and the next DeleteMarked. The world's
 * step walks the list with NextToStep, which skips the places whose bit is clear.
 */
#include "Logic/CPhysicalRegistry.h"

#include "Map/CQuadTreeSceneManager.h"

#include <bit>
#include <cstdio>
#include <cwctype>

namespace {

// A step may mark more physicals (a dying summoner marks its summons); a clear repeats the step for them, this
// many times at most.
constexpr int MAX_CLEAR_ROUNDS = 16;

} // namespace

CPhysicalRegistry::CPhysicalRegistry(CQuadTreeSceneManager* scene) : mScene(scene) {}

CPhysicalRegistry::~CPhysicalRegistry()
{
    // With a pass still counted, Clear would only mark the physicals and delete none.
    mPassDepth = 0;
    Clear(true);
    // Whatever a destructor made in the last round goes too.
    while (!mPhysicals.empty())
        Remove(mPhysicals.back());
}

bool CPhysicalRegistry::IsValidId(const std::wstring& id)
{
    if (id.empty())
        return false;
    for (const wchar_t c : id) {
        if (c == L'"' || c == L'[' || c == L']' || c < 0x20 || (c >= 0x7f && c <= 0xa0) ||
            std::iswspace(static_cast<wint_t>(c)) || std::iswcntrl(static_cast<wint_t>(c)))
            return false;
        // The wide-character classes follow the C locale, which knows no blanks beyond ASCII.
        if (c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
            c == 0x3000 || c == 0xfeff)
            return false;
    }
    return true;
}

void CPhysicalRegistry::CheckUniqueId(std::wstring& id)
{
    if (!id.empty() && !IsValidId(id))
        fprintf(stderr, "WARNING: CPhysicalManager::CheckUniqueId: id \"%ls\" is not one word; using a generated id\n",
                id.c_str());
    else if (!id.empty() && mNamedPhysicals.find(id) == mNamedPhysicals.end())
        return;
    // Names reserved by Create count as taken too. With the counter at 7 and "physical7" in use,
    // the second try gives "physical8" and leaves the counter at 9.
    do {
        id = L"physical" + std::to_wstring(mPhysicalCount++);
    } while (mNamedPhysicals.find(id) != mNamedPhysicals.end());
}

void CPhysicalRegistry::Adopt(CPhysical* physical)
{
    physical->mManagerIndex = static_cast<int>(mPhysicals.size());
    physical->mRegistry = this;
    physical->mSetAside = false;
    mPhysicals.push_back(physical);
    mInCrowd.push_back(false);
    SetStepBit(mPhysicals.size() - 1, true);
    // Its mark may already be included in mMarksSeen, so the count alone would not make
    // DeleteMarked look at it.
    if (physical->IsMarkedForDelete())
        mMarkedAdopted = true;
    if (!mScene && mFindScene)
        mScene = mFindScene();
    if (mScene)
        mScene->AddSceneNode(physical->GetSceneNode());
}

CPhysical* CPhysicalRegistry::GetPhysicalById(const std::wstring& id) const
{
    const auto it = mNamedPhysicals.find(id);
    // A name reserved for an object still being built maps to null, so it answers like an unknown
    // id.
    return it == mNamedPhysicals.end() ? nullptr : it->second;
}

void CPhysicalRegistry::DestroyPhysical(const std::wstring& id)
{
    const auto it = mNamedPhysicals.find(id);
    if (it == mNamedPhysicals.end() || !it->second)
        return;
    CPhysical* physical = it->second;
    if (IsInPass()) {
        physical->MarkForDelete();
        return;
    }
    mNamedPhysicals.erase(it);
    DestroyPhysical(physical);
}

void CPhysicalRegistry::DestroyPhysical(CPhysical* physical)
{
    if (!physical)
        return;
    const int i = physical->mManagerIndex;
    // The place must hold this very pointer, which rules out unlisted physicals and those of
    // another registry. The object itself must still be alive to be asked.
    if (i < 0 || i >= static_cast<int>(mPhysicals.size()) || mPhysicals[i] != physical)
        return;
    if (IsInPass()) {
        physical->MarkForDelete();
        return;
    }
    Remove(physical);
}

void CPhysicalRegistry::ReleaseId(CPhysical* physical)
{
    if (!physical)
        return;
    // Only its own entry goes: the name may already belong to a newer physical. The object keeps
    // its id text, so its death is still told under that id.
    const auto named = mNamedPhysicals.find(physical->GetUniqueId());
    if (named != mNamedPhysicals.end() && named->second == physical)
        mNamedPhysicals.erase(named);
}

// The caller makes sure the physical is listed here. With five listed, removing place 1 moves the
// one at place 4 there, together with its step bit and crowd flag, and four remain. If the
// physical is itself the last, it is moved onto itself, so its index must be reset to -1 after the
// move.
void CPhysicalRegistry::Remove(CPhysical* physical)
{
    const int i = physical->mManagerIndex;
    CPhysical* last = mPhysicals.back();
    mPhysicals[i] = last;
    last->mManagerIndex = i;
    SetStepBit(static_cast<size_t>(i), StepBit(mPhysicals.size() - 1));
    SetStepBit(mPhysicals.size() - 1, false);
    if (mInCrowd[static_cast<size_t>(i)])
        --mCrowdSize;
    mInCrowd[static_cast<size_t>(i)] = mInCrowd.back();
    mInCrowd.pop_back();
    mPhysicals.pop_back();
    physical->mManagerIndex = -1;
    physical->mRegistry = nullptr;
    physical->mSetAside = false;
    const auto named = mNamedPhysicals.find(physical->GetUniqueId());
    if (named != mNamedPhysicals.end() && named->second == physical)
        mNamedPhysicals.erase(named);
    // The destructor tells the quests, whose console lines may ask for more destructions: they wait.
    SPass pass(*this);
    // By now it is out of the list and the names, so code run by the destructor cannot find it
    // through the registry.
    delete physical;
}

void CPhysicalRegistry::Clear(bool now)
{
    for (CPhysical* physical : mPhysicals) {
        physical->MarkForDelete();
        // A new game or a loaded one clears the old world after its story was reset: what goes now must not
        // move the new story on.
        physical->mDeathReported = true;
    }
    if (!now || IsInPass())
        return;
    // Destructors may mark others, which the next round deletes. A physical made meanwhile and
    // left unmarked is not touched.
    for (int round = 0; round < MAX_CLEAR_ROUNDS; ++round) {
        bool anyMarked = false;
        for (const CPhysical* physical : mPhysicals)
            anyMarked = anyMarked || physical->IsMarkedForDelete();
        if (!anyMarked)
            return;
        DeleteMarked();
    }
    fprintf(stderr, "WARNING: CPhysicalManager::Clear: physicals still marked after %d rounds\n", MAX_CLEAR_ROUNDS);
}

void CPhysicalRegistry::DeleteMarked()
{
    if (IsInPass())
        return;
    // Every physical marked when it last looked is gone: only a mark made since, or a physical that came marked,
    // can have left one.
    if (CSceneBody::MarksMade() == mMarksSeen && !mMarkedAdopted)
        return;
    // Read before anything is deleted: marks made by the destructors below then change the count,
    // and the next step looks again.
    mMarksSeen = CSceneBody::MarksMade();
    mMarkedAdopted = false;
    SPass pass(*this);
    // Collected first because Remove reorders the list and a destructor may add to it.
    std::vector<CPhysical*> marked;
    for (CPhysical* physical : mPhysicals)
        if (physical->IsMarkedForDelete())
            marked.push_back(physical);
    for (CPhysical* physical : marked)
        Remove(physical);
}

void CPhysicalRegistry::CountInCrowd(CPhysical* physical)
{
    if (!physical || physical->mRegistry != this || physical->mManagerIndex < 0)
        return;
    const size_t i = static_cast<size_t>(physical->mManagerIndex);
    // A second call for the same physical changes nothing, so mCrowdSize stays equal to the number
    // of set flags.
    if (i >= mInCrowd.size() || mPhysicals[i] != physical || mInCrowd[i])
        return;
    mInCrowd[i] = true;
    ++mCrowdSize;
}

bool CPhysicalRegistry::StepBit(size_t i) const
{
    // Place 70 is bit 6 of word 1. The place must have been set before, as Adopt does, since the
    // word is read without a bounds check.
    return (mToStep[i / 64] >> (i % 64)) & 1u;
}

void CPhysicalRegistry::SetStepBit(size_t i, bool on)
{
    if (i / 64 >= mToStep.size())
        mToStep.resize(i / 64 + 1, 0);
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    if (on)
        mToStep[i / 64] |= bit;
    else
        mToStep[i / 64] &= ~bit;
}

size_t CPhysicalRegistry::NextToStep(size_t from) const
{
    const size_t count = mPhysicals.size();
    if (from >= count)
        return count;
    size_t word = from / 64;
    // Drops the places before `from`: for 70, the lowest six bits of word 1 are masked out.
    std::uint64_t bits = mToStep[word] & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
        if (++word >= mToStep.size())
            return count;
        bits = mToStep[word];
    }
    // If the lowest bit left in word 1 is bit 9, the place is 64 + 9 = 73.
    const size_t i = word * 64 + static_cast<size_t>(std::countr_zero(bits));
    return i < count ? i : count;
}

void CPhysicalRegistry::SetAside(CPhysical* physical)
{
    const int i = physical->mManagerIndex;
    if (i < 0 || i >= static_cast<int>(mPhysicals.size()) || mPhysicals[i] != physical)
        return;
    // The flag makes PushTo and SetVelocity call BringBack, and the bit makes NextToStep skip the
    // place; the two change together.
    physical->mSetAside = true;
    SetStepBit(static_cast<size_t>(i), false);
}

void CPhysicalRegistry::BringBack(CPhysical* physical)
{
    physical->mSetAside = false;
    const int i = physical->mManagerIndex;
    if (i < 0 || i >= static_cast<int>(mPhysicals.size()) || mPhysicals[i] != physical)
        return;
    // A walk under way still meets the physical if its place lies ahead; otherwise the next walk
    // does.
    SetStepBit(static_cast<size_t>(i), true);
}
