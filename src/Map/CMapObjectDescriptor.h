#pragma once
// One object placed on a map: which object type (its template), where, facing where, under which id, with which
// parameters, and whether it is a boss. The map (CMap) reads it from an "obj" element, owns it, writes it back,
// and each time the map becomes current asks it to make the live object (Create), which the world makes
// (IMapWorld::SpawnObject); the physical manager owns what it makes.

#include <string>

class CPhysical;
class CPhysicalTemplate;
class CTemplateParam;

namespace Map {

class CMapObjectDescriptor
{
public:
    CMapObjectDescriptor();
    ~CMapObjectDescriptor();
    CMapObjectDescriptor(const CMapObjectDescriptor&) = delete;
    CMapObjectDescriptor& operator=(const CMapObjectDescriptor&) = delete;

    // The live object, through the template; null when the template makes none.
    CPhysical* Create();
    bool CoreMapObject() const;

    std::string mCode;
    std::string mName;
    CPhysicalTemplate* mTemplate = nullptr; // the registry's
    CTemplateParam* mParams = nullptr;      // owned
    float mX = 0.f;
    float mY = 0.f;
    int mRot = 0;
    int mId;
    std::string mTriggerPlaylist;
    std::string mTriggerAI;
    float mTriggerRadius = 0.f;

private:
    static inline int msLastId = 0;
};

} // namespace Map
