/*
 * Keeps the shared data of a kind of actor and copies it onto single actors. Load reads two ends
 * of a range of stats, along with animations, abilities and sounds; Fill then blends the two ends
 * by a factor t and hands over the rest. Settings of one placed object travel separately in a
 * parameter record, which ReadParam reads, Parametrise applies and SerializeParam writes back. The
 * bestiary text is made from the same two sets of stats.
 */
#include "Logic/Factory/CActorTemplate.h"

#include "GUI/Localization/CLocalizator.h"
#include "Logic/CActor.h"
#include "Logic/CGameRules.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/Conditions/CCondition.h"
#include "Rendering/Animations/CAnimSet.h"
#include "Rendering/CDisplayable.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <sstream>

namespace {

// Key of the condition in the parameter record; reading, applying and writing must agree on it.
constexpr const char* COND = "cond";

// The rows of the bestiary text, in order; the resistances follow a heading of their own.
const EAspect STATS_ROWS[] = {
    Aspects::strength,  Aspects::speed,           Aspects::turnspeed,   Aspects::maxhp,      Aspects::maxmana,
    Aspects::manaregen, Aspects::intelligence,    Aspects::willpower,   Aspects::physresist, Aspects::fireresist,
    Aspects::iceresist, Aspects::lightningresist, Aspects::poisonresist};
const char* const RESISTS_KEY = "ASPECT_RESISTS";

// Builds the localization key of an aspect: a name maxhp would give ASPECT_MAXHP. The narrowing
// expects plain ASCII names.
std::string StatsKey(EAspect aspect)
{
    const std::wstring wide = aspectName(aspect);
    return "ASPECT_" + StringUtils::ToUpper(std::string(wide.begin(), wide.end()));
}

} // namespace

CActorTemplate::CActorTemplate() = default;
CActorTemplate::~CActorTemplate() = default;

bool CActorTemplate::Load(CXml& xml)
{
    CPhysicalTemplate::Load(xml);
    mMinStats.Load(xml, "min");
    mMaxStats.Load(xml, "max");
    // Health and mana start full at both ends, so they have to be set after the aspects are
    // loaded. Negative maximum mana counts as zero.
    mMinStats.SetHP(mMinStats.GetCurrAspects()[Aspects::maxhp]);
    mMinStats.mMana = std::max(mMinStats.GetCurrAspects()[Aspects::maxmana], 0.f);
    mMaxStats.SetHP(mMaxStats.GetCurrAspects()[Aspects::maxhp]);
    mMaxStats.mMana = std::max(mMaxStats.GetCurrAspects()[Aspects::maxmana], 0.f);

    ReadRange(xml, "xp", 0.f, mXPMin, mXPMax);
    mColor[0] = xml.GetFloat("color", "r", 1.f);
    mColor[1] = xml.GetFloat("color", "g", 1.f);
    mColor[2] = xml.GetFloat("color", "b", 1.f);
    mColor[3] = xml.GetFloat("color", "a", 1.f);

    mAnimSets.clear();
    if (CXml::Node* set = xml.GetChild(nullptr, "animset")) {
        for (; set; set = xml.GetSibl(set, "animset")) {
            mAnimSets.push_back(std::make_unique<CAnimSet>());
            mAnimSets.back()->Parse(xml, set);
        }
    } else {
        // Without an animset element, one set is still parsed, with a null element, so the list is
        // not left empty.
        mAnimSets.push_back(std::make_unique<CAnimSet>());
        mAnimSets.back()->Parse(xml, nullptr);
    }

    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    for (CXml::Node* ability = xml.GetChild(nullptr, "ability"); ability; ability = xml.GetSibl(ability, "ability")) {
        SAbilityInstance instance;
        const std::string name = xml.GetString(ability, "name");
        // An ability without a name still takes a slot, with a null pointer, which keeps
        // mAbilities and mAnimClasses in step by index.
        instance.mAbility = name.empty() ? nullptr : resources->GetAbility(name);
        mAbilities.push_back(instance);
        std::string animClass = xml.GetString(ability, "anim");
        mAnimClasses.push_back(CAnimSet::ParseAnimClass(animClass));
        // Stores the slot just added: marking the third ability gives 2. If several are marked,
        // the last one wins.
        if (xml.GetInt(ability, "default", 0) != 0)
            mDefaultAbility = static_cast<int>(mAbilities.size()) - 1;
    }

    for (CXml::Node* sound = xml.GetChild(nullptr, "sound"); sound; sound = xml.GetSibl(sound, "sound")) {
        const std::string file = xml.GetString(sound, "filename");
        mSounds[xml.GetString(sound, "type")].push_back(file.empty() ? nullptr : resources->GetSound(file));
    }
    return true;
}

// The same t sets stats, radius, experience, shadow offset and scale, so these vary together: at
// 0.5 each lies halfway between its ends. Values outside 0 to 1 are clamped.
void CActorTemplate::Fill(CActor* actor, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    actor->mTemplate = this;

    // Works on local copies, because the arcade changes below must not reach the template, which
    // later actors are filled from.
    CStats min, max;
    min.mBase = mMinStats.mBase;
    min.mCurrent = mMinStats.mCurrent;
    min.mHP = mMinStats.mHP;
    min.mMana = mMinStats.mMana;
    max.mBase = mMaxStats.mBase;
    max.mCurrent = mMaxStats.mCurrent;
    max.mHP = mMaxStats.mHP;
    max.mMana = mMaxStats.mMana;
    if (World::Rules().IsArcadeMode()) {
        for (CStats* stats : {&min, &max}) {
            // Must come before the blend. A base maximum mana of 50 becomes 100, and a
            // regeneration of 4 becomes 2.
            stats->SetBaseAspect(Aspects::maxmana, 2.f * stats->mBase[Aspects::maxmana]);
            stats->SetBaseAspect(Aspects::manaregen, 0.5f * stats->mBase[Aspects::manaregen]);
        }
    }
    actor->mStats.LerpContent(&min, &max, t);
    // Replaces the blended mana with the base maximum, limited by the current maximum: base 100
    // with current 80 gives 80. The inner max keeps the upper bound from falling below zero, which
    // std::clamp requires.
    actor->mStats.mMana = std::clamp(actor->mStats.mBase[Aspects::maxmana], 0.f,
                                     std::max(actor->mStats.GetCurrAspects()[Aspects::maxmana], 0.f));

    actor->SetBoundingCircle(Lerp(mRadiusMin, mRadiusMax, t));
    actor->SetXPValue(Lerp(mXPMin, mXPMax, t));
    actor->SetShadowOffset(Lerp(mShadowOffsetMin, mShadowOffsetMax, t));
    actor->SetGenre(mGenre);

    if (CAnimSet* set = GetDefaultAnimSet()) {
        actor->SetAnimSet(set);
        if (SAnimation* idle = set->GetAnim(CActor::CLASS_DEFAULT))
            actor->SetAnimation(idle);
    }
    actor->SetColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    const float scale = Lerp(mScaleMin, mScaleMax, t);
    if (CDisplayable* displayable = actor->GetDisplayable())
        displayable->SetScale(scale, scale);
    if (CDisplayable* shadow = actor->GetShadow())
        shadow->SetScale(scale, scale);

    // The player controller and the performer read the actor's own list.
    actor->SetAbilities(mAbilities);
    // The animation classes and the default ability are matched by slot to the list just given to
    // the actor.
    actor->GetAbilityPerformer()->GiveTemplateAbilities(mAnimClasses, mDefaultAbility);

    for (const auto& [type, sounds] : mSounds) {
        auto& list = actor->GetSounds(type);
        // Appends to the actor's list, so sounds it already has for this type stay.
        list.insert(list.end(), sounds.begin(), sounds.end());
    }
}

void CActorTemplate::PrepareEditorPreviewer(CDisplayable* preview)
{
    CAnimSet* set = GetDefaultAnimSet();
    if (preview && set)
        if (SAnimation* idle = set->GetAnim(CActor::CLASS_DEFAULT))
            preview->SetAnimation(idle);
}

// Creates a record when none is passed in, adds the condition to it, and lets the base class read
// its part into the same record.
CTemplateParam* CActorTemplate::ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record)
{
    if (!record)
        record = new CTemplateParam;
    record->ReadCondition(xml, node, COND);
    return CPhysicalTemplate::ReadParam(xml, node, record);
}

// A null record changes nothing. The condition is set on actors alone, while the base part is
// applied to any object given a record.
void CActorTemplate::Parametrise(CPhysical* object, CTemplateParam* record)
{
    if (!record)
        return;
    if (CCondition* condition = record->GetCondition(COND))
        if (auto* actor = dynamic_cast<CActor*>(object))
            actor->SetCondition(condition);
    CPhysicalTemplate::Parametrise(object, record);
}

void CActorTemplate::SerializeParam(std::ostream& out, CTemplateParam* record)
{
    if (!record)
        return;
    // The condition sits inside its object, two levels into the map file; the base part keeps its own margin.
    if (const CCondition* condition = record->GetCondition(COND))
        condition->Serialize(out, 2);
    CPhysicalTemplate::SerializeParam(out, record, 0);
}

// Ignores the margin, so a call through either form writes the same text.
void CActorTemplate::SerializeParam(std::ostream& out, CTemplateParam* record, int)
{
    SerializeParam(out, record);
}

// Lists the keys GetStatsWString looks up, from the same rows, so a row added there is covered
// here too.
std::vector<std::string> CActorTemplate::StatsKeys()
{
    std::vector<std::string> keys{RESISTS_KEY};
    for (const EAspect aspect : STATS_ROWS)
        keys.push_back(StatsKey(aspect));
    return keys;
}

std::wstring CActorTemplate::GetStatsWString()
{
    CLocalizator* locale = CLocalizator::GetSingleton();
    std::wostringstream text;
    for (const EAspect aspect : STATS_ROWS) {
        // The heading is written once, just before physresist, so that row must stay first among
        // the resistances.
        if (aspect == Aspects::physresist)
            text << L"\n" << locale->GetText(RESISTS_KEY) << L":\n";
        // Relies on the numbering of the aspects: a row numbered from physresist upwards is
        // printed as a resistance, with a dash.
        if (aspect >= Aspects::physresist)
            text << L" - ";
        const std::string key = StatsKey(aspect);
        const float min = mMinStats.mBase[aspect], max = mMaxStats.mBase[aspect];
        text << locale->GetText(key.c_str()) << L":  " << min;
        // Shows a range when the ends differ: 10 and 15 print as "10 - 15", while 10 and 10 print
        // as "10".
        if (max != min)
            text << L" - " << max;
        text << L"\n";
    }
    return text.str();
}
