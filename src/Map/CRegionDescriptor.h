#pragma once
// One named region of a map: a square at a place that can lead to another map (and a region there), with a
// condition, an effect run on entering and the facing given to players placed in it. The map (CMap) reads it from
// a "region" element, owns it and writes it back; each time the map becomes current it makes the live trigger
// region (Create), which the physical manager owns and which only refers to the condition and the effect kept
// here. The world does both (IMapWorld): it reads, writes and frees the condition and the effect, and makes the
// live region.

#include "Utils/CXml.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Vector2.h"

#include <ostream>
#include <string>

class CCondition;
class CDynamicRegion;
class CEffectHandle;

namespace Map {

class CRegionDescriptor
{
public:
    // An empty name becomes "region" and the descriptor's id.
    CRegionDescriptor(const std::string& name, Vector2<float> position, float scale);
    virtual ~CRegionDescriptor();
    CRegionDescriptor(const CRegionDescriptor&) = delete;
    CRegionDescriptor& operator=(const CRegionDescriptor&) = delete;

    // Reads the rest of a "region" element: its target, condition, entry effect and rotation.
    void Load(CXml& xml, CXml::Node* element);
    // The "region" element, indented by indent tabs, with everything Load reads.
    std::ostream& Serialize(std::ostream& out, int indent) const;
    std::string Serialize() const;
    // Outlined: shown every step, as the editor's new regions are.
    CDynamicRegion* Create(bool outlined = false);

    std::string mName;
    Vector2<float> mPosition;
    CCondition* mCondition = nullptr;        // owned
    CEffectHandle* mEffectOnEnter = nullptr; // owned
    std::string mNextMap;
    std::string mNextMapRegion;
    float mRot = 0.f;
    float mScale;
    int mId;
    // The "effect-on-enter" element as it was read, when it names an effect type this game does not know (a
    // newer game's, a mod's): the writer writes it back as it stood instead of the effect it became, so reading
    // and writing the map changes nothing. Empty otherwise.
    std::string mEffectAsWritten;
    // The live region made last, set by the world as it makes it; it lets go of the condition before the
    // condition goes.
    Memory::CSafePtr<CDynamicRegion> mRegion;

private:
    static inline int msLastId = 0;
};

} // namespace Map
