#pragma once
// An item's record, which the item template (Logic/Factory/CItemTemplate.h) reads and owns and each of its items
// points at.

#include <cstdint>
#include <string>

class CEffectHandle;

// The part of an item template every item of it shares. Records compare by level only, unsigned, so a level
// written as a negative number ranks above every other.
struct SItemTemplate
{
    uint32_t mLevel = UINT32_MAX;
    // Owned by the template; null when the file has none.
    CEffectHandle* mEffect = nullptr;
    float mDropRate = 0.01f;
    std::wstring mName;

    bool operator<(const SItemTemplate& other) const { return mLevel < other.mLevel; }
    bool operator>(const SItemTemplate& other) const { return mLevel > other.mLevel; }
    bool operator==(const SItemTemplate& other) const { return mLevel == other.mLevel; }
};
