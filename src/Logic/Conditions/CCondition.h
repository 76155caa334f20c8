#pragma once
// A condition: a small predicate over the world read from a "cond" element of a map or template file, that gates
// doors, actors and trigger regions. Its type names the predicate (no monsters left, time spent on the map, a
// trigger region triggered, a physical dying, a quest flag defined) and its check word turns it into the answer users
// read, two of them sticky: "once" holds from the first time the predicate held, "never" until then. Sticky conditions
// are polled every step by CConditionManager, so a short-lived truth is not missed; the others are evaluated when
// asked. The owner (a region descriptor, a placement's parameters, the game flow) keeps it; the manager only points at
// it. A trigger region's state is asked of the regions, which stand above the conditions (IRegionTriggers).

#include "Utils/CXml.h"
#include "Utils/Memory/CSafePtr.h"

#include <ostream>
#include <string>

class CPhysical;

class CCondition
{
public:
    enum ConditionType
    {
        NONE = 0,
        CLEAR = 1,
        TIME_ELAPSED = 2,
        REGION_TRIGGERED = 3,
        KILLED = 4,
        FLAG = 5,
    };
    enum SpecificCheckType
    {
        IS = 0,
        ISNT = 1,
        ONCE = 2,
        NEVER = 3,
    };
    static constexpr int ConditionTypeCount = 6;
    static constexpr int SpecificCheckTypeCount = 4;
    static const char* const ConditionTypeNames[ConditionTypeCount];
    static const char* const SpecificCheckTypeNames[SpecificCheckTypeCount];
    // Monsters and lairs: what a "clear" condition watches unless its parameter says otherwise.
    static constexpr int DEFAULT_CLEAR_FILTER = 36;

    CCondition() = default;
    CCondition(const CCondition&) = delete;
    CCondition& operator=(const CCondition&) = delete;
    virtual ~CCondition();

    // Reads the "cond" element: its "type" and "param" children and its "check" attribute. A sticky check
    // registers the condition with the manager.
    void Load(CXml& xml, CXml::Node* node);
    void LoadParam(const std::string& text);
    // The index of the word in the table; another word is reported and gives 0 (none, is).
    static ConditionType ParseConditionType(const std::string& text);
    static int ParseSpecificCheckType(std::string& text);

    void SetType(ConditionType type);
    ConditionType GetType() const { return mType; }
    void SetSpecificCheckType(int check) { mCheck = check; }
    void SwitchIndex(int index) { mIndex = index; }
    int GetIndex() const { return mIndex; }
    int GetPhysicalFilter() const { return mPhysicalFilter; }
    const std::string& GetId() const { return mId; }

    // Writes the "cond" element again, its lines indented by indent tabs.
    void Serialize(std::ostream& out, int indent) const;
    void SerializeParam(std::ostream& out, int indent) const;

    // Evaluates the predicate now; the first true result is remembered until the flags are cleared.
    void Check();
    // The manager's per-step call.
    void TryCheck(float) { Check(); }
    // The latest result; a condition that is not registered is evaluated first.
    bool IsTriggered();
    // The answer users read: the predicate through the condition's own check word, or through the given one.
    virtual bool SpecificCheck() { return SpecificCheck(mCheck); }
    bool SpecificCheck(int check);

    void Register();
    void Unregister();
    // Both flags cleared and the region forgotten.
    void Reset();
    void ClearTriggered();

private:
    bool Evaluate();

    ConditionType mType = NONE;
    int mPhysicalFilter = 0;
    float mTime = 0.f;
    std::string mId;
    // The region found by id; weak, it reads null once the region is destroyed.
    Memory::CSafePtr<CPhysical> mRegion;
    int mCheck = IS;
    bool mEverTriggered = false;
    bool mLastResult = false;
    int mIndex = -1;
    // Set while the predicate is evaluated: a region whose condition asks about itself gets false, not a loop.
    bool mChecking = false;
};
