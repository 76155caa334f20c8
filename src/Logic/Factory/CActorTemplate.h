#pragma once
// Common part of the templates of actors: enemies, non-player characters, players and lairs. Besides the base
// part it holds a minimum and a maximum statistics record, an experience range, animation sets (the second is
// the wounded look), the abilities with their animation classes, and sounds by type. Fill turns a new actor into
// an instance of the template, blending every range with the one fraction of that actor. Abstract; the registry
// owns the concrete kinds, and actors refer to the sets, abilities and sounds they were filled from.

#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/Stats/CStats.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CActor;
class CAnimSet;

namespace System::Resource {
class CSound;
}

class CActorTemplate : public CPhysicalTemplate
{
public:
    CActorTemplate();
    ~CActorTemplate() override;

    std::string GetType() override { return "CActorTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    void PrepareEditorPreviewer(CDisplayable* preview) override;
    bool MakesActors() const override { return true; }

    CTemplateParam* ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record) override;
    void Parametrise(CPhysical* object, CTemplateParam* record) override;
    void SerializeParam(std::ostream& out, CTemplateParam* record, int indent) override;
    // The actor part of the parameter writer.
    void SerializeParam(std::ostream& out, CTemplateParam* record);

    // Fills a new actor with one fraction t in [0, 1) for every range.
    void Fill(CActor* actor, float t);
    // The bestiary tooltip: the statistics from minimum to maximum.
    std::wstring GetStatsWString();
    // The locale keys of the labels that page shows: "ASPECT_" + the aspect's name in capitals for every row, and
    // "ASPECT_RESISTS" over the resistances ("--locale-check" asks the languages for them).
    static std::vector<std::string> StatsKeys();

    CAnimSet* GetDefaultAnimSet() const { return mAnimSets.empty() ? nullptr : mAnimSets.front().get(); }

    float mXPMin = 0.f, mXPMax = 0.f;
    CStats mMinStats;
    CStats mMaxStats;
    std::vector<std::unique_ptr<CAnimSet>> mAnimSets;
    std::vector<SAbilityInstance> mAbilities;
    // One per ability: the animation class played while casting it.
    std::vector<int> mAnimClasses;
    int mDefaultAbility = 0;
    std::map<std::string, std::vector<System::Resource::CSound*>> mSounds;
};
