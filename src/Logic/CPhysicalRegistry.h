#pragma once
// The owner of every live physical. It hands out unique ids, keeps all physicals in one list in which each knows
// its own place (removal moves the last one into the gap), keeps the named ones by id, files each new one in its
// scene index, and deletes physicals only in its own step: where a physical dies it is just marked.
//
// Code may run console lines while the world is in a pass over its physicals (updating them, colliding them,
// deleting them): a line must never delete an object under that loop. So inside a pass (SPass, which the
// registry's own step opens too) a destruction only marks the physical, the next step deletes it, and a step
// asked for meanwhile does nothing.
//
// A plain class: the CPhysicalManager singleton owns the game's one; tests build their own.

#include "Logic/CPhysical.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class CQuadTreeSceneManager;

class CPhysicalRegistry
{
public:
    // While one lives, the registry is in a pass: destructions are deferred to the next step.
    class SPass
    {
    public:
        explicit SPass(CPhysicalRegistry& registry) : mRegistry(registry) { ++mRegistry.mPassDepth; }
        ~SPass() { --mRegistry.mPassDepth; }
        SPass(const SPass&) = delete;
        SPass& operator=(const SPass&) = delete;

    private:
        CPhysicalRegistry& mRegistry;
    };

    // The scene new physicals are filed in; none when null. Not owned; it must outlive the registry.
    explicit CPhysicalRegistry(CQuadTreeSceneManager* scene = nullptr);
    // The scene found when the first physical is filed: the one who owns it may be made after the registry.
    explicit CPhysicalRegistry(CQuadTreeSceneManager* (*findScene)()) : mScene(nullptr), mFindScene(findScene) {}
    // Deletes every physical.
    ~CPhysicalRegistry();
    CPhysicalRegistry(const CPhysicalRegistry&) = delete;
    CPhysicalRegistry& operator=(const CPhysicalRegistry&) = delete;

    // A new physical of class T, listed and filed. An empty id makes it anonymous; an id that is taken or is not
    // one console word becomes "physical" and a number (see CheckUniqueId), which the caller reads back from
    // GetUniqueId.
    template <typename T> T* Create(const std::wstring& id);

    // Makes id usable as a new unique id, in place.
    void CheckUniqueId(std::wstring& id);
    // One console word: not empty, no white space, no double quote, no "[" or "]", no control character.
    static bool IsValidId(const std::wstring& id);

    // Null for an id no live physical has; anonymous physicals are not found.
    CPhysical* GetPhysicalById(const std::wstring& id) const;
    const std::vector<CPhysical*>& GetPhysicals() const { return mPhysicals; }
    const std::map<std::wstring, CPhysical*>& GetNamedPhysicals() const { return mNamedPhysicals; }

    // At once, outside a pass; inside one the physical is only marked. Unknown ids and unlisted physicals are
    // ignored.
    void DestroyPhysical(const std::wstring& id);
    void DestroyPhysical(CPhysical* physical);
    // Frees the physical's id at once, even while it waits for deletion, so that a new physical can take it.
    void ReleaseId(CPhysical* physical);

    // Marks every physical; with now, deletes them all before returning (unless in a pass: then the next step).
    // Clearing the world is no death: the quests hear of none of them (a death told already stays told).
    void Clear(bool now);
    // The step: deletes the physicals marked when it starts, in list order. Does nothing inside a pass, and looks
    // at no physical while none was marked since it last looked.
    void DeleteMarked();

    // The world's step visits the physicals in list order but for those set aside: the first place from `from` on
    // of one that is not, or the length of the list. A new physical is visited.
    size_t NextToStep(size_t from) const;
    // The step passes over the physical from now on: the step found it a wall at rest, whose update would only set
    // it where it stands. It is visited again once it moves or is given a speed (BringBack).
    void SetAside(CPhysical* physical);
    void BringBack(CPhysical* physical);

    bool IsInPass() const { return mPassDepth > 0; }

    // The crowd: the physicals counted against a bound on how many may live at once (the manager counts the kinds
    // that saves and data make in numbers). A physical counted stays counted until it is deleted.
    void CountInCrowd(CPhysical* physical);
    size_t GetCrowdSize() const { return mCrowdSize; }

private:
    void Adopt(CPhysical* physical);
    // Takes the physical out of the list and the names and deletes it.
    void Remove(CPhysical* physical);
    bool StepBit(size_t i) const;
    void SetStepBit(size_t i, bool on);

    CQuadTreeSceneManager* mScene;
    CQuadTreeSceneManager* (*mFindScene)() = nullptr;
    std::vector<CPhysical*> mPhysicals;
    // A bit for each place of the list: set while the physical there is not set aside.
    std::vector<std::uint64_t> mToStep;
    // For each place of the list: whether the physical there is counted in the crowd.
    std::vector<bool> mInCrowd;
    size_t mCrowdSize = 0;
    // CSceneBody::MarksMade when DeleteMarked last looked, and whether a physical listed since came marked.
    unsigned long mMarksSeen = 0;
    bool mMarkedAdopted = false;
    std::map<std::wstring, CPhysical*> mNamedPhysicals;
    // Numbers generated ids; never reset, every try consumes a number.
    unsigned mPhysicalCount = 0;
    int mPassDepth = 0;
};

template <typename T> T* CPhysicalRegistry::Create(const std::wstring& id)
{
    static_assert(std::is_base_of_v<CPhysical, T>);
    std::wstring key = id;
    if (!id.empty()) {
        CheckUniqueId(key);
        // Reserves the name while T is built: a physical its constructor makes cannot take it.
        mNamedPhysicals[key] = nullptr;
    }
    T* physical;
    if constexpr (std::is_constructible_v<T, const std::wstring&>) {
        physical = new T(key);
    } else {
        physical = new T();
        static_cast<CPhysical*>(physical)->mUniqueId = key;
    }
    Adopt(physical);
    if (!id.empty())
        mNamedPhysicals[key] = physical;
    return physical;
}
