#pragma once
// The template of lairs ("type" "lair"), the places monsters spawn from: an actor template that adds how many
// monsters may live at once (a range), how fast they come (a range), where they appear, in what groups, with what
// sound and from which enemy templates. Create draws each range once per lair and hands the values to the lair. A
// lair placed on a map may carry "monster-count", how many monsters it may still spawn, read from and written back
// to the map file. Created by the registry's template factory, which owns it.
//
// Data is checked as it loads: a spawn limit range written backwards is swapped, limits and groups are kept within
// 0 to 256 (groups at least 1), and a template without a spawn rate is reported, since its lairs never spawn.

#include "Logic/Factory/CActorTemplate.h"
#include "Utils/Vector2.h"

#include <string>
#include <vector>

class CLairTemplate : public CActorTemplate
{
public:
    // The most monsters a lair keeps alive at once and the largest group, whatever the data says.
    static constexpr int MAX_SPAWN_COUNT = 256;

    std::string GetType() override { return "CLairTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    CPhysical* Create(std::wstring id) override;
    bool CoreMapObject() const override { return false; }

    CTemplateParam* ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record) override;
    void Parametrise(CPhysical* object, CTemplateParam* record) override;
    void SerializeParam(std::ostream& out, CTemplateParam* record, int indent) override;

    int mSpawnLimitMin = 0, mSpawnLimitMax = 0;
    float mSpawnRateMin = 0.f, mSpawnRateMax = 0.f;
    int mGroupingHint = 1;
    Vector2<float> mSpawnPosition;
    std::string mSpawnSound;
    std::vector<std::string> mMonsters;
};
