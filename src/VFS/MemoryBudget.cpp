#include "VFS/MemoryBudget.h"

#include <utility>

namespace System::IO {

namespace {

const char* const KIND_NAMES[CMemoryBudget::KIND_COUNT] = {"pictures", "sounds", "archive members"};
// Above what size one is large, and what large ones leave to the rest; no reserve for archive members, which are
// read from their archive when they are not kept.
const std::uint64_t LARGE[CMemoryBudget::KIND_COUNT] = {CMemoryBudget::LARGE_PICTURE, CMemoryBudget::LARGE_SOUND, 0};
const std::uint64_t RESERVE[CMemoryBudget::KIND_COUNT] = {CMemoryBudget::PICTURES_RESERVE,
                                                          CMemoryBudget::SOUNDS_RESERVE, 0};

// Whole megabytes, rounded up, so that a refusal never reads "0 MB".
std::string Megabytes(std::uint64_t bytes)
{
    return std::to_string((bytes + CMemoryBudget::MB - 1) / CMemoryBudget::MB) + " MB";
}

} // namespace

CMemoryBudget::CMemoryBudget()
{
    const std::uint64_t bounds[KIND_COUNT] = {PICTURES_BOUND, SOUNDS_BOUND, ARCHIVE_MEMBERS_BOUND};
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        mHeld[kind].store(0);
        mBound[kind].store(bounds[kind]);
    }
}

CMemoryBudget& CMemoryBudget::Get()
{
    // Never destroyed: resources let go of their shares at shutdown, in whatever order the statics end.
    static CMemoryBudget* const budget = new CMemoryBudget;
    return *budget;
}

std::uint64_t CMemoryBudget::Limit(EKind kind, std::uint64_t bytes) const
{
    const std::uint64_t bound = mBound[kind].load();
    if (RESERVE[kind] == 0 || bytes <= LARGE[kind])
        return bound;
    return bound > RESERVE[kind] ? bound - RESERVE[kind] : 0;
}

bool CMemoryBudget::Take(EKind kind, std::uint64_t bytes)
{
    const std::uint64_t bound = Limit(kind, bytes);
    std::uint64_t held = mHeld[kind].load();
    do {
        if (bytes > bound || held > bound - bytes)
            return false;
    } while (!mHeld[kind].compare_exchange_weak(held, held + bytes));
    return true;
}

void CMemoryBudget::Give(EKind kind, std::uint64_t bytes)
{
    std::uint64_t held = mHeld[kind].load();
    while (!mHeld[kind].compare_exchange_weak(held, held > bytes ? held - bytes : 0)) {
    }
}

std::string CMemoryBudget::Refusal(EKind kind, std::uint64_t bytes) const
{
    const bool large = RESERVE[kind] > 0 && bytes > LARGE[kind];
    return std::string(KIND_NAMES[kind]) + (large ? " of over " + Megabytes(LARGE[kind]) : std::string()) +
           " held together may take " + Megabytes(Limit(kind, bytes)) + "; it needs " + Megabytes(bytes) + " and " +
           Megabytes(Held(kind)) + " are held";
}

CBudgetShare::CBudgetShare(CBudgetShare&& other) noexcept : mKind(other.mKind), mBytes(std::exchange(other.mBytes, 0))
{
}

CBudgetShare& CBudgetShare::operator=(CBudgetShare&& other) noexcept
{
    if (this != &other) {
        Release();
        mKind = other.mKind;
        mBytes = std::exchange(other.mBytes, 0);
    }
    return *this;
}

bool CBudgetShare::Take(CMemoryBudget::EKind kind, std::uint64_t bytes)
{
    Release();
    if (!CMemoryBudget::Get().Take(kind, bytes))
        return false;
    mKind = kind;
    mBytes = bytes;
    return true;
}

void CBudgetShare::Release()
{
    if (mBytes > 0)
        CMemoryBudget::Get().Give(mKind, std::exchange(mBytes, 0));
}

} // namespace System::IO
