#pragma once
// What files make the game hold, counted together. One picture, one sound or one archive member is bounded by its
// own loader; what is bounded here is what many honest files add up to: a mod whose map names thirty pictures of
// the largest size, nine sounds of five minutes each, an archive of members that inflate to gigabytes. Each kind
// has its own bound, so that a full one leaves the others working, and the bounds together keep a game with the
// largest mod under 600 MB. The game's own data takes a small part of each.
//
// Loaders take a share before they decode (CBudgetShare) and hold it for as long as they hold what they decoded;
// what would pass the bound is not decoded, and the loader says so with Refusal's text. One process-wide budget;
// loads run on the main thread, but counting is atomic so that no other thread can tear it.

#include <atomic>
#include <cstdint>
#include <string>

namespace System::IO {

class CMemoryBudget
{
public:
    enum EKind
    {
        PICTURES,
        SOUNDS,
        ARCHIVE_MEMBERS,
        KIND_COUNT
    };

    static constexpr std::uint64_t MB = std::uint64_t(1) << 20;
    // Three pictures of the largest size (4096 x 4096), seven times what all the game's own pictures take.
    static constexpr std::uint64_t PICTURES_BOUND = 192 * MB;
    // Four sounds of the longest a sound effect may be, a hundred times what the game's own sounds take.
    static constexpr std::uint64_t SOUNDS_BOUND = 48 * MB;
    // The archive members kept inflated between reads; the game's own data would take a few megabytes.
    static constexpr std::uint64_t ARCHIVE_MEMBERS_BOUND = 64 * MB;
    // A large picture takes more than 4 MB (the game's largest takes 1 MB); large ones leave 64 MB of the bound,
    // twice what all the game's own pictures take, so that a mod's large pictures never keep a map's tiles out.
    static constexpr std::uint64_t LARGE_PICTURE = 4 * MB;
    static constexpr std::uint64_t PICTURES_RESERVE = 64 * MB;
    // A large sound takes more than 1 MB (ten times the game's longest); large ones leave 8 MB to the others.
    static constexpr std::uint64_t LARGE_SOUND = 1 * MB;
    static constexpr std::uint64_t SOUNDS_RESERVE = 8 * MB;

    static CMemoryBudget& Get();

    // Takes bytes of a kind; false, taking nothing, when what is held would pass the kind's bound, or, for a
    // large one, the bound less what large ones leave to the rest.
    bool Take(EKind kind, std::uint64_t bytes);
    void Give(EKind kind, std::uint64_t bytes);

    std::uint64_t Held(EKind kind) const { return mHeld[kind].load(); }
    std::uint64_t Bound(EKind kind) const { return mBound[kind].load(); }
    // Tests lower a bound to show it with small files.
    void SetBound(EKind kind, std::uint64_t bytes) { mBound[kind].store(bytes); }

    // Why bytes of a kind were refused, in the words of a loader's refusal: "pictures held together may take ...".
    std::string Refusal(EKind kind, std::uint64_t bytes) const;

private:
    CMemoryBudget();
    // The most that may be held once bytes of a kind are taken.
    std::uint64_t Limit(EKind kind, std::uint64_t bytes) const;
    std::atomic<std::uint64_t> mHeld[KIND_COUNT];
    std::atomic<std::uint64_t> mBound[KIND_COUNT];
};

// One holder's share of the budget, given back when the holder lets it go or is destroyed.
class CBudgetShare
{
public:
    CBudgetShare() = default;
    ~CBudgetShare() { Release(); }
    CBudgetShare(const CBudgetShare&) = delete;
    CBudgetShare& operator=(const CBudgetShare&) = delete;
    CBudgetShare(CBudgetShare&& other) noexcept;
    CBudgetShare& operator=(CBudgetShare&& other) noexcept;

    // Gives back what was held and takes bytes of a kind instead; false (holding nothing) when they do not fit.
    bool Take(CMemoryBudget::EKind kind, std::uint64_t bytes);
    void Release();
    std::uint64_t Bytes() const { return mBytes; }

private:
    CMemoryBudget::EKind mKind = CMemoryBudget::PICTURES;
    std::uint64_t mBytes = 0;
};

} // namespace System::IO
