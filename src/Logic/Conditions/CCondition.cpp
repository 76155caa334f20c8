/*
 * Reads a condition from XML, writes it back, and answers whether it holds by asking the map, the
 * physicals, the region triggers or the quest flags. Evaluate computes the bare answer, Check
 * stores it in mLastResult and latches mEverTriggered, and SpecificCheck turns these into "is",
 * "isnt", "once" or "never". A condition with a negative mIndex is evaluated afresh when asked; a
 * registered one answers from its last Check.
 */
#include "Logic/Conditions/CCondition.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/Conditions/IQuestFlags.h"
#include "Logic/Conditions/IRegionTriggers.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <sstream>

// The order is that of ConditionType: the parser casts the position found here to the type, and
// Serialize indexes by it.
const char* const CCondition::ConditionTypeNames[ConditionTypeCount] = {
    "none", "clear", "time-elapsed", "region-triggered", "killed", "flag"};
const char* const CCondition::SpecificCheckTypeNames[SpecificCheckTypeCount] = {"is", "isnt", "once", "never"};

CCondition::~CCondition()
{
    fprintf(stderr, "~CCondition() at %p\n", static_cast<void*>(this));
    Unregister();
}

void CCondition::Load(CXml& xml, CXml::Node* node)
{
    // A missing child reads as empty, never as the text of some other element.
    CXml::Node* type = node ? xml.GetChild(node, "type") : nullptr;
    CXml::Node* param = node ? xml.GetChild(node, "param") : nullptr;
    // The type must be set before the parameter is loaded: LoadParam switches on mType, and
    // SetType overwrites the filter.
    SetType(ParseConditionType(type ? xml.GetString(type, "") : std::string()));
    LoadParam(param ? xml.GetString(param, "") : std::string());
    std::string check = xml.GetString(node, "check");
    SetSpecificCheckType(ParseSpecificCheckType(check));
    // These two depend on the past, so they are registered: a Check run between two questions can
    // then latch a result that no longer holds at the next one.
    if (mCheck == ONCE || mCheck == NEVER)
        Register();
}

// Blank text changes nothing, so a "clear" condition without a parameter keeps the default filter
// SetType gave it.
void CCondition::LoadParam(const std::string& raw)
{
    const std::string text = StringUtils::TrimWhiteSpaces(raw);
    if (text.empty())
        return;
    switch (mType) {
    case CLEAR:
        mPhysicalFilter = ParsePhysicalFilter(text);
        break;
    case TIME_ELAPSED: {
        std::istringstream in(text);
        // The classic locale keeps the decimal point a point: "1.5" reads as 1.5 even where the
        // global locale uses a comma.
        in.imbue(std::locale::classic());
        float time = 0.f;
        if (in >> time)
            mTime = time;
        else
            fprintf(stderr, "WARNING: condition time is not a number: %s\n", text.c_str());
        break;
    }
    case REGION_TRIGGERED:
    case KILLED:
    case FLAG:
        mId = text;
        break;
    default:
        break;
    }
}

// The match is exact, case included. Unknown text gives NONE, which Evaluate answers with false.
CCondition::ConditionType CCondition::ParseConditionType(const std::string& text)
{
    for (int i = 0; i < ConditionTypeCount; ++i)
        if (text == ConditionTypeNames[i])
            return static_cast<ConditionType>(i);
    fprintf(stderr, "WARNING: unable to parse condition type: %s\n", text.c_str());
    return NONE;
}

int CCondition::ParseSpecificCheckType(std::string& text)
{
    for (int i = 0; i < SpecificCheckTypeCount; ++i)
        if (text == SpecificCheckTypeNames[i])
            return i;
    fprintf(stderr, "WARNING: unable to check type: %s\n", text.c_str());
    return IS;
}

void CCondition::SetType(ConditionType type)
{
    mType = type;
    mPhysicalFilter = type == CLEAR ? DEFAULT_CLEAR_FILTER : 0;
}

void CCondition::Serialize(std::ostream& out, int indent) const
{
    const std::string tabs(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
    // Values out of range are written as "is" and "none", so that the name tables are never
    // indexed outside their bounds.
    const int check = mCheck >= 0 && mCheck < SpecificCheckTypeCount ? mCheck : IS;
    const int type = mType >= 0 && mType < ConditionTypeCount ? mType : NONE;
    out << tabs << "<cond check=\"" << SpecificCheckTypeNames[check] << "\">\n";
    out << tabs << "\t<type>" << ConditionTypeNames[type] << "</type>\n";
    SerializeParam(out, indent + 1);
    out << tabs << "</cond>\n";
}

void CCondition::SerializeParam(std::ostream& out, int indent) const
{
    std::string value;
    switch (mType) {
    case CLEAR:
        value = SerializePhysicalFilter(mPhysicalFilter);
        break;
    case TIME_ELAPSED:
        value = StringUtils::ToString(mTime);
        break;
    case REGION_TRIGGERED:
    case KILLED:
    case FLAG:
        value = StringUtils::EscapeXml(mId);
        break;
    default:
        return;
    }
    out << std::string(static_cast<size_t>(indent < 0 ? 0 : indent), '\t') << "<param>" << value << "</param>\n";
}

bool CCondition::Evaluate()
{
    switch (mType) {
    case CLEAR: {
        const CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetScene();
        return scene && !scene->ContainsPhysicals(mPhysicalFilter);
    }
    case TIME_ELAPSED: {
        // Strictly greater: with mTime 30 the condition is still false at exactly 30.
        return Map::CMapManager::GetSingleton()->GetTimeOnMap() > mTime;
    }
    case REGION_TRIGGERED: {
        // The lookup is repeated until a region is found, then mRegion keeps it until Reset.
        if (!mRegion) {
            CPhysical* found = CPhysicalManager::GetSingleton()->GetPhysicalById(StringUtils::WidenBytes(mId));
            // The trigger regions, and they alone, are of the region category.
            if (!found || found->GetCategory() != PHYSICAL_REGION)
                return false;
            mRegion = found;
        }
        return IRegionTriggers::Get().IsTriggered(mRegion.Get());
    }
    case KILLED: {
        // Looked up each time; a physical that can't be found counts as not killed, so the answer
        // can fall back to false after a kill and only mEverTriggered remembers it.
        CPhysical* found = CPhysicalManager::GetSingleton()->GetPhysicalById(StringUtils::WidenBytes(mId));
        return found && found->IsDead();
    }
    case FLAG: {
        // The name is read as UTF-8, as the quest files and saved games write flags.
        const IQuestFlags* flags = CConditionManager::GetSingleton()->GetQuestFlags();
        return flags && flags->FlagDefined(StringUtils::ReinterpretFromUTF8(mId));
    }
    default:
        return false;
    }
}

// mEverTriggered only goes from false to true here, while mLastResult follows every result. If
// evaluating leads back to this same condition, the inner call answers false instead of recursing
// without end.
void CCondition::Check()
{
    bool result = false;
    if (mChecking) {
        fprintf(stderr, "WARNING: a condition asks about itself; it answers false\n");
    } else {
        mChecking = true;
        result = Evaluate();
        mChecking = false;
    }
    if (!mEverTriggered)
        mEverTriggered = result;
    mLastResult = result;
}

bool CCondition::IsTriggered()
{
    if (mIndex < 0)
        Check();
    return mLastResult;
}

// For successive results false, true, false, IS answers the same, ISNT true, false, true, ONCE
// false, true, true, and NEVER true, false, false.
bool CCondition::SpecificCheck(int check)
{
    switch (check) {
    case ISNT:
        return !IsTriggered();
    case ONCE:
        if (mEverTriggered)
            return true;
        mEverTriggered = IsTriggered();
        return mEverTriggered;
    case NEVER:
        if (mEverTriggered)
            return false;
        mEverTriggered = IsTriggered();
        return !mEverTriggered;
    default:
        return IsTriggered();
    }
}

void CCondition::Register()
{
    if (mIndex < 0)
        mIndex = CConditionManager::GetSingleton()->RegisterCondition(this);
}

void CCondition::Unregister()
{
    // A condition has an index only while the manager lists it.
    if (mIndex >= 0)
        CConditionManager::GetSingleton()->UnregisterCondition(mIndex);
    // Makes a second call harmless and returns IsTriggered to evaluating on demand.
    mIndex = -1;
}

// Also drops the cached region, so the next evaluation finds it again by its id. The registration
// stays.
void CCondition::Reset()
{
    ClearTriggered();
    mRegion.Reset();
}

void CCondition::ClearTriggered()
{
    mEverTriggered = false;
    mLastResult = false;
}
