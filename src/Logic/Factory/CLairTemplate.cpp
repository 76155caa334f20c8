#include "Logic/Factory/CLairTemplate.h"

#include "Logic/CLair.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Map/PhysicalCategory.h"
#include "Utils/CRandomGenerator.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr const char* MONSTER_COUNT = "monster-count";

// Keeps a count from data within [low, MAX_SPAWN_COUNT], with a warning when it was outside.
int CapCount(const std::string& file, const char* what, int value, int low)
{
    const int capped = std::clamp(value, low, CLairTemplate::MAX_SPAWN_COUNT);
    if (capped != value)
        fprintf(stderr, "WARNING: lair template %s: \"%s\" %d is outside %d to %d; using %d\n", file.c_str(), what,
                value, low, CLairTemplate::MAX_SPAWN_COUNT, capped);
    return capped;
}

} // namespace

bool CLairTemplate::Load(CXml& xml)
{
    if (!xml.GetRootNode() || xml.GetString(xml.GetRootNode(), "type") != "lair")
        return false;
    CActorTemplate::Load(xml);

    // Stored in 16 bits, as the file format has always had it.
    mSpawnLimitMin = static_cast<int16_t>(xml.GetInt("spawnLimit", "min", 0));
    mSpawnLimitMax = static_cast<int16_t>(xml.GetInt("spawnLimit", "max", 0));
    // A maximum one below the minimum is the file's way of naming one limit, the minimum, with no draw; further
    // below, adding an unreduced random number to the minimum would give any limit at all.
    if (mSpawnLimitMax + 1 < mSpawnLimitMin) {
        fprintf(stderr, "WARNING: lair template %s: \"spawnLimit\" has its maximum %d below its minimum %d; swapped\n",
                mFileName.c_str(), mSpawnLimitMax, mSpawnLimitMin);
        std::swap(mSpawnLimitMin, mSpawnLimitMax);
    }
    mSpawnLimitMin = CapCount(mFileName, "spawnLimit", mSpawnLimitMin, 0);
    mSpawnLimitMax = CapCount(mFileName, "spawnLimit", mSpawnLimitMax, 0);

    ReadRange(xml, "spawnRate", 0.f, mSpawnRateMin, mSpawnRateMax);
    if (mSpawnRateMin < 0.f) {
        fprintf(stderr, "WARNING: lair template %s: \"spawnRate\" below 0; using 0\n", mFileName.c_str());
        mSpawnRateMin = 0.f;
        mSpawnRateMax = std::max(mSpawnRateMax, 0.f);
    }
    // A template without the element simply has lairs that never spawn; one that names a rate of 0 is a slip.
    if (mSpawnRateMax <= 0.f && xml.GetChild(nullptr, "spawnRate"))
        fprintf(stderr, "WARNING: lair template %s has no \"spawnRate\" above 0: its lairs never spawn\n",
                mFileName.c_str());

    mSpawnPosition = Vector2<float>(xml.GetFloat("spawnPosition", "x", 0.f), xml.GetFloat("spawnPosition", "y", 0.f));
    mGroupingHint = 1;
    if (CXml::Node* grouping = xml.GetChild(nullptr, "grouping-hint"))
        mGroupingHint = CapCount(mFileName, "grouping-hint", xml.GetInt(grouping, "", 1), 1);
    mSpawnSound = xml.GetString("spawnSound", "filename");
    mMonsters.clear();
    for (CXml::Node* monster = xml.GetChild(nullptr, "monster"); monster; monster = xml.GetSibl(monster, "monster"))
        mMonsters.push_back(xml.GetString(monster, "filename"));
    return true;
}

CPhysical* CLairTemplate::Create(std::wstring id)
{
    CLair* lair = CPhysicalManager::GetSingleton()->CreateLair(id);
    if (!lair)
        return nullptr;
    // Every limit from min to max is equally likely; a maximum one below the minimum draws nothing and gives the
    // minimum. Equal ends still take their draw, so that a lair takes as many draws whatever its range: the
    // objects made after it come out the same. Drawn in this order: the limit, the rate, then what Fill draws.
    CRandomGenerator& random = CWorld::Get().Random();
    const int limit = mSpawnLimitMax == mSpawnLimitMin ? mSpawnLimitMin + random.Below(1)
                                                       : random.Between(mSpawnLimitMin, mSpawnLimitMax);
    const float rateFraction = DrawFraction();
    const float rate = mSpawnRateMin + rateFraction * (mSpawnRateMax - mSpawnRateMin);
    Fill(lair, DrawFraction());
    lair->SetCategory(PHYSICAL_LAIR);
    lair->SetSpawning({limit, rate, mSpawnPosition, mSpawnSound, mGroupingHint});
    lair->SetGenre(mGenre);
    for (const std::string& monster : mMonsters)
        lair->AddEnemyType(monster);
    lair->Ready();
    return lair;
}

CTemplateParam* CLairTemplate::ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record)
{
    if (!record)
        record = new CTemplateParam;
    if (CXml::Node* count = node ? xml.GetChild(node, MONSTER_COUNT) : nullptr)
        record->SetInt(MONSTER_COUNT, xml.GetInt(count, "", -1));
    return CActorTemplate::ReadParam(xml, node, record);
}

void CLairTemplate::Parametrise(CPhysical* object, CTemplateParam* record)
{
    if (!record)
        return;
    if (record->Has(MONSTER_COUNT))
        if (auto* lair = dynamic_cast<CLair*>(object))
            lair->SetMonstersLeft(record->GetInt(MONSTER_COUNT, -1));
    CActorTemplate::Parametrise(object, record);
}

void CLairTemplate::SerializeParam(std::ostream& out, CTemplateParam* record, int indent)
{
    if (record && record->Has(MONSTER_COUNT))
        out << "<" << MONSTER_COUNT << ">" << record->GetInt(MONSTER_COUNT, -1) << "</" << MONSTER_COUNT << ">\n";
    CActorTemplate::SerializeParam(out, record, indent);
}
